#include "saves/ProfileList.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/FileUtil.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "plants/DNATable.h"
#include "records/SaveData.h"
#include "saves/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec)) || fs::is_symlink(fs::symlink_status(path, ec));
}

void MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec); // a folder that cannot be made shows when its files cannot be written
}

// A folder holding anything at all (a player's old game, perhaps).
bool FolderHoldsFiles(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return false;
    if (!fs::is_directory(fs::symlink_status(path, ec))) return true; // a file in the way counts as taken
    return fs::directory_iterator(path, ec) != fs::directory_iterator();
}

// A list the game wrote holds names of what a player can type (no control
// character, neither 0x7F nor 0x80); the n of the first slot whose name
// holds anything else, 0 when none does.
int ForeignName(const CProfilesRecord& record) {
    for (int n = 1; n <= CProfilesRecord::kSlots; n++)
        for (const char* c = record.names[n - 1]; *c; c++) {
            const unsigned char b = static_cast<unsigned char>(*c);
            if (b < 32 || b == 0x7F || b == 0x80) return n;
        }
    return 0;
}

const char* NonameText() {
    hgeStringTable* table = g_pResources ? g_pResources->GetStringTable("strCommon") : nullptr;
    const char* text = table ? table->GetString("NonamePlayerName") : nullptr;
    return (text && *text) ? text : "Unknown";
}

} // namespace

CProfileList::CProfileList(const std::string& userFolder)
    : m_szUserFolder(NormalizeSlashes(userFolder.empty() ? g_Settings.UserFolder() : userFolder)),
      m_szPath(JoinPath(m_szUserFolder, kListFile)), m_Journal(m_szUserFolder) {}

CProfileList::~CProfileList() {
    DeleteAll();
}

std::string CProfileList::PlayerFolder(int n) const { return JoinPath(m_szUserFolder, CProfileBase::FolderName(n)); }

CProfile* CProfileList::GetProfile(int n) const {
    return (n >= 1 && n <= kSlots) ? m_pSlots[n - 1] : nullptr;
}

void CProfileList::DeleteAll() {
    for (CProfile*& p : m_pSlots) {
        delete p;
        p = nullptr;
    }
}

void CProfileList::ClearLoadedFlags() {
    for (CProfile* p : m_pSlots)
        if (p) p->SetLoaded(false);
}

void CProfileList::LoadList() {
    DeleteAll();
    m_bListUnreadable = false;
    if (m_szUserFolder.empty()) return;
    MakeFolder(m_szUserFolder);
    // A save or a deletion a crash cut short is finished first; what is left
    // of one that had not begun to count goes (the old files stand). While
    // one cannot be finished, its temporary files are still needed.
    if (m_Journal.Recover()) m_Journal.RemoveStaleTemporaries();

    // The list is read from disk only. Without it (or when it cannot be
    // read) the players' folders still count, so nobody's game is lost; a
    // list that is there but cannot be read is never written over.
    std::string data;
    const int err = Platform_ReadRegularFile(m_szPath, data, kMaxReadSize);
    // No list (or no folder to hold one, ENOTDIR) is a new installation.
    if (err != 0 && err != ENOENT && err != ENOTDIR) {
        m_bListUnreadable = true;
        data.clear();
        LogAndTell("Profiles -- cannot read %s (%s): it is left as it is, and no player list is saved this run",
                   m_szPath.c_str(), strerror(err));
    }
    // The file is outside input: whatever it holds, each name ends inside its
    // field, and a short file counts as far as it goes. One that is not a
    // list of this game is kept like one that cannot be read: the players
    // come from their folders, and nothing is made on disk until a save.
    CProfilesRecord record;
    memcpy(&record, data.data(), std::min(data.size(), sizeof record));
    for (auto& name : record.names) name[CProfileBase::kNameSize - 1] = '\0';
    if (const int slot = ForeignName(record)) {
        m_bListUnreadable = true;
        record = CProfilesRecord();
        LogAndTell("Profiles -- %s is not a player list of this game (the name of player %d holds characters no "
                   "name is typed with): it is left as it is, and no player list is saved this run",
                   m_szPath.c_str(), slot);
    }
    ParseList(record);
}

