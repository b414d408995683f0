/*
 * Translates between the designer's editable values and the gene words of a plant record, and
 * makes random designs from them. One slider table gives each slider its id and range;
 * GetSliderValue maps the same id to the field behind it, so clamping and jittering can work by
 * id. A random plant is crossed from two library plants, loaded into the fields, clamped, jittered
 * and written back. The fields are the working copy: a record changes when ApplyParamsToRecord is
 * called, and edits made to a record directly are seen after LoadParamsFromRecord.
 */
#include "screens/designer/TreeDesignParams.h"

#include <cstring>

#include "app/Globals.h"
#include "plants/DNATable.h"
#include "plants/GeneRanges.h"

namespace {

// A float moved bit for bit in and out of a gene word.
void PutFloat(CGeneBlock& g, int word, float v)
{
    g.SetFloat(word, v);
}

// A colour takes four consecutive gene words in the order h, s, v, a. GetColor relies on the same
// order.
void PutColor(CGeneBlock& g, int word, const hgeColorHSV& c)
{
    g.SetFloat(word, c.h);
    g.SetFloat(word + 1, c.s);
    g.SetFloat(word + 2, c.v);
    g.SetFloat(word + 3, c.a);
}

hgeColorHSV GetColor(const CGeneBlock& g, int word)
{
    return hgeColorHSV(g.GetFloat(word), g.GetFloat(word + 1), g.GetFloat(word + 2), g.GetFloat(word + 3));
}

// Cut toward zero, kept inside the 32-bit range (a NaN gives 0).
int32_t TruncateToInt(float v)
{
    // NaN is the one float value that does not equal itself.
    if (!(v == v))
        return 0;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    // 2147483520 is the largest float below 2^31. The next one, 2147483648, does not fit an
    // int32_t, and casting it would be undefined behaviour.
    if (v >= 2147483520.0f)
        return 2147483520;
    return static_cast<int32_t>(v);
}

float Clamp(float v, float lo, float hi)
{
    // Comparisons with NaN are false, so the negated form catches it where a plain v < lo would
    // let it through.
    if (!(v >= lo)) // NaN too
        return lo;
    return v > hi ? hi : v;
}

} // namespace

// Gives each field a defined value, so that applying the parameters before any load writes zeros
// and white rather than leftover memory. The zeros are not fitted to the slider ranges;
// ClampToSliderRanges does that when called.
CTreeDesignParams::CTreeDesignParams()
{
    float* values[] = {&trunkSize, &trunkThickness, &trunkCrookedness, &limbsSize, &limbsThickness,
                       &limbsQuantity, &limbsOrientation, &limbsBend, &limbsSpread, &leavesSize,
                       &leavesSizeVariation, &leavesSizeShift, &leavesProportion, &leavesOrientation,
                       &leavesSpread, &leavesCoverage, &leavesDensity, &flowersSize, &flowersSizeVariation,
                       &flowersSizeShift, &flowersCenterSize, &flowersPetalsCount, &flowersPetalsProportion,
                       &flowersCoverage, &flowersDensity};
    for (float* v : values)
        *v = 0.0f;
    liked1 = liked2 = disliked1 = disliked2 = 0;
    trunkSprite = leavesSprite = flowerCenterSprite = petalSprite = 0;
    const hgeColorHSV white(0xFFFFFFFFu);
    trunkColor = trunkColorShift = white;
    leavesColor = leavesColorVariation = leavesColorShift = white;
    flowerColor = flowerColorVariation = innerColor = outerColor = white;
}

