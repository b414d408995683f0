/*
 * Fills the game-data image from a file in one copy and turns 1-based level, zone and variant
 * numbers into pointers inside it.
 */
#include "records/GameData.h"

#include <cstring>

#include "records/SaveData.h"

CGameData::CGameData() {
    memset(&map, 0, sizeof map);
}

CFieldBackup* CGameData::Template(int level) {
    return (level >= 1 && level <= kLevels) ? &templates[level - 1] : nullptr;
}

CSceneRecord* CGameData::Scene(int zone, int variant) {
    if (zone < 1 || zone > kZones || variant < 1 || variant > kVariants) return nullptr;
    // Zone 2, variant 3 gives (2 - 1) * 3 + 2 = 5, the sixth record.
    return &scenes[(zone - 1) * kVariants + (variant - 1)];
}

int CGameData::LevelCount() const {
    int n = map.levelCount;
    return n < 0 ? 0 : (n > kLevels ? kLevels : n);
}

bool CGameData::Load(const char* path) {
    if (!LoadImageFile(path, this, sizeof *this)) return false;
    // Object names are text from a file: each ends inside its field.
    for (CSceneRecord& s : scenes) s.TerminateNames();
    return true;
}
