// The rule of each of the player's tools, one row a verb: what the verb
// changes on the field and what it leaves alone. Two flowering plants stand
// side by side (the target and its neighbour) beside an empty hole; each row
// prepares what its tool works on (on both plants, so that a tool reaching
// the neighbour shows), takes the field's state, runs the verb once on the
// target and names every part of the state that changed. A change of a
// tool's rule fails the row that names it. The shipped tuning is loaded;
// the cutting rows set a tool of their own.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "app/Settings.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/hazards/FieldEvents.h"

using namespace fieldtest;

namespace {

constexpr float kStep = 1.0f / 30.0f;

void Play(CField& f, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); i++) f.Update(kStep);
}

// What the verbs may touch, for one hole; the rest of a hole is the plant's
// when it has one.
struct HoleState {
    int plant = -1;
    float health = 0;
    bool thirsty = false;
    int insects = 0; // living
    bool umbrella = false;
    float ripening = 0;
    int pollen = -1;
    int seed = -1, seeds = 0; // waiting to be collected
    bool removing = false;
};

struct FieldState {
    std::vector<HoleState> holes; // index n - 1 for hole n
    int held = -1, grown = 0, lastPlanted = 0, barSeeds = 0;
    float completion = 0, failure = 0;
};

FieldState Take(CField& f) {
    FieldState s;
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = f.GetHole(n);
        HoleState& o = s.holes.emplace_back();
        if (const CPlant* p = h->GetPlant()) {
            o.plant = p->GetIndex();
            o.health = p->GetHealth();
        }
        o.thirsty = h->IsThirsty();
        o.insects = h->InsectsEffect()->LivingCount();
        o.umbrella = h->UmbrellaEffect()->GetSavedState() != 0;
        o.ripening = h->RipeCountdown();
        o.pollen = h->PollenIndex();
        o.seed = h->Seeds().GetIndex(0);
        o.seeds = h->Seeds().GetCount(0);
        o.removing = h->IsBeingRemoved();
    }
    s.held = f.HeldSeed();
    s.grown = f.PlantsGrown();
    s.lastPlanted = f.LastPlantedHole();
    s.barSeeds = f.Inventory().Bar().Total();
    s.completion = f.CompletionCountdown();
    s.failure = f.FailureCountdown();
    return s;
}

// The parts of the state that differ, named "hole N what" or "field what",
// with the holes named by their role in the row.
std::vector<std::string> Changes(const FieldState& a, const FieldState& b, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (size_t i = 0; i < a.holes.size(); i++) {
        const HoleState &x = a.holes[i], &y = b.holes[i];
        const std::string hole = names[i] + " ";
        if (x.plant != y.plant) {
            out.push_back(hole + "plant"); // a new plant: the rest is its own
            continue;
        }
        if (x.health != y.health) out.push_back(hole + "health");
        if (x.thirsty != y.thirsty) out.push_back(hole + "thirst");
        if (x.insects != y.insects) out.push_back(hole + "insects");
        if (x.umbrella != y.umbrella) out.push_back(hole + "umbrella");
        if (x.ripening != y.ripening) out.push_back(hole + "ripening");
        if (x.pollen != y.pollen) out.push_back(hole + "pollen");
        if (x.seed != y.seed || x.seeds != y.seeds) out.push_back(hole + "seeds");
        if (x.removing != y.removing) out.push_back(hole + "removal");
    }
    if (a.held != b.held) out.push_back("field held seed");
    if (a.grown != b.grown) out.push_back("field plants grown");
    if (a.lastPlanted != b.lastPlanted) out.push_back("field last planted");
    if (a.barSeeds != b.barSeeds) out.push_back("field seed bar");
    if (a.completion != b.completion) out.push_back("field completion");
    if (a.failure != b.failure) out.push_back("field failure");
    return out;
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v) s += (s.empty() ? "" : ", ") + e;
    return s.empty() ? "nothing" : s;
}

