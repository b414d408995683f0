// The game-data image: the shipped level data as one fixed-size plain block
// read byte for byte from "data/gamedata.dat" (a file of any other size is
// ignored): the 70 level templates, the 21 scene records (three per zone) and
// the map layout with the level count. Read-only at run time; the game
// manager owns one image on the heap and hands out pointers into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "app/GameConstants.h"
#include "records/FieldBackup.h"
#include "records/SceneRecord.h"

// Where the map screens put the zones and the level buttons.
struct CMapZonePlaces {
    float pictureX, pictureY;     // zone picture
    float signX, signY;           // zone sign
    float characterX, characterY; // zone character
};

struct CMapLayout {
    static constexpr int kZones = kZoneCount;
    static constexpr int kLevels = kLevelCount;

    int32_t zoneCount;
    int32_t levelCount;
    CMapZonePlaces zones[kZones];
    float buttonX[kLevels];       // map button of level 1..70
    float buttonY[kLevels];
};

static_assert(sizeof(CMapZonePlaces) == 24);
static_assert(sizeof(CMapLayout) == 736);
static_assert(offsetof(CMapLayout, levelCount) == 4);
static_assert(offsetof(CMapLayout, zones) == 8);
static_assert(offsetof(CMapLayout, buttonX) == 176);
static_assert(offsetof(CMapLayout, buttonY) == 456);

class CGameData {
public:
    static constexpr size_t kFileSize = kGameDataFileSize;
    static constexpr int kLevels = kLevelCount;
    static constexpr int kZones = kZoneCount;
    static constexpr int kVariants = 3;

    // The fresh image: default templates and scene records, a map layout of
    // zeros (so no levels until the file is read).
    CGameData();

    // The template of level 1..70; null outside.
    CFieldBackup* Template(int level);
    // The scene record of zone 1..7, variant 1..3; null outside.
    CSceneRecord* Scene(int zone, int variant);
    CMapLayout* Map() { return &map; }
    // The map layout's level count, kept within 0..70 (the records there are).
    int LevelCount() const;

    // "data/gamedata.dat": replaces the whole image when the file is exactly
    // kFileSize bytes; otherwise the image is kept and false is returned.
    bool Load(const char* path);

    CFieldBackup templates[kLevels];
    CSceneRecord scenes[kZones * kVariants]; // zone z, variant v at (z - 1) * 3 + (v - 1)
    CMapLayout map;
};

static_assert(sizeof(CGameData) == CGameData::kFileSize);
static_assert(offsetof(CGameData, scenes) == 1134000);
static_assert(offsetof(CGameData, map) == kGameDataMapOffset);
static_assert(offsetof(CGameData, map) == 1178772);
static_assert(std::is_trivially_copyable_v<CGameData> && std::is_standard_layout_v<CGameData>);
