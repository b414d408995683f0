// One player of the installation: the player's name, the player's own folder
// "player<n>" in the per-user folder with the saved game "save.dat" and the
// plant library "dna.dat", and the player's progress block, which the profile
// copies into and out of the save image and from which it lifts the feature
// locks. The profile list owns the profiles, one per numbered slot.
#pragma once

#include <string>

#include "records/SaveData.h"

class CProfileBase {
public:
    static constexpr int kNameSize = 40; // at most 39 characters
    static constexpr const char* kSaveFile = "save.dat";

    explicit CProfileBase(const std::string& baseFolder);
    virtual ~CProfileBase() = default;
    CProfileBase(const CProfileBase&) = delete;
    CProfileBase& operator=(const CProfileBase&) = delete;

    virtual void SaveProgress(CSaveData* image) { (void)image; }
    virtual void LoadProgress(const CSaveData* image) { (void)image; }
    // Player folder := base folder + "/player" + n; the paths in it follow.
    virtual void SetNumber(int n);

    // Copies at most 39 characters (a null name gives "").
    void SetName(const char* name);
    const char* GetName() const { return m_szName; }

    // This profile's game is in the game manager's images.
    bool IsLoaded() const { return m_bLoaded; }
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }
    // A file of this player's game is there but could not be read: the
    // player's files are left as they are, and nothing of the game is saved
    // over them in this run (the list still is).
    bool AreFilesKept() const { return m_bFilesKept; }
    void SetFilesKept(bool kept) { m_bFilesKept = kept; }

    const std::string& GetBaseFolder() const { return m_szBaseFolder; }
    const std::string& GetPlayerFolder() const { return m_szPlayerFolder; }
    const std::string& GetSavePath() const { return m_szSavePath; }

    // "player" + n, the name of player n's folder in the per-user folder.
    static std::string FolderName(int n);

protected:
    bool m_bLoaded = false;
    bool m_bFilesKept = false;
    char m_szName[kNameSize] = {};
    std::string m_szBaseFolder;
    std::string m_szPlayerFolder;
    std::string m_szSavePath;
};

class CProfile : public CProfileBase {
public:
    static constexpr const char* kPlantFile = "dna.dat";
    // Empty name, no paths, not loaded, fresh progress.
    explicit CProfile(const std::string& baseFolder);

    // Copies the progress block to the image's offset 4.
    void SaveProgress(CSaveData* image) override;
    // Takes the image's progress block, then UpdateFeatureLocks.
    void LoadProgress(const CSaveData* image) override;
    void SetNumber(int n) override;

    // Current story level := l; highest := max(highest, l); levels open in
    // free gardening := max(that count, l).
    void SetLevel(int level);
    // Highest := l; levels open in free gardening := max(that count, l - 1).
    void SetHighestLevel(int level);
    // Turning the hints on from off with resetMarks clears the tutorial marks
    // first, so every hint may show again.
    void SetShowTutorial(bool show, bool resetMarks);
    void ClearTutorialMarks() { m_Progress.ClearTutorialMarks(); }
    // Clears (never sets) each lock whose unlock level the highest level has
    // reached (g_Settings).
    void UpdateFeatureLocks();
    // The free-gardening, tree-designer and encyclopedia locks (the bonus lock
    // is read from the progress block).
    void GetFeatureLocks(bool& freeGardening, bool& treeDesigner, bool& encyclopedia) const;

    CPlayerProgress& Progress() { return m_Progress; }
    const CPlayerProgress& Progress() const { return m_Progress; }
    const std::string& GetDNAPath() const { return m_szDNAPath; }

private:
    CPlayerProgress m_Progress;
    std::string m_szDNAPath;
};
