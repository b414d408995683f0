// The story scenes' windows on small data: the character slides' timeline
// (pauses, fades, the key that ends a pause or hurries a text out, the last
// pause), the text window's schedule (one item after another, the end at the
// last text's fade-out, the skip at three times the speed), zero times that must neither hang nor give NaN, and the shipped
// data: every text and picture the intros name exists.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "HeadlessEngine.h"
#include "ImageTestUtil.h"
#include "Platform.h"
#include "RealGame.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "gui/GuiControl.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "records/GameData.h"
#include "screens/intro/IntroSlidesWindow.h"
#include "screens/intro/IntroTextWindow.h"

namespace {

// The fake engine with a key that is down in the frames the test says, and
// the log lines kept.
class KeyEngine : public CFakeEngine {
public:
    int Input_GetKey() override { return key; }
    bool Input_KeyDown(int k) override { return k != 0 && k == key; }
    void System_Trace(const char* line) override { log.push_back(line ? line : ""); }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int key = 0;
    std::vector<std::string> log;
};

// hge, the ini registry and the resource manager on a small data set written
// to a temporary folder: one ini file and the table "strIntro".
class IntroData : public ::testing::Test {
protected:
    std::string File(const char* name) const { return dir.Path() + "/" + name; }
    void Write(const char* name, const std::string& text) const { imagetest::WriteBytes(File(name), text.data(), text.size()); }
    void Use(const std::string& ini, const std::string& strings) {
        Write("intro.ini", ini);
        Write("intro.txt", strings);
        Write("test.res", "[StringTable strIntro]\nfile = " + File("intro.txt") + "\n");
        delete g_pResources;
        g_Settings.Registry().SetFilesForTest({{"intro", File("intro.ini")}});
        g_Settings.Registry().Load("");
        g_pResources = new hgeResourceManager(File("test.res").c_str());
    }
    void SetUp() override {
        m_saved = hge;
        hge = &engine;
        m_trace = Platform_Options().trace;
        Platform_Options().trace = true;
    }
    void TearDown() override {
        delete g_pResources;
        g_pResources = nullptr;
        g_Settings.Registry().SetFilesForTest({});
        Platform_Options().trace = m_trace;
        hge = m_saved;
    }
    // Steps the window until it closes or the time runs out; answers the time.
    template <class W>
    float RunUntilClosed(W& w, float dt, float limit) {
        float t = 0;
        while (!w.IsClosed() && t < limit) {
            w.Update(dt);
            t += dt;
        }
        return t;
    }

