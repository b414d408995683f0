// The tutorial on small data with a fake level: who may see a hint
// (CanShow), the queue of eight with its delays, the bubble's place around a
// target, acknowledgement through the target's overlay, the OK button or a
// click on a hinted hole, the seen and level marks in the player's progress
// (level 70's mark apart from the zone-reveal flag), a hint closed without
// acknowledgement, and the reading of the entries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "FakeEngine.h"
#include "GuiTestSupport.h"
#include "HeadlessEngine.h"
#include "PngShot.h"
#include "RealGame.h"
#include "app/Sound.h"
#include "app/Utils.h"
#include "game/GameManager.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/ToolButton.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialArrow.h"
#include "gameplay/tutorial/TutorialCourse.h"
#include "gameplay/tutorial/TutorialHost.h"
#include "gameplay/tutorial/TutorialWindow.h"
#include "gui/ControlFactory.h"
#include "gui/GuiListener.h"
#include "gui/GuiText.h"
#include "gui/WindowStack.h"
#include "hgefont.h"
#include "hgeresource.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"

using namespace apptest;

namespace {

// A control of the fake panel.
struct Stub : hgeGUIObject {
    Stub(int i, float x, float y) {
        id = i;
        bStatic = false;
        bVisible = bEnabled = true;
        rect.Set(x, y, x + 40, y + 40);
    }
    void Render() override {}
};

// The level as the tutorial sees it: a panel with a few controls and ten holes in a row.
struct FakeLevel : ITutorialHost {
    FakeLevel() {
        for (int id : {4, 5, 7, 32, 33, 41, 43}) controls[id] = new Stub(id, 60.0f * float(id % 12), 540);
    }
    ~FakeLevel() {
        for (auto& c : controls) delete c.second;
    }
    CWindow* GetTutorialPanel() override { return &panel; }
    hgeGUIObject* FindTutorialControl(int id) override {
        auto it = controls.find(id);
        return it == controls.end() ? nullptr : it->second;
    }
    bool GetTutorialHoleRect(int hole, hgeRect* r) override {
        if (hole < 1 || hole > 10) return false;
        r->Set(float(hole) * 70, 300, float(hole) * 70 + 50, 360);
        return true;
    }
    bool GetTutorialHoleFoot(int hole, float* x, float* y) override {
        if (feet.count(hole)) {
            *x = feet[hole].first;
            *y = feet[hole].second;
            return true;
        }
        hgeRect r;
        if (!GetTutorialHoleRect(hole, &r)) return false;
        *x = (r.x1 + r.x2) / 2;
        *y = r.y2;
        return true;
    }
    void SetTutorialHole(int hole, bool on) override { hinted[hole] = on; }
    int TutorialHoleAt(float x, float y) override {
        if (holeAt) return holeAt(x, y);
        for (int h = 1; h <= 10; h++) {
            hgeRect r;
            GetTutorialHoleRect(h, &r);
            if (r.TestPoint(x, y)) return h;
        }
        return 0;
    }
    bool CursorHoldsSomething() override { return holding || hand.tool || hand.seed; }
    CTutorialHand GetHand() override { return hand; }
    void ShowToolCursor() override { cursorShown = true; }
    void DropHeld() override {
        holding = false;
        hand = CTutorialHand();
    }
    void EnablePanelControls(bool on) override { panelEnabled = on; }
    int FindEmptyHole() override { return emptyHole; }
    int FindThirstyHole() override { return thirstyHole; }
    bool IsHoleEmpty(int hole) override { return hole >= 1 && hole <= 10 && !plants.count(hole); }
    bool HoleLives(int hole) override { return plants.count(hole) != 0; }
    bool IsHoleThirsty(int hole) override { return hole == thirstyHole && plants.count(hole); }
    int HolePlant(int hole) override { return plants.count(hole) ? plants[hole] : -1; }
    int FindUnplantedSeedSlot() override { return unplantedSlot; }
    bool HasEmptyHole() override { return emptyHole != 0; }
    int FindLowestValueHole() override { return lowestHole; }
    void ScheduleThirst(int hole, float seconds) override {
        thirstHole = hole;
        thirstIn = seconds;
    }