// The shipped tuning of the level and the tools, for the life of a test.
class ShippedTuning {
public:
    ShippedTuning() : m_saved(g_LevelSettings) {
        g_Settings.Registry().SetFilesForTest({{"gameplay.ini", StagePath("gameplay.ini")}});
        g_Settings.Registry().Load("");
        LoadLevelSettings();
        g_Settings.Registry().SetFilesForTest({});
        g_Settings.Registry().Load("");
    }
    ~ShippedTuning() { g_LevelSettings = m_saved; }

private:
    CLevelSettings m_saved;
};

// Level 1 with two flowering plants of two kinds side by side, the target
// and its neighbour, and an empty hole; no hazard comes by itself.
struct Garden {
    explicit Garden(World& w) : rec(w.Level(1)) {
        for (CFieldBackup* r : {&rec->tmpl, &rec->state}) {
            r->insectCount = 3;
            r->insectPeriod = 0.2f;
        }
        field.Restore(rec->Setup(10));
        field.Events().SetEnabled(false);
        // The two visible holes nearest each other.
        float best = 1e9f;
        for (int a = 1; a <= CField::kHoles; a++)
            for (int b = a + 1; b <= CField::kHoles; b++) {
                CFieldHole *ha = field.GetHole(a), *hb = field.GetHole(b);
                if (!ha->visible || !hb->visible) continue;
                const float d = std::hypot(ha->x - hb->x, ha->y - hb->y);
                if (d < best) best = d, target = a, neighbour = b;
            }
        const std::vector<int> base = field.ValueProcessor().GetBaseIndices();
        kinds[0] = base.at(0);
        kinds[1] = base.at(1);
        field.Plant(kinds[0], target, 3);
        field.Plant(kinds[1], neighbour, 4);
        for (int n : {target, neighbour}) {
            field.GetHole(n)->EnableThirstTimer(false);
            field.GetHole(n)->GetPlant()->Grow(30);
        }
        Play(field, 4); // the flowers open
        empty = field.FindEmptyHole();
    }
    CFieldHole& Hole(int n) { return *field.GetHole(n); }
    // "target", "neighbour", "empty" or "hole N".
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int n = 1; n <= CField::kHoles; n++)
            names.push_back(n == target      ? "target"
                            : n == neighbour ? "neighbour"
                            : n == empty     ? "empty hole"
                                             : "hole " + std::to_string(n));
        return names;
    }

    std::unique_ptr<LevelRecords> rec;
    EventLog log;
    CField field{&log};
    int target = 0, neighbour = 0, empty = 0;
    int kinds[2] = {-1, -1};
};

// Insects flying on the plant of hole n.
void LetInsectsCome(Garden& g, int n) {
    g.Hole(n).SetInsects(true);
    for (int i = 0; i < 300 && g.Hole(n).InsectsEffect()->Pending() > 0; i++) g.field.Update(kStep);
}

} // namespace

