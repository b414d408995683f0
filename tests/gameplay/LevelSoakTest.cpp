// Half an hour of game time in a level with random input must not make the
// game grow: the real game takes a new player into level 1 and then plays
// random clicks, drags and keys over the field, the panel and the level's
// dialogs at a coarse step. Whenever the input leaves the level (a win or a
// loss on to the map, Escape and the menu's way out) the run goes back in
// through the story map's own start of a level, and the input waits until
// the level is shown again, so that every second counted is spent in a
// level. The game's heap, resident set and open descriptors are read from
// this process (the game runs in it) at the same moment of two laps out of
// the level through its menu to the main menu: the first after a minute of
// random input at least, once the level's still picture has been made; the
// last after the half hour.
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
#include "Engine.h"
#include "HeadlessEngine.h"
#include "LevelRunSupport.h"
#include "Platform.h"
#include "Random.h"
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
// Game time by which the level's still picture has been made, and frames on
// the screen a lap leads to before the figures are read (two drawn).
constexpr double kStillBy = 15 * 60;
// A lap every ten minutes of the half hour.
constexpr double kLapEvery = 10 * 60;
constexpr int kSettledOut = 2 * kDrawEvery;
// What is loaded for a level and its dialogs comes and goes with the screen
// (textures, the plants' pictures); read at the same moment of a lap, the
// game's own heap comes back within a fraction of a per cent. A leak grows
// with the frames and the trips: two per cent of the heap is some 170 bytes
// a frame over the half hour, or 300 kB a trip.
constexpr double kHeapMargin = 2.0;
// The resident set, read once the allocator has handed back the pages it
// holds free, is the heap with the graphics driver's own mappings and the
// program's code beside it: it moves with the heap and with the driver.
constexpr double kResidentMargin = 5.0;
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
    // Free pages the allocator keeps (in the arenas of whichever threads
    // allocated, as the machine's timing had them) go back first: what is
    // left resident is what is in use.
    malloc_trim(0);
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

    // The lap: out of the level through its menu (and back in, as after
    // any way out).
    // When the level stays (a dialog the random input left open took the
    // clicks), Escape first and the lap again.
    CScriptRunner firstTry, again, random;
    std::string error;
    const LevelAims aims = ReadLevelAims();
    ASSERT_EQ(aims.missing, "") << "not found in the game's data";
    const std::vector<std::string> lapLines = {"wait 2", Click(aims.menu), "wait 1", Click(aims.quit), "wait 5"};
    ASSERT_TRUE(firstTry.Parse(lapLines, &error)) << error;
    std::vector<std::string> againLines = {"key Escape", "wait 1"};
    againLines.insert(againLines.end(), lapLines.begin(), lapLines.end());
    ASSERT_TRUE(again.Parse(againLines, &error)) << error;
    CScriptRunner* lap = &firstTry;
    ASSERT_TRUE(random.Parse(levelrun::RandomCommands(16, int(kSoak / kStep) + 600, kStep, aims.points), &error))
        << error;

    // WARM: the first minute at least; LAP: out to the main menu and back;
    // SOAK: random input between laps.
    enum Stage { WARM, LAP, SOAK } stage = WARM;
    bool inLevel = false;
    double played = 0, soakFrom = -1, lapAt = 0;
    int frames = 0, returns = 0, lapTries = 0, outFrames = 0;
    const CScreen* lapScreen = nullptr;
    std::vector<Usage> laps;
    std::vector<double> lapTimes; // seconds of the soak at each lap
    int bakesAtFirst = 0;
    hgeCallback draw = nullptr;
    // How many still pictures the game's engine has made.
    auto bakes = [] { return CEngine::Instance() ? CEngine::Instance()->StillLayers().Bakes() : 0; };
    auto startLap = [&] {
        stage = LAP;
        lap = &firstTry;
        lap->Rewind();
        lapTries = outFrames = 0;
    };
    std::string stuck;
    // The game's own chances (its plants, its hazards) the same in every run.
    CRandom::SetClockSequence(4321);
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
            CScreenSwitcher* switcher = g_pGame->GetSwitcher();
            auto* sink = dynamic_cast<IScriptSink*>(hge);
            if (!level) {
                if (!p || !switcher->GetCurrent() || switcher->IsSwitchPending()) return false;
                if (stage == LAP) {
                    // Out by the lap: the figures on the screen it led to
                    // (the main menu), the same every time, a few frames in.
                    if (!lapScreen) lapScreen = switcher->GetCurrent();
                    if (switcher->GetCurrent() != lapScreen) {
                        stuck = "a lap led to another screen than the first";
                        return true;
                    }
                    if (++outFrames < kSettledOut) return false;
                    laps.push_back(Measure());
                    if (soakFrom < 0) {
                        soakFrom = played;
                        bakesAtFirst = bakes();
                    }
                    lapTimes.push_back(played - soakFrom);
                    if (sink) sink->ScriptShot("soak_lap" + std::to_string(laps.size()));
                    if (played - soakFrom >= kSoak) {
                        hge->System_SetStateFunc(HGE_RENDERFUNC, draw);
                        return true;
                    }
                    stage = SOAK;
                    lapAt = played;
                }
                // Back in, as the story map starts a level.
                g_pGame->SetGameMode(CGame::MODE_STORY);
                g_pGame->SetCurrentLevel(std::clamp(int(p->Progress().highestLevel), 1, CGame::kLevels));
                g_pGame->StartLevel();
                returns++;
                return false;
            }
            played += kStep;
            frames++;
            if (!sink) return false;
            switch (stage) {
            case WARM:
                // Random input for a minute at least, and until the level's
                // still picture has been made.
                if (played >= kFirstMinute && bakes() > 0) {
                    startLap();
                    return false;
                }
                if (played > kStillBy) {
                    stuck = "the level's still picture was never made";
                    return true;
                }
                break;
            case LAP:
                if (lap->Finished()) {
                    // Still in the level: a dialog the random input left
                    // open took the clicks.
                    if (++lapTries > 5) {
                        stuck = "the level's menu never led out of the level";
                        return true;
                    }
                    lap = &again;
                    lap->Rewind();
                }
                lap->Step(*sink, kStep);
                return false;
            case SOAK:
                if (played - lapAt >= std::min(kLapEvery, kSoak - (lapAt - soakFrom))) {
                    startLap();
                    return false;
                }
                break;
            }
            if (random.Finished()) random.Rewind();
            random.Step(*sink, kStep);
            return false;
        },
        0, kEntryStep, shots);
    CRandom::SetClockSequence(0);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(stuck, "");
    ASSERT_GE(laps.size(), 2u) << "the run ended after " << played << " s in the level";
    ASSERT_GE(lapTimes.back(), kSoak) << "the run ended after " << played << " s in the level";

    // (A sanitizer's allocator reports no heap: 0 then; and it keeps what
    // is freed aside for a while, which the resident set then holds.)
    auto grew = [](long a, long b) { return a > 0 ? 100.0 * double(b - a) / double(a) : 0.0; };
    const Usage &first = laps.front(), &last = laps.back();
    std::printf("soak: %.0f s of game time in the level in %d frames, %d returns to the level\n", played, frames,
                returns);
    for (size_t i = 0; i < laps.size(); i++)
        std::printf("soak: lap %zu at %4.0f s: heap in use %ld kB (%+.1f %%), resident set %ld kB (%+.1f %%), "
                    "%d descriptors\n",
                    i + 1, lapTimes[i], laps[i].heapKb, grew(first.heapKb, laps[i].heapKb), laps[i].residentKb,
                    grew(first.residentKb, laps[i].residentKb), laps[i].descriptors);
    EXPECT_GT(bakesAtFirst, 0) << "the still picture was made before the first figures";
    EXPECT_LE(grew(first.heapKb, last.heapKb), kHeapMargin) << "the game's heap grew";
    if (first.heapKb > 0) {
        EXPECT_LE(grew(first.residentKb, last.residentKb), kResidentMargin) << "the resident set grew";
    }
    EXPECT_LE(last.descriptors, first.descriptors) << "descriptors were left open";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
