// Half an hour of game time in a level with random input must not make the
// game grow: the real game takes a new player into level 1 and then plays
// random clicks, drags and keys over the field, the panel and the level's
// dialogs at a coarse step. Whenever the input leaves the level (a win or a
// loss on to the map, Escape and the menu's way out) the run goes back in
// through the story map's own start of a level, and the input waits until
// the level is shown again, so that every second counted is spent in a
// level. The game's resident set and open descriptors are read from this
// process (the game runs in it) after the first minute and at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "LevelRunSupport.h"
#include "Platform.h"
#include "ScriptRunner.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "saves/Profile.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

// The way into the level runs at the scripts' usual step, the level itself
// at a coarse one. Software drawing costs a hundred times the game's own
// work, so only every eighth frame is drawn: every picture, text and effect
// of the level is still drawn hundreds of times over the half hour.
constexpr float kEntryStep = 1.0f / 30.0f;
constexpr float kStep = 0.25f;
constexpr int kDrawEvery = 8;
constexpr double kFirstMinute = 60, kSoak = 30 * 60;
// Without drawing the game's own memory stays within half a per cent once
// the first lap has loaded everything; the software renderer's buffers and
// textures swing the resident set by up to 8 % over minutes with what is on
// the screen (plants, dialogs, effects), with no trend over many trips out
// of the level and back. A leak grows with the frames and the trips: ten per
// cent is some 3 kB a frame over the half hour, or 1 MB a trip.
constexpr double kMargin = 10.0;

// Where level 1's things are, as the game's data puts them: its holes, the
// seed slots, the tools, the trash, the clock's pause button, the menu
// button and the menu's three buttons (back to the level, out to the map,
// the level again).
struct LevelAims {
    std::vector<std::pair<int, int>> points;
    CPlace menu, quit;
    std::string missing;
};

LevelAims ReadLevelAims() {
    LevelAims a;
    CDataPlaces places;
    const char* panel = "Gameplay.ControlPanel";
    std::vector<CPlace> at;
    for (int hole = 1; hole <= 9; hole++) at.push_back(places.Hole(1, hole));
    for (int slot = 1; slot <= 5; slot++) at.push_back(places.SeedSlot(slot));
    for (const char* tool : {"Poll", "KillPlant", "Water", "Insect", "Umbrella"}) at.push_back(places.Tool(tool));
    at.push_back(places.Placed(panel, "Gameplay.ControlPanel.Trash", "sprGameplay.ControlPanel.Trash"));
    at.push_back(places.Control(panel, "Gameplay.ControlPanel.Time.Button"));
    a.menu = places.Control(panel, "Gameplay.ControlPanel.Button.Menu");
    a.quit = places.Control("Window.Options", "Button.Quit");
    at.push_back(a.menu);
    for (const char* button : {"Button.Continue", "Button.Quit", "Button.RestartLevel"})
        at.push_back(places.Control("Window.Options", button));
    for (const CPlace& p : at) a.points.emplace_back(int(std::lround(p.CentreX())), int(std::lround(p.CentreY())));
    a.missing = places.Missing();
    return a;
}

struct Usage {
    long residentKb = -1;
    long heapKb = -1; // the allocator's blocks in use
    int descriptors = -1;
};

Usage Measure() {
    Usage u;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) u.residentKb = std::stol(line.substr(6));
    const struct mallinfo2 heap = mallinfo2();
    u.heapKb = long((heap.uordblks + heap.hblkhd) / 1024);
    u.descriptors = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        u.descriptors++;
    }
    return u;
}

CGameplayScreen* ShownLevel() {
    if (!g_pGame || g_pGame->GetSwitcher()->IsSwitchPending()) return nullptr;
    auto* s = dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent());
    return s && s->GetField() ? s : nullptr;
}

} // namespace

