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

#include "DataPlaces.h"
#include "FieldTestSupport.h"
#include "HeadlessEngine.h"
#include "LevelRunSupport.h"
#include "ScriptRunner.h"
#include "app/Cursor.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelCompleteWindow.h"
#include "gameplay/dialogs/LevelFailedWindow.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/SeedInfoPanel.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/panel/ToolButton.h"
#include "gameplay/panel/ToolCursor.h"
#include "gui/WindowStack.h"
#include "plants/Plant.h"
#include "records/FieldBackup.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "screens/maps/MapLevelButton.h"
#include "screens/maps/MapWindow.h"
#include "screens/maps/StoryMapScreen.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/level";
    std::filesystem::create_directories(dir);
    return dir;
}

using levelrun::ToLevelOne;

// Level 1's places the runs click where the game's data puts them: the seed
// bar's first two slots, the tools, the front row's middle hole and the one
// right of it.
struct LevelPlaces {
    CPlace slot1, slot2, water, poll, spray, middle, right;
    std::string missing;
};

LevelPlaces ReadLevelPlaces() {
    LevelPlaces l;
    CDataPlaces places;
    l.slot1 = places.SeedSlot(1);
    l.slot2 = places.SeedSlot(2);
    l.water = places.Tool("Water");
    l.poll = places.Tool("Poll");
    l.spray = places.Tool("Insect");
    l.middle = places.Hole(1, 7);
    l.right = places.Hole(1, 8);
    l.missing = places.Missing();
    return l;
}

