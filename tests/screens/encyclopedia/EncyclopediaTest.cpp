// The encyclopedia through the real program (GameMain headless): a player
// whose garden holds discovered plants opens the book from the main menu,
// pages through a zone, jumps by a letter in the full index, opens a plant's
// page and its parent, goes back through the history and closes the book.
// Pictures of every page go to the build folder. Also the history's bound
// and the book's navigation rules on the real data.
#include <gtest/gtest.h>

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
#include "gui/GuiControl.h"
#include "gui/WindowStack.h"
#include "plants/DNATable.h"
#include "saves/Profile.h"
#include "screens/encyclopedia/EncyclHistory.h"
#include "screens/encyclopedia/EncyclListBox.h"
#include "screens/encyclopedia/EncyclListPage.h"
#include "screens/encyclopedia/EncyclPlantPage.h"
#include "screens/encyclopedia/EncyclScreen.h"
#include "screens/encyclopedia/EncyclWindow.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MainMenuWindow.h"

namespace {

// The logos skipped, the first player named with the offered name.
std::vector<std::string> ToTheMenu() {
    std::vector<std::string> s = sidetest::SkipLogos();
    s.push_back("key Enter");
    s.push_back("wait 1.5");
    return s;
}

// Gives the player a garden: the later features unlocked, 25 plants bred in
// the meadow (names from Aa.. to Ya..), a magic one among them, 3 in the
// orchard, and one design of their own, each child of two base plants.
void PrepareGarden(std::vector<int>* zone1) {
    CProfile* p = g_pGame->GetCurrentProfile();
    p->SetHighestLevel(5);
    p->UpdateFeatureLocks();
    CDNATable* lib = g_pDNATable;
    int base = lib->GetMaxIndex();
    auto add = [&](const char* name, int zone, int magic) {
        CDNARecord r = *lib->Get(lib->GetCount() % (base + 1));
        // A trunk a hair longer than its base plant's: a gene hash of its own,
        // the base plant's shape.
        r.genes.SetFloat(19, r.genes.GetFloat(19) + 0.001f * float(lib->GetCount() % 8));
        r.zone = zone;
        r.magicZone = magic;
        r.parentA = 0;
        r.parentB = 1;
        r.discoveryTime = 1241308800; // 3 May 2009, noon in most of the world
        int i = lib->Append(&r, 1);
        std::memset(lib->Get(i)->name, 0, CDNARecord::kNameSize);
        std::snprintf(lib->Get(i)->name, CDNARecord::kNameSize, "%s", name);
        return i;
    };
    for (int k = 0; k < 25; k++) {
        char name[32];
        std::snprintf(name, sizeof(name), "%c%s meadowbloom", 'A' + k, k % 2 ? "ella" : "ura");
        int i = add(name, 1, k == 3 ? 2 : 0);
        if (zone1) zone1->push_back(i);
    }
    add("Quince pearl", 2, 0);
    add("Rosy orchard bell", 2, 0);
    add("Amber orchard bell", 2, 0);
    add("Lab wonder", -1, 0);
}

struct BookRun {
    bool prepared = false, opened = false;
    std::vector<int> zone1;
    int contentsZones = -1;
    bool artificialShown = false;
    float paper = -1; // mean brightness of a blank spot of the right page
    int zonePages = -1, page2 = -1, page2First = -1;
    bool nextLockedOnLast = false;
    int historyAfterPaging = -1;
    int jumpPage = -1;
    int plantShown = -1, plantPos = -2, parentShown = -1;
    std::string parentDate = "?";
    bool pickHiddenInBrowse = false;
    int backToPlant = -1, backToList = -1;
    bool backHiddenWhenEmpty = false;
    bool backToMenu = false;
    int step = 0;
};

CEncyclWindow* Book() {
    auto* s = dynamic_cast<CEncyclScreen*>(g_pGame->GetSwitcher()->GetCurrent());
    return s ? s->GetBook() : nullptr;
}

TEST(Encyclopedia, BrowsePagesSearchOpenPlantsAndGoBack) {
    TempFolder user;
    g_Settings.Registry().SetFilesForTest({});
    setenv("TZ", "UTC", 1);
    tzset();
    // What the book's reader clicks, where the game's data puts it.
    CPlace open, meadow, contents, fullIndex, firstPlant, parent, back, done;
    {
        CDataPlaces places;
        open = places.Control("Window.MainScreen", "Button.MM.Encyclopedia");
        meadow = places.ListRow("Encycl", "Encycl.List.Zones", "Encycl.List.Contents", 0);
        contents = places.Control("Encycl", "Encycl.Button.Contents");
        fullIndex = places.ListRow("Encycl", "Encycl.List.FullIndex", "Encycl.List.Contents", 0);
        firstPlant = places.ListRow("Encycl", "Encycl.List.Plants", "Encycl.List.Plants", 0);
        parent = places.Control("Encycl.PlantScreen", "Encycl.PlantScreen.ParentAButton", CT_TEXT_BUTTON,
                                "Encycl.PlantScreen.ParentButton");
        back = places.Control("Encycl", "Encycl.Button.Back");
        done = places.Control("Encycl", "Encycl.Button.Done");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> script = ToTheMenu();
    auto add = [&script](const std::vector<std::string>& lines) {
        script.insert(script.end(), lines.begin(), lines.end());
    };
    // The menu's encyclopedia button.
    add(ClickAt(open));
    add({"wait 1.5", "shot encycl_contents"});
    // The meadow: the first zone of the contents.
    add(ClickAt(meadow));
    add({"wait 1.0", "shot encycl_zone_page1", "key Right", "wait 0.4", "key Right", "wait 0.4",
         "shot encycl_zone_page3", "key Left", "wait 0.4"});
    // The contents again, then the full index.
    add({Click(contents), "wait 1.0"});
    add(ClickAt(fullIndex));
    add({"wait 1.0", "shot encycl_full_index", "wait 0.5"});
    // The letter jump happens in the frame hook; then the first plant of the page.
    add({"wait 0.5"});
    add(ClickAt(firstPlant));
    add({"wait 1.2", "shot encycl_plant"});
    // The first parent's name button.
    add({Click(parent), "wait 1.0", "shot encycl_parent"});
    // Back twice: the plant, then the list.
    add({Click(back), "wait 0.5", Click(back), "wait 1.2", "shot encycl_back_to_list"});
    // Done: the main menu.
    add({Click(done), "wait 1.5", "quit"});

    BookRun r;
    int status = sidetest::RunGame(user.Path(), script, sidetest::ShotsDir("encyclopedia"), [&](HGE* engine, int) {
            CScreen* cur = g_pGame->GetSwitcher()->GetCurrent();
            auto* menu = dynamic_cast<CMainMenuScreen*>(g_pGame->GetMainMenuScreen());
            if (!r.prepared && cur == menu && g_pGame->GetCurrentProfile() && menu->GetStack()->Top() == menu->GetWindow()) {
                PrepareGarden(&r.zone1);
                menu->GetWindow()->Refresh();
                r.prepared = true;
            }
            if (r.opened && cur == menu) r.backToMenu = true;
            CEncyclWindow* book = Book();
            if (!book) return false;
            r.opened = true;
            CEncyclListPage* list = book->GetListPage();
            CEncyclPlantPage* plant = book->GetPlantPage();
            CDialog* shown = book->GetShownPage();
            if (shown == list && list->GetListType() == CEncyclListPage::LIST_CONTENTS && r.contentsZones < 0 &&
                list->IsSettled()) {
                r.contentsZones = list->GetList(CEncyclListPage::ID_ZONES)->GetCount();
                r.artificialShown = list->GetList(CEncyclListPage::ID_ARTIFICIAL)->bVisible;
                r.pickHiddenInBrowse = !book->GetGui()->GetCtrl(CEncyclWindow::ID_PICK)->bVisible;
                std::vector<DWORD> px(40 * 40);
                if (engine->Gfx_ReadPixels(0, 580, 280, 40, 40, px.data())) {
                    double sum = 0;
                    for (DWORD c : px) sum += (GETR(c) + GETG(c) + GETB(c)) / 3.0;
                    r.paper = float(sum / double(px.size()));
                }
            }
            if (shown == list && list->GetListType() == CEncyclListPage::LIST_ZONE) {
                r.zonePages = list->GetLastPage() + 1;
                if (list->GetPage() == 1 && r.page2 < 0) {
                    r.page2 = list->GetList(CEncyclListPage::ID_PLANTS)->GetCount();
                    r.page2First = list->GetList(CEncyclListPage::ID_PLANTS)->GetEntry(0)->GetNumber();
                }
                if (list->GetPage() == 2) {
                    auto* next = dynamic_cast<CGuiControl*>(list->GetGui()->GetCtrl(CEncyclListPage::ID_NEXT));
                    r.nextLockedOnLast = next && next->bLocked;
                    r.historyAfterPaging = book->History().Count();
                }
            }
            // In the full index: a click on the letter M (its place read from the row).
            if (shown == list && list->GetListType() == CEncyclListPage::LIST_FULL_INDEX && list->IsSettled() &&
                r.jumpPage < 0) {
                CEncyclLetterRow* row = list->GetLetterRow();
                int m = 'M' - 'A';
                row->MouseMove(row->LetterX(m) + row->LetterWidth(m) / 2, 4);
                row->MouseLButton(true);
                r.jumpPage = list->GetPage();
            }
            if (shown == plant && plant->IsSettled()) {
                if (r.plantShown < 0) {
                    r.plantShown = plant->GetPlant();
                    r.plantPos = plant->GetPosition();
                } else if (plant->GetPlant() != r.plantShown && r.parentShown < 0) {
                    r.parentShown = plant->GetPlant();
                    r.parentDate = plant->GetTextOf(CEncyclPlantPage::ID_DISCOVERED);
                } else if (r.parentShown >= 0 && plant->GetPlant() == r.plantShown) {
                    r.backToPlant = plant->GetPlant();
                }
            }
            if (r.backToPlant >= 0 && shown == list && list->IsSettled()) {
                r.backToList = list->GetListType();
                r.backHiddenWhenEmpty = book->History().IsEmpty() ==
                                        !book->GetGui()->GetCtrl(CEncyclWindow::ID_BACK)->bVisible;
            }
            return false;
        });
    g_Settings.Registry().SetFilesForTest({});

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(r.prepared);
    ASSERT_TRUE(r.opened) << "the menu's button did not open the encyclopedia";
    EXPECT_EQ(r.contentsZones, 2); // the meadow and the orchard
    EXPECT_TRUE(r.artificialShown);
    EXPECT_TRUE(r.pickHiddenInBrowse);
    EXPECT_GT(r.paper, 180) << "the pages are the book's own paper, not darkened by each other";
    EXPECT_EQ(r.zonePages, 3);
    EXPECT_EQ(r.page2, 10);
    EXPECT_EQ(r.page2First, 11);
    EXPECT_TRUE(r.nextLockedOnLast);
    EXPECT_GE(r.historyAfterPaging, 3); // the zone choice and two pages
    // M is the 13th initial of 29 names in the full index: its page is the second.
    EXPECT_EQ(r.jumpPage, 1);
    EXPECT_GE(r.plantShown, 0);
    EXPECT_GE(r.plantPos, 10);
    EXPECT_EQ(r.parentShown, 0) << "the parent's button opens the first parent";
    EXPECT_EQ(r.parentDate, "") << "a base plant never discovered shows no date";
    EXPECT_EQ(r.backToPlant, r.plantShown);
    EXPECT_EQ(r.backToList, CEncyclListPage::LIST_FULL_INDEX);
    EXPECT_TRUE(r.backHiddenWhenEmpty);
    EXPECT_TRUE(r.backToMenu);
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

TEST(Encyclopedia, TheHistoryKeepsTheNewestThousandEntries) {
    CEncyclHistory h(1000);
    CEncyclHistory::Entry e;
    EXPECT_FALSE(h.Pop(&e));
    for (int i = 0; i < 1001; i++) h.Push(0, 1, i, 2, -1);
    int pops = 0, last = -1;
    while (h.Pop(&e)) {
        pops++;
        last = e[2];
    }
    EXPECT_EQ(pops, 1000);
    EXPECT_EQ(last, 1) << "the oldest entry was dropped";
    EXPECT_TRUE(h.IsEmpty());
}

TEST(Encyclopedia, DatesReplaceTheFirstTagsInLocalTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    EXPECT_EQ(CEncyclPlantPage::FormatDate("[dd] [mm] [yy] [dd]", 1241308800, months), "3 May 2009 [dd]");
    EXPECT_EQ(CEncyclPlantPage::FormatDate("found", 1241308800, months), "found");
}

} // namespace
