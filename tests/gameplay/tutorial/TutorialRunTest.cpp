// The tutorial through the real game: a new player goes from the game intro
// into level 1 and follows every hint the way a player does, with the mouse:
// the OK button of a hint that has one, else a click on what its arrow
// points at (a control of the panel, or a hole of the field, where the seed
// is planted, the plant watered, the pollen taken and given). Once the hints
// of level 1 are all seen the field takes input again and a careful player
// breeds to the goal. Pictures of every hint are kept in the build folder.
// The marks the hints leave are in the player's save and survive a restart
// of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "FieldTestSupport.h"
#include "HeadlessEngine.h"
#include "ImageTestUtil.h"
#include "LevelRunSupport.h"
#include "ProgramRun.h"
#include "ScriptRunner.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelCompleteWindow.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/SeedInfoPanel.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/panel/ToolCursor.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialArrow.h"
#include "gameplay/tutorial/TutorialCourse.h"
#include "gameplay/tutorial/TutorialWindow.h"
#include "gui/GuiTypewriterText.h"
#include "gui/WindowStack.h"
#include "records/GameData.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"
#include "screens/intro/IntroScreen.h"
#include "screens/maps/StoryMapScreen.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/tutorial";
    std::filesystem::create_directories(dir);
    return dir;
}

CGameplayScreen* Level() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

// The hints of level 1 in the shipped data.
const std::vector<int> kLevelOneHints = {1, 2, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 32, 33};

// The days run on as the speed-up runs them (the clock waits), so that the
// plants grow while the hints wait for them; for a frame with no hint on
// the field in play.
void RunTheDaysOn(CField* f, bool busy) {
    if (busy || !f->IsActive()) return;
    f->Clock().running = false;
    f->Clock().speedFactor = 20;
}

// The start of a run on level 2 from the main menu, for a frame hook: a
// player of level 2 with the hints on, none seen yet, goes there, and Enter
// (down in one frame, up in the next) closes its start window once the
// camera has come to rest. Step answers the level screen once play has
// begun, null before (the hook does nothing else in that frame).
struct LevelTwoWithHints {
    bool sent = false, enterDown = false;
    float since = 0;
    CGameplayScreen* Step(IScriptSink* sink, float dt) {
        if (enterDown) {
            sink->ScriptKey(HGEK_ENTER, false);
            enterDown = false;
            return nullptr;
        }
        if (!sent) {
            sent = levelrun::GoStoryLevel(2);
            if (sent) g_pGame->GetCurrentProfile()->Progress().showTutorial = 1;
            return nullptr;
        }
        CGameplayScreen* s = Level();
        if (!s || !s->GetField() || !s->GetTutorial()) return nullptr;
        if (s->IsStartPending()) {
            since += dt;
            if (since > 1) {
                sink->ScriptKey(HGEK_ENTER, true);
                enterDown = true;
                since = 0;
            }
            return nullptr;
        }
        return s;
    }
};

// Every visible empty bed planted with the zone's first plants (library
// indices 0 to 4, in turn from *next); answers how many were planted.
int FillEveryBed(CField* f, int* next) {
    int planted = 0;
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* hole = f->GetHole(n); hole && hole->visible && !hole->GetPlant())
            if (f->PlantSeed((*next)++ % 5, 0, n)) planted++;
    return planted;
}

// Follows the hints with the mouse, from the frame hook: it waits until a
// hint has settled, keeps its picture, then clicks where the hint asks.
struct HintPlayer {
    IScriptSink* sink = nullptr;
    std::string shots;
    std::vector<int> shown;         // hint numbers in the order they showed
    std::map<int, bool> okMode;     // hint -> acknowledged by its OK button
    std::map<int, int> holeOf;      // hole hints -> their hole
    std::set<int> pictured;
    int onScreen = 0;
    float shownFor = 0, lastClick = 0;
    int clicks = 0;                 // clicks on the hint on screen
    int maxClicks = 0;              // the most one hint needed
    bool buttonDown = false;
    bool missedTarget = false;      // a hint whose target point could not be found
    std::vector<int> unseenTargets; // hints whose target was not to be seen
    std::map<int, int> infoShown;   // hints at the seed information's stars -> the plant it showed
    std::vector<int> arrowsOff;     // hints at a control whose arrow ended off it