// Takes a seed from slot 1, plants it in the front hole, waters it.
void PlantAndWater(std::vector<std::string>& s) {
    const LevelPlaces l = ReadLevelPlaces();
    EXPECT_EQ(l.missing, "") << "not found in the game's data";
    s.insert(s.end(), {Click(l.slot1), "wait 0.3", Click(l.middle), "wait 2", Click(l.water), "wait 0.2",
                       Move(l.middle.Raised(30)), "wait 0.3", "down", "wait 0.5", "shot level_watering", "up",
                       "wait 0.3", Click(l.water), "wait 0.5"});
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
    std::unique_ptr<CLevelPlayer> bot;
    CField* botField = nullptr;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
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
                if (plantedByMouse && !completeShown && f->IsActive() && !f->IsGoalReached()) {
                    if (botField != f) {
                        bot = std::make_unique<CLevelPlayer>(*f);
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
                    // The dialog once it has counted.
                    if (auto* sink = dynamic_cast<IScriptSink*>(h); sink && w->GetTickTimer() < 0 && shownScore < 0)
                        sink->ScriptShot("level_complete_done");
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
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

TEST(LevelScreen, LosingByTimeShowsTheReasonAndRestartsTheLevel) {
    TempFolder user;
    const std::string shots = ShotDir();
    // Level 1 of a player in the main menu, its start window closed.
    std::vector<std::string> script = levelrun::ToTheMenu();
    for (const char* l :
         {"wait 6", "key Enter", "wait 4", "shot level_failed", "key Enter", "wait 3", "shot level_restarted", "quit"})
        script.push_back(l);
    bool sent = false, timeCut = false, failedShown = false, restarted = false;
    std::string reason;
    float elapsedAfter = -1;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) sent = levelrun::GoStoryLevel(1);
            CGameplayScreen* s = Level();
            if (!s || !s->GetField()) return false;
            CField* f = s->GetField();
            if (!timeCut && !s->IsStartPending() && f->IsActive()) {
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
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

TEST(LevelScreen, ClosingMidLevelKeepsTheLevelForTheNextStart) {
    TempFolder user;
    const std::string shots = ShotDir();
    // Level 1 of a player in the main menu, its start window closed.
    std::vector<std::string> script = levelrun::ToTheMenu();
    for (const char* l : {"wait 6", "key Enter", "wait 1"}) script.push_back(l);
    PlantAndWater(script);
    script.push_back("quit");
    bool sent = false;
    int plantedHoles = 0;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) sent = levelrun::GoStoryLevel(1);
            if (CGameplayScreen* s = Level(); s && s->GetField()) plantedHoles = PlantsOnField(s->GetField());
            return false;
        },
        200, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(plantedHoles, 1);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";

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
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

// Level 1 played into the night and left, by closing the program or by the
// level's menu and its Quit, opens again at that hour of the night at the
// next start, not at the morning of a new level.
TEST(LevelScreen, ALevelLeftAtNightOpensAtNight) {
    CPlace quit;
    {
        CDataPlaces places;
        quit = places.Control("Window.Options", "Button.Quit");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "left by the level's menu" : "the program closed");
        TempFolder user;
        std::vector<std::string> script = levelrun::ToTheMenu();
        for (const char* l : {"wait 6", "key Enter", "wait 90", "quit"}) script.push_back(l);
        bool sent = false;
        int step = 0; // 1: the menu asked for, 2: its Quit pressed, 3: released, 4: closed
        float leftAt = -1, leftLight = -1, since = 0;
        int status = RunGameHeadless(
            GameMainEntry, script, user.Path(),
            [&](HGE* h, int) {
                auto* sink = dynamic_cast<IScriptSink*>(h);
                if (!sent) sent = levelrun::GoStoryLevel(1);
                since += 1.0f / 30.0f;
                CGameplayScreen* s = Level();
                switch (step) {
                case 0: // late in the evening the player goes
                    if (!s || !s->GetField() || s->IsStartPending() || !s->GetField()->IsActive()) return false;
                    leftAt = s->GetField()->Sky().Hour();
                    leftLight = s->GetField()->Sky().GetDaylight();
                    if (leftAt <= 21) return false;
                    if (!byMenu) {
                        sink->ScriptQuit();
                        step = 4;
                        return false;
                    }
                    sink->ScriptKey(HGEK_ESCAPE, true);
                    sink->ScriptKey(HGEK_ESCAPE, false);
                    step = 1;
                    since = 0;
                    return false;
                case 1:
                    if (since < 1.5f) return false;
                    sink->ScriptMouseMove(quit.CentreX(), quit.CentreY());
                    sink->ScriptKey(HGEK_LBUTTON, true);
                    step = 2;
                    return false;
                case 2:
                    sink->ScriptKey(HGEK_LBUTTON, false);
                    step = 3;
                    return false;
                case 3: // at the main menu the program closes
                    if (!dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) return false;
                    sink->ScriptQuit();
                    step = 4;
                    return false;
                }
                return false;
            },
            150, 1.0f / 30.0f);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(step, 4) << "the level was played into the night and left: " << leftAt;
        ASSERT_EQ(leftLight, 0.0f) << "night at " << leftAt;

        // The next start: level 1 again.
        bool again = false;
        float openedAt = -1, openedLight = -1;
        status = RunGameHeadless(
            GameMainEntry,
            {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
             "wait 6", std::string("shot level_reopened_at_night") + (byMenu ? "_menu" : ""), "quit"},
            user.Path(),
            [&](HGE*, int) {
                CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                if (!again && p && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) {
                    g_pGame->SetGameMode(CGame::MODE_STORY);
                    g_pGame->SetCurrentLevel(1);
                    g_pGame->GoGameplay();
                    again = true;
                }
                if (CGameplayScreen* s = Level(); s && s->GetField() && openedAt < 0) {
                    openedAt = s->GetField()->Sky().Hour();
                    openedLight = s->GetField()->Sky().GetDaylight();
                }
                return false;
            },
            60, 1.0f / 30.0f, ShotDir());
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(openedAt, leftAt, 0.05f);
        EXPECT_EQ(openedLight, 0.0f) << "night again";
    }
}

// The scene record that dresses a level names the zone its field plays
// (the crossing zone, the insects' kind): a zone-1 level dressed by a record
// of zone 4 plays zone 4.
TEST(LevelScreen, TheSceneRecordNamesTheZoneTheFieldPlays) {
    TempFolder user;
    std::vector<std::string> script = levelrun::ToTheMenu();
    for (const char* l : {"wait 5", "quit"}) script.push_back(l);
    bool sent = false;
    int fieldZone = -1, insectsZone = -1;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent && (sent = levelrun::GoStoryLevel(2))) {
                const CFieldBackup* state = g_pGame->GetFieldBackup(2, false);
                if (CSceneRecord* scene = state ? g_pGame->GetSceneRecord(1, state->sceneVariant) : nullptr)
                    scene->zone = 4;
            }
            CGameplayScreen* s = Level();
            if (s && s->GetField() && fieldZone < 0 && g_pGame->GetCurrentLevel() == 2 && s->IsStartPending()) {
                fieldZone = s->GetField()->Zone();
                insectsZone = s->GetField()->GetHole(1)->InsectsEffect()->zone;
            }
            return false;
        },
        40, 1.0f / 30.0f);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fieldZone, 4);
    EXPECT_EQ(insectsZone, 4);
}

