// The level record: everything of a level that outlives the level screen, in
// one 16,200-byte plain record. The same layout is a level template of the
// game data ("data/gamedata.dat"), a story or free-gardening level state in
// the player's "save.dat", and the field's working copy; the field restores a
// level from it and backs the level up into it. The game manager's images own
// the records; the field only reads and writes them in place.
//
// Every record here is a file layout: fixed-width members only (flag bytes are
// uint8_t, 0 or 1), every padding byte a named member so a constructed record
// holds zeros there, and a compile-time check of each size and offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "records/DNAProcessorParams.h"

// A repeating event's trigger: fires after an interval drawn between the
// shortest and the longest one (the hole's thirst, the insect epidemic).
struct CTriggerRecord {
    uint8_t enabled = 1;
    uint8_t pad1[3] = {};
    float elapsed = 0.0f;        // seconds since the trigger was armed
    float shortest = 0.0f;       // seconds
    float longest = 0.0f;        // seconds
    float current = 0.0f;        // the interval drawn; 0: draw a new one when loaded
};

// A schedule of event times (storms, droughts) in game seconds of level time.
struct CTimeListRecord {
    static constexpr int kTimes = 256;
    float times[kTimes] = {};    // ascending once loaded; ends at the first 0 after entry 0
    uint32_t next = 0;           // index of the next time to fire; 0 not started
    uint8_t active = 1;
    uint8_t pad1[3] = {};
    float sinceLast = 0.0f;      // seconds since the last firing
};

// The running storm.
struct CStormState {
    uint8_t running = 0;
    uint8_t pad1[3] = {};
    float strength = 0.0f;
    float light = 0.0f;
    float lightDelay = 0.0f;
    float rainDelay = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float durationMin = 5.0f;    // game seconds
    float durationMax = 5.0f;
};

// The insect epidemic's parameters.
struct CEpidemicState {
    float weight = 1.0f;
    float cooldown = 0.0f;       // seconds
    int32_t multiChance = 100;   // percent
    int32_t minHoles = 0;
    int32_t maxHoles = 0;
};

// One insect slot of a plant's insects.
struct CInsectRecord {
    uint8_t visible = 0;
    uint8_t dying = 0;
    uint8_t pad1[2] = {};
    int32_t stage = 0;
    float stageTimer = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    uint8_t alive = 0;
    uint8_t moving = 0;
    uint8_t approach = 0;
    uint8_t onPlant = 0;
    int32_t targetPart = 0;
    int32_t currentPart = 0;
    float values[8] = {};        // progress, speed, start offset x and y, dying timer, spin, fall speed, ground
};

// The insects on one plant: a header and twenty insect slots.
struct CInsectsBackup {
    static constexpr int kInsects = 20;
    uint8_t present = 0;         // the insects effect is running
    uint8_t armed = 0;
    uint8_t pad1[2] = {};
    int32_t counter = 0;
    CInsectRecord insects[kInsects];
};

// A hole's plant as the plant saves and restores itself.
struct CPlantState {
    int32_t plantIndex = -1;     // library index; -1 no plant
    int32_t seed = 0;            // generation seed
    uint8_t hadFlowers = 0;
    uint8_t hadLeaves = 0;
    uint8_t pad1[2] = {};
    float age = 0.0f;
    float growthClock = 0.0f;
    float health = 1.0f;         // 0..1
};

// One of the ten holes of a level. The position block (x .. exists) is read
// from the level template only: the layout of the holes is the level's design.
struct CHoleBackup {
    float x = 0.0f;              // field pixels
    float y = 0.0f;
    float scale = 1.0f;
    float rotation = 0.0f;       // radians
    uint8_t exists = 0;          // the hole is visible on this level
    uint8_t pad1[3] = {};
    int32_t seedCount = 0;       // ripe seeds waiting
    int32_t seedPlant = -1;      // their plant index
    int32_t pollenPlant = -1;    // pollen given to the plant; -1 none
    float ripeCountdown = 0.0f;  // seconds; 0 none
    CTriggerRecord thirst;
    CInsectsBackup insects;
    uint8_t umbrella = 0;        // storm shelter open over the plant
    uint8_t thirsty = 0;
    uint8_t pad2[2] = {};
    CPlantState plant;           // plant index -1: an empty hole
    float reserved1372 = 0.0f;   // no meaning: copied with the record
};

