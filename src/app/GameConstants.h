// Numbers and names the whole game shares, defined once: the story's size,
// the picture's size, the plant library's size, the resource groups of "data/verdigrove.res" and
// the names of the interface sounds every screen uses.
#pragma once

#include <cstddef>

// The story: seven zones of ten levels; free gardening has the same 70 levels.
constexpr int kZoneCount = 7;
constexpr int kLevelsPerZone = 10;
constexpr int kLevelCount = kZoneCount * kLevelsPerZone;

// The game's picture in pixels (the engine scales it to the window).
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// "data/gamedata.dat", the image of the levels and zones: exactly this many
// bytes, its map layout at this offset beginning with the number of zones
// and the number of levels (32-bit each).
constexpr size_t kGameDataFileSize = 1179508;
constexpr size_t kGameDataMapOffset = 1178772;

// Plant records the library holds (indices 0..8191), in memory and in files.
constexpr int kLibrarySize = 8192;
// A plant record's bytes, in "dna.dat" files one after another.
constexpr size_t kPlantRecordSize = 560;
// The base plants of each zone, records 10 z - 10 .. 10 z - 1 of the shipped
// "data/dna.dat", which so holds at least this many plants.
constexpr int kBasePlantsPerZone = 10;
constexpr int kShippedPlantsAtLeast = kZoneCount * kBasePlantsPerZone;

// The resource groups of the resource script. A screen precaches its group
// when it loads and frees it when it unloads; group 0 is never freed.
enum EResourceGroup : int {
    RES_GROUP_NEVER_FREED = 0,
    RES_GROUP_SHARED = 1,       // loaded first by the loading screen and kept: cursor, plant parts, seeds, names
    RES_GROUP_MAIN_MENU = 2,
    RES_GROUP_MENU_SHARED = 3,  // loaded at start with the menu; freed on the way from the menu to a map
    RES_GROUP_ENCYCLOPEDIA = 4,
    RES_GROUP_TREE_DESIGNER = 5,
    RES_GROUP_STORY = 7,        // freed on the way from the story map into a level and after the game outro
    RES_GROUP_INTRO = 8,
    RES_GROUP_STORY_MAP = 9,
    RES_GROUP_LEVEL = 10,
    RES_GROUP_ZONE_BASE = 10,   // zone z's level art is group 10 + z
    RES_GROUP_LAST_PRECACHED = 17, // with Precache on, the loading screen loads groups 4..17 too
    RES_GROUP_LOADER = 20,      // the loading screen's own bar
};

// The interface sounds made once by the loading screen and shared by every
// window (sound.ini sections).
inline constexpr const char* kSoundButtonOver = "Sound.defaultButtonOver";
inline constexpr const char* kSoundButtonPress = "Sound.defaultButtonPress";
inline constexpr const char* kSoundLockOver = "Sound.MMButtonLockOver";
inline constexpr const char* kSoundMapPlayPress = "Sound.MapPlayPress";
inline constexpr const char* kSoundIntroOkPress = "Sound.IntroOkPress";
