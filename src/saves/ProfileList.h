// The players of the installation: up to ten profiles in numbered slots
// (slot n holds player n, whose folder is "player<n>" in the per-user
// folder), the current one, and the list's file "profiles.dat" in the
// per-user folder. The game manager owns the one list; the players dialog
// adds and deletes players through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "saves/Profile.h"
#include "saves/SaveJournal.h"

class CDNATable;
class CSaveData;

// "profiles.dat".
struct CProfilesRecord {
    static constexpr int kSlots = 10;
    int32_t current = -1;                                  // 1..10; -1 none
    char names[kSlots][CProfileBase::kNameSize] = {};      // slot 1 first; empty for an empty slot
};
static_assert(sizeof(CProfilesRecord) == 404);
static_assert(offsetof(CProfilesRecord, names) == 4);

class CProfileList {
public:
    static constexpr int kSlots = CProfilesRecord::kSlots;
    static constexpr const char* kListFile = "profiles.dat";

    // The list of the given per-user folder (empty: g_Settings's); no
    // profiles, current -1.
    explicit CProfileList(const std::string& userFolder = std::string());
    ~CProfileList();
    CProfileList(const CProfileList&) = delete;
    CProfileList& operator=(const CProfileList&) = delete;

    // Empties the slots; finishes a save or a deletion a crash cut short
    // (CSaveJournal) or removes the temporary files of one that had not
    // begun; then reads "profiles.dat" from disk. A file shorter than 404
    // bytes counts as far as it goes; without it the player folders still
    // count. A file that exists but cannot be read, or is not a list of this
    // game (a name of characters no name is typed with), is logged and never
    // written over in this run (IsListUnreadable), and no player's folder is
    // made for it.
    void LoadList();
    // Profiles 1..CountProfiles, current clamped into 1..count (-1 with none).
    void ParseList(const CProfilesRecord& record);
    // The highest n whose player folder exists or whose stored name is not
    // empty; 0 when none.
    int CountProfiles(const CProfilesRecord& record) const;
    // Profiles 1..count with the stored names; an empty name becomes the
    // "NonamePlayerName" text of "strCommon" (or "Unknown").
    void CreateProfiles(const CProfilesRecord& record, int count);
    // A new profile n (1..10) with the name, replacing the one in slot n; its
    // folder is created (an existing one is fine) unless the list cannot be
    // read or a journal is left undone (IsPending).
    CProfile* CreateProfile(int n, const char* name);
    // The first empty slot whose folder holds no files gets a new profile,
    // which becomes current; null when none is free.
    CProfile* AddProfile(const char* name);
    // Deletes player n with the whole of its folder, moves the later players
    // one number down, folders and all, and writes the new list: one change
    // on disk (CSaveJournal), so that after a crash at any point each player's
    // game is in that player's own folder. False (nothing changed, the reason
    // told) when slot n is empty, the list cannot be read or the folders
    // cannot be moved. When the current player was deleted, every loaded flag
    // is cleared (the game manager must load the new current player's game);
    // a current player who survives stays loaded, with the game in memory.
    bool DeleteProfile(int n);
    // n below 1 or an empty slot: -1. Otherwise n, and no profile's game
    // counts as loaded any more.
    void SetCurrent(int n);
    // The current number and the name of every profile.
    void FillRecord(CProfilesRecord& record) const;
    static void FillRecord(const CProfile* const* slots, int current, CProfilesRecord& record);
    // Writes "profiles.dat"; false when it could not be written (or must not
    // be: IsListUnreadable).
    bool SaveList();
    // Saves the players' data as one: "profiles.dat" and, unless
    // profilesOnly and only while the current profile's game is loaded, the
    // progress block into the image, the image as "save.dat" and the library
    // as "dna.dat", all as one change (CSaveJournal): after a failure or a
    // crash every file is the old one or every file the new one. False (what
    // failed and what is on disk told) when the save is not all on disk.
    bool SavePlayerData(CSaveData* image, CDNATable* library, bool profilesOnly);
    // Names of slots 1, 2, ... up to the first empty slot.
    std::vector<std::string> GetNames() const;
    void DeleteAll();

    int GetCurrentNumber() const { return m_nCurrent; }
    // The current profile; null when there is none (also when the current
    // number names an empty slot).
    CProfile* GetCurrent() const { return GetProfile(m_nCurrent); }
    // Profile n (1..10); null for an empty slot or outside.
    CProfile* GetProfile(int n) const;
    const std::string& GetPath() const { return m_szPath; }
    const std::string& GetUserFolder() const { return m_szUserFolder; }
    bool IsListUnreadable() const { return m_bListUnreadable; }

private:
    std::string PlayerFolder(int n) const;
    void ClearLoadedFlags();
    // The current number once player n is deleted.
    int CurrentAfterDelete(int n) const;

    int m_nCurrent = -1;
    bool m_bListUnreadable = false;
    std::string m_szUserFolder;
    std::string m_szPath;
    CSaveJournal m_Journal;
    CProfile* m_pSlots[kSlots] = {};
};
