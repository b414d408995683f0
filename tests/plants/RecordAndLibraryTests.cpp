// The plant record, the gene hash and the plant library with its files.
#include <cstring>

#include "PlantFixtures.h"

using namespace plantfix;

namespace {

// The gene hash computed bit by bit, without the table.
uint32_t ReferenceHash(const void* data)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t h = 0;
    // 412 bytes are the 103 gene words of 4 bytes; the name field begins right behind them, so
    // nothing else of a record enters.
    for (int i = 0; i < 412; ++i) {
        // c starts as the table index and ends, after eight shifts, as the table entry for it.
        uint32_t c = (bytes[i] ^ h) & 0xFFu;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        // The constant goes in after every byte, so a plain CRC-32 gives other values. With h = 0
        // a zero byte gives c = 0 and h = 0xD202EF8D, so leading zero bytes count too.
        h = ((h >> 8) ^ c) ^ 0xD202EF8Du;
    }
    return h;
}

struct LibraryTest : ::testing::Test {
    // Declared before the library, so the fake engine is up before lib is built and goes down
    // after it.
    CFakeEngineScope engine;
    CDNATable lib{DefaultNames()};
};

} // namespace

TEST(PlantRecord, DefaultRecordAndGenes)
{
    CDNARecord r;
    EXPECT_EQ(r.hash, 0u);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.zone, -1);
    EXPECT_EQ(r.parentA, -1);
    EXPECT_EQ(r.parentB, -1);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(r.clusterIds[c], -1);
    EXPECT_EQ(r.discoveryTime, 0);
    EXPECT_EQ(r.magicZone, 0);
    EXPECT_EQ(r.likes[0] | r.likes[1] | r.dislikes[0] | r.dislikes[1], 0u);
    for (char ch : r.name)
        EXPECT_EQ(ch, 0);
    EXPECT_EQ(r.reserved484 | r.reserved496 | r.reserved508[0] | r.reserved508[1] | r.reserved508[2] | r.reserved556, 0u);
    EXPECT_EQ(r.reserved548, 0);

    // Word 69 is the integer 5, word 70 a zero byte, the others floats.
    EXPECT_EQ(r.genes.GetRaw(69), 5u);
    EXPECT_EQ(r.genes.GetRaw(70), 0u);
    const struct { int word; float v; } floats[] = {
        {4, 0.3f}, {5, 0.3f}, {6, 0.5f}, {7, 1}, {43, 0.33f}, {44, 0.75f}, {45, 1}, {46, 1}, {71, 0.33f},
        {72, 0.75f}, {73, 1}, {74, 1}, {75, 0.33f}, {76, 0.75f}, {77, 1}, {78, 1}, {83, 0.33f}, {84, 1},
        {85, 1}, {86, 1}, {96, 1}, {97, 1}, {101, 1}, {102, 1}, {0, 0}, {61, 0}, {94, 0}};
    for (const auto& f : floats)
        EXPECT_EQ(r.genes.GetFloat(f.word), f.v) << "word " << f.word;
    // Counting raw bits over all 103 words catches a default set in a word the table above doesn't
    // name.
    int nonZero = 0;
    for (int w = 0; w < 103; ++w)
        nonZero += r.genes.GetRaw(w) != 0;
    EXPECT_EQ(nonZero, 25); // the 24 float defaults above that are not 0, and word 69

    CGeneBlock g;
    g.SetFloat(10, 0.25f);
    CDNARecord copy(&g);
    EXPECT_EQ(copy.genes, g);
}

