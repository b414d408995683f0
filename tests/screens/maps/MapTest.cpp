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

#include <SDL_image.h>

#include "DataPlaces.h"
#include "FakeEngine.h"
#include "FieldTestSupport.h"
#include "HeadlessEngine.h"
#include "PngShot.h"
#include "RealGame.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gui/ConfirmWindow.h"
#include "gui/ControlFactory.h"
#include "gui/GuiPicture.h"
#include "gui/WindowStack.h"
#include "hgecolor.h"
#include "hgeparticle.h"
#include "records/GameData.h"
#include "saves/Profile.h"
#include "screens/intro/IntroScreen.h"
#include "screens/maps/MapClouds.h"
#include "screens/maps/MapFreeTitle.h"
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
                        CMapLevelButton* b = w->GetLevelButton(l);
                        const float h = b->GetHalfSize();
                        // The layout gives the button's corner; it grows about its centre.
                        const float cx = layout->buttonX[l - 1] + (b->rect.x2 - b->rect.x1) / 2,
                                    cy = layout->buttonY[l - 1] + (b->rect.y2 - b->rect.y1) / 2;
                        marks.push_back({cx - h, cy - h, cx + h, cy + h});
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

// A player at the last level sees every marker open, each at its place of
// the layout (its corner there), and the path drawn on the map runs through
// the markers in the order of the levels.
TEST(StoryMap, ThePathRunsThroughEveryMarkerInOrder) {
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 70, false);
    const MapPlaces m = ReadMapPlaces();
    ASSERT_EQ(m.missing, "") << "not found in the game's data";
    // The pointer then rests in the map's corner, over no marker.
    std::vector<std::string> script = {"wait 0.3", "key Escape",
                                       "wait 0.2", "key Escape",
                                       "wait 0.2", "key Escape",
                                       "wait 0.2", "key Escape",
                                       "wait 4",   Click(m.playStory),
                                       "wait 4",   "move 790 590",
                                       "wait 1",   "shot story_map_all_levels",
                                       "quit"};
    std::vector<std::string> misplaced;
    int openLevels = 0;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE*, int) {
            auto* map = dynamic_cast<CStoryMapScreen*>(g_pGame->GetSwitcher()->GetCurrent());
            if (!map || !map->GetWindow() || openLevels) return false;
            CMapWindow* w = map->GetWindow();
            const CMapLayout* layout = g_pGame->GetMapLayout();
            for (int l = 1; l <= w->GetLevelCount(); l++) {
                CMapLevelButton* b = w->GetLevelButton(l);
                if (!b || !b->bVisible) continue;
                openLevels++;
                if (b->rect.x1 != w->GetX() + layout->buttonX[l - 1] || b->rect.y1 != w->GetY() + layout->buttonY[l - 1])
                    misplaced.push_back(std::to_string(l));
            }
            return false;
        },
        60, 1.0f / 30.0f, ShotDir());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(openLevels, 70);
    EXPECT_TRUE(misplaced.empty()) << "not at the layout's corner: level " << misplaced.front();

    // The map's own picture under the markers: the path's sand at every
    // marker's centre and halfway between the markers of two levels in a row
    // of one zone.
    CGameData data;
    ASSERT_TRUE(data.Load(fieldtest::StagePath("gamedata.dat").c_str()));
    SDL_Surface* raw = IMG_Load(fieldtest::StagePath("textures/map_background.png").c_str());
    ASSERT_TRUE(raw);
    SDL_Surface* bg = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(bg);
    auto sandAt = [&](float x, float y) {
        const uint32_t c = static_cast<const uint32_t*>(bg->pixels)[int(y) * (bg->pitch / 4) + int(x)];
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        return std::abs(r - 0xC9) < 24 && std::abs(g - 0xB0) < 24 && std::abs(b - 0x7A) < 24;
    };
    const float half = 25.0f / 2; // "Window.Map.FieldButton" w and h
    std::vector<std::string> off;
    for (int l = 1; l <= 70; l++) {
        const float x = data.Map()->buttonX[l - 1] + half, y = data.Map()->buttonY[l - 1] + half;
        if (!sandAt(x, y)) off.push_back("level " + std::to_string(l));
        if (l % 10 == 0) continue;
        const float nx = data.Map()->buttonX[l] + half, ny = data.Map()->buttonY[l] + half;
        if (!sandAt((x + nx) / 2, (y + ny) / 2)) off.push_back("from " + std::to_string(l) + " to " + std::to_string(l + 1));
    }
    SDL_FreeSurface(bg);
    EXPECT_TRUE(off.empty()) << off.size() << " places off the path, first: " << off.front();
}

