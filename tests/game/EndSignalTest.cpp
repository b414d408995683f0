// A signal to end (SIGTERM, SIGHUP, SIGINT) through the whole program
// headless: the game ends as a close of its window ends it, at whatever
// moment the signal comes (the logos, a fade, a dialog, play), before another
// frame runs, with status 0 and, on a level, the level saved as leaving it
// saves it. Nothing is written when the signal comes before any player's game
// is open.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "Platform.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "app/Fader.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gui/OptionsWindow.h"
#include "gui/WindowStack.h"
#include "records/SaveData.h"
#include "screens/maps/StoryMapScreen.h"
#include "screens/start/LogoScreen.h"

namespace {

// The moments of a run when the signal may come.
enum class Moment {
    LOGOS,            // the logo screen
    FADE_INTO_LEVEL,  // the level entered, fading in from black
    START_WINDOW,     // the level's start window, the fade-in over
    OPTIONS_DIALOG,   // the level's options, opened with Escape in play
    FADE_OUT_OF_LEVEL // the level left for the map, fading to black
};

struct SignalRow {
    const char* name;
    int signal;
    Moment moment;
};

void PrintTo(const SignalRow& row, std::ostream* out) { *out << row.name; }

// The signals caught as the program's main() catches them, for one test.
struct CaughtEndSignals {
    CaughtEndSignals() { Platform_CatchEndSignals(); }
    ~CaughtEndSignals() { Platform_CatchEndSignals(false); }
};

CGameplayScreen* LevelShown() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

int FaderState() { return g_pGame->GetSwitcher()->GetFader()->GetState(); }

class EndSignal : public ::testing::TestWithParam<SignalRow> {};

TEST_P(EndSignal, EndsTheGameAsACloseAtOnceAndSavesTheLevel) {
    const SignalRow& row = GetParam();
    CaughtEndSignals caught;
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 2, false);
    // Past the logos to the map (the frame hook starts level 2 there), the
    // start window closed, then Escape for the options.
    std::vector<std::string> script = realgame::ToStoryLevel(6);
    script.insert(script.end(), {"wait 2", "key Escape", "wait 30", "quit"});

    int raisedAt = 0, framesAfter = 0;
    float played = 0;
    bool left = false;
    std::vector<std::string> writesAfter;
    Platform_SetWriteStepHook([&](const std::string& what) {
        if (raisedAt) writesAfter.push_back(what);
    });
    const int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE*, int frame) {
            if (raisedAt) {
                ++framesAfter;
                return false;
            }
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if (dynamic_cast<CStoryMapScreen*>(now) && !g_pGame->GetSwitcher()->IsSwitchPending()) {
                g_pGame->StartLevel();
                return false;
            }
            CGameplayScreen* level = LevelShown();
            bool there = false;
            switch (row.moment) {
            case Moment::LOGOS:
                there = frame >= 3 && dynamic_cast<CLogoScreen*>(now);
                break;
            case Moment::FADE_INTO_LEVEL:
                there = level && FaderState() == CFader::FROM_BLACK;
                break;
            case Moment::START_WINDOW:
                there = level && FaderState() == CFader::IDLE &&
                        level->GetStack()->Contains(static_cast<CWindow*>(level->GetStartWindow()));
                break;
            case Moment::OPTIONS_DIALOG:
                there = level && dynamic_cast<COptionsWindow*>(level->GetStack()->Top());
                break;
            case Moment::FADE_OUT_OF_LEVEL:
                if (!left && realgame::LevelInPlay() && (played += 1.0f / 60.0f) > 1.0f) {
                    g_pGame->GoStoryMap();
                    left = true;
                }
                there = level && FaderState() == CFader::TO_BLACK;
                break;
            }
            if (there) {
                raisedAt = frame;
                std::raise(row.signal);
            }
            return false;
        },
        120.0f, 1.0f / 60.0f);
    Platform_SetWriteStepHook({});

    EXPECT_EQ(status, 0);
    ASSERT_GT(raisedAt, 0) << "the moment never came";
    EXPECT_EQ(framesAfter, 0) << "frames ran after the signal";
    const std::string log = ReadFileText(user.File("verdigrove.log"));
    EXPECT_NE(log.find("ending as for a close"), std::string::npos) << log;

    // Of the players' files (the settings are written at every end).
    std::string playerWrites;
    bool saved = false;
    for (const std::string& what : writesAfter) {
        if (what.find("profiles.dat") != std::string::npos || what.find("player1/") != std::string::npos)
            playerWrites += what + "; ";
        saved = saved || what.find("player1/save.dat") != std::string::npos;
    }
    if (row.moment == Moment::LOGOS) {
        EXPECT_EQ(playerWrites, "") << "no player's game was open";
        return;
    }
    EXPECT_TRUE(saved) << "the level was not saved at the end";
    auto save = std::make_unique<CSaveData>();
    ASSERT_TRUE(save->Load(user.File("player1/save.dat").c_str()));
    EXPECT_EQ(save->progress.storyLevel, 2);
    if (row.moment == Moment::OPTIONS_DIALOG || row.moment == Moment::FADE_OUT_OF_LEVEL) {
        EXPECT_GT(save->storyLevels[1].elapsed, 0.5f) << "the time played on level 2";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, EndSignal,
                         ::testing::Values(SignalRow{"sigterm_during_the_logos", SIGTERM, Moment::LOGOS},
                                           SignalRow{"sigint_during_the_logos", SIGINT, Moment::LOGOS},
                                           SignalRow{"sighup_fading_into_the_level", SIGHUP, Moment::FADE_INTO_LEVEL},
                                           SignalRow{"sigint_in_the_start_window", SIGINT, Moment::START_WINDOW},
                                           SignalRow{"sigterm_in_the_options_dialog", SIGTERM, Moment::OPTIONS_DIALOG},
                                           SignalRow{"sighup_fading_out_of_the_level", SIGHUP,
                                                     Moment::FADE_OUT_OF_LEVEL}),
                         [](const ::testing::TestParamInfo<SignalRow>& info) { return std::string(info.param.name); });

} // namespace
