#include "plants/GeneRanges.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

struct CWordRange {
    int first, last; // gene words
    CGeneRange range;
};

// The designer's sliders (the trunk, leaves and flowers pages and the colour
// sliders), then the words it does not edit.
const CWordRange kRanges[] = {
    // Trunk page: size, thickness, crookedness; limbs' size, thickness,
    // quantity (stored as 9 less the count), orientation, bend, spread.
    {19, 19, {0.4f, 0.9f}},
    {18, 18, {0.1f, 2.0f}},
    {24, 24, {0.0f, 1.7453293f}},
    {34, 34, {0.4f, 0.9f}},
    {30, 30, {0.1f, 0.7f}},
    {26, 26, {0.0f, 9.0f}},
    {38, 38, {0.0f, kPi}},
    {37, 37, {-kHalfPi, kHalfPi}},
    {39, 39, {0.0f, kPi}},
    // Leaves page: size, its variation and shift, proportion, orientation,
    // spread, coverage, density.
    {58, 58, {0.4f, 4.0f}},
    {59, 59, {0.0f, 2.0f}},
    {60, 60, {-1.0f, 1.0f}},
    {61, 61, {0.1f, 3.0f}},
    {64, 64, {0.0f, kPi}},
    {65, 65, {0.0f, kPi}},
    {57, 57, {0.06f, 1.0f}},
    {55, 55, {0.1f, 10.0f}},
    // Flowers page: size, its variation and shift, centre size, petal
    // proportion, coverage, density (the petal count is an integer).
    {94, 94, {0.2f, 2.0f}},
    {96, 96, {0.0f, 2.0f}},
    {95, 95, {-0.5f, 0.5f}},
    {97, 97, {0.0f, 3.0f}},
    {101, 101, {0.3f, 3.0f}},
    {93, 93, {0.06f, 1.0f}},
    {91, 91, {0.02f, 0.8f}},
    // Colours (hue, saturation, value and the alpha the designer copies):
    // trunk, its shift; leaves, their shift and variation; flower centre,
    // flower variation, inner and outer petal colours.
    {4, 7, {0.0f, 1.0f}},
    {8, 11, {-0.25f, 0.25f}},
    {43, 46, {0.0f, 1.0f}},
    {47, 50, {-0.25f, 0.25f}},
    {51, 54, {0.0f, 1.0f}},
    {83, 86, {0.0f, 1.0f}},
    {79, 82, {0.0f, 1.0f}},
    {75, 78, {0.0f, 1.0f}},
    {71, 74, {0.0f, 1.0f}},
    // Not edited by the designer: chances of forks and mirrored limbs, the
    // counts of side limbs and sub-limbs and their change with depth, masses,
    // jitters and changes with depth of lengths, widths, bends and angles,
    // flowers added with depth, the flowers' angles and the growth speed.
    {0, 0, {0.0f, 1.0f}},
    {1, 1, {-1.0f, 1.0f}},
    {2, 2, {0.0f, 1.0f}},
    {12, 13, {0.0f, 9.0f}},
    {14, 15, {-1.0f, 1.0f}},
    {16, 16, {0.0f, 1.0f}},
    {17, 17, {-0.1f, 0.1f}},
    {20, 20, {0.0f, 0.5f}},
    {21, 21, {-0.1f, 0.1f}},
    {22, 22, {-0.5f, 0.5f}},
    {23, 23, {-kHalfPi, kHalfPi}},
    {25, 25, {-0.1f, 0.1f}},
    {27, 27, {0.0f, 9.0f}},
    {28, 29, {-1.0f, 1.0f}},
    {31, 31, {-0.1f, 0.1f}},
    {32, 32, {0.0f, 1.0f}},
    {33, 33, {-0.1f, 0.1f}},
    {35, 35, {0.0f, 0.5f}},
    {36, 36, {-0.1f, 0.1f}},
    {40, 41, {-0.5f, 0.5f}},
    {56, 56, {-1.0f, 1.0f}},
    {66, 66, {-0.5f, 0.5f}},
    {98, 98, {-kPi, kPi}},
    {99, 99, {0.0f, kPi}},
    {100, 100, {-0.5f, 0.5f}},
    {102, 102, {0.25f, 4.0f}},
};

float Hold(float v, const CGeneRange& r)
{
    if (!(v >= r.min))
        return r.min; // not a number too
    return v > r.max ? r.max : v;
}

} // namespace

const CGeneRange* CGeneRanges::Of(int word)
{
    for (const CWordRange& w : kRanges)
        if (word >= w.first && word <= w.last)
            return &w.range;
    return nullptr;
}

CGeneBlock CGeneRanges::Held(const CGeneBlock& genes)
{
    CGeneBlock held = genes;
    for (const CWordRange& w : kRanges)
        for (int word = w.first; word <= w.last; ++word) {
            const float v = genes.GetFloat(word);
            const float h = Hold(v, w.range);
            // Only a word that changes is written, so that -0 or a value in
            // range keeps its bits.
            if (!(h == v))
                held.SetFloat(word, h);
        }
    const int petals = genes.GetInt(CGeneBlock::kPetalCount);
    if (petals < kMinPetals || petals > kMaxPetals)
        held.SetInt(CGeneBlock::kPetalCount, petals < kMinPetals ? kMinPetals : kMaxPetals);
    return held;
}
