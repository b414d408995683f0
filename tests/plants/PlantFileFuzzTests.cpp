// Plant files are outside input (a player's "dna.dat" can hold anything):
// thousands of deterministic mutations of a small seed corpus are loaded and
// their records crossed by every cross of the game, which must not crash.
#include <cmath>
#include <cstring>
#include <limits>

#include "PlantFixtures.h"
#include "plants/DNAClusterProcessor.h"

using namespace plantfix;

namespace {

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
    add({MakePlant(3, 7), MakePlant(4, -1), MakePlant(5, 3)}, 280);
    CDNARecord wild = MakePlant(6);
    for (int w = 0; w < 103; ++w)
        wild.genes.SetRaw(w, w % 3 == 0 ? 0x7FC00000u : (w % 3 == 1 ? 0x80000000u : 0xFFFFFFFFu));
    wild.zone = 0x7FFFFFFF;
    wild.clusterIds[0] = -5;
    wild.clusterIds[1] = 77;
    wild.value = std::numeric_limits<int32_t>::min();
    add({wild, MakePlant(7)}, 17);
    return corpus;
}

const uint32_t kExtremes[] = {0, 1, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x7F800000u, 0xFF800000u,
                              0x7FC00000u, 0x00000001u, 0x4B800000u, 1000000000u, 0xC2C80000u};

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, CRandom& rnd)
{
    std::vector<uint8_t> d = seed;
    switch (rnd.Int(0, 4)) {
    case 0: // bit flips
        for (int n = rnd.Int(1, 16); n > 0 && !d.empty(); --n)
            d[static_cast<size_t>(rnd.Int(0, static_cast<int>(d.size()) - 1))] ^= static_cast<uint8_t>(1u << rnd.Int(0, 7));
        break;
    case 1: // truncation
        d.resize(static_cast<size_t>(rnd.Int(0, static_cast<int>(d.size()))));
        break;
    case 2: { // random size and bytes
        d.resize(static_cast<size_t>(rnd.Int(0, 4 * 560)));
        for (auto& b : d)
            b = static_cast<uint8_t>(rnd.Next());
        break;
    }
    default: // extreme words at aligned places
        for (int n = rnd.Int(1, 40); n > 0 && d.size() >= 4; --n) {
            const size_t at = static_cast<size_t>(rnd.Int(0, static_cast<int>(d.size() / 4) - 1)) * 4;
            const uint32_t v = kExtremes[rnd.Int(0, static_cast<int>(std::size(kExtremes)) - 1)];
            std::memcpy(&d[at], &v, 4);
        }
        break;
    }
    return d;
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
    rnd.Seed(20240601);

    int loaded = 0;
    for (int iter = 0; iter < 8000; ++iter) {
        const auto data = Mutate(corpus[static_cast<size_t>(iter) % corpus.size()], rnd);
        WriteBytes(path, data.data(), data.size());
        const bool ok = lib.Load(path.c_str());
        ASSERT_EQ(ok, data.size() >= 560);
        ASSERT_EQ(lib.GetCount(), static_cast<int>(data.size() / 560));
        if (!ok)
            continue;
        ++loaded;
        for (int i = 0; i <= lib.GetMaxIndex(); ++i) {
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
    EXPECT_GT(loaded, 3000);
}
