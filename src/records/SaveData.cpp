#include "records/SaveData.h"

#include <cstring>
#include <string>

#include "app/FileUtil.h"
#include "app/Globals.h"

// ---- CPlayerProgress

uint8_t CPlayerProgress::GetLevelMark(int level) const {
    if (level < 1 || level > kLevels) return 0;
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

bool CSaveData::Load(const char* path) {
    if (!LoadImageFile(path, this, sizeof *this)) return false;
    // The work plant's name is text from a file: it ends inside its field.
    designer.record.name[CDNARecord::kNameSize - 1] = '\0';
    return true;
}

bool CSaveData::Save(const char* path) const {
    if (!path || !*path) return false;
    std::string full = hge ? hge->Resource_MakePath(path) : path;
    return WriteFileAtomic(full, this, sizeof *this);
}
