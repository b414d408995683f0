/*
 * Moves a player's whole game between one fixed-size memory image and its file, and finds level
 * records and base sets in that image by 1-based number. Load compares the size before it copies,
 * so a failed load leaves the image unchanged, and a file of the wrong size goes to MoveAside.
 * Save writes the same bytes back, while Reset rebuilds the defaults in place.
 */
#include "records/SaveData.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "Platform.h"
#include "app/FileUtil.h"
#include "app/Globals.h"
#include "app/Utils.h"

// ---- CPlayerProgress

uint8_t CPlayerProgress::GetLevelMark(int level) const {
    if (level < 1 || level > kLevels) return 0;
    // Level 69 uses index 69, the last byte, and 70 % 70 wraps to 0, so the index stays inside the
    // array.
    return levelMarks[level % kLevels];
}

void CPlayerProgress::SetLevelMark(int level, uint8_t value) {
    if (level < 1 || level > kLevels) return;
    levelMarks[level % kLevels] = value;
}

void CPlayerProgress::ClearTutorialMarks() {
    memset(tutorialShown, 0, sizeof tutorialShown);
    memset(levelMarks, 0, sizeof levelMarks);
}

// ---- Image files

bool LoadImageFile(const char* path, void* image, size_t size) {
    if (!path || !*path || !image) return false;
    if (hge) {
        DWORD n = 0;
        void* block = hge->Resource_Load(path, &n);
        if (!block) return false;
        bool fits = n == size;
        if (fits) memcpy(image, block, size);
        // The engine's block is released whether or not the size matched.
        hge->Resource_Free(block);
        return fits;
    }
    std::string data;
    if (!ReadWholeFile(path, data) || data.size() != size) return false;
    memcpy(image, data.data(), size);
    return true;
}

// ---- CSaveData

CSaveData::CSaveData() {
    for (CBaseSet& set : baseSets)
        for (CBasePlantEntry& e : set.entries) e = CBasePlantEntry{-1, {0, 0, 0}, 0};
    for (auto& block : reservedBlocks) FillReservedBlock(block);
    designer.previewSeed = -1;
}

void CSaveData::FillReservedBlock(uint8_t* block) {
    memset(block, 0, kReservedBlockSize);
    for (int m = 0; m < 3; m++)
        for (int i = 0; i < 10; i++) block[m * 100 + i * 10 + i] = 1;
}

CFieldBackup* CSaveData::StoryLevel(int level) {
    return (level >= 1 && level <= kLevels) ? &storyLevels[level - 1] : nullptr;
}

CFieldBackup* CSaveData::FreeLevel(int level) {
    return (level >= 1 && level <= kLevels) ? &freeLevels[level - 1] : nullptr;
}

CBaseSet* CSaveData::BaseSet(int zone) {
    return (zone >= 1 && zone <= kZones) ? &baseSets[zone - 1] : nullptr;
}

bool CSaveData::Load(const char* path, int* readError) {
    // Preset so that a null or empty path reports the same as a missing file.
    if (readError) *readError = ENOENT;
    if (!path || !*path) return false;
    // A player's file is read from disk only, never from the game's packs.
    std::string data;
    const int err = Platform_ReadRegularFile(NormalizeSlashes(path), data, kFileSize);
    // EFBIG becomes 0 because an oversized file counts as one of another size, not as unreadable.
    if (readError) *readError = err == EFBIG ? 0 : err;
    if (err == EFBIG || (err == 0 && data.size() != kFileSize)) {
        // One that cannot be moved aside counts as unreadable: kept.
        int moveError = 0;
        // A failed move replaces the 0 stored above, so the caller can tell that the file is still
        // in place.
        if (MoveAside(path, &moveError).empty() && readError) *readError = moveError;
        return false;
    }
    if (err != 0) return false;
    memcpy(static_cast<void*>(this), data.data(), kFileSize);
    // The work plant's name is text from a file: it ends inside its field.
    designer.record.name[CDNARecord::kNameSize - 1] = '\0';
    return true;
}

std::string CSaveData::MoveAside(const char* path, int* error) {
    const std::string from = NormalizeSlashes(path);
    const std::string to = MoveFileAside(from, error);
    if (!to.empty())
        Log(2, "Save -- %s is not a saved game of this version (wrong size): moved aside to %s, a new game starts",
            from.c_str(), to.c_str());
    else
        LogAndTell("Save -- %s is not a saved game of this version (wrong size) and cannot be moved aside: it is "
                   "kept as it is, and nothing is saved over it",
                   from.c_str());
    return to;
}

bool CSaveData::Save(const char* path) const {
    if (!path || !*path) return false;
    std::string full = hge ? hge->Resource_MakePath(path) : path;
    return WriteFileAtomic(full, this, sizeof *this);
}

void CSaveData::Reset() {
    // The image is plain data: a fresh one built in its place.
    static_assert(std::is_trivially_destructible_v<CSaveData>);
    // The image keeps its address, so pointers into it now reach the fresh defaults.
    new (this) CSaveData();
}
