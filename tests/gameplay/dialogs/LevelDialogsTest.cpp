// The level's score and dialogs: the new total, the complete dialog's
// count-up (counted and skipped, with and without the magic line) ending at
// the stored total, the failed dialog's reasons, and the view mode panel
// that hides after five idle seconds and comes back on input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "RealGame.h"
#include "gameplay/dialogs/LevelCompleteWindow.h"
#include "gameplay/dialogs/LevelFailedWindow.h"
#include "gameplay/field/LevelScore.h"
#include "gameplay/panel/ViewModePanel.h"
#include "PngShot.h"
#include "app/Globals.h"
#include "gui/GuiParticles.h"
#include "gui/GuiPicture.h"
#include "hgesprite.h"
#include "gui/WindowStack.h"
#include "hgeparticle.h"

namespace {

CLevelScore Score(bool magic, int kMagic, int remaining = 10) {
    CGameplaySettings s;
    s.kPlantsGrown = 10;
    s.kPlantsDiscovered = 25;
    s.kTimeRemain = 2;
    s.kMagic = kMagic;
    return MakeLevelScore(s, magic ? 10 : 3, 3, 1, magic, float(remaining) + 0.7f, 500);
}

// Runs the dialog at a fixed step until it finishes (or a bound); answers the seconds taken.
float RunToEnd(CLevelCompleteWindow& w, float dt, float skipAt = -1) {
    float t = 0;
    for (int i = 0; i < 20000 && w.GetTickTimer() >= 0; i++) {
        if (skipAt >= 0 && t >= skipAt) {
            w.Skip();
            skipAt = -1;
        }
        w.OnUpdate(dt);
        t += dt;
    }
    return t;
}

} // namespace

TEST(LevelScore, NewTotalAndMagicPoints) {
    CLevelScore r = Score(false, 100);
    EXPECT_EQ(r[CLevelScore::TIME_REMAIN], 10); // whole hours
    EXPECT_EQ(r[CLevelScore::SCORE_AFTER], 500 + 30 + 25 + 20);
    EXPECT_EQ(r[CLevelScore::MAGIC], 0);
    CLevelScore m = Score(true, 100);
    EXPECT_EQ(m[CLevelScore::MAGIC], 10);
    EXPECT_EQ(m[CLevelScore::K_MAGIC], 10);
    EXPECT_EQ(m[CLevelScore::SCORE_AFTER], 500 + 30 + 25 + 20 + 100);
    // The built-in default of 1 is one tenth of a point a magic unit, which
    // counts as nothing: the magic line adds 0.
    CGameplaySettings defaults;
    EXPECT_EQ(defaults.kMagic, 1);
    CLevelScore d = MakeLevelScore(defaults, 10, 0, 0, true, 0, 0);
    EXPECT_EQ(d[CLevelScore::MAGIC], 10);
    EXPECT_EQ(d[CLevelScore::K_MAGIC], 0);
    EXPECT_EQ(d[CLevelScore::SCORE_AFTER], 0);
    // Time over the limit never counts below zero.
    EXPECT_EQ(MakeLevelScore(defaults, 3, 0, 0, false, -5.0f, 7)[CLevelScore::SCORE_AFTER], 7);
}

TEST(LevelComplete, CountedAndSkippedEndAtTheStoredTotal) {
    for (bool magic : {false, true})
        for (float skipAt : {-1.0f, 0.5f, 3.2f, 6.0f}) {
            CLevelCompleteWindow w;
            CLevelScore r = Score(magic, 100);
            w.SetResults(r);
            EXPECT_EQ(w.GetShownScore(), 500);
            RunToEnd(w, 0.01f, skipAt);
            EXPECT_EQ(w.GetState(), CLevelCompleteWindow::STATE_DONE) << magic << " " << skipAt;
            EXPECT_EQ(w.GetShownScore(), r[CLevelScore::SCORE_AFTER]) << "magic " << magic << " skip at " << skipAt;
            EXPECT_EQ(w.GetCounted()[CLevelScore::TIME_REMAIN], 10);
        }
}

TEST(LevelComplete, TimelineWithTheDefaults) {
    CLevelCompleteWindow w;
    CLevelScore r = Score(false, 10);
    w.SetResults(r);
    // Nothing is counted during the first pause (2 s) and the label's fade-in (1 s).
    float t = 0;
    while (t < 2.95f) {
        w.OnUpdate(0.01f);
        t += 0.01f;
    }
    EXPECT_EQ(w.GetCounted()[CLevelScore::PLANTS_GROWN], 0);
    while (t < 3.2f) {
        w.OnUpdate(0.01f);
        t += 0.01f;
    }
    EXPECT_EQ(w.GetCounted()[CLevelScore::PLANTS_GROWN], 3);
    EXPECT_EQ(w.GetState(), CLevelCompleteWindow::STATE_DISCOVERED);
    RunToEnd(w, 0.01f);
    EXPECT_EQ(w.GetTickTimer(), -1);
}

