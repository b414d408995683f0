// The screen switcher and the fader: the order in which screens are driven
// through a change of screen, the frames in which it happens, and the
// fade-in report: to the screen shown when a fade-in ends, none without one.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/Fader.h"
#include "app/Screen.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "game/GameManager.h"

namespace {

// A screen that writes every protocol call into a shared trace.
class TraceScreen : public CScreen {
public:
    TraceScreen(CGame* game, const char* name, std::vector<std::string>* trace)
        : CScreen(game), m_name(name), m_trace(trace) {}
    void Enter() override { Note("Enter"); CScreen::Enter(); }
    void Leave() override { Note("Leave"); CScreen::Leave(); }
    bool Update(float) override { updates++; return false; }
    void Render() override {}
    void SetEditMode(bool e) override { Note(e ? "SetEditMode(true)" : "SetEditMode(false)"); CScreen::SetEditMode(e); }
    void OnFadeInDone() override { Note("OnFadeInDone"); }
    void OnFadeOutStart() override { Note("OnFadeOutStart"); }
    void Load() override { Note("Load"); }
    void Unload() override { Note("Unload"); }
    int updates = 0;

private:
    void Note(const char* what) { m_trace->push_back(m_name + "." + what); }
    std::string m_name;
    std::vector<std::string>* m_trace;
};

class SwitcherTest : public ::testing::Test {
protected:
    SwitcherTest() : a(&game, "A", &trace), b(&game, "B", &trace) { g_Settings.fFaderTime = 0.25f; }
    ~SwitcherTest() override { game.GetSwitcher()->LeaveAll(); }
    // Runs frames as CGameManager::Frame does; false when the game would end.
    bool Frames(int n, float dt) {
        for (int i = 0; i < n; i++)
            if (game.Frame(dt)) return false;
        return true;
    }
    CScreenSwitcher& sw() { return *game.GetSwitcher(); }
    std::vector<std::string> Take() { std::vector<std::string> t; t.swap(trace); return t; }
    int Count(const std::string& what) const { return int(std::count(trace.begin(), trace.end(), what)); }

