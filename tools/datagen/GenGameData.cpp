// "data/gamedata.dat": the shipped level data, built as the game's own
// CGameData image and written byte for byte: the 70 level templates from the
// level table (levels.txt, one row a level: its start plants, ideal, step,
// time limit, beds and hazards), the 21 scene records (three per zone) and
// the map layout.
//
// A level the game cannot play is refused, with its level and column named,
// and nothing is written: a time limit of 0, an ideal beyond what its start
// plants can be bred to, more kinds of start plant than beds, a storm or
// drought at time 0 (which would end its list), and the like.
//
// The scene objects are named after the "Scene.Object.<name>" sections the
// decorations are read from; the names used are listed in kSceneObjects.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "DataGen.h"
#include "LevelTable.h"
#include "MapPath.h"
#include "app/GameConstants.h"
#include "app/Globals.h"
#include "hge.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"
#include "records/BaseSet.h"
#include "records/GameData.h"

namespace {

constexpr int kLevels = kLevelCount;
constexpr int kZones = kZoneCount;

// The best line of breeding from a level's start seeds, by the game's own
// crossing (the shipped plants of "data/dna.dat", the zone's base plants,
// the level's step, the crossing tuning of dna.ini at its shipped values):
// a player who crosses the plant of most stars with the partner whose cross
// shows the best seed, among the few plants a field keeps, every seed new to
// the level. Values() gives the best value after each generation; Reach()
// the best any generation of a long line gives, as far as the start plants
// can be bred.
class CBreedingLine {
public:
    static constexpr int kLongLine = 40; // generations

    int Reach(int zone, const std::vector<int>& seeds, int increment) {
        const std::vector<int> values = Values(zone, seeds, increment, kLongLine);
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }

    explicit CBreedingLine(std::vector<CDNARecord> plants) : m_Plants(std::move(plants)) {}

