// The level screen through the real game: a new player goes from the main
// menu over the story map into level 1, closes the start window, takes a
// seed and plants it and waters it with the mouse; a careful player (the
// field tests' bot, acting on the live field) then breeds to the goal, the
// complete dialog counts the score up and the score it shows is the one
// stored, and the story map opens level 2. A second run loses level 1 by
// time and restarts it; a third closes the game mid-level and finds the
// level as it was left on the next start. Pictures of every stage are kept
// in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "HeadlessEngine.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/Field.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/LevelCompleteWindow.h"
#include "gameplay/LevelFailedWindow.h"
#include "gameplay/LevelStartWindow.h"
#include "gameplay/LevelTimer.h"
#include "gameplay/SeedInventory.h"
#include "gui/WindowStack.h"
#include "records/FieldBackup.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "screens/MapLevelButton.h"
#include "screens/MapWindow.h"
#include "screens/StoryMapScreen.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/level";
    std::filesystem::create_directories(dir);
    return dir;
}

// From a new player to play on level 1: the name, Play Story, the game
// intro (agreed to), level 1 on the map, the zone intro, the start window.
std::vector<std::string> ToLevelOne(const char* firstShot) {
    std::vector<std::string> s = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
                                  "wait 0.2", "key Escape", "wait 4", "key Enter", "wait 1.5", "click 150 198",
                                  "wait 1.5"};
    for (int i = 0; i < 30; i++)
        for (const char* l : {"key Space", "wait 0.3", "click 400 540", "wait 0.2"}) s.push_back(l);
    s.push_back(std::string("shot ") + firstShot);
    s.push_back("click 115 445");
    s.push_back("wait 1.5");
    for (int i = 0; i < 30; i++)
        for (const char* l : {"key Space", "wait 0.5"}) s.push_back(l);
    for (const char* l : {"wait 2", "shot level_start_window", "key Enter", "wait 1"}) s.push_back(l);
    return s;
}

// Takes a seed from slot 1, plants it in the front hole, waters it.
void PlantAndWater(std::vector<std::string>& s) {
    for (const char* l : {"click 159 572", "wait 0.3", "click 390 503", "wait 2", "click 633 570", "wait 0.2",
                          "move 390 470", "wait 0.3", "down", "wait 0.5", "shot level_watering", "up", "wait 0.3",
                          "click 633 570", "wait 0.5"})
        s.push_back(l);
}

// These players have switched the hints off (the hints' own course is
// played in TutorialRunTest).
void HintsOff() {
    if (CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr) p->Progress().showTutorial = 0;
}

CGameplayScreen* Level() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

int PlantsOnField(CField* f) {
    int n = 0;
    for (int k = 1; k <= CField::kHoles; k++)
        if (f->GetHole(k) && f->GetHole(k)->GetPlant()) n++;
    return n;
}

} // namespace