TEST(LevelSoak, HalfAnHourOfRandomInputKeepsMemoryAndDescriptorsLevel) {
    TempFolder user;
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/soak";
    std::filesystem::create_directories(shots);

    // A first lap out of the level through its menu and back, so that the
    // first minute's figures already hold what the way out loads.
    CScriptRunner lap, random;
    std::string error;
    const LevelAims aims = ReadLevelAims();
    ASSERT_EQ(aims.missing, "") << "not found in the game's data";
    ASSERT_TRUE(lap.Parse({"wait 2", Click(aims.menu), "wait 1", Click(aims.quit)}, &error)) << error;
    ASSERT_TRUE(random.Parse(levelrun::RandomCommands(16, int(kSoak / kStep) + 600, kStep, aims.points), &error))
        << error;

    bool inLevel = false;
    double played = 0;
    int frames = 0, returns = 0;
    Usage first, last;
    int lapsBeforeFirst = -1;
    hgeCallback draw = nullptr;
    // A new player's level 1 from the main menu, its start window closed.
    std::vector<std::string> script = levelrun::ToTheMenu();
    script.insert(script.end(), {"wait 6", "key Enter", "wait 1"});
    bool sent = false;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* hge, int frame) {
            if (!sent) sent = levelrun::GoStoryLevel(1);
            CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
            // These players have switched the hints off, so that the tools
            // are free from the start.
            if (p) p->Progress().showTutorial = 0;
            if (!draw) draw = hge->System_GetStateFunc(HGE_RENDERFUNC);
            hge->System_SetStateFunc(HGE_RENDERFUNC, frame % kDrawEvery == kDrawEvery - 1 ? draw : nullptr);
            CGameplayScreen* level = ShownLevel();
            if (!inLevel) {
                if (!level || level->IsStartPending()) return false;
                inLevel = true;
                Platform_Options().dt = kStep;
            }
            if (!level) {
                // Out of the level: back in once the screen it went to is
                // shown, as the story map starts a level.
                if (p && g_pGame->GetSwitcher()->GetCurrent() && !g_pGame->GetSwitcher()->IsSwitchPending()) {
                    g_pGame->SetGameMode(CGame::MODE_STORY);
                    g_pGame->SetCurrentLevel(std::clamp(int(p->Progress().highestLevel), 1, CGame::kLevels));
                    g_pGame->StartLevel();
                    returns++;
                }
                return false;
            }
            played += kStep;
            frames++;
            auto* sink = dynamic_cast<IScriptSink*>(hge);
            if (first.residentKb < 0 && played >= kFirstMinute) {
                first = Measure();
                lapsBeforeFirst = returns;
                if (sink) sink->ScriptShot("soak_first_minute");
            }
            if (played >= kSoak) {
                last = Measure();
                if (sink) sink->ScriptShot("soak_end");
                hge->System_SetStateFunc(HGE_RENDERFUNC, draw);
                return true;
            }
            if (!sink) return false;
            if (!lap.Finished()) {
                lap.Step(*sink, kStep);
            } else {
                if (random.Finished()) random.Rewind();
                random.Step(*sink, kStep);
            }
            return false;
        },
        0, kEntryStep, shots);
    EXPECT_EQ(status, 0);
    ASSERT_GE(played, kSoak) << "the run ended after " << played << " s in the level";

    // (A sanitizer's allocator reports no heap: 0 then.)
    auto grew = [](long a, long b) { return a > 0 ? 100.0 * double(b - a) / double(a) : 0.0; };
    std::printf("soak: %.0f s of game time in the level in %d frames, %d returns to the level\n"
                "soak: resident set %ld kB after the first minute, %ld kB at the end (%+.1f %%)\n"
                "soak: heap in use %ld kB after the first minute, %ld kB at the end (%+.1f %%)\n"
                "soak: open descriptors %d after the first minute, %d at the end\n",
                played, frames, returns, first.residentKb, last.residentKb, grew(first.residentKb, last.residentKb),
                first.heapKb, last.heapKb, grew(first.heapKb, last.heapKb), first.descriptors, last.descriptors);
    EXPECT_GE(lapsBeforeFirst, 1) << "the first lap did not leave the level";
    EXPECT_LE(grew(first.residentKb, last.residentKb), kMargin) << "the resident set grew";
    EXPECT_LE(last.descriptors, first.descriptors) << "descriptors were left open";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