    HeadlessEngine real{1.0f / 60.0f, false}; // the instance the resource manager loads through
    KeyEngine engine;                         // `hge`: the keys, the log and the ini files
    TempFolder dir;
    HGE* m_saved = nullptr;
    bool m_trace = false;
};

const char* const kThreeTexts = "ZoneIntro.3.1 = \"Hello, %s!\"\n"
                                "ZoneIntro.3.2 = \"Second\"\n"
                                "ZoneIntro.3.3 = \"Third\"\n";

CIntroSlideTimes Times(float start, float show, float display, float pause, float finish) {
    CIntroSlideTimes t;
    t.startPause = start;
    t.showTime = show;
    t.displayTime = display;
    t.pause = pause;
    t.finishPause = finish;
    return t;
}

TEST_F(IntroData, SlidesShowEachTextInTurnAndCloseAfterTheLastPause) {
    Use("", kThreeTexts);
    CIntroSlidesWindow w;
    w.SetTimes(Times(1.0f, 0.5f, 1.0f, 0.5f, 1.0f));
    w.Load({"ZoneIntro.3", "Ann"});
    EXPECT_EQ(w.GetCharacter(), 1); // no portrait of character 3 in this data
    EXPECT_TRUE(engine.Logged("sprCharacter.3"));
    EXPECT_EQ(w.GetTextCount(), 3);
    EXPECT_STREQ(w.GetShownText(), "Hello, Ann!");
    w.Start();
    // Each text: seen from start + k x 2.5 (pause and fades of 0.5, display 1)
    // until its fade-out ends 2 s later; the window closes 1 s after the last.
    const float dt = 0.01f;
    float firstSeen[3] = {-1, -1, -1};
    float t = 0;
    while (!w.IsClosed() && t < 20) {
        w.Update(dt);
        t += dt;
        int k = w.GetTextIndex();
        if (w.GetTextAlpha() > 0 && firstSeen[k] < 0) firstSeen[k] = t;
    }
    EXPECT_NEAR(firstSeen[0], 1.0f, 0.03f);
    EXPECT_NEAR(firstSeen[1], 3.5f, 0.05f);
    EXPECT_NEAR(firstSeen[2], 6.0f, 0.07f);
    EXPECT_NEAR(t, 9.0f, 0.1f);
    EXPECT_STREQ(w.GetShownText(), "Third");
    // The ripple has calmed to its floor and the shimmer with it.
    EXPECT_FLOAT_EQ(w.GetRippleAmp(), 0.4f);
    EXPECT_FLOAT_EQ(w.GetShimmerAmp(), 5.0f);
}

TEST_F(IntroData, AKeyEndsAPauseOrHurriesATextOut) {
    Use("", kThreeTexts);
    CIntroSlidesWindow w;
    w.SetTimes(Times(1.0f, 0.6f, 2.0f, 1.0f, 1.0f));
    w.Load({"ZoneIntro.3", "Ann"});
    w.Start();
    w.Update(0.1f);
    EXPECT_EQ(w.GetTextAlpha(), 0.0f);
    engine.key = HGEK_SPACE; // in the start pause: the text starts at once
    w.Update(0.1f);
    engine.key = 0;
    EXPECT_EQ(w.GetTextTimer(), 0.0f);
    w.Update(0.01f);
    EXPECT_GT(w.GetTextAlpha(), 0.0f);
    for (int i = 0; i < 80; i++) w.Update(0.01f); // fully shown
    EXPECT_FLOAT_EQ(w.GetTextAlpha(), 1.0f);
    engine.key = HGEK_SPACE; // while shown: straight to the fade-out, three times as fast
    w.Update(0.01f);
    engine.key = 0;
    int frames = 0;
    while (w.GetTextIndex() == 0 && frames < 1000) {
        w.Update(0.01f);
        frames++;
    }
    EXPECT_EQ(w.GetTextIndex(), 1);
    EXPECT_NEAR(float(frames) * 0.01f, 0.2f, 0.03f); // 0.6 s / 3
    EXPECT_STREQ(w.GetShownText(), "Second");
}

TEST_F(IntroData, ZeroTimesAndNoTextsNeitherHangNorGiveNaN) {
    Use("", "");
    for (float dt : {0.0f, 0.02f}) {
        CIntroSlidesWindow w;
        w.SetTimes(Times(0, 0, 0, 0, 0));
        w.Load({"ZoneFinish.2", "Ann"});
        EXPECT_EQ(w.GetTextCount(), 0);
        w.Start();
        for (int i = 0; i < 5 && !w.IsClosed(); i++) w.Update(i == 0 ? dt : 0.02f);
        EXPECT_TRUE(w.IsClosed()) << dt;
        EXPECT_FALSE(std::isnan(w.GetTextAlpha()));
    }
    EXPECT_TRUE(engine.Logged("has no texts"));
    EXPECT_TRUE(engine.Logged("zero or negative times"));
}

const char* const kSchedule = "[Intro.Test]\n"
                              "txt_fadein = 1\ntxt_fadeout = 1\ntxt_display = 2\ntxt_delay = 0.5\n"
                              "[Intro.Test.Text.2]\nvoice = MusicVoice\n";
const char* const kScheduleTexts = "Intro.Test.Text.1 = \"One, %s\"\n"
                                   "Intro.Test.Text.2 = \"Two\"\n"
                                   "Intro.Test.Text.3 = \"Three\"\n";

TEST_F(IntroData, TextsPlayOneAfterAnotherAndTheWindowClosesAtTheLastFadeOut) {
    Use(kSchedule, kScheduleTexts);
    CIntroTextWindow w;
    w.Load({"Intro.Test", "Ann"});
    ASSERT_EQ(w.Items(0).size(), 3u);
    EXPECT_EQ(w.Items(1).size(), 0u);
    w.Start();
    // Text k starts at 0.5 + 4.5 (k - 1); the last fades out from 9.5 + 3.
    EXPECT_FLOAT_EQ(w.Items(0)[0].timer, -0.5f);
    EXPECT_FLOAT_EQ(w.Items(0)[1].timer, -5.0f);
    EXPECT_FLOAT_EQ(w.Items(0)[2].timer, -9.5f);
    EXPECT_FLOAT_EQ(w.GetLastTextStart(), 9.5f);
    EXPECT_FLOAT_EQ(w.GetTextEnd(), 12.5f);
    float t = RunUntilClosed(w, 0.05f, 30);
    EXPECT_NEAR(t, 12.5f, 0.06f);
    EXPECT_FLOAT_EQ(w.Items(0)[2].alpha, 1.0f); // the last text is still fully shown
    EXPECT_FLOAT_EQ(w.Items(0)[0].alpha, 0.0f);
}

TEST_F(IntroData, AKeySkipsToTheEndOfTheShownTextAtThreeTimesTheSpeed) {
    Use(kSchedule, kScheduleTexts);
    CIntroTextWindow w;
    w.Load({"Intro.Test", "Ann"});
    w.Start();
    for (int i = 0; i < 20; i++) w.Update(0.1f); // clock 2.0: text 1 at 1.5 of its 3 shown seconds
    EXPECT_NEAR(w.SkipTime(), 1.5f, 1e-4f);
    engine.key = HGEK_SPACE;
    w.Update(0.1f);
    engine.key = 0;
    EXPECT_FLOAT_EQ(w.GetSpeed(), 3.0f);
    // The frame's own step came first: 1.4 s were left to skip.
    EXPECT_NEAR(w.GetClock(), 3.5f, 1e-3f);
    EXPECT_NEAR(w.Items(0)[0].timer, 3.0f, 1e-3f); // its fade-out begins
    // The next text's start sets the speed back to 1.
    for (int i = 0; i < 40 && !w.Items(0)[1].started; i++) w.Update(0.1f);
    EXPECT_TRUE(w.Items(0)[1].started);
    EXPECT_FLOAT_EQ(w.GetSpeed(), 1.0f);
}

// The agree button is neither seen nor pressable before the last text
// starts (the dialog's own fade-in must not show it); then it fades in and
// takes the click. Its alpha is its own fade's, however far the window has
// faded in.
TEST_F(IntroData, TheAgreeButtonShowsOnlyFromTheLastTextOn) {
    struct Probe : CGuiControl {
        using CGuiControl::CGuiControl;
        void Render() override {}
    };
    Use(kSchedule, kScheduleTexts);
    CIntroTextWindow w;
    w.Load({"Intro.Test", "Ann"});
    auto* button = new Probe(CIntroTextWindow::ID_AGREE);
    w.GetGui()->AddCtrl(button);
    w.Start();
    w.Enter();
    DWORD shownEarly = 0;
    bool enabledEarly = false;
    float t = 0;
    for (; t < w.GetLastTextStart() - 0.1f; t += 0.05f) {
        w.Update(0.05f);
        shownEarly = std::max(shownEarly, GETA(button->color));
        enabledEarly = enabledEarly || button->bEnabled;
    }
    EXPECT_EQ(shownEarly, 0u);
    EXPECT_FALSE(enabledEarly);
    for (; t < w.GetLastTextStart() + 0.5f; t += 0.05f) w.Update(0.05f);
    ASSERT_GT(w.GetButtonAlpha(), 0.2f);
    ASSERT_LT(w.GetButtonAlpha(), 0.8f);
    EXPECT_EQ(GETA(button->color), DWORD(w.GetButtonAlpha() * 255.0f));
    for (; t < w.GetLastTextStart() + 1.2f; t += 0.05f) w.Update(0.05f);
    EXPECT_EQ(GETA(button->color), 255u);
    EXPECT_TRUE(button->bEnabled);

    // A window still fading in (slowly) shows the button as far as the
    // button's own fade has come.
    CIntroTextWindow slow;
    slow.Load({"Intro.Test", "Ann"});
    auto* late = new Probe(CIntroTextWindow::ID_AGREE);
    slow.GetGui()->AddCtrl(late);
    slow.SetFadeSpeeds(0.05f, 5.0f);
    slow.Start();
    slow.Enter();
    for (t = 0; t < slow.GetLastTextStart() + 1.2f; t += 0.05f) slow.Update(0.05f);
    ASSERT_LT(slow.GetAlpha(), 0.9f);
    EXPECT_EQ(GETA(late->color), 255u);
}

// The text end is the last text's fade-out, but with a full list of 40
// texts it is the moment the last one starts: without a button the window
// closes then.
TEST_F(IntroData, AFullListEndsWhenItsLastTextStarts) {
    struct Case {
        int texts;          // in the string table
        size_t kept;        // in the list
        float endAfterLast; // text end less the last text's start
    };
    for (const Case& c : {Case{39, 39, 3.0f}, Case{40, 40, 0.0f}, Case{45, 40, 0.0f}}) {
        SCOPED_TRACE(c.texts);
        std::string strings;
        for (int n = 1; n <= c.texts; n++) strings += "Intro.Test.Text." + std::to_string(n) + " = \"t\"\n";
        Use(kSchedule, strings);
        CIntroTextWindow w;
        w.Load({"Intro.Test", "Ann"});
        ASSERT_EQ(w.Items(0).size(), c.kept);
        w.Start();
        EXPECT_FLOAT_EQ(w.GetTextEnd() - w.GetLastTextStart(), c.endAfterLast);
        const float t = RunUntilClosed(w, 0.05f, 300);
        EXPECT_NEAR(t, w.GetTextEnd(), 0.06f);
    }
}

TEST_F(IntroData, ZeroFadesAndNoTextsCloseAtOnceWithoutNaN) {
    Use("[Intro.Test]\ntxt_fadein = 0\ntxt_fadeout = 0\ntxt_display = 0\ntxt_delay = 0\nok_fadein = 0\n",
        "Intro.Test.Text.1 = \"One\"\n");
    CIntroTextWindow w;
    w.Load({"Intro.Test", "Ann"});
    w.Start();
    w.Update(0.0f);
    w.Update(0.02f);
    EXPECT_TRUE(w.IsClosed());
    EXPECT_FALSE(std::isnan(w.Items(0)[0].alpha));
    EXPECT_TRUE(engine.Logged("fades in no time"));

    Use("", "");
    CIntroTextWindow empty;
    empty.Load({"Intro.None", "Ann"});
    empty.Start();
    empty.Update(0.02f);
    EXPECT_TRUE(empty.IsClosed());
}

// The shipped data: every scene the story plays has its texts, each taking at
// most the player's name; every picture they and the hints name exists; the
// hints the level asks for are all there.
TEST(IntroShippedData, EveryTextAndPictureOfTheStoryExists) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    hgeStringTable* table = g_pResources->GetStringTable("strIntro");
    ASSERT_NE(table, nullptr);
    auto texts = [&](const std::string& base) {
        int n = 0;
        for (; n < 50; n++) {
            const char* t = table->GetString((base + "." + std::to_string(n + 1)).c_str());
            if (!t) break;
            EXPECT_TRUE(FormatMatches(t, "") || FormatMatches(t, "s")) << base << " " << n + 1;
            EXPECT_LT(strlen(t), 255u) << base;
        }
        return n;
    };
    for (int z = 1; z <= 7; z++) {
        EXPECT_GE(texts("ZoneIntro." + std::to_string(z)), 1) << z;
        EXPECT_LE(texts("ZoneIntro." + std::to_string(z)), CIntroSlidesWindow::kMaxTexts);
        EXPECT_GE(texts("ZoneFinish." + std::to_string(z)), 1) << z;
        for (const char* base : {"sprCharacter.", "sprCharacterBG.", "sprCharacterSmall."})
            EXPECT_NE(g_pResources->GetSprite((base + std::to_string(z)).c_str()), nullptr) << base << z;
    }
    EXPECT_GE(texts("Intro.GameIntro.Text"), 1);
    EXPECT_GE(texts("Intro.GameOutro.Text"), 1);
    for (const char* intro : {"Intro.GameIntro", "Intro.GameOutro"})
        for (int n = 1;; n++) {
            std::string sec = std::string(intro) + ".Image." + std::to_string(n);
            std::string spr = g_Settings.GetString(sec.c_str(), "spr", "");
            if (spr.empty()) break;
            EXPECT_NE(g_pResources->GetSprite(spr.c_str()), nullptr) << sec;
        }
    for (const char* spr : {"sprIntroSun", "sprIntroMote", "sprButton.IAgree", "sprTutorialArrow",
                            "sprTutorialArrowHighlight", "sprGameplay.Tutorial.Window", "sprWindow.Tutorial.btnOK"})
        EXPECT_NE(g_pResources->GetSprite(spr), nullptr) << spr;
    EXPECT_NE(g_pResources->GetFont("french_script_37"), nullptr);
    EXPECT_NE(g_pResources->GetEffect("soundSound.IntroCharacterStart"), 0u);
    // The hints 1 to 33 the level asks for, each with a text.
    for (int n = 1; n <= 33; n++) {
        std::string sec = "Tutorial." + std::to_string(n);
        const char* t = g_Settings.GetString(sec.c_str(), "text", "");
        EXPECT_TRUE(t && t[0]) << sec;
        EXPECT_TRUE(FormatMatches(t, "") || FormatMatches(t, "s")) << sec;
    }
}