// A person's quick click, pressed and released between two frames, acts as a
// click: with the can taken, one such click on a thirsty plant waters it.
TEST(LevelScreen, AQuickClickWithTheCanWatersAThirstyPlant) {
    TempFolder user;
    const LevelPlaces l = ReadLevelPlaces();
    ASSERT_EQ(l.missing, "") << "not found in the game's data";
    // Level 1 of a player in the main menu, its start window closed; a seed
    // from slot 1 planted in the front row's middle hole.
    std::vector<std::string> script = levelrun::ToTheMenu();
    script.insert(script.end(), {"wait 6", "key Enter", "wait 1", Click(l.slot1), "wait 0.3", Click(l.middle), "wait 2",
                                 "wait 60", "quit"});
    bool sent = false;
    int phase = 0, hole = 0, frames = 0;
    bool thirsty = false, heldCan = false, watered = false;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
            if (!sent) sent = levelrun::GoStoryLevel(1);
            CGameplayScreen* s = Level();
            auto* sink = dynamic_cast<IScriptSink*>(h);
            if (!s || !s->GetField() || !sink || s->IsStartPending()) return false;
            CField* f = s->GetField();
            frames++;
            switch (phase) {
            case 0: // the planted plant made thirsty
                for (int n = 1; n <= CField::kHoles && !hole; n++)
                    if (f->GetHole(n) && f->GetHole(n)->GetPlant()) hole = n;
                if (!hole) return false;
                f->ScheduleThirst(hole, 0.05f);
                phase = 1;
                break;
            case 1: // thirsty: the can taken with an ordinary click
                if (!f->GetHole(hole)->IsThirsty()) return false;
                thirsty = true;
                sink->ScriptMouseMove(l.water.CentreX(), l.water.CentreY());
                sink->ScriptKey(HGEK_LBUTTON, true);
                phase = 2;
                break;
            case 2:
                sink->ScriptKey(HGEK_LBUTTON, false);
                phase = 3;
                break;
            case 3: // over the plant, one quick click: press and release in one frame
                heldCan = s->GetPanel()->GetToolCursor()->GetHeldKind() == CToolButton::KIND_WATER;
                sink->ScriptMouseMove(l.middle.Raised(30).CentreX(), l.middle.Raised(30).CentreY());
                sink->ScriptKey(HGEK_LBUTTON, true);
                sink->ScriptKey(HGEK_LBUTTON, false);
                frames = 0;
                phase = 4;
                break;
            case 4:
                if (frames < 10) return false;
                watered = !f->GetHole(hole)->IsThirsty();
                return true;
            }
            return false;
        },
        120, 1.0f / 30.0f);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(thirsty) << "the plant became thirsty";
    EXPECT_TRUE(heldCan) << "the can was taken";
    EXPECT_TRUE(watered) << "one quick click watered the thirsty plant";
}