    CGameManager game;
    std::vector<std::string> trace;
    TraceScreen a, b;
};

using Trace = std::vector<std::string>;

TEST_F(SwitcherTest, FirstSwitchAndAFadedSwitch) {
    // Start-up: no screen yet, no fade-out, fade-in fFaderTime.
    game.SetStartScreen(&a);
    game.Start();
    EXPECT_EQ(sw().GetFader()->GetAlpha(), 1.0f); // black at once
    ASSERT_TRUE(Frames(1, 0.1f));
    EXPECT_EQ(Take(), (Trace{"A.Load", "A.Enter"})); // entered in the first frame
    EXPECT_EQ(a.updates, 0);
    ASSERT_TRUE(Frames(1, 0.1f));
    EXPECT_EQ(a.updates, 1);
    ASSERT_TRUE(Frames(2, 0.1f)); // 0.3 s: the fade-in of 0.25 s is over
    EXPECT_EQ(Take(), (Trace{"A.OnFadeInDone"}));
    EXPECT_EQ(sw().GetFader()->GetState(), CFader::IDLE);

    // A faded switch: the old screen keeps updating while the screen darkens.
    game.SwitchTo(&b, -1, -1);
    EXPECT_EQ(Take(), (Trace{"A.OnFadeOutStart"}));
    int before = a.updates;
    ASSERT_TRUE(Frames(2, 0.1f));
    EXPECT_EQ(a.updates, before + 2);
    EXPECT_TRUE(trace.empty());
    ASSERT_TRUE(Frames(1, 0.1f)); // black: A freezes, B enters in the same frame
    EXPECT_EQ(a.updates, before + 2);
    EXPECT_EQ(Take(), (Trace{"A.SetEditMode(false)", "A.Leave", "A.Unload", "B.Load", "B.Enter"}));
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_TRUE(b.IsLoaded());
    EXPECT_TRUE(b.IsRunning());
    EXPECT_EQ(sw().GetPrevious(), &a);
    EXPECT_EQ(b.updates, 0);
    ASSERT_TRUE(Frames(3, 0.1f));
    EXPECT_EQ(Take(), (Trace{"B.OnFadeInDone"}));
    EXPECT_EQ(b.updates, 3);
}

TEST_F(SwitcherTest, ASwitchWithoutFadesReportsNoFadeIn) {
    // At start-up (no screen yet) the fader starts a fade-in from where it
    // stands, already clear: its end is told to A in the next frame.
    game.SwitchTo(&a, 0, 0);
    ASSERT_TRUE(Frames(2, 0.016f));
    EXPECT_EQ(Take(), (Trace{"A.Load", "A.Enter", "A.OnFadeInDone"}));
    game.SwitchTo(&b, 0, 0);
    EXPECT_EQ(sw().GetFader()->GetAlpha(), 0.0f); // no fade at all
    ASSERT_TRUE(Frames(1, 0.016f));
    EXPECT_EQ(Take(), (Trace{"A.SetEditMode(false)", "A.Leave", "A.Unload", "B.Load", "B.Enter"}));
    ASSERT_TRUE(Frames(5, 0.016f));
    EXPECT_TRUE(trace.empty()) << "a screen entered without a fade-in hears of none";
}

// The fader reports the end of a fade-in to the screen that is current
// when it ends, whichever switch started it.
TEST_F(SwitcherTest, TheEndOfAFadeInIsReportedToTheScreenShownThen) {
    struct Case {
        const char* name;
        float firstIn;                    // A's own fade-in
        float after;                      // seconds of A before the switch
        float out, in;                    // the switch to B
        std::vector<std::string> reports; // OnFadeInDone calls, in order
    };
    const Case cases[] = {
        // The start-up fade ends in the frame that enters A, which starts it
        // again from clear: A hears of it in the next frame.
        {"fade-in shorter than a frame at start-up", 0.01f, 0.1f, 0, 0, {"A.OnFadeInDone"}},
        // Ends in the frame in which A, frozen at once, is still current.
        {"fade-in shorter than a frame", 0.25f, 0.5f, 0, 0.01f, {"A.OnFadeInDone", "A.OnFadeInDone"}},
        // A's fade-in goes on over B and ends there.
        {"fade-in cut by a switch without fades", 0.5f, 0.2f, 0, 0, {"B.OnFadeInDone"}},
        // A's fade-in turns into B's fade-out; only B's own fade-in ends.
        {"fade-in cut by a faded switch", 0.5f, 0.2f, 0.2f, 0.2f, {"B.OnFadeInDone"}},
        {"fade-in cut by a fade-in from black", 0.5f, 0.2f, 0, 0.2f, {"B.OnFadeInDone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.SwitchTo(&a, 0, c.firstIn);
        const float dt = 0.016f;
        for (float t = 0; t < c.after; t += dt) ASSERT_TRUE(Frames(1, dt));
        game.SwitchTo(&b, c.out, c.in);
        ASSERT_TRUE(Frames(120, dt));
        EXPECT_EQ(sw().GetCurrent(), &b);
        std::vector<std::string> reports;
        for (const std::string& t : Take())
            if (t.find("OnFadeInDone") != std::string::npos) reports.push_back(t);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(sw().GetFader()->GetAlpha(), 0.0f);
        sw().LeaveAll();
        Take();
    }
}

TEST_F(SwitcherTest, NoFadeOutShowsBlackAndFadesIn) {
    game.SwitchTo(&a, 0, 0);
    Frames(1, 0.1f);
    Take();
    game.SwitchTo(&b, 0, 0.5f);
    EXPECT_TRUE(a.IsFrozen());
    EXPECT_EQ(sw().GetFader()->GetAlpha(), 1.0f);
    int before = a.updates;
    ASSERT_TRUE(Frames(1, 0.125f));
    EXPECT_EQ(a.updates, before);
    EXPECT_EQ(Take(), (Trace{"A.SetEditMode(false)", "A.Leave", "A.Unload", "B.Load", "B.Enter"}));
    ASSERT_TRUE(Frames(2, 0.125f));
    EXPECT_TRUE(trace.empty());
    EXPECT_FLOAT_EQ(sw().GetFader()->GetAlpha(), 0.25f);
    ASSERT_TRUE(Frames(1, 0.125f));
    EXPECT_EQ(Take(), (Trace{"B.OnFadeInDone"}));
}

TEST_F(SwitcherTest, QuitLeavesTheScreenThenEnds) {
    game.SwitchTo(&a, 0, 0);
    Frames(1, 0.1f);
    Take();
    game.Quit();
    int before = a.updates;
    ASSERT_TRUE(Frames(1, 0.1f)); // this frame leaves A
    EXPECT_EQ(Take(), (Trace{"A.SetEditMode(false)", "A.Leave", "A.Unload"}));
    EXPECT_FALSE(Frames(1, 0.1f)); // the next one ends the loop
    EXPECT_EQ(a.updates, before);
    EXPECT_EQ(sw().GetCurrent(), nullptr);
}

TEST_F(SwitcherTest, ASwitchDuringAFadeReplacesThePendingScreen) {
    game.SwitchTo(&a, 0, 0);
    Frames(1, 0.1f);
    Take();
    TraceScreen c(&game, "C", &trace);
    game.SwitchTo(&b, 0.4f, 0.4f);
    Frames(2, 0.1f);
    float alpha = sw().GetFader()->GetAlpha();
    game.SwitchTo(&c, 0.4f, 0.4f);
    EXPECT_FLOAT_EQ(sw().GetFader()->GetAlpha(), alpha); // the fade goes on from here
    Frames(3, 0.1f);
    EXPECT_EQ(Count("B.Enter"), 0);
    EXPECT_EQ(Count("C.Enter"), 1);
    game.GetSwitcher()->LeaveAll(); // before c goes out of scope
}

TEST_F(SwitcherTest, ACutDuringAFadeToBlackGoesOnWithTheNewScreen) {
    // A switch without fades asked while an earlier one still fades to
    // black: the new screen stays, the fade stops, and the game runs on.
    for (float faderTime : {0.25f, 0.0f}) {
        SCOPED_TRACE(faderTime);
        g_Settings.fFaderTime = faderTime;
        game.SwitchTo(&a, 0, 0);
        Frames(1, 0.1f);
        TraceScreen c(&game, "C", &trace);
        game.SwitchTo(&b, 0.4f, 0.4f);
        Frames(1, 0.1f);
        game.SwitchTo(&c, 0, 0);
        ASSERT_TRUE(Frames(10, 0.1f)) << "the game must not end";
        EXPECT_EQ(sw().GetCurrent(), &c);
        EXPECT_EQ(sw().GetFader()->GetAlpha(), 0.0f) << "nothing left of the fade over the new screen";
        EXPECT_GT(c.updates, 5);
        game.GetSwitcher()->LeaveAll(); // before c goes out of scope
    }
    g_Settings.fFaderTime = 0.25f;
}

TEST(FaderTest, AlphaSpeedAndTheOneReport) {
    CFader f(0, 0);
    EXPECT_FALSE(f.Update(1.0f)); // idle
    f.Start(true, 0.5f);
    EXPECT_FALSE(f.Update(0.25f));
    EXPECT_FLOAT_EQ(f.GetAlpha(), 0.5f);
    EXPECT_FALSE(f.Update(1.0f));
    EXPECT_FLOAT_EQ(f.GetAlpha(), 1.0f); // clamped, still fading to black
    EXPECT_EQ(f.GetState(), CFader::TO_BLACK);
    f.Start(false, 0); // keeps the stored 0.5 s
    EXPECT_FLOAT_EQ(f.GetTime(), 0.5f);
    EXPECT_FALSE(f.Update(0.25f));
    EXPECT_TRUE(f.Update(0.5f));
    EXPECT_EQ(f.GetState(), CFader::IDLE);
    EXPECT_FALSE(f.Update(0.5f));
}

TEST(FaderTest, QuadAlphaIsTheWholePartOfColourAlphaTimesAlpha) {
    // Alpha after fading to black over 1 s for the given time.
    const struct { float t; DWORD color; } cases[] = {
        {0.5f, 0x7F000000u},  // 127.5 is cut, not rounded
        {0.25f, 0x3F000000u}, // 63.75
        {0.999f, 0xFE000000u},
        {1.0f, 0xFF000000u},
        {2.0f, 0xFF000000u},  // clamped at 1
        {0.001f, 0x00000000u},
    };
    for (const auto& c : cases) {
        CFader f(0, 0);
        f.Start(true, 1.0f);
        f.Update(c.t);
        EXPECT_EQ(f.QuadColor(), c.color) << c.t;
    }
}

} // namespace
