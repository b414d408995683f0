// Insects on the real field: an attack flies in, climbs the part tree and
// drains the plant only from the first fork on; the insect tool highlights,
// kills, holds and drops them; a restored or regenerated plant gets its
// insects back by part ids, and a removed plant leaves no insect pointing
// anywhere; the squash and stretch never hangs; a damaged record restores
// within its bounds.
#include <cmath>
#include <limits>

#include "FieldTestSupport.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "plants/PlantPart.h"

using namespace fieldtest;

namespace {

constexpr float kStep = 1.0f / 30.0f;

// Whether the chain from this part down to the root (the root left out)
// passes a part with a sibling: what "on the plant" means.
bool PastAFork(const CPlantPart* p) {
    for (; p && p->parent; p = p->parent)
        if (p->next || p->prev) return true;
    return false;
}

} // namespace

TEST(Insects, AnAttackClimbsToTheBranchesAndDrainsFromTheFirstFork) {
    GrownField g;
    ASSERT_TRUE(g.w.loaded);
    ASSERT_TRUE(g.Ready()) << "the plant grew no full limb";
    CInsectsEffect& fx = g.Insects();

    // A seedling is never attacked.
    CFieldHole* young = g.field->PlantSeed(1, 5, 2);
    ASSERT_NE(young, nullptr);
    young->SetInsects(true);
    EXPECT_FALSE(young->HasInsects()) << "below the lowest growth stage";

    const int before = g.log.Count(CField::kEvInsects);
    g.hole->SetInsects(true);
    EXPECT_TRUE(g.hole->HasInsects());
    EXPECT_EQ(g.log.Count(CField::kEvInsects), before + 1);
    EXPECT_EQ(fx.Pending(), 2);
    g.field->Update(kStep);
    EXPECT_EQ(fx.Pending(), 1) << "the first insect leaves at once";
    EXPECT_TRUE(fx.GetInsect(0)->alive);
    EXPECT_TRUE(fx.GetInsect(0)->approach);
    EXPECT_FALSE(fx.GetInsect(1)->alive);
    for (int i = 0; i < 13; i++) g.field->Update(kStep);
    EXPECT_EQ(fx.Pending(), 1) << "not before the period";
    for (int i = 0; i < 3; i++) g.field->Update(kStep);
    EXPECT_EQ(fx.Pending(), 0);
    EXPECT_TRUE(fx.GetInsect(1)->alive);

    // Climbing: on the plant exactly once past a fork, every frame.
    bool sawTrunkOnly = false;
    for (int i = 0; i < 30 * 20 && fx.OnPlantCount() < fx.LivingCount(); i++) {
        g.field->Update(kStep);
        g.hole->SetThirsty(false);
        for (int k = 0; k < fx.Count(); k++) {
            const CInsect* in = fx.GetInsect(k);
            if (!in->alive || in->approach || !in->CurrentPart()) continue;
            EXPECT_EQ(in->onPlant, PastAFork(in->CurrentPart())) << "insect " << k << " frame " << i;
            sawTrunkOnly = sawTrunkOnly || !in->onPlant;
            // Its part is a part of this plant, found again by id.
            EXPECT_EQ(g.hole->GetPlant()->FindPart(in->currentId), in->CurrentPart());
        }
    }
    EXPECT_TRUE(sawTrunkOnly) << "the insects climb the trunk before the branches";
    ASSERT_EQ(fx.OnPlantCount(), 2);

    // Two insects on the plant drain 2 x HealthDec a second.
    g.hole->GetPlant()->SetHealth(0.9f);
    fx.Update(0.1f);
    EXPECT_NEAR(g.hole->GetPlant()->GetHealth(), 0.9f - 2 * g_InsectsSettings.HealthDec * 0.1f, 1e-5f);
    fx.enabled = false; // the speed-up disables them
    fx.Update(0.1f);
    EXPECT_NEAR(g.hole->GetPlant()->GetHealth(), 0.9f - 2 * g_InsectsSettings.HealthDec * 0.1f, 1e-5f);
    fx.enabled = true;
}