TEST_F(LibraryTest, HashMatchesTheReferenceAndOnlyCoversGenes)
{
    CGeneBlock zeros;
    // A default gene block isn't all zero, so the bytes have to be cleared by hand.
    std::memset(static_cast<void*>(&zeros), 0, sizeof zeros);
    EXPECT_EQ(lib.Hash(zeros), ReferenceHash(&zeros));
    CGeneBlock def;
    EXPECT_EQ(lib.Hash(def), ReferenceHash(&def));
    EXPECT_NE(lib.Hash(def), lib.Hash(zeros));

    CGeneBlock oneByte = def;
    // Flips the lowest bit of byte 200, in word 50. For a given byte each hash step can be
    // reversed, so a lone difference can't cancel out in later steps.
    reinterpret_cast<uint8_t*>(&oneByte)[200] ^= 1;
    EXPECT_NE(lib.Hash(oneByte), lib.Hash(def));

    CDNARecord a = MakePlant(3), b = MakePlant(3);
    std::strcpy(b.name, "Other");
    b.parentA = 4;
    b.parentB = 5;
    b.zone = 6;
    b.discoveryTime = 77;
    b.magicZone = 2;
    b.likes[0] = 9;
    b.dislikes[1] = 10;
    b.value = 12;
    EXPECT_EQ(lib.Hash(a), lib.Hash(b));
}

TEST_F(LibraryTest, SetGetFindAndBounds)
{
    CDNARecord r = MakePlant(1);
    std::strcpy(r.name, "Whatever the file said");
    r.hash = 1234;
    EXPECT_EQ(lib.Set(r, 0), 0);
    EXPECT_EQ(lib.Set(r, 1), 1); // same genes twice
    EXPECT_EQ(r.hash, 1234u);    // the caller's record stays as it was
    EXPECT_STREQ(r.name, "Whatever the file said");

    const CDNARecord* s0 = lib.Get(0);
    const CDNARecord* s1 = lib.Get(1);
    ASSERT_TRUE(s0 && s1);
    EXPECT_EQ(s0->hash, lib.Hash(r));
    EXPECT_STREQ(s0->name, lib.GetNameGenerator().GetName(s0->hash));
    EXPECT_STREQ(s0->name, s1->name);
    EXPECT_GT(std::strlen(s0->name), 2u);
    // Set must clear the tail too: leftovers of a longer earlier name would otherwise go into the
    // saved file, which holds the record byte for byte.
    for (size_t i = std::strlen(s0->name); i < sizeof s0->name; ++i)
        EXPECT_EQ(s0->name[i], 0);
    EXPECT_EQ(lib.FindByHash(s0->hash), 0); // the lower of two equal plants

    CDNARecord unhashed = MakePlant(2);
    unhashed.hash = 0;
    // Set recomputes the hash, so a 0 can only be put in afterwards, through the pointer.
    lib.Set(unhashed, 2);
    lib.Get(2)->hash = 0; // a record whose stored hash is 0 is never found by 0
    EXPECT_EQ(lib.FindByHash(0), -1);
    EXPECT_EQ(lib.FindByHash(0xDEADBEEF), -1);

    EXPECT_EQ(lib.Get(-1), nullptr);
    EXPECT_EQ(lib.Get(8192), nullptr);
    // In range, but nothing was ever stored there.
    EXPECT_EQ(lib.Get(3), nullptr);
    EXPECT_EQ(lib.Set(r, 8192), -1);
    EXPECT_EQ(lib.Set(r, -1), -1);
    EXPECT_EQ(lib.GetMaxIndex(), 2);
}

TEST_F(LibraryTest, ANameLongerThanTheFieldIsCut)
{
    // Three pieces of 26 letters make 78, more than the 59 the field holds beside its closing
    // zero.
    CDNATable longNames(NameTable({{"C", "abcdefghijklmnopqrstuvwxyz"}, {"F0", "C,C,C"}, {"S0", "C,C,C"}}));
    longNames.Set(MakePlant(1), 0);
    const CDNARecord* r = longNames.Get(0);
    EXPECT_EQ(std::strlen(r->name), 59u);
    EXPECT_EQ(r->name[59], 0);
    EXPECT_EQ(std::strncmp(r->name, "Abcdefghijklmnopqrstuvwxyz", 26), 0);
}

