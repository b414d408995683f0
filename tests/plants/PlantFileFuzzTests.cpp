// Plant files are outside input (a player's "dna.dat" can hold anything):
// thousands of deterministic mutations of a small seed corpus are loaded and
// their records crossed by every cross of the game, which must not crash.
#include <cmath>
#include <cstring>
#include <limits>

#include "Mutations.h"
#include "PlantFixtures.h"
#include "plants/DNAClusterProcessor.h"

using namespace plantfix;

namespace {

// Builds each file as a run of raw 560-byte records followed by `extra` bytes of 0x5A, so a file
// may end in the middle of a record.
std::vector<std::vector<uint8_t>> SeedCorpus()
{
    std::vector<std::vector<uint8_t>> corpus;
    auto add = [&](const std::vector<CDNARecord>& recs, size_t extra) {
        std::vector<uint8_t> bytes(recs.size() * 560 + extra, 0x5A);
        for (size_t i = 0; i < recs.size(); ++i)
            std::memcpy(&bytes[i * 560], &recs[i], 560);
        corpus.push_back(bytes);
    };
    add({MakePlant(1), MakePlant(2)}, 0);
    // 3 * 560 + 280 = 1960 bytes: three whole records and half of a fourth, which the loader must
    // not count.
    add({MakePlant(3, 7), MakePlant(4, -1), MakePlant(5, 3)}, 280);
    CDNARecord wild = MakePlant(6);
    // Word 0 is a NaN, word 1 is negative zero as a float but the lowest int, and word 2 is a NaN
    // or -1; the pattern then repeats.
    for (int w = 0; w < 103; ++w)
        wild.genes.SetRaw(w, w % 3 == 0 ? 0x7FC00000u : (w % 3 == 1 ? 0x80000000u : 0xFFFFFFFFu));
    wild.zone = 0x7FFFFFFF;
    wild.clusterIds[0] = -5;
    wild.clusterIds[1] = 77;
    wild.value = std::numeric_limits<int32_t>::min();
    add({wild, MakePlant(7)}, 17);
    return corpus;
}

} // namespace

TEST(PlantFileFuzz, AnyFileLoadsAndItsRecordsCross)
{
    CFakeEngineScope engine;
    CDNATable lib(DefaultNames());
    CDNAClusterProcessor::BuildClusterMixTables(9);
    const auto corpus = SeedCorpus();
    const std::string path = TempPath("fuzz.dat");
    CRandom rnd;
    // Mutations and processor settings draw from this one generator, so an added or removed draw
    // changes every later input.
    rnd.Seed(20240601);

    int loaded = 0;
    for (int iter = 0; iter < 8000; ++iter) {
        const auto data = fuzz::MutateBytes(corpus[static_cast<size_t>(iter) % corpus.size()], rnd);
        WriteBytes(path, data.data(), data.size());
        const bool ok = lib.Load(path.c_str());
        ASSERT_EQ(ok, data.size() >= 560);
        // `lib` is reused, so a file under 560 bytes must also leave it empty, without the records
        // of the previous round.
        ASSERT_EQ(lib.GetCount(), static_cast<int>(data.size() / 560));
        if (!ok)
            continue;
        ++loaded;
        for (int i = 0; i <= lib.GetMaxIndex(); ++i) {
            // The hash must match the loaded record whatever the file's bytes held, and the name
            // must end within 60 bytes.
            ASSERT_EQ(lib.Get(i)->hash, lib.Hash(*lib.Get(i)));
            ASSERT_LT(std::strlen(lib.Get(i)->name), 60u);
        }

        // The field's cross, in a level of the first record's zone.
        CBaseSet set{};
        CDNAValueProcessor proc(&lib);
        proc.SetBaseSet(&set);
        proc.SetZone(lib.Get(0)->zone);
        proc.Params().increment = static_cast<int32_t>(rnd.Next());
        proc.Params().mode = rnd.Int(-1, 3);
        // Seven shares no factor with the three seeds, so each gets both values: iterations 0, 7
        // and 14 use seeds 0, 1 and 2.
        proc.Init(iter % 7 == 0);
        const int last = lib.GetMaxIndex();
        CDNARecord child;
        proc.CrossByIndex(0, last, &child, false);
        proc.IsIdeal(&child);
        proc.GetStarsGain(last, 0);

        CClusterPairMarks marks{};
        CDNAClusterProcessor cluster(&lib);
        cluster.SetBaseSet(&set);
        cluster.SetPairMarks(&marks);
        cluster.Params().depth = static_cast<int32_t>(rnd.Next());
        // The range starts at -2, so some base plants name no record.
        for (int k = 0; k < 10; ++k)
            cluster.Params().basePlants[k] = rnd.Int(-2, last + 1);
        cluster.Init(false);
        CDNARecord clusterChild;
        cluster.CrossByIndex(0, last, &clusterChild, true);

        CCrossRequest req;
        req.parentA = 0;
        req.parentB = last;
        CDNARecord designed;
        lib.Cross(req, &designed);
    }
    // Files too short to load skip the crosses; this keeps the test from passing with few of them
    // run.
    EXPECT_GT(loaded, 3000);
}