TEST(Insects, TheToolHighlightsKillsHoldsAndDropsThem) {
    GrownField g;
    ASSERT_TRUE(g.w.loaded && g.Ready());
    g_InsectsSettings.HealthDec = 0; // the plant outlives the test
    CInsectsEffect& fx = g.Insects();
    g.hole->SetInsects(true);
    g.UntilAllOnPlant();
    ASSERT_EQ(fx.LivingCount(), 2);
    CInsect* target = fx.GetInsect(1);
    float sx, sy;
    g.ToScreen(target->x + 4, target->y - 3, &sx, &sy);

    g.field->HoverInsects(sx, sy);
    EXPECT_EQ(fx.Hovered(), nullptr) << "nothing is highlighted without the tool";
    g.field->ArmInsectTool(true);
    g.field->HoverInsects(sx, sy);
    EXPECT_EQ(fx.Hovered(), target);
    g.ToScreen(target->x + 40, target->y, &sx, &sy);
    g.field->HoverInsects(sx, sy);
    if (fx.Hovered()) {
        EXPECT_NE(fx.Hovered(), target) << "30 pixels at most";
    }

    g.ToScreen(target->x, target->y, &sx, &sy);
    g.field->HoverInsects(sx, sy);
    ASSERT_EQ(fx.Hovered(), target);
    EXPECT_TRUE(g.field->SprayInsects());
    EXPECT_EQ(fx.Held(), target);
    EXPECT_EQ(fx.Hovered(), nullptr);
    EXPECT_EQ(fx.LivingCount(), 1);
    EXPECT_TRUE(target->IsDying());
    // While one is held, another press picks nothing.
    g.ToScreen(fx.GetInsect(0)->x, fx.GetInsect(0)->y, &sx, &sy);
    g.field->HoverInsects(sx, sy);
    EXPECT_EQ(fx.Hovered(), nullptr);
    EXPECT_FALSE(g.field->SprayInsects());
    for (int i = 0; i < 10; i++) g.field->Update(kStep);
    EXPECT_FALSE(target->IsFalling()) << "held until the release";
    EXPECT_TRUE(target->alive);

    g.field->EndSpray();
    EXPECT_EQ(fx.Held(), nullptr);
    EXPECT_TRUE(target->IsFalling());
    const float y0 = target->y;
    for (int i = 0; i < static_cast<int>(g_InsectsSettings.DyingTime / kStep) + 2; i++) g.field->Update(kStep);
    EXPECT_FALSE(target->alive) << "it fell and faded";
    EXPECT_GT(target->y, y0);

    // The last one sprayed: the attack is over by itself.
    g.field->HoverInsects(0, 0); // the highlight follows the mouse every frame
    CInsect* last = fx.GetInsect(0);
    g.ToScreen(last->x, last->y, &sx, &sy);
    g.field->HoverInsects(sx, sy);
    ASSERT_TRUE(g.field->SprayInsects());
    g.field->EndSpray();
    g.field->Update(kStep);
    EXPECT_FALSE(g.hole->HasInsects());
    g.field->ArmInsectTool(false);
}

