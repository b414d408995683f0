// The pictures of the screens a player spends the most time on, against the
// pictures kept in tests/game/golden/: the main menu, level 1 with ten grown
// plants and the same level in a storm with insects and magic, each after a
// fixed number of frames of the whole program headless, with every seed
// the game draws from the clock taken from a fixed sequence. Drawing done
// faster must give the same picture: every pixel within a small tolerance.
//
// With VERDIGROVE_GOLDEN_WRITE=1 in the environment the run writes the
// pictures it drew into tests/game/golden/ instead (and the test fails, so
// that a run that only wrote is never taken for a pass).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../bench/BenchSupport.h"
#include "Engine.h"
#include "PngShot.h"
#include "Random.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "saves/Profile.h"
#include "screens/menu/MainMenuScreen.h"

namespace {

const int kW = 800, kH = 600;

// A picture of a whole frame.
struct Frame {
    std::string name;
    std::vector<DWORD> px;
    bool throughStills = false; // drawn through the picture of its still layers
};

std::string GoldenDir() { return std::string(VG_SOURCE_DIR) + "/tests/game/golden"; }

std::string ArtefactDir() {
    const std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/golden";
    std::filesystem::create_directories(dir);
    return dir;
}

// How far two pictures are apart: the largest difference of one channel,
// and how many pixels differ by more than the tolerance.
struct Difference {
    int largest = 0;
    int beyond = 0;
    int firstX = -1, firstY = -1;
};

Difference Compare(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int tolerance, std::vector<DWORD>* map) {
    Difference d;
    if (map) map->assign(a.size(), 0xFF000000);
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) {
            if (d.beyond++ == 0) d.firstX = int(i % kW), d.firstY = int(i / kW);
        }
        if (map && worst) {
            const DWORD v = DWORD(std::min(255, 64 + worst * 4));
            (*map)[i] = worst > tolerance ? ARGB(255, v, 0, 0) : ARGB(255, 0, v, 0);
        }
    }
    return d;
}

// The three frames of one run of the game.
std::vector<Frame> DrawFrames() {
    TempFolder user;
    std::vector<Frame> frames;
    enum Step { MENU, LEVEL, START_WINDOW, PLAYING, GROWN, STORM, DONE } step = MENU;
    int count = 0;
    auto take = [&](HGE* hge, const char* name) {
        Frame f{name, std::vector<DWORD>(size_t(kW) * kH), CEngine::Instance()->StillLayers().Used()};
        if (hge->Gfx_ReadPixels(0, 0, 0, kW, kH, f.px.data())) frames.push_back(std::move(f));
    };
    CRandom::SetClockSequence(20240611);
    realgame::RunGame(
        bench::NewPlayerScript(120), user.Path(),
        [&](HGE* hge, int) {
            CGameplayScreen* s = bench::CurrentLevel();
            switch (step) {
            case MENU:
                // The menu's clouds and rays drift on for two seconds.
                if (!g_pGame || !g_pGame->GetCurrentProfile() ||
                    !dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent()) || !bench::Settled())
                    break;
                if (++count < 120) break;
                take(hge, "menu");
                bench::PrepareLevelOne(g_pGame->GetCurrentProfile());
                step = LEVEL;
                break;
            case LEVEL:
                if (bench::CloseLevelStart(s)) step = START_WINDOW;
                break;
            case START_WINDOW:
                if (bench::LevelPlaying(s) && bench::Settled()) {
                    bench::GrowTenPlants(s);
                    count = 0;
                    step = PLAYING;
                }
                break;
            case PLAYING:
                // The plants sway for a second.
                if (++count < 60) break;
                take(hge, "level");
                bench::StormWithInsectsAndMagic(s);
                count = 0;
                step = STORM;
                break;
            case STORM:
                // The rain and the aura's streams run for two seconds.
                if (++count < 120) break;
                take(hge, "storm");
                step = DONE;
                break;
            case DONE:
                return true;
            default:
                break;
            }
            return false;
        },
        100.0f);
    CRandom::SetClockSequence(0);
    return frames;
}

} // namespace

TEST(GoldenFrames, TheMenuALevelAndAStormLookAsTheyDid) {
    const std::vector<Frame> frames = DrawFrames();
    ASSERT_EQ(frames.size(), 3u) << "the menu, the level and the storm were drawn";
    if (std::getenv("VERDIGROVE_GOLDEN_WRITE")) {
        std::filesystem::create_directories(GoldenDir());
        for (const Frame& f : frames)
            EXPECT_TRUE(WritePngShot(GoldenDir() + "/" + f.name + ".png", kW, kH, f.px)) << f.name;
        FAIL() << "the pictures were written into " << GoldenDir() << ", not compared";
    }
    // The menu's sky, hills and window stand still while its clouds, rays
    // and fireflies move: its frame is drawn through the picture of its
    // still layers, which this comparison then checks too.
    EXPECT_TRUE(frames[0].throughStills) << frames[0].name;
    // A pixel may differ by the rounding of the drawing, no more.
    const int kTolerance = 6;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        int w = 0, h = 0;
        std::vector<DWORD> golden;
        ASSERT_TRUE(ReadPngShot(GoldenDir() + "/" + f.name + ".png", w, h, golden)) << "the kept picture";
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
        std::vector<DWORD> map;
        const Difference d = Compare(f.px, golden, kTolerance, &map);
        const std::string dir = ArtefactDir();
        WritePngShot(dir + "/" + f.name + ".png", kW, kH, f.px);
        WritePngShot(dir + "/" + f.name + "-difference.png", kW, kH, map);
        EXPECT_EQ(d.beyond, 0) << d.beyond << " pixels differ by more than " << kTolerance << " (at most " << d.largest
                               << "), the first at " << d.firstX << ", " << d.firstY
                               << "; the picture and a map of the "
                               << "differences are in " << dir;
    }
}

TEST(GoldenFrames, TheSameRunDrawsTheSamePictures) {
    // The comparison above means something only if the game draws the very
    // same frames run after run.
    const std::vector<Frame> a = DrawFrames(), b = DrawFrames();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < a.size(); i++) EXPECT_EQ(Compare(a[i].px, b[i].px, 0, nullptr).beyond, 0) << a[i].name;
}