// The clouds are first placed in the band of "clouds_y1" to "clouds_y2"; their
// layer then lies at the window's origin, and a cloud that drifts off and
// comes back takes a height in the band of the same size from the window's top.
TEST(MapClouds, CloudsThatComeBackTakeTheWindowsBand) {
    TempFolder dir;
    WriteFileText(dir.File("map.ini"), "[Window.Map]\nx = 0\ny = 40\nclouds_num = 40\nclouds_speed_min = 5\n"
                                       "clouds_speed_max = 9\nclouds_y1 = 300\nclouds_y2 = 340\n");
    CFakeEngineScope fake;
    g_Settings.Registry().SetFilesForTest({{"map", dir.File("map.ini")}});
    g_Settings.Registry().Load("");
    CMapLayout layout{};
    layout.levelCount = 1;
    layout.zoneCount = 1;
    {
        CMapWindow w(CMapWindow::MODE_STORY, &layout, nullptr);
        auto* clouds = w.GetCtrl<CMapClouds>(CMapWindow::ID_CLOUDS);
        ASSERT_TRUE(clouds);
        ASSERT_EQ(clouds->GetClouds().size(), 40u);
        for (const CMapClouds::Cloud& c : clouds->GetClouds()) EXPECT_TRUE(c.y >= 300 && c.y <= 340) << c.y;
        EXPECT_FLOAT_EQ(clouds->rect.y1, 40);
        EXPECT_FLOAT_EQ(clouds->rect.y2, 80);
        clouds->Update(1000); // every cloud has drifted off the map and come back
        for (const CMapClouds::Cloud& c : clouds->GetClouds()) EXPECT_TRUE(c.y >= 40 && c.y <= 80) << c.y;
    }
    g_Settings.Registry().SetFilesForTest({});
}

// The free-gardening map's title after a restart: its colour ramps from the
// restart on, through the mask's delay; once the sweep begins the sparkles
// fire below the title's top left and then ride the mask along the title's
// top edge.
TEST(MapFreeTitle, TheColourRampsFromTheRestartAndTheSparklesRideTheMask) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    CMapFreeTitle title(CMapWindow::ID_FREE_TITLE);
    ASSERT_NE(title.GetParticles(), nullptr);
    title.rect.Set(270, 58, 270 + title.rect.x2, 58 + title.rect.y2);
    const hgeColorRGB start(g_Settings.GetColor("Window.Map", "free_title_col_start", "FFFFFD5C"));
    const hgeColorRGB end(g_Settings.GetColor("Window.Map", "free_title_col_end", "FF780000"));
    const float colourTime = g_Settings.GetFloat("Window.Map", "free_title_color_timer", 1.25f);
    const float delay = g_Settings.GetFloat("Window.Map", "free_title_mask_delay", 0.35f);
    ASSERT_GT(delay, 0.1f);
    title.Restart();
    EXPECT_EQ(title.GetHighlightColor(), start.GetHWColor());
    const float dt = 0.05f;
    float t = 0;
    bool sawDelay = false, sawSweep = false;
    for (int i = 0; i < 40; i++) {
        title.Update(dt);
        t += dt;
        const float f = std::min(t, colourTime) / colourTime;
        EXPECT_EQ(title.GetHighlightColor(), (start + (end - start) * f).GetHWColor()) << "at " << t;
        if (title.GetMaskTimer() < 0) {
            sawDelay = true;
            continue;
        }
        if (!sawSweep) {
            // A picture of the title a moment into its sweep, on black.
            for (int k = 0; k < 6; k++) title.Update(dt);
            t += 6 * dt;
            std::vector<DWORD> px(800 * 600);
            if (HTARGET target = hge->Target_Create(800, 600, false)) {
                hge->Gfx_BeginScene(target);
                hge->Gfx_Clear(0xFF000000);
                title.Render();
                hge->Gfx_EndScene();
                hge->Gfx_ReadPixels(target, 0, 0, 800, 600, px.data());
                hge->Target_Free(target);
                EXPECT_TRUE(WritePngShot(ShotDir() + "/free_title_sweep.png", 800, 600, px));
            }
        }
        sawSweep = true;
        float px, py;
        title.GetParticles()->GetPosition(&px, &py);
        EXPECT_FLOAT_EQ(px, title.rect.x1 + title.GetMaskPos()) << "at " << t;
        EXPECT_FLOAT_EQ(py, title.rect.y1) << "at " << t;
    }
    EXPECT_TRUE(sawDelay);
    EXPECT_TRUE(sawSweep);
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