// A keeper warns only of what the gardens of the zone bring: a zone intro
// that speaks of insects, droughts or storms belongs to a zone where some
// level has them.
TEST(IntroShippedData, AKeeperWarnsOnlyOfTheHazardsOfTheZone) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    hgeStringTable* table = g_pResources->GetStringTable("strIntro");
    ASSERT_NE(table, nullptr);
    CGameData game;
    ASSERT_TRUE(game.Load((std::string(VG_BIN_DIR) + "/../stage/data/gamedata.dat").c_str()));
    struct Hazard {
        std::vector<std::string> words;
        bool (*in)(const CFieldBackup&);
    } hazards[] = {
        {{"insect", "spray"}, [](const CFieldBackup& t) { return t.epidemicTrigger.shortest < 1.0e6f; }},
        {{"drought"}, [](const CFieldBackup& t) { return t.droughtTimes.times[0] > 0; }},
        {{"storm", "umbrella"}, [](const CFieldBackup& t) { return t.stormTimes.times[0] > 0; }},
    };
    for (int z = 1; z <= 7; z++)
        for (int n = 1;; n++) {
            const std::string key = "ZoneIntro." + std::to_string(z) + "." + std::to_string(n);
            const char* t = table->GetString(key.c_str());
            if (!t) break;
            std::string text = t;
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            for (const Hazard& h : hazards)
                for (const std::string& word : h.words) {
                    if (text.find(word) == std::string::npos) continue;
                    bool somewhere = false;
                    for (int l = 10 * z - 9; l <= 10 * z; l++) somewhere = somewhere || h.in(*game.Template(l));
                    EXPECT_TRUE(somewhere) << key << " speaks of " << word << ": " << t;
                }
        }
}

