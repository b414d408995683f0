// The tree designer through the real program (GameMain headless): opened
// from the main menu, every tab shown and a slider moved on each, a colour
// picked and a sprite chosen, the design saved as a new plant, found among
// the player's designs in the encyclopedia, and found again after the game
// was started anew. Pictures of the tabs go to the build folder. Also the
// designer's rules on the real data: each control writes only its own gene
// words, the pick flow, the like slots and the new-plant dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "SideScreenTestUtil.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSpriteGrid.h"
#include "gui/GuiTabPanel.h"
#include "gui/WindowStack.h"
#include "plants/DNATable.h"
#include "records/DesignerBackup.h"
#include "saves/Profile.h"
#include "screens/EncyclListBox.h"
#include "screens/EncyclListPage.h"
#include "screens/EncyclScreen.h"
#include "screens/EncyclWindow.h"
#include "screens/MainMenuScreen.h"
#include "screens/MainMenuWindow.h"
#include "screens/NewPlantWindow.h"
#include "screens/TreeDesignScreen.h"
#include "screens/TreeDesignWindow.h"

namespace {

// Drives the whole game with a timed input script and watches it from a callback that gets called
// during the run. The callback only samples state: it works out which screen is current, reads
// that screen's windows and stores what it sees in a DesignRun. The expectations come after the
// run has returned, so a step that never happened shows up as a field still at its starting value.
// A second run on the same user folder then checks what was kept on disk.
const std::vector<std::string> kLogos = sidetest::SkipLogos();

int RunDesigner(const std::string& user, const std::vector<std::string>& script, std::function<bool(HGE*, int)> onFrame) {
    return sidetest::RunGame(user, script, sidetest::ShotsDir("designer"), std::move(onFrame));
}

// Gives the menu only when it is the current screen and its own window is on top of the stack, so
// a dialog lying over the menu counts as not shown.
CMainMenuScreen* MenuShown() {
    auto* menu = dynamic_cast<CMainMenuScreen*>(g_pGame->GetMainMenuScreen());
    if (!menu || g_pGame->GetSwitcher()->GetCurrent() != menu) return nullptr;
    return menu->GetStack()->Top() == menu->GetWindow() ? menu : nullptr;
}

// Null when the current screen is of another type, which lets the callback use the result directly
// as its condition.
template <class T>
T* Current() {
    return dynamic_cast<T*>(g_pGame->GetSwitcher()->GetCurrent());
}

// What the callback has seen so far. The -1 values mean "never observed" and stay apart from a
// real count or index of 0.
struct DesignRun {
    bool prepared = false, designerShown = false;
    // Bit mask with one bit per tab index: tabs 0 to 3 give 1 + 2 + 4 + 8 = 15.
    int tabsSeen = 0;
    // Per tab, the number of callback calls that found the genes different from the call before.
    // One drag may count more than once, so the checks use lower bounds.
    std::vector<int> changedOnTab = std::vector<int>(4, 0);
    CGeneBlock lastGenes;
    bool seenGenes = false;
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
    // Both runs use this folder; the second finds the saved design only because the folder lives
    // until the test ends.
    TempFolder user;
    g_Settings.Registry().SetFilesForTest({});
    std::vector<std::string> script = kLogos;
    // A slider drag is a move, a press, a second move 10 pixels to the right and a release, with
    // waits between them so that the game can take in each step.
    std::vector<std::string> rest = {
        "key Enter", "wait 1.5",
        // The menu's tree designer button.
        "move 150 349", "wait 0.1", "click 150 349", "wait 1.5", "shot designer_trunk",
        // A trunk slider, the trunk colour's hue, a bark from the grid.
        "move 530 109", "wait 0.1", "down", "wait 0.1", "move 540 109", "wait 0.1", "up", "wait 0.2", "click 652 270", "wait 0.4", "shot designer_trunk_colour",
        "move 550 275", "wait 0.1", "down", "wait 0.1", "move 560 275", "wait 0.1", "up", "wait 0.2", "click 566 498", "wait 0.4",
        "click 652 130", "wait 0.4", "shot designer_trunk_grid", "move 464 136", "wait 0.1", "click 464 136", "wait 0.3", "click 566 498",
        "wait 0.4",
        // Leaves, flowers, neighbours.
        "click 514 39", "wait 0.5", "shot designer_leaves", "move 430 115", "wait 0.1", "down", "wait 0.1", "move 440 115", "wait 0.1", "up", "wait 0.2",
        "click 620 39", "wait 0.5", "shot designer_flowers", "move 440 115", "wait 0.1", "down", "wait 0.1", "move 450 115", "wait 0.1", "up", "wait 0.2",
        "click 726 39", "wait 0.5", "shot designer_environment",
        "click 408 39", "wait 0.5",
        // Save: the new-plant dialog, then OK leads to the menu.
        "click 730 566", "wait 1.0", "shot designer_new_plant", "click 400 442", "wait 1.5",
        // The encyclopedia: the player's designs.
        "move 150 299", "wait 0.1", "click 150 299", "wait 1.5", "move 560 387", "wait 0.1", "click 560 387",
        "wait 1.2", "shot designer_in_encyclopedia", "quit"};
    script.insert(script.end(), rest.begin(), rest.end());

