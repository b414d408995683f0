// The story and free-gardening maps through the real game: a new player goes
// from the main menu to the story map, finds level 1 open with the last-level
// look, the layout's markers apart from each other and from the zones'
// keepers and signs at the hover scale, and Escape leads back to the menu;
// a new game is asked for, cancelled, then confirmed and the story starts over.
// The map's pictures are kept as artefacts in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gui/ConfirmWindow.h"
#include "gui/ControlFactory.h"
#include "gui/GuiPicture.h"
#include "gui/WindowStack.h"
#include "records/GameData.h"
#include "saves/Profile.h"
#include "screens/intro/IntroScreen.h"
#include "screens/maps/MapClouds.h"
#include "screens/maps/MapLevelButton.h"
#include "screens/maps/MapWindow.h"
#include "screens/maps/StoryMapScreen.h"
#include "screens/menu/MainMenuScreen.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

struct Box {
    float x1, y1, x2, y2;
    bool Overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/maps";
    std::filesystem::create_directories(dir);
    return dir;
}

// Play Story, the game intro's agree button, the map's level 1 and its
// Start New Game button, where the game's data puts them.
struct MapPlaces {
    CPlace playStory, agree, levelOne, newGame;
    std::string missing;
};

MapPlaces ReadMapPlaces() {
    MapPlaces m;
    CDataPlaces places;
    m.playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
    m.agree = places.Control("Intro.GameIntro", "Button.IAgree");
    m.levelOne = places.MapLevel(1);
    m.newGame = places.Control("Window.Map", "Map.StartNewGame");
    m.missing = places.Missing();
    return m;
}

} // namespace

TEST(StoryMap, NewPlayerSeesLevelOneAndMarkersNeverOverlap) {
    TempFolder user;
    const std::string shots = ShotDir();
    const MapPlaces m = ReadMapPlaces();
    ASSERT_EQ(m.missing, "") << "not found in the game's data";
    std::vector<std::string> script = {"wait 0.3",   "key Escape",       "wait 0.2",   "key Escape", "wait 0.2",
                                       "key Escape", "wait 0.2",         "key Escape", "wait 4",     "key Enter",
                                       "wait 1.5",   Click(m.playStory), "wait 1.5"};
    // The game intro, sped up by keys, is agreed to and leads on to the map.
    for (int i = 0; i < 30; i++) {
        script.push_back("key Space");
        script.push_back("wait 0.3");
        script.push_back(Click(m.agree));
        script.push_back("wait 0.2");
    }
    script.insert(script.end(), {"shot story_map_new_player", Move(m.levelOne), "wait 0.6", "shot story_map_hover",
                                 "key Escape", "wait 2", "quit"});
    bool mapSeen = false, backAtMenu = false;
    int openLevels = -1;
    bool lastLook = false, glowLoop = false;
    float hoverScale = 0;
    std::vector<std::string> overlaps;
    bool zonePictureShown = true, keeperShown = true;
    int levels = 0;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            CScreen* cur = g_pGame->GetSwitcher()->GetCurrent();
            if (auto* map = dynamic_cast<CStoryMapScreen*>(cur); map && map->GetWindow()) {
                CMapWindow* w = map->GetWindow();
                if (!mapSeen) {
                    mapSeen = true;
                    levels = w->GetLevelCount();
                    openLevels = 0;
                    for (int l = 1; l <= levels; l++)
                        if (w->GetLevelButton(l) && w->GetLevelButton(l)->bVisible) openLevels++;
                    CMapLevelButton* b1 = w->GetLevelButton(1);
                    lastLook = b1 && b1->GetMainSprite() == CControlFactory::FindSprite("sprMap.LevelLast");
                    glowLoop = b1 && b1->GetGlowMode() == CMapLevelButton::GLOW_LOOP;
                    auto* zone = w->GetCtrl<CGuiPicture>(CMapWindow::ID_ZONE_BASE + 1);
                    zonePictureShown = zone && zone->bVisible;
                    auto* keeper = w->GetCtrl<CGuiPicture>(CMapWindow::ID_CHARACTER_BASE + 1);
                    keeperShown = keeper && keeper->bVisible;
                    // Every marker at the hover scale, against every other one
                    // and every keeper and sign, wherever the layout puts them.
                    const CMapLayout* layout = g_pGame->GetMapLayout();
                    std::vector<Box> marks;
                    for (int l = 1; l <= levels; l++) {
                        float h = w->GetLevelButton(l)->GetHalfSize();
                        marks.push_back({layout->buttonX[l - 1] - h, layout->buttonY[l - 1] - h,
                                         layout->buttonX[l - 1] + h, layout->buttonY[l - 1] + h});
                    }
                    for (size_t i = 0; i < marks.size(); i++)
                        for (size_t j = i + 1; j < marks.size(); j++)
                            if (marks[i].Overlaps(marks[j]))
                                overlaps.push_back("level " + std::to_string(i + 1) + " / " + std::to_string(j + 1));
                    for (int z = 1; z <= w->GetZoneCount(); z++)
                        for (int id : {CMapWindow::ID_CHARACTER_BASE + z, CMapWindow::ID_SIGN_BASE + z}) {
                            auto* p = w->GetCtrl<CGuiPicture>(id);
                            if (!p) {
                                overlaps.push_back("zone " + std::to_string(z) + " has no keeper or sign");
                                continue;
                            }
                            Box b{p->rect.x1, p->rect.y1, p->rect.x2, p->rect.y2};
                            for (size_t i = 0; i < marks.size(); i++)
                                if (marks[i].Overlaps(b))
                                    overlaps.push_back("level " + std::to_string(i + 1) + " / zone " + std::to_string(z) +
                                                       (id < CMapWindow::ID_SIGN_BASE ? " keeper" : " sign"));
                        }
                }
                if (CMapLevelButton* b1 = w->GetLevelButton(1)) hoverScale = std::max(hoverScale, b1->GetScale());
            }
            if (mapSeen && dynamic_cast<CMainMenuScreen*>(cur)) backAtMenu = true;
            return false;
        },
        90, 1.0f / 60.0f, shots);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(mapSeen);
    EXPECT_EQ(levels, 70);
    EXPECT_EQ(openLevels, 1);
    EXPECT_TRUE(lastLook);
    EXPECT_TRUE(glowLoop);
    EXPECT_FALSE(zonePictureShown); // zone 1 shows from its second level on
    EXPECT_FALSE(keeperShown);      // until level 1 has been played
    EXPECT_NEAR(hoverScale, 1.4f, 0.03f);
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps, first: " << (overlaps.empty() ? "" : overlaps[0]);
    EXPECT_TRUE(backAtMenu);
    EXPECT_TRUE(std::filesystem::exists(shots + "/story_map_new_player.png"));
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

