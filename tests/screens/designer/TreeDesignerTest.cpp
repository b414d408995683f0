// The tree designer through the real program (GameMain headless): opened
// from the main menu, every tab shown and a slider moved on each, a colour
// picked and a sprite chosen, the design saved as a new plant, found among
// the player's designs in the encyclopedia, and found again after the game
// was started anew. Pictures of the tabs go to the build folder. Also the
// designer's rules on the real data: each control writes only its own gene
// words, the pick flow, the like slots and the new-plant dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "SideScreenTestUtil.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gui/ColorAnimSprite.h"
#include "gui/GuiAnimButton.h"
#include "gui/GuiPlantNameText.h"
#include "gui/GuiPlantPreview.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSpriteGrid.h"
#include "gui/GuiTabPanel.h"
#include "gui/GuiText.h"
#include "gui/WindowStack.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "records/DesignerBackup.h"
#include "saves/Profile.h"
#include "screens/designer/NewPlantWindow.h"
#include "screens/designer/TreeDesignScreen.h"
#include "screens/designer/TreeDesignWindow.h"
#include "screens/encyclopedia/EncyclListBox.h"
#include "screens/encyclopedia/EncyclListPage.h"
#include "screens/encyclopedia/EncyclPlantPage.h"
#include "screens/encyclopedia/EncyclScreen.h"
#include "screens/encyclopedia/EncyclWindow.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MainMenuWindow.h"

