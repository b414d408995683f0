// The whole program through its real loop (GameMain, headless): start-up and
// the closing steps, the failed start, the frame-time cap, the cursor drawn
// at the mouse and a screenshot decoded again.
#include <gtest/gtest.h>

#include <cmath>

#include "AppTestUtil.h"
#include "JpegWriter.h"
#include "app/Cursor.h"
#include "app/Screen.h"
#include "app/Settings.h"
#include "game/GameManager.h"
#include "hgesprite.h"

using namespace apptest;

namespace {

// A screen of one colour that records the frame times it is given.
class TestScreen : public CScreen {
public:
    TestScreen(CGame* game, DWORD color) : CScreen(game), m_color(color) {}
    bool Update(float dt) override {
        // The frame time the game hands the screen and the engine's own delta are kept side by
        // side for each update, so a test can tell a shortened step from the real one, such as
        // 0.04 against 0.5.
        dts.push_back(dt);
        engineDts.push_back(hge->Timer_GetDelta());
        return false;
    }
    void Render() override { hge->Gfx_Clear(m_color); }
    void OnEnter() override {
        // Calling an empty std::function throws, so a test that sets no setup must pass through
        // here without a call.
        if (onEnter) onEnter();
    }
    std::vector<float> dts, engineDts;
    std::function<void()> onEnter;

private:
    DWORD m_color;
};

// Records the frame times the cursor passes on.
class RecordingCursor : public ICursor {
public:
    void Render() override {}
    void Update(float dt) override { dts.push_back(dt); }
    std::vector<float> dts;
};

// Runs GameMain in-process with the global platform options set for a headless run at 60 steps a
// second in a temporary folder. Those options and the start screen maker outlive a test, so the
// constructor keeps a copy of the options before changing them, and the destructor puts it back.
class GameMainTest : public ::testing::Test {
protected:
    GameMainTest() : saved(Platform_Options()) {
        PlatformOptions& o = Platform_Options();
        o.headless = true;
        o.fixedStep = true;
        o.dt = 1.0f / 60.0f;
        o.userDir = user.Path();
        o.audioDriver = "dummy";
        o.videoDriver.clear();
        o.scriptFile.clear();
        o.maxSeconds = 10;
        o.onFrame = nullptr;
    }
    ~GameMainTest() override {
        // The maker from UseScreen captures this fixture, so it must be dropped before the fixture
        // is gone.
        CGameManager::SetStartScreenMaker({});
        Platform_Options() = saved;
        g_Settings.Registry().SetFilesForTest({}); // GameMain's exit forgot the files
    }
    // The test's screen starts the game; `screen` points at it during the run.
    void UseScreen(DWORD color) {
        // The lambda runs inside GameMain and reads setup through this, so a test may assign setup
        // after UseScreen as long as it does so before GameMain.
        CGameManager::SetStartScreenMaker([this, color](CGame* game) {
            made++;
            // The tests do not delete this screen, and they read it from the frame hook while the
            // run lasts; what they need afterwards they copy out there.
            screen = new TestScreen(game, color);
            if (setup) screen->onEnter = setup;
            return screen;
        });
    }
    CProfileIniReader Settings() const { return CProfileIniReader(user.File("settings.ini")); }