TEST(MapWindow, ZoneProgressReachAndFlyIn) {
    CMapLayout layout{};
    layout.levelCount = 70;
    layout.zoneCount = 7;
    for (int l = 0; l < 70; l++) {
        layout.buttonX[l] = float(10 * l);
        layout.buttonY[l] = 100;
    }
    CMapWindow w(CMapWindow::MODE_STORY, &layout, nullptr);
    struct Case {
        int current;
        bool finished;
        float zone1, zone2;
        bool reached1, reached2;
    } cases[] = {{1, false, 0, 0, false, false},    {1, true, 0, 0, true, false},
                 {2, false, 1.0f / 9, 0, true, false}, {10, false, 1, 0, true, false},
                 {11, false, 1, 0, true, false},   {12, false, 1, 1.0f / 9, true, true},
                 {0, false, 0, 0, false, false},   {99, true, 1, 1, true, true}};
    for (const Case& c : cases) {
        w.SetCurrentLevel(c.current, c.finished);
        EXPECT_FLOAT_EQ(w.GetZoneProgress(1), c.zone1) << c.current;
        EXPECT_FLOAT_EQ(w.GetZoneProgress(2), c.zone2) << c.current;
        EXPECT_EQ(w.IsZoneReached(1), c.reached1) << c.current;
        EXPECT_EQ(w.IsZoneReached(2), c.reached2) << c.current;
    }
    // Ids outside the levels map to none; a layout above its arrays is held.
    EXPECT_EQ(w.LevelOfId(CMapWindow::ID_LEVEL_BASE), -1);
    EXPECT_EQ(w.LevelOfId(CMapWindow::ID_LEVEL_BASE + 71), -1);
    layout.levelCount = 500;
    layout.zoneCount = 40;
    CMapWindow big(CMapWindow::MODE_FREE, &layout, nullptr);
    EXPECT_EQ(big.GetLevelCount(), 70);
    EXPECT_EQ(big.GetZoneCount(), 7);
}