namespace {

// Plays click scripts against the whole game and looks at the live screens from a callback that
// runs while the script goes on. Click positions come mostly from the game's data, and the
// callbacks put what they see into result structs or locals that are checked after the run has
// ended. The first test works through the script's mouse input alone and then starts the game a
// second time on the same user folder. The other two use the script to open the designer, then
// drive its controls directly within a single frame, with a phase counter keeping the steps in
// order. In each test the callback raises the profile's level on the main menu before the designer
// is opened.
const std::vector<std::string> kLogos = sidetest::SkipLogos();

// The buttons the designer's player clicks, where the game's data puts them:
// the first parameter slider of the trunk, leaves and flowers tabs and the
// trunk colour's hue slider, dragged along their tracks; the trunk's colour
// and bark sub-tabs, their Done buttons and the bark grid's second cell.
struct DesignerButtons {
    CPlace designer, encyclopedia, leaves, flowers, environment, trunk, save, newPlantOk, designs;
    CPlace trunkSize, leavesSize, flowersSize, trunkHue, colourTab, colourDone, barkTab, barkGrid, barkDone;
    // Empty when the lookups succeeded. The tests assert this before starting the game, so a
    // control that can't be found ends the test early instead of sending clicks to a wrong place.
    std::string missing;
};

// One CDataPlaces object serves the lookups, so its Missing() text can speak for the whole set. A
// new place needs a field in the struct and a lookup above the line that stores Missing().
DesignerButtons ReadButtons() {
    DesignerButtons b;
    CDataPlaces places;
    b.designer = places.Control("Window.MainScreen", "Button.MM.TreeDesigner");
    b.encyclopedia = places.Control("Window.MainScreen", "Button.MM.Encyclopedia");
    b.trunk = places.Control("TreeDesign", "TreeDesign.tabbtn.Trunk", CT_RADIUS_BUTTON);
    b.leaves = places.Control("TreeDesign", "TreeDesign.tabbtn.Leaves", CT_RADIUS_BUTTON);
    b.flowers = places.Control("TreeDesign", "TreeDesign.tabbtn.Flowers", CT_RADIUS_BUTTON);
    b.environment = places.Control("TreeDesign", "TreeDesign.tabbtn.Environment", CT_RADIUS_BUTTON);
    b.save = places.Control("TreeDesign", "Button.TreeDesign.Save");
    b.newPlantOk = places.Control("Window.NewPlant", "Button.OK");
    b.trunkSize =
        places.Control("TreeDesign", "TreeDesign.slider.trunkSize", CT_STRETCH_SLIDER_EX, "TreeDesign.slider");
    b.leavesSize =
        places.Control("TreeDesign", "TreeDesign.slider.leavesSize", CT_STRETCH_SLIDER_EX, "TreeDesign.slider");
    b.flowersSize =
        places.Control("TreeDesign", "TreeDesign.slider.flowersSize", CT_STRETCH_SLIDER_EX, "TreeDesign.slider");
    b.trunkHue =
        places.Control("TreeDesign", "TreeDesign.slider.trunkColorH", CT_COLOR_SLIDER, "TreeDesign.slider.color.h");
    b.colourTab = places.Placed("TreeDesign", "TreeDesign.tabbtn.tab1.Color", "sprTreeDesign.sprite.frame.small");
    b.barkTab = places.Placed("TreeDesign", "TreeDesign.tabbtn.tab1.Texture", "sprTreeDesign.sprite.frame.small");
    b.colourDone = places.Control("TreeDesign", "TreeDesign.Button.OK.subtab1_3", CT_BUTTON, "Button.Done");
    b.barkDone = places.Control("TreeDesign", "TreeDesign.Button.OK.subtab1_2", CT_BUTTON, "Button.Done");
    b.barkGrid = places.Placed("TreeDesign", "TreeDesign.sprite_grid.trunkSprite", "sprTreeDesign.sprite.grid_back");
    // The contents' list of the player's own designs.
    b.designs = places.ListRow("Encycl", "Encycl.List.Artificial", "Encycl.List.Contents", 0);
    // Stored as text at this moment, so it has to stay behind the last lookup; the result of a
    // later one would not be in it.
    b.missing = places.Missing();
    return b;
}

// The user folder decides what the game finds at its start: a fresh one gives a new player, and
// passing the same one again continues with what the earlier run saved. The result is the status
// the tests compare with 0.
int RunDesigner(const std::string& user, const std::vector<std::string>& script, std::function<bool(HGE*, int)> onFrame) {
    return sidetest::RunGame(user, script, sidetest::ShotsDir("designer"), std::move(onFrame));
}

// Gives null unless the menu is the current screen and its own window is on top of the stack, so a
// dialog lying over the menu counts as not shown. It reads g_pGame unchecked and is meant for the
// frame callbacks, where the game exists.
CMainMenuScreen* MenuShown() {
    auto* menu = dynamic_cast<CMainMenuScreen*>(g_pGame->GetMainMenuScreen());
    if (!menu || g_pGame->GetSwitcher()->GetCurrent() != menu) return nullptr;
    return menu->GetStack()->Top() == menu->GetWindow() ? menu : nullptr;
}

// Null when another kind of screen is current, so a callback can try one screen type after the
// other on each frame without knowing where the script has got to.
template <class T>
T* Current() {
    return dynamic_cast<T*>(g_pGame->GetSwitcher()->GetCurrent());
}

// What the callback saw during one run. The -1 values mean "never seen", so an expectation on them
// fails when the script did not reach that place.
struct DesignRun {
    bool prepared = false, designerShown = false;
    // A bit mask: tab n sets the bit 1 << n. Tabs 0 to 3 give 1 + 2 + 4 + 8 = 15, whatever their
    // order and however many frames each was shown.
    int tabsSeen = 0;
    // Per tab, the number of frames on which the genes differed from the frame before. One drag
    // may change them on several frames, so these are lower bounds to test against, not a count of
    // the controls used.
    std::vector<int> changedOnTab = std::vector<int>(4, 0);
    CGeneBlock lastGenes;
    // False until lastGenes holds a real reading; without it the first designer frame would be
    // compared with an unset block and could count as a change.
    bool seenGenes = false;
    // The library index the dialog showed. Being 0 or more also tells the callback that the save
    // has happened, which is how a later menu frame is told from the one at the start.
    int newPlantShown = -1;
    bool dialogSaidNew = false;
    std::string savedName;
    int libraryBefore = -1, libraryAfter = -1;
    bool backToMenu = false;
    int designsListed = -1;
    std::string firstDesign;
    int64_t backupTime = -1;
};

TEST(TreeDesigner, DesignOnEveryTabSaveAndFindInTheEncyclopediaAfterARestart) {
    TempFolder user;
    g_Settings.Registry().SetFilesForTest({});
    // The places are read before the game runs because the script is a fixed list of lines: it
    // can't look up a button or wait for a condition while it plays.
    const DesignerButtons b = ReadButtons();
    ASSERT_EQ(b.missing, "") << "not found in the game's data";
    std::vector<std::string> script = kLogos;
    auto add = [&script](const std::vector<std::string>& lines) {
        script.insert(script.end(), lines.begin(), lines.end());
    };
    // The menu's tree designer button.
    add({"key Enter", "wait 1.5"});
    // ClickAt yields a list of lines and is therefore added on its own, while Click yields a
    // single line that can stand between others in braces.
    add(ClickAt(b.designer));
    add({"wait 1.5", "shot designer_trunk"});
    // A trunk slider, the trunk colour's hue, a bark from the grid.
    add({Move(b.trunkSize.At(158, 5)), "wait 0.1", "down", "wait 0.1", Move(b.trunkSize.At(168, 5)), "wait 0.1", "up",
         "wait 0.2"});
    add({Click(b.colourTab), "wait 0.4", "shot designer_trunk_colour"});
    // A drag in separate steps: go to 170, press, move ten units right to 180, release. The short
    // waits keep the press, the move and the release from falling together, so the slider can
    // follow the mouse.
    add({Move(b.trunkHue.At(170, 7)), "wait 0.1", "down", "wait 0.1", Move(b.trunkHue.At(180, 7)), "wait 0.1", "up",
         "wait 0.2"});
    // The colour page is closed with its own Done before the bark page is opened, and the bark
    // page likewise after its pick below.
    add({Click(b.colourDone), "wait 0.4", Click(b.barkTab), "wait 0.4", "shot designer_trunk_grid"});
    add(ClickAt(b.barkGrid.At(92, 26)));
    add({"wait 0.3", Click(b.barkDone), "wait 0.4"});
    // Leaves, flowers, likes and dislikes.
    add({Click(b.leaves), "wait 0.5", "shot designer_leaves"});
    add({Move(b.leavesSize.At(58, 5)), "wait 0.1", "down", "wait 0.1", Move(b.leavesSize.At(68, 5)), "wait 0.1", "up",
         "wait 0.2"});
    add({Click(b.flowers), "wait 0.5", "shot designer_flowers"});
    add({Move(b.flowersSize.At(68, 5)), "wait 0.1", "down", "wait 0.1", Move(b.flowersSize.At(78, 5)), "wait 0.1", "up",
         "wait 0.2"});
    // Nothing is changed on the environment tab; showing it is what sets the fourth bit of
    // tabsSeen. Going back to the trunk tab afterwards adds no bit, as that one is already set.
    add({Click(b.environment), "wait 0.5", "shot designer_environment", Click(b.trunk), "wait 0.5"});
    // Save: the new-plant dialog, then OK leads to the menu.
    add({Click(b.save), "wait 1.0", "shot designer_new_plant", Click(b.newPlantOk), "wait 1.5"});
    // The encyclopedia: the player's designs.
    add(ClickAt(b.encyclopedia));
    add({"wait 1.5"});
    add(ClickAt(b.designs));
    add({"wait 1.2", "shot designer_in_encyclopedia", "quit"});

    DesignRun r;
    // Apart from the profile set-up the callback just observes. It returns false on every path and
    // leaves the end of the run to the script's quit line.
    int status = RunDesigner(user.Path(), script, [&](HGE*, int) {
        if (CMainMenuScreen* menu = MenuShown()) {
            // Done once, on the first menu frame that has a current profile. The level comes
            // first, then the locks, and the window is refreshed last so that it shows the new
            // state before the script clicks.
            if (!r.prepared && g_pGame->GetCurrentProfile()) {
                g_pGame->GetCurrentProfile()->SetHighestLevel(5);
                g_pGame->GetCurrentProfile()->UpdateFeatureLocks();
                menu->GetWindow()->Refresh();
                r.prepared = true;
            }
            // Menu frames before the designer was opened still find newPlantShown at -1, so this
            // is set just for a menu reached after the new-plant dialog.
            if (r.newPlantShown >= 0) r.backToMenu = true;
        }
        if (auto* s = Current<CTreeDesignScreen>()) {
            CTreeDesignWindow* w = s->GetDesigner();
            // Leaving early loses nothing: the encyclopedia part below needs another current
            // screen, which can't be the case on a designer frame.
            if (!w) return false;
            if (!r.designerShown) {
                r.designerShown = true;
                // Taken on the first designer frame, before anything can have been saved, as the
                // base for the count read at the dialog.
                r.libraryBefore = g_pDNATable->GetCount();
            }
            int tab = w->Tabs().GetSelectedIndex();
            r.tabsSeen |= 1 << tab;
            const CGeneBlock& g = w->GetWorkRecord().genes;
            // The change is booked on the tab selected now. The waits after a drag and after a tab
            // click keep a late change from being counted for the next tab.
            if (r.seenGenes && !(g == r.lastGenes)) r.changedOnTab[size_t(tab)]++;
            r.lastGenes = g;
            r.seenGenes = true;
            // Entered once, on the first frame with the dialog on top. The library count is read
            // here and expected to be one higher already, so the design is in the library while
            // the dialog is open and not just after its OK.
            if (s->GetStack()->Top() == s->GetNewPlant() && r.newPlantShown < 0) {
                r.newPlantShown = s->GetNewPlant()->GetShownIndex();
                r.dialogSaidNew = s->GetNewPlant()->IsNewPlant();
                r.libraryAfter = g_pDNATable->GetCount();
                // Get may give null for an index outside the library, and then savedName stays
                // empty and fails its check. The name is kept as text because the second run is
                // compared with it too.
                if (const CDNARecord* rec = g_pDNATable->Get(r.newPlantShown)) r.savedName = rec->name;
            }
        }
        if (auto* e = Current<CEncyclScreen>()) {
            CEncyclWindow* book = e->GetBook();
            CEncyclListPage* list = book ? book->GetListPage() : nullptr;
            // Other pages and other list types are passed over, so a count from the contents or
            // from another plant list can't end up in designsListed.
            if (list && book->GetShownPage() == list && list->GetListType() == CEncyclListPage::LIST_ARTIFICIAL) {
                CEncyclListBox* plants = list->GetList(CEncyclListPage::ID_PLANTS);
                // Overwritten on each frame the list is shown, so the value checked is the one
                // from the last such frame before the script quits.
                r.designsListed = plants->GetCount();
                if (CEncyclListItem* item = plants->GetEntry(0)) r.firstDesign = item->GetText();
            }
            // Read while the encyclopedia is current, which is after the designer was left;
            // backupTime stays -1 if there is no backup. Inside this condition the name b hides
            // the button places of the enclosing test.
            if (CDesignerBackup* b = g_pGame->GetDesignerBackup()) r.backupTime = b->record.discoveryTime;
        }
        return false;
    });
    EXPECT_EQ(status, 0);
    // An assertion rather than an expectation: without the designer the checks below would all
    // fail for the same reason and bury it.
    ASSERT_TRUE(r.designerShown) << "the menu's button did not open the designer";
    EXPECT_EQ(r.tabsSeen, 15) << "every tab was shown";
    EXPECT_GE(r.changedOnTab[0], 2) << "trunk: a slider, the colour and the bark";
    EXPECT_GE(r.changedOnTab[1], 1);
    EXPECT_GE(r.changedOnTab[2], 1);
    ASSERT_GE(r.newPlantShown, 0);
    EXPECT_TRUE(r.dialogSaidNew);
    EXPECT_EQ(r.libraryAfter, r.libraryBefore + 1);
    EXPECT_FALSE(r.savedName.empty());
    EXPECT_TRUE(r.backToMenu);
    EXPECT_EQ(r.designsListed, 1);
    EXPECT_EQ(r.firstDesign, r.savedName);
    EXPECT_EQ(r.backupTime, 1) << "leaving the designer keeps the work plant";

    // The game started anew: the player's library holds the design.
    std::vector<std::string> again = kLogos;
    // The ClickAt entries give this list its element type; a list made of braces alone would not
    // compile here. The lines have no Enter at the start, unlike the first run's script.
    for (const std::vector<std::string>& lines : {{"wait 1.5", "shot designer_restart_menu"},
                                                  ClickAt(b.encyclopedia),
                                                  {"wait 1.5", "shot designer_restart_book"},
                                                  ClickAt(b.designs),
                                                  {"wait 1.2", "quit"}})
        again.insert(again.end(), lines.begin(), lines.end());
    // The second run fills just the two list fields, and the rest keep their defaults. The level
    // is not raised again either: the run relies on what the first one left in the user folder.
    DesignRun r2;
    status = RunDesigner(user.Path(), again, [&](HGE*, int) {
        if (auto* e = Current<CEncyclScreen>()) {
            CEncyclWindow* book = e->GetBook();
            CEncyclListPage* list = book ? book->GetListPage() : nullptr;
            if (list && book->GetShownPage() == list && list->GetListType() == CEncyclListPage::LIST_ARTIFICIAL) {
                CEncyclListBox* plants = list->GetList(CEncyclListPage::ID_PLANTS);
                r2.designsListed = plants->GetCount();
                if (CEncyclListItem* item = plants->GetEntry(0)) r2.firstDesign = item->GetText();
            }
        }
        return false;
    });
    g_Settings.Registry().SetFilesForTest({});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r2.designsListed, 1);
    EXPECT_EQ(r2.firstDesign, r.savedName);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

} // namespace