// With the shipped data a line's puff is a short burst when its count
// starts, and the magic line's flash ends in nothing: soon after the dialog
// has counted everything no sparkle and no picture is left over the lines,
// counted or skipped. Pictures of the dialog of a magic
// level as it counts are kept in artefacts/level_complete.
TEST(LevelComplete, TheLinesPuffsAreGoneWhenTheLinesAreRead) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/level_complete";
    std::filesystem::create_directories(shots);
    for (bool skip : {false, true}) {
        CLevelCompleteWindow w;
        CWindowStack stack;
        w.SetResults(Score(true, 100));
        stack.Push(&w);
        auto alive = [&w] {
            int n = 0;
            for (int id : {12, 15, 18, 21, 27})
                if (auto* p = w.GetCtrl<CGuiParticles>(id); p && p->GetSystem()) n += p->GetSystem()->GetParticlesAlive();
            return n;
        };
        auto shot = [&](const char* name) {
            hge->Gfx_BeginScene(0);
            hge->Gfx_Clear(0xFF1C2A3A);
            stack.Render();
            hge->Gfx_EndScene();
            std::vector<DWORD> px(800 * 600);
            if (hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data())) WritePngShot(shots + "/" + name + ".png", 800, 600, px);
        };
        int most = 0, state = -1;
        float after = 0, inState = 0;
        for (int i = 0; i < 20000 && after < 1.5f; i++) {
            if (skip && i == 150) w.Skip();
            stack.Update(0.02f);
            most = std::max(most, alive());
            if (w.GetTickTimer() < 0) after += 0.02f;
            inState = w.GetState() == state ? inState + 0.02f : 0;
            state = w.GetState();
            if (!skip && std::abs(inState - 0.3f) < 0.01f) shot(("counting_line_" + std::to_string(state)).c_str());
        }
        if (!skip) shot("counted");
        EXPECT_GT(most, 0) << "the lines puffed";
        EXPECT_EQ(alive(), 0) << (skip ? "skipped" : "counted");
        // The magic picture, drawn adding light, has gone black: nothing.
        auto* magic = w.GetCtrl<CGuiPicture>(25);
        ASSERT_TRUE(magic);
        EXPECT_EQ(magic->GetSprite().GetBlendMode() & BLEND_ALPHABLEND, 0) << "the magic picture adds its light";
    }
}

TEST(LevelComplete, OkReportsOnceAndSkipAfterTheEndChangesNothing) {
    CLevelCompleteWindow w;
    w.SetActive(true);
    w.SetResults(Score(false, 10));
    w.OnOK();
    w.OnOK();
    EXPECT_EQ(w.GetClosedReports(), 1);
    RunToEnd(w, 0.05f);
    int shown = w.GetShownScore();
    w.Skip();
    EXPECT_EQ(w.GetShownScore(), shown);
}

TEST(LevelFailed, ReasonWithoutTextsIsEmpty) {
    CLevelFailedWindow w;
    for (int reason : {0, 1, 2, -1}) {
        w.SetReason(reason);
        EXPECT_STREQ(w.GetReasonText(), "");
    }
}

TEST(ViewModePanel, HidesAfterFiveIdleSecondsAndNeverClosesItself) {
    CViewModePanel p;
    p.OnEnter();
    float t = 0;
    while (t < 4.9f) {
        p.Feed(0.1f, 100, 100, false);
        t += 0.1f;
    }
    EXPECT_FALSE(p.IsHidden());
    for (int i = 0; i < 3; i++) p.Feed(0.1f, 100, 100, false);
    EXPECT_TRUE(p.IsHidden());
    for (int i = 0; i < 200; i++) p.Feed(0.1f, 100, 100, false);
    EXPECT_FLOAT_EQ(p.GetPanelAlpha(), 0);
    EXPECT_FALSE(p.IsClosed()); // still there to come back
    p.Feed(0.1f, 101, 100, false);
    EXPECT_FALSE(p.IsHidden());
    for (int i = 0; i < 5; i++) p.Feed(0.1f, 101, 100, false);
    EXPECT_FLOAT_EQ(p.GetPanelAlpha(), 1);
    // A key or a click brings it back too.
    for (int i = 0; i < 60; i++) p.Feed(0.1f, 101, 100, false);
    EXPECT_TRUE(p.IsHidden());
    p.Feed(0.1f, 101, 100, true);
    EXPECT_FALSE(p.IsHidden());
}