TEST(MapLevelButton, HoverGlowFlyInAndGrow) {
    CGameTuning t;
    CMapLevelButton b(18, 25, 25, &t);
    b.SetGlow(CMapLevelButton::GLOW_ONCE, t.glowTimeOnce);
    b.MouseOver(true);
    EXPECT_TRUE(b.IsGlowActive());
    for (int i = 0; i < 60; i++) b.Update(1.0f / 60);
    EXPECT_FLOAT_EQ(b.GetScale(), 1.4f);
    EXPECT_FALSE(b.IsGlowActive()); // the one-shot glow ended after its period
    b.MouseOver(false);
    for (int i = 0; i < 60; i++) b.Update(1.0f / 60);
    EXPECT_FLOAT_EQ(b.GetScale(), 1.0f);

    b.StartFlyIn(-38, 0, nullptr);
    b.Update(1.2f); // the delay
    EXPECT_FLOAT_EQ(b.GetFlyOffsetX(), -38);
    b.Update(0.25f); // half way: f = 0.5, 1 - (0.75)^2
    EXPECT_NEAR(b.GetFlyOffsetX(), -38 * (1 - 0.5625f), 1e-3);
    b.Update(0.3f);
    EXPECT_FALSE(b.IsFlying());

    b.StartGrow();
    EXPECT_FLOAT_EQ(b.GetGrowScale(), 0);
    b.Update(2.5f);
    for (int i = 0; i < 120 && b.IsGrowing(); i++) b.Update(1.0f / 60);
    EXPECT_FALSE(b.IsGrowing());
    EXPECT_FLOAT_EQ(b.GetGrowScale(), 1);
}

TEST(StoryMap, ANewGameIsAskedForAndStartsTheStoryOver) {
    TempFolder user;
    const MapPlaces m = ReadMapPlaces();
    ASSERT_EQ(m.missing, "") << "not found in the game's data";
    std::vector<std::string> script = {"wait 0.3",   "key Escape",       "wait 0.2",   "key Escape", "wait 0.2",
                                       "key Escape", "wait 0.2",         "key Escape", "wait 4",     "key Enter",
                                       "wait 1.5",   Click(m.playStory), "wait 1.5"};
    for (int i = 0; i < 30; i++) script.insert(script.end(), {"key Space", "wait 0.3", Click(m.agree), "wait 0.2"});
    script.insert(script.end(), {"wait 1", Click(m.newGame), "wait 1", "shot story_map_new_game_question", "key Escape",
                                 "wait 1.5", Click(m.newGame), "wait 1", "key Enter", "wait 3", "quit"});
    int questions = 0, highestBefore = -1, highestAfter = -1;
    bool mapAfterNo = false, introAgain = false;
    CWindow* lastTop = nullptr;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            CScreen* cur = g_pGame->GetSwitcher()->GetCurrent();
            CProfile* p = g_pGame->GetCurrentProfile();
            if (auto* map = dynamic_cast<CStoryMapScreen*>(cur); map && map->GetStack()) {
                CWindow* top = map->GetStack()->Top();
                if (top == map->GetConfirm() && top != lastTop) {
                    if (++questions == 1 && p) {
                        p->SetHighestLevel(5); // as if the player had got on
                        highestBefore = p->Progress().highestLevel;
                    }
                }
                if (questions == 1 && top == map->GetWindow() && top->IsActive()) mapAfterNo = true;
                lastTop = top;
            }
            if (questions == 2 && dynamic_cast<CIntroScreen*>(cur)) {
                introAgain = true;
                if (p) highestAfter = p->Progress().highestLevel;
            }
            return false;
        },
        90, 1.0f / 30.0f, ShotDir());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(questions, 2) << "the new-game button asks first, each time";
    EXPECT_TRUE(mapAfterNo) << "Escape answers no and the map goes on";
    EXPECT_EQ(highestBefore, 5);
    EXPECT_TRUE(introAgain) << "yes starts the story over with its intro";
    EXPECT_EQ(highestAfter, 0);
    EXPECT_EQ(MissingLookups(user.Path()), "");
}