// The panel's judging parts through the real game: hovering a seed names it
// in the seed information panel; with pollen taken from one plant the
// cursor carries its flower and, over another plant, shows the cross
// result with the bonus that plant carries; pollinating takes the bonus
// (here one more day); a taken speed-up bonus adds a charge; the insect
// spray highlights an insect flying in, sprays it while pressed and lets
// it fall when let go.
TEST(LevelScreen, SeedInfoCrossResultBonusAndCarriedFlower) {
    TempFolder user;
    const std::string shots = ShotDir();
    // Level 1 of a player in the main menu, its start window closed.
    std::vector<std::string> script = levelrun::ToTheMenu();
    for (const char* l : {"wait 6", "key Enter", "wait 1"}) script.push_back(l);
    const LevelPlaces l = ReadLevelPlaces();
    ASSERT_EQ(l.missing, "") << "not found in the game's data";
    // Between the holes, and in the sky, where the hand shows what it holds.
    const CPlace betweenHoles = CPlace::Point(470, 420), sky = CPlace::Point(470, 300);
    script.insert(script.end(),
                  {Click(l.slot1), "wait 0.3", Click(l.middle), "wait 0.5", Move(l.slot2), "wait 0.4",
                   "shot panel_seed_info", Click(l.slot2), "wait 0.3", Move(betweenHoles), "wait 0.2",
                   "shot panel_seed_in_hand", Click(l.right), "wait 2",
                   // The pollination tool, pollen from the first plant, over the second.
                   Click(l.poll), "wait 0.3", Move(l.middle.Raised(30)), "wait 0.3", Click(l.middle.Raised(30)),
                   "wait 0.4", Move(sky), "wait 0.4", "shot panel_carried_flower", Move(l.right.Raised(32)), "wait 0.5",
                   "shot panel_cross_result", Click(l.right.Raised(32)), "wait 2", "shot panel_bonus_taken",
                   // The insect spray pressed over a plant, then let go.
                   Click(l.spray), "wait 0.1", Move(l.right.Raised(6)), "wait 0.4", "down", "wait 0.3",
                   "shot panel_spray", "up", "wait 0.3", "quit"});

    std::string hoveredName;
    int hoveredShown = -2;
    bool meterShown = false, grown = false, flowerCarried = false, crossShown = false, bonusSprite = false;
    bool tookBonus = false;
    int chargesBefore = -1, chargesAfter = -1;
    float sprayTilt = 0, sprayTiltAfter = 1;
    bool insectsSent = false, hoveredBug = false, sprayedOne = false, releasedAfter = false;
    float limitBefore = -1, limitAfter = -1;
    std::string crossText;
    bool sent = false;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) sent = levelrun::GoStoryLevel(1);
            CGameplayScreen* s = Level();
            if (!s || !s->GetField() || s->IsStartPending()) return false;
            CField* f = s->GetField();
            CControlPanel* panel = s->GetPanel();
            auto* bonuses = dynamic_cast<CBonusManager*>(&f->Bonuses());
            if (!panel || !bonuses) return false;
            CToolCursor* cursor = panel->GetToolCursor();
            if (cursor->hoveredSeed == 1 && hoveredShown < 0) {
                hoveredShown = panel->GetSeedInfo()->GetShown();
                hoveredName = panel->GetSeedInfo()->GetNameLine();
                meterShown = panel->GetSeedInfo()->IsMeterShown();
            }
            CFieldHole* a = f->GetHole(7);
            CFieldHole* b = f->GetHole(8);
            if (!grown && a->GetPlant() && b->GetPlant()) {
                // Every roll gives one more day; both plants come into flower.
                bonuses->SetEnabled(true);
                for (int k = 1; k <= 4; k++) bonuses->Get(k)->weight = k == CBonusManager::kPlusDay ? 100 : 0;
                a->GetPlant()->Grow(300);
                b->GetPlant()->Grow(300);
                grown = true;
                // A taken TimeControl is one more use of the speed-up.
                chargesBefore = panel->GetCharges();
                bonuses->Get(CBonusManager::kTimeControl)->Activate(true, false);
                chargesAfter = panel->GetCharges();
            }
            float mx = 0, my = 0;
            hge->Input_GetMousePos(&mx, &my);
            if (cursor->GetFlower() && cursor->GetPollen() >= 0 && mx == 470 && my == 300 &&
                g_pCursor->GetCurrent() == cursor)
                flowerCarried = true;
            const int under = f->GetHoleAt(mx, my, 2.5f);
            if (CCrossResult* c = panel->GetCrossResult(); c && c->bVisible && !crossShown && under == 8) {
                crossShown = true;
                bonusSprite = c->bonusSprite != nullptr;
                char text[16];
                c->Format(text, sizeof(text));
                crossText = text;
                limitBefore = f->Clock().Limit();
            }
            if (cursor->GetHeldKind() == CToolButton::KIND_INSECT) {
                // Insects fly in to the second plant as the spray is taken.
                if (!insectsSent) {
                    b->SetInsects(true);
                    insectsSent = true;
                }
                CInsectsEffect* bugs = b->InsectsEffect();
                if (hge->Input_GetKeyState(HGEK_LBUTTON)) {
                    sprayTilt = cursor->tilt;
                    if (bugs->Held()) sprayedOne = true;
                } else if (sprayTilt != 0) {
                    sprayTiltAfter = cursor->tilt;
                    releasedAfter = bugs->Held() == nullptr;
                } else if (bugs->Hovered()) {
                    hoveredBug = true;
                } else {
                    // The insects fly in on paths drawn by chance:
                    // the pointer follows the first one until it is pressed.
                    for (int k = 0; k < bugs->Count(); k++)
                        if (CInsect* i = bugs->GetInsect(k); i && i->alive && !i->IsDying()) {
                            hge->Input_SetMousePos(i->x, i->y);
                            break;
                        }
                }
            }
            if (crossShown && b->PollenIndex() >= 0) {
                tookBonus = bonuses->HoleKind(8) == 0;
                limitAfter = f->Clock().Limit();
            }
            return false;
        },
        200, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hoveredShown, 1) << "the hovered slot's plant is shown";
    EXPECT_FALSE(hoveredName.empty());
    EXPECT_TRUE(meterShown) << "story levels show the magic meter";
    EXPECT_TRUE(grown);
    EXPECT_EQ(chargesAfter, chargesBefore + 1);
    EXPECT_TRUE(flowerCarried) << "the pollination tool carries the flower";
    ASSERT_TRUE(crossShown) << "over the second plant";
    EXPECT_TRUE(bonusSprite) << "the plant's bonus is drawn with the cross result";
    EXPECT_EQ(crossText.substr(0, 1).find_first_of("+-"), 0u) << crossText;
    EXPECT_TRUE(tookBonus);
    EXPECT_NEAR(limitAfter - limitBefore, 24.0f, 0.01f) << "one more day, fed in over a second";
    EXPECT_NEAR(sprayTilt, -20.0f * 3.14159265f / 180.0f, 1e-4f) << "the spray tilts while pressed";
    EXPECT_EQ(sprayTiltAfter, 0.0f);
    EXPECT_TRUE(hoveredBug) << "the insect under the held spray is highlighted";
    EXPECT_TRUE(sprayedOne) << "the press sprays it";
    EXPECT_TRUE(releasedAfter) << "the release lets it fall";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