// Overwrites the gene words listed here and the likes and dislikes. Other members of the record,
// such as its parents, zone and discovery time, keep their values, so callers set those
// themselves. Each line has its counterpart in LoadParamsFromRecord; a field added to one must be
// added to the other or it is lost on a round trip.
void CTreeDesignParams::ApplyParamsToRecord(CDNARecord& record) const
{
    CGeneBlock& g = record.genes;
    PutFloat(g, CGeneBlock::kTrunkLength, trunkSize);
    PutFloat(g, CGeneBlock::kRootWidth, trunkThickness);
    PutFloat(g, CGeneBlock::kTrunkJitter, trunkCrookedness);
    PutFloat(g, CGeneBlock::kLimbLength, limbsSize);
    PutFloat(g, CGeneBlock::kLimbWidth, limbsThickness);
    // Stored reversed, so that a higher quantity gives a smaller word: a quantity of 3 is written
    // as 6, and loading computes 9 - 6 = 3 again.
    PutFloat(g, CGeneBlock::kSubLimbsMin, 9.0f - limbsQuantity);
    PutFloat(g, CGeneBlock::kLimbAngle, limbsOrientation);
    PutFloat(g, CGeneBlock::kLimbBend, limbsBend);
    PutFloat(g, CGeneBlock::kLimbJitter, limbsSpread);
    PutFloat(g, CGeneBlock::kLeafSize, leavesSize);
    PutFloat(g, CGeneBlock::kLeafSizeJitter, leavesSizeVariation);
    PutFloat(g, CGeneBlock::kLeafSizeShift, leavesSizeShift);
    PutFloat(g, CGeneBlock::kLeafShape, leavesProportion);
    PutFloat(g, CGeneBlock::kLeafAngle, leavesOrientation);
    PutFloat(g, CGeneBlock::kLeafAngleJitter, leavesSpread);
    PutFloat(g, CGeneBlock::kLeafWidthLimit, leavesCoverage);
    PutFloat(g, CGeneBlock::kLeafDensity, leavesDensity);
    PutFloat(g, CGeneBlock::kFlowerSize, flowersSize);
    PutFloat(g, CGeneBlock::kFlowerSizeJitter, flowersSizeVariation);
    PutFloat(g, CGeneBlock::kFlowerSizeShift, flowersSizeShift);
    PutFloat(g, CGeneBlock::kCenterSize, flowersCenterSize);
    // The petal count is an integer word while its slider value is a float. The fraction is
    // dropped, so 5.9 is stored as 5 and comes back as 5.0.
    g.SetInt(CGeneBlock::kPetalCount, TruncateToInt(flowersPetalsCount));
    PutFloat(g, CGeneBlock::kPetalShape, flowersPetalsProportion);
    PutFloat(g, CGeneBlock::kFlowerWidthLimit, flowersCoverage);
    PutFloat(g, CGeneBlock::kFlowerDensity, flowersDensity);

    // Likes and dislikes are kept in the record itself, outside the gene block.
    record.likes[0] = liked1;
    record.likes[1] = liked2;
    record.dislikes[0] = disliked1;
    record.dislikes[1] = disliked2;

    g.SetInt(CGeneBlock::kTrunkSprite, trunkSprite);
    PutColor(g, CGeneBlock::kTrunkColor, trunkColor);
    PutColor(g, CGeneBlock::kTrunkColorShift, trunkColorShift);
    g.SetInt(CGeneBlock::kLeafSprite, leavesSprite);
    PutColor(g, CGeneBlock::kLeafColor, leavesColor);
    PutColor(g, CGeneBlock::kLeafColorJitter, leavesColorVariation);
    PutColor(g, CGeneBlock::kLeafColorShift, leavesColorShift);
    g.SetInt(CGeneBlock::kCenterSprite, flowerCenterSprite);
    g.SetInt(CGeneBlock::kPetalSprite, petalSprite);
    PutColor(g, CGeneBlock::kCenterColor, flowerColor);
    PutColor(g, CGeneBlock::kFlowerColorJitter, flowerColorVariation);
    PutColor(g, CGeneBlock::kPetalInnerColor, innerColor);
    PutColor(g, CGeneBlock::kPetalOuterColor, outerColor);
}