    CWindow panel;
    std::map<int, Stub*> controls;
    std::map<int, bool> hinted;
    bool holding = true, cursorShown = false, panelEnabled = true;
    CTutorialHand hand;
    int emptyHole = 6, thirstyHole = 0, unplantedSlot = -1, lowestHole = 0, thirstHole = 0;
    float thirstIn = 0;
    std::map<int, int> plants;
    std::function<int(float, float)> holeAt;     // in place of the holes' rectangles
    std::map<int, std::pair<float, float>> feet; // in place of the rectangles' bottom middle
};

// Mouse and button for the hole overlay's own hit test.
struct MouseEngine : CFakeEngine {
    void Input_GetMousePos(float* x, float* y) override {
        *x = mx;
        *y = my;
    }
    bool Input_KeyDown(int k) override { return k == HGEK_LBUTTON && down; }
    float mx = 0, my = 0;
    bool down = false;
};

const char* const kEntries = "[Tutorial.1]\nlevel = 1\ntext = \"Hello, %s! Take a seed.\"\n"
                             "[Tutorial.2]\nlevel = 1\ntext = \"Plant it here.\"\ndelay = 0.5\n"
                             "[Tutorial.3]\ntext = \"Any level.\"\n"
                             "[Tutorial.4]\nstory_mode = 0\ntext = \"Free gardening only.\"\n"
                             "[Tutorial.5]\nlevel = 2\ntext = \"Level two.\"\nautostart = 1\n"
                             "[Tutorial.6]\ntext = \"Never.\"\ndisabled = 1\n"
                             "[Tutorial.7]\nlevel = 70\ntext = \"The last garden.\"\n"
                             "[Tutorial.8]\ntext = \"Eight.\"\n[Tutorial.9]\ntext = \"Nine.\"\n"
                             "[Tutorial.10]\ntext = \"Ten.\"\n[Tutorial.11]\ntext = \"Eleven.\"\n"
                             "[Tutorial.12]\ntext = \"Twelve.\"\n"
                             "[Tutorial.13]\ntext = \"\"\n"
                             "[Tutorial.14]\ntext = \"Never read: after the first empty text.\"\n"
                             "[Window.Tutorial]\nbubble_rect.w = 300\nbubble_rect.h = 120\narrow_margin = 4\n";

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        WriteFileText(dir.File("tutorial.ini"), kEntries);
        g_Settings.Registry().SetFilesForTest({{"tutorial", dir.File("tutorial.ini")}});
        g_Settings.Registry().Load("");
        game = new CGameManager;
        game->GetProfileList()->DeleteAll();
        profile = game->GetProfileList()->AddProfile("Ann");
        profile->SetLoaded(true);
        profile->SetLevel(1);
        tutorial = new CTutorial(*game, stack, &owner);
        tutorial->SetHost(&level);
    }
    ~TutorialTest() override {
        stack.CloseAll();
        delete tutorial;
        game->GetProfileList()->DeleteAll();
        delete game;
        g_Settings.Registry().SetFilesForTest({});
    }
    CPlayerProgress& Progress() { return profile->Progress(); }
    // Frames of the level screen: the tutorial, then the window stack.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; i++) {
            tutorial->Update(dt);
            stack.Update(dt);
        }
    }

    EngineScope engine;
    TempFolder dir;
    CGameManager* game = nullptr;
    CProfile* profile = nullptr;
    CWindowStack stack;
    guisupport::Recorder owner;
    FakeLevel level;
    CTutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, WhoMaySeeAHint) {
    EXPECT_EQ(tutorial->GetEntryCount(), 12); // the empty text of 13 ends the list
    EXPECT_EQ(tutorial->FindEntry(14), nullptr);
    struct Case {
        int number, level;
        bool free, seen, hintsOn, want;
    } cases[] = {
        {1, 1, false, false, true, true},   // its level
        {1, 2, false, false, true, false},  // another level
        {1, 1, false, true, true, false},   // seen
        {1, 1, false, false, false, false}, // hints off
        {3, 5, false, false, true, true},   // any level
        {3, 5, true, false, true, false},   // a story hint in free gardening
        {4, 5, true, false, true, true},    // a free-gardening hint there
        {4, 5, false, false, true, false},  // and not in the story
        {6, 1, false, false, true, false},  // disabled
        {13, 1, false, false, true, false}, // no entry
        {0, 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        game->SetGameMode(c.free ? CGame::MODE_FREE_GARDENING : CGame::MODE_STORY);
        game->SetCurrentLevel(c.level);
        Progress().showTutorial = c.hintsOn ? 1 : 0;
        Progress().ClearTutorialMarks();
        if (c.seen) tutorial->MarkShown(c.number);
        EXPECT_EQ(tutorial->CanShow(c.number), c.want) << "hint " << c.number << " level " << c.level;
    }
}

TEST_F(TutorialTest, TheQueueHoldsEightInOrderWithoutDuplicates) {
    for (int n : {3, 8, 9, 10, 11, 12, 1, 2}) tutorial->QueueAtControl(0, n, true);
    tutorial->QueueAtControl(0, 8, true); // already queued
    EXPECT_EQ(tutorial->GetQueueCount(), 8);
    tutorial->QueueAtHole(3, 4, false);   // a ninth
    EXPECT_EQ(tutorial->GetQueueCount(), 8);
    EXPECT_EQ(tutorial->GetRequest(0).number, 3);
    EXPECT_EQ(tutorial->GetRequest(7).number, 2);
    EXPECT_FLOAT_EQ(tutorial->GetRequest(7).delay, 0.5f);
    tutorial->ClearQueue();
    EXPECT_EQ(tutorial->GetQueueCount(), 0);
    EXPECT_FALSE(tutorial->FrontKeepFlag());
    tutorial->QueueAtHole(2, 2, false, nullptr, true);
    EXPECT_TRUE(tutorial->FrontKeepFlag());
    EXPECT_EQ(tutorial->GetRequest(0).zone, 1);
}

TEST_F(TutorialTest, ADelayCountsOnlyWhileNoHintShowsAndZeroShowsAtOnce) {
    tutorial->QueueAtControl(0, 3, true); // no delay
    tutorial->QueueAtControl(0, 2, true); // 0.5 s
    tutorial->SetEnabled(false);
    Frames(5);
    EXPECT_FALSE(tutorial->IsShown()); // nothing starts while disabled
    tutorial->SetEnabled(true);
    EXPECT_TRUE(tutorial->Update(0.0f)); // the next frame
    EXPECT_EQ(tutorial->NumberOnScreen(), 3);
    EXPECT_EQ(owner.Take(), (guisupport::Events{"-1:43"}));
    stack.Update(0.0f);
    Frames(40); // the second waits behind the first
    EXPECT_EQ(tutorial->NumberOnScreen(), 3);
    tutorial->Close();
    int fading = 0;
    while (tutorial->IsShown() && fading < 100) {
        Frames(1);
        fading++;
    }
    EXPECT_LE(fading, 6); // fades out at 5 a second
    int waited = 0;
    while (tutorial->NumberOnScreen() == 3 && waited < 100) {
        Frames(1);
        waited++;
    }
    EXPECT_EQ(tutorial->NumberOnScreen(), 2);
    EXPECT_NEAR(float(waited) * 0.05f, 0.5f, 0.051f); // its delay, counted from the close
}

TEST_F(TutorialTest, TheBubbleGoesWhereTheRoomIs) {
    CTutorialLayoutParams p;
    p.bubbleW = 300;
    p.bubbleH = 120;
    p.arrowMargin = 4;
    p.arrowLength = 56;
    p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 8;
    p.topClearance = 40;
    struct Case {
        hgeRect target;
        CTutorialLayout::Side side;
        float x, y;
    } cases[] = {
        // Low on the screen with room above: above, the arrow pointing down.
        {hgeRect(380, 500, 420, 540), CTutorialLayout::ABOVE, 250, 500 - 64 - 120},
        // High up: below.
        {hgeRect(380, 60, 420, 100), CTutorialLayout::BELOW, 250, 164},
        // At the right edge, mid height: left of it.
        {hgeRect(740, 280, 780, 320), CTutorialLayout::LEFT, 740 - 64 - 300, 240},
        // At the left edge: right of it.
        {hgeRect(10, 280, 50, 320), CTutorialLayout::RIGHT, 114, 240},
        // In a corner: left of it, pushed back inside the bottom margin.
        {hgeRect(760, 560, 790, 590), CTutorialLayout::LEFT, 760 - 64 - 300, 600 - 8 - 120},
        // In the top corner: right of it the bubble, held below the
        // character's room, would no longer face it; below it, it does.
        {hgeRect(10, 0, 50, 20), CTutorialLayout::BELOW, 8, 84},
    };
    for (const Case& c : cases) {
        CTutorialLayout l = CTutorialWindow::LayOut(c.target, p);
        EXPECT_EQ(l.side, c.side) << c.target.x1 << "," << c.target.y1;
        EXPECT_FLOAT_EQ(l.x, c.x) << c.target.x1 << "," << c.target.y1;
        EXPECT_FLOAT_EQ(l.y, c.y) << c.target.x1 << "," << c.target.y1;
    }
    // The arrow lies between the bubble and the target, turned towards the target.
    CTutorialLayout l = CTutorialWindow::LayOut(hgeRect(380, 500, 420, 540), p);
    EXPECT_NEAR(l.angle, 3.14159265f / 2, 1e-5f);
    EXPECT_NEAR(l.pointX, 400, 1e-3f);
    EXPECT_GT(l.pointY, l.y + p.bubbleH);
    EXPECT_LT(l.pointY, 500);
    // Halves round up: floor(v + 0.5).
    CTutorialLayout odd = CTutorialWindow::LayOut(hgeRect(381, 60, 420, 100), p);
    EXPECT_FLOAT_EQ(odd.x, 251);

    // The arrow's centre divides the line between the centres as the
    // bubble's half height and margin stand to the target's: right of the
    // bubble's edge by the margin and half the arrow.
    EXPECT_NEAR(l.pointY, l.y + p.bubbleH + p.arrowMargin + p.arrowLength / 2, 1e-3f);

    // A tool in the panel's row with the panel's margin kept free: left of it
    // (the most room) the bubble, held above the margin, would face nothing
    // and its arrow would end on the next tool; above it, it faces its tool.
    {
        CTutorialLayoutParams panel = p;
        panel.marginBottom = 104;
        CTutorialLayout l = CTutorialWindow::LayOut(hgeRect(570, 547, 612, 590), panel);
        EXPECT_EQ(l.side, CTutorialLayout::ABOVE);
        EXPECT_FLOAT_EQ(l.y, 547 - 64 - 120);
        EXPECT_NEAR(l.angle, 3.14159265f / 2, 0.35f) << "the arrow comes from above";
    }

    // The character standing out of the bubble's left keeps off a target on
    // the left too; the arrow's tip, with a margin below 0, reaches into the
    // target from whichever side, never past its middle.
    p.outLeft = 60;
    p.outTop = 20;
    p.arrowMargin = -16;
    const float gap = 2 * p.arrowMargin + p.arrowLength;
    CTutorialLayout right = CTutorialWindow::LayOut(hgeRect(10, 280, 50, 320), p);
    EXPECT_EQ(right.side, CTutorialLayout::RIGHT);
    EXPECT_FLOAT_EQ(right.x, 50 + gap + 60);
    for (const hgeRect& t : {hgeRect(570, 547, 612, 590), hgeRect(10, 280, 50, 320), hgeRect(380, 60, 420, 100),
                             hgeRect(740, 280, 780, 320), hgeRect(140, 553, 177, 590)}) {
        CTutorialLayout l = CTutorialWindow::LayOut(t, p);
        const float tipX = l.pointX + std::cos(l.angle) * p.arrowLength / 2,
                    tipY = l.pointY + std::sin(l.angle) * p.arrowLength / 2;
        EXPECT_TRUE(tipX >= t.x1 && tipX <= t.x2 && tipY >= t.y1 && tipY <= t.y2)
            << "the tip " << tipX << "," << tipY << " in " << t.x1 << "," << t.y1;
        EXPECT_FALSE(l.x - p.outLeft < t.x2 && l.x + p.bubbleW > t.x1 && l.y - p.outTop < t.y2 &&
                     l.y + p.bubbleH > t.y1)
            << "the window over " << t.x1 << "," << t.y1;
    }
}

TEST_F(TutorialTest, AcknowledgingMarksTheHintAndTheLevelOnceAllItsHintsAreSeen) {
    tutorial->QueueAtControl(7, 1, false);
    Frames(1);
    ASSERT_TRUE(tutorial->IsShown());
    CTutorialWindow* w = tutorial->GetWindow();
    EXPECT_FALSE(w->IsOkMode());
    EXPECT_EQ(w->GetTargetControl(), level.controls[7]);
    EXPECT_TRUE(level.cursorShown);
    EXPECT_TRUE(level.holding); // a hint at a target lets the cursor keep the seed
    Frames(10); // faded in: the overlay takes the click
    level.controls[7]->bEnabled = true;
    auto* overlay = w->GetGui()->GetCtrl(CTutorialWindow::ID_CONTROL_TARGET);
    ASSERT_TRUE(overlay->bEnabled);
    overlay->MouseLButton(true);
    EXPECT_FALSE(level.controls[7]->bEnabled);
    owner.Take();
    Frames(10);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_EQ(owner.Take(), (guisupport::Events{"-1:45"}));
    EXPECT_EQ(Progress().tutorialShown[1], 1);
    EXPECT_EQ(Progress().GetLevelMark(1), 0); // hint 2 of level 1 is still to come
    EXPECT_TRUE(level.panelEnabled);

    // Hint 2 by its OK button (a hole hint with OK): then level 1 is done.
    tutorial->QueueAtHole(3, 2, true);
    Frames(12);
    ASSERT_TRUE(tutorial->IsShown());
    EXPECT_TRUE(w->IsOkMode());
    EXPECT_FALSE(level.holding); // OK mode puts back what the cursor held
    w->CloseHint(); // closed by the level, not acknowledged
    Frames(10);
    EXPECT_EQ(Progress().tutorialShown[2], 0); // closed, not acknowledged
    EXPECT_FALSE(level.panelEnabled);
    EXPECT_EQ(owner.Take().back(), "-1:44");

    // The keep flag is the level's, for the panel it leaves: an OK hint that
    // carries it still puts back what the cursor held.
    level.holding = true;
    tutorial->QueueAtControl(0, 3, true, nullptr, true);
    Frames(12);
    ASSERT_TRUE(tutorial->IsShown());
    EXPECT_TRUE(w->IsOkMode());
    EXPECT_FALSE(level.holding);
}

TEST_F(TutorialTest, AHoleHintIsAcknowledgedByClickingItsHole) {
    tutorial->QueueAtHole(4, 3, false);
    Frames(12);
    ASSERT_TRUE(tutorial->IsShown());
    EXPECT_EQ(tutorial->GetWindow()->GetTargetHole(), 4);
    EXPECT_TRUE(level.hinted[4]); // the hole takes the mouse while the field is locked
    MouseEngine mouse;
    HGE* saved = hge;
    hge = &mouse;
    mouse.mx = 4 * 70 + 25; // over hole 4, no press yet
    mouse.my = 330;
    Frames(1);
    EXPECT_TRUE(tutorial->IsShown());
    mouse.down = true;
    Frames(1);
    mouse.down = false;
    hge = saved;
    Frames(10);
    EXPECT_FALSE(level.hinted[4]);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_EQ(Progress().tutorialShown[3], 1);
    EXPECT_EQ(Progress().GetLevelMark(1), 0); // a hint of any level marks no level
}

// A plant that leans: its rectangle reaches far to the right of its foot, and
// the hole takes the mouse on its trunk and on a thin sliver of a low branch
// near the rectangle's middle. The point the hint is answered at is on the
// trunk, with room on every side: a click there still lands when the plant
// sways or grows on a little while the hint shows.
TEST_F(TutorialTest, AHoleHintIsAnsweredOnTheTrunkNearTheFootWithRoomAroundIt) {
    const float footX = 4 * 70 + 4, footY = 350; // hole 4's rectangle is 280..330 x 300..360
    level.feet[4] = {footX, footY};
    level.holeAt = [&](float x, float y) {
        const bool trunk = std::fabs(x - footX) <= 3 && y >= 300 && y <= footY;
        const bool sliver = x >= 300 && x <= 320 && std::fabs(y - 340) <= 0.5f;
        return trunk || sliver ? 4 : 0;
    };
    tutorial->QueueAtHole(4, 3, false);
    Frames(12);
    ASSERT_TRUE(tutorial->IsShown());
    float x = 0, y = 0;
    ASSERT_TRUE(tutorial->GetWindow()->AnswerPoint(&x, &y));
    EXPECT_NEAR(x, footX, 1.0f);
    EXPECT_NEAR(y, footY - 4, 2.0f);
    for (auto [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}})
        EXPECT_EQ(level.holeAt(x + float(dx), y + float(dy)), 4) << "room at " << dx << "," << dy;
}