// The keepers' white texts stand on a dark veil in every zone's picture: no
// bright sky shows under the lines of a text (the box's middle, where the
// lines of up to four rows run).
TEST(IntroShippedData, TheTextsOfTheKeepersStandOnADarkVeil) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    for (int z = 1; z <= 7; z++) {
        const std::string sec = "Intro.Character." + std::to_string(z);
        const float x = g_Settings.GetFloat(sec.c_str(), "Txt.x", 0), y = g_Settings.GetFloat(sec.c_str(), "Txt.y", 0),
                    w = g_Settings.GetFloat(sec.c_str(), "Txt.w", 0), h = g_Settings.GetFloat(sec.c_str(), "Txt.h", 0);
        ASSERT_GT(w * h, 0) << sec;
        const std::string file = std::string(VG_BIN_DIR) + "/../stage/data/textures/intro_bg" + std::to_string(z) + ".png";
        SDL_Surface* raw = IMG_Load(file.c_str());
        ASSERT_TRUE(raw) << file;
        SDL_Surface* bg = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_TRUE(bg);
        int brightest = 0;
        for (int py = int(y + h * 0.17f); py < int(y + h * 0.83f); py++)
            for (int px = int(x); px < int(x + w); px++) {
                const uint32_t c = static_cast<const uint32_t*>(bg->pixels)[py * (bg->pitch / 4) + px];
                brightest = std::max(brightest, int((c >> 16 & 0xFF) * 3 + (c >> 8 & 0xFF) * 6 + (c & 0xFF)) / 10);
            }
        SDL_FreeSurface(bg);
        EXPECT_LT(brightest, 110) << "zone " << z << ": the brightest place under the text";
    }
}

TEST(IntroNames, TheLastPieceIsTheNumber) {
    const struct { const char* name; int n; } cases[] = {
        {"ZoneIntro.3", 3}, {"ZoneFinish.12", 12}, {"Intro.GameIntro", 0}, {"Foo", 0},
        {"A.7b", 7},        {"7", 7},              {"Zone..5.", 5},         {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IntroNumber(c.name), c.n) << c.name;
}

} // namespace