// Takes the values as they stand, without clamping. A record whose genes lie outside the slider
// ranges therefore gives out-of-range fields until ClampToSliderRanges is called.
void CTreeDesignParams::LoadParamsFromRecord(const CDNARecord& record)
{
    const CGeneBlock& g = record.genes;
    trunkSize = g.GetFloat(CGeneBlock::kTrunkLength);
    trunkThickness = g.GetFloat(CGeneBlock::kRootWidth);
    trunkCrookedness = g.GetFloat(CGeneBlock::kTrunkJitter);
    limbsSize = g.GetFloat(CGeneBlock::kLimbLength);
    limbsThickness = g.GetFloat(CGeneBlock::kLimbWidth);
    limbsQuantity = 9.0f - g.GetFloat(CGeneBlock::kSubLimbsMin);
    limbsOrientation = g.GetFloat(CGeneBlock::kLimbAngle);
    limbsBend = g.GetFloat(CGeneBlock::kLimbBend);
    limbsSpread = g.GetFloat(CGeneBlock::kLimbJitter);
    leavesSize = g.GetFloat(CGeneBlock::kLeafSize);
    leavesSizeVariation = g.GetFloat(CGeneBlock::kLeafSizeJitter);
    leavesSizeShift = g.GetFloat(CGeneBlock::kLeafSizeShift);
    leavesProportion = g.GetFloat(CGeneBlock::kLeafShape);
    leavesOrientation = g.GetFloat(CGeneBlock::kLeafAngle);
    leavesSpread = g.GetFloat(CGeneBlock::kLeafAngleJitter);
    leavesCoverage = g.GetFloat(CGeneBlock::kLeafWidthLimit);
    leavesDensity = g.GetFloat(CGeneBlock::kLeafDensity);
    flowersSize = g.GetFloat(CGeneBlock::kFlowerSize);
    flowersSizeVariation = g.GetFloat(CGeneBlock::kFlowerSizeJitter);
    flowersSizeShift = g.GetFloat(CGeneBlock::kFlowerSizeShift);
    flowersCenterSize = g.GetFloat(CGeneBlock::kCenterSize);
    // Must be read with GetInt: the word holds an integer, and GetFloat would reinterpret its
    // bits.
    flowersPetalsCount = static_cast<float>(g.GetInt(CGeneBlock::kPetalCount));
    flowersPetalsProportion = g.GetFloat(CGeneBlock::kPetalShape);
    flowersCoverage = g.GetFloat(CGeneBlock::kFlowerWidthLimit);
    flowersDensity = g.GetFloat(CGeneBlock::kFlowerDensity);

    liked1 = record.likes[0];
    liked2 = record.likes[1];
    disliked1 = record.dislikes[0];
    disliked2 = record.dislikes[1];

    trunkSprite = g.GetInt(CGeneBlock::kTrunkSprite);
    trunkColor = GetColor(g, CGeneBlock::kTrunkColor);
    trunkColorShift = GetColor(g, CGeneBlock::kTrunkColorShift);
    leavesSprite = g.GetInt(CGeneBlock::kLeafSprite);
    leavesColor = GetColor(g, CGeneBlock::kLeafColor);
    leavesColorVariation = GetColor(g, CGeneBlock::kLeafColorJitter);
    leavesColorShift = GetColor(g, CGeneBlock::kLeafColorShift);
    flowerCenterSprite = g.GetInt(CGeneBlock::kCenterSprite);
    petalSprite = g.GetInt(CGeneBlock::kPetalSprite);
    flowerColor = GetColor(g, CGeneBlock::kCenterColor);
    flowerColorVariation = GetColor(g, CGeneBlock::kFlowerColorJitter);
    innerColor = GetColor(g, CGeneBlock::kPetalInnerColor);
    outerColor = GetColor(g, CGeneBlock::kPetalOuterColor);
}