void CProfileList::ParseList(const CProfilesRecord& record) {
    int count = CountProfiles(record);
    CreateProfiles(record, count);
    if (count == 0)
        m_nCurrent = -1;
    else
        SetCurrent(std::clamp(static_cast<int>(record.current), 1, count));
}

int CProfileList::CountProfiles(const CProfilesRecord& record) const {
    int count = 0;
    for (int n = 1; n <= kSlots; n++)
        if (record.names[n - 1][0] != '\0' || (!m_szUserFolder.empty() && FolderExists(PlayerFolder(n)))) count = n;
    return count;
}

void CProfileList::CreateProfiles(const CProfilesRecord& record, int count) {
    for (int n = 1; n <= count && n <= kSlots; n++) {
        char name[CProfileBase::kNameSize] = {};
        memcpy(name, record.names[n - 1], strnlen(record.names[n - 1], CProfileBase::kNameSize - 1));
        CreateProfile(n, name[0] ? name : NonameText());
    }
}

CProfile* CProfileList::CreateProfile(int n, const char* name) {
    if (n < 1 || n > kSlots) return nullptr;
    delete m_pSlots[n - 1];
    CProfile* p = new CProfile(m_szUserFolder);
    p->SetName(name);
    p->SetNumber(n);
    m_pSlots[n - 1] = p;
    // A list that cannot be read, or a journal that is left as it is, makes
    // nothing on disk: a folder comes with the player's first save.
    if (!m_szUserFolder.empty() && !m_bListUnreadable && !m_Journal.IsPending()) MakeFolder(p->GetPlayerFolder());
    return p;
}

CProfile* CProfileList::AddProfile(const char* name) {
    // A free number is an empty slot whose folder holds nothing: a new player
    // never takes over files left in a folder.
    for (int n = 1; n <= kSlots; n++) {
        if (m_pSlots[n - 1]) continue;
        if (!m_szUserFolder.empty() && FolderHoldsFiles(PlayerFolder(n))) continue;
        CProfile* p = CreateProfile(n, name);
        SetCurrent(n);
        return p;
    }
    return nullptr;
}

int CProfileList::CurrentAfterDelete(int n) const {
    if (m_nCurrent == n) return std::max(1, n - 1);
    return m_nCurrent > n ? m_nCurrent - 1 : m_nCurrent;
}

bool CProfileList::DeleteProfile(int n) {
    if (!GetProfile(n) || m_szUserFolder.empty()) return false;
    if (m_bListUnreadable) {
        LogAndTell("Profiles -- cannot delete player %d: %s cannot be read, and the players' folders are not "
                   "renumbered without it",
                   n, m_szPath.c_str());
        return false;
    }

    // The players as they will be: the later ones one number down.
    CProfile* slots[kSlots];
    std::copy(m_pSlots, m_pSlots + kSlots, slots);
    std::copy(m_pSlots + n, m_pSlots + kSlots, slots + n - 1);
    slots[kSlots - 1] = nullptr;
    const int current = CurrentAfterDelete(n);
    CProfilesRecord record;
    FillRecord(slots, current, record);

    // On disk as one change: the player's folder goes with everything in it,
    // each later player's folder takes the number below, and the new list.
    // Paths are built from numbers only and lie directly in the user folder.
    // Every player from the deleted one to the last has a folder (one made
    // now where it is missing), so that the journal is the one shape of a
    // deletion: no gap, nothing a later start could take for another step.
    int last = n;
    for (int k = n; k <= kSlots; k++)
        if (m_pSlots[k - 1] || FolderExists(PlayerFolder(k))) last = k;
    // (While a journal is left undone nothing is made: the change is
    // refused below.)
    for (int k = n; k <= last && !m_Journal.IsPending(); k++) {
        if (!FolderExists(PlayerFolder(k))) MakeFolder(PlayerFolder(k));
        if (FolderExists(PlayerFolder(k))) continue;
        LogAndTell("Profiles -- cannot delete player %d: the folder %s cannot be made, and the later players are "
                   "not renumbered without it",
                   n, PlayerFolder(k).c_str());
        return false;
    }
    CSaveJournal::CChange change;
    change.removals.push_back(CProfileBase::FolderName(n));
    for (int k = n; k < last; k++)
        change.moves.emplace_back(CProfileBase::FolderName(k + 1), CProfileBase::FolderName(k));
    change.files.push_back({kListFile, &record, sizeof record});
    std::string report;
    const CSaveJournal::EResult result = m_Journal.Apply(change, report);
    if (!report.empty()) LogAndTell("%s", report.c_str());
    if (result == CSaveJournal::kNothingChanged) return false;

    delete m_pSlots[n - 1];
    for (int k = 1; k <= kSlots; k++) {
        m_pSlots[k - 1] = slots[k - 1];
        if (m_pSlots[k - 1]) m_pSlots[k - 1]->SetNumber(k);
    }
    // The current player who survives keeps the game in memory (with what
    // was changed since the last save); only a new current player must be
    // loaded.
    if (m_nCurrent == n) ClearLoadedFlags();
    m_nCurrent = current;
    return true;
}