// State of one bonus kind: remaining time (-1 runs without end), duration
// (real seconds) and roll weight (percent).
struct CBonusState {
    float remaining = 0.0f;
    float duration = 0.0f;
    int32_t weight = 0;
};

// The bonuses of a level.
struct CBonusBlock {
    // The bonus kinds, the index of each one's state below.
    enum Kind : int { kNone = 0, kNoInsects = 1, kPlusDay = 2, kLotsOfWater = 3, kTimeControl = 4, kKinds = 5 };
    int32_t holeKind[10] = {}; // bonus kind carried by the plant of hole 1..10
    CBonusState kinds[kKinds];
};

struct CFieldBackup {
    static constexpr int kHoles = 10;

    CFieldBackup() { valueParams.mode = 0; }

    // Hole 1..10; null outside.
    CHoleBackup* Hole(int n) { return (n >= 1 && n <= kHoles) ? &holes[n - 1] : nullptr; }
    const CHoleBackup* Hole(int n) const { return (n >= 1 && n <= kHoles) ? &holes[n - 1] : nullptr; }
    // Greater than 0 elapsed hours: the level has been played.
    bool IsPlayed() const { return elapsed > 0.0f; }

    int32_t runId = 0;               // this play of the level; the value processor's seed
    int32_t sceneVariant = 1;        // 1..3: which of the zone's scene records dresses the level
    float elapsed = 0.0f;            // game hours
    float timeLimit = 0.0f;          // game hours
    int32_t plantsGrown = 0;
    int32_t plantsDiscovered = 0;
    float growthFactor = 1.0f;       // a plant grows at 1 / this speed
    float thirstCountdown = 0.0f;    // seconds until a scheduled thirst; 0 none
    int32_t thirstHole = 0;          // 1..10
    int32_t targetPlant = -1;        // the active processor's target
    int32_t clusterParams[13] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1}; // never read
    CDNAProcessorParams valueParams; // the value processor's parameters
    CHoleBackup holes[kHoles];
    CTimeListRecord stormTimes;
    float reserved14952 = 0.0f;
    CStormState storm;
    CTriggerRecord epidemicTrigger;
    CEpidemicState epidemic;
    CTimeListRecord droughtTimes;
    float reserved16068 = 0.0f;
    float insectSpeed = 5.0f;        // the level's insect parameters, in order
    float insectRadius = 10.0f;
    float insectPeriod = 0.5f;
    int32_t insectCount = 2;
    float umbrellaMin = 0.0f;        // the level's storm-shelter parameters
    float umbrellaMax = 1.0f;
    CBonusBlock bonuses;
    int32_t speedUpCharges = 0;      // charges of the time speed-up control
};

static_assert(sizeof(CTriggerRecord) == 20);
static_assert(offsetof(CTriggerRecord, elapsed) == 4);
static_assert(offsetof(CTriggerRecord, shortest) == 8);
static_assert(offsetof(CTriggerRecord, longest) == 12);
static_assert(offsetof(CTriggerRecord, current) == 16);

static_assert(sizeof(CTimeListRecord) == 1036);
static_assert(offsetof(CTimeListRecord, next) == 1024);
static_assert(offsetof(CTimeListRecord, active) == 1028);
static_assert(offsetof(CTimeListRecord, sinceLast) == 1032);

static_assert(sizeof(CStormState) == 36);
static_assert(offsetof(CStormState, strength) == 4);
static_assert(offsetof(CStormState, durationMin) == 28);
static_assert(offsetof(CStormState, durationMax) == 32);

static_assert(sizeof(CEpidemicState) == 20);
static_assert(offsetof(CEpidemicState, multiChance) == 8);
static_assert(offsetof(CEpidemicState, maxHoles) == 16);

static_assert(sizeof(CInsectRecord) == 64);
static_assert(offsetof(CInsectRecord, stage) == 4);
static_assert(offsetof(CInsectRecord, stageTimer) == 8);
static_assert(offsetof(CInsectRecord, x) == 12);
static_assert(offsetof(CInsectRecord, y) == 16);
static_assert(offsetof(CInsectRecord, alive) == 20);
static_assert(offsetof(CInsectRecord, onPlant) == 23);
static_assert(offsetof(CInsectRecord, targetPart) == 24);
static_assert(offsetof(CInsectRecord, currentPart) == 28);
static_assert(offsetof(CInsectRecord, values) == 32);