TEST_F(TutorialTest, LevelSeventysMarkLeavesTheZoneRevealFlagAlone) {
    profile->SetHighestLevel(70);
    game->SetCurrentLevel(70);
    Progress().zoneRevealShown = 0;
    ASSERT_TRUE(tutorial->CanShow(7));
    tutorial->QueueAtControl(0, 7, true);
    Frames(12);
    ASSERT_TRUE(tutorial->IsShown());
    EXPECT_TRUE(tutorial->GetWindow()->IsOkMode()); // no target: acknowledged by OK
    tutorial->GetWindow()->Acknowledge();           // as the OK button's press does
    Frames(10);
    EXPECT_EQ(Progress().tutorialShown[7], 1);
    EXPECT_EQ(Progress().GetLevelMark(70), 1);
    EXPECT_EQ(Progress().zoneRevealShown, 0);
    // The mark survives the save image's round trip at its own byte.
    CSaveData* save = game->GetSaveData();
    profile->SaveProgress(save);
    EXPECT_EQ(save->progress.GetLevelMark(70), 1);
    EXPECT_EQ(save->progress.zoneRevealShown, 0);
}

TEST_F(TutorialTest, ForgetLevelAndAutostartOnlyForThoseStillUnseen) {
    game->SetCurrentLevel(2);
    tutorial->QueueAutostart(2);
    EXPECT_EQ(tutorial->GetQueueCount(), 1);
    EXPECT_EQ(tutorial->GetRequest(0).number, 5);
    tutorial->ClearQueue();
    tutorial->MarkShown(5);
    tutorial->QueueAutostart(2);
    EXPECT_EQ(tutorial->GetQueueCount(), 0); // a seen autostart hint stays seen
    tutorial->MarkShown(1);
    tutorial->MarkShown(2);
    tutorial->MarkShown(3);
    tutorial->ForgetLevel(1);
    EXPECT_FALSE(tutorial->IsSeen(1));
    EXPECT_FALSE(tutorial->IsSeen(2));
    EXPECT_TRUE(tutorial->IsSeen(3));
    EXPECT_TRUE(tutorial->IsSeen(5));
}

