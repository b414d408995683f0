// The story's scenes through the real program (GameMain headless): a new
// player who chooses Play Story sees the game intro -- its texts on black,
// skipped along by keys, then the agree button and the mouse cursor fading
// in -- and the intro counts as seen from the story's start; a game ended
// during it saves nothing, so the next start shows it again.
// A prepared save that has just opened zone 2 plays zone 2's intro before
// level 11. Also the zone slides on the real engine with the shipped data: the
// character's background, portrait and text are drawn, and the window closes
// by itself after its last text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "ImageTestUtil.h"
#include "PngShot.h"
#include "RealGame.h"
#include "app/Cursor.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "hgeresource.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"
#include "screens/intro/IntroScreen.h"
#include "screens/intro/IntroSlidesWindow.h"
#include "screens/intro/IntroTextWindow.h"
#include "screens/maps/StoryMapScreen.h"

namespace {

TEST(StoryIntro, ANewPlayerSeesTheGameIntroAndItCountsAsSeenFromTheStart) {
    TempFolder user;
    // Logos skipped, the offered name taken, Play Story; the texts skipped
    // by keys; the agree button clicked once it has faded in.
    CPlace playStory, agree;
    {
        CDataPlaces places;
        playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        agree = places.Control("Intro.GameIntro", "Button.IAgree");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> script = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
                                       "wait 0.2", "key Escape", "wait 3",   "key Enter",  "wait 1.5"};
    script.insert(script.end(), {Click(playStory), "wait 3"});
    for (int i = 0; i < 7; i++) {
        script.push_back("key Space");
        script.push_back("wait 1.6");
    }
    script.insert(script.end(), {"wait 2", "shot story_intro_agree", Click(agree), "wait 2.5", "quit"});

    struct Run {
        bool introEntered = false, textWindow = false, button = false, seenBeforeAgree = false;
        bool cursorHiddenAtFirst = false, buttonShown = false, closed = false, seenAfter = false;
        std::string introName;
    } r;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE*, int) {
            auto* intro = dynamic_cast<CIntroScreen*>(g_pGame->GetSwitcher()->GetCurrent());
            CProfile* p = g_pGame->GetCurrentProfile();
            if (!intro || !p) return false;
            CIntroTextWindow* w = intro->GetTextWindow();
            if (!r.introEntered && intro->GetActiveWindow()) {
                r.introEntered = true;
                r.introName = g_pGame->GetIntroName();
                r.textWindow = intro->GetActiveWindow() == w;
                r.button = w && w->HasButton();
                r.cursorHiddenAtFirst = g_pCursor && (g_pCursor->GetDefault()->GetColor() >> 24) == 0;
            }
            if (w && w->GetButtonAlpha() >= 1.0f && !r.buttonShown) {
                r.buttonShown = true;
                r.seenBeforeAgree = p->Progress().introSeen != 0;
            }
            if (w && w->IsClosed()) r.closed = true;
            if (r.closed && p->Progress().introSeen) r.seenAfter = true;
            return false;
        },
        60.0f);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(r.introEntered);
    EXPECT_EQ(r.introName, "Intro.GameIntro");
    EXPECT_TRUE(r.textWindow);
    EXPECT_TRUE(r.button);
    EXPECT_TRUE(r.cursorHiddenAtFirst);
    EXPECT_TRUE(r.buttonShown);
    EXPECT_TRUE(r.seenBeforeAgree) << "the story's start marks the intro as seen";
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.seenAfter);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";

    // Another new player ends the game during the intro: nothing of it is
    // saved, and the player's game still has the intro to see.
    TempFolder second;
    std::vector<std::string> early(script.begin(), script.begin() + 13);
    early.insert(early.end(), {"wait 2", "quit"});
    bool inIntro = false;
    status = realgame::RunGame(
        early, second.Path(),
        [&](HGE*, int) {
            inIntro = inIntro || dynamic_cast<CIntroScreen*>(g_pGame->GetSwitcher()->GetCurrent()) != nullptr;
            return false;
        },
        30.0f);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(inIntro);
    // No save at all, or one from before the story began.
    const std::vector<uint8_t> bytes = ReadFileBytes(second.Path() + "/player1/save.dat");
    if (bytes.size() == sizeof(CSaveData)) {
        auto saved = std::make_unique<CSaveData>();
        std::memcpy(saved.get(), bytes.data(), sizeof(CSaveData));
        EXPECT_EQ(saved->progress.introSeen, 0) << "the intro left unseen was saved as seen";
    }
}