static_assert(sizeof(CInsectsBackup) == 1288);
static_assert(offsetof(CInsectsBackup, counter) == 4);
static_assert(offsetof(CInsectsBackup, insects) == 8);

static_assert(sizeof(CPlantState) == 24);
static_assert(offsetof(CPlantState, seed) == 4);
static_assert(offsetof(CPlantState, hadFlowers) == 8);
static_assert(offsetof(CPlantState, hadLeaves) == 9);
static_assert(offsetof(CPlantState, age) == 12);
static_assert(offsetof(CPlantState, growthClock) == 16);
static_assert(offsetof(CPlantState, health) == 20);

static_assert(sizeof(CHoleBackup) == 1376);
static_assert(offsetof(CHoleBackup, exists) == 16);
static_assert(offsetof(CHoleBackup, seedCount) == 20);
static_assert(offsetof(CHoleBackup, seedPlant) == 24);
static_assert(offsetof(CHoleBackup, pollenPlant) == 28);
static_assert(offsetof(CHoleBackup, ripeCountdown) == 32);
static_assert(offsetof(CHoleBackup, thirst) == 36);
static_assert(offsetof(CHoleBackup, insects) == 56);
static_assert(offsetof(CHoleBackup, umbrella) == 1344);
static_assert(offsetof(CHoleBackup, thirsty) == 1345);
static_assert(offsetof(CHoleBackup, plant) == 1348);
static_assert(offsetof(CHoleBackup, reserved1372) == 1372);

static_assert(sizeof(CBonusState) == 12);
static_assert(sizeof(CBonusBlock) == 100);
static_assert(offsetof(CBonusBlock, kinds) == 40);

static_assert(sizeof(CFieldBackup) == 16200);
static_assert(offsetof(CFieldBackup, sceneVariant) == 4);
static_assert(offsetof(CFieldBackup, elapsed) == 8);
static_assert(offsetof(CFieldBackup, timeLimit) == 12);
static_assert(offsetof(CFieldBackup, plantsGrown) == 16);
static_assert(offsetof(CFieldBackup, plantsDiscovered) == 20);
static_assert(offsetof(CFieldBackup, growthFactor) == 24);
static_assert(offsetof(CFieldBackup, thirstCountdown) == 28);
static_assert(offsetof(CFieldBackup, thirstHole) == 32);
static_assert(offsetof(CFieldBackup, targetPlant) == 36);
static_assert(offsetof(CFieldBackup, clusterParams) == 40);
static_assert(offsetof(CFieldBackup, valueParams) == 92);
static_assert(offsetof(CFieldBackup, holes) == 156);
static_assert(offsetof(CFieldBackup, stormTimes) == 13916);
static_assert(offsetof(CFieldBackup, reserved14952) == 14952);
static_assert(offsetof(CFieldBackup, storm) == 14956);
static_assert(offsetof(CFieldBackup, epidemicTrigger) == 14992);
static_assert(offsetof(CFieldBackup, epidemic) == 15012);
static_assert(offsetof(CFieldBackup, droughtTimes) == 15032);
static_assert(offsetof(CFieldBackup, reserved16068) == 16068);
static_assert(offsetof(CFieldBackup, insectSpeed) == 16072);
static_assert(offsetof(CFieldBackup, insectRadius) == 16076);
static_assert(offsetof(CFieldBackup, insectPeriod) == 16080);
static_assert(offsetof(CFieldBackup, insectCount) == 16084);
static_assert(offsetof(CFieldBackup, umbrellaMin) == 16088);
static_assert(offsetof(CFieldBackup, umbrellaMax) == 16092);
static_assert(offsetof(CFieldBackup, bonuses) == 16096);
static_assert(offsetof(CFieldBackup, speedUpCharges) == 16196);
static_assert(std::is_trivially_copyable_v<CFieldBackup> && std::is_standard_layout_v<CFieldBackup>);
