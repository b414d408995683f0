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
    if (!(v == v))
        return 0;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    if (v >= 2147483520.0f)
        return 2147483520;
    return static_cast<int32_t>(v);
}

float Clamp(float v, float lo, float hi)
{
    if (!(v >= lo)) // NaN too
        return lo;
    return v > hi ? hi : v;
}

} // namespace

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

void CTreeDesignParams::ApplyParamsToRecord(CDNARecord& record) const
{
    CGeneBlock& g = record.genes;
    PutFloat(g, CGeneBlock::kTrunkLength, trunkSize);
    PutFloat(g, CGeneBlock::kRootWidth, trunkThickness);
    PutFloat(g, CGeneBlock::kTrunkJitter, trunkCrookedness);
    PutFloat(g, CGeneBlock::kLimbLength, limbsSize);
    PutFloat(g, CGeneBlock::kLimbWidth, limbsThickness);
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
    g.SetInt(CGeneBlock::kPetalCount, TruncateToInt(flowersPetalsCount));
    PutFloat(g, CGeneBlock::kPetalShape, flowersPetalsProportion);
    PutFloat(g, CGeneBlock::kFlowerWidthLimit, flowersCoverage);
    PutFloat(g, CGeneBlock::kFlowerDensity, flowersDensity);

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
    static const std::vector<CDesignSlider> sliders = [] {
        // Each slider's range is that of the gene word it is bound to (the
        // petal count's is the designer's count of petals).
        const struct {
            int id, word;
            bool centred, jitter;
        } params[] = {
            // Trunk page
            {23, CGeneBlock::kTrunkLength, false, true},
            {24, CGeneBlock::kRootWidth, false, true},
            {25, CGeneBlock::kTrunkJitter, false, true},
            {26, CGeneBlock::kLimbLength, false, true},
            {27, CGeneBlock::kLimbWidth, false, true},
            {28, CGeneBlock::kSubLimbsMin, false, true},
            {29, CGeneBlock::kLimbAngle, false, true},
            {30, CGeneBlock::kLimbBend, true, true},
            {31, CGeneBlock::kLimbJitter, false, true},
            // Leaves page
            {48, CGeneBlock::kLeafSize, false, true},
            {49, CGeneBlock::kLeafSizeJitter, false, true},
            {50, CGeneBlock::kLeafSizeShift, true, false},
            {51, CGeneBlock::kLeafShape, false, true},
            {52, CGeneBlock::kLeafAngle, false, true},
            {53, CGeneBlock::kLeafAngleJitter, false, true},
            {54, CGeneBlock::kLeafWidthLimit, false, true},
            {55, CGeneBlock::kLeafDensity, false, true},
            // Flowers page
            {79, CGeneBlock::kFlowerSize, false, true},
            {80, CGeneBlock::kFlowerSizeJitter, false, true},
            {81, CGeneBlock::kFlowerSizeShift, true, false},
            {82, CGeneBlock::kCenterSize, false, true},
            {83, CGeneBlock::kPetalCount, false, true},
            {84, CGeneBlock::kPetalShape, false, true},
            {85, CGeneBlock::kFlowerWidthLimit, false, true},
            {86, CGeneBlock::kFlowerDensity, false, true},
        };
        // Colour sliders: hue, saturation, value of each colour.
        const struct {
            int first, word;
            bool centred, jitter;
        } colours[] = {
            {34, CGeneBlock::kTrunkColor, false, false},       {39, CGeneBlock::kTrunkColorShift, true, true},
            {58, CGeneBlock::kLeafColor, false, false},        {68, CGeneBlock::kLeafColorJitter, false, true},
            {63, CGeneBlock::kLeafColorShift, true, true},     {91, CGeneBlock::kCenterColor, false, false},
            {96, CGeneBlock::kFlowerColorJitter, false, true}, {101, CGeneBlock::kPetalInnerColor, false, false},
            {106, CGeneBlock::kPetalOuterColor, false, false},
        };
        std::vector<CDesignSlider> s;
        for (const auto& p : params) {
            CGeneRange r{float(CGeneRanges::kMinPetals), float(CGeneRanges::kMaxPetals)};
            if (const CGeneRange* gene = CGeneRanges::Of(p.word)) r = *gene;
            s.push_back({p.id, r.min, r.max, p.centred, p.jitter});
        }
        for (const auto& c : colours)
            for (int i = 0; i < 3; ++i) {
                const CGeneRange& r = *CGeneRanges::Of(c.word + i);
                s.push_back({c.first + i, r.min, r.max, c.centred, c.jitter});
            }
        return s;
    }();
    return sliders;
}