const char* const kCourse = "[Tutorial.1]\nlevel = 1\ntext = \"seed\"\n[Tutorial.2]\nlevel = 1\ntext = \"plant\"\n"
                            "[Tutorial.3]\ntext = \"thirsty\"\n[Tutorial.4]\ntext = \"water it\"\n"
                            "[Tutorial.5]\nlevel = 1\ntext = \"another\"\n[Tutorial.6]\ntext = \"plant again\"\n"
                            "[Tutorial.7]\nlevel = 1\ntext = \"brush\"\n[Tutorial.8]\nlevel = 1\ntext = \"take\"\n"
                            "[Tutorial.9]\nlevel = 1\ntext = \"give\"\n[Tutorial.10]\nlevel = 1\ntext = \"ripe\"\n"
                            "[Tutorial.11]\ntext = \"plant new\"\n[Tutorial.12]\nlevel = 1\ntext = \"info\"\n"
                            "[Tutorial.13]\nlevel = 1\ntext = \"stars\"\n[Tutorial.14]\nlevel = 1\ntext = \"win\"\n"
                            "[Tutorial.15]\nlevel = 1\ntext = \"clock\"\n[Tutorial.16]\nlevel = 1\ntext = \"trash\"\n"
                            "[Tutorial.17]\ntext = \"i\"\n[Tutorial.18]\ntext = \"s\"\n[Tutorial.19]\ntext = \"e\"\n"
                            "[Tutorial.20]\ntext = \"f\"\n[Tutorial.21]\ntext = \"t\"\n[Tutorial.22]\ntext = \"b\"\n"
                            "[Tutorial.23]\ntext = \"tc\"\n[Tutorial.24]\nlevel = 2\ntext = \"book\"\n"
                            "[Tutorial.25]\ntext = \"x\"\ndisabled = 1\n[Tutorial.26]\ntext = \"x\"\ndisabled = 1\n"
                            "[Tutorial.27]\ntext = \"x\"\ndisabled = 1\n[Tutorial.28]\ntext = \"x\"\ndisabled = 1\n"
                            "[Tutorial.29]\ntext = \"x\"\ndisabled = 1\n[Tutorial.30]\ntext = \"full\"\n"
                            "[Tutorial.31]\ntext = \"lowest\"\n[Tutorial.32]\nlevel = 1\ntext = \"water\"\n"
                            "[Tutorial.33]\nlevel = 1\ntext = \"luck\"\n";

// The first level's course and the chains, with the shipped hint numbers.
class CourseTest : public TutorialTest {
protected:
    CourseTest() {
        stack.CloseAll();
        delete tutorial;
        WriteFileText(dir.File("tutorial.ini"), kCourse);
        g_Settings.Registry().SetFilesForTest({{"tutorial", dir.File("tutorial.ini")}});
        g_Settings.Registry().Load("");
        tutorial = new CTutorial(*game, stack, &owner);
        tutorial->SetHost(&level);
    }
    // Shows what is due and acknowledges it; the level's handler of 45 runs
    // the chain as soon as the window reports, before anything else shows.
    int AcknowledgeNext(CTutorialCourse& c) {
        Frames(30);
        if (!tutorial->IsShown()) return 0;
        int n = tutorial->NumberOnScreen();
        tutorial->GetWindow()->Acknowledge();
        owner.Take();
        for (int i = 0; i < 10; i++) {
            Frames(1);
            for (const std::string& e : owner.Take())
                if (e == "-1:45") c.OnHintAcknowledged();
        }
        return n;
    }
};

