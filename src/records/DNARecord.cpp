/*
 * Sets up default genes and fresh plant records, and crosses two gene blocks into a child.
 * CrossEven takes groups of words from one parent or the other through DrawParent, then shifts
 * some flower hues. All its choices come from the engine's generator after a fixed seed, so the
 * order and number of draws are part of the result.
 */
#include "records/DNARecord.h"

#include <cmath>

#include "app/Globals.h"

CGeneBlock::CGeneBlock()
{
    // Float zero has all bits clear, so this also zeroes the integer and byte words. Words not set
    // below stay 0.
    for (int i = 0; i < kWords; ++i)
        SetFloat(i, 0.0f);
    // trunk and limb colour
    SetFloat(4, 0.3f);
    SetFloat(5, 0.3f);
    SetFloat(6, 0.5f);
    SetFloat(7, 1.0f);
    // leaf colour
    SetFloat(43, 0.33f);
    SetFloat(44, 0.75f);
    SetFloat(45, 1.0f);
    SetFloat(46, 1.0f);
    // integer and byte words
    SetInt(kTrunkSprite, 0);
    SetInt(kLeafSprite, 0);
    SetInt(kPetalSprite, 0);
    SetInt(kCenterSprite, 0);
    SetInt(kPetalCount, 5);
    SetByte(kSinglePetal, 0);
    // petal outer and inner colours
    SetFloat(71, 0.33f);
    SetFloat(72, 0.75f);
    SetFloat(73, 1.0f);
    SetFloat(74, 1.0f);
    SetFloat(75, 0.33f);
    SetFloat(76, 0.75f);
    SetFloat(77, 1.0f);
    SetFloat(78, 1.0f);
    // flower centre colour
    SetFloat(83, 0.33f);
    SetFloat(84, 1.0f);
    SetFloat(85, 1.0f);
    SetFloat(86, 1.0f);
    // flower size jitter, centre size factor, petal shape, growth speed
    SetFloat(96, 1.0f);
    SetFloat(97, 1.0f);
    SetFloat(101, 1.0f);
    SetFloat(kGrowthSpeed, 1.0f);
}

// The single-petal flag is not counted here; IsByteWord covers it, so a word is a float only if
// both return false.
bool CGeneBlock::IsIntWord(int word)
{
    return word == kTrunkSprite || word == kLeafSprite || word == kPetalSprite || word == kCenterSprite ||
           word == kPetalCount;
}

namespace {

// One parent draw: p := Random_Int(0, 1); words from a when p is non-zero.
const CGeneBlock& DrawParent(const CGeneBlock& a, const CGeneBlock& b)
{
    return hge->Random_Int(0, 1) ? a : b;
}

// Both ends are included. Raw words are copied, so integer genes pass through unchanged.
void CopyWords(CGeneBlock& dst, const CGeneBlock& src, int first, int last)
{
    for (int w = first; w <= last; ++w) dst.words[w] = src.words[w];
}

// Wraps a hue back into the unit range: 1.1 becomes 0.1 and -0.1 becomes 0.9.
float Fraction(float x)
{
    return x - std::floor(x);
}

} // namespace

void CGeneBlock::CrossEven(const CGeneBlock& other)
{
    // Each row is inherited as a unit with one draw, and together the rows cover words 0 to 66
    // once. Their order is the order of the draws, so sorting them would change the children.
    static const int kRanges[][2] = {
        {3, 3},   {0, 2},   {4, 11},  {12, 15}, {16, 17}, {18, 21}, {22, 25}, {26, 29}, {32, 33}, {30, 31},
        {34, 36}, {37, 41}, {42, 42}, {55, 57}, {58, 60}, {61, 63}, {64, 66}, {43, 46}, {47, 50}, {51, 54},
    };

    // The child is built apart because both parents are read until the last draw. Words that no
    // step copies, such as 87 to 90, keep their defaults.
    CGeneBlock out;
    // The fixed seed gives the same child for the same parents in the same order; swapping them
    // can change it.
    hge->Random_Seed(1);
    for (const auto& r : kRanges)
        CopyWords(out, DrawParent(*this, other), r[0], r[1]);

    // Petals: only two single-petal parents pass the petal rule on.
    if (GetInt(kPetalCount) == 1 && other.GetInt(kPetalCount) == 1) {
        if (hge->Random_Int(0, 1)) {
            const CGeneBlock& src = DrawParent(*this, other);
            out.SetInt(kPetalCount, 1);
            out.words[kSinglePetal] = src.words[kSinglePetal];
        } else {
            out.SetInt(kPetalCount, hge->Random_Int(3, 6));
            out.SetByte(kSinglePetal, 0);
        }
    }

    CopyWords(out, DrawParent(*this, other), kPetalSprite, kPetalSprite);
    CopyWords(out, DrawParent(*this, other), kCenterSprite, kCenterSprite);

    CopyWords(out, DrawParent(*this, other), 83, 86);
    out.SetFloat(83, Fraction(out.GetFloat(83) + hge->Random_Float(-0.2f, 0.2f)));

    CopyWords(out, DrawParent(*this, other), 71, 82);
    // The two petal hues come from the same parent but are shifted separately, so their distance
    // can change.
    out.SetFloat(71, Fraction(out.GetFloat(71) + hge->Random_Float(-0.2f, 0.2f)));
    out.SetFloat(75, Fraction(out.GetFloat(75) + hge->Random_Float(-0.2f, 0.2f)));

    CopyWords(out, DrawParent(*this, other), 91, 93);
    CopyWords(out, DrawParent(*this, other), 98, 100);
    CopyWords(out, DrawParent(*this, other), 94, 96);
    {
        // One draw serves both words, so centre size and petal shape come from the same parent.
        const CGeneBlock& src = DrawParent(*this, other);
        out.words[97] = src.words[97];
        out.words[101] = src.words[101];
    }
    CopyWords(out, DrawParent(*this, other), kGrowthSpeed, kGrowthSpeed);

    *this = out;
}

CDNARecord::CDNARecord(const CGeneBlock* src)
{
    // Clears padding and reserved fields too, so records can be copied and stored as plain bytes.
    // It also wipes the genes that the member's constructor has just set, which is why they are
    // assigned afterwards.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    if (src)
        std::memcpy(&genes, src, sizeof genes);
    else
        genes = CGeneBlock();
    // 0 is a possible library index, so "none" needs -1. A zone of -1 also makes IsArtificial true
    // until a zone is set.
    parentA = -1;
    parentB = -1;
    zone = -1;
    clusterIds[0] = clusterIds[1] = clusterIds[2] = -1;
}