    // True while a hint is being dealt with (the field is left alone then).
    bool Step(CGameplayScreen* s, float dt) {
        CTutorial* t = s->GetTutorial();
        if (buttonDown) {
            sink->ScriptKey(HGEK_LBUTTON, false);
            buttonDown = false;
            return true;
        }
        CTutorialWindow* w = t ? t->GetWindow() : nullptr;
        if (!w || !t->IsShown() || !w->IsActive()) {
            onScreen = 0;
            return t && t->IsShown();
        }
        if (t->NumberOnScreen() != onScreen) {
            onScreen = t->NumberOnScreen();
            shown.push_back(onScreen);
            okMode[onScreen] = w->IsOkMode();
            if (w->GetTargetHole() >= 1) holeOf[onScreen] = w->GetTargetHole();
            shownFor = 0;
            clicks = 0;
        }
        shownFor += dt;
        // Until it has grown in and its text has typed itself out.
        auto* text = w->GetCtrl<CGuiTypewriterText>(CTutorialWindow::ID_TEXT);
        if (shownFor < 1.4f || (text && !text->IsDone() && shownFor < 10)) return true;
        if (!pictured.count(onScreen)) {
            pictured.insert(onScreen);
            // What the hint points at is there to be seen: its control, the
            // ring of a hole's plant lit while the field waits under the
            // hint, and the arrow of a hint answered at its target. The
            // seed information's stars are the place where it shows the
            // plant under the mouse: empty while a hint waits over them.
            CTutorialArrow* arrow = w->GetArrow();
            if (!w->IsOkMode() && (!arrow || !arrow->bVisible || GETA(arrow->GetArrowColor()) < 0x80))
                unseenTargets.push_back(onScreen);
            if (hgeGUIObject* c = w->GetTargetControl()) {
                CSeedInfoPanel* info = s->GetPanel()->GetSeedInfo();
                if (c == info->GetCtrl<hgeGUIObject>(CSeedInfoPanel::ID_METER))
                    infoShown[onScreen] = info->GetShown();
                else if (!c->bVisible)
                    unseenTargets.push_back(onScreen);
                // The arrow (at the middle of its bob) ends on the control,
                // not on one beside it.
                if (arrow && arrow->bVisible) {
                    const float half = w->GetLayoutParams().arrowLength / 2,
                                reach = std::max(w->GetLayoutParams().arrowMargin, 0.0f) + 1;
                    const float tipX = arrow->rect.x1 + arrow->GetWidth() / 2 + std::cos(arrow->GetAngle()) * half,
                                tipY = arrow->rect.y1 + arrow->GetHeight() / 2 + std::sin(arrow->GetAngle()) * half;
                    if (tipX < c->rect.x1 - reach || tipX > c->rect.x2 + reach || tipY < c->rect.y1 - reach ||
                        tipY > c->rect.y2 + reach)
                        arrowsOff.push_back(onScreen);
                }
            }
            if (CFieldHole* h = w->GetTargetHole() >= 1 ? s->GetField()->GetHole(w->GetTargetHole()) : nullptr;
                h && h->HasLivingPlant() && h->SelectionEffect()->alpha < 0.5f)
                unseenTargets.push_back(onScreen);
            sink->ScriptShot("hint_" + std::to_string(onScreen));
            return true;
        }
        // One click, and another now and then while the hint stays.
        if (clicks > 0 && shownFor - lastClick < 1.5f) return true;
        float x = 0, y = 0;
        if (!Target(s, w, &x, &y)) {
            missedTarget = true;
            return true;
        }
        sink->ScriptMouseMove(x, y);
        sink->ScriptKey(HGEK_LBUTTON, true);
        buttonDown = true;
        clicks++;
        lastClick = shownFor;
        maxClicks = std::max(maxClicks, clicks);
        return true;
    }

    // Where the hint says it is answered (its OK button, its control, the
    // point of its hole nearest the foot): what the trace tells a player.
    static bool Target(CGameplayScreen*, CTutorialWindow* w, float* x, float* y) {
        if (w->IsOkMode()) {
            hgeGUIObject* ok = w->GetCtrl<hgeGUIObject>(CTutorialWindow::ID_OK);
            if (!ok || !ok->bVisible) return false;
        }
        return w->AnswerPoint(x, y);
    }
};

} // namespace

