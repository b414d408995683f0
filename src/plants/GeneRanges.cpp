#include "plants/GeneRanges.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

struct CWordRange {
    int first, count; // gene words
    CGeneRange range;
};

// The designer's sliders (the trunk, leaves and flowers pages and the colour
// sliders), then the words it does not edit.
const CWordRange kRanges[] = {
    // Trunk page: size, thickness, crookedness; limbs' size, thickness,
    // quantity (stored as 9 less the count), orientation, bend, spread.
    {CGeneBlock::kTrunkLength, 1, {0.4f, 0.9f}},
    {CGeneBlock::kRootWidth, 1, {0.1f, 2.0f}},
    {CGeneBlock::kTrunkJitter, 1, {0.0f, 1.7453293f}},
    {CGeneBlock::kLimbLength, 1, {0.4f, 0.9f}},
    {CGeneBlock::kLimbWidth, 1, {0.1f, 0.7f}},
    {CGeneBlock::kSubLimbsMin, 1, {0.0f, 9.0f}},
    {CGeneBlock::kLimbAngle, 1, {0.0f, kPi}},
    {CGeneBlock::kLimbBend, 1, {-kHalfPi, kHalfPi}},
    {CGeneBlock::kLimbJitter, 1, {0.0f, kPi}},
    // Leaves page: size, its variation and shift, proportion, orientation,
    // spread, coverage, density.
    {CGeneBlock::kLeafSize, 1, {0.4f, 4.0f}},
    {CGeneBlock::kLeafSizeJitter, 1, {0.0f, 2.0f}},
    {CGeneBlock::kLeafSizeShift, 1, {-1.0f, 1.0f}},
    {CGeneBlock::kLeafShape, 1, {0.1f, 3.0f}},
    {CGeneBlock::kLeafAngle, 1, {0.0f, kPi}},
    {CGeneBlock::kLeafAngleJitter, 1, {0.0f, kPi}},
    {CGeneBlock::kLeafWidthLimit, 1, {0.06f, 1.0f}},
    {CGeneBlock::kLeafDensity, 1, {0.1f, 10.0f}},
    // Flowers page: size, its variation and shift, centre size, petal
    // proportion, coverage, density (the petal count is an integer).
    {CGeneBlock::kFlowerSize, 1, {0.2f, 2.0f}},
    {CGeneBlock::kFlowerSizeJitter, 1, {0.0f, 2.0f}},
    {CGeneBlock::kFlowerSizeShift, 1, {-0.5f, 0.5f}},
    {CGeneBlock::kCenterSize, 1, {0.0f, 3.0f}},
    {CGeneBlock::kPetalShape, 1, {0.3f, 3.0f}},
    {CGeneBlock::kFlowerWidthLimit, 1, {0.06f, 1.0f}},
    {CGeneBlock::kFlowerDensity, 1, {0.02f, 0.8f}},
    // Colours (hue, saturation, value and the alpha the designer copies):
    // trunk, its shift; leaves, their shift and variation; flower centre,
    // flower variation, inner and outer petal colours.
    {CGeneBlock::kTrunkColor, 4, {0.0f, 1.0f}},
    {CGeneBlock::kTrunkColorShift, 4, {-0.25f, 0.25f}},
    {CGeneBlock::kLeafColor, 4, {0.0f, 1.0f}},
    {CGeneBlock::kLeafColorShift, 4, {-0.25f, 0.25f}},
    {CGeneBlock::kLeafColorJitter, 4, {0.0f, 1.0f}},
    {CGeneBlock::kCenterColor, 4, {0.0f, 1.0f}},
    {CGeneBlock::kFlowerColorJitter, 4, {0.0f, 1.0f}},
    {CGeneBlock::kPetalInnerColor, 4, {0.0f, 1.0f}},
    {CGeneBlock::kPetalOuterColor, 4, {0.0f, 1.0f}},
    // Not edited by the designer: chances of forks and mirrored limbs, the
    // counts of side limbs and sub-limbs and their change with depth, masses,
    // jitters and changes with depth of lengths, widths, bends and angles,
    // flowers added with depth, the flowers' angles and the growth speed.
    {0, 1, {0.0f, 1.0f}},
    {1, 1, {-1.0f, 1.0f}},
    {2, 1, {0.0f, 1.0f}},
    {12, 2, {0.0f, 9.0f}},
    {14, 2, {-1.0f, 1.0f}},
    {16, 1, {0.0f, 1.0f}},
    {17, 1, {-0.1f, 0.1f}},
    {20, 1, {0.0f, 0.5f}},
    {21, 1, {-0.1f, 0.1f}},
    {22, 1, {-0.5f, 0.5f}},
    {23, 1, {-kHalfPi, kHalfPi}},
    {25, 1, {-0.1f, 0.1f}},
    {27, 1, {0.0f, 9.0f}},
    {28, 2, {-1.0f, 1.0f}},
    {31, 1, {-0.1f, 0.1f}},
    {32, 1, {0.0f, 1.0f}},
    {33, 1, {-0.1f, 0.1f}},
    {35, 1, {0.0f, 0.5f}},
    {36, 1, {-0.1f, 0.1f}},
    {40, 2, {-0.5f, 0.5f}},
    {56, 1, {-1.0f, 1.0f}},
    {66, 1, {-0.5f, 0.5f}},
    {98, 1, {-kPi, kPi}},
    {99, 1, {0.0f, kPi}},
    {100, 1, {-0.5f, 0.5f}},
    {102, 1, {0.25f, 4.0f}},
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
        if (word >= w.first && word < w.first + w.count)
            return &w.range;
    return nullptr;
}

CGeneBlock CGeneRanges::Held(const CGeneBlock& genes)
{
    CGeneBlock held = genes;
    for (const CWordRange& w : kRanges)
        for (int word = w.first; word < w.first + w.count; ++word) {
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
