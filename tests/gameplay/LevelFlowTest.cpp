// The level's flow through the real game: a new player's first free garden
// shows the book's hint at the book; the book picks a
// plant by mouse and hands its seed to the cursor, which plants it; the
// level plays its zone's own tune; the start window shows the zone's line of
// target plants, and the one under the mouse grows in its large view; a
// picture of the garden goes to the desktop with the game's badge on it; a
// passed story level is looked at in view mode; the level's menu continues,
// restarts after asking, and quits to the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "JpegWriter.h"
#include "LevelRunSupport.h"
#include "TestFiles.h"
#include "app/Cursor.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldBonuses.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/ToolCursor.h"
#include "gameplay/panel/ViewModePanel.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialCourse.h"
#include "gameplay/tutorial/TutorialWindow.h"
#include "gui/ConfirmWindow.h"
#include "gui/GuiPlantView.h"
#include "gui/GuiPulsePicture.h"
#include "gui/OptionsWindow.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"
#include "screens/encyclopedia/EncyclPlantPage.h"
#include "screens/encyclopedia/EncyclWindow.h"
#include "screens/maps/StoryMapScreen.h"
#include "screens/menu/MainMenuScreen.h"

// A script of timed clicks, keys and pictures drives the whole game without a display, while a
// callback run every frame reads the live windows and field into the test's local variables, which
// the checks after the run judge. The callback also jumps from the main menu straight into the
// wanted level, repeating the request until it succeeds. The two sides meet through the game's
// state alone: the script's waits must leave enough frames for each stage to be seen, and the
// callback tells stages apart by latched flags and by the window on top of the stack. Each run
// begins with a new user folder, so no test depends on another's saves.
int GameMain();

namespace {

using levelrun::GoFreeGardening;
using levelrun::GoStoryLevel;
using levelrun::ToTheMenu;

int GameMainEntry() { return GameMain(); }

// Makes the folder on every call. create_directories accepts one that already exists, so the tests
// can run alone or in any order.
std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/levelflow";
    std::filesystem::create_directories(dir);
    return dir;
}

// Null until the game object exists and whenever another screen is current, such as the menu or
// the map. The callbacks run on those frames too, so each tests the result before using it.
CGameplayScreen* Level() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

// Unlike Level(), this does not test g_pGame, so call it once the game is known to exist. The slot
// may still be empty early in a level, so the caller checks the result for null.
CMusic* CurrentMusic() {
    CMusicManager* m = g_pGame->GetMusicManager();
    return m->GetSlot(m->GetCurrentSlot());
}

void Append(std::vector<std::string>& script, const std::vector<std::string>& lines) {
    script.insert(script.end(), lines.begin(), lines.end());
}

// The level's buttons where the game's data puts them.
struct LevelButtons {
    CPlace book, menu, screenshot, backToMap, pick, cancel, restart, quit;
    CPlace firstZone, firstPlant, middleHole; // the book's first rows, level 1's front row's middle hole
    // Empty when every place above was found. The tests assert that before the game starts,
    // because a click at a place that was not found would fail later with a far less telling
    // message.
    std::string missing;
};

LevelButtons ReadLevelButtons() {
    LevelButtons b;
    CDataPlaces places;
    const char* panel = "Gameplay.ControlPanel";
    b.book = places.Placed(panel, "Gameplay.ControlPanel.Tool.Book", "sprTool.Book");
    b.menu = places.Control(panel, "Gameplay.ControlPanel.Button.Menu");
    b.screenshot = places.Control(panel, "Button.TakeScreenshot");
    b.backToMap = places.Control(panel, "Button.BackToMap");
    b.pick = places.Control("Encycl", "Encycl.PlantScreen.PickButton");
    b.cancel = places.Control("Encycl", "Encycl.PlantScreen.CancelButton");
    b.restart = places.Control("Window.Options", "Button.RestartLevel");
    b.quit = places.Control("Window.Options", "Button.Quit");
    b.firstZone = places.ListRow("Encycl", "Encycl.List.Zones", "Encycl.List.Contents", 0);
    b.firstPlant = places.ListRow("Encycl", "Encycl.List.Plants", "Encycl.List.Plants", 0);
    b.middleHole = places.Hole(1, 7);
    // Asked for after the last lookup, so that a failure in any of them is reported. A new place
    // belongs above this line.
    b.missing = places.Missing();
    return b;
}

} // namespace