const CDesignSlider* CTreeDesignParams::FindSlider(int id)
{
    for (const auto& s : GetSliders())
        if (s.id == id)
            return &s;
    return nullptr;
}

float* CTreeDesignParams::GetSliderValue(int id)
{
    float* params[] = {&trunkSize, &trunkThickness, &trunkCrookedness, &limbsSize, &limbsThickness,
                       &limbsQuantity, &limbsOrientation, &limbsBend, &limbsSpread};
    if (id >= 23 && id <= 31)
        return params[id - 23];
    float* leaves[] = {&leavesSize, &leavesSizeVariation, &leavesSizeShift, &leavesProportion,
                       &leavesOrientation, &leavesSpread, &leavesCoverage, &leavesDensity};
    if (id >= 48 && id <= 55)
        return leaves[id - 48];
    float* flowers[] = {&flowersSize, &flowersSizeVariation, &flowersSizeShift, &flowersCenterSize,
                        &flowersPetalsCount, &flowersPetalsProportion, &flowersCoverage, &flowersDensity};
    if (id >= 79 && id <= 86)
        return flowers[id - 79];
    const struct { int first; hgeColorHSV* colour; } colours[] = {
        {34, &trunkColor},  {39, &trunkColorShift},      {58, &leavesColor}, {68, &leavesColorVariation},
        {63, &leavesColorShift}, {91, &flowerColor},     {96, &flowerColorVariation},
        {101, &innerColor}, {106, &outerColor},
    };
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

void CTreeDesignParams::ClampToSliderRanges()
{
    for (const auto& s : GetSliders())
        if (float* v = GetSliderValue(s.id))
            *v = Clamp(*v, s.min, s.max);
}

void CTreeDesignParams::SetSliderRanges(const std::function<void(int, float, float)>& setRange)
{
    for (const auto& s : GetSliders())
        setRange(s.id, s.min, s.max);
}

bool CTreeDesignParams::CrossRandomPlants(CDNATable& library, CDNARecord& child)
{
    hge->Random_Seed(0);
    const int maxIndex = library.GetMaxIndex();
    // With fewer than two plants there is no second one to draw.
    if (maxIndex < 1)
        return false;
    const int a = hge->Random_Int(0, maxIndex);
    int b;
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
    result.parentA = -1;
    result.parentB = -1;
    child = result;
    return true;
}

void CTreeDesignParams::JitterParams(const CDesignSpriteCounts& sprites)
{
    static const int kOrder[] = {23, 24, 25, 26, 27, 28, 29, 30, 31, 31, 39, 40, 41, 48, 49, 51, 52, 53,
                                 54, 55, 68, 69, 70, 63, 64, 65, 79, 80, 82, 83, 84, 85, 86, 96, 97, 98};
    hge->Random_Seed(0);
    for (int id : kOrder) {
        const CDesignSlider* s = FindSlider(id);
        float* v = GetSliderValue(id);
        const float d = (s->max - s->min) * 0.05f * 0.5f;
        *v = Clamp(hge->Random_Float(*v - d, *v + d), s->min, s->max);
    }
    if (sprites.trunkLists > 0)
        trunkSprite = hge->Random_Int(0, sprites.trunkLists - 1);
    if (sprites.leaves > 0)
        leavesSprite = hge->Random_Int(0, sprites.leaves - 1);
    if (sprites.flowers > 0)
        petalSprite = hge->Random_Int(0, sprites.flowers - 1);
    if (sprites.centers > 0)
        flowerCenterSprite = hge->Random_Int(0, sprites.centers - 1);
}

bool CTreeDesignParams::NewRandomPlant(CDNATable& library, CDNARecord& work, const CDesignSpriteCounts& sprites)
{
    CDNARecord child = work;
    const bool crossed = CrossRandomPlants(library, child);
    if (crossed) {
        work = child;
        work.parentA = work.parentB = -1;
        work.zone = -1;
        LoadParamsFromRecord(work);
        ClampToSliderRanges();
    }
    JitterParams(sprites);
    ApplyParamsToRecord(work);
    return crossed;
}