void CProfileList::SetCurrent(int n) {
    if (!GetProfile(n)) {
        m_nCurrent = -1;
        return;
    }
    m_nCurrent = n;
    ClearLoadedFlags();
}

void CProfileList::FillRecord(CProfilesRecord& record) const { FillRecord(m_pSlots, m_nCurrent, record); }

void CProfileList::FillRecord(const CProfile* const* slots, int current, CProfilesRecord& record) {
    record.current = current;
    for (int n = 1; n <= kSlots; n++)
        if (const CProfile* p = slots[n - 1])
            memcpy(record.names[n - 1], p->GetName(), strnlen(p->GetName(), CProfileBase::kNameSize - 1));
}

bool CProfileList::SaveList() {
    return SavePlayerData(nullptr, nullptr, true);
}

bool CProfileList::SavePlayerData(CSaveData* image, CDNATable* library, bool profilesOnly) {
    if (m_szUserFolder.empty()) return false;
    MakeFolder(m_szUserFolder);
    // The files of one save are one change (CSaveJournal): a failure or a
    // crash never leaves one save's "save.dat" beside another's "dna.dat".
    CSaveJournal::CChange change;
    CProfilesRecord record;
    if (!m_bListUnreadable) {
        FillRecord(record);
        change.files.push_back({kListFile, &record, sizeof record});
    }
    CProfile* p = GetCurrent();
    std::vector<uint8_t> plants;
    if (!profilesOnly && p && p->IsLoaded() && p->AreFilesKept())
        Log(0, "Profiles -- %s's game is not saved: its files could not be read", p->GetName());
    else if (!profilesOnly && p && p->IsLoaded() && (image || library)) {
        const std::string folder = CProfileBase::FolderName(m_nCurrent) + "/";
        MakeFolder(p->GetPlayerFolder());
        if (image) {
            p->SaveProgress(image);
            change.files.push_back({folder + CProfile::kSaveFile, image, sizeof *image});
        }
        if (library) {
            plants = library->Bytes();
            change.files.push_back({folder + CProfile::kPlantFile, plants.data(), plants.size()});
        }
    }
    if (change.files.empty()) return !m_bListUnreadable;
    std::string report;
    const CSaveJournal::EResult result = m_Journal.Apply(change, report);
    if (!report.empty()) LogAndTell("%s", report.c_str());
    return result == CSaveJournal::kDone && !m_bListUnreadable;
}

std::vector<std::string> CProfileList::GetNames() const {
    std::vector<std::string> names;
    for (int n = 1; n <= kSlots && m_pSlots[n - 1]; n++) names.emplace_back(m_pSlots[n - 1]->GetName());
    return names;
}