TEST(TutorialRun, ANewPlayerFollowsEveryHintOfLevelOneAndWinsIt) {
    TempFolder user;
    const std::string shots = ShotDir();
    // The script brings the player to the start window of level 1; from
    // there the frame hook plays: the hints, the field, the complete window,
    // the map and level 2, and it ends the run.
    std::vector<std::string> script = levelrun::ToLevelOne("tutorial_story_map");
    script.push_back("wait 500");
    CPlace levelTwoOnMap;
    {
        CDataPlaces places;
        levelTwoOnMap = places.MapLevel(2);
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }

    HintPlayer player;
    player.shots = shots;
    bool introSeen = false, courseAtStart = false, inputLockedInCourse = true, courseEnded = false;
    bool completeShown = false, backOnMap = false, levelTwo = false;
    int levelMark = -1, highest = 0;
    std::set<int> seenAtEnd;
    size_t shownInLevelOne = 0;
    std::map<int, bool> unlockSound; // notices queued with the unlock sound
    std::unique_ptr<CLevelPlayer> bot;
    CField* botField = nullptr;
    float since = 0; // seconds in the current step of the hook's play
    bool keyDown = false;
    auto press = [&](int key) { // a key down now, up at the next frame
        player.sink->ScriptKey(key, true);
        keyDown = true;
    };
    const float dt = 0.04f; // the longest frame the game takes
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
            if (!player.sink) player.sink = dynamic_cast<IScriptSink*>(h);
            if (keyDown) {
                player.sink->ScriptKey(HGEK_ENTER, false);
                keyDown = false;
                return false;
            }
            since += dt;
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if (dynamic_cast<CIntroScreen*>(now)) introSeen = true;
            if (auto* map = dynamic_cast<CStoryMapScreen*>(now); map && completeShown) {
                // Back on the map: level 2, the one winning level 1 opened.
                if (!backOnMap) since = 0;
                backOnMap = true;
                if (since > 3 && since < 3.1f) {
                    player.sink->ScriptShot("tutorial_map_after_win");
                    player.sink->ScriptMouseMove(levelTwoOnMap.CentreX(), levelTwoOnMap.CentreY());
                    player.sink->ScriptKey(HGEK_LBUTTON, true);
                    player.buttonDown = true;
                } else if (player.buttonDown) {
                    player.sink->ScriptKey(HGEK_LBUTTON, false);
                    player.buttonDown = false;
                }
                return since > 30; // the map never let go
            }
            CGameplayScreen* s = Level();
            if (!s || !s->GetField() || !s->GetTutorial()) return false;
            CField* f = s->GetField();
            CProfile* p = g_pGame->GetCurrentProfile();
            // The notices queued, or on screen already.
            for (int i = 0; i < s->GetTutorial()->GetQueueCount(); i++)
                if (const CTutorialRequest& r = s->GetTutorial()->GetRequest(i); r.number >= 19 && r.number <= 22)
                    unlockSound[r.number] = r.sound != nullptr;
            if (const CTutorialRequest& r = s->GetTutorial()->LastShown();
                s->GetTutorial()->IsShown() && r.number >= 19 && r.number <= 22)
                unlockSound[r.number] = r.sound != nullptr;
            if (CLevelCompleteWindow* w = s->GetCompleteWindow(); w && s->GetStack()->Contains(w)) {
                if (!completeShown) {
                    completeShown = true;
                    levelMark = p->Progress().GetLevelMark(1);
                    for (int n = 1; n < CTutorial::kMaxEntries; n++)
                        if (s->GetTutorial()->IsSeen(n)) seenAtEnd.insert(n);
                    highest = p->Progress().highestLevel;
                    shownInLevelOne = player.shown.size();
                    since = 0;
                }
                if (since > 1) { // the score counted: Enter closes the window
                    press(HGEK_ENTER);
                    since = 0;
                }
                return false;
            }
            if (backOnMap && !levelTwo) {
                levelTwo = true;
                since = 0;
            }
            if (s->IsStartPending()) {
                // Level 2's start window, once the camera has come to rest.
                if (levelTwo && since > 1) {
                    press(HGEK_ENTER);
                    since = 0;
                }
                return false;
            }
            if (!courseAtStart && player.shown.empty()) courseAtStart = s->IsTutorialCourse();
            bool busy = player.Step(s, dt);
            // While the course runs the field takes no clicks but at the hints.
            if (s->IsTutorialCourse() && !busy && f->IsActive())
                for (int n = 1; n <= CField::kHoles; n++)
                    if (CFieldHole* hole = f->GetHole(n); hole && hole->IsMouseEnabled()) inputLockedInCourse = false;
            if (!s->IsTutorialCourse() && p->Progress().GetLevelMark(1)) courseEnded = true;
            RunTheDaysOn(f, busy);
            if (levelTwo) {
                // Done once every hint of the start of play has been seen.
                if (busy || s->GetTutorial()->GetQueueCount() != 0) since = std::min(since, 1.0f);
                return (since > 3 && !busy) || since > 60;
            }
            if (courseEnded && !busy && f->IsActive() && !f->IsGoalReached()) {
                if (botField != f) {
                    bot = std::make_unique<CLevelPlayer>(*f);
                    botField = f;
                }
                bot->Step();
                s->GetPanel()->SyncSeedSlots();
            }
            return false;
        },
        600, dt, shots);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(introSeen);
    EXPECT_TRUE(courseAtStart);
    EXPECT_TRUE(inputLockedInCourse);
    EXPECT_FALSE(player.missedTarget);
    EXPECT_TRUE(player.unseenTargets.empty())
        << "the target of hint " << player.unseenTargets.front() << " was not to be seen";
    EXPECT_TRUE(player.arrowsOff.empty())
        << "the arrow of hint " << player.arrowsOff.front() << " ends off its control";
    const std::map<int, int> infoHints = {{12, -1}, {13, -1}};
    EXPECT_EQ(player.infoShown, infoHints) << "the hints pointing at the seed information's stars, and the plant "
                                              "shown there (-1 none, nothing being under the mouse)";
    EXPECT_EQ(player.maxClicks, 1) << "every hint closes at the first click";
    std::string order;
    for (int n : player.shown) order += std::to_string(n) + " ";
    ASSERT_GE(player.shown.size(), 3u) << order;
    EXPECT_EQ(player.shown[0], 1) << order; // the first hint: take a seed
    // Each hint once.
    std::set<int> unique(player.shown.begin(), player.shown.end());
    EXPECT_EQ(unique.size(), player.shown.size()) << order;
    // The hole hints were acknowledged by clicking their holes.
    for (int n : {2, 4, 8, 9}) EXPECT_TRUE(player.holeOf.count(n)) << "hint " << n << " at a hole; shown: " << order;
    EXPECT_TRUE(courseEnded) << order;
    ASSERT_TRUE(completeShown) << order;
    EXPECT_EQ(levelMark, 1);
    for (int n : kLevelOneHints) EXPECT_TRUE(seenAtEnd.count(n)) << "hint " << n << "; shown: " << order;
    EXPECT_TRUE(backOnMap);
    EXPECT_EQ(highest, 2);

    // Level 2: winning level 1 opened free gardening and the encyclopedia;
    // their notices come at the start of play, in order, with their sound.
    ASSERT_TRUE(levelTwo);
    std::vector<int> second(player.shown.begin() + long(shownInLevelOne), player.shown.end());
    auto at = [&](int n) { return std::find(second.begin(), second.end(), n) - second.begin(); };
    for (int n : {19, 20, 25}) EXPECT_LT(at(n), long(second.size())) << "hint " << n << "; shown: " << order;
    // The book's hint belongs to free gardening, where the book is.
    EXPECT_EQ(std::count(player.shown.begin(), player.shown.end(), 24), 0) << order;
    EXPECT_LT(at(19), at(20)) << order;
    EXPECT_TRUE(player.okMode[19] && player.okMode[20]);
    EXPECT_TRUE(unlockSound[19]);
    EXPECT_TRUE(unlockSound[20]);
    EXPECT_FALSE(unlockSound.count(21) || unlockSound.count(22)) << "the designer and the bonuses are still locked";

    // The marks as the game saved them on leaving level 1.
    auto saved = std::make_unique<CSaveData>();
    ASSERT_TRUE(saved->Load((user.Path() + "/player1/save.dat").c_str()));
    for (int n : kLevelOneHints) EXPECT_TRUE(saved->progress.tutorialShown[n]) << n;
    EXPECT_EQ(saved->progress.GetLevelMark(1), 1);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