    std::vector<int> Values(int zone, const std::vector<int>& seeds, int increment, int generations) {
        std::vector<int> values;
        if (m_Plants.empty() || seeds.size() < 2) return values;
        CDNATable library;
        library.Append(m_Plants.data(), static_cast<int>(m_Plants.size()));
        // A new level knows no plant's value.
        for (int i = 0; i <= library.GetMaxIndex(); i++) library.Get(i)->value = -1;
        CBaseSet zonePlants{};
        CDNAValueProcessor crossing(&library);
        crossing.SetBaseSet(&zonePlants);
        crossing.SetZone(zone);
        crossing.Params().mode = 2;
        crossing.Params().increment = increment;
        crossing.Params().idealValue = 1 << 30;
        crossing.Init(false);
        std::vector<int> field = seeds;
        auto value = [&](int index) { return std::max(library.Get(index)->value, 0); };
        for (int g = 0; g < generations; g++) {
            int best = field[0];
            for (int i : field)
                if (value(i) >= value(best)) best = i;
            int child = -1;
            for (int partner : field) {
                if (partner == best) continue;
                CDNARecord seed;
                crossing.Cross(library.Get(best), library.Get(partner), &seed, false);
                // Stored as the field's crosser stores it.
                seed.hash = library.Hash(seed);
                int index = library.FindByHash(seed.hash);
                if (index < 0) index = library.Append(&seed, 1);
                if (index < 0) return values;
                library.Get(index)->value = seed.value;
                if (child < 0 || value(index) > value(child)) child = index;
            }
            if (child < 0) break;
            field.push_back(child);
            // The field keeps its best few.
            if (field.size() > kFieldPlants) {
                auto worst =
                    std::min_element(field.begin(), field.end(), [&](int a, int b) { return value(a) < value(b); });
                field.erase(worst);
            }
            values.push_back(value(child));
        }
        return values;
    }

private:
    static constexpr size_t kFieldPlants = 5;
    std::vector<CDNARecord> m_Plants;
};

// Sky keyframe colours of a zone (night, dawn and dusk, day) for the six
// colour slots: sky top, sky bottom, far object, near object, far plant,
// near plant.
struct ZoneSky {
    uint32_t colors[6][3];
};

const ZoneSky kSkies[kZones] = {
    // 1 meadow
    {{{0xFF0A1030, 0xFF4A6AB0, 0xFF3C8CE6}, {0xFF1A2450, 0xFFF0A070, 0xFFA8D8F8}, {0xFF202838, 0xFFB09080, 0xFFC8D8C8},
      {0xFF303838, 0xFFC0A890, 0xFFFFFFFF}, {0xFF283040, 0xFFB8A098, 0xFFD8E8D8}, {0xFF384048, 0xFFD0B8A0, 0xFFFFFFFF}}},
    // 2 forest
    {{{0xFF081020, 0xFF3A5A90, 0xFF3478C8}, {0xFF142038, 0xFFD89870, 0xFF98C8E0}, {0xFF182018, 0xFF807060, 0xFFA0B8A0},
      {0xFF202820, 0xFFA09078, 0xFFE8F0E0}, {0xFF202820, 0xFF908070, 0xFFB8C8B0}, {0xFF283028, 0xFFB0A088, 0xFFF0F8F0}}},
    // 3 desert
    {{{0xFF101028, 0xFF6A5A90, 0xFF4890E0}, {0xFF282040, 0xFFF8B070, 0xFFF0E0B0}, {0xFF302830, 0xFFC89870, 0xFFF0D8B0},
      {0xFF383030, 0xFFD8A880, 0xFFFFF8E8}, {0xFF383038, 0xFFD0A080, 0xFFF8E8D0}, {0xFF403840, 0xFFE0B890, 0xFFFFFFF0}}},
    // 4 swamp
    {{{0xFF081818, 0xFF385A60, 0xFF5890A0}, {0xFF102828, 0xFFA09070, 0xFFA8C8B8}, {0xFF182820, 0xFF707860, 0xFF90A890},
      {0xFF203028, 0xFF909070, 0xFFD0E0C8}, {0xFF203028, 0xFF808868, 0xFFA8B8A0}, {0xFF283830, 0xFFA0A080, 0xFFE0F0D8}}},
    // 5 mountains
    {{{0xFF080C28, 0xFF405080, 0xFF3070D0}, {0xFF182040, 0xFFE0A890, 0xFFB8D8F8}, {0xFF283040, 0xFFA09098, 0xFFC8D0E0},
      {0xFF303848, 0xFFB8A8A8, 0xFFF8F8FF}, {0xFF303848, 0xFFB0A0A0, 0xFFD8E0E8}, {0xFF384050, 0xFFC8B8B8, 0xFFFFFFFF}}},
    // 6 tropics
    {{{0xFF100828, 0xFF704890, 0xFF20A0E8}, {0xFF281840, 0xFFF89880, 0xFF90E0F0}, {0xFF202830, 0xFFC08880, 0xFFB0E0C8},
      {0xFF283830, 0xFFD09888, 0xFFF0FFF0}, {0xFF283830, 0xFFC89080, 0xFFC8F0D8}, {0xFF304038, 0xFFD8A890, 0xFFF8FFF8}}},
    // 7 enchanted
    {{{0xFF180830, 0xFF6040A0, 0xFF7060D0}, {0xFF301848, 0xFFE088C0, 0xFFD0B0F0}, {0xFF282040, 0xFFA080B0, 0xFFD0C0E8},
      {0xFF302848, 0xFFC098C8, 0xFFF8F0FF}, {0xFF302848, 0xFFB890C0, 0xFFE0D0F0}, {0xFF383050, 0xFFD0A8D8, 0xFFFFF8FF}}},
};

// Placed decorations of a scene: the ini section name, x, y, depth, scale,
// rotation, and whether the variants leave it where it is (the waterfall on
// its cliff: its vapour is placed by its section). Depths: holes 0..1, the
// storm 1.01 and the cursor shadow 6; background decorations lie between
// them, foreground ones below the front holes' 0.2.
struct SceneObject {
    const char* name;
    float x, y, depth, scale, rotation;
    bool fixed;
};

struct SceneObjects {
    SceneObject objects[10];
};

// Per zone; the variants shift and mirror the same set.
const SceneObjects kSceneObjects[kZones] = {
    {{{"Clouds", 100, 90, 5.5f, 1, 0, false}, {"Clouds.Small", 520, 50, 5.6f, 1, 0, false},
      {"SunRays", 560, -10, 5.0f, 1, 0.35f, false}, {"Meadow.Tree", 70, 430, 3.0f, 1, 0, false},
      {"Meadow.Bush", 735, 445, 2.0f, 0.9f, 0, false}, {"Fireflies", 400, 430, 0.1f, 1, 0, false},
      {"Rainbow", 400, 340, 4.0f, 1, 0, false}}},
    {{{"Clouds", 160, 70, 5.5f, 1, 0, false}, {"SunRays", 300, -10, 5.0f, 1, -0.25f, false},
      {"SunRays", 420, -10, 5.1f, 0.8f, -0.1f, false}, {"Forest.Tree", 60, 440, 3.0f, 1.1f, 0, false},
      {"Forest.Tree", 745, 420, 3.2f, 1, 0, false}, {"Forest.Branch", 800, 20, -0.5f, 1, 0, true},
      {"Fireflies", 400, 430, 0.1f, 1, 0, false}, {"Rainbow", 400, 340, 4.0f, 1, 0, false}}},
    {{{"Clouds.Small", 300, 60, 5.5f, 0.8f, 0, false}, {"SunRays", 620, -10, 5.0f, 1, 0.4f, false},
      {"SunRays", 520, -10, 5.1f, 1, 0.2f, false}, {"Desert.Cactus", 60, 445, 3.0f, 1, 0, false},
      {"Desert.Rock", 730, 455, 2.0f, 1, 0, false}, {"Fireflies", 400, 430, 0.1f, 1, 0, false},
      {"Rainbow", 400, 340, 4.0f, 1, 0, false}}},
    {{{"Clouds", 200, 70, 5.5f, 1, 0, false}, {"SunRays", 450, -10, 5.0f, 1, 0.1f, false},
      {"Swamp.Willow", 85, 440, 3.0f, 1, 0, false}, {"Swamp.Stone", 720, 450, 2.0f, 1, 0, false},
      {"Swamp.Reeds", 800, 600, -0.5f, 1, 0, true}, {"Fireflies", 400, 430, 0.1f, 1, 0, false},
      {"Rainbow", 400, 340, 4.0f, 1, 0, false}}},
    {{{"Clouds", 140, 40, 5.5f, 1, 0, false}, {"SunRays", 250, -10, 5.0f, 1, -0.3f, false},
      {"Mountains.Cliff", 650, 404, 4.6f, 1, 0, true}, {"Mountains.Waterfall", 618, 160, 4.5f, 1, 0, true},
      {"Mountains.Pine", 70, 440, 3.0f, 1, 0, false}, {"Fireflies", 400, 430, 0.1f, 1, 0, false},
      {"Rainbow", 400, 340, 4.0f, 1, 0, false}}},
    {{{"Clouds", 380, 70, 5.5f, 1, 0, false}, {"Clouds.Small", 640, 40, 5.6f, 1, 0, false},
      {"SunRays", 520, -10, 5.0f, 1, 0.3f, false}, {"Tropics.Palm", 50, 440, 3.0f, 1.1f, 0, true},
      {"Tropics.Liana", 770, 0, -0.5f, 1, 0, true}, {"Fireflies", 400, 430, 0.1f, 1, 0, false},
      {"Rainbow", 400, 340, 4.0f, 1, 0, false}}},
    {{{"Clouds", 250, 60, 5.5f, 1, 0, false}, {"SunRays", 400, -10, 5.0f, 1, 0, false},
      {"Enchanted.Tree", 70, 440, 3.0f, 1, 0, false}, {"Enchanted.Crystal", 735, 450, 2.0f, 1, 0, false},
      {"Enchanted.Wisps", 400, 330, 0.1f, 1, 0, false}, {"Fireflies", 400, 430, 0.1f, 1.2f, 0, false},
      {"Rainbow", 400, 340, 4.0f, 1, 0, false}}},
};

void SetName(CSceneObjectRecord& o, const char* name) {
    memset(o.name, 0, sizeof o.name);
    strncpy(o.name, name, sizeof o.name - 1);
}

void MakeScene(CSceneRecord& s, int zone, int variant) {
    s = CSceneRecord();
    s.zone = zone;
    s.rangeObject = 0; // the colour range comes from the view block
    CFieldView& v = s.view;
    const ZoneSky& sky = kSkies[zone - 1];
    for (int slot = 0; slot < 6; slot++)
        for (int k = 0; k < 3; k++) v.colors[3 * slot + k] = sky.colors[slot][k];
    // The plant colours tint the plants by their alpha: strongly at night,
    // a little at dawn and dusk, a light haze on far plants by day.
    const uint32_t plantAlpha[2][3] = {{0x99, 0x60, 0x30}, {0x88, 0x48, 0x00}};
    for (int slot = 4; slot < 6; slot++)
        for (int k = 0; k < 3; k++)
            v.colors[3 * slot + k] = (v.colors[3 * slot + k] & 0x00FFFFFFu) | (plantAlpha[slot - 4][k] << 24);
    v.pictureSet = (zone - 1) * 3 + variant; // backgrounds 1..21
    v.orbitX = 400.0f;
    v.orbitY = 600.0f - 20.0f * static_cast<float>(variant - 1);
    v.orbitRadius = 320.0f;
    v.orbitVertical = 0.9f;
    v.skyHeight = 480.0f; // down to the ground, under every dip of the hills
    v.starHeight = 280.0f;
    v.farHoleScale = 0.6f;
    v.nearHoleScale = 1.1f;
    v.rangeTop = 300.0f;
    v.rangeBottom = 600.0f;
    v.rainTop = 330.0f;
    v.rainBottom = 590.0f;
    v.splashScaleTop = 0.5f;
    v.splashScaleBottom = 1.0f;

    // Storm tint: a dark blue-grey, deeper in the later zones.
    s.stormColor[0] = 0.02f;
    s.stormColor[1] = 0.03f;
    s.stormColor[2] = 0.10f + 0.01f * static_cast<float>(zone);
    s.stormColor[3] = 1.0f;
    s.stormMix = 0.45f;
    s.stormSunMix = 0.8f;
    s.stormMoonMix = 0.6f;

    const SceneObjects& set = kSceneObjects[zone - 1];
    int n = 0;
    for (const SceneObject& so : set.objects) {
        if (!so.name) break;
        CSceneObjectRecord& o = s.objects[n++];
        SetName(o, so.name);
        const bool mirror = !so.fixed && variant == 2 && so.depth >= 2.0f && so.depth <= 3.5f;
        o.x = so.fixed ? so.x : (mirror ? 800.0f - so.x : so.x + 15.0f * static_cast<float>(variant - 1));
        o.y = so.y;
        o.depth = so.depth;
        o.scale = so.scale * (variant == 3 ? 0.95f : 1.0f);
        o.rotation = so.rotation;
    }
}

// Hole places of a level: two rows, the back row smaller (farther), spaced
// at least 80 px apart. count is 2..10. The front row's first hole keeps
// clear of the clock panel in the bottom left corner.
void PlaceHoles(CFieldBackup& t, int count, int level) {
    const int back = count / 2;
    const int front = count - back;
    const float backY = 390.0f, frontY = 500.0f;
    const float backScale = 0.8f, frontScale = 1.0f;
    const float shift = static_cast<float>((level * 37) % 31) - 15.0f; // a little variety per level
    int h = 1;
    auto row = [&](int n, float y, float scale, float margin, float minX) {
        const float span = 800.0f - 2.0f * margin;
        for (int i = 0; i < n; i++, h++) {
            CHoleBackup& hole = *t.Hole(h);
            hole.x = std::max(minX, margin + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(n) + shift);
            hole.y = y + ((i % 2) ? 12.0f : 0.0f);
            hole.scale = scale;
            hole.rotation = 0.0f;
            hole.exists = 1;
        }
    };
    row(back, backY, backScale, 150.0f, 0.0f);
    row(front, frontY, frontScale, 70.0f, 170.0f);
}

// The insects' flight and the bonuses are the same on every level.
constexpr float kInsectRadius = 10.0f; // pixels from the foot of the plant they fly in from
constexpr float kInsectPeriod = 0.5f;  // seconds between two of an attack
constexpr float kBonusSeconds = 30.0f; // how long a bonus lasts
constexpr int kBonusWeight = 25;       // each kind a quarter of the rolls
constexpr float kNever = 1.0e9f;       // the epidemic trigger of a level without epidemics
constexpr int kBeds = int(sizeof(CFieldBackup::holes) / sizeof(CHoleBackup));

void SetCrossing(CDNAProcessorParams& p, const CLevelRow& row) {
    p.target = -1;
    for (int i = 0; i < 10; i++) p.basePlants[i] = i < int(row.start.size()) ? row.start[size_t(i)] : -1;
    p.mode = 2;
    p.reset = 0;
    p.increment = row.step;
    p.idealValue = row.ideal;
    p.seed = 0;
}

void SetThirst(CFieldBackup& t, const CLevelRow& row) {
    for (CHoleBackup& hole : t.holes) {
        hole.thirst.enabled = 1;
        hole.thirst.shortest = row.thirstMin;
        hole.thirst.longest = row.thirstMax;
        hole.thirst.current = 0.0f;
    }
}

void SetTimes(CTimeListRecord& list, const std::vector<float>& times) {
    list = CTimeListRecord();
    for (size_t i = 0; i < times.size(); i++) list.times[i] = times[i];
}

void SetWeather(CFieldBackup& t, const CLevelRow& row) {
    SetTimes(t.stormTimes, row.storms);
    t.storm.durationMin = row.stormMin;
    t.storm.durationMax = row.stormMax;
    t.umbrellaMin = row.umbrellaMin;
    t.umbrellaMax = row.umbrellaMax;
    SetTimes(t.droughtTimes, row.droughts);
}

void SetEpidemics(CFieldBackup& t, const CLevelRow& row) {
    t.epidemicTrigger.enabled = 1;
    t.epidemicTrigger.current = 0.0f;
    t.epidemicTrigger.shortest = row.epidemics ? row.epidemicMin : kNever;
    t.epidemicTrigger.longest = row.epidemics ? row.epidemicMax : kNever;
    if (row.epidemics) {
        t.epidemic.cooldown = row.cooldown;
        t.epidemic.multiChance = row.multiChance;
        t.epidemic.minHoles = row.multiMin;
        t.epidemic.maxHoles = row.multiMax;
    }
    t.epidemic.weight = 1.0f;
    t.insectSpeed = row.insectSpeed;
    t.insectRadius = kInsectRadius;
    t.insectPeriod = kInsectPeriod;
    t.insectCount = row.insects;
}

void SetBonuses(CFieldBackup& t) {
    // None carried yet.
    for (int k = 1; k < CBonusBlock::kKinds; k++) {
        t.bonuses.kinds[k].remaining = 0.0f;
        t.bonuses.kinds[k].duration = kBonusSeconds;
        t.bonuses.kinds[k].weight = kBonusWeight;
    }
}

void MakeTemplate(CFieldBackup& t, const CLevelRow& row) {
    t = CFieldBackup();
    t.runId = 0;
    t.sceneVariant = row.scene;
    t.elapsed = 0.0f;
    t.timeLimit = row.limit;
    t.growthFactor = row.growth;
    t.speedUpCharges = row.charges;
    SetCrossing(t.valueParams, row);
    PlaceHoles(t, row.holes, row.level);
    SetThirst(t, row);
    SetWeather(t, row);
    SetEpidemics(t, row);
    SetBonuses(t);
}

// What the game cannot play in a level's row, one message a fault, each with
// the row's line, its level and the column: "" when it can be played.
class CLevelCheck {
public:
    CLevelCheck(const std::string& table, const CLevelRow& row, int plants) : m_Row(row), m_nPlants(plants) {
        m_szWhere = table + " line " + std::to_string(row.line) + ", level " + std::to_string(row.level);
    }

