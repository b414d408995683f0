// The first two screens through the real program (GameMain headless): the
// logos in turn and skipped by a key, the loading screen's bar and what it
// loads, the game manager's start-up and the loading screen's hand-over to
// the main menu; and the loader's step count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "app/Globals.h"
#include "app/IniRegistry.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "game/GameManager.h"
#include "gui/Dialog.h"
#include "hgeresource.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"
#include "screens/start/LoadingScreen.h"
#include "screens/start/LogoScreen.h"
#include "screens/start/ResourceLoaderView.h"

namespace {

struct StartUpState {
    int logoFrames = 0, maxLogoIndex = -1, logosLoaded = 0, loadingFirstFrame = 0;
    DWORD logoPixel = 0, barPixel = 0, barTopPixel = 0;
    int iniLoaded = 0, sounds = 0, plants = 0, levelCount = -1, profiles = -1, loaderSteps = 0;
    bool loaderDone = false, initDone = false, stillLoadingScreen = false, sampled = false;
    float progress = -1, dimFactor = 0;
    int32_t seed = 0;
};

int GameMainEntry() { return GameMain(); }

// settingsIni: the player's "settings.ini" before the run ("" none).
StartUpState RunStartUp(const std::vector<std::string>& script, int sampleFrame, const std::string& settingsIni = "") {
    TempFolder user;
    if (!settingsIni.empty()) {
        FILE* f = fopen((user.Path() + "/settings.ini").c_str(), "w");
        if (f) {
            fputs(settingsIni.c_str(), f);
            fclose(f);
        }
    }
    g_Settings.Registry().SetFilesForTest({});
    StartUpState st;
    RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int frame) {
            CScreen* cur = g_pGame->GetSwitcher()->GetCurrent();
            CLogoScreen* logo = static_cast<CGameManager*>(g_pGame)->GetLogoScreen();
            if (cur == logo) {
                st.logoFrames++;
                st.maxLogoIndex = std::max(st.maxLogoIndex, logo->GetIndex());
                st.logosLoaded = logo->GetLogoCount();
                if (frame == 25) h->Gfx_ReadPixels(0, 300, 300, 1, 1, &st.logoPixel); // logo 1 fully shown
            } else if (cur == static_cast<CGameManager*>(g_pGame)->GetLoadingScreen() && !st.loadingFirstFrame) {
                st.loadingFirstFrame = frame;
            }
            // Sampled at the given frame, or earlier on the loading screen's
            // last frame: once the game is ready it hands over to the main menu.
            CLoadingScreen* lsNow = static_cast<CGameManager*>(g_pGame)->GetLoadingScreen();
            if (!st.sampled && (frame == sampleFrame || (cur == lsNow && lsNow->IsInitDone()))) {
                st.sampled = true;
                h->Gfx_ReadPixels(0, 400, 300, 1, 1, &st.barPixel);
                h->Gfx_ReadPixels(0, 400, 200, 1, 1, &st.barTopPixel);
                for (const CIniFile* f : g_Settings.Registry().Files()) st.iniLoaded += f->loaded ? 1 : 0;
                st.sounds = g_pSoundManager->Count();
                st.plants = g_pDNATable->GetCount();
                st.levelCount = g_pGame->GetLevelCount();
                st.profiles = g_pGame->GetProfileList()->GetCurrentNumber();
                CLoadingScreen* ls = static_cast<CGameManager*>(g_pGame)->GetLoadingScreen();
                st.stillLoadingScreen = cur == ls && g_pGame->GetSwitcher()->GetNext() == g_pGame->GetMainMenuScreen();
                st.initDone = ls->IsInitDone();
                if (ls->GetView()) {
                    st.loaderDone = ls->GetView()->IsDone();
                    st.loaderSteps = ls->GetView()->GetStepsTotal();
                    st.progress = ls->GetView()->GetProgress();
                }
                st.seed = g_pGame->GetSaveData()->seed;
            }
            return false;
        },
        30.0f);
    g_Settings.Registry().SetFilesForTest({}); // the run's exit forgot the files
    return st;
}