namespace {

// The gene words each control writes (a colour's hue, saturation and value
// go to three words in a row).
struct ControlWords {
    // The control's id in the designer window, used both to find the slider and as the id of the
    // event sent for it.
    int id;
    // Indexes below CGeneBlock::kWords. These words must change when the control is moved, and the
    // others must keep their bits.
    std::vector<int> words;
};
// The 52 sliders have one word apiece, and no word occurs twice. The test visits the ids listed
// here and no others, so a new slider needs a row before its words are checked. A colour takes
// three rows: 34, 35 and 36 write words 4, 5 and 6.
const std::vector<ControlWords> kControlWords = {
    {23, {19}}, {24, {18}}, {25, {24}}, {26, {34}}, {27, {30}}, {28, {26}}, {29, {38}}, {30, {37}}, {31, {39}},
    {48, {58}}, {49, {59}}, {50, {60}}, {51, {61}}, {52, {64}}, {53, {65}}, {54, {57}}, {55, {55}},
    {79, {94}}, {80, {96}}, {81, {95}}, {82, {97}}, {83, {69}}, {84, {101}}, {85, {93}}, {86, {91}},
    {34, {4}}, {35, {5}}, {36, {6}}, {39, {8}}, {40, {9}}, {41, {10}}, {58, {43}}, {59, {44}}, {60, {45}},
    {63, {47}}, {64, {48}}, {65, {49}}, {68, {51}}, {69, {52}}, {70, {53}}, {91, {83}}, {92, {84}}, {93, {85}},
    {96, {79}}, {97, {80}}, {98, {81}}, {101, {75}}, {102, {76}}, {103, {77}}, {106, {71}}, {107, {72}},
    {108, {73}},
};

// Most flags start false so that a step which was never reached fails its check. seedKept and
// designerActiveInFade start true and can only be turned false, so they mean something just when
// phase and fadingSeen show that their step ran.
struct RulesRun {
    bool done = false;
    // Entries read "id:word". For example "23:20" says that slider 23 changed word 20, though its
    // row names word 19; "23:19" would say that word 19 stayed the same.
    std::vector<std::string> wrong; // controls that wrote other words, or none
    int sliders = 0, grids = 0;
    bool seedKept = true;
    bool cancelKeepsPlant = false, cancelledLikeLeavesNoSlot = false, pickLoads = false, likeStored = false,
         likeInRecord = false, duplicateLikeIgnored = false, removeReachesRecord = false;
    bool environmentReachable = false;
    std::vector<std::string> likesTexts; // the tab's header and the titles of its two lists
    int likesShown = 0;
    bool keyIgnoredUnderDialog = false;
    // The saved plant was the picked one: the dialog says it exists, and OK
    // gives the designer back at once, while the dialog fades out.
    bool dialogSaidExisting = false, fadingSeen = false, designerActiveInFade = true, skipRegrowInFade = false;
    bool designerBack = false;
    // 0 waits for the menu and a profile, 1 for an active designer, 2 means the direct checks have
    // run, 3 that the new-plant dialog has come up, and 4 that the key E opened the book under it.
    int phase = 0, wait = 0;
};

} // namespace