TEST(LevelScreen, NewPlayerWinsLevelOneAndTheMapOpensLevelTwo) {
    TempFolder user;
    const std::string shots = ShotDir();
    std::vector<std::string> script = ToLevelOne("level_story_map");
    PlantAndWater(script);
    script.push_back("shot level_planted");
    script.push_back("wait 45");
    for (int i = 0; i < 20; i++) {
        script.push_back("wait 1");
        script.push_back("key Enter");
    }
    for (const char* l : {"wait 4", "shot level_map_after_win", "quit"}) script.push_back(l);

    bool startShown = false, played = false, plantedByMouse = false, completeShown = false, backOnMap = false;
    int seedsBefore = -1, seedsAfter = -1, shownScore = -1, storedScore = -2, highest = 0;
    int level2Visible = -1;
    std::unique_ptr<fieldtest::Bot> bot;
    CField* botField = nullptr;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            HintsOff();
            if (CGameplayScreen* s = Level(); s && s->GetField()) {
                CField* f = s->GetField();
                if (s->GetStack()->Contains(static_cast<CWindow*>(s->GetStartWindow()))) startShown = true;
                if (startShown && !s->IsStartPending() && seedsBefore < 0) seedsBefore = f->Inventory().Bar().Total();
                if (seedsBefore >= 0 && !plantedByMouse && PlantsOnField(f) == 1) {
                    plantedByMouse = true;
                    seedsAfter = f->Inventory().Bar().Total();
                }
                // After the mouse's planting a careful player takes over.
                if (plantedByMouse && !completeShown && f->active && !f->IsGoalReached()) {
                    if (botField != f) {
                        bot = std::make_unique<fieldtest::Bot>(*f);
                        botField = f;
                    }
                    bot->Step();
                    s->GetPanel()->SyncSeedSlots();
                    // The careful player also runs the days on, as the
                    // speed-up does: the plants grow, the clock waits.
                    f->Clock().running = false;
                    f->Clock().speedFactor = 20;
                    played = true;
                }
                CLevelCompleteWindow* w = s->GetCompleteWindow();
                if (w && s->GetStack()->Contains(w)) {
                    completeShown = true;
                    if (w->GetTickTimer() < 0 && shownScore < 0) {
                        shownScore = w->GetShownScore();
                        storedScore = g_pGame->GetCurrentProfile()->Progress().score;
                    }
                }
            }
            if (auto* map = dynamic_cast<CStoryMapScreen*>(g_pGame->GetSwitcher()->GetCurrent());
                map && completeShown && map->GetWindow()) {
                backOnMap = true;
                highest = g_pGame->GetCurrentProfile()->Progress().highestLevel;
                CMapLevelButton* b2 = map->GetWindow()->GetLevelButton(2);
                level2Visible = b2 && b2->bVisible ? 1 : 0;
            }
            return false;
        },
        200, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(startShown);
    EXPECT_TRUE(plantedByMouse);
    EXPECT_EQ(seedsAfter, seedsBefore - 1) << "the planted seed came from the bar";
    EXPECT_TRUE(played);
    ASSERT_TRUE(completeShown);
    EXPECT_EQ(shownScore, storedScore) << "the score shown is the score stored";
    EXPECT_GT(storedScore, 0);
    EXPECT_TRUE(backOnMap);
    EXPECT_EQ(highest, 2);
    EXPECT_EQ(level2Visible, 1);
}

TEST(LevelScreen, LosingByTimeShowsTheReasonAndRestartsTheLevel) {
    TempFolder user;
    const std::string shots = ShotDir();
    std::vector<std::string> script = ToLevelOne("lose_story_map");
    for (const char* l : {"wait 3", "shot level_failed", "key Enter", "wait 3", "shot level_restarted", "quit"})
        script.push_back(l);
    bool timeCut = false, failedShown = false, restarted = false;
    std::string reason;
    float elapsedAfter = -1;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            HintsOff();
            CGameplayScreen* s = Level();
            if (!s || !s->GetField()) return false;
            CField* f = s->GetField();
            if (!timeCut && !s->IsStartPending() && f->active) {
                f->Clock().SetTime(f->Clock().Limit() - 0.01f, f->Clock().Limit());
                timeCut = true;
            }
            if (CLevelFailedWindow* w = s->GetFailedWindow(); w && s->GetStack()->Contains(w)) {
                failedShown = true;
                reason = w->GetReasonText();
            }
            if (failedShown && !s->GetStack()->Contains(s->GetFailedWindow()) && s->IsStartPending()) {
                restarted = true;
                elapsedAfter = g_pGame->GetCurrentFieldBackup()->elapsed;
            }
            return false;
        },
        200, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(timeCut);
    EXPECT_TRUE(failedShown);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(restarted) << "the level starts again from its template";
    EXPECT_FLOAT_EQ(elapsedAfter, 0.0f);
}

TEST(LevelScreen, ClosingMidLevelKeepsTheLevelForTheNextStart) {
    TempFolder user;
    const std::string shots = ShotDir();
    std::vector<std::string> script = ToLevelOne("close_story_map");
    PlantAndWater(script);
    script.push_back("quit");
    int plantedHoles = 0;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            HintsOff();
            if (CGameplayScreen* s = Level(); s && s->GetField()) plantedHoles = PlantsOnField(s->GetField());
            return false;
        },
        200, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(plantedHoles, 1);

    // The next start: the player's level 1 holds the plant and has been played.
    int savedPlants = -1;
    bool played = false;
    status = RunGameHeadless(
        GameMainEntry, {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape", "wait 0.2",
                        "key Escape", "wait 4", "quit"},
        user.Path(),
        [&](HGE*, int) {
            if (!g_pGame || !g_pGame->GetCurrentProfile()) return false;
            CFieldBackup* b = g_pGame->GetFieldBackup(1, false);
            if (!b) return false;
            savedPlants = 0;
            for (int k = 1; k <= CFieldBackup::kHoles; k++)
                if (b->Hole(k)->plant.plantIndex >= 0) savedPlants++;
            played = b->IsPlayed();
            return false;
        },
        60, 1.0f / 30.0f);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(savedPlants, 1);
    EXPECT_TRUE(played);
}
