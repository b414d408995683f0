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
    PutFloat(g, 19, trunkSize);
    PutFloat(g, 18, trunkThickness);
    PutFloat(g, 24, trunkCrookedness);
    PutFloat(g, 34, limbsSize);
    PutFloat(g, 30, limbsThickness);
    PutFloat(g, 26, 9.0f - limbsQuantity);
    PutFloat(g, 38, limbsOrientation);
    PutFloat(g, 37, limbsBend);
    PutFloat(g, 39, limbsSpread);
    PutFloat(g, 58, leavesSize);
    PutFloat(g, 59, leavesSizeVariation);
    PutFloat(g, 60, leavesSizeShift);
    PutFloat(g, 61, leavesProportion);
    PutFloat(g, 64, leavesOrientation);
    PutFloat(g, 65, leavesSpread);
    PutFloat(g, 57, leavesCoverage);
    PutFloat(g, 55, leavesDensity);
    PutFloat(g, 94, flowersSize);
    PutFloat(g, 96, flowersSizeVariation);
    PutFloat(g, 95, flowersSizeShift);
    PutFloat(g, 97, flowersCenterSize);
    g.SetInt(CGeneBlock::kPetalCount, TruncateToInt(flowersPetalsCount));
    PutFloat(g, 101, flowersPetalsProportion);
    PutFloat(g, 93, flowersCoverage);
    PutFloat(g, 91, flowersDensity);

    record.likes[0] = liked1;
    record.likes[1] = liked2;
    record.dislikes[0] = disliked1;
    record.dislikes[1] = disliked2;

    g.SetInt(CGeneBlock::kTrunkSprite, trunkSprite);
    PutColor(g, 4, trunkColor);
    PutColor(g, 8, trunkColorShift);
    g.SetInt(CGeneBlock::kLeafSprite, leavesSprite);
    PutColor(g, 43, leavesColor);
    PutColor(g, 51, leavesColorVariation);
    PutColor(g, 47, leavesColorShift);
    g.SetInt(CGeneBlock::kCenterSprite, flowerCenterSprite);
    g.SetInt(CGeneBlock::kPetalSprite, petalSprite);
    PutColor(g, 83, flowerColor);
    PutColor(g, 79, flowerColorVariation);
    PutColor(g, 75, innerColor);
    PutColor(g, 71, outerColor);
}

void CTreeDesignParams::LoadParamsFromRecord(const CDNARecord& record)
{
    const CGeneBlock& g = record.genes;
    trunkSize = g.GetFloat(19);
    trunkThickness = g.GetFloat(18);
    trunkCrookedness = g.GetFloat(24);
    limbsSize = g.GetFloat(34);
    limbsThickness = g.GetFloat(30);
    limbsQuantity = 9.0f - g.GetFloat(26);
    limbsOrientation = g.GetFloat(38);
    limbsBend = g.GetFloat(37);
    limbsSpread = g.GetFloat(39);
    leavesSize = g.GetFloat(58);
    leavesSizeVariation = g.GetFloat(59);
    leavesSizeShift = g.GetFloat(60);
    leavesProportion = g.GetFloat(61);
    leavesOrientation = g.GetFloat(64);
    leavesSpread = g.GetFloat(65);
    leavesCoverage = g.GetFloat(57);
    leavesDensity = g.GetFloat(55);
    flowersSize = g.GetFloat(94);
    flowersSizeVariation = g.GetFloat(96);
    flowersSizeShift = g.GetFloat(95);
    flowersCenterSize = g.GetFloat(97);
    flowersPetalsCount = static_cast<float>(g.GetInt(CGeneBlock::kPetalCount));
    flowersPetalsProportion = g.GetFloat(101);
    flowersCoverage = g.GetFloat(93);
    flowersDensity = g.GetFloat(91);

    liked1 = record.likes[0];
    liked2 = record.likes[1];
    disliked1 = record.dislikes[0];
    disliked2 = record.dislikes[1];

    trunkSprite = g.GetInt(CGeneBlock::kTrunkSprite);
    trunkColor = GetColor(g, 4);
    trunkColorShift = GetColor(g, 8);
    leavesSprite = g.GetInt(CGeneBlock::kLeafSprite);
    leavesColor = GetColor(g, 43);
    leavesColorVariation = GetColor(g, 51);
    leavesColorShift = GetColor(g, 47);
    flowerCenterSprite = g.GetInt(CGeneBlock::kCenterSprite);
    petalSprite = g.GetInt(CGeneBlock::kPetalSprite);
    flowerColor = GetColor(g, 83);
    flowerColorVariation = GetColor(g, 79);
    innerColor = GetColor(g, 75);
    outerColor = GetColor(g, 71);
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
            {23, 19, false, true},
            {24, 18, false, true},
            {25, 24, false, true},
            {26, 34, false, true},
            {27, 30, false, true},
            {28, 26, false, true},
            {29, 38, false, true},
            {30, 37, true, true},
            {31, 39, false, true},
            // Leaves page
            {48, 58, false, true},
            {49, 59, false, true},
            {50, 60, true, false},
            {51, 61, false, true},
            {52, 64, false, true},
            {53, 65, false, true},
            {54, 57, false, true},
            {55, 55, false, true},
            // Flowers page
            {79, 94, false, true},
            {80, 96, false, true},
            {81, 95, true, false},
            {82, 97, false, true},
            {83, CGeneBlock::kPetalCount, false, true},
            {84, 101, false, true},
            {85, 93, false, true},
            {86, 91, false, true},
        };
        // Colour sliders: hue, saturation, value of each colour.
        const struct {
            int first, word;
            bool centred, jitter;
        } colours[] = {
            {34, 4, false, false}, {39, 8, true, true},     {58, 43, false, false},
            {68, 51, false, true}, {63, 47, true, true},    {91, 83, false, false},
            {96, 79, false, true}, {101, 75, false, false}, {106, 71, false, false},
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