// Every bed of level 2 taken, the first plant in full flower: the hint on the
// shears, then the hint on the plant furthest from the ideal, whose ring
// lights and whose arrow shows; each closes at the first click on its
// target, the player's hints answered with the mouse as they come.
TEST(TutorialRun, AFullFieldShowsTheShearsAndThenThePlantToClear) {
    TempFolder user;
    const std::string shots = ShotDir() + "/full_field";
    std::filesystem::create_directories(shots);
    std::vector<std::string> script = levelrun::ToTheMenu();
    script.push_back("wait 300");
    HintPlayer player;
    player.shots = shots;
    LevelTwoWithHints start;
    bool filled = false;
    int planted = 0, lowest = 0;
    const float dt = 0.04f;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
            if (!player.sink) player.sink = dynamic_cast<IScriptSink*>(h);
            CGameplayScreen* s = start.Step(player.sink, dt);
            if (!s) return false;
            CField* f = s->GetField();
            const bool busy = player.Step(s, dt);
            if (!busy && f->IsActive() && !filled && s->GetTutorial()->GetQueueCount() == 0) {
                // Every bed taken with a plant of the zone's library.
                int next = 0;
                planted = FillEveryBed(f, &next);
                filled = true;
            }
            if (player.onScreen == 31 && !lowest) lowest = s->FindLowestValueHole();
            RunTheDaysOn(f, busy);
            return s->GetTutorial()->IsSeen(31) && !busy;
        },
        600, dt, shots);
    EXPECT_EQ(status, 0);
    std::string order;
    for (int n : player.shown) order += std::to_string(n) + " ";
    ASSERT_GT(planted, 0);
    const auto at = [&](int n) {
        return std::find(player.shown.begin(), player.shown.end(), n) - player.shown.begin();
    };
    ASSERT_LT(at(30), long(player.shown.size())) << "the shears hint; shown: " << order;
    ASSERT_LT(at(31), long(player.shown.size())) << "the hint on the plant to clear; shown: " << order;
    EXPECT_EQ(at(31), at(30) + 1) << order;
    EXPECT_FALSE(player.okMode[30] || player.okMode[31]) << "answered at their targets";
    EXPECT_EQ(player.holeOf[31], lowest) << "the plant furthest from the ideal";
    EXPECT_FALSE(player.missedTarget);
    EXPECT_TRUE(player.unseenTargets.empty())
        << "the target of hint " << player.unseenTargets.front() << " was not to be seen";
    EXPECT_TRUE(player.arrowsOff.empty())
        << "the arrow of hint " << player.arrowsOff.front() << " ends off its control";
    EXPECT_EQ(player.maxClicks, 1) << "every hint closes at the first click";
}