// The seed bar through the real game, by the mouse: a click takes one seed,
// a click on an empty slot moves the rest of that plant's seeds there with
// it, another plant's slot refuses the seed, and a right click puts it back.
TEST(LevelScreen, TheSeedBarTakesMovesAndRefusesSeedsByTheMouse) {
    TempFolder user;
    const std::string shots = ShotDir();
    std::vector<std::string> script = ToLevelOne();
    // Slot k (from 0) lies at x = 159 + 37 k.
    for (const char* l : {"click 159 572", "wait 0.3", "click 307 572", "wait 0.3", "shot seedbar_moved",
                          "click 307 572", "wait 0.3", "click 196 572", "wait 0.3", "move 250 450", "wait 0.3",
                          "shot seedbar_carried", "click 250 450 right", "wait 0.3", "shot seedbar_put_back", "quit"})
        script.push_back(l);

    // Every state the bar and the hand went through, in order.
    std::vector<std::string> states;
    CSlotRecord first;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            HintsOff();
            CGameplayScreen* s = Level();
            if (!s || !s->GetField() || s->IsStartPending() || !s->GetPanel()) return false;
            const CSlotList& bar = s->GetField()->Inventory().Bar();
            if (states.empty()) first = CSlotRecord{bar.GetIndex(0), bar.GetCount(0)};
            std::string state;
            for (int i = 0; i < 5; i++) state += bar.GetCount(i) > 0 ? std::to_string(bar.GetCount(i)) + " " : "- ";
            state += "hand " + std::to_string(s->GetPanel()->GetToolCursor()->GetHeldSeed());
            if (states.empty() || states.back() != state) states.push_back(state);
            return false;
        },
        200, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    ASSERT_GE(first.plantIndex, 0);
    ASSERT_EQ(first.count, 3) << "level 1 starts with three seeds of each start plant";
    const std::string a = std::to_string(first.plantIndex);
    // Slots 2 and 3 hold the other start plants; slot 4 (x 270) stays empty.
    const std::vector<std::string> expected = {
        "3 3 3 - - hand -1",   // as the level starts
        "2 3 3 - - hand " + a, // one seed taken
        "- 3 3 - 3 hand -1",   // dropped on slot 5: the other two came along
        "- 3 3 - 2 hand " + a, // taken again; slot 2 refuses it, so nothing changes
        "- 3 3 - 3 hand -1",   // the right click put it back
    };
    EXPECT_EQ(states, expected);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