TEST_F(CourseTest, TheFirstLevelTeachesPlantingWateringAndCrossingThenMarksTheLevel) {
    CTutorialCourse c(*tutorial, *game);

    EXPECT_FALSE(c.OnEnterLevel(1));
    EXPECT_TRUE(c.IsFirstLevelCourse());
    c.OnStartOfPlay();
    // 1 at the first seed slot, 12 at the seed info, 15 at the clock.
    ASSERT_EQ(tutorial->GetQueueCount(), 3);
    EXPECT_EQ(tutorial->GetRequest(0).control, 7);
    EXPECT_EQ(tutorial->GetRequest(1).control, 41);
    EXPECT_EQ(tutorial->GetRequest(2).control, 43);
    // Only the hints answered with what the hand holds keep it.
    for (int i = 0; i < 3; i++) EXPECT_FALSE(tutorial->GetRequest(i).keep) << i;
    auto ack = [&]() { return AcknowledgeNext(c); };
    EXPECT_EQ(ack(), 1);
    c.OnSeedSlotPressed(); // hint 2 at the front-most empty hole
    EXPECT_EQ(c.GetHole(0), 6);
    EXPECT_TRUE(tutorial->GetRequest(tutorial->GetQueueCount() - 1).keep);
    EXPECT_EQ(ack(), 12);
    EXPECT_EQ(ack(), 15);
    EXPECT_EQ(ack(), 2);
    EXPECT_EQ(level.thirstHole, 6); // a thirst comes to the planted hole
    EXPECT_FLOAT_EQ(level.thirstIn, 6.0f);
    EXPECT_EQ(ack(), 13); // the chains
    EXPECT_EQ(ack(), 16);
    EXPECT_EQ(ack(), 14);
    EXPECT_EQ(ack(), 32);
    EXPECT_EQ(ack(), 33);
    c.OnThirst();
    EXPECT_EQ(ack(), 3);
    level.thirstyHole = 6;
    c.OnWaterTaken();
    EXPECT_EQ(ack(), 4);
    // Two flowering plants of different records; the first asks for a second seed.
    level.plants[6] = 11;
    level.plants[3] = 12;
    level.unplantedSlot = 1;
    c.OnFullFlower(6);
    EXPECT_EQ(tutorial->GetRequest(0).control, 8);
    EXPECT_EQ(ack(), 5);
    c.OnFullFlower(6); // the same plant again: nothing
    c.OnFullFlower(3);
    EXPECT_EQ(tutorial->GetRequest(0).control, 36);
    EXPECT_EQ(ack(), 7);
    c.OnPollTaken();
    EXPECT_EQ(tutorial->GetRequest(0).hole, 6);
    EXPECT_EQ(ack(), 8);
    c.OnPollenTaken();
    EXPECT_EQ(tutorial->GetRequest(0).hole, 3);
    EXPECT_EQ(ack(), 9);
    c.OnPollinationDone();
    c.OnNewPlant(3); // hint 10 at hole 3's ripe-seed marker (id 20)
    EXPECT_EQ(tutorial->GetRequest(0).control, 20);
    EXPECT_EQ(ack(), 10);
    EXPECT_EQ(Progress().GetLevelMark(1), 1); // every hint of level 1 seen
    EXPECT_FALSE(c.IsFirstLevelCourse());
    c.OnRipeMarkerPressed();
    EXPECT_EQ(ack(), 11);
    // Level 1 again with its hints seen: no restart; a level 1 whose hints
    // are not all seen starts over.
    game->GetFieldBackup(1, false)->elapsed = 1.0f;
    EXPECT_FALSE(c.OnEnterLevel(1));
    Progress().SetLevelMark(1, 0);
    EXPECT_TRUE(c.OnEnterLevel(1));
    EXPECT_FALSE(tutorial->IsSeen(1));
    EXPECT_TRUE(tutorial->IsSeen(11)); // hints of any level stay seen
    EXPECT_FALSE(tutorial->IsSeen(3)); // but for those the course leads through
}