// The same full field, with something in the player's hand when the first
// plant flowers: the shears (whose button the shears' hint points at is
// hidden while they are held) or a seed taken from the bar (on its way to a
// bed, where no bed is free). The shears' hint waits while the hand is busy
// and shows once the player has put back what it held (a right click); the
// seed's own hint never points at a taken bed. Then the shears' hint and
// the plant's are answered at their targets, and the one click the player
// gives the plant with the shears clears it.
TEST(TutorialRun, AFullFieldWaitsForAFreeHandAndOneCutClearsThePlant) {
    for (const char* holding : {"shears", "seed"}) {
        SCOPED_TRACE(holding);
        TempFolder user;
        std::vector<std::string> script = levelrun::ToTheMenu();
        script.push_back("wait 300");
        HintPlayer player;
        LevelTwoWithHints start;
        bool filled = false, took = false, putBack = false, shownWhileHeld = false;
        bool plantHintAtTakenBed = false, cleared = false;
        int cutHole = 0;
        float held = 0;
        const float dt = 0.04f;
        int status = RunGameHeadless(
            GameMainEntry, script, user.Path(),
            [&](HGE* h, int) {
                if (!player.sink) player.sink = dynamic_cast<IScriptSink*>(h);
                CGameplayScreen* s = start.Step(player.sink, dt);
                if (!s) return false;
                CField* f = s->GetField();
                CTutorial* t = s->GetTutorial();
                CToolCursor* hand = s->GetPanel()->GetToolCursor();
                if (t->IsShown() && (t->NumberOnScreen() == 6 || t->NumberOnScreen() == 2))
                    if (CFieldHole* bed = f->GetHole(t->GetWindow()->GetTargetHole()); bed && bed->GetPlant())
                        plantHintAtTakenBed = true;
                if (took && !putBack && t->IsShown() && t->NumberOnScreen() == 30) shownWhileHeld = true;
                const bool busy = player.Step(s, dt);
                if (!busy && f->IsActive() && !filled && t->GetQueueCount() == 0) {
                    int next = 0;
                    FillEveryBed(f, &next);
                    filled = true;
                    return false;
                }
                if (filled && !took && !busy) {
                    // What the player takes into the hand, clicked where the panel shows it.
                    const int control =
                        std::string(holding) == "shears" ? CTutorialCourse::CTRL_KILL : CTutorialCourse::CTRL_SEED_SLOT;
                    if (hgeGUIObject* c = s->FindTutorialControl(control)) {
                        player.sink->ScriptMouseMove((c->rect.x1 + c->rect.x2) / 2, (c->rect.y1 + c->rect.y2) / 2);
                        player.sink->ScriptKey(HGEK_LBUTTON, true);
                        player.buttonDown = true;
                        took = true;
                    }
                    return false;
                }
                bool shearsAsked = false;
                for (int i = 0; i < t->GetQueueCount(); i++) shearsAsked = shearsAsked || t->GetRequest(i).number == 30;
                if (took && !putBack && !busy && hand->HoldsSomething() && shearsAsked) {
                    // It keeps what it holds a while after a plant has flowered
                    // on the full field.
                    held += dt;
                    if (held > 3) {
                        player.sink->ScriptMouseMove(400, 300);
                        player.sink->ScriptKey(HGEK_RBUTTON, true);
                        putBack = true;
                    }
                } else if (putBack && !busy) {
                    player.sink->ScriptKey(HGEK_RBUTTON, false);
                }
                if (player.onScreen == 31 && !cutHole) cutHole = t->GetWindow()->GetTargetHole();
                if (cutHole && !busy)
                    if (CFieldHole* bed = f->GetHole(cutHole); bed && (!bed->HasLivingPlant())) cleared = true;
                RunTheDaysOn(f, busy);
                return cleared && !busy;
            },
            900, dt, "");
        EXPECT_EQ(status, 0);
        std::string order;
        for (int n : player.shown) order += std::to_string(n) + " ";
        EXPECT_TRUE(took && putBack) << "the hand held the " << holding << " a while, then let go";
        EXPECT_FALSE(shownWhileHeld) << "the shears' hint waited for a free hand; shown: " << order;
        EXPECT_FALSE(plantHintAtTakenBed) << "a planting hint at a taken bed; shown: " << order;
        const auto at = [&](int n) {
            return std::find(player.shown.begin(), player.shown.end(), n) - player.shown.begin();
        };
        ASSERT_LT(at(30), long(player.shown.size())) << "the shears' hint; shown: " << order;
        EXPECT_EQ(at(31), at(30) + 1) << order;
        EXPECT_FALSE(player.missedTarget);
        EXPECT_EQ(player.maxClicks, 1) << "every hint closes at the first click";
        EXPECT_TRUE(cleared) << "the one click of the shears on hint 31's plant cleared it";
    }
}

