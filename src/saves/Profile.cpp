/*
 * Builds a player's paths from the slot number and copies the progress block to and from the save
 * image. The paths stay empty until SetNumber runs; a later call rebuilds them for the new number.
 * LoadProgress also opens the locks the loaded level has reached, but SetLevel and SetHighestLevel
 * leave them until UpdateFeatureLocks is called.
 */
#include "saves/Profile.h"

#include <algorithm>
#include <cstring>

#include "app/FileUtil.h"
#include "app/Settings.h"

// ---- CProfileBase

CProfileBase::CProfileBase(const std::string& baseFolder) : m_szBaseFolder(NormalizeSlashes(baseFolder)) {}

std::string CProfileBase::FolderName(int n) {
    return "player" + std::to_string(n);
}

void CProfileBase::SetNumber(int n) {
    m_szPlayerFolder = JoinPath(m_szBaseFolder, FolderName(n));
    m_szSavePath = JoinPath(m_szPlayerFolder, kSaveFile);
}

void CProfileBase::SetName(const char* name) {
    // Zeroing the whole field keeps a terminator after 39 characters and leaves nothing of a
    // longer old name.
    memset(m_szName, 0, sizeof m_szName);
    if (name) memcpy(m_szName, name, strnlen(name, kNameSize - 1));
}

// ---- CProfile

CProfile::CProfile(const std::string& baseFolder) : CProfileBase(baseFolder) {}

void CProfile::SaveProgress(CSaveData* image) {
    if (image) image->progress = m_Progress;
}

void CProfile::LoadProgress(const CSaveData* image) {
    if (!image) return;
    m_Progress = image->progress;
    UpdateFeatureLocks();
}

void CProfile::SetNumber(int n) {
    // Must come first: it sets the folder the next path is built on.
    CProfileBase::SetNumber(n);
    m_szDNAPath = JoinPath(m_szPlayerFolder, kPlantFile);
}

void CProfile::SetLevel(int level) {
    m_Progress.storyLevel = level;
    m_Progress.highestLevel = std::max(m_Progress.highestLevel, level);
    m_Progress.freeLevelsOpen = std::max(m_Progress.freeLevelsOpen, level);
}

void CProfile::SetHighestLevel(int level) {
    // Unlike SetLevel, this can lower the highest level, but the open count never drops: with 5
    // open, level 3 leaves 5.
    m_Progress.highestLevel = level;
    m_Progress.freeLevelsOpen = std::max(m_Progress.freeLevelsOpen, level - 1);
}

void CProfile::SetShowTutorial(bool show, bool resetMarks) {
    // Tested before the flag is stored, while the old value is still there.
    if (resetMarks && show && !m_Progress.showTutorial) ClearTutorialMarks();
    m_Progress.showTutorial = show ? 1 : 0;
}

void CProfile::UpdateFeatureLocks() {
    const int h = m_Progress.highestLevel;
    if (h >= g_Settings.nFreeplayUnlockLevel) m_Progress.freeGardeningLocked = 0;
    if (h >= g_Settings.nTreeDesignerUnlockLevel) m_Progress.treeDesignerLocked = 0;
    if (h >= g_Settings.nEncyclopediaUnlockLevel) m_Progress.encyclopediaLocked = 0;
    if (h >= g_Settings.nBonusUnlockLevel) m_Progress.bonusesLocked = 0;
}

void CProfile::GetFeatureLocks(bool& freeGardening, bool& treeDesigner, bool& encyclopedia) const {
    freeGardening = m_Progress.freeGardeningLocked != 0;
    treeDesigner = m_Progress.treeDesignerLocked != 0;
    encyclopedia = m_Progress.encyclopediaLocked != 0;
}