TEST(ToolRules, EachVerbChangesWhatItsToolDoesAndNothingElse) {
    World w;
    ASSERT_TRUE(w.loaded);
    ShippedTuning tuning;
    // The cutting rows cut with a tool that fells a plant in three cuts.
    auto threeCuts = [](Garden& g, float health) {
        g_LevelSettings.kill_hit_times = 3;
        g.Hole(g.target).GetPlant()->SetHealth(health);
    };

    struct Row {
        const char* verb;
        std::function<void(Garden&)> prepare;
        std::function<bool(Garden&)> act; // false: the verb refused
        std::vector<std::string> changes;
        std::function<void(Garden&, const FieldState& before)> check;
    };
    const Row rows[] = {
        {"take pollen", {}, [](Garden& g) { return g.field.TakePollen(g.target) == g.kinds[0]; }, {}, {}},
        {"pollinate",
         {},
         [](Garden& g) { return g.field.Pollinate(g.target, g.kinds[1]); },
         {"target ripening", "target pollen"},
         [](Garden& g, const FieldState&) { EXPECT_EQ(g.Hole(g.target).PollenIndex(), g.kinds[1]); }},
        {"water",
         [](Garden& g) {
             for (int n : {g.target, g.neighbour}) g.Hole(n).SetThirsty(true);
         },
         [](Garden& g) { return g.field.Water(g.target) == CField::Watering::kQuenched; },
         {"target thirst"},
         {}},
        {"water a plant that is not thirsty",
         [](Garden& g) { g.Hole(g.neighbour).SetThirsty(true); },
         [](Garden& g) { return g.field.Water(g.target) == CField::Watering::kWatered; },
         {},
         {}},
        {"shelter", {}, [](Garden& g) { return g.field.Shelter(g.target); }, {"target umbrella"}, {}},
        {"spray",
         [](Garden& g) {
             for (int n : {g.target, g.neighbour}) LetInsectsCome(g, n);
         },
         [](Garden& g) {
             float x = 0, y = 0;
             if (!g.Hole(g.target).FindInsect(&x, &y)) return false;
             g.field.ArmInsectTool(true);
             const bool hit = g.field.Spray(x, y);
             g.field.EndSpray();
             g.field.ArmInsectTool(false);
             return hit;
         },
         {"target insects"},
         [](Garden& g, const FieldState& before) {
             EXPECT_EQ(g.Hole(g.target).InsectsEffect()->LivingCount(), before.holes[g.target - 1].insects - 1)
                 << "one insect a press";
         }},
        {"cut",
         [threeCuts](Garden& g) { threeCuts(g, 1); },
         [](Garden& g) { return g.field.Cut(g.target); },
         {"target health"},
         [](Garden& g, const FieldState&) {
             EXPECT_NEAR(g.Hole(g.target).GetPlant()->GetHealth(), 0.65f, 1e-5) << "a third of 1.05 a cut";
             EXPECT_EQ(g.field.CutsToClear(g.target), 2);
         }},
        {"cut the last of a plant's health",
         [threeCuts](Garden& g) { threeCuts(g, 0.34f); },
         [](Garden& g) { return g.field.Cut(g.target); },
         {"target health", "target removal"},
         [](Garden& g, const FieldState&) {
             EXPECT_EQ(g.Hole(g.target).GetPlant()->GetHealth(), 0);
             EXPECT_EQ(g.field.CutsToClear(g.target), 0) << "a plant being removed takes no cut";
         }},
        {"collect a seed",
         [](Garden& g) {
             for (int n : {g.target, g.neighbour}) g.Hole(n).Seeds().SetSlot(0, g.kinds[0], 2);
         },
         [](Garden& g) { return g.field.CollectSeed(g.target) == g.kinds[0]; },
         {"target seeds"},
         [](Garden& g, const FieldState&) { EXPECT_EQ(g.Hole(g.target).Seeds().GetCount(0), 1); }},
        {"plant",
         {},
         [](Garden& g) { return g.field.Plant(g.kinds[1], g.empty, 7) != nullptr; },
         {"empty hole plant", "field plants grown", "field last planted"},
         [](Garden& g, const FieldState& before) {
             EXPECT_EQ(g.field.PlantsGrown(), before.grown + 1);
             EXPECT_EQ(g.field.LastPlantedHole(), g.empty);
         }},
        {"trash",
         [](Garden& g) { g.field.HoldSeed(g.kinds[1]); },
         [](Garden& g) {
             g.field.Trash();
             return true;
         },
         {"field held seed"},
         {}},
        {"trash the last seed of the only other kind",
         [](Garden& g) {
             // Only the target's kind is left besides the seed in hand.
             g.field.HoldSeed(g.kinds[1]);
             g.field.Inventory().Bar().Clear();
             g.Hole(g.neighbour).DeletePlant();
         },
         [](Garden& g) {
             g.field.Trash();
             return true;
         },
         {"field held seed", "field failure"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.verb);
        Garden g(w);
        ASSERT_NE(g.empty, 0);
        ASSERT_NE(g.target, 0);
        ASSERT_GT(g.Hole(g.target).GetPlant()->GetOpenedFlowers(), 0);
        ASSERT_GT(g.Hole(g.neighbour).GetPlant()->GetOpenedFlowers(), 0);
        if (row.prepare) row.prepare(g);
        const FieldState before = Take(g.field);
        EXPECT_TRUE(row.act(g)) << "the verb was refused";
        const std::vector<std::string> changed = Changes(before, Take(g.field), g.Names());
        EXPECT_EQ(Join(changed), Join(row.changes)) << "what " << row.verb << " changed";
        if (row.check) row.check(g, before);
    }
}