TEST_F(LibraryTest, AppendStoresAfterTheLastAndAFullLibraryRefuses)
{
    CDNARecord recs[3] = {MakePlant(1), MakePlant(2), MakePlant(3)};
    // Append returns the index of the last plant stored: slots 0 to 2 give 2. A negative start
    // means after the last plant, and a start of 10 is taken as it is, leaving slots 4 to 9 empty.
    EXPECT_EQ(lib.Append(recs, 3), 2);
    EXPECT_EQ(lib.Append(recs, 1, -5), 3);
    EXPECT_EQ(lib.Append(recs + 2, 1, 10), 10);

    for (int i = lib.GetMaxIndex() + 1; i < CDNATable::kMaxRecords; ++i)
        lib.Set(recs[0], i);
    // Slots 4 to 9 are still empty: full means that the last slot, 8191, is taken, not that every
    // slot is.
    EXPECT_TRUE(lib.IsFull());
    CDNARecord child = MakePlant(99);
    EXPECT_EQ(lib.Append(&child, 1), -1); // never the index of the last plant
    EXPECT_EQ(lib.GetMaxIndex(), 8191);
    EXPECT_EQ(lib.FindByHash(lib.Hash(child)), -1);
}

TEST_F(LibraryTest, DiscoveredAndClear)
{
    FillLibrary(lib, 3);
    lib.Get(5)->discoveryTime = 1;
    lib.Get(72)->discoveryTime = 1700000000;
    // Only a time above 0 counts as discovered.
    lib.Get(9)->discoveryTime = -4;
    EXPECT_EQ(lib.GetDiscovered(), (std::vector<int>{5, 72}));
    lib.Clear();
    EXPECT_EQ(lib.GetMaxIndex(), -1);
    EXPECT_TRUE(lib.GetDiscovered().empty());
    EXPECT_EQ(lib.Get(0), nullptr);
}

TEST_F(LibraryTest, LoadTakesWholeRecordsOnly)
{
    // A tail shorter than 560 bytes is dropped: 1119 bytes give one plant. Of 8193 plants the last
    // is left out, and the load still succeeds.
    const struct { size_t bytes; bool loads; int count; } cases[] = {
        {0, false, 0}, {559, false, 0}, {560, true, 1}, {1119, true, 1}, {1120, true, 2}, {8193 * 560, true, 8192}};
    for (const auto& c : cases) {
        std::vector<uint8_t> data(c.bytes);
        for (size_t i = 0; i + 560 <= c.bytes; i += 560) {
            CDNARecord r = MakePlant(static_cast<int>(i / 560));
            std::memcpy(&data[i], &r, 560);
        }
        const std::string path = TempPath("load.dat");
        WriteBytes(path, data.data(), data.size());
        EXPECT_EQ(lib.Load(path.c_str()), c.loads) << c.bytes;
        EXPECT_EQ(lib.GetCount(), c.count) << c.bytes;
    }
    EXPECT_FALSE(lib.Load(nullptr));
    EXPECT_FALSE(lib.Load(TempPath("no-such-file.dat").c_str()));
    // The library held 8192 plants before, so a failed load empties it.
    EXPECT_EQ(lib.GetCount(), 0);
}

