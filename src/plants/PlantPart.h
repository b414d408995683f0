// CPlantPart: one node of a plant's tree -- a trunk segment, a limb segment,
// a leaf, a flower or a petal. A part knows its sprite (from the part sprite
// library, not owned), its colours, where it starts and ends, its scales, how
// far it has grown and its links to parent, children and siblings. Trunk
// segments draw as four-cornered quads that join the segment below without a
// seam; every other part draws as a turned and scaled sprite.
//
// A part owns its children and, through them, their following siblings. The
// plant (CPlant) builds, grows and draws the tree; the public fields are the
// plant's working state.
#pragma once

#include <cstdint>

#include "hge.h"
#include "hgerect.h"

class hgeSprite;

// Part types; a bit set so that tests can combine them.
enum EPlantPartType {
    kPartTrunk = 1,
    kPartLimb = 2,
    kPartLeaf = 4,
    kPartFlower = 8,
    kPartPetal = 16,
    kPartSegment = kPartTrunk | kPartLimb,
};

class CPlantPart {
public:
    CPlantPart();
    // Deletes the children (and their following siblings); the part's own
    // siblings are left to whoever owns them.
    ~CPlantPart();
    CPlantPart(const CPlantPart&) = delete;
    CPlantPart& operator=(const CPlantPart&) = delete;

    bool Is(int types) const { return (type & types) != 0; }

    // Puts the part at the front of the child list; null is ignored.
    void AddChild(CPlantPart* part);
    // A deep copy of this part with its children and following siblings,
    // linked under newParent.
    CPlantPart* Clone(CPlantPart* newParent) const;
    // Deletes the children and following siblings, unlinks the part and
    // deletes it.
    void DeleteTree();

    // Draws the children, then the following siblings, then the part.
    void RenderTree(float x, float y, float scale, float hideWidth);
    void Render(float x, float y, float scale, float hideWidth);
    // A trunk segment's corners and bounding rectangle from its grow factors.
    void BuildQuad();
    void Reset();
    void StopGrowing();
    void MoveTo(float x, float y);
    // tint = red, green, blue, alpha in 0..1, or null for none.
    void SetTint(const float* tint, float alpha, bool fromCurrent);
    void RefreshColors();
    float GetGrownLength() const;
    // Growth by age (field plants) and by increments (quick plants); both
    // answer the length grow factor.
    float Grow(float dt);
    float GrowStep(float dt);

    // The sprite's hot-spot y (the pixel length of a segment at length scale
    // 1), 0 without sprite.
    float SpriteHotY() const;

    hgeSprite* sprite = nullptr;
    float baseColor[4];
    float baseColor2[4];
    float curColor[4];
    float curColor2[4];
    DWORD packedColor = 0xFFFFFFFF;
    DWORD packedColor2 = 0xFFFFFFFF;
    int32_t segment = 0; // 1-based creation number of a trunk or limb segment
    int32_t type = 0;
    uint8_t mirrored = 0;
    uint8_t visible = 1;
    uint8_t tip = 0;
    uint8_t hasLeaves = 0;
    uint8_t growing = 0;
    uint8_t attached = 1;
    uint8_t singlePetal = 0;
    float mass = 0;
    float age = 0;         // negative while waiting to start
    float flutterPhase = 0;
    float detachTimer = 0;
    float startOffset = 0; // the age a reset gives back
    float angle = 0, restAngle = 0;
    float vel[2] = {0, 0};
    // Segments: where the segment starts, in the plant's frame (origin at the
    // foot, y down). Leaves and flowers: offset from their segment's start.
    // Petals: offset from their flower.
    float start[2] = {0, 0};
    float curEnd[2] = {0, 0};
    float restEnd[2] = {0, 0}; // leaves and flowers keep their place of rest here
    float widthScale = 0, lengthScale = 0;
    float widthRate = 0, lengthRate = 0;
    float widthFactor = 0, lengthFactor = 0;
    float length = 0;      // segments: pixels at full growth; leaves and flowers: place along the segment
    float invMass = 0;
    float quad[8] = {0, 0, 0, 0, 0, 0, 0, 0}; // bottom 1, bottom 2, top 1, top 2
    hgeRect bounds;
    CPlantPart* parent = nullptr;
    CPlantPart* child = nullptr;
    CPlantPart* next = nullptr;
    CPlantPart* prev = nullptr;
};
