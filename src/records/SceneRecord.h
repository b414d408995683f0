// The scene record: how one of a zone's three scenes dresses a level's field
// (its zone, the sky's view block, the storm tint and up to 30 placed scene
// objects named after their ini sections). Twenty-one of them, three per
// zone, are read-only game data inside "data/gamedata.dat"; the game data
// image owns them and a level's scene variant picks one.
//
// CFieldView is the sky's 33-word view block as the scene record stores it;
// the sky keeps a copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Colours are ARGB words; colour slot s of keyframe k (0 night, 1 dawn and
// dusk, 2 day) is colors[3 s + k].
struct CFieldView {
    enum : int { kSkyTop = 0, kSkyBottom = 1, kFarObject = 2, kNearObject = 3, kFarPlant = 4, kNearPlant = 5 };
    static constexpr int kWords = 33;

    uint32_t colors[18] = {};
    int32_t pictureSet = 1;        // N of "sprBackground.N", "sprGrass.N", "sprHole.N"
    float orbitX = 400.0f;         // centre of the sun's and moon's orbit
    float orbitY = 600.0f;
    float orbitRadius = 300.0f;
    float orbitVertical = 1.0f;    // vertical factor of the orbit
    float skyHeight = 0.0f;        // height of the sky gradient
    float starHeight = 0.0f;       // height of the star field
    float farHoleScale = 0.0f;     // hole scale that gives depth 1
    float nearHoleScale = 1.0f;    // hole scale that gives depth 0
    float rangeTop = 300.0f;       // top y of the colour range (far)
    float rangeBottom = 600.0f;    // bottom y of the colour range (near)
    float rainTop = 0.0f;          // band where rain drops land
    float rainBottom = 0.0f;
    float splashScaleTop = 0.0f;   // splash scale on the line of rainTop
    float splashScaleBottom = 0.0f;

    uint32_t Color(int slot, int keyframe) const { return colors[3 * slot + keyframe]; }
};

// One placed scene object: built from ini section "Scene.Object." + name; an
// empty name is an unused slot.
struct CSceneObjectRecord {
    static constexpr int kNameSize = 40;
    char name[kNameSize] = {};     // zero-terminated
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;            // drawing order
    float scale = 1.0f;
    float rotation = 0.0f;         // radians
};

struct CSceneReservedQuad {
    float a = 0.0f, b = 0.0f, c = 1.0f, d = 0.0f;
};

struct CSceneRecord {
    static constexpr int kObjects = 30;

    // Object 1..30; null outside.
    CSceneObjectRecord* Object(int n) { return (n >= 1 && n <= kObjects) ? &objects[n - 1] : nullptr; }
    const CSceneObjectRecord* Object(int n) const { return (n >= 1 && n <= kObjects) ? &objects[n - 1] : nullptr; }
    // Every object name ends inside its field (names read from a file).
    void TerminateNames() {
        for (CSceneObjectRecord& o : objects) o.name[CSceneObjectRecord::kNameSize - 1] = '\0';
    }

    int32_t unused0 = 1;
    int32_t zone = 1;              // the level's zone
    int32_t rangeObject = 0;       // object 1..30 whose rectangle sets the colour range; 0 none
    CFieldView view;
    float stormColor[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // red, green, blue, alpha
    float stormMix = 0.3f;
    float stormSunMix = 0.5f;
    float stormMoonMix = 0.5f;
    CSceneReservedQuad reserved[10];
    CSceneObjectRecord objects[kObjects];
};

static_assert(sizeof(CFieldView) == 132);
static_assert(offsetof(CFieldView, pictureSet) == 72);
static_assert(offsetof(CFieldView, orbitX) == 76);
static_assert(offsetof(CFieldView, orbitVertical) == 88);
static_assert(offsetof(CFieldView, skyHeight) == 92);
static_assert(offsetof(CFieldView, starHeight) == 96);
static_assert(offsetof(CFieldView, farHoleScale) == 100);
static_assert(offsetof(CFieldView, nearHoleScale) == 104);
static_assert(offsetof(CFieldView, rangeTop) == 108);
static_assert(offsetof(CFieldView, rangeBottom) == 112);
static_assert(offsetof(CFieldView, rainTop) == 116);
static_assert(offsetof(CFieldView, rainBottom) == 120);
static_assert(offsetof(CFieldView, splashScaleTop) == 124);
static_assert(offsetof(CFieldView, splashScaleBottom) == 128);

static_assert(sizeof(CSceneObjectRecord) == 60);
static_assert(offsetof(CSceneObjectRecord, x) == 40);
static_assert(offsetof(CSceneObjectRecord, y) == 44);
static_assert(offsetof(CSceneObjectRecord, depth) == 48);
static_assert(offsetof(CSceneObjectRecord, scale) == 52);
static_assert(offsetof(CSceneObjectRecord, rotation) == 56);

static_assert(sizeof(CSceneReservedQuad) == 16);

static_assert(sizeof(CSceneRecord) == 2132);
static_assert(offsetof(CSceneRecord, zone) == 4);
static_assert(offsetof(CSceneRecord, rangeObject) == 8);
static_assert(offsetof(CSceneRecord, view) == 12);
static_assert(offsetof(CSceneRecord, stormColor) == 144);
static_assert(offsetof(CSceneRecord, stormMix) == 160);
static_assert(offsetof(CSceneRecord, stormSunMix) == 164);
static_assert(offsetof(CSceneRecord, stormMoonMix) == 168);
static_assert(offsetof(CSceneRecord, reserved) == 172);
static_assert(offsetof(CSceneRecord, objects) == 332);
static_assert(std::is_trivially_copyable_v<CSceneRecord> && std::is_standard_layout_v<CSceneRecord>);