// Plays once for level 1 and once for level 5. The callback knows which step the script has
// reached from the pointer's position and the mouse button, so moving a step in the script can
// change what is sampled here.
TEST(LevelFlow, TheStartWindowShowsTheZonesLineOfTargetsAndTheOneUnderTheMouse) {
    struct Case {
        int level;
        const char* shot;
    };
    // The first level of a zone: one icon, pulsing, no arrow; the fifth: five
    // icons, the arrow into the fifth wiggles. A level starting has no target
    // yet (it is the plant the player will breed): its icon is an empty
    // place, the large view is empty and the three texts slide in.
    CPlace secondIcon;
    {
        CDataPlaces places;
        // Icons count from 0, so this is the second one. Level 5 has a stored target there, while
        // on level 1 the place is empty, which gives the hover two different outcomes to check.
        secondIcon = places.StartIcon(1);
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    for (const Case c : {Case{1, "start_level_1"}, Case{5, "start_level_5"}}) {
        SCOPED_TRACE(c.level);
        TempFolder user;
        std::vector<std::string> script = ToTheMenu();
        // The pointer away from the row (over the window's right side), then
        // over icon 2; a click away again.
        const CPlace away = CPlace::Point(600, 150);
        script.insert(script.end(), {"wait 5", Move(away), "wait 0.5", std::string("shot ") + c.shot, Move(secondIcon),
                                     "wait 0.6", std::string("shot ") + c.shot + "_hover"});
        // A click does not close it; Enter does.
        script.insert(script.end(), {Move(away), "wait 0.3", Click(away), "wait 0.5", "key Enter", "wait 1", "quit"});
        bool sent = false, seen = false, closed = false;
        int clickFrame = -1;
        bool openAfterClick = false;
        std::vector<int> line, stored;
        // -2 means never sampled. It differs from -1, which stands for no plant shown, so a run
        // that misses a stage fails instead of matching an expected -1.
        int pulsing = -1, visibleArrows = -1, wiggle = -1, hoverShown = -2, afterShown = -2, bigPlant = -2;
        int hoverPlant = -2, texts = -1;
        bool hovered = false;
        int status = RunGameHeadless(
            GameMainEntry, script, user.Path(),
            [&](HGE*, int frame) {
                // Asked again each frame until it succeeds, then left alone, so the level is
                // entered once.
                if (!sent) sent = GoStoryLevel(c.level);
                CGameplayScreen* s = Level();
                if (!s || !s->GetStartWindow()) return false;
                CLevelStartWindow* w = s->GetStartWindow();
                // A press counts only after the hover has been seen, so that one made on the way
                // to the level is not taken for the click being tested.
                if (hovered && clickFrame < 0 && hge->Input_KeyDown(HGEK_LBUTTON)) clickFrame = frame;
                // Ten frames are a third of a second at the 1/30 step. That gives the window time
                // to react, yet falls within the script's half-second wait, before Enter closes it
                // for good reason.
                if (clickFrame >= 0 && frame == clickFrame + 10)
                    openAfterClick = s->IsStartPending() && s->GetStack()->Top() == w && w->IsActive();
                if (s->GetStack()->Top() == w && w->IsActive() && w->IsSettled()) {
                    float mx = 0, my = 0;
                    hge->Input_GetMousePos(&mx, &my);
                    // Taken on the first settled frame only. Later the hover changes what the
                    // large view shows, and a repeated sample would lose the state the window
                    // opened with.
                    if (!seen) {
                        seen = true;
                        line = w->GetPlantLine();
                        // Targets of the levels before this one, in order. For level 5, stored[0]
                        // to stored[3] hold levels 1 to 4 and must equal line[0] to line[3], while
                        // line[4] is the level starting and must be -1. For level 1 the loop adds
                        // nothing.
                        for (int l = 1; l < c.level; l++) stored.push_back(g_pGame->GetFieldBackup(l, false)->targetPlant);
                        pulsing = visibleArrows = 0;
                        // One bit per pulsing icon, so a wrong extra icon shows as well as a
                        // missing one: level 1 must give 1, and level 5 must give 1 << 4, which is
                        // 16.
                        for (int i = 0; i < CLevelStartWindow::kIcons; i++)
                            if (w->GetIcon(i)->pulsing) pulsing += 1 << i;
                        // There is one arrow fewer than icons, and arrow k leads into icon k + 1.
                        // On level 5 arrows 0 to 3 are visible and number 3 wiggles, which is
                        // c.level - 2. On level 1 none is visible and wiggle stays -1.
                        for (int k = 0; k < CLevelStartWindow::kIcons - 1; k++)
                            if (auto* a = w->GetCtrl<CGuiPulsePicture>(CLevelStartWindow::ID_ARROW_BASE + k); a && a->bVisible) {
                                visibleArrows++;
                                if (a->fAmplitudeX > 0) wiggle = k;
                            }
                        bigPlant = w->GetBigPlant()->bVisible && w->GetBigPlant()->ShowsPlant() ? w->GetShownPlant() : -1;
                        texts = 0;
                        for (int i = 0; i < 3; i++)
                            if (auto* t = w->GetCtrl<hgeGUIObject>(CLevelStartWindow::ID_TEXT_BASE + i); t && t->bVisible) texts++;
                    }
                    // The pointer standing exactly on the icon's centre marks the hover step. The
                    // samples are overwritten on every such frame, so the last one counts, after
                    // the window has had time to react to the mouse.
                    if (int(mx) == std::lround(secondIcon.CentreX()) && int(my) == std::lround(secondIcon.CentreY())) {
                        hovered = true;
                        hoverShown = w->GetShown();
                        hoverPlant = w->GetBigPlant()->bVisible && w->GetBigPlant()->ShowsPlant() ? w->GetShownPlant() : -1;
                    } else if (hovered) {
                        afterShown = w->GetShown();
                    }
                }
                // Waits for seen, because the start is also not pending on frames before the
                // window has come up.
                if (seen && !s->IsStartPending()) closed = true;
                return false;
            },
            90, 1.0f / 30.0f, ShotDir());
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(seen);
        ASSERT_EQ(line.size(), size_t(c.level)) << "a target for every level of the zone so far";
        for (size_t i = 0; i < stored.size(); i++) EXPECT_EQ(line[i], stored[i]) << "level " << i + 1 << "'s stored target";
        EXPECT_EQ(line.back(), -1) << "the level now starting has no target yet";
        EXPECT_EQ(pulsing, 1 << (c.level - 1)) << "only the last icon pulses";
        EXPECT_EQ(visibleArrows, c.level - 1);
        EXPECT_EQ(wiggle, c.level == 1 ? -1 : c.level - 2) << "the arrow into the last icon wiggles";
        EXPECT_EQ(bigPlant, -1) << "no plant in the large view";
        EXPECT_EQ(texts, 3) << "the three texts instead";
        // On level 5 the hover shows icon 1, and leaving the row brings back icon 4, the level's
        // own. On level 1 icon 1 is empty, so the shown icon must stay 0.
        if (c.level >= 2) {
            EXPECT_EQ(hoverShown, 1) << "the icon under the mouse is shown";
            EXPECT_EQ(hoverPlant, line[1]) << "its plant grows in the large view";
            EXPECT_EQ(afterShown, c.level - 1) << "off the row, the level's own target again";
        } else {
            EXPECT_EQ(hoverShown, 0) << "an empty place is no plant to show";
        }
        EXPECT_GE(clickFrame, 0);
        EXPECT_TRUE(openAfterClick) << "a click leaves the window open";
        EXPECT_TRUE(closed) << "Enter closes it";
        EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
    }
}

TEST(LevelFlow, FreeGardeningPicksASeedFromTheBookAndPlantsIt) {
    TempFolder user;
    const std::string shots = ShotDir();
    const LevelButtons b = ReadLevelButtons();
    ASSERT_EQ(b.missing, "") << "not found in the game's data";
    std::vector<std::string> script = ToTheMenu();
    // The book's hint comes first: its OK button closes it. Then the book's
    // first zone, then its first plant; a hole of the garden.
    Append(script, {"wait 3", "shot free_level_book_hint", "click 744 470", "wait 1", "shot free_level", Click(b.book),
                    "wait 1.5", "shot free_book_contents", Click(b.firstZone), "wait 1.0", "shot free_book_zone",
                    Click(b.firstPlant), "wait 1.0", "shot free_book_plant", Click(b.pick), "wait 1.5",
                    "shot free_seed_held", Click(b.middleHole), "wait 2", "shot free_seed_planted",
                    // Once more, and Cancel: nothing comes back.
                    Click(b.book), "wait 1.5", Click(b.cancel), "wait 1.5", "quit"});
    bool sent = false, bookShown = false;
    int bookHintAt = 0;
    bool okUnderClick = false;
    // -2 means never sampled, -1 an empty hand, and 0 or more a plant's index. The check that
    // picked is at least 0 comes first, since held and picked would otherwise also agree when both
    // were still -2.
    int visits = 0, picked = -2, held = -2, planted = -2, heldAfterCancel = -2;
    CWindow* lastTop = nullptr;
    HSTREAM levelTune = 0, zoneOneTune = 0;
    std::set<HSTREAM> zoneTunes;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) sent = GoFreeGardening(true);
            CGameplayScreen* s = Level();
            if (!s || !s->GetField()) return false;
            if (CTutorial* t = s->GetTutorial(); t->IsShown() && t->NumberOnScreen() == 24) {
                bookHintAt = t->LastShown().control;
                // Where the script clicks its OK button.
                if (auto* ok = t->GetWindow()->GetCtrl<hgeGUIObject>(CTutorialWindow::ID_OK); ok && ok->bVisible)
                    okUnderClick = ok->rect.TestPoint(744, 470);
            }
            // Done once, when the level first has music. The set holds the tune of every zone plus
            // the story and title tunes, so it reaches kZones + 2 entries only if all handles
            // differ; two zones sharing one would leave it an entry short. A stream that was not
            // found would appear as 0, which is checked separately.
            if (!levelTune && CurrentMusic()) {
                levelTune = CurrentMusic()->GetStream();
                for (int z = 1; z <= CGame::kZones; z++)
                    zoneTunes.insert(g_pResources->GetStream(("streamMusicPlay" + std::to_string(z)).c_str()));
                zoneOneTune = g_pResources->GetStream("streamMusicPlay1");
                zoneTunes.insert(g_pResources->GetStream("streamMusicStory"));
                zoneTunes.insert(g_pResources->GetStream("streamMusicTitle"));
            }
            CEncyclWindow* book = s->GetBook();
            CWindow* top = s->GetStack()->Top();
            if (book && top == book) {
                // Counts the frames on which the book comes to the top, not the frames it stays
                // there. The number of the visit then decides whether a seed belongs to the pick
                // or to the Cancel.
                if (lastTop != book) visits++;
                bookShown = true;
                // Overwritten while the first visit lasts, so the page shown last is the one
                // compared. The second visit must not touch it, or Cancel's page would replace the
                // picked plant.
                if (visits == 1 && book->GetPlantPage()) picked = book->GetPlantPage()->GetPlant();
            }
            // True for the single frame on which the panel follows the book on top. The hand is
            // read there because the script's next click plants the seed and empties it.
            if (top == s->GetPanel() && lastTop == book) {
                int seed = s->GetPanel()->GetToolCursor()->HoldsSomething() ? s->GetPanel()->GetToolCursor()->GetHeldSeed() : -1;
                (visits == 1 ? held : heldAfterCancel) = seed;
            }
            // Must stay below the two tests above, which compare this frame's top window with the
            // one before.
            lastTop = top;
            // Holes count from 1, and a number may have no hole, hence the null test.
            for (int k = 1; k <= CField::kHoles; k++)
                if (CFieldHole* h = s->GetField()->GetHole(k); h && h->GetPlant()) planted = h->GetPlant()->GetIndex();
            return false;
        },
        120, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(sent);
    EXPECT_EQ(bookHintAt, CTutorialCourse::CTRL_BOOK) << "the book's hint points at the book";
    EXPECT_TRUE(okUnderClick) << "the hint's OK button moved from where the script clicks it";
    EXPECT_TRUE(bookShown) << "the book tool opens the encyclopedia";
    ASSERT_GE(picked, 0) << "a plant page was shown";
    EXPECT_EQ(held, picked) << "the picked plant is the seed under the mouse";
    EXPECT_EQ(planted, picked) << "the picked seed was planted";
    // Two visits prove that the book was opened again after the planting, so the Cancel was really
    // tried.
    EXPECT_EQ(visits, 2);
    EXPECT_NE(levelTune, HSTREAM(0));
    EXPECT_EQ(levelTune, zoneOneTune) << "level 1 plays zone 1's music";
    EXPECT_EQ(zoneTunes.size(), size_t(CGame::kZones + 2)) << "every zone has a tune of its own";
    EXPECT_EQ(zoneTunes.count(0), size_t(0));
    EXPECT_EQ(heldAfterCancel, -1) << "Cancel hands nothing to the cursor";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