TEST(Insects, RemovedAndRegeneratedPlantsLeaveNoInsectDangling) {
    GrownField g(3);
    ASSERT_TRUE(g.w.loaded && g.Ready());
    g_InsectsSettings.HealthDec = 0;
    CInsectsEffect& fx = g.Insects();
    g.hole->SetInsects(true);
    g.UntilAllOnPlant();
    ASSERT_EQ(fx.LivingCount(), 3);

    // Regenerated in place from its own state (as a restore does): the same
    // parts by id, and the pointers are the new tree's.
    CPlantState st;
    g.hole->GetPlant()->SaveState(&st);
    int ids[3];
    for (int k = 0; k < 3; k++) ids[k] = fx.GetInsect(k)->currentId;
    g.hole->GetPlant()->InitFromState(st);
    g.hole->SetPlant(g.hole->GetPlant());
    for (int k = 0; k < 3; k++) {
        const CInsect* in = fx.GetInsect(k);
        ASSERT_TRUE(in->alive);
        EXPECT_EQ(in->currentId, ids[k]);
        EXPECT_EQ(in->CurrentPart(), g.hole->GetPlant()->FindPart(ids[k]));
    }
    for (int i = 0; i < 10; i++) g.field->Update(kStep);

    // One hovered, one held: the plant is cut down, then deleted.
    g.field->ArmInsectTool(true);
    float sx, sy;
    g.ToScreen(fx.GetInsect(0)->x, fx.GetInsect(0)->y, &sx, &sy);
    g.field->HoverInsects(sx, sy);
    ASSERT_NE(fx.Hovered(), nullptr);
    ASSERT_TRUE(g.field->SprayInsects());
    g.ToScreen(fx.GetInsect(2)->x, fx.GetInsect(2)->y, &sx, &sy);
    g.field->EndSpray();
    g.field->HoverInsects(sx, sy);
    ASSERT_NE(fx.Hovered(), nullptr);
    g.hole->StartRemoval();
    EXPECT_EQ(fx.Hovered(), nullptr);
    EXPECT_FALSE(g.hole->HasInsects());
    for (int k = 0; k < 3; k++) EXPECT_EQ(fx.GetInsect(k)->CurrentPart(), nullptr);
    g.hole->DeletePlant();
    for (int i = 0; i < 60; i++) {
        g.field->Update(kStep);
        g.field->Render();
    }
    for (int k = 0; k < 3; k++) EXPECT_FALSE(fx.GetInsect(k)->alive);

    // A storm clears a running attack, held insect and all.
    CFieldHole* other = g.field->PlantSeed(0, 78, 1);
    ASSERT_NE(other, nullptr);
    for (int i = 0; i < 30 * 20 && !g.Ready(); i++) g.field->Update(kStep);
    ASSERT_TRUE(g.Ready());
    g.hole->SetInsects(true);
    ASSERT_TRUE(g.hole->HasInsects());
    g.UntilAllOnPlant();
    ASSERT_GT(fx.LivingCount(), 0);
    g.field->ArmInsectTool(true); // the end of the last attack disarmed the hole
    g.ToScreen(fx.GetInsect(0)->x, fx.GetInsect(0)->y, &sx, &sy);
    g.field->HoverInsects(sx, sy);
    ASSERT_TRUE(g.field->SprayInsects());
    g.hole->SetStorm(true);
    EXPECT_EQ(fx.Held(), nullptr);
    EXPECT_EQ(fx.Hovered(), nullptr);
    EXPECT_EQ(fx.LivingCount(), 0);
    g.field->EndSpray();
    g.field->Update(kStep);
    g.hole->SetStorm(false);
}

TEST(Insects, TheSquashAndStretchLoopsAndStagesOfNoLengthNeverHang) {
    World w;
    g_InsectsSettings = CInsectsSettings();
    CInsectSprite s;
    s.Start();
    // Stage 0 grows from nothing with an overshoot (3p - 2p^2 peaks at 1.125).
    float peak = 0;
    for (int i = 0; i < 30; i++) {
        s.Update(0.01f);
        if (s.stage == 0) peak = std::max(peak, s.hscale);
    }
    EXPECT_NEAR(peak, 1.125f, 0.01f);
    struct Want {
        int stage;
        float x, y;
    };
    // Each stage ends on its target: 1 x 1 (appearing), then the loop
    // 1 x 1, 2 x 0.5, 0.5 x 2, 1 x 1.
    s.Start();
    for (const Want& c : {Want{0, 1.0f, 1.0f}, Want{1, 1.0f, 1.0f}, Want{2, 2.0f, 0.5f}, Want{3, 0.5f, 2.0f},
                          Want{4, 1.0f, 1.0f}}) {
        ASSERT_EQ(s.stage, c.stage);
        for (int i = 0; i < 10000 && s.stage == c.stage; i++) s.Update(0.0005f);
        EXPECT_NEAR(s.hscale, c.x, 0.02f) << "stage " << c.stage;
        EXPECT_NEAR(s.vscale, c.y, 0.02f) << "stage " << c.stage;
    }
    EXPECT_EQ(s.stage, 1) << "after stage 4 comes stage 1, never 0";

    // Every stage of no length: an update returns, with finite scales.
    for (float& l : g_InsectsSettings.stageLength) l = 0;
    for (float dt : {0.0f, 0.02f, 1.0f}) {
        s.Start();
        s.Update(dt);
        s.Update(dt);
        EXPECT_TRUE(std::isfinite(s.hscale) && std::isfinite(s.vscale)) << dt;
    }
    g_InsectsSettings = CInsectsSettings();
}