TEST(StartUp, LogosThenLoadingThenTheGameIsReadyAndHandsOverToTheMainMenu) {
    StartUpState st = RunStartUp({"wait 6", "quit"}, 300);
    // Four logos of 0.75 s each.
    EXPECT_EQ(st.logosLoaded, 4);
    EXPECT_EQ(st.maxLogoIndex, 3);
    EXPECT_NEAR(st.logoFrames, 4 * 45, 6);
    EXPECT_NEAR(int(GETR(st.logoPixel)), 0x16, 10) << ColorText(st.logoPixel);
    EXPECT_NEAR(int(GETG(st.logoPixel)), 0x33, 10) << ColorText(st.logoPixel);
    EXPECT_NEAR(int(GETB(st.logoPixel)), 0x26, 10) << ColorText(st.logoPixel);

    // Loaded: all thirteen ini files, the five shared sounds, the shipped
    // plants and the game data; the bar is full and green.
    EXPECT_TRUE(st.loaderDone);
    EXPECT_TRUE(st.initDone);
    EXPECT_FLOAT_EQ(st.progress, 1.0f);
    EXPECT_EQ(st.iniLoaded, 13);
    EXPECT_GE(st.sounds, 5);
    EXPECT_EQ(st.plants, 70);
    EXPECT_EQ(st.levelCount, 70);
    EXPECT_EQ(st.profiles, -1); // a new installation: no player yet
    EXPECT_GE(st.seed, 1);
    EXPECT_LE(st.seed, 100000);
    EXPECT_GT(int(GETG(st.barPixel)), int(GETR(st.barPixel)) + 30) << ColorText(st.barPixel);
    EXPECT_GT(int(GETG(st.barPixel)), int(GETB(st.barPixel))) << ColorText(st.barPixel);
    // The main menu is not part of the game yet: the loading screen's last
    // frame stays and the program runs on until it is closed.
    EXPECT_TRUE(st.stillLoadingScreen);
}

TEST(StartUp, AKeySkipsOneLogoOnly) {
    // A key in the first logo's fade-in cuts that logo short; the others stay.
    StartUpState st = RunStartUp({"wait 0.1", "key space", "wait 5", "quit"}, 290);
    EXPECT_EQ(st.maxLogoIndex, 3);
    EXPECT_LT(st.logoFrames, 4 * 45 - 12);
    EXPECT_GT(st.logoFrames, 3 * 45);
    EXPECT_TRUE(st.initDone);
}

TEST(StartUp, SettingsAndDimColourTuned) {
    // Values other than the shipped ones before the run: the tuning step
    // must replace each with what the data says.
    CDialog::SetDimColor(0x12345678);
    g_vMapSignOffset = hgeVector(1, 2);
    g_DNAProcessorSettings.cluster_mix_percent = 99;
    g_DNAProcessorSettings.ideal_stars_num = 1;
    g_DNAProcessorSettings.last_star_fill = 0.1f;
    StartUpState st = RunStartUp({"wait 5", "quit"}, 280);
    EXPECT_TRUE(st.initDone);
    EXPECT_EQ(CDialog::GetDimColor(), 0x66000000u) << "fader_color of data/common.ini";
    // The shipped map data puts each zone's sign under its keeper.
    EXPECT_FLOAT_EQ(g_vMapSignOffset.x, -3.0f);
    EXPECT_FLOAT_EQ(g_vMapSignOffset.y, 58.0f);
    // The crossing tuning of data/dna.ini.
    EXPECT_EQ(g_DNAProcessorSettings.cluster_mix_percent, 25);
    EXPECT_EQ(g_DNAProcessorSettings.ideal_stars_num, 5);
    EXPECT_FLOAT_EQ(g_DNAProcessorSettings.last_star_fill, 1.0f);
}