// The camera of free gardening, for a player whose home has no desktop
// folder yet and names none: the picture goes to ~/Desktop, made for it, and
// the dialog says so.
TEST(LevelFlow, FreeGardeningScreenshotIsTheGardenWithTheBadgeAndAsksNothingMissing) {
    TempFolder user, config, home;
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards oldConfig
    // serves just to tell whether the variable was set at all.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("HOME", home.Path().c_str(), 1);
    std::string info;

    const LevelButtons b = ReadLevelButtons();
    ASSERT_EQ(b.missing, "") << "not found in the game's data";
    std::vector<std::string> script = ToTheMenu();
    Append(script, {"wait 3", Click(b.screenshot), "wait 1", "shot free_screenshot_confirm", "key Enter", "wait 1",
                    "shot free_screenshot_closed", "quit"});
    bool sent = false, asked = false, panelBack = false;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) sent = GoFreeGardening();
            if (CGameplayScreen* s = Level()) {
                CWindow* top = s->GetStack()->Top();
                if (auto* c = dynamic_cast<CConfirmWindow*>(top)) {
                    asked = true;
                    // Copied into a string while the dialog is on top, because the check comes
                    // after the game has ended. A missing text becomes an empty one, as a
                    // std::string cannot be made from null.
                    info = c->GetInfoText() ? c->GetInfoText() : "";
                }
                // The panel is on top before the picture too, so its return counts only once the
                // dialog has been seen.
                if (asked && top == s->GetPanel() && top->IsActive()) panelBack = true;
            }
            return false;
        },
        60, 1.0f / 30.0f, ShotDir());
    // The environment belongs to the whole process and would reach the tests that follow. It is
    // put back before the checks below because a failing ASSERT leaves the test at once. A
    // variable that was unset is removed, which is not the same as setting it to empty.
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(asked) << "the picture is confirmed with a dialog";
    EXPECT_EQ(info, "The garden's picture is saved as ~/Desktop/Verdigrove_001.jpg");
    EXPECT_TRUE(panelBack) << "OK closes the dialog and the garden can be worked on again";
    EXPECT_FALSE(std::filesystem::exists(home.File("Verdigrove_001.jpg"))) << "not into the home folder";
    int w = 0, h = 0;
    std::vector<DWORD> px;
    const std::string shot = home.File("Desktop/Verdigrove_001.jpg");
    ASSERT_TRUE(Jpeg_DecodeFile(shot.c_str(), &w, &h, px));
    // The pixel reads below do not check their index, so the picture's size has to be settled
    // first.
    ASSERT_EQ(w * h, 800 * 600);
    // Without this option copy_file fails when an earlier run has left its picture there.
    std::filesystem::copy_file(shot, ShotDir() + "/free_screenshot.jpg", std::filesystem::copy_options::overwrite_existing);
    // The badge's light plate at the bottom right stands out of the garden
    // beside it, and no control of the panel is drawn (an empty seed slot's place).
    auto light = [&](int x, int y) {
        // Pixels lie row by row, 800 to a row, so (712, 580) is entry 580 * 800 + 712 = 464712.
        // The sum of the three channels runs from 0 to 765. JPEG does not keep exact colours, so
        // the checks use wide brightness limits instead of equal values.
        DWORD c = px[size_t(y) * 800 + size_t(x)];
        return int(GETR(c)) + int(GETG(c)) + int(GETB(c));
    };
    EXPECT_GT(light(712, 580), 450) << "the badge's plate";
    EXPECT_GT(light(712, 580), light(650, 580) + 200) << "the garden beside the badge";
    EXPECT_LT(light(269, 571), 300) << "the garden where an empty seed slot is in the game";
    EXPECT_EQ(MissingLookups(user.Path()), "");
}