// The script merely opens the designer, waits, and later saves, presses E and clicks OK. The
// checks of sliders, grids and picks happen during that wait, in one frame of the callback, by
// calling the controls and the book directly.
TEST(TreeDesigner, EveryControlWritesItsOwnWordsAndThePickFlowKeepsTheSlots) {
    TempFolder user;
    const DesignerButtons b = ReadButtons();
    ASSERT_EQ(b.missing, "") << "not found in the game's data";
    std::vector<std::string> script = kLogos;
    // The wait of 4 has to outlast the opening of the designer, because the callback must have
    // finished its checks and loaded plant 5 before Save is clicked. E comes between Save and OK
    // so that it is pressed while the dialog is up.
    for (const std::vector<std::string>& lines :
         {{"key Enter", "wait 1.5"},
          ClickAt(b.designer),
          {"wait 4", Click(b.save), "wait 1.0", "key E", "wait 1.0", Click(b.newPlantOk), "wait 1.0", "quit"}})
        script.insert(script.end(), lines.begin(), lines.end());
    RulesRun r;
    int status = RunDesigner(user.Path(), script, [&](HGE*, int) {
        if (CMainMenuScreen* menu = MenuShown(); menu && r.phase == 0 && g_pGame->GetCurrentProfile()) {
            g_pGame->GetCurrentProfile()->SetHighestLevel(5);
            g_pGame->GetCurrentProfile()->UpdateFeatureLocks();
            menu->GetWindow()->Refresh();
            r.phase = 1;
        }
        auto* s = Current<CTreeDesignScreen>();
        if (!s || !s->GetDesigner()) return false;
        CTreeDesignWindow* w = s->GetDesigner();
        // The window must be active and on top, as it would be for a player. The phase moves on
        // first, so this long block runs a single time.
        if (r.phase == 1 && w->IsActive() && s->GetStack()->Top() == w) {
            r.phase = 2;
            int seed = w->GetPreviewSeed();
            // Every slider once: a value a quarter into its range.
            for (const ControlWords& c : kControlWords) {
                auto* sl = dynamic_cast<CGuiSlider*>(w->FindCtrl(c.id));
                // A missing slider is noted and skipped, which keeps the rest of the table tested;
                // it also shows in the slider count at the end.
                if (!sl) {
                    r.wrong.push_back("no slider " + std::to_string(c.id));
                    continue;
                }
                // This must be a copy: a reference could follow the record as it changes, and then
                // no word would ever seem different.
                CDNARecord before = w->GetWorkRecord();
                const CDesignSlider* d = CTreeDesignParams::FindSlider(c.id);
                // Jumps to the other half of the range, so the value moves by at least a quarter
                // of it and the word has to change. With a range of 0 to 8, a slider at 2 goes to
                // 6, and one at 4 or above goes to 2.
                float v = d->min + (d->max - d->min) * (sl->GetValue() < (d->min + d->max) / 2 ? 0.75f : 0.25f);
                // 7.8 tells cutting from rounding: the gene must hold 7, where rounding would give
                // 8.
                if (c.id == 83) v = 7.8f; // petals are stored whole
                sl->SetValue(v);
                // No mouse takes part here, so the test itself tells the listener that the slider
                // was released.
                sl->pListener->OnEvent(c.id, GUI_EVENT_RELEASE);
                r.sliders++;
                const CDNARecord& after = w->GetWorkRecord();
                // Works both ways: a word that should have changed and did not is reported just
                // like one that changed and should not have.
                for (int word = 0; word < CGeneBlock::kWords; word++) {
                    bool expected = std::find(c.words.begin(), c.words.end(), word) != c.words.end();
                    bool changed = before.genes.GetRaw(word) != after.genes.GetRaw(word);
                    if (changed != expected) r.wrong.push_back(std::to_string(c.id) + ":" + std::to_string(word));
                }
                if (c.id == 83 && after.genes.GetInt(69) != 7) r.wrong.push_back("petals not whole");
                // This control is stored turned round: a slider at 3 gives a gene of 6. The exact
                // comparison works because the expected value is computed in floats from the same
                // v.
                if (c.id == 28 && after.genes.GetFloat(26) != 9.0f - v) r.wrong.push_back("limbs not 9 - v");
            }
            // Every grid once: the cell after the chosen one.
            const std::pair<int, int> grids[] = {{32, 3}, {56, 42}, {87, 68}, {89, 67}};
            for (auto [id, word] : grids) {
                auto* g = dynamic_cast<CGuiSpriteGrid*>(w->FindCtrl(id));
                if (!g || g->GetCount() < 2) continue; // without part sprites there is nothing to pick
                CDNARecord before = w->GetWorkRecord();
                // Wraps round at the end: with 5 cells and cell 4 chosen, (4 + 1) % 5 gives cell
                // 0. With two cells or more this is never the chosen one.
                int cell = (g->GetSelected() + 1) % g->GetCount();
                g->Select(cell);
                r.grids++;
                if (w->GetWorkRecord().genes.GetInt(word) != g->GetCellValue(cell)) r.wrong.push_back("grid value " + std::to_string(id) + " cell " + std::to_string(cell) + " value " + std::to_string(g->GetCellValue(cell)) + " gene " + std::to_string(w->GetWorkRecord().genes.GetInt(word)));
                // The grid's own word was checked by value above and is left out here; any other
                // word that moved is an error.
                for (int k = 0; k < CGeneBlock::kWords; k++)
                    if (k != word && before.genes.GetRaw(k) != w->GetWorkRecord().genes.GetRaw(k))
                        r.wrong.push_back("grid " + std::to_string(id) + ":" + std::to_string(k));
            }
            // Moving sliders and choosing cells must leave the preview's seed alone, so that the
            // player keeps seeing the same plant while editing it.
            r.seedKept = w->GetPreviewSeed() == seed;

            // The fourth tab's zone opens the likes.
            if (hgeGUIObject* env = w->GetGui()->GetCtrl(CTreeDesignWindow::ID_TAB_ENVIRONMENT)) {
                static_cast<CGuiControl*>(env)->pListener->OnEvent(env->id, GUI_EVENT_PRESS);
                r.environmentReachable = w->Tabs().GetSelectedIndex() == CTreeDesignWindow::TAB_ENVIRONMENT &&
                                         w->FindCtrl(CTreeDesignWindow::ID_LIKES1) != nullptr;
                // The order matters: header, likes title, dislikes title. The check after the run
                // looks for "dislike" in the third text.
                for (int id : {111, 112, 113})
                    if (auto* t = dynamic_cast<CGuiText*>(w->FindCtrl(id))) r.likesTexts.push_back(t->GetText());
            }

            // Pick, then Cancel: the plant stays.
            CDNARecord work = w->GetWorkRecord();
            CEncyclWindow* book = s->GetBook();
            s->OnPickRequest();
            book->OnDone();
            // Besides the unchanged genes, the skip flag must be set, or the plant would grow anew
            // when the designer comes back.
            r.cancelKeepsPlant = work.genes == w->GetWorkRecord().genes && w->GetSkipRegrow();
            // Add a like, cancel it: no slot keeps waiting.
            hgeGUIObject* add = w->FindCtrl(CTreeDesignWindow::ID_LIKES1 + 1);
            // The ids of a slot lie together: ID_LIKES1 is the text with the plant's name, the
            // next id adds a plant and the one after it removes it. The other like slot is used
            // the same way below.
            if (add) static_cast<CGuiControl*>(add)->pListener->OnEvent(add->id, GUI_EVENT_PRESS);
            // Read before the cancel clears it. Without this half of the check, an add button that
            // did nothing would pass as a cancelled like.
            bool slotSet = w->GetEditedLikeSlot() == CTreeDesignWindow::SLOT_LIKED1;
            book->OnDone();
            r.cancelledLikeLeavesNoSlot = slotSet && w->GetEditedLikeSlot() == CTreeDesignWindow::SLOT_NONE;
            // Pick a plant: it is loaded, without parents and zone.
            s->OnPickRequest();
            book->GetPlantPage()->Open(CEncyclPlantPage::MODE_FULL_INDEX, 0, 5);
            // Takes the plant the plant page was just opened on, so the order is request, open,
            // pick.
            book->OnPick();
            const CDNARecord* five = g_pDNATable->Get(5);
            r.pickLoads = five && w->GetWorkRecord().genes == five->genes && w->GetWorkRecord().parentA == -1 &&
                          w->GetWorkRecord().zone == -1;
            // A shipped plant names its likes and dislikes; the Likes tab shows them.
            for (int slot = 0; slot < 4; slot++) {
                // Slots 0 and 1 are the two likes, 2 and 3 the two dislikes, so slot 3 reads
                // dislikes[1]. Without plant 5 the hash is 0.
                const uint32_t h = five ? (slot < 2 ? five->likes[slot] : five->dislikes[slot - 2]) : 0;
                const int id = slot == 0   ? CTreeDesignWindow::ID_LIKES1
                               : slot == 1 ? CTreeDesignWindow::ID_LIKES2
                               : slot == 2 ? CTreeDesignWindow::ID_DISLIKES1
                                           : CTreeDesignWindow::ID_DISLIKES2;
                auto* text = dynamic_cast<CGuiPlantNameText*>(w->FindCtrl(id));
                const CDNARecord* named = g_pDNATable->Get(g_pDNATable->FindByHash(h));
                // Reset comes before the text is read, since the plant was picked in this very
                // frame.
                if (text) text->Reset();
                if (text && named && std::string(text->GetText()) == named->name) r.likesShown++;
            }
            // Plant 5 brought a second like of its own. The duplicate test must find this value
            // unchanged, not an empty slot.
            const uint32_t secondLike = w->Params().liked2;
            // Add a like and choose plant 7: the slot and the record hold its hash.
            if (add) static_cast<CGuiControl*>(add)->pListener->OnEvent(add->id, GUI_EVENT_PRESS);
            book->GetPlantPage()->Open(CEncyclPlantPage::MODE_FULL_INDEX, 0, 7);
            book->OnPick();
            uint32_t h7 = g_pDNATable->Hash(*g_pDNATable->Get(7));
            // A slot holds the plant's hash, not its index. It is checked here in the parameters
            // and on the next line in the work record, since both have to follow the pick.
            r.likeStored = w->Params().liked1 == h7 && w->GetEditedLikeSlot() == CTreeDesignWindow::SLOT_NONE;
            r.likeInRecord = w->GetWorkRecord().likes[0] == h7;
            // The same plant into the second slot: not stored twice.
            hgeGUIObject* add2 = w->FindCtrl(CTreeDesignWindow::ID_LIKES2 + 1);
            if (add2) static_cast<CGuiControl*>(add2)->pListener->OnEvent(add2->id, GUI_EVENT_PRESS);
            book->GetPlantPage()->Open(CEncyclPlantPage::MODE_FULL_INDEX, 0, 7);
            book->OnPick();
            // The refused plant must still end the edit; a slot left waiting would take the next
            // plant picked.
            r.duplicateLikeIgnored =
                w->Params().liked2 == secondLike && w->GetEditedLikeSlot() == CTreeDesignWindow::SLOT_NONE;
            // Remove the like: the record follows.
            if (hgeGUIObject* rm = w->FindCtrl(CTreeDesignWindow::ID_LIKES1 + 2))
                static_cast<CGuiControl*>(rm)->pListener->OnEvent(rm->id, GUI_EVENT_PRESS);
            r.removeReachesRecord = w->GetWorkRecord().likes[0] == 0;
            // Plant 5 once more as it is: the Save below stores nothing new.
            s->OnPickRequest();
            book->GetPlantPage()->Open(CEncyclPlantPage::MODE_FULL_INDEX, 0, 5);
            book->OnPick();
            w->SelectTab(CTreeDesignWindow::TAB_TRUNK);
        }
        // Under the new-plant dialog the key E starts no pick.
        if (r.phase == 2 && s->GetStack()->Top() == s->GetNewPlant()) r.phase = 3;
        // Set on dialog frames even before E is pressed, so it is provisional until the dialog has
        // gone without the book being asked for.
        if (r.phase == 3 && s->GetStack()->GetPending() == nullptr && s->GetStack()->Top() == s->GetNewPlant())
            r.keyIgnoredUnderDialog = true;
        // The book waiting to open proves that E was taken. Phase 4 then stops the line above from
        // setting the flag again.
        if (r.phase == 3 && s->GetStack()->GetPending() == s->GetBook()) r.keyIgnoredUnderDialog = false, r.phase = 4;
        if (r.phase == 3 && s->GetStack()->Top() == s->GetNewPlant()) {
            if (s->GetNewPlant()->IsActive()) {
                // While it fades out, the dialog is still on top of the stack but no longer
                // active, and that is how the two cases are told apart.
                r.dialogSaidExisting = !s->GetNewPlant()->IsNewPlant();
            } else {
                r.fadingSeen = true;
                // One frame with an inactive designer is enough to turn this false for good.
                r.designerActiveInFade = r.designerActiveInFade && w->IsActive();
                r.skipRegrowInFade = w->GetSkipRegrow();
            }
        }
        if (r.fadingSeen && s->GetStack()->Top() == w) r.designerBack = w->IsActive();
        return false;
    });
    EXPECT_EQ(status, 0);
    ASSERT_GE(r.phase, 2) << "the designer was not shown";
    EXPECT_EQ(r.sliders, int(kControlWords.size()));
    // One failure per entry, so a single run names all the wrong control and word pairs.
    for (const std::string& s : r.wrong) ADD_FAILURE() << "control:word " << s;
    EXPECT_TRUE(r.seedKept);
    EXPECT_TRUE(r.environmentReachable);
    EXPECT_TRUE(r.cancelKeepsPlant);
    EXPECT_TRUE(r.cancelledLikeLeavesNoSlot);
    EXPECT_TRUE(r.pickLoads);
    EXPECT_EQ(r.likesShown, 4) << "the picked shipped plant's likes and dislikes by name";
    // The tab says what its lists are and promises nothing in the garden:
    // no rule of play reads a plant's likes.
    ASSERT_EQ(r.likesTexts.size(), 3u);
    for (size_t i = 0; i < r.likesTexts.size(); i++) {
        std::string t = r.likesTexts[i];
        // Lower case lets the words be found at the start of a sentence too. The cast to unsigned
        // char is needed because tolower is undefined for negative values, which a plain char may
        // hold.
        for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        SCOPED_TRACE(t);
        EXPECT_NE(t.find(i == 2 ? "dislike" : "like"), std::string::npos);
        for (const char* promise : {"grow", "beside", "suffer", "neighbour", "garden", "health", "better", "worse"})
            EXPECT_EQ(t.find(promise), std::string::npos) << promise;
    }
    EXPECT_TRUE(r.likeStored);
    EXPECT_TRUE(r.likeInRecord);
    EXPECT_TRUE(r.duplicateLikeIgnored);
    EXPECT_TRUE(r.removeReachesRecord);
    EXPECT_TRUE(r.keyIgnoredUnderDialog);
    EXPECT_NE(r.phase, 4) << "E under the dialog started a pick";
    EXPECT_TRUE(r.dialogSaidExisting);
    // Must hold before the next check, whose flag starts true and would pass without a single fade
    // frame.
    ASSERT_TRUE(r.fadingSeen) << "OK did not close the dialog";
    EXPECT_TRUE(r.designerActiveInFade) << "the designer waits for the dialog's fade";
    EXPECT_TRUE(r.skipRegrowInFade) << "the plant would grow anew";
    EXPECT_TRUE(r.designerBack);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

// The colour input of the designer: the colour-shift swatch and its sub-tab
// button show, at their top, the colour the trunk reaches at the top of the
// preview plant (its colour plus the shift once for every level of the
// tree), and follow the plant when it grows anew in another shape. The
// colour-shift page is shot for the build folder.
TEST(TreeDesigner, TheColourShiftSwatchesShowTheColourAtThePreviewPlantsTop) {
    TempFolder user;
    std::vector<std::string> script = kLogos;
    // The menu button is clicked at a fixed position here instead of one read from the data, so
    // these numbers have to follow if the button moves.
    std::vector<std::string> rest = {"key Enter",     "wait 1.5", "move 150 349", "wait 0.1",
                                     "click 150 349", "wait 4",   "wait 1",       "shot designer_trunk_colour_shift",
                                     "quit"};
    script.insert(script.end(), rest.begin(), rest.end());
    int phase = 0, depth = -1, input = -1, regrownDepth = -1, regrownInput = -1;
    DWORD swatchTop = 0, swatchBottom = 0, buttonTop = 0, expectedTop = 0, expectedBottom = 0, defaultTop = 0;
    int status = RunDesigner(user.Path(), script, [&](HGE*, int) {
        if (CMainMenuScreen* menu = MenuShown(); menu && phase == 0 && g_pGame->GetCurrentProfile()) {
            g_pGame->GetCurrentProfile()->SetHighestLevel(5);
            g_pGame->GetCurrentProfile()->UpdateFeatureLocks();
            menu->GetWindow()->Refresh();
            phase = 1;
        }
        auto* s = Current<CTreeDesignScreen>();
        // Phase 1 lasts from the prepared menu to the first usable designer frame, so the part
        // below runs once.
        if (!s || !s->GetDesigner() || phase != 1) return false;
        CTreeDesignWindow* w = s->GetDesigner();
        if (!w->IsActive() || s->GetStack()->Top() != w) return false;
        phase = 2;
        // A shift the eye sees: lighter and redder towards the top.
        for (auto [id, v] : {std::pair{39, 0.03f}, std::pair{40, -0.02f}, std::pair{41, 0.04f}}) {
            // Controls 39, 40 and 41 write the three words of one colour, 8, 9 and 10 in
            // kControlWords; here they are the trunk's colour shift.
            auto* sl = dynamic_cast<CGuiSlider*>(w->FindCtrl(id));
            if (!sl) continue;
            sl->SetValue(v);
            sl->pListener->OnEvent(id, GUI_EVENT_RELEASE);
        }
        w->SelectTab(CTreeDesignWindow::TAB_TRUNK);
        // Left open on purpose: this is the page the script's picture shows.
        w->SelectSubPage(3);
        const CTreeDesignParams& p = w->Params();
        depth = w->GetPreview()->GetPlant()->GetMaxDepth();
        input = w->GetColorInput();
        auto* swatch = dynamic_cast<CGuiAnimButton*>(w->FindCtrl(42));
        auto* button = dynamic_cast<CGuiAnimButton*>(w->FindCtrl(22));
        if (swatch && button) {
            // Apply brings the sprite's corner colours up to date with the shift set a moment ago,
            // so it has to come before GetColor. Corner 0 is at the top left and corner 3 at the
            // bottom left.
            swatch->GetColorSprite()->Apply();
            button->GetColorSprite()->Apply();
            swatchTop = swatch->GetColorSprite()->GetSprite()->GetColor(0);
            swatchBottom = swatch->GetColorSprite()->GetSprite()->GetColor(3);
            buttonTop = button->GetColorSprite()->GetSprite()->GetColor(0);
        }
        // The same colours as a swatch told the plant's depth, and one told
        // nothing (which takes two levels).
        CColorAnimSprite told(nullptr), untold(nullptr);
        // Mode and multiplier are set before SetSources, because the colours are read afterwards
        // without an Apply. The multiplier is a pointer, so depth has to live as long as the
        // sprite that uses it.
        told.nMode = untold.nMode = 2;
        told.pMultiplier = &depth;
        told.SetSources(&p.trunkColor, nullptr, &p.trunkColorShift);
        untold.SetSources(&p.trunkColor, nullptr, &p.trunkColorShift);
        expectedTop = told.GetSprite()->GetColor(0);
        expectedBottom = told.GetSprite()->GetColor(3);
        defaultTop = untold.GetSprite()->GetColor(0);
        // A click on the plant grows it anew in another shape.
        if (auto* zone = dynamic_cast<CGuiControl*>(w->FindCtrl(CTreeDesignWindow::ID_PLANT_ZONE)))
            zone->pListener->OnEvent(zone->id, GUI_EVENT_PRESS);
        // The plant is fetched from the preview again, as the click may have replaced it.
        regrownDepth = w->GetPreview()->GetPlant()->GetMaxDepth();
        regrownInput = w->GetColorInput();
        // Back to the first shape for the picture.
        w->RebuildPreview(-1);
        return false;
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(phase, 2) << "the designer was not shown";
    EXPECT_GT(depth, 2) << "the preview plant has a few levels";
    EXPECT_EQ(input, depth) << "the colour input is the preview plant's depth";
    EXPECT_EQ(swatchTop, expectedTop) << std::hex << swatchTop << " " << expectedTop;
    EXPECT_EQ(swatchBottom, expectedBottom) << std::hex << swatchBottom << " " << expectedBottom;
    EXPECT_EQ(buttonTop, expectedTop) << std::hex << buttonTop << " " << expectedTop;
    // With a depth of 2 the default would give the same colour and nothing could be told apart. At
    // a depth of 5 a hue shift of 0.03 adds up to 0.15 at the top, against 0.06 for the default
    // two levels.
    if (depth != 2) {
        EXPECT_NE(swatchTop, defaultTop) << "the swatch shows the default shift of two levels";
    }
    EXPECT_EQ(regrownInput, regrownDepth) << "the colour input follows the regrown plant";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