    std::string Faults(CBreedingLine& line) {
        const CLevelRow& r = m_Row;
        Need(r.zone == (r.level - 1) / 10 + 1, "zone",
             "level " + std::to_string(r.level) + " lies in zone " + std::to_string((r.level - 1) / 10 + 1));
        Need(r.scene >= 1 && r.scene <= 3, "scene", "one of the zone's three gardens, 1..3");
        Need(r.holes >= 2 && r.holes <= kBeds, "holes", "2..10 beds");
        Need(r.start.size() >= 2, "start", "two start plants at least, to cross");
        Need(int(r.start.size()) <= std::min(r.holes, 10), "start",
             std::to_string(r.start.size()) + " kinds of start plant for " + std::to_string(r.holes) + " beds");
        bool plants = true;
        for (int p : r.start) plants = plants && p >= 0 && p < m_nPlants;
        Need(plants, "start", "record numbers of the shipped plants, 0.." + std::to_string(m_nPlants - 1));
        Need(r.step >= 1, "step", "a cross raises a value by 1 at least");
        Need(r.limit > 0, "limit", "a time limit above 0 hours");
        Need(r.growth > 0, "growth", "plants that grow");
        Need(r.thirstMin > 0 && r.thirstMin <= r.thirstMax, "thirst", "a range above 0 seconds");
        Need(r.charges >= 0, "charges", "0 or more");
        Times(r.storms, "storms");
        Need(r.storms.empty() || (r.stormMin > 0 && r.stormMin <= r.stormMax), "storm-secs", "a range above 0 seconds");
        Need(r.umbrellaMin >= 0 && r.umbrellaMin <= r.umbrellaMax, "umbrella", "a range of 0 seconds or more");
        Times(r.droughts, "droughts");
        if (r.epidemics) {
            Need(r.epidemicMin > 0 && r.epidemicMin <= r.epidemicMax, "epidemics", "a range above 0 seconds");
            Need(r.multiChance >= 0 && r.multiChance <= 100, "multi", "a chance of 0..100 percent");
            Need(r.multiMin >= 0 && r.multiMin <= r.multiMax && r.multiMax <= kBeds, "spread",
                 "a range of 0..10 plants");
        }
        Need(r.insects >= 1 && r.insects <= CInsectsBackup::kInsects, "insects",
             "1.." + std::to_string(CInsectsBackup::kInsects) + " insects an attack");
        Need(r.insectSpeed > 0, "insect-speed", "insects that move");
        // The goal within what the start plants can be bred to.
        if (plants && r.start.size() >= 2 && r.step >= 1 && r.zone >= 1 && r.zone <= kZones) {
            const int reach = line.Reach(r.zone, r.start, r.step);
            Need(r.ideal >= 1 && r.ideal <= reach, "ideal",
                 "the start plants can be bred to a value of " + std::to_string(reach) + " at most");
        }
        return m_szFaults;
    }

private:
    void Need(bool ok, const char* column, const std::string& what) {
        if (!ok) m_szFaults += m_szWhere + ", " + column + ": " + what + "\n";
    }
    // Times of a list: at most a list's room, each above 0 (a 0 ends it).
    void Times(const std::vector<float>& times, const char* column) {
        Need(times.size() <= size_t(CTimeListRecord::kTimes), column,
             "at most " + std::to_string(CTimeListRecord::kTimes) + " times");
        Need(std::all_of(times.begin(), times.end(), [](float t) { return t > 0; }), column,
             "times above 0 seconds (a 0 would end the list)");
    }