// A passed story level opens frozen in view mode: only the map and camera
// buttons, which with the cursor step away after five idle seconds and come
// back with the mouse; the camera takes a picture, the map button leaves.
TEST(LevelFlow, APassedStoryLevelIsLookedAtInViewMode) {
    TempFolder user, config, desk;
    // The XDG user folders file names the desktop by an absolute path, so the picture lands in the
    // test's own folder whatever HOME is.
    WriteFileText(config.File("user-dirs.dirs"), "XDG_DESKTOP_DIR=\"" + desk.Path() + "\"\n");
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);

    const LevelButtons b = ReadLevelButtons();
    ASSERT_EQ(b.missing, "") << "not found in the game's data";
    std::vector<std::string> script = ToTheMenu();
    // The six-second wait has to outlast the five idle seconds. The small move after it brings the
    // buttons back before the camera is clicked, and gives the callback its frames of the return.
    Append(script, {"wait 2", "move 400 300", "wait 1", "shot view_mode", "wait 6", "shot view_mode_idle",
                    "move 420 310", "wait 1", Click(b.screenshot), "wait 1", "key Enter", "wait 1", Move(b.backToMap),
                    "wait 1", "shot view_mode_after_picture", Click(b.backToMap), "wait 3", "quit"});
    bool sent = false, panelOnly = false, controlPanelSeen = false, hidSelf = false, cursorHidden = false;
    bool cameBack = false, onMap = false;
    float timeBefore = -1, timeAfter = -1;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) {
                // Needs both a profile and the main menu, so it is tried again every frame until
                // they are there. Level 1 lies below the highest level, 3, and so counts as
                // passed. The states of levels 1 to 3 are made first, because the next step writes
                // into level 1's, and all of it must be in place before GoGameplay.
                CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                if (p && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) {
                    p->SetShowTutorial(false, false);
                    g_pGame->SetGameMode(CGame::MODE_STORY);
                    p->SetHighestLevel(3);
                    for (int l = 1; l <= 3; l++) g_pGame->InitLevelState(l);
                    g_pGame->GetFieldBackup(1, false)->elapsed = 20;
                    g_pGame->SetCurrentLevel(1);
                    g_pGame->GoGameplay();
                    sent = true;
                }
            }
            // Stands before the early return below, since Level() is null on the map. Waiting for
            // hidSelf ties the map to the leaving, after view mode has been seen.
            if (dynamic_cast<CStoryMapScreen*>(g_pGame->GetSwitcher()->GetCurrent()) && hidSelf) onMap = true;
            CGameplayScreen* s = Level();
            if (!s || !s->GetField()) return false;
            auto* view = dynamic_cast<CViewModePanel*>(s->GetStack()->Top());
            // Looks through the whole stack, not just its top, so a control panel lying beneath
            // the view panel would be noticed as well.
            if (s->GetStack()->Contains(static_cast<CWindow*>(s->GetPanel()))) controlPanelSeen = true;
            if (view) {
                panelOnly = true;
                // The first and the last reading while the view panel is on top, which spans the
                // idle wait. If the panel never came, both would stay -1 and agree, so its
                // appearance is checked on its own.
                if (timeBefore < 0) timeBefore = s->GetField()->Clock().Elapsed();
                timeAfter = s->GetField()->Clock().Elapsed();
                if (view->IsHidden()) {
                    hidSelf = true;
                    if (!g_pCursor->GetCurrent()) cursorHidden = true;
                }
                if (hidSelf && !view->IsHidden()) cameBack = true;
            }
            return false;
        },
        60, 1.0f / 30.0f, ShotDir());
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(panelOnly) << "the view-mode panel is on top";
    EXPECT_FALSE(controlPanelSeen) << "no tools, seeds or menu in view mode";
    EXPECT_FLOAT_EQ(timeAfter, timeBefore) << "the level's clock does not run";
    EXPECT_TRUE(hidSelf);
    EXPECT_TRUE(cursorHidden) << "idle, nothing is drawn over the garden";
    EXPECT_TRUE(cameBack) << "the mouse brings the buttons back";
    EXPECT_TRUE(std::filesystem::exists(desk.File("Verdigrove_001.jpg")));
    EXPECT_TRUE(onMap) << "the map button leaves for the story map";
    EXPECT_EQ(MissingLookups(user.Path()), "");
}