// A new player follows level 1's hints up to the second seed (hint 6, of any
// level, seen and planted), then restarts the level from its menu (Escape,
// Restart Level, Enter to confirm). The course starts over on a fresh
// field, and its second run has a hint for each step again, the ones of any
// level too: the hand is never left holding a seed with the field locked
// and no hint to click, and the course runs to its end.
TEST(TutorialRun, ACourseStartedOverAfterTheSecondSeedHasAHintForEachStepAgain) {
    TempFolder user;
    CPlace restart;
    {
        CDataPlaces places;
        restart = places.Control("Window.Options", "Button.RestartLevel");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> script = levelrun::ToLevelOne();
    script.push_back("wait 500");
    HintPlayer player;
    enum Phase { kFirstRun, kMenu, kRestarting, kSecondRun };
    Phase phase = kFirstRun;
    size_t firstRunHints = 0;
    bool restarted = false, courseEnded = false;
    float since = 0, stuckFor = 0, longestStuck = 0;
    int keyUp = 0; // a key pressed in the last frame, let go in this one
    const float dt = 0.04f;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
            if (!player.sink) player.sink = dynamic_cast<IScriptSink*>(h);
            if (keyUp) {
                player.sink->ScriptKey(keyUp, false);
                keyUp = 0;
                return false;
            }
            auto press = [&](int key) {
                player.sink->ScriptKey(key, true);
                keyUp = key;
                since = 0;
            };
            since += dt;
            CGameplayScreen* s = Level();
            if (!s || !s->GetField() || !s->GetTutorial()) return false;
            CField* f = s->GetField();
            CTutorial* t = s->GetTutorial();
            CToolCursor* hand = s->GetPanel()->GetToolCursor();
            if (phase == kMenu) {
                // The menu open: Restart Level, then Enter confirms it.
                if (since > 0.6f && since < 0.6f + dt) {
                    player.sink->ScriptMouseMove(restart.CentreX(), restart.CentreY());
                    player.sink->ScriptKey(HGEK_LBUTTON, true);
                    keyUp = HGEK_LBUTTON;
                } else if (since > 1.2f) {
                    press(HGEK_ENTER);
                    phase = kRestarting;
                }
                return false;
            }
            if (s->IsStartPending()) {
                if (phase == kRestarting) {
                    phase = kSecondRun;
                    restarted = true;
                    firstRunHints = player.shown.size();
                    since = 0;
                }
                if (phase == kSecondRun && since > 1) press(HGEK_ENTER);
                return false;
            }
            if (phase == kRestarting) return since > 30;
            const bool busy = player.Step(s, dt);
            RunTheDaysOn(f, busy);
            if (phase == kFirstRun) {
                if (t->IsSeen(6) && !busy && !hand->HoldsSomething() && t->GetQueueCount() == 0) {
                    press(HGEK_ESCAPE);
                    phase = kMenu;
                }
                return false;
            }
            // A seed in the hand on a locked field with no hint about it.
            if (s->IsTutorialCourse() && !busy && f->IsActive() && hand->GetHeldSeed() >= 0)
                stuckFor += dt;
            else
                stuckFor = 0;
            longestStuck = std::max(longestStuck, stuckFor);
            if (g_pGame->GetCurrentProfile()->Progress().GetLevelMark(1)) courseEnded = true;
            return (courseEnded && !busy) || stuckFor > 30;
        },
        700, dt, "");
    EXPECT_EQ(status, 0);
    std::string order;
    for (size_t i = 0; i < player.shown.size(); i++)
        order += (i == firstRunHints && restarted ? "| " : "") + std::to_string(player.shown[i]) + " ";
    ASSERT_TRUE(restarted) << "hints: " << order;
    const std::set<int> second(player.shown.begin() + long(firstRunHints), player.shown.end());
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE(second.count(n)) << "hint " << n << " in the second run; hints: " << order;
    EXPECT_LT(longestStuck, 5.0f) << "a seed held on a locked field with no hint; hints: " << order;
    EXPECT_TRUE(courseEnded) << "hints: " << order;
    EXPECT_FALSE(player.missedTarget);
    EXPECT_EQ(player.maxClicks, 1) << "every hint closes at the first click";
}