// Level 1 left in the middle of its course, after the second seed was
// planted, and entered again: the course starts over, and each of its steps
// (on a field that takes clicks only where a hint points) has its hint
// again, those of any level too: the can, the thirsty plant, the bed for
// the second seed.
TEST_F(CourseTest, ACourseStartedOverHasAHintForEachOfItsStepsAgain) {
    CTutorialCourse c(*tutorial, *game);
    for (int n : {1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 32, 33}) tutorial->MarkShown(n);
    game->GetFieldBackup(1, false)->elapsed = 1.0f;
    ASSERT_TRUE(c.OnEnterLevel(1));
    tutorial->ClearQueue();
    c.OnStartOfPlay();
    const struct {
        const char* step;
        std::function<void()> event;
        std::vector<int> hints; // shown and answered in this order
    } steps[] = {
        {"start of play", [] {}, {1}},
        {"a seed taken", [&] { c.OnSeedSlotPressed(); }, {12, 15, 2, 13, 16, 14, 32, 33}},
        {"the plant thirsty", [&] { c.OnThirst(); }, {3}},
        {"the can taken",
         [&] {
             level.plants[6] = 11;
             level.thirstyHole = 6;
             c.OnWaterTaken();
         },
         {4}},
        {"the plant in flower",
         [&] {
             level.unplantedSlot = 1;
             c.OnFullFlower(6);
         },
         {5}},
        {"the second seed taken", [&] { c.OnSeedSlotPressed(); }, {6}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.event();
        for (int n : s.hints) EXPECT_EQ(AcknowledgeNext(c), n);
    }
}

// The seed planted while hint 2 shows decides where the thirst comes; hints
// switched on again in the middle of level 1 leave its course off.
TEST_F(CourseTest, ThePlantedHoleAndACourseKeptOff) {
    CTutorialCourse c(*tutorial, *game);
    c.OnEnterLevel(1);
    tutorial->MarkShown(1);
    c.OnSeedSlotPressed();
    Frames(30);
    ASSERT_EQ(tutorial->NumberOnScreen(), 2);
    c.OnSeedPlanted(4);
    tutorial->GetWindow()->Acknowledge();
    for (int i = 0; i < 10; i++) {
        Frames(1);
        for (const std::string& e : owner.Take())
            if (e == "-1:45") c.OnHintAcknowledged();
    }
    EXPECT_EQ(level.thirstHole, 4);
    c.OnSeedPlanted(7); // no hint on screen: nothing changes
    EXPECT_EQ(c.GetHole(0), 4);
    EXPECT_TRUE(c.IsFirstLevelCourse());
    c.KeepCourseOff();
    EXPECT_FALSE(c.IsFirstLevelCourse());
}

TEST_F(CourseTest, UnlockNoticesAndAFullFieldOutsideTheFirstLevel) {
    CTutorialCourse c(*tutorial, *game);
    profile->SetHighestLevel(2);
    game->SetCurrentLevel(2);
    c.OnEnterLevel(2);
    EXPECT_EQ(tutorial->GetRequest(0).number, 24); // the book
    tutorial->ClearQueue();
    c.NotifyUnlock(CTutorialCourse::UNLOCK_BONUSES);
    c.NotifyUnlock(CTutorialCourse::UNLOCK_ENCYCLOPEDIA);
    c.OnStartOfPlay();
    ASSERT_GE(tutorial->GetQueueCount(), 2);
    EXPECT_EQ(tutorial->GetRequest(0).number, 19); // in the fixed order
    EXPECT_EQ(tutorial->GetRequest(1).number, 22);
    tutorial->ClearQueue();
    c.OnStartOfPlay(); // told once
    for (int i = 0; i < tutorial->GetQueueCount(); i++) EXPECT_NE(tutorial->GetRequest(i).number, 19);
    tutorial->ClearQueue();
    level.emptyHole = 0;
    level.lowestHole = 4;
    c.OnFullFlower(2);
    ASSERT_EQ(tutorial->GetQueueCount(), 1);
    EXPECT_EQ(tutorial->GetRequest(0).control, 37);
    EXPECT_EQ(AcknowledgeNext(c), 30);
    EXPECT_EQ(tutorial->NumberOnScreen(), 31); // at the plant furthest from the ideal
    EXPECT_EQ(tutorial->GetWindow()->GetTargetHole(), 4);
    // A hint the level closed: the panel comes back unless the input stays locked.
    Frames(30);
    tutorial->Close();
    Frames(10);
    EXPECT_FALSE(level.panelEnabled);
    c.OnHintClosed(false);
    EXPECT_TRUE(level.panelEnabled);
}

// The level's rule of when a hint may show (the course's show check): a
// hint never takes what the hand carries for an action under way, and each
// shows at a target that answers it, moved to one that does.
class HandTest : public CourseTest {
protected:
    HandTest() : c(*tutorial, *game) {
        tutorial->SetShowCheck([this](CTutorialRequest& r) { return c.MayShow(r); });
    }
    CTutorialCourse c;
};

TEST_F(HandTest, ASeedInTheHandIsPlantedBeforeTheHintsThatWouldPutItBack) {
    c.OnEnterLevel(1);
    tutorial->ClearQueue();
    level.holding = false;
    c.OnStartOfPlay();
    Frames(30);
    ASSERT_EQ(tutorial->NumberOnScreen(), 1);
    level.hand.seed = true; // hint 1 answered by taking the seed from the slot
    c.OnSeedSlotPressed();
    EXPECT_EQ(AcknowledgeNext(c), 1);
    // 12 and 15 (OK hints) would put the seed back: 2 comes first, the seed kept.
    EXPECT_EQ(AcknowledgeNext(c), 2);
    EXPECT_TRUE(level.hand.seed);
    level.hand.seed = false; // planted in hole 6
    level.plants[6] = 11;
    EXPECT_EQ(AcknowledgeNext(c), 12);
    EXPECT_EQ(level.thirstHole, 6);
    EXPECT_EQ(AcknowledgeNext(c), 15); // then the chains in the queue's order
    EXPECT_EQ(AcknowledgeNext(c), 13);
}

// Each hint at a hole goes where it is answered when it shows, whatever the
// player did meanwhile, and waits while nothing answers it.
TEST_F(HandTest, AHoleHintMovesToAHoleThatAnswersItOrWaits) {
    profile->SetHighestLevel(2);
    game->SetCurrentLevel(2);
    c.OnEnterLevel(2);
    tutorial->ClearQueue();
    level.holding = false;
    struct Case {
        const char* what;
        int hint;
        std::function<void()> queue, meanwhile;
        int hole; // where it shows, 0: it waits
    } cases[] = {
        {"the bed taken before the hint showed", 6,
         [&] {
             level.hand.seed = true;
             level.emptyHole = 6;
             c.OnSeedSlotPressed();
         },
         [&] {
             level.plants[6] = 11;
             level.emptyHole = 4;
         },
         4},
        {"every bed taken", 6,
         [&] {
             level.hand.seed = true;
             level.emptyHole = 6;
             c.OnSeedSlotPressed();
         },
         [&] {
             for (int h = 1; h <= 10; h++) level.plants[h] = 11;
             level.emptyHole = 0;
         },
         0},
        {"the seed put back", 11,
         [&] {
             level.hand.seed = true;
             c.OnRipeMarkerPressed();
         },
         [&] { level.hand.seed = false; }, 0},
        {"another plant thirsty now", 4,
         [&] {
             level.plants[2] = level.plants[5] = 11;
             level.thirstyHole = 2;
             level.hand.tool = CToolButton::KIND_WATER;
             c.OnWaterTaken();
         },
         [&] { level.thirstyHole = 5; }, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        tutorial->ClearQueue();
        level.plants.clear();
        level.hand = CTutorialHand();
        level.thirstyHole = 0;
        level.emptyHole = 6;
        Progress().tutorialShown[k.hint] = 0;
        k.queue();
        ASSERT_EQ(tutorial->GetQueueCount(), 1);
        EXPECT_TRUE(tutorial->GetRequest(0).keep) << "answered with what the hand holds";
        k.meanwhile();
        Frames(30);
        if (k.hole == 0) {
            EXPECT_FALSE(tutorial->IsShown());
            continue;
        }
        ASSERT_TRUE(tutorial->IsShown());
        EXPECT_EQ(tutorial->NumberOnScreen(), k.hint);
        EXPECT_EQ(tutorial->GetWindow()->GetTargetHole(), k.hole);
        EXPECT_FALSE(tutorial->GetWindow()->IsOkMode());
        tutorial->GetWindow()->Acknowledge();
        Frames(10);
    }
}

// A hint at a tool waits while the tool is in the hand (its button hidden),
// the shears' hint then leads to the plant to cut as it is when it shows,
// and a notice (an OK hint) waits while a seed is carried and puts back a
// tool held (the OK hints do).
TEST_F(HandTest, AToolHintWaitsForItsButtonAndANoticeForAFreeHand) {
    profile->SetHighestLevel(3);
    game->SetCurrentLevel(3);
    c.OnEnterLevel(3);
    tutorial->ClearQueue();
    level.holding = false;
    auto* shears = new Stub(CTutorialCourse::CTRL_KILL, 500, 540);
    level.controls[CTutorialCourse::CTRL_KILL] = shears;
    level.emptyHole = 0;
    level.plants[2] = level.plants[4] = 11;
    level.lowestHole = 4;
    level.hand.tool = CToolButton::KIND_KILL;
    shears->bVisible = false;
    c.OnFullFlower(2);
    Frames(30);
    EXPECT_FALSE(tutorial->IsShown()) << "the shears' hint at a hidden button";
    level.hand.tool = 0;
    shears->bVisible = true;
    Frames(30);
    ASSERT_TRUE(tutorial->IsShown());
    EXPECT_EQ(tutorial->NumberOnScreen(), 30);
    EXPECT_EQ(tutorial->GetWindow()->GetTargetControl(), shears);
    level.hand.tool = CToolButton::KIND_KILL; // the click took the shears
    level.lowestHole = 2;
    EXPECT_EQ(AcknowledgeNext(c), 30);
    Frames(30);
    ASSERT_TRUE(tutorial->IsShown());
    EXPECT_EQ(tutorial->NumberOnScreen(), 31);
    EXPECT_EQ(tutorial->GetWindow()->GetTargetHole(), 2);
    EXPECT_EQ(level.hand.tool, CToolButton::KIND_KILL) << "the shears stay in the hand";
    tutorial->GetWindow()->Acknowledge();
    Frames(10);

    c.NotifyUnlock(CTutorialCourse::UNLOCK_ENCYCLOPEDIA);
    level.hand = CTutorialHand();
    level.hand.seed = true;
    tutorial->ClearQueue();
    c.OnStartOfPlay();
    Frames(30);
    EXPECT_FALSE(tutorial->IsShown()) << "nothing but a planting hint while a seed is carried";
    EXPECT_TRUE(level.hand.seed);
    level.hand.seed = false;
    level.hand.tool = CToolButton::KIND_WATER;
    Frames(30);
    ASSERT_TRUE(tutorial->IsShown());
    EXPECT_EQ(tutorial->NumberOnScreen(), 19);
    EXPECT_EQ(level.hand.tool, 0) << "an OK hint puts back the tool held";
}

} // namespace

namespace {

// A player Ann on level 1 and the hint window over a level stand-in, for
// pictures with the shipped data on the real engine.
struct HintScene {
    CGameManager game;
    CWindowStack stack;
    guisupport::Recorder owner;
    FakeLevel level;
    std::unique_ptr<CTutorial> tutorial;

    HintScene() {
        game.GetProfileList()->DeleteAll();
        CProfile* p = game.GetProfileList()->AddProfile("Ann");
        p->SetLoaded(true);
        p->SetLevel(1);
        tutorial = std::make_unique<CTutorial>(game, stack, &owner);
        tutorial->SetHost(&level);
    }
    ~HintScene() {
        stack.CloseAll();
        tutorial.reset();
        game.GetProfileList()->DeleteAll();
    }
};

// The hint window with the shipped data on the real engine: a hint above a
// control low on the screen (bubble, character, arrow, text), a hint
// without a target in the middle with its OK button, and a hint below a
// panel at the top of the screen.
TEST(TutorialPicture, TheBubbleStandsAboveItsTargetTheOkHintInTheMiddleAndTheKeeperOffATargetAbove) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    HeadlessEngine& eng = data.Engine();
    {
        HintScene scene;
        CTutorial& tutorial = *scene.tutorial;
        CWindowStack& stack = scene.stack;
        FakeLevel& level = scene.level;
        EXPECT_GE(tutorial.GetEntryCount(), 33);
        level.controls[7]->rect.Set(380, 520, 420, 560);
        tutorial.QueueAtControl(7, 1, false);
        tutorial.QueueAtControl(0, 14, true);
        // A panel at the top of the screen, like the seed information.
        level.controls[43]->rect.Set(6, 6, 305, 60);
        std::vector<DWORD> shot(800 * 600);
        int shots = 0;
        hgeRect keeper, target;
        eng.RunFrames(
            360,
            [&](int frame) {
                tutorial.Update(1.0f / 60.0f);
                stack.Update(1.0f / 60.0f);
                if (frame == 110 || frame == 230 || frame == 350) {
                    EXPECT_TRUE(hge->Gfx_ReadPixels(0, 0, 0, 800, 600, shot.data()));
                    const char* names[] = {"/tutorial_hint.png", "/tutorial_ok_hint.png", "/tutorial_hint_below.png"};
                    WritePngShot(ShotFolder() + names[shots], 800, 600, shot);
                    shots++;
                    CTutorialWindow* w = tutorial.GetWindow();
                    if (frame == 110) {
                        // The bubble above the control, the arrow between them.
                        EXPECT_LT(w->GetY() + 44 + 110, 520.0f);
                        DWORD bubble = shot[size_t(w->GetY() + 99) * 800 + size_t(w->GetX() + 300)];
                        EXPECT_GT((bubble >> 16) & 0xFF, 0xC0u) << std::hex << bubble; // cream
                        w->Acknowledge();
                    } else if (frame == 230) {
                        EXPECT_EQ(tutorial.NumberOnScreen(), 14);
                        EXPECT_TRUE(w->IsOkMode());
                        w->Acknowledge();
                        tutorial.QueueAtControl(43, 12, true);
                    } else {
                        EXPECT_EQ(tutorial.NumberOnScreen(), 12);
                        keeper = w->GetCtrl<hgeGUIObject>(CTutorialWindow::ID_CHARACTER)->rect;
                        target = level.controls[43]->rect;
                    }
                }
                return false;
            },
            [&]() {
                hge->Gfx_BeginScene();
                hge->Gfx_Clear(0xFF406040);
                stack.Render();
                hge->Gfx_EndScene();
            });
        EXPECT_EQ(shots, 3);
        // Below a target the keeper's picture, which stands out over the
        // bubble's corner, leaves the target free.
        EXPECT_FALSE(keeper.Intersect(&target)) << "keeper " << keeper.x1 << "," << keeper.y1 << " - " << keeper.x2
                                                << "," << keeper.y2;
    }
}

// The arrow of a hint stands out on a bright sky (the sun's glow behind a
// plant) as well as on the dark grass: where it is drawn, pixels differ
// clearly from the same picture without it, darker on the sky, lighter on
// the grass.
TEST(TutorialPicture, TheArrowShowsOnABrightSkyAndOnDarkGrass) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    HeadlessEngine& eng = data.Engine();
    struct Case {
        DWORD behind;
        bool darker; // the arrow shows as darker pixels, else as lighter ones
        const char* shot;
    };
    for (const Case& c : {Case{0xFFDCEAF6, true, "/tutorial_arrow_on_sky.png"},
                          Case{0xFF304830, false, "/tutorial_arrow_on_grass.png"}}) {
        SCOPED_TRACE(c.shot);
        HintScene scene;
        CTutorial& tutorial = *scene.tutorial;
        CWindowStack& stack = scene.stack;
        scene.level.controls[7]->rect.Set(380, 520, 420, 560);
        tutorial.QueueAtControl(7, 1, false);
        std::vector<DWORD> shot(800 * 600), without(800 * 600);
        hgeRect at;
        eng.RunFrames(
            112,
            [&](int frame) {
                tutorial.Update(1.0f / 60.0f);
                stack.Update(1.0f / 60.0f);
                CTutorialArrow* arrow = tutorial.GetWindow()->GetArrow();
                if (frame == 110) { // the last picture, then one without the arrow
                    EXPECT_TRUE(hge->Gfx_ReadPixels(0, 0, 0, 800, 600, shot.data()));
                    at = arrow->rect;
                    arrow->bVisible = false;
                } else if (frame == 111) {
                    EXPECT_TRUE(hge->Gfx_ReadPixels(0, 0, 0, 800, 600, without.data()));
                    arrow->bVisible = true;
                }
                return false;
            },
            [&]() {
                hge->Gfx_BeginScene();
                hge->Gfx_Clear(c.behind);
                stack.Render();
                hge->Gfx_EndScene();
            });
        const std::string artefacts = std::string(VG_BIN_DIR) + "/../artefacts/tutorial";
        std::filesystem::create_directories(artefacts);
        WritePngShot(artefacts + c.shot, 800, 600, shot);
        auto light = [](DWORD v) { return int((v >> 16) & 0xFF) + int((v >> 8) & 0xFF) + int(v & 0xFF); };
        int standing = 0;
        const int bob = 12; // the arrow bobs along its direction
        for (int y = std::max(0, int(at.y1) - bob); y < std::min(600, int(at.y2) + bob); y++)
            for (int x = std::max(0, int(at.x1) - bob); x < std::min(800, int(at.x2) + bob); x++) {
                const size_t i = size_t(y) * 800 + size_t(x);
                const int d = light(shot[i]) - light(without[i]);
                if (c.darker ? d < -150 : d > 150) standing++;
            }
        EXPECT_GT(standing, 100) << "pixels of the arrow that stand out around " << at.x1 << "," << at.y1;
    }
}