// A prepared save whose player has just opened zone 2 (level 11, not played
// yet, the game intro seen): Play Story goes to the story map, its Play
// button starts level 11, and zone 2's intro plays first in the slides of
// its character, without a mouse cursor, keys hurrying its texts along.
TEST(StoryIntro, TheZoneIntroPlaysWhenZoneTwoOpens) {
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 11);
    CPlace playStory, play;
    {
        CDataPlaces places;
        playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        play = places.Control("Window.Map", "Map.Play");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> script = {"wait 0.3",   "key Escape", "wait 0.2",   "key Escape", "wait 0.2",
                                       "key Escape", "wait 0.2",   "key Escape", "wait 3"};
    script.insert(script.end(), {Click(playStory), "wait 4", Click(play), "wait 3"});
    for (int i = 0; i < 10; i++) {
        script.push_back("key Space");
        script.push_back("wait 0.7");
    }
    script.insert(script.end(), {"wait 3", "quit"});
    struct Run {
        bool mapShown = false, slides = false, noCursor = false, closed = false;
        std::string name;
        int character = 0, texts = 0, lastText = -1;
    } r;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE*, int) {
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if (now && now == g_pGame->GetScreenAfterIntro()) return false;
            if (dynamic_cast<CStoryMapScreen*>(now)) r.mapShown = true;
            auto* intro = dynamic_cast<CIntroScreen*>(now);
            if (!intro || !intro->GetActiveWindow()) return false;
            CIntroSlidesWindow* w = intro->GetSlidesWindow();
            if (!r.slides) {
                r.name = g_pGame->GetIntroName();
                r.slides = intro->GetActiveWindow() == w;
                r.noCursor = g_pCursor && !g_pCursor->GetCurrent();
                r.character = w->GetCharacter();
                r.texts = w->GetTextCount();
            }
            r.lastText = std::max(r.lastText, w->GetTextIndex());
            if (w->IsClosed()) r.closed = true;
            return false;
        },
        60.0f);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(r.mapShown);
    EXPECT_EQ(r.name, "ZoneIntro.2");
    EXPECT_TRUE(r.slides);
    EXPECT_TRUE(r.noCursor);
    EXPECT_EQ(r.character, 2);
    EXPECT_EQ(r.texts, 3);
    EXPECT_EQ(r.lastText, 2); // every text was shown
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

// The slides of a zone with the shipped data on the real engine.
TEST(StoryIntro, ZoneSlidesDrawTheCharacterAndCloseByThemselves) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    HeadlessEngine& eng = data.Engine();
    {
        CIntroSlidesWindow w;
        CIntroSlideTimes t;
        t.startPause = 0.3f;
        t.showTime = 0.3f;
        t.displayTime = 0.6f;
        t.pause = 0.2f;
        t.finishPause = 0.3f;
        w.SetTimes(t);
        w.Load({"ZoneIntro.2", "Ann"});
        EXPECT_EQ(w.GetCharacter(), 2);
        EXPECT_EQ(w.GetTextCount(), 3);
        EXPECT_NE(std::string(w.GetShownText()).find("Bram"), std::string::npos);
        w.Start();
        w.Enter();
        std::vector<DWORD> shot(800 * 600);
        bool drawn = false;
        eng.RunFrames(
            400,
            [&](int frame) {
                if (frame == 110) { // about 1.8 s: the first text shows
                    drawn = hge->Gfx_ReadPixels(0, 0, 0, 800, 600, shot.data());
                    return true;
                }
                w.Update(1.0f / 60.0f);
                return w.IsClosed();
            },
            [&]() {
                hge->Gfx_BeginScene();
                w.Render();
                hge->Gfx_EndScene();
            });
        ASSERT_TRUE(drawn);
        WritePngShot(ShotFolder() + "/zone_slides.png", 800, 600, shot);
        auto at = [&](int x, int y) { return shot[size_t(y) * 800 + size_t(x)]; };
        // The sky of the background, the portrait's face, the text's box lit.
        EXPECT_NE(at(700, 20) & 0xFFFFFF, 0u);
        EXPECT_NE(at(60 + 120, 160 + 140) & 0xFFFFFF, 0u);
        EXPECT_FALSE(w.IsClosed());
        int frames = eng.RunFrames(2000, [&](int) {
            w.Update(1.0f / 60.0f);
            return w.IsClosed();
        });
        EXPECT_TRUE(w.IsClosed());
        EXPECT_LT(frames, 1000); // three texts of 1.2 s with their pauses
    }
}

} // namespace
