// "data/dna.dat": the shipped plant library, the ten base plants of each of
// the seven zones in zone order (records 10 z - 10 .. 10 z - 1 are zone z).
// Each zone has a palette and sprite family of its own; within a zone the
// plants mix five tree shapes, so that every gene group differs between the
// base plants and crosses give varied children. All structural genes stay
// inside one envelope in which any mix of groups still grows a sensible tree
// with flowers.
//
// Sprite indices used: trunk sets 0..3, leaves 0..5, petals 0..5, centres 0..3.
#include <cmath>
#include <set>
#include <vector>

#include "DataGen.h"
#include "Random.h"
#include "plants/DNATable.h"

namespace {

struct ZoneTheme {
    float leafHue, leafHueSpread, leafSat, leafVal; // leaf colour
    float barkHue, barkSat, barkVal;                // trunk colour
    float petalHues[3];                             // petal hues the zone's flowers choose from
    int trunkSet;                                   // preferred trunk sprite set
    int leafFirst;                                  // first of the zone's leaf sprites
};

const ZoneTheme kZones[7] = {
    {0.30f, 0.05f, 0.70f, 0.85f, 0.08f, 0.45f, 0.45f, {0.92f, 0.15f, 0.0f}, 0, 0},   // 1 meadow
    {0.33f, 0.04f, 0.75f, 0.55f, 0.07f, 0.55f, 0.35f, {0.12f, 0.75f, 0.0f}, 1, 1},   // 2 forest
    {0.20f, 0.05f, 0.45f, 0.70f, 0.09f, 0.35f, 0.60f, {0.08f, 0.13f, 0.02f}, 2, 2},  // 3 desert
    {0.25f, 0.05f, 0.60f, 0.50f, 0.10f, 0.40f, 0.40f, {0.78f, 0.70f, 0.55f}, 1, 3},  // 4 swamp
    {0.38f, 0.05f, 0.55f, 0.60f, 0.05f, 0.30f, 0.50f, {0.60f, 0.66f, 0.0f}, 3, 4},   // 5 mountains
    {0.28f, 0.08f, 0.90f, 0.80f, 0.06f, 0.50f, 0.50f, {0.98f, 0.05f, 0.85f}, 0, 5},  // 6 tropics
    {0.48f, 0.10f, 0.60f, 0.75f, 0.75f, 0.30f, 0.45f, {0.80f, 0.50f, 0.90f}, 3, 0},  // 7 enchanted
};

float Frac(float x)
{
    return x - std::floor(x);
}

class PlantMaker {
public:
    explicit PlantMaker(CRandom& r) : m_r(r) {}

    float F(float lo, float hi) { return m_r.Float(lo, hi); }
    int I(int lo, int hi) { return m_r.Int(lo, hi); }