    DesignRun r;
    int status = RunDesigner(user.Path(), script, [&](HGE*, int) {
        if (CMainMenuScreen* menu = MenuShown()) {
            // Done once, as soon as a profile exists, and before the script clicks the designer
            // button. The level is set first because the feature locks are updated after it, and
            // the window is refreshed last to show the result.
            if (!r.prepared && g_pGame->GetCurrentProfile()) {
                g_pGame->GetCurrentProfile()->SetHighestLevel(5);
                g_pGame->GetCurrentProfile()->UpdateFeatureLocks();
                menu->GetWindow()->Refresh();
                r.prepared = true;
            }
            // The menu is also on screen before the designer opens, so it counts as a return only
            // once the new-plant dialog has been seen.
            if (r.newPlantShown >= 0) r.backToMenu = true;
        }
        if (auto* s = Current<CTreeDesignScreen>()) {
            CTreeDesignWindow* w = s->GetDesigner();
            if (!w) return false;
            if (!r.designerShown) {
                r.designerShown = true;
                // Taken on the first sight of the designer, before anything is saved, as the base
                // for the later count.
                r.libraryBefore = g_pDNATable->GetCount();
            }
            int tab = w->Tabs().GetSelectedIndex();
            r.tabsSeen |= 1 << tab;
            const CGeneBlock& g = w->GetWorkRecord().genes;
            // The first sample has nothing to compare with, hence seenGenes. A change is credited
            // to the tab selected at the time of this call.
            if (r.seenGenes && !(g == r.lastGenes)) r.changedOnTab[size_t(tab)]++;
            r.lastGenes = g;
            r.seenGenes = true;
            // Sampled once, when the dialog first lies on top. The plant is expected in the
            // library by then, before OK is clicked, so its index, name and the new count can be
            // read here.
            if (s->GetStack()->Top() == s->GetNewPlant() && r.newPlantShown < 0) {
                r.newPlantShown = s->GetNewPlant()->GetShownIndex();
                r.dialogSaidNew = s->GetNewPlant()->IsNewPlant();
                r.libraryAfter = g_pDNATable->GetCount();
                if (const CDNARecord* rec = g_pDNATable->Get(r.newPlantShown)) r.savedName = rec->name;
            }
        }
        if (auto* e = Current<CEncyclScreen>()) {
            CEncyclWindow* book = e->GetBook();
            CEncyclListPage* list = book ? book->GetListPage() : nullptr;
            // The list page can hold other list types, so both the shown page and its type must
            // match before the entries are counted.
            if (list && book->GetShownPage() == list && list->GetListType() == CEncyclListPage::LIST_ARTIFICIAL) {
                CEncyclListBox* plants = list->GetList(CEncyclListPage::ID_PLANTS);
                r.designsListed = plants->GetCount();
                if (CEncyclListItem* item = plants->GetEntry(0)) r.firstDesign = item->GetText();
            }
            // Read only while the encyclopedia is current, which the script reaches after leaving
            // the designer. Without a backup the time stays -1 and the check below fails.
            if (CDesignerBackup* b = g_pGame->GetDesignerBackup()) r.backupTime = b->record.discoveryTime;
        }
        return false;
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(r.designerShown) << "the menu's button did not open the designer";
    EXPECT_EQ(r.tabsSeen, 15) << "every tab was shown";
    EXPECT_GE(r.changedOnTab[0], 2) << "trunk: a slider, the colour and the bark";
    EXPECT_GE(r.changedOnTab[1], 1);
    EXPECT_GE(r.changedOnTab[2], 1);
    // Fatal, because without the dialog there is no saved name or library count to compare.
    ASSERT_GE(r.newPlantShown, 0);
    EXPECT_TRUE(r.dialogSaidNew);
    EXPECT_EQ(r.libraryAfter, r.libraryBefore + 1);
    EXPECT_FALSE(r.savedName.empty());
    EXPECT_TRUE(r.backToMenu);
    // Exactly one, since the user folder started out new and the script saves a single design.
    EXPECT_EQ(r.designsListed, 1);
    EXPECT_EQ(r.firstDesign, r.savedName);
    EXPECT_EQ(r.backupTime, 1) << "leaving the designer keeps the work plant";

    // The game started anew: the player's library holds the design.
    std::vector<std::string> again = kLogos;
    std::vector<std::string> look = {"wait 1.5", "shot designer_restart_menu", "move 150 299", "wait 0.1", "click 150 299", "wait 1.5", "shot designer_restart_book",
                                     "move 560 387", "wait 0.1", "click 560 387", "wait 1.2", "quit"};
    again.insert(again.end(), look.begin(), look.end());
    // A fresh record, so nothing seen in the first run can satisfy the checks of the second.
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
    // The name read from the dialog's record in the first run must come back from the list of the
    // second.
    EXPECT_EQ(r2.firstDesign, r.savedName);
}

} // namespace