const std::vector<CDesignSlider>& CTreeDesignParams::GetSliders()
{
    // Built on the first call and const from then on, so references to the table and pointers to
    // its entries stay valid for later callers.
    static const std::vector<CDesignSlider> sliders = [] {
        // Each slider's range is that of the gene word it is bound to (the
        // petal count's is the designer's count of petals).
        // The parameter sliders in the block's order (ParamSliderId gives
        // their ids).
        const struct {
            // The row's position is the parameter index shared with ParamSliderId, ParamIndex and
            // the pointer list in GetSliderValue. Moving a row here without moving the matching
            // pointer would give a slider another field's range.
            int word;
            // The jitter flags agree with the list in JitterParams, but that method does not read
            // them, so a change in one place has to be repeated in the other.
            bool centred, jitter;
        } params[DesignerSlider::kParamCount] = {
            // Trunk page
            {CGeneBlock::kTrunkLength, false, true},
            {CGeneBlock::kRootWidth, false, true},
            {CGeneBlock::kTrunkJitter, false, true},
            {CGeneBlock::kLimbLength, false, true},
            {CGeneBlock::kLimbWidth, false, true},
            {CGeneBlock::kSubLimbsMin, false, true},
            {CGeneBlock::kLimbAngle, false, true},
            {CGeneBlock::kLimbBend, true, true},
            {CGeneBlock::kLimbJitter, false, true},
            // Leaves page
            {CGeneBlock::kLeafSize, false, true},
            {CGeneBlock::kLeafSizeJitter, false, true},
            {CGeneBlock::kLeafSizeShift, true, false},
            {CGeneBlock::kLeafShape, false, true},
            {CGeneBlock::kLeafAngle, false, true},
            {CGeneBlock::kLeafAngleJitter, false, true},
            {CGeneBlock::kLeafWidthLimit, false, true},
            {CGeneBlock::kLeafDensity, false, true},
            // Flowers page
            {CGeneBlock::kFlowerSize, false, true},
            {CGeneBlock::kFlowerSizeJitter, false, true},
            {CGeneBlock::kFlowerSizeShift, true, false},
            {CGeneBlock::kCenterSize, false, true},
            {CGeneBlock::kPetalCount, false, true},
            {CGeneBlock::kPetalShape, false, true},
            {CGeneBlock::kFlowerWidthLimit, false, true},
            {CGeneBlock::kFlowerDensity, false, true},
        };
        // Colour sliders: hue, saturation, value of each colour.
        const struct {
            // Each row yields three sliders with consecutive ids from first, bound to consecutive
            // words from word. The fourth word, alpha, gets no slider.
            int first, word;
            bool centred, jitter;
        } colours[] = {
            {DesignerSlider::kTrunkColor, CGeneBlock::kTrunkColor, false, false},
            {DesignerSlider::kTrunkColorShift, CGeneBlock::kTrunkColorShift, true, true},
            {DesignerSlider::kLeavesColor, CGeneBlock::kLeafColor, false, false},
            {DesignerSlider::kLeavesColorVariation, CGeneBlock::kLeafColorJitter, false, true},
            {DesignerSlider::kLeavesColorShift, CGeneBlock::kLeafColorShift, true, true},
            {DesignerSlider::kFlowerColor, CGeneBlock::kCenterColor, false, false},
            {DesignerSlider::kFlowerColorVariation, CGeneBlock::kFlowerColorJitter, false, true},
            {DesignerSlider::kInnerColor, CGeneBlock::kPetalInnerColor, false, false},
            {DesignerSlider::kOuterColor, CGeneBlock::kPetalOuterColor, false, false},
        };
        std::vector<CDesignSlider> s;
        for (int k = 0; k < DesignerSlider::kParamCount; ++k) {
            const auto& p = params[k];
            // The petal range is the starting value and stays in use for a word that
            // CGeneRanges::Of has no range for.
            CGeneRange r{float(CGeneRanges::kMinPetals), float(CGeneRanges::kMaxPetals)};
            if (const CGeneRange* gene = CGeneRanges::Of(p.word)) r = *gene;
            s.push_back({ParamSliderId(k), r.min, r.max, p.centred, p.jitter});
        }
        for (const auto& c : colours)
            for (int i = 0; i < 3; ++i) {
                // The result is dereferenced directly, so the hue, saturation and value words of
                // each colour listed above need a range entry.
                const CGeneRange& r = *CGeneRanges::Of(c.word + i);
                s.push_back({c.first + i, r.min, r.max, c.centred, c.jitter});
            }
        return s;
    }();
    return sliders;
}

// Searches the table in order and returns null for an unknown id. The pointer refers to the shared
// table, not to a copy.
const CDesignSlider* CTreeDesignParams::FindSlider(int id)
{
    for (const auto& s : GetSliders())
        if (s.id == id)
            return &s;
    return nullptr;
}

// Turns a running parameter index into a slider id by taking off the size of each page's group in
// turn. With nine trunk parameters, k = 11 fails the first test, becomes 2 and gives kLeavesParams
// + 2, the leaf size shift. A negative or too large k gives -1.
int CTreeDesignParams::ParamSliderId(int k) {
    using namespace DesignerSlider;
    if (k >= 0 && k < kTrunkParamCount) return kTrunkParams + k;
    k -= kTrunkParamCount;
    if (k >= 0 && k < kLeavesParamCount) return kLeavesParams + k;
    k -= kLeavesParamCount;
    if (k >= 0 && k < kFlowersParamCount) return kFlowersParams + k;
    return -1;
}