// Every hint of the shipped data, with a long player name, fits the text box
// of its bubble as the font wraps it, also with the room an OK button takes.
TEST(TutorialPicture, EveryShippedHintFitsItsBubbleWithALongName) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    {
        CGameManager game;
        game.GetProfileList()->DeleteAll();
        CProfile* p = game.GetProfileList()->AddProfile("Bartholomew Featherstonehaugh");
        p->SetLoaded(true);
        CWindowStack stack;
        guisupport::Recorder owner;
        CTutorial tutorial(game, stack, &owner);
        auto* text = tutorial.GetWindow()->GetCtrl<CGuiText>(CTutorialWindow::ID_TEXT);
        ASSERT_NE(text, nullptr);
        hgeFont* font = text->GetFont();
        ASSERT_NE(font, nullptr);
        const float width = text->rect.x2 - text->rect.x1;
        const float room = text->rect.y2 - text->rect.y1 - g_Settings.GetFloat("Window.Tutorial", "button_margin", 0);
        const float step = font->GetHeight() * text->fScale * text->fSpacing;
        ASSERT_GE(tutorial.GetEntryCount(), 33);
        for (int n = 1; n <= tutorial.GetEntryCount(); n++) {
            const CTutorialEntry* e = tutorial.FindEntry(n);
            if (!e || e->disabled) continue;
            const std::string shown = FormatWithName(e->text.c_str(), p->GetName());
            // The font's greedy wrap at spaces.
            int lines = 1;
            std::string line;
            size_t q = 0;
            for (;;) {
                size_t sp = shown.find(' ', q);
                std::string word = shown.substr(q, sp == std::string::npos ? std::string::npos : sp - q);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && text->GetTextWidth(candidate.c_str()) > width) {
                    lines++;
                    line = word;
                } else {
                    line = candidate;
                }
                EXPECT_LE(text->GetTextWidth(word.c_str()), width) << "hint " << n << ": " << word;
                if (sp == std::string::npos) break;
                q = sp + 1;
            }
            const float height = float(lines - 1) * step + font->GetHeight() * text->fScale;
            EXPECT_LE(height, room) << "hint " << n << " takes " << lines << " lines: " << shown;
        }
        game.GetProfileList()->DeleteAll();
    }
}