// Level 2 with its hints on, the field changed before each hint's cause
// comes, and every hint answered at the first click where it points, its
// bed what the hint speaks of when it shows (empty for a seed, thirsty for
// the can, a plant for the shears):
// - every bed taken when a seed is taken from the bar: the seed's hint waits
//   and the hand keeps the seed; a plant cut frees a bed, and the hint shows
//   there (the bed before it at the front still taken);
// - every bed taken again when a plant grows thirsty: the can's hint, then
//   the plant's;
// - every bed taken when the first plant flowers: the shears' hint, then
//   the plant furthest from the ideal, which the one cut clears.
// The hand keeps through each hint what the hint asks it to use: the click
// on the bed plants the seed, the click on the thirsty plant waters it.
TEST(TutorialRun, EachHintOfAnyLevelFindsItsBedWhateverTheFieldHolds) {
    TempFolder user;
    std::vector<std::string> script = levelrun::ToTheMenu();
    script.push_back("wait 300");
    HintPlayer player;
    enum Step { kStart, kFillAndTakeSeed, kSeedWaits, kFillAndThirst, kFillAndFlower, kDone };
    Step step = kStart;
    LevelTwoWithHints start;
    bool seedKept = true, shownWhileFull = false, cleared = false, plantedAtHint = false, wateredAtHint = false;
    int cutBed = 0, thirstyBed = 0, shearsBed = 0, plantedWith = 0;
    std::map<int, bool> fits; // hole hint -> its bed was the kind it speaks of when it showed
    float since = 0;
    const float dt = 0.04f;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
            if (!player.sink) player.sink = dynamic_cast<IScriptSink*>(h);
            CGameplayScreen* s = start.Step(player.sink, dt);
            if (!s) return false;
            CField* f = s->GetField();
            CTutorial* t = s->GetTutorial();
            CToolCursor* hand = s->GetPanel()->GetToolCursor();
            since += dt;
            const int before = player.onScreen;
            const bool busy = player.Step(s, dt);
            if (player.onScreen && player.onScreen != before) {
                // A hint just showed: is its bed the kind it speaks of?
                const int n = player.onScreen;
                CFieldHole* bed = f->GetHole(t->GetWindow()->GetTargetHole());
                if (n == 6) fits[n] = bed && bed->visible && !bed->GetPlant();
                if (n == 4) fits[n] = bed && bed->HasLivingPlant() && bed->IsThirsty();
                if (n == 31) fits[n] = bed && bed->HasLivingPlant();
                if (n == 31) shearsBed = bed ? bed->Number() : 0;
                if (step == kSeedWaits && !t->IsSeen(6) && !f->FindEmptyHole()) shownWhileFull = true;
            }
            RunTheDaysOn(f, busy);
            const bool idle = !busy && f->IsActive() && !player.buttonDown && t->GetQueueCount() == 0;
            switch (step) {
            case kStart:
                // The hints of the start of play answered first.
                if (idle && since > 3) {
                    FillEveryBed(f, &plantedWith);
                    step = kFillAndTakeSeed;
                    since = 0;
                }
                break;
            case kFillAndTakeSeed:
                if (hgeGUIObject* slot = s->FindTutorialControl(CTutorialCourse::CTRL_SEED_SLOT); slot && idle) {
                    player.sink->ScriptMouseMove((slot->rect.x1 + slot->rect.x2) / 2,
                                                 (slot->rect.y1 + slot->rect.y2) / 2);
                    player.sink->ScriptKey(HGEK_LBUTTON, true);
                    player.buttonDown = true;
                    step = kSeedWaits;
                    since = 0;
                }
                break;
            case kSeedWaits:
                // A while with the seed and no bed for it, then a plant in
                // the middle of the row cut away.
                if (!busy && since < 3 && since > 0.5f && hand->GetHeldSeed() < 0) seedKept = false;
                if (!cutBed && since > 3) {
                    cutBed = f->GetHole(CField::kHoles / 2)->visible ? CField::kHoles / 2 : f->FindEmptyHole();
                    f->Cut(cutBed);
                }
                if (t->IsSeen(6) && idle && hand->GetHeldSeed() < 0) {
                    plantedAtHint = cutBed && f->GetHole(cutBed)->GetPlant();
                    FillEveryBed(f, &plantedWith);
                    thirstyBed = 0;
                    for (int n = CField::kHoles; n >= 1 && !thirstyBed; n--)
                        if (CFieldHole* bed = f->GetHole(n); bed && bed->HasLivingPlant() && !bed->IsThirsty())
                            thirstyBed = n;
                    f->ScheduleThirst(thirstyBed, 0.5f);
                    step = kFillAndThirst;
                    since = 0;
                }
                break;
            case kFillAndThirst:
                if (t->IsSeen(4) && idle) {
                    wateredAtHint = !f->GetHole(thirstyBed)->IsThirsty();
                    FillEveryBed(f, &plantedWith);
                    step = kFillAndFlower;
                    since = 0;
                }
                break;
            case kFillAndFlower:
                if (shearsBed && !busy)
                    if (CFieldHole* bed = f->GetHole(shearsBed); bed && !bed->HasLivingPlant()) cleared = true;
                if (cleared && idle) step = kDone;
                break;
            default:
                break;
            }
            // Each step comes within a minute, or the hint it waits for never shows.
            return step == kDone || (step != kStart && since > 60);
        },
        900, dt, "");
    EXPECT_EQ(status, 0);
    std::string order;
    for (int n : player.shown) order += std::to_string(n) + " ";
    EXPECT_EQ(step, kDone) << "hints: " << order;
    EXPECT_TRUE(seedKept) << "the seed stayed in the hand while no bed was free";
    EXPECT_FALSE(shownWhileFull) << "a hint over a seed in the hand with no bed for it; hints: " << order;
    EXPECT_EQ(player.holeOf[6], cutBed) << "the seed's hint at the bed the cut freed; hints: " << order;
    EXPECT_TRUE(plantedAtHint) << "the click on the seed's hint planted the seed the hand kept";
    EXPECT_EQ(player.holeOf[4], thirstyBed) << "hints: " << order;
    EXPECT_TRUE(wateredAtHint) << "the click on the plant's hint watered it with the can the hand kept";
    const std::set<int> shown(player.shown.begin(), player.shown.end());
    for (int n : {6, 3, 4, 30, 31}) EXPECT_TRUE(shown.count(n)) << "hint " << n << "; hints: " << order;
    for (const auto& [n, fit] : fits) EXPECT_TRUE(fit) << "hint " << n << " at a bed that does not answer it";
    EXPECT_TRUE(cleared) << "the one cut cleared the plant hint 31 showed";
    EXPECT_FALSE(player.missedTarget);
    EXPECT_EQ(player.maxClicks, 1) << "every hint closes at the first click";
}

