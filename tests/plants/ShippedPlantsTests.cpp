// The shipped base plants ("data/dna.dat" as the data build writes it) and
// the dnatool program that lists and crosses plant files.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "PlantFixtures.h"
#include "plants/GeneRanges.h"

using namespace plantfix;

namespace {

const std::string kShipped = std::string(VG_BIN_DIR) + "/../stage/data/dna.dat";

// Collects what the command prints to its standard output; error output isn't caught. status gets
// the raw pclose value, 0 for an exit with code 0, and stays untouched when popen fails, so the
// caller starts it at -1.
std::string RunTool(const std::string& command, int* status)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    // A line longer than 511 characters arrives in pieces, which join up again in out.
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    *status = pclose(p);
    return out;
}

} // namespace

TEST(ShippedPlants, SeventyDistinctBasePlantsInZoneOrder)
{
    CFakeEngineScope engine;
    CDNATable lib(DefaultNames());
    ASSERT_TRUE(lib.Load(kShipped.c_str())) << kShipped;
    ASSERT_EQ(lib.GetCount(), 70);
    EXPECT_EQ(std::filesystem::file_size(kShipped), 70u * 560u);

    // Starting with the hash of the default genes makes a plant that never got genes of its own
    // count as a repeat.
    std::set<uint32_t> hashes{lib.Hash(CGeneBlock())};
    for (int i = 0; i < 70; ++i) {
        const CDNARecord& r = *lib.Get(i);
        const CGeneBlock& g = r.genes;
        EXPECT_EQ(r.zone, i / 10 + 1);
        EXPECT_EQ(r.parentA, -1);
        EXPECT_EQ(r.parentB, -1);
        EXPECT_EQ(r.value, 0);
        EXPECT_EQ(r.discoveryTime, 0);
        EXPECT_EQ(r.magicZone, 0);
        EXPECT_EQ(r.clusterIds[0], -1);
        EXPECT_TRUE(hashes.insert(r.hash).second) << "plant " << i << " repeats another";
        for (int w = 0; w < 103; ++w) {
            // The bits of integer and byte words aren't floats, so a finite check on them means
            // nothing.
            if (!CGeneBlock::IsIntWord(w) && !CGeneBlock::IsByteWord(w)) {
                EXPECT_TRUE(std::isfinite(g.GetFloat(w))) << i << " word " << w;
            }
        }
        // Inside the game's gene ranges, so that holding genes to them
        // changes no shipped plant.
        EXPECT_TRUE(CGeneRanges::Held(g) == g) << "plant " << i << " lies outside the game's gene ranges";
        EXPECT_EQ(g.GetFloat(102), 1.0f);
        EXPECT_GT(g.GetFloat(61), 0.0f);
        EXPECT_GT(g.GetFloat(101), 0.0f);
        EXPECT_GT(g.GetFloat(16), 0.0f); // more than a lone root segment
        const int petals = g.GetInt(69);
        EXPECT_TRUE(petals >= 1 && petals <= 20) << i;
        // With one petal the word may be 0 or 1, as it is compared with its own lowest bit; with
        // more petals it must be 0.
        EXPECT_EQ(g.GetRaw(70), petals == 1 ? g.GetRaw(70) & 1u : 0u) << i;
        EXPECT_TRUE(g.GetInt(3) >= 0 && g.GetInt(3) <= 3) << i;
        EXPECT_TRUE(g.GetInt(42) >= 0 && g.GetInt(42) <= 5) << i;
        EXPECT_TRUE(g.GetInt(67) >= 0 && g.GetInt(67) <= 5) << i;
        EXPECT_TRUE(g.GetInt(68) >= 0 && g.GetInt(68) <= 3) << i;
    }
    // Each names two plants it likes and two it dislikes: four others of the
    // library, by gene hash.
    for (int i = 0; i < 70; ++i) {
        const CDNARecord& r = *lib.Get(i);
        std::set<int> named;
        for (uint32_t h : {r.likes[0], r.likes[1], r.dislikes[0], r.dislikes[1]}) {
            // Gives -1 for a hash no plant has, and for 0, so a like left unset fails too.
            const int other = lib.FindByHash(h);
            EXPECT_GE(other, 0) << "plant " << i << " names a plant the library lacks";
            EXPECT_NE(other, i) << "plant " << i << " names itself";
            named.insert(other);
        }
        EXPECT_EQ(named.size(), 4u) << "plant " << i;
    }

    // Every pair of a zone crosses into a new plant.
    for (int zone = 1; zone <= 7; ++zone) {
        Crossing x(lib, zone);
        std::set<uint32_t> children;
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b) {
                CDNARecord child;
                // Library indexes of the zone's plants: zone 3 covers 20 to 29.
                x.proc.CrossByIndex(10 * zone - 10 + a, 10 * zone - 10 + b, &child, false);
                children.insert(lib.Hash(child));
                EXPECT_GE(child.value, 1);
                EXPECT_LE(child.value, 5);
            }
        // Ten plants make 45 pairs, and at least 41 children must differ in hash; a few equal ones
        // are let through.
        EXPECT_GT(children.size(), 40u) << "zone " << zone;
    }
}

TEST(DnaTool, ListsAndCrossesTheSameWayInEitherOrder)
{
    const std::string tool = std::string(VG_BIN_DIR) + "/dnatool";
    if (!std::filesystem::exists(tool))
        GTEST_SKIP() << "dnatool not built";
    int status = -1;
    const std::string list = RunTool(tool + " list " + kShipped, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 70);
    // rfind from position 0 matches only at the very start, so the first line must be index 0.
    EXPECT_EQ(list.rfind("0 ", 0), 0u);
    EXPECT_NE(list.find("zone=7 parents=-1,-1 value=0 discovered=0"), std::string::npos);

    const std::string ab = RunTool(tool + " cross " + kShipped + " 3 7", &status);
    EXPECT_EQ(status, 0);
    const std::string ba = RunTool(tool + " cross " + kShipped + " 7 3", &status);
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(ab.rfind("70 ", 0), 0u) << ab; // a new plant: the next index
    // -1 is the zone of a default record; the child takes none from its parents, both of zone 1.
    EXPECT_NE(ab.find("zone=-1"), std::string::npos) << ab;

    // 70 is one past the last index. The redirect hides the error text and leaves the exit status
    // as it is.
    RunTool(tool + " cross " + kShipped + " 3 70 2>/dev/null", &status);
    EXPECT_NE(status, 0);
    RunTool(tool + " list /no/such/file 2>/dev/null", &status);
    EXPECT_NE(status, 0);
}