// Only a story level that is played sets the bonus switch (on unless the
// player's bonuses are locked). Free gardening and view mode leave it alone:
// the level screen is loaded anew for them, with a new field whose bonuses
// start switched off, so they have none after a story level that had them.
TEST(LevelFlow, TheBonusSwitchIsSetByAPlayedStoryLevelOnly) {
    // A locked player whose next visit is a passed level is left out; the three cases cover both
    // lock states and both kinds of later visit.
    const struct {
        bool locked, free;
        const char* what;
    } cases[] = {{false, true, "unlocked, then free gardening"},
                 {false, false, "unlocked, then a passed level"},
                 {true, true, "locked, then free gardening"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder user;
        std::vector<std::string> script = ToTheMenu();
        for (const char* l : {"wait 25", "quit"}) script.push_back(l);
        // Stages: 0 waits for the menu, 1 for the story level's field, 2 for the menu again, 3 for
        // the second field, and 4 is done. Each frame takes at most one step, so the game can
        // change screens in between.
        int stage = 0;
        // Both begin as the opposite of what is expected, so a value that was never sampled fails
        // its check.
        bool storyEnabled = c.locked, laterEnabled = true;
        int status = RunGameHeadless(
            GameMainEntry, script, user.Path(),
            [&](HGE*, int) {
                CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                const bool inMenu = dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent()) != nullptr;
                CGameplayScreen* s = Level();
                // GoStoryLevel acts when called, so it stands last and runs only if the other
                // conditions hold. The lock is set in the same frame as the request, before stage
                // 1 looks for the field.
                if (stage == 0 && p && inMenu && GoStoryLevel(4)) {
                    p->Progress().bonusesLocked = c.locked ? 1 : 0;
                    stage = 1;
                } else if (stage == 1 && s && s->GetField() && s->GetField()->IsActive()) {
                    storyEnabled = s->GetField()->Bonuses().IsEnabled();
                    g_pGame->GoMainMenu();
                    stage = 2;
                } else if (stage == 2 && inMenu) {
                    // The other visit: free gardening's first level, or the
                    // story's first level, passed, in view mode.
                    for (int i = 0; i < 5; i++) g_pDNATable->Get(i)->discoveryTime = 1700000000 + i;
                    g_pGame->SetGameMode(c.free ? CGame::MODE_FREE_GARDENING : CGame::MODE_STORY);
                    g_pGame->SetCurrentLevel(1);
                    g_pGame->GoGameplay();
                    stage = 3;
                } else if (stage == 3 && s && s->GetField() && s->GetField()->IsActive()) {
                    // EXPECT and not ASSERT, because ASSERT returns without a value and this
                    // lambda has to return a bool.
                    EXPECT_EQ(s->GetField()->IsFreeGardening(), c.free);
                    EXPECT_EQ(s->GetField()->IsViewMode(), !c.free);
                    laterEnabled = s->GetField()->Bonuses().IsEnabled();
                    stage = 4;
                    return true;
                }
                return false;
            },
            40, 1.0f / 30.0f);
        EXPECT_EQ(status, 0);
        // Without all the visits the two values below would mean nothing.
        ASSERT_EQ(stage, 4);
        EXPECT_EQ(storyEnabled, !c.locked);
        EXPECT_FALSE(laterEnabled) << "a new field's bonuses are off";
        EXPECT_EQ(MissingLookups(user.Path()), "");
    }
}