TEST(Insects, ADamagedRecordRestoresWithinItsBounds) {
    GrownField g;
    ASSERT_TRUE(g.w.loaded && g.Ready());
    g_InsectsSettings.HealthDec = 0;
    CInsectsEffect& fx = g.Insects();

    // More insects than the record holds.
    fx.level.count = 50;
    fx.SetCount(50);
    EXPECT_EQ(fx.Count(), CInsectsBackup::kInsects);
    fx.level.count = 3;

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    CInsectsBackup bad;
    bad.present = 7;
    bad.armed = 200;
    bad.counter = 1000000000;
    // 0: climbing, every number broken, a part id that does not exist.
    CInsectRecord& a = bad.insects[0];
    a.visible = a.alive = a.moving = 1;
    a.stage = 99;
    a.stageTimer = inf;
    a.x = nan;
    a.y = -inf;
    a.targetPart = 123456;
    a.currentPart = -5;
    for (float& v : a.values) v = nan;
    // 1: saved while the tool held it (dead, not falling).
    CInsectRecord& b = bad.insects[1];
    b.visible = b.alive = b.dying = 1;
    b.x = g.hole->x;
    b.y = g.hole->y - 40;
    // 2: climbing a real part, with a current part off its path.
    CInsectRecord& c = bad.insects[2];
    c.visible = c.alive = c.moving = 1;
    c.targetPart = g.hole->GetPlant()->GetLimbList().front()->segment;
    c.currentPart = 999999;
    c.values[1] = -50; // speed
    fx.Restore(bad);
    EXPECT_EQ(fx.Count(), 3);
    EXPECT_LE(fx.Pending(), fx.Count());
    EXPECT_GE(fx.Pending(), 0);
    for (int k = 0; k < 3; k++) {
        const CInsect* in = fx.GetInsect(k);
        EXPECT_TRUE(std::isfinite(in->x) && std::isfinite(in->y)) << k;
        EXPECT_GE(in->Sprite().stage, 0);
        EXPECT_LE(in->Sprite().stage, 4);
        EXPECT_TRUE(in->IsFalling()) << k << ": lost its parts, or held when saved: it falls";
    }
    for (int i = 0; i < 60; i++) g.field->Update(kStep);
    for (int k = 0; k < 3; k++) EXPECT_FALSE(fx.GetInsect(k)->alive) << k;
    CInsectsBackup out;
    fx.Backup(&out);
    EXPECT_LE(out.counter, CInsectsBackup::kInsects);

    // Insects saved on an empty hole come back as nothing.
    CFieldHole* empty = g.field->GetHole(g.field->FindEmptyHole());
    ASSERT_NE(empty, nullptr);
    empty->InsectsEffect()->Restore(bad);
    EXPECT_FALSE(empty->HasInsects());
    for (int k = 0; k < empty->InsectsEffect()->Count(); k++) EXPECT_FALSE(empty->InsectsEffect()->GetInsect(k)->alive);
}