// The inverse of ParamSliderId: kLeavesParams + 2 gives 9 + 2 = 11 with nine trunk parameters.
// Colour slider ids and unknown ids give -1, which GetSliderValue uses to go on to the colours.
int CTreeDesignParams::ParamIndex(int id) {
    using namespace DesignerSlider;
    if (id >= kTrunkParams && id < kTrunkParams + kTrunkParamCount) return id - kTrunkParams;
    if (id >= kLeavesParams && id < kLeavesParams + kLeavesParamCount) return kTrunkParamCount + id - kLeavesParams;
    if (id >= kFlowersParams && id < kFlowersParams + kFlowersParamCount)
        return kTrunkParamCount + kLeavesParamCount + id - kFlowersParams;
    return -1;
}

// Returns a pointer into this object, so callers can read and write the value in place; it is
// valid as long as the object is. Null means that no slider has this id.
float* CTreeDesignParams::GetSliderValue(int id)
{
    float* params[] = {&trunkSize,
                       &trunkThickness,
                       &trunkCrookedness,
                       &limbsSize,
                       &limbsThickness,
                       &limbsQuantity,
                       &limbsOrientation,
                       &limbsBend,
                       &limbsSpread,
                       &leavesSize,
                       &leavesSizeVariation,
                       &leavesSizeShift,
                       &leavesProportion,
                       &leavesOrientation,
                       &leavesSpread,
                       &leavesCoverage,
                       &leavesDensity,
                       &flowersSize,
                       &flowersSizeVariation,
                       &flowersSizeShift,
                       &flowersCenterSize,
                       &flowersPetalsCount,
                       &flowersPetalsProportion,
                       &flowersCoverage,
                       &flowersDensity};
    // Checks the number of pointers but not their order, which must follow the rows of the table
    // in GetSliders.
    static_assert(sizeof params / sizeof params[0] == DesignerSlider::kParamCount);
    if (const int k = ParamIndex(id); k >= 0) return params[k];
    using namespace DesignerSlider;
    const struct {
        int first;
        hgeColorHSV* colour;
    } colours[] = {
        {kTrunkColor, &trunkColor},
        {kTrunkColorShift, &trunkColorShift},
        {kLeavesColor, &leavesColor},
        {kLeavesColorVariation, &leavesColorVariation},
        {kLeavesColorShift, &leavesColorShift},
        {kFlowerColor, &flowerColor},
        {kFlowerColorVariation, &flowerColorVariation},
        {kInnerColor, &innerColor},
        {kOuterColor, &outerColor},
    };
    // A colour's three ids run hue, saturation, value, the order in which GetSliders hands them
    // out. Alpha cannot be reached by id.
    for (const auto& c : colours) {
        if (id == c.first)
            return &c.colour->h;
        if (id == c.first + 1)
            return &c.colour->s;
        if (id == c.first + 2)
            return &c.colour->v;
    }
    return nullptr;
}

// Brings each slider-backed value into its range, and a NaN to the range's minimum. Alpha values,
// sprite numbers and likes have no slider and are left alone.
void CTreeDesignParams::ClampToSliderRanges()
{
    for (const auto& s : GetSliders())
        if (float* v = GetSliderValue(s.id))
            *v = Clamp(*v, s.min, s.max);
}

// Passes the ranges out through the callback, so this class needs no knowledge of the controls
// that receive them.
void CTreeDesignParams::SetSliderRanges(const std::function<void(int, float, float)>& setRange)
{
    for (const auto& s : GetSliders())
        setRange(s.id, s.min, s.max);
}

// Crosses two different plants drawn from the library. On false, child has not been touched,
// because the result is built in a local record and copied at the very end.
bool CTreeDesignParams::CrossRandomPlants(CDNATable& library, CDNARecord& child)
{
    // In HGE a seed of 0 means the current time, so runs differ from one another.
    hge->Random_Seed(0);
    const int maxIndex = library.GetMaxIndex();
    // With fewer than two plants there is no second one to draw.
    if (maxIndex < 1)
        return false;
    const int a = hge->Random_Int(0, maxIndex);
    int b;
    // Redraws until the second index differs. This ends because at least two indices exist, and
    // Random_Int includes both bounds.
    do {
        b = hge->Random_Int(0, maxIndex);
    } while (b == a);

    CCrossRequest request;
    request.parentA = a;
    request.parentB = b;
    request.zone = -1;
    request.discoveryTime = 0;
    CDNARecord result;
    if (!library.Cross(request, &result))
        return false;
    // The parent indices are dropped after the cross, so the child carries no link to the two
    // plants drawn.
    result.parentA = -1;
    result.parentB = -1;
    child = result;
    return true;
}