// A loader that records the progress of every step.
class RecordingLoader : public CResourceLoader {
public:
    using CResourceLoader::CResourceLoader;
    void SetProgress(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
};

TEST(ResourceLoader, StepsAreTheGroupsResourcesThenIniFilesThenSounds) {
    hgeResourceManager res;
    const std::string script =
        "[Sprite a]\ngroup = 1\n[Sprite b]\ngroup = 3\n[Sprite c]\ngroup = 3\n[Sprite d]\ngroup = 2\n"
        "[Sprite e]\ngroup = 5\n[Sprite f]\ngroup = 20\n";
    res.LoadScriptText(script.data(), script.size(), "test.res");
    RecordingLoader loader(&res);
    loader.Reset();
    for (int g : {1, 3, 2}) loader.AddGroup(g);
    EXPECT_EQ(loader.GetStepsTotal(), 4);
    for (int i = 0; i < 13; i++) loader.AddIni("nosuchfile");
    for (int i = 0; i < 5; i++) loader.AddSound("Sound.NoSuchSound");
    EXPECT_EQ(loader.GetStepsTotal(), 4 + 13 + 5);
    EXPECT_FALSE(loader.IsDone());
    loader.Run(); // missing ini files and sounds only count
    EXPECT_TRUE(loader.IsDone());
    EXPECT_TRUE(loader.GetGroups().empty());
    ASSERT_EQ(loader.percents.size(), 22u);
    EXPECT_EQ(loader.percents[0], 100 / 22);
    EXPECT_LT(loader.percents[20], 100); // full only after the last sound
    EXPECT_EQ(loader.percents[21], 100);
}

// A loader whose steps take a given time on a clock of its own, and that
// records the progress each frame it draws shows.
class PacedLoader : public CResourceLoader {
public:
    PacedLoader(hgeResourceManager* res, double stepSeconds) : CResourceLoader(res), m_fStep(stepSeconds) {
        SetClock([this] { return m_fNow; });
    }
    void SetProgress(int percent) override {
        m_fNow += m_fStep; // the step's work
        m_nPercent = percent;
    }
    void Render() override { shown.push_back(m_nPercent); }
    std::vector<int> shown;

private:
    double m_fStep, m_fNow = 100;
    int m_nPercent = 0;
};

TEST(ResourceLoader, DrawsAFrameOnlyOnceItsIntervalHasPassedSoTheBarStillMoves) {
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    HGE* saved = hge;
    hge = eng.Get();
    hgeResourceManager res;
    const struct {
        double stepSeconds;
        std::vector<int> shown; // the progress in each frame drawn
    } cases[] = {
        {0.02, {18, 36, 54, 72, 90}}, // 4 steps fill the interval: 22 steps, 5 frames
        {1.0, {}},                    // filled below: a frame after every slow step
        {0.0, {}},                    // the whole load within the interval: no frame
    };
    for (const auto& c : cases) {
        PacedLoader loader(&res, c.stepSeconds);
        loader.Reset();
        for (int i = 0; i < 22; i++) loader.AddIni("nosuchfile");
        loader.Run();
        std::vector<int> want = c.shown;
        if (c.stepSeconds >= CResourceLoader::kFrameInterval)
            for (int i = 1; i <= 22; i++) want.push_back(i * 100 / 22);
        EXPECT_EQ(loader.shown, want) << c.stepSeconds << " s a step";
        EXPECT_EQ(loader.GetFramesDrawn(), int(want.size()));
    }
    hge = saved;
}

TEST(StartUp, PrecacheInTheSettingsLoadsTheOtherScreensGroupsToo) {
    StartUpState plain = RunStartUp({"wait 5", "quit"}, 280);
    StartUpState precached = RunStartUp({"wait 5", "quit"}, 280, "[Settings]\nPrecache=1\n");
    ASSERT_TRUE(plain.loaderDone);
    ASSERT_TRUE(precached.loaderDone);
    // The intro's pictures (group 8) are one more step of the loader.
    EXPECT_GT(precached.loaderSteps, plain.loaderSteps);
    g_Settings.Precache = false;
}

} // namespace