    TempFolder user;
    PlatformOptions saved;
    TestScreen* screen = nullptr;
    std::function<void()> setup;
    int made = 0;
};

TEST_F(GameMainTest, HeadlessRunQuitsWithStatusZeroAndWritesTheSettings) {
    UseScreen(0xFF000000);
    Platform_Options().scriptLines = {"wait 1", "quit"};
    std::vector<float> dts;
    Platform_Options().onFrame = [&](HGE*, int) {
        // Copied anew on every frame, so the last copy is still there once the run is over.
        dts = screen->dts;
        return false;
    };
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(Platform_ExitStatus(), 0);
    EXPECT_EQ(made, 1);
    // One second at 1/60 is about 60 updates; 55 leaves room for the frames around the start and
    // the quit.
    EXPECT_GE(dts.size(), 55u); // the screen ran for about a second
    EXPECT_EQ(hge, nullptr);
    CProfileIniReader ini = Settings();
    EXPECT_NE(ini.Int("Fullscreen"), -999);
    EXPECT_EQ(ini.Int("MusicVol"), 100);
    EXPECT_EQ(ini.Int("SoundVol"), 100);
}

TEST_F(GameMainTest, WithoutAStartScreenTheRunEndsByItself) {
    // With the script left to quit, five seconds at 1/60 would give about 300 frames, so a count
    // of at most 1 shows that the missing screen ended the run.
    CGameManager::SetStartScreenMaker([](CGame*) -> CScreen* { return nullptr; }); // in place of the logo screen
    Platform_Options().scriptLines = {"wait 5", "quit"};
    int frames = 0;
    Platform_Options().onFrame = [&](HGE*, int f) {
        frames = f;
        return false;
    };
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(Platform_ExitStatus(), 0);
    EXPECT_LE(frames, 1);
    EXPECT_EQ(Settings().Int("SoundVol"), 100);
}

TEST_F(GameMainTest, EngineThatCannotStartStillRunsTheClosingSteps) {
    UseScreen(0xFF000000);
    // The volumes differ from the 100 that a run without a settings file writes, so finding 35 and
    // 70 afterwards proves the file was read and its values written back, even though the engine
    // failed.
    WriteFileText(user.File("settings.ini"), "[Settings]\nFullscreen=0\nMusicVol=35\nSoundVol=70\nPrecache=1\n");
    Platform_Options().videoDriver = "nosuchdriver";
    Platform_Options().scriptLines = {"quit"};
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(made, 0); // no game object, no screen
    EXPECT_EQ(hge, nullptr);
    CProfileIniReader ini = Settings();
    EXPECT_EQ(ini.Int("Fullscreen"), 0);
    EXPECT_EQ(ini.Int("MusicVol"), 35);
    EXPECT_EQ(ini.Int("SoundVol"), 70);
    EXPECT_EQ(ini.Int("Precache"), 1);
}

TEST_F(GameMainTest, LongFramesCountAsFortyMilliseconds) {
    UseScreen(0xFF000000);
    RecordingCursor attached;
    // Attached on entering the screen, when the run has made the cursor. The recorder is a local
    // of the test and so outlives GameMain.
    setup = [&] { g_pCursor->Attach(&attached); };
    // Half a second is far above the cap; three seconds of script then give about six frames,
    // enough for the three asked for below.
    Platform_Options().dt = 0.5f;
    Platform_Options().scriptLines = {"wait 3", "quit"};
    std::vector<float> dts, engineDts;
    Platform_Options().onFrame = [&](HGE*, int) {
        dts = screen->dts;
        engineDts = screen->engineDts;
        return false;
    };
    EXPECT_EQ(GameMain(), 0);
    ASSERT_GE(dts.size(), 3u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 0.04f);
    for (float dt : engineDts) EXPECT_FLOAT_EQ(dt, 0.5f);
    ASSERT_GE(attached.dts.size(), 3u);
    for (float dt : attached.dts) EXPECT_FLOAT_EQ(dt, 0.04f);
}

TEST_F(GameMainTest, CursorIsDrawnAtTheMouse) {
    UseScreen(0xFF000000);
    // With its corner at the mouse, 200, 150, the 6 by 6 sprite covers 200 to 205 and 150 to 155:
    // the pixel 202, 152 lies inside it and 190, 140 outside.
    hgeSprite arrow(0, 0, 0, 6, 6); // stands in for the sprite "cursor"
    setup = [&] {
        g_pCursor->GetDefault()->SetSprite(&arrow);
        // Green is set first so that the white pixel expected below shows that ShowDefault reset
        // the colour.
        g_pCursor->GetDefault()->SetColor(0xFF00FF00);
        g_pCursor->ShowDefault(); // opaque white again
    };
    Platform_Options().scriptLines = {"move 200 150", "wait 0.8", "quit"};
    // The first and last values differ from what is expected of them, so a read that never
    // happened fails the test.
    DWORD at = 0, off = 0, hidden = 1;
    int hideFrame = -1;
    Platform_Options().onFrame = [&](HGE* h, int frame) {
        if (frame == 30) { // the fade-in is over
            h->Gfx_ReadPixels(0, 202, 152, 1, 1, &at);
            h->Gfx_ReadPixels(0, 190, 140, 1, 1, &off);
            // This frame's pixels are already read; the effect of hiding is looked for one frame
            // later, in a new drawing. The 0.8 seconds of script, about 48 frames, reach past
            // both.
            g_pCursor->Hide();
            hideFrame = frame;
        } else if (hideFrame > 0 && frame == hideFrame + 1) {
            h->Gfx_ReadPixels(0, 202, 152, 1, 1, &hidden);
        }
        return false;
    };
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(at & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(off & 0xFFFFFF, 0u);
    EXPECT_EQ(hidden & 0xFFFFFF, 0u);
}

TEST_F(GameMainTest, ScreenshotIsTheNextNumberedJpegOnTheDesktop) {
    TempFolder config, desk;
    WriteFileText(config.File("user-dirs.dirs"), "XDG_DESKTOP_DIR=\"" + desk.Path() + "\"\n");
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // The highest number under the right prefix is 7, so 008 comes next; abc is no number and
    // Other_009 has another prefix.
    for (const char* n : {"Verdigrove_007.jpg", "Verdigrove_abc.jpg", "Verdigrove_001.jpg", "Other_009.jpg"})
        WriteFileText(desk.File(n), "old");

    UseScreen(0xFF3366CC);
    Platform_Options().scriptLines = {"wait 0.5", "quit"};
    // Neither a path nor empty, so the empty result expected of the second call cannot come from a
    // call that was never made.
    std::string written = "none", nowhere = "none";
    Platform_Options().onFrame = [&](HGE*, int frame) {
        if (frame == 3) written = g_pGame->TakeScreenshot(); // while the screen still fades in
        if (frame == 4) {
            // A desktop folder that cannot be made: no picture, and the caller knows.
            WriteFileText(config.File("user-dirs.dirs"), "XDG_DESKTOP_DIR=\"" + desk.File("Other_009.jpg/d") + "\"\n");
            nowhere = g_pGame->TakeScreenshot();
        }
        return false;
    };
    EXPECT_EQ(GameMain(), 0);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    std::string shot = desk.File("Verdigrove_008.jpg");
    EXPECT_EQ(written, shot);
    EXPECT_EQ(nowhere, "");
    int w = 0, h = 0;
    std::vector<DWORD> px;
    ASSERT_TRUE(Jpeg_DecodeFile(shot.c_str(), &w, &h, px)) << shot;
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // Row 300, column 400 of an 800 wide picture: the middle. JPEG is lossy, hence the tolerance
    // of 6 per channel.
    DWORD c = px[300 * 800 + 400];
    EXPECT_NEAR(int(GETR(c)), 0x33, 6);
    EXPECT_NEAR(int(GETG(c)), 0x66, 6);
    EXPECT_NEAR(int(GETB(c)), 0xCC, 6);
    EXPECT_EQ(ReadFileText(desk.File("Verdigrove_007.jpg")), "old");
    EXPECT_FALSE(std::filesystem::exists(user.File("screenshot.bmp")));
    EXPECT_FALSE(std::filesystem::exists(desk.File("Verdigrove_009.jpg")));
}

} // namespace

namespace {

TEST(ScreenshotNumbering, HighestNumberPlusOneInAnyOrder) {
    EngineScope engine;
    TempFolder desk;
    EXPECT_EQ(CGameManager::NextScreenshotPath(desk.Path().c_str()), desk.File("Verdigrove_001.jpg"));
    // Besides abc, the name with x_ before its 9 and the .png must be passed over, or the result
    // would be 010 or 013 instead of 008.
    for (const char* n : {"Verdigrove_007.jpg", "Verdigrove_abc.jpg", "Verdigrove_001.jpg", "Verdigrove_x_9.jpg",
                          "Verdigrove_12.png"})
        WriteFileText(desk.File(n), "old");
    EXPECT_EQ(CGameManager::NextScreenshotPath(desk.Path().c_str()), desk.File("Verdigrove_008.jpg"));
    // Past 999 the numbering goes on, so no picture is overwritten.
    WriteFileText(desk.File("Verdigrove_999.jpg"), "old");
    EXPECT_EQ(CGameManager::NextScreenshotPath(desk.Path().c_str()), desk.File("Verdigrove_1000.jpg"));
    WriteFileText(desk.File("Verdigrove_1000.jpg"), "old");
    // As text 1000 sorts before 999, so the numbers must be compared by value.
    EXPECT_EQ(CGameManager::NextScreenshotPath(desk.Path().c_str()), desk.File("Verdigrove_1001.jpg"));
    // Past the largest int and past any integer type: no wrap, no overflow.
    WriteFileText(desk.File("Verdigrove_2147483647.jpg"), "old");
    EXPECT_EQ(CGameManager::NextScreenshotPath(desk.Path().c_str()), desk.File("Verdigrove_2147483648.jpg"));
    // Twenty nines exceed a 64-bit integer. The leading zeros do not count, and adding one carries
    // into a new digit.
    WriteFileText(desk.File("Verdigrove_0099999999999999999999.jpg"), "old");
    EXPECT_EQ(CGameManager::NextScreenshotPath(desk.Path().c_str()), desk.File("Verdigrove_100000000000000000000.jpg"));
}

} // namespace