    CDNARecord Make(int zone, int n)
    {
        const ZoneTheme& t = kZones[zone - 1];
        CDNARecord rec;
        rec.zone = zone;
        CGeneBlock& g = rec.genes;
        const int shape = n % 5; // 0 upright, 1 bush, 2 weeping, 3 conifer, 4 spreading

        // Trunk (L1 sizes, L2 branching).
        g.SetFloat(0, F(0.0f, 0.08f));
        g.SetFloat(1, 0.0f);
        g.SetFloat(2, F(0.35f, 0.65f));
        g.SetFloat(16, shape == 1 ? F(0.40f, 0.46f) : F(0.46f, 0.58f));
        g.SetFloat(17, 0.0f);
        g.SetFloat(18, F(0.5f, 0.95f));
        g.SetFloat(19, shape == 1 ? F(0.75f, 0.79f) : F(0.79f, 0.88f));
        g.SetFloat(20, F(0.05f, 0.15f));
        g.SetFloat(21, F(-0.01f, 0.0f));
        g.SetFloat(22, F(-0.05f, 0.05f));
        g.SetFloat(23, F(-0.2f, 0.2f));
        g.SetFloat(24, F(0.0f, 0.4f));
        g.SetFloat(25, F(0.0f, 0.03f));
        // Side limbs off the trunk.
        g.SetFloat(12, F(0.35f, 0.8f));
        g.SetFloat(13, shape == 3 ? F(1.7f, 2.1f) : F(1.3f, 1.9f));
        g.SetFloat(14, F(0.0f, 0.05f));
        g.SetFloat(15, F(0.04f, 0.12f));
        // Limbs.
        g.SetFloat(30, shape == 3 ? F(0.16f, 0.22f) : F(0.18f, 0.3f));
        g.SetFloat(31, F(-0.01f, 0.0f));
        g.SetFloat(32, F(0.42f, 0.52f));
        g.SetFloat(33, 0.0f);
        g.SetFloat(34, shape == 3 ? F(0.62f, 0.7f) : F(0.72f, 0.86f));
        g.SetFloat(35, F(0.05f, 0.15f));
        g.SetFloat(36, 0.0f);
        g.SetFloat(26, F(0.0f, 0.4f));
        g.SetFloat(27, F(1.3f, 1.9f));
        g.SetFloat(28, F(-0.06f, -0.02f));
        g.SetFloat(29, F(-0.14f, -0.08f));
        switch (shape) {
        case 0: g.SetFloat(37, F(0.05f, 0.3f)); g.SetFloat(38, F(0.5f, 0.8f)); break;
        case 1: g.SetFloat(37, F(-0.1f, 0.2f)); g.SetFloat(38, F(0.8f, 1.2f)); break;
        case 2: g.SetFloat(37, F(-0.3f, -0.12f)); g.SetFloat(38, F(1.0f, 1.3f)); break;
        case 3: g.SetFloat(37, F(-0.1f, 0.05f)); g.SetFloat(38, F(1.25f, 1.4f)); break;
        default: g.SetFloat(37, F(-0.05f, 0.15f)); g.SetFloat(38, F(0.9f, 1.2f)); break;
        }
        g.SetFloat(39, F(0.2f, 0.8f));
        g.SetFloat(40, F(-0.05f, 0.05f));
        g.SetFloat(41, F(0.0f, 0.05f));

        // Bark: sprite set and colour (L3, L4).
        g.SetInt(CGeneBlock::kTrunkSprite, I(0, 3) == 0 ? I(0, 3) : t.trunkSet);
        g.SetFloat(4, Frac(t.barkHue + F(-0.03f, 0.03f)));
        g.SetFloat(5, t.barkSat + F(-0.1f, 0.1f));
        g.SetFloat(6, t.barkVal + F(-0.1f, 0.1f));
        g.SetFloat(7, 1.0f);
        g.SetFloat(8, F(-0.02f, 0.02f));
        g.SetFloat(9, F(-0.03f, 0.03f));
        g.SetFloat(10, F(0.0f, 0.05f));
        g.SetFloat(11, 0.0f);

        // Leaves: sprite (L5), size (L6), placement and shape (L7), colours (L8).
        g.SetInt(CGeneBlock::kLeafSprite, (t.leafFirst + I(0, 2)) % 6);
        g.SetFloat(58, F(1.0f, 1.8f));
        g.SetFloat(59, F(0.1f, 0.4f));
        g.SetFloat(60, F(-0.1f, 0.1f));
        g.SetFloat(55, F(2.0f, 3.4f));
        g.SetFloat(56, F(0.0f, 0.05f));
        g.SetFloat(57, F(0.3f, 0.45f));
        g.SetFloat(61, shape == 3 ? F(2.0f, 3.0f) : F(0.5f, 2.2f));
        g.SetFloat(64, F(0.3f, 1.2f));
        g.SetFloat(65, F(0.2f, 0.8f));
        g.SetFloat(66, F(-0.05f, 0.05f));
        g.SetFloat(43, Frac(t.leafHue + F(-t.leafHueSpread, t.leafHueSpread)));
        g.SetFloat(44, t.leafSat + F(-0.1f, 0.1f));
        g.SetFloat(45, t.leafVal + F(-0.1f, 0.1f));
        g.SetFloat(46, 1.0f);
        g.SetFloat(47, F(-0.03f, 0.03f));
        g.SetFloat(48, F(-0.05f, 0.05f));
        g.SetFloat(49, F(-0.05f, 0.02f));
        g.SetFloat(51, F(0.01f, 0.06f));
        g.SetFloat(52, F(0.02f, 0.08f));
        g.SetFloat(53, F(0.02f, 0.08f));

        // Flowers: sprites (L9), size (L10), shape and placement (L11), colours (L12, L13).
        g.SetInt(CGeneBlock::kPetalSprite, I(0, 5));
        g.SetInt(CGeneBlock::kCenterSprite, I(0, 3));
        g.SetFloat(94, F(0.3f, 0.48f));
        g.SetFloat(95, F(-0.05f, 0.05f));
        g.SetFloat(96, F(0.1f, 0.3f));
        const bool single = I(0, 9) == 0;
        g.SetInt(CGeneBlock::kPetalCount, single ? 1 : I(4, 8));
        g.SetByte(CGeneBlock::kSinglePetal, single ? 1 : 0);
        g.SetFloat(91, F(0.2f, 0.42f));
        g.SetFloat(92, 0.0f);
        g.SetFloat(93, F(0.16f, 0.24f));
        g.SetFloat(97, F(0.6f, 1.5f));
        g.SetFloat(98, F(-0.2f, 0.2f));
        g.SetFloat(99, F(0.2f, 0.6f));
        g.SetFloat(100, 0.0f);
        g.SetFloat(101, F(0.75f, 1.6f));
        const float petalHue = Frac(t.petalHues[I(0, 2)] + F(-0.04f, 0.04f));
        g.SetFloat(71, petalHue);
        g.SetFloat(72, F(0.5f, 0.9f));
        g.SetFloat(73, F(0.85f, 1.0f));
        g.SetFloat(74, 1.0f);
        g.SetFloat(75, Frac(petalHue + F(-0.08f, 0.08f)));
        g.SetFloat(76, F(0.2f, 0.7f));
        g.SetFloat(77, 1.0f);
        g.SetFloat(78, F(0.6f, 1.0f));
        g.SetFloat(79, F(0.02f, 0.06f));
        g.SetFloat(80, F(0.02f, 0.06f));
        g.SetFloat(81, F(0.02f, 0.06f));
        g.SetFloat(82, F(0.0f, 0.1f));
        g.SetFloat(83, Frac(petalHue + 0.5f + F(-0.1f, 0.1f)));
        g.SetFloat(84, F(0.6f, 1.0f));
        g.SetFloat(85, F(0.7f, 1.0f));
        g.SetFloat(86, 1.0f);

        g.SetFloat(CGeneBlock::kGrowthSpeed, 1.0f);
        return rec;
    }

private:
    CRandom& m_r;
};

} // namespace