    const CLevelRow& m_Row;
    int m_nPlants;
    std::string m_szWhere, m_szFaults;
};

void MakeMap(CMapLayout& m) {
    memset(&m, 0, sizeof m);
    m.zoneCount = kZones;
    m.levelCount = kLevels;
    // The zones and the level markers lie on the map's path (MapPath.h, which
    // the map's pictures draw); a marker's place is the top-left corner of its
    // button, half a marker up and left of its centre on the path.
    for (int z = 0; z < kZones; z++) {
        const mappath::Point c = mappath::ZoneCentre(z), keeper = mappath::KeeperCorner(z);
        CMapZonePlaces& place = m.zones[z];
        place.pictureX = c.x - 130.0f;
        place.pictureY = c.y - 75.0f;
        place.characterX = keeper.x;
        place.characterY = keeper.y;
        place.signX = keeper.x + mappath::kSignFromKeeperX;
        place.signY = keeper.y + mappath::kSignFromKeeperY;
    }
    for (int l = 1; l <= kLevels; l++) {
        const mappath::Point p = mappath::LevelCentre(l);
        m.buttonX[l - 1] = p.x - mappath::kMarkerSize / 2;
        m.buttonY[l - 1] = p.y - mappath::kMarkerSize / 2;
    }
}

} // namespace

