// The tree designer's editable form of a plant: the values its sliders and
// sprite grids are bound to, mapped both ways onto the gene words of the work
// record, with the slider ranges and the random design (a random cross of two
// library plants, then a small jitter of the sliders). CDesignerBackup is the
// save image's slot for the designer's work plant. The designer window owns
// one block and its work record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "hgecolor.h"
#include "records/DNARecord.h"
#include "records/DesignerBackup.h"

class CDNATable;

// The control ids of the designer window's sliders, which the window's
// listener receives. Each page's parameter sliders run from its first id in
// the block's order (trunk 9, leaves 8, flowers 8); each colour has three
// (hue, saturation, value) from its first, then the colour's swatch and its
// page's Done button.
namespace DesignerSlider {
enum : int {
    kTrunkParams = 23,
    kLeavesParams = 48,
    kFlowersParams = 79,
    kTrunkColor = 34,
    kTrunkColorShift = 39,
    kLeavesColor = 58,
    kLeavesColorShift = 63,
    kLeavesColorVariation = 68,
    kFlowerColor = 91,
    kFlowerColorVariation = 96,
    kInnerColor = 101,
    kOuterColor = 106,
};
constexpr int kTrunkParamCount = 9, kLeavesParamCount = 8, kFlowersParamCount = 8;
constexpr int kParamCount = kTrunkParamCount + kLeavesParamCount + kFlowersParamCount;
// After a colour's three sliders.
constexpr int kSwatchAfterFirst = 3, kDoneAfterFirst = 4;
} // namespace DesignerSlider

// One slider of the designer bound to a value of the block.
struct CDesignSlider {
    int id;       // control id of the slider in the designer window
    float min, max;
    bool centred; // drawn from the middle
    bool jitter;  // varied by the random design
};

// Sprite counts the random design draws from (the part sprite library's).
struct CDesignSpriteCounts {
    int trunkLists = 0; // trunk lists holding a sprite, from the first, at most 20
    int leaves = 0;
    int flowers = 0;
    int centers = 0;
};

class CTreeDesignParams {
public:
    CTreeDesignParams();

    // Block into record (the mapped words and the like slots only).
    void ApplyParamsToRecord(CDNARecord& record) const;
    // Record into block, the exact inverse.
    void LoadParamsFromRecord(const CDNARecord& record);
    // What resetting the pages does to loaded values: each slider-bound value
    // clamped into its slider's range.
    void ClampToSliderRanges();
    // Gives each slider its range through the callback.
    static void SetSliderRanges(const std::function<void(int id, float min, float max)>& setRange);

    // Every slider, in the order of the window's pages.
    static const std::vector<CDesignSlider>& GetSliders();
    static const CDesignSlider* FindSlider(int id);
    // Parameter slider k (0..24, the block's order of the 25 values) and its
    // control id, both ways; -1 for anything else.
    static int ParamSliderId(int k);
    static int ParamIndex(int id);
    // The value a slider is bound to; null for an unknown id.
    float* GetSliderValue(int id);

    // First half of the random design: seeds from the clock, draws two
    // different library plants and crosses them with the designer's cross into
    // child (parents -1). False, child unchanged, when the library holds fewer
    // than two plants.
    static bool CrossRandomPlants(CDNATable& library, CDNARecord& child);
    // Second half: seeds from the clock and varies the jittered sliders by 2.5
    // per cent of their range around their values, then draws the sprites.
    void JitterParams(const CDesignSpriteCounts& sprites);
    // The whole random design into the work record: the cross (loaded as the
    // designer loads a record), the jitter, then ApplyParamsToRecord.
    bool NewRandomPlant(CDNATable& library, CDNARecord& work, const CDesignSpriteCounts& sprites);

    float trunkSize, trunkThickness, trunkCrookedness, limbsSize, limbsThickness, limbsQuantity,
        limbsOrientation, limbsBend, limbsSpread;
    float leavesSize, leavesSizeVariation, leavesSizeShift, leavesProportion, leavesOrientation, leavesSpread,
        leavesCoverage, leavesDensity;
    float flowersSize, flowersSizeVariation, flowersSizeShift, flowersCenterSize, flowersPetalsCount,
        flowersPetalsProportion, flowersCoverage, flowersDensity;
    uint32_t liked1, liked2, disliked1, disliked2;
    int32_t trunkSprite;
    hgeColorHSV trunkColor, trunkColorShift;
    int32_t leavesSprite;
    hgeColorHSV leavesColor, leavesColorVariation, leavesColorShift;
    int32_t flowerCenterSprite, petalSprite;
    hgeColorHSV flowerColor, flowerColorVariation, innerColor, outerColor;
};

static_assert(sizeof(CTreeDesignParams) == (25 + 4 + 1 + 8 + 1 + 12 + 2 + 16) * 4);