VG_DATAGEN(dna)
{
    CRandom rnd;
    rnd.Seed(0x56474456); // fixed: the shipped plants never change between builds
    PlantMaker maker(rnd);
    CDNATable hasher;
    std::set<uint32_t> hashes{hasher.Hash(CGeneBlock())};

    std::vector<CDNARecord> plants;
    for (int zone = 1; zone <= 7; ++zone) {
        for (int n = 0; n < 10; ++n) {
            CDNARecord r = maker.Make(zone, n);
            while (!hashes.insert(hasher.Hash(r)).second)
                r = maker.Make(zone, n);
            plants.push_back(r); // hash and name stay 0: the library computes both
        }
    }
    // Likes and dislikes, named by gene hash: each plant likes two plants of
    // its own zone and dislikes one more of them and its namesake of the next
    // zone (the tree designer shows them on its Likes tab).
    auto hashOf = [&](int zone, int n) { return hasher.Hash(plants[size_t(10 * (zone - 1) + n % 10)]); };
    for (int zone = 1; zone <= 7; ++zone)
        for (int n = 0; n < 10; ++n) {
            CDNARecord& r = plants[size_t(10 * (zone - 1) + n)];
            r.likes[0] = hashOf(zone, n + 1);
            r.likes[1] = hashOf(zone, n + 4);
            r.dislikes[0] = hashOf(zone, n + 7);
            r.dislikes[1] = hashOf(zone % 7 + 1, n);
        }
    return ctx.WriteFile("data/dna.dat", plants.data(), plants.size() * sizeof(CDNARecord));
}