VG_DATAGEN(gamedata)
{
    std::vector<CLevelRow> rows;
    std::string faults;
    if (!ReadLevelTable(ctx.levelTable, kLevels, rows, faults)) {
        std::fprintf(stderr, "datagen: gamedata: the level table is refused:\n%s", faults.c_str());
        return false;
    }
    // The shipped plants, as the plant generator (which runs first) wrote them.
    std::vector<CDNARecord> plants;
    if (FILE* f = std::fopen(ctx.HostPath("data/dna.dat").c_str(), "rb")) {
        CDNARecord r;
        while (std::fread(&r, sizeof r, 1, f) == 1) plants.push_back(r);
        std::fclose(f);
    }
    if (plants.size() < size_t(10 * kZones)) {
        std::fprintf(stderr, "datagen: gamedata needs the shipped plants of data/dna.dat\n");
        return false;
    }
    // The crossing draws from the engine's generator.
    HGE* engine = hgeCreate(HGE_VERSION);
    HGE* const before = hge;
    hge = engine;
    const int count = int(plants.size());
    CBreedingLine line(std::move(plants));
    const std::string table = ctx.levelTable.substr(ctx.levelTable.find_last_of('/') + 1);
    for (const CLevelRow& row : rows) faults += CLevelCheck(table, row, count).Faults(line);
    hge = before;
    if (engine) engine->Release();
    if (!faults.empty()) {
        std::fprintf(stderr, "datagen: gamedata: levels the game cannot play:\n%s", faults.c_str());
        return false;
    }
    auto data = std::make_unique<CGameData>();
    for (const CLevelRow& row : rows) MakeTemplate(*data->Template(row.level), row);
    for (int z = 1; z <= kZones; z++)
        for (int v = 1; v <= 3; v++) MakeScene(*data->Scene(z, v), z, v);
    MakeMap(data->map);
    return ctx.WriteFile("data/gamedata.dat", data.get(), sizeof *data);
}
