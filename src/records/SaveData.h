// The save image: a player's whole saved game as one fixed-size plain block,
// written to and read from the player's "save.dat" byte for byte (no header,
// no version; a file of any other size is ignored). The game manager owns one
// image on the heap and hands out pointers into it; the level screen, the
// field, the maps, the tutorial and the tree designer work on it in place.
//
// CPlayerProgress is the player's progress block, kept by the profile and
// copied into and out of the image at offset 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "app/GameConstants.h"
#include "records/BaseSet.h"
#include "records/DesignerBackup.h"
#include "records/FieldBackup.h"
#include "records/SlotList.h"

struct CPlayerProgress {
    static constexpr int kTutorialEntries = 40;
    static constexpr int kLevels = kLevelCount;

    // The tutorial's level mark of level 1..70 (0 outside). Level l lives at
    // offset 65 + l; level 70, whose byte would fall on the zone-reveal flag,
    // uses the otherwise unused byte of "level 0" at offset 65.
    uint8_t GetLevelMark(int level) const;
    void SetLevelMark(int level, uint8_t value);
    // The tutorial entry bytes and the level marks, all 0.
    void ClearTutorialMarks();

    float hour = 0.0f;              // hour of the day carried from level to level
    int32_t storyLevel = 0;         // current story level; 0 none
    int32_t highestLevel = 0;       // highest story level reached
    int32_t freeLevel = 0;          // current free-gardening level
    int32_t freeLevelsOpen = 0;     // levels open in free gardening
    int32_t score = 0;
    uint8_t showTutorial = 1;
    uint8_t tutorialShown[kTutorialEntries] = {}; // per tutorial entry: already shown
    uint8_t levelMarks[kLevels] = {};             // see GetLevelMark
    uint8_t zoneRevealShown = 0;    // story map
    uint8_t newLevelShown = 0;      // story map's new-level fly-in
    uint8_t introSeen = 0;
    uint8_t gameCompleted = 0;      // the last level was won
    uint8_t freeSeedsGiven = 0;     // first free-gardening visit done
    uint8_t freeGardeningLocked = 1;
    uint8_t treeDesignerLocked = 1;
    uint8_t encyclopediaLocked = 1;
    uint8_t bonusesLocked = 1;
};

static_assert(sizeof(CPlayerProgress) == 144);
static_assert(offsetof(CPlayerProgress, storyLevel) == 4);
static_assert(offsetof(CPlayerProgress, highestLevel) == 8);
static_assert(offsetof(CPlayerProgress, freeLevel) == 12);
static_assert(offsetof(CPlayerProgress, freeLevelsOpen) == 16);
static_assert(offsetof(CPlayerProgress, score) == 20);
static_assert(offsetof(CPlayerProgress, showTutorial) == 24);
static_assert(offsetof(CPlayerProgress, tutorialShown) == 25);
static_assert(offsetof(CPlayerProgress, levelMarks) == 65);
static_assert(offsetof(CPlayerProgress, zoneRevealShown) == 135);
static_assert(offsetof(CPlayerProgress, newLevelShown) == 136);
static_assert(offsetof(CPlayerProgress, introSeen) == 137);
static_assert(offsetof(CPlayerProgress, gameCompleted) == 138);
static_assert(offsetof(CPlayerProgress, freeSeedsGiven) == 139);
static_assert(offsetof(CPlayerProgress, freeGardeningLocked) == 140);
static_assert(offsetof(CPlayerProgress, treeDesignerLocked) == 141);
static_assert(offsetof(CPlayerProgress, encyclopediaLocked) == 142);
static_assert(offsetof(CPlayerProgress, bonusesLocked) == 143);

// Reads the file at path (through the engine when it exists) and, when it is
// exactly size bytes long, copies it over image. False (image untouched) for
// no file or any other size.
bool LoadImageFile(const char* path, void* image, size_t size);

class CSaveData {
public:
    static constexpr size_t kFileSize = 2402608;
    static constexpr int kLevels = kLevelCount;
    static constexpr int kZones = kZoneCount;
    static constexpr int kReservedBlockSize = 300;

    // The fresh image: seed 0, fresh progress and inventories, default level
    // records and base sets, the reserved blocks, a default work plant with
    // preview seed -1.
    CSaveData();

    // The record of level 1..70 of the story or of free gardening; null outside.
    CFieldBackup* StoryLevel(int level);
    CFieldBackup* FreeLevel(int level);
    CFieldBackup* Level(int level, bool freeGardening) { return freeGardening ? FreeLevel(level) : StoryLevel(level); }
    CInventoryBackup* Inventory(bool freeGardening) { return freeGardening ? &freeInventory : &storyInventory; }
    // The base set of zone 1..7; null outside.
    CBaseSet* BaseSet(int zone);
    CDesignerBackup* Designer() { return &designer; }

    // "save.dat", read from disk only: replaces the whole image when the file
    // is exactly kFileSize bytes; otherwise the image is kept and false is
    // returned. A file of another size is moved aside (MoveAside) before
    // anything can be written over it. readError: 0 when the file was read
    // (whatever its size), else why it could not be (ENOENT: there is none),
    // or why one of another size could not be moved aside.
    bool Load(const char* path, int* readError = nullptr);
    // Renames the file to the first free "<path>.wrong-size[-n]" and logs it;
    // the new name, "" (the reason in *error) when it could not be moved.
    static std::string MoveAside(const char* path, int* error = nullptr);
    // The image as freshly constructed (every part of the previous game gone).
    void Reset();
    // Writes the whole image (to Resource_MakePath of path) through a
    // temporary file and a rename; false when it could not be written, and
    // the previous file is then left as it was.
    bool Save(const char* path) const;

    // Each reserved block as fresh: three 10 x 10 byte identity matrices.
    static void FillReservedBlock(uint8_t* block);

    int32_t seed = 0;                       // game seed of this player; a new game draws it
    CPlayerProgress progress;
    CInventoryBackup storyInventory;
    CInventoryBackup freeInventory;
    CFieldBackup storyLevels[kLevels];
    CFieldBackup freeLevels[kLevels];
    CBaseSet baseSets[kZones];
    uint8_t reservedBlocks[kZones][kReservedBlockSize];
    CDesignerBackup designer;               // the tree designer's work plant and its preview seed
    uint8_t alignment[4] = {};
};

static_assert(sizeof(CSaveData) == CSaveData::kFileSize);
static_assert(offsetof(CSaveData, progress) == 4);
static_assert(offsetof(CSaveData, storyInventory) == 148);
static_assert(offsetof(CSaveData, freeInventory) == 65764);
static_assert(offsetof(CSaveData, storyLevels) == 131380);
static_assert(offsetof(CSaveData, freeLevels) == 1265380);
static_assert(offsetof(CSaveData, baseSets) == 2399380);
static_assert(offsetof(CSaveData, reservedBlocks) == 2399940);
static_assert(offsetof(CSaveData, designer) == 2402040);
static_assert(offsetof(CSaveData, designer) + offsetof(CDesignerBackup, previewSeed) == 2402600);
static_assert(offsetof(CSaveData, alignment) == 2402604);
static_assert(std::is_trivially_copyable_v<CSaveData> && std::is_standard_layout_v<CSaveData>);
