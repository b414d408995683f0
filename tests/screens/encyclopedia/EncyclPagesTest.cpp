// The encyclopedia's pages over libraries a player's file may hold: thousands
// of discovered plants, names that fill their field without an end, zones
// and parents out of range. Paging, letter jumps and plant pages stay within
// one page of rows and never read past a record.
#include <gtest/gtest.h>

#include <cstring>

#include "../plants/PlantFixtures.h"
#include "screens/encyclopedia/EncyclHistory.h"
#include "screens/encyclopedia/EncyclListBox.h"
#include "screens/encyclopedia/EncyclListPage.h"
#include "screens/encyclopedia/EncyclPlantPage.h"

using namespace plantfix;

namespace {

struct PagesTest : ::testing::Test {
    CFakeEngineScope engine;
    CDNATable lib{DefaultNames()};
    CDNATable* saved = nullptr;
    CEncyclHistory history{1000};
    std::vector<std::string> zones = {"Meadow", "Orchard", "Riverbank", "Forest", "Mountains", "Desert", "Grove"};

    void SetUp() override {
        saved = g_pDNATable;
        g_pDNATable = &lib;
    }
    void TearDown() override { g_pDNATable = saved; }

    // n discovered plants; every 7th with a name that fills its field, every
    // 11th with a zone and parents no library has.
    void Fill(int n) {
        for (int i = 0; i < n; i++) {
            CDNARecord r = MakePlant(i + 10, 1 + i % 7);
            r.discoveryTime = 1000 + i;
            if (i % 11 == 0) {
                r.zone = 99 + i;
                r.parentA = 100000 + i;
                r.parentB = -5;
                r.magicZone = 1000;
            }
            int k = lib.Append(&r, 1);
            ASSERT_GE(k, 0);
            CDNARecord* s = lib.Get(k);
            if (i % 7 == 0) std::memset(s->name, 'A' + i % 26, CDNARecord::kNameSize);
        }
    }
};

} // namespace

TEST_F(PagesTest, ThousandsOfPlantsPageAndJumpWithOnePageOfRows) {
    Fill(6000);
    CEncyclListPage page(&history, &zones);
    page.Open(CEncyclListPage::LIST_FULL_INDEX, -1, 0, true);
    page.ShowType(CEncyclListPage::LIST_FULL_INDEX);
    CEncyclListBox* list = page.GetList(CEncyclListPage::ID_PLANTS);
    ASSERT_NE(list, nullptr);
    int rows = list->GetRows();
    EXPECT_EQ(int(page.GetPlantList().size()), 6000);
    EXPECT_EQ(page.GetLastPage(), (6000 - 1) / rows);
    EXPECT_EQ(list->GetCount(), rows);
    // The last page holds the rest; Next stops there.
    for (int i = 0; i < 700; i++) page.OnNext();
    EXPECT_EQ(page.GetPage(), page.GetLastPage());
    EXPECT_LE(list->GetCount(), rows);
    EXPECT_EQ(list->GetEntry(list->GetCount() - 1)->GetNumber(), 6000);
    // Every name is cut to its field.
    for (int i = 0; i < list->GetCount(); i++) EXPECT_LT(std::strlen(list->GetEntry(i)->GetText()), 64u);
    // A history entry for every page turned.
    EXPECT_EQ(history.Count(), page.GetLastPage());
    // A zone no name exists for shows an empty name; a list of a zone far out of range is empty.
    page.Open(CEncyclListPage::LIST_ZONE, 12345, 0, true);
    page.ShowType(CEncyclListPage::LIST_ZONE);
    EXPECT_TRUE(page.GetPlantList().empty());
    EXPECT_EQ(page.GetLastPage(), 0);
}

TEST_F(PagesTest, PlantPagesOfDamagedRecordsShowWhatTheyCan) {
    Fill(30);
    CEncyclPlantPage page(&history, &zones);
    // Record 0 has a zone of 99, parents past the library and magic 1000.
    page.Open(CEncyclPlantPage::MODE_FULL_INDEX, 0, 0);
    EXPECT_EQ(page.GetPlant(), 0);
    EXPECT_EQ(page.GetPosition() >= 0, true);
    page.OnParentA();
    page.OnParentB();
    EXPECT_EQ(page.GetPlant(), 0) << "a parent that is not in the library opens nothing";
    // A plant index past the library shows an empty page.
    page.ShowPlant(50000);
    EXPECT_EQ(page.GetPlant(), 50000);
    for (int i = 0; i < 40; i++) page.OnNextPlant();
    EXPECT_EQ(page.GetPosition(), 29);
}