TEST(LevelFlow, TheLevelMenuAsksBeforeARestartAndQuitsToTheMainMenu) {
    TempFolder user;
    const LevelButtons b = ReadLevelButtons();
    ASSERT_EQ(b.missing, "") << "not found in the game's data";
    std::vector<std::string> script = ToTheMenu();
    // The start window, then the menu button; Restart, No; Restart, Yes.
    Append(script, {"wait 6", "key Enter", "wait 2", Click(b.menu), "wait 1", "shot level_menu"});
    Append(script, {Click(b.restart), "wait 1", "shot level_menu_restart_question", "key Escape", "wait 1"});
    // Here Enter answers Yes, where Escape above answered No. The restarted level shows its start
    // window again, which the second Enter closes, and the last Escape opens the options so that
    // Quit can be clicked.
    Append(script, {Click(b.restart), "wait 1", "key Enter", "wait 4", "key Enter", "wait 2", "key Escape", "wait 1"});
    Append(script, {Click(b.quit), "wait 3", "quit"});
    bool sent = false, played = false, menuShown = false, stillMenuAfterNo = false;
    bool restarted = false, menuAgain = false, inMainMenu = false;
    int questionsSeen = 0;
    CWindow* lastTop = nullptr;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) sent = GoStoryLevel(1);
            // Checked before the early return, as there is no level screen in the main menu. The
            // run also starts in that menu, so it counts only after the restart.
            if (restarted && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) inMainMenu = true;
            CGameplayScreen* s = Level();
            if (!s || !s->GetField()) return false;
            if (!s->IsStartPending() && s->GetField()->IsActive()) played = true;
            CWindow* top = s->GetStack()->Top();
            if (dynamic_cast<COptionsWindow*>(top)) {
                (restarted ? menuAgain : menuShown) = true;
                // The options directly following the first question mean it was answered No. This
                // reads lastTop from the frame before, so it must come before the update below.
                if (dynamic_cast<CConfirmWindow*>(lastTop) && questionsSeen == 1) stillMenuAfterNo = true;
            }
            // Counts a question when it comes to the top, not on every frame it stays there.
            if (dynamic_cast<CConfirmWindow*>(top) && top != lastTop) questionsSeen++;
            // The start is pending on the first entry too. Having played and having seen the
            // second question tell the restart from that.
            if (questionsSeen == 2 && played && s->IsStartPending()) restarted = true;
            lastTop = top;
            return false;
        },
        90, 1.0f / 30.0f, ShotDir());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(played);
    EXPECT_TRUE(menuShown) << "the menu button opens the level's options";
    EXPECT_EQ(questionsSeen, 2) << "each Restart asks first";
    EXPECT_TRUE(stillMenuAfterNo) << "No keeps the options open";
    EXPECT_TRUE(restarted) << "Yes starts the level again from its template";
    EXPECT_TRUE(menuAgain) << "Escape opens the options on a story level";
    EXPECT_TRUE(inMainMenu) << "Quit goes to the main menu";
    EXPECT_EQ(MissingLookups(user.Path()), "");
}