// Shifts the listed sliders a little at random and picks new sprites. The leaf and flower size
// shifts and the base colours are not in the list and keep their values.
void CTreeDesignParams::JitterParams(const CDesignSpriteCounts& sprites)
{
    // The jittered sliders, in the order of their draws: the trunk's last
    // slider is drawn twice, and a colour's three sliders hue first.
    using namespace DesignerSlider;
    const int trunk = kTrunkParams, leaves = kLeavesParams, flowers = kFlowersParams;
    const int trunkShift = kTrunkColorShift, leafVar = kLeavesColorVariation, leafShift = kLeavesColorShift;
    const int flowerVar = kFlowerColorVariation;
    // The sequence decides which random draw each slider gets, so reordering it changes the result
    // for a given seed. The repeated trunk + 8 is moved a second time, starting from its first
    // result.
    const int order[] = {trunk,          trunk + 1,     trunk + 2,   trunk + 3,   trunk + 4,     trunk + 5,
                         trunk + 6,      trunk + 7,     trunk + 8,   trunk + 8,   trunkShift,    trunkShift + 1,
                         trunkShift + 2, leaves,        leaves + 1,  leaves + 3,  leaves + 4,    leaves + 5,
                         leaves + 6,     leaves + 7,    leafVar,     leafVar + 1, leafVar + 2,   leafShift,
                         leafShift + 1,  leafShift + 2, flowers,     flowers + 1, flowers + 3,   flowers + 4,
                         flowers + 5,    flowers + 6,   flowers + 7, flowerVar,   flowerVar + 1, flowerVar + 2};
    hge->Random_Seed(0);
    for (int id : order) {
        // Both lookups are used without a null test, so an id in the list must exist in the slider
        // table and in GetSliderValue.
        const CDesignSlider* s = FindSlider(id);
        float* v = GetSliderValue(id);
        // Half of 5% of the range to each side: a range of 0 to 10 gives d = 0.25, so a value of 4
        // lands between 3.75 and 4.25. Near an end of the range the clamp cuts off the excess.
        const float d = (s->max - s->min) * 0.05f * 0.5f;
        *v = Clamp(hge->Random_Float(*v - d, *v + d), s->min, s->max);
    }
    // A count of zero keeps the current sprite. Otherwise the upper bound is count - 1, because
    // Random_Int can return its upper bound.
    if (sprites.trunkLists > 0)
        trunkSprite = hge->Random_Int(0, sprites.trunkLists - 1);
    if (sprites.leaves > 0)
        leavesSprite = hge->Random_Int(0, sprites.leaves - 1);
    if (sprites.flowers > 0)
        petalSprite = hge->Random_Int(0, sprites.flowers - 1);
    if (sprites.centers > 0)
        flowerCenterSprite = hge->Random_Int(0, sprites.centers - 1);
}

// Makes a new design in work. When no cross is possible, the current parameters are jittered
// instead, so work still changes and the return value tells just whether a cross took place.
bool CTreeDesignParams::NewRandomPlant(CDNATable& library, CDNARecord& work, const CDesignSpriteCounts& sprites)
{
    CDNARecord child = work;
    const bool crossed = CrossRandomPlants(library, child);
    if (crossed) {
        // Replaces the whole record, including what ApplyParamsToRecord does not write.
        work = child;
        work.parentA = work.parentB = -1;
        work.zone = -1;
        // The child's genes must reach the fields before the jitter; otherwise ApplyParamsToRecord
        // below would overwrite them with the previous design. They are clamped because loading
        // takes them unchecked.
        LoadParamsFromRecord(work);
        ClampToSliderRanges();
    }
    JitterParams(sprites);
    // Written last, so the record holds the jittered values. A petal count moved from 5.0 to 4.9
    // is stored as 4, while the field keeps 4.9 until the next load.
    ApplyParamsToRecord(work);
    return crossed;
}
