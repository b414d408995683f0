// The first level of zone 2 (the storms' zone) and of zone 3 (the droughts
// come too) played in the game's own window at a person's pace, with real X
// input (xdotool): the game in this test's own process, every action 1.5 to
// 2.5 s after the last, each click held a tenth of a second, each chosen
// from what the screen shows then (xplay::CPerson, the level bot's paced
// player's choice made where the screen shows it). The player's story has
// reached the level, its hints off, and the test takes it from the main
// menu to the level (levelrun::GoStoryLevel); the person reads the start
// window, begins with Enter and plays. The level is won within
// its own time limit, its storms answered at this pace. The window's
// picture at the first storm and at the end is kept in
// artefacts/xwindow_pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelRunSupport.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "WindowPlayer.h"
#include "XServer.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/LevelTimer.h"

namespace {

const int kScreenW = 1024, kScreenH = 768;

CField* FieldInPlay() {
    CScreen* screen = g_pGame && g_pGame->GetSwitcher() ? g_pGame->GetSwitcher()->GetCurrent() : nullptr;
    auto* level = dynamic_cast<CGameplayScreen*>(screen);
    return level ? level->GetField() : nullptr;
}

class RealWindowPace : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(RealWindowPace, TheZonesFirstLevelIsWonAtAPersonsPace) {
    XServer x(false, kScreenW, kScreenH);
    if (x.ServerMissing()) GTEST_SKIP() << "no X server can run here: " << x.Why();
    ASSERT_TRUE(x.Ok()) << x.Why();
    const int level = GetParam();
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), level, false);
    xplay::CPerson::Options options;
    options.seed = unsigned(level);
    options.shots = std::string(VG_BIN_DIR) + "/../artefacts/xwindow_pace";
    std::filesystem::create_directories(options.shots);
    xplay::CPerson person(x, options);
    int storms = 0;
    bool storm = false, started = false, stormShot = false;
    float limit = 0; // the level's own limit, before any PlusDay
    std::chrono::steady_clock::time_point stormAt;
    const int status = xplay::RunGameInWindow(
        x, user.Path(),
        [&](HGE* h, int) {
            if (!started && !(started = levelrun::GoStoryLevel(level))) return person.Frame();
            CField* f = FieldInPlay();
            if (f && limit == 0) limit = f->Clock().Limit();
            const bool now = f && f->IsStormActive();
            if (now && !storm && ++storms == 1) stormAt = std::chrono::steady_clock::now();
            storm = now;
            // The first storm's picture once its sky has darkened.
            if (storms == 1 && !stormShot && std::chrono::steady_clock::now() - stormAt > std::chrono::seconds(6)) {
                realgame::ShotScreen(h, options.shots + "/level" + std::to_string(level) + "_storm.png");
                stormShot = true;
            }
            const bool over = person.Frame();
            if (over) realgame::ShotScreen(h, options.shots + "/level" + std::to_string(level) + "_end.png");
            return over;
        },
        540);
    EXPECT_EQ(status, 0) << person.Story();
    std::printf("level %d in a window: %s in %.1f of its %.0f hours (%.2f), %zu actions, %d storms\n", level,
                person.Won() ? "won" : "not won", double(person.HoursPlayed()), double(limit),
                double(person.HoursPlayed() / std::max(1.0f, limit)), person.Actions().size(), storms);
    EXPECT_TRUE(person.Won()) << person.Story();
    EXPECT_FALSE(person.Lost());
    EXPECT_GT(limit, 0);
    EXPECT_LE(person.HoursPlayed(), limit) << "won within the level's own limit, no PlusDay needed";
    EXPECT_GT(storms, 0) << "the level's storms came";
    EXPECT_GE(person.ShortestGap(), 1.4) << person.Story();
}

INSTANTIATE_TEST_SUITE_P(FirstOfZone, RealWindowPace, ::testing::Values(11, 21),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });
