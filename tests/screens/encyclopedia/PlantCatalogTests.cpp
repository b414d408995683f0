// The encyclopedia's plant lists.
#include <cstring>

#include "../plants/PlantFixtures.h"
#include "screens/encyclopedia/PlantCatalog.h"

using namespace plantfix;

namespace {

// Each test starts with its own empty library, so the indexes Add returns belong to that test
// alone.
struct CatalogTest : ::testing::Test {
    // Declared before lib, so the fake engine exists while the table is built and outlives it.
    CFakeEngineScope engine;
    CDNATable lib{DefaultNames()};

    // A record with the given name, zone and discovery time, stored with the
    // name forced (the library would name it from its hash).
    int Add(const char* name, int zone, int64_t time)
    {
        CDNARecord r = MakePlant(lib.GetCount() + 10, zone);
        r.discoveryTime = time;
        const int i = lib.Append(&r, 1);
        // Clearing the whole field first leaves no tail of the generated name behind a shorter
        // one. The new name must fit in kNameSize with its terminator.
        std::memset(lib.Get(i)->name, 0, CDNARecord::kNameSize);
        std::strcpy(lib.Get(i)->name, name);
        return i;
    }
};

} // namespace

TEST_F(CatalogTest, AnEmptyLibraryGivesEmptyLists)
{
    CPlantCatalog cat(&lib);
    EXPECT_TRUE(cat.GetPlantList(0, false).empty());
    EXPECT_TRUE(cat.GetPlantList(3, false).empty());
    EXPECT_TRUE(cat.GetPlantList(0, true).empty());
    EXPECT_EQ(cat.FindFirstByLetter('A', {}), -1);
    // Letter 0 answers index 0 even for an empty list, so that result does not prove an entry
    // exists.
    EXPECT_EQ(cat.FindFirstByLetter(0, {}), 0);
}

TEST_F(CatalogTest, ListsByZoneInFullAndArtificialSortedByName)
{
    const int rosa = Add("Rosa", 1, 100);
    const int hidden = Add("Aaa hidden", 1, 0);      // never discovered
    const int made = Add("Mine", -1, 5);             // artificial
    const int lower = Add("rosa", 2, 100);           // small letters sort after capitals
    const int longer = Add("Rosa alba", 1, 7);       // a longer name after its start
    const int cyr = Add("\xC0\xE1\xE2", 1, 9);       // letters above 127 after all Latin ones
    // Added last but listed first, so insertion order cannot pass for name order.
    const int early = Add("Abies", 2, 1);
    (void)hidden;

    CPlantCatalog cat(&lib);
    EXPECT_EQ(cat.CollectPlants(1, false), (std::vector<int>{rosa, longer, cyr}));
    EXPECT_EQ(cat.GetPlantList(1, false), (std::vector<int>{rosa, longer, cyr}));
    EXPECT_EQ(cat.GetPlantList(2, false), (std::vector<int>{early, lower}));
    // Zone 0 takes every zone, the artificial -1 included, but still leaves out the undiscovered
    // plant. The first bytes give the order: A 0x41, M 0x4D, R 0x52, r 0x72, then 0xC0.
    EXPECT_EQ(cat.GetPlantList(0, false), (std::vector<int>{early, made, rosa, longer, lower, cyr}));
    EXPECT_EQ(cat.GetPlantList(0, true), (std::vector<int>{made}));
    EXPECT_EQ(cat.GetPlantList(-1, false), (std::vector<int>{made}));
    EXPECT_TRUE(cat.GetPlantList(5, false).empty());
    // The counts the contents page shows are the lengths of those lists.
    const struct {
        int zone;
        bool artificial;
    } queries[] = {{1, false}, {2, false}, {0, false}, {0, true}, {-1, false}, {5, false}, {1, true}};
    for (const auto& q : queries)
        EXPECT_EQ(cat.CountPlants(q.zone, q.artificial), int(cat.GetPlantList(q.zone, q.artificial).size()))
            << "zone " << q.zone << (q.artificial ? ", artificial" : "");

    // The mode affects the lists and the counts alike: mode 3 empties both, and mode 2 brings the
    // six plants back.
    cat.SetListMode(3);
    EXPECT_TRUE(cat.GetPlantList(0, false).empty());
    EXPECT_EQ(cat.CountPlants(0, false), 0);
    cat.SetListMode(2);
    const auto all = cat.GetPlantList(0, false);
    EXPECT_EQ(all.size(), 6u);
    // The sorted list is Abies, Mine, Rosa, Rosa alba, rosa and the 0xC0 name, so R is first met
    // at 2 and r at 4. Q gives -1 rather than the next letter's place.
    EXPECT_EQ(cat.FindFirstByLetter('R', all), 2);
    EXPECT_EQ(cat.FindFirstByLetter('r', all), 4);
    EXPECT_EQ(cat.FindFirstByLetter('Q', all), -1);
    EXPECT_EQ(cat.FindFirstByLetter(0, all), 0);
}

TEST(PlantCatalogOrder, ComparesBytesWithoutCaseFolding)
{
    // Equal names must give false both ways, as a sort needs a strict order. The 0xC0 case needs
    // unsigned bytes: as a signed char it is -64 and would come before Z.
    const struct { const char* a; const char* b; bool before; } cases[] = {
        {"Rosa", "rosa", true}, {"rosa", "Rosa", false}, {"Rosa", "Rosa alba", true},
        {"Rosa alba", "Rosa", false}, {"Rosa", "Rosa", false}, {"Zeta", "\xC0", true}, {"", "a", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CPlantCatalog::ComparePlantNames(c.a, c.b), c.before) << c.a << " / " << c.b;
}