// A player who has seen the hints of levels 1 and 2 starts the game again
// (the real program): the marks come with the save, level 2 starts without a
// hint in the way (its start window, then Escape opens the menu at once), and
// leaving it by the menu's Quit saves the marks unchanged.
TEST(TutorialRun, TheMarksSurviveARestartOfTheGame) {
    TempFolder user;
    const std::string shots = ShotDir();
    auto save = std::make_unique<CSaveData>();
    {
        CProfilesRecord list;
        list.current = 1;
        strcpy(list.names[0], "Ann");
        imagetest::WriteBytes(user.Path() + "/profiles.dat", &list, sizeof list);
        save->seed = 4242;
        CPlayerProgress& pr = save->progress;
        pr.storyLevel = 2;
        pr.highestLevel = 2;
        pr.freeLevelsOpen = 1;
        pr.introSeen = 1;
        pr.newLevelShown = 1;
        pr.zoneRevealShown = 1;
        pr.showTutorial = 1;
        pr.freeGardeningLocked = 0;
        pr.encyclopediaLocked = 0;
        pr.treeDesignerLocked = 1;
        pr.bonusesLocked = 1;
        for (int n = 1; n <= 33; n++) pr.tutorialShown[n] = 1;
        pr.tutorialShown[17] = pr.tutorialShown[18] = pr.tutorialShown[30] = 0; // not met yet
        pr.SetLevelMark(1, 1);
        pr.SetLevelMark(2, 1);
        CGameData data;
        ASSERT_TRUE(data.Load(fieldtest::StagePath("gamedata.dat").c_str()));
        for (int l = 1; l <= 2; l++) save->storyLevels[l - 1] = *data.Template(l);
        save->storyLevels[0].elapsed = 5.0f;
        save->storyLevels[1].runId = 77;
        std::filesystem::create_directories(user.Path() + "/player1");
        imagetest::WriteBytes(user.Path() + "/player1/save.dat", save.get(), sizeof(CSaveData));
    }
    TempFolder work;
    // Play Story, level 2 on the map, its start window; the level's menu
    // (Escape) and its Quit button.
    CPlace playStory, levelTwo, quit;
    {
        CDataPlaces places;
        playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        levelTwo = places.MapLevel(2);
        quit = places.Control("Window.Options", "Button.Quit");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> script = {"wait 0.3",   "key Escape", "wait 0.2",   "key Escape", "wait 0.2",
                                       "key Escape", "wait 0.2",   "key Escape", "wait 4"};
    script.insert(script.end(), {Click(playStory), "wait 4", Click(levelTwo), "wait 8", "key Enter", "wait 3",
                                 "shot restart_level_two", "key Escape", "wait 1.5", "shot restart_menu", Click(quit),
                                 "wait 4", "quit"});
    WriteLines(work.Path() + "/script.txt", script);
    ProgramRun run;
    run.workDir = work.Path();
    run.args = {"--headless", "--script", work.Path() + "/script.txt", "--user-dir", user.Path(), "--shots", shots};
    ProgramResult r = RunProgram(run);
    EXPECT_EQ(r.status, 0) << r.errors;
    auto after = std::make_unique<CSaveData>();
    ASSERT_TRUE(after->Load((user.Path() + "/player1/save.dat").c_str()));
    EXPECT_GT(after->progress.hour, 0.0f) << "the level was played and left by the menu";
    EXPECT_GT(after->storyLevels[1].elapsed, 0.0f);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(after->progress.tutorialShown), std::end(after->progress.tutorialShown)),
              std::vector<uint8_t>(std::begin(save->progress.tutorialShown), std::end(save->progress.tutorialShown)));
    EXPECT_EQ(after->progress.GetLevelMark(1), 1);
    EXPECT_EQ(after->progress.GetLevelMark(2), 1);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