TEST_F(LibraryTest, APlayersFileCutInAPlantIsKeptAsideWithItsWholePlantsRead)
{
    // Bytes of a player's file: whole plants, or cut in the last one.
    const struct {
        size_t bytes;
        bool loads;
        int count;
        bool aside;
    } cases[] = {{2 * 560, true, 2, false}, {2 * 560 - 1, true, 1, true}, {559, false, 0, true}, {0, false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = TempPath("cut/dna.dat");
        // Clears what an earlier case kept aside, which would otherwise change the name the next
        // copy gets.
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint8_t> data(c.bytes);
        // Neighbouring bytes differ, so a copy that lost or shifted a byte can't pass.
        for (size_t i = 0; i < c.bytes; ++i)
            data[i] = static_cast<uint8_t>(i * 7);
        WriteBytes(path, data.data(), data.size());
        // Starts at -1 so that the 0 must come from the call; a cut file is no read error.
        int error = -1;
        EXPECT_EQ(lib.LoadPlayerFile(path.c_str(), &error), c.loads);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(lib.GetCount(), c.count);
        // Kept byte for byte beside, before anything is saved in its place.
        EXPECT_EQ(std::filesystem::exists(path), !c.aside);
        if (c.aside) {
            EXPECT_EQ(ReadBytes(path + ".wrong-size"), data);
        }
    }
    // A second cut file never takes the place of the first one kept.
    const std::string path = TempPath("cut/dna.dat");
    // The last case above kept nothing aside, so the first file gets the plain suffix and the
    // second the numbered one.
    const std::vector<uint8_t> first(559, 2), again(561, 1);
    WriteBytes(path, first.data(), first.size());
    lib.LoadPlayerFile(path.c_str());
    WriteBytes(path, again.data(), again.size());
    lib.LoadPlayerFile(path.c_str());
    EXPECT_EQ(ReadBytes(path + ".wrong-size"), first);
    EXPECT_EQ(ReadBytes(path + ".wrong-size-2"), again);
}

TEST_F(LibraryTest, SaveAndLoadKeepEveryFieldButHashAndName)
{
    CDNARecord r = MakePlant(4, 3);
    r.parentA = 1;
    r.parentB = 2;
    // Needs more than 32 bits, so a time cut to 32 bits would show.
    r.discoveryTime = 0x123456789LL;
    r.magicZone = 3;
    r.clusterIds[1] = 7;
    r.likes[1] = 0xABCDEF01u;
    r.dislikes[0] = 0x10203040u;
    r.value = 17;
    lib.Set(r, 0);
    lib.Set(MakePlant(5), 1);

    const std::string path = TempPath("player.dat");
    ASSERT_EQ(lib.Save(path.c_str()), 0);
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 1120u);
    // Spoil the name and the hash in the file: both are recomputed.
    std::memcpy(&bytes[412], "Nonsense", 9);
    bytes[504] ^= 0xFF;
    WriteBytes(path, bytes.data(), bytes.size());

    // Needs the same name tables, or the recomputed name would differ and the compare of all 560
    // bytes fail.
    CDNATable again(DefaultNames());
    ASSERT_TRUE(again.Load(path.c_str()));
    const CDNARecord* back = again.Get(0);
    EXPECT_EQ(std::memcmp(back, lib.Get(0), 560), 0);
    EXPECT_EQ(back->value, 17);
    EXPECT_EQ(back->discoveryTime, 0x123456789LL);
    EXPECT_EQ(again.GetCount(), 2);
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(LibraryTest, AnEmptyLibrarySavesAnEmptyFileThatCountsAsMissing)
{
    const std::string path = TempPath("empty.dat");
    lib.Set(MakePlant(1), 0);
    ASSERT_EQ(lib.Save(path.c_str()), 0);
    lib.Clear();
    // The file held 560 bytes; saving the empty library has to cut it to 0 rather than leave the
    // old plant.
    ASSERT_EQ(lib.Save(path.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_FALSE(lib.Load(path.c_str()));
    EXPECT_NE(lib.Save(TempPath("no-such-folder/x/dna.dat").c_str()), 0);

    // A range writes its slots up to the first empty one; a negative first
    // names no slot.
    FillLibrary(lib);
    lib.Set(MakePlant(90), 75); // slots 70..74 stay empty
    // 69..80 writes one record, as slot 70 is empty, and never reaches slot 75; 72..75 starts on
    // an empty slot and writes none. Such a range still returns 0 and leaves an empty file.
    const struct { int first, last; size_t records; } ranges[] = {
        {3, 5, 3}, {69, 80, 1}, {-1, 5, 0}, {6, 5, 0}, {72, 75, 0}, {75, 75, 1}};
    for (const auto& r : ranges) {
        ASSERT_EQ(lib.SaveRange(path.c_str(), r.first, r.last), 0);
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_EQ(bytes.size(), r.records * 560) << r.first << ".." << r.last;
        // Get(-1) is null, so the compare runs only where something was written.
        if (r.records) {
            EXPECT_EQ(std::memcmp(bytes.data(), lib.Get(r.first), 560), 0);
        }
    }
}