// Every shipped hint points at something that is there: where the level asks
// for a hint (its target, by the level's events), the control panel of the
// mode and level in which the hint may show has that control. A hint without
// a place where it is asked for is a fault of the data too, and so is one
// that can show nowhere.
TEST(TutorialData, EveryShippedHintPointsAtAControlOfItsModeAndLevel) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    {
        CGameManager game;
        game.GetProfileList()->DeleteAll();
        CProfile* p = game.GetProfileList()->AddProfile("Ann");
        p->SetLoaded(true);
        p->Progress().showTutorial = 1;
        CWindowStack stack;
        guisupport::Recorder owner;
        CTutorial tutorial(game, stack, &owner);
        CGameplayScreen::LoadSettings();
        CField field(nullptr, g_pDNATable);
        CControlPanel story(&field, false, &CGameplayScreen::ToolSettings(), g_pDNATable);
        CControlPanel free(&field, true, &CGameplayScreen::ToolSettings(), g_pDNATable);
        // What the level points each hint at (a hole of the field, or none:
        // a hint in the middle with its OK button).
        enum { kNone = 0, kHole = -1 };
        using Course = CTutorialCourse;
        const std::map<int, int> target = {{1, Course::CTRL_SEED_SLOT},
                                           {2, kHole},
                                           {3, Course::CTRL_WATER},
                                           {4, kHole},
                                           {5, Course::CTRL_SEED_SLOT},
                                           {6, kHole},
                                           {7, Course::CTRL_POLL},
                                           {8, kHole},
                                           {9, kHole},
                                           {10, Course::CTRL_MARKER + 1},
                                           {11, kHole},
                                           {12, Course::CTRL_SEED_INFO},
                                           {13, Course::CTRL_SEED_INFO},
                                           {14, kNone},
                                           {15, Course::CTRL_CLOCK},
                                           {16, Course::CTRL_TRASH},
                                           {17, Course::CTRL_INSECT},
                                           {18, Course::CTRL_UMBRELLA},
                                           {19, kNone},
                                           {20, kNone},
                                           {21, kNone},
                                           {22, kNone},
                                           {23, Course::CTRL_SPEED_UP},
                                           {24, Course::CTRL_BOOK},
                                           {30, Course::CTRL_KILL},
                                           {31, kHole},
                                           {32, kNone},
                                           {33, kNone}};
        ASSERT_GE(tutorial.GetEntryCount(), 33);
        for (int n = 1; n <= tutorial.GetEntryCount(); n++) {
            const CTutorialEntry* e = tutorial.FindEntry(n);
            if (!e || e->disabled) continue;
            SCOPED_TRACE("hint " + std::to_string(n));
            // An autostart hint comes by itself at the start of play of its
            // story level, without a target.
            const bool autostart = e->autostart != 0;
            if (autostart) {
                EXPECT_NE(e->storyMode, 0) << "autostart hints come in the story only";
            }
            if (!autostart && !target.count(n)) {
                ADD_FAILURE() << "the level asks for this hint nowhere";
                continue;
            }
            const int control = autostart ? kNone : target.at(n);
            int places = 0;
            for (bool freeMode : {false, true}) {
                game.SetGameMode(freeMode ? CGame::MODE_FREE_GARDENING : CGame::MODE_STORY);
                CControlPanel& panel = freeMode ? free : story;
                for (int level = 1; level <= 70; level++) {
                    game.SetCurrentLevel(level);
                    if (!tutorial.CanShow(n)) continue;
                    places++;
                    if (control > 0) {
                        EXPECT_NE(panel.FindControl(control), nullptr)
                            << "no control " << control << " in " << (freeMode ? "free gardening" : "the story")
                            << ", level " << level;
                    }
                }
            }
            EXPECT_GT(places, 0) << "the hint can show nowhere";
        }
        game.SetGameMode(CGame::MODE_STORY);
        game.GetProfileList()->DeleteAll();
    }
}

} // namespace
