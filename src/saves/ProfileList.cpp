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

const char* NonameText() {
    hgeStringTable* table = g_pResources ? g_pResources->GetStringTable("strCommon") : nullptr;
    const char* text = table ? table->GetString("NonamePlayerName") : nullptr;
    return (text && *text) ? text : "Unknown";
}

} // namespace

CProfileList::CProfileList(const std::string& userFolder)
    : m_sUserFolder(NormalizeSlashes(userFolder.empty() ? g_Settings.UserFolder() : userFolder)),
      m_sPath(JoinPath(m_sUserFolder, "profiles.dat")) {}

CProfileList::~CProfileList() {
    DeleteAll();
}

std::string CProfileList::PlayerFolder(int n) const {
    return JoinPath(m_sUserFolder, CProfileBase::FolderName(n));
}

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
    if (m_sUserFolder.empty()) return;
    MakeFolder(m_sUserFolder);
    // What writes cut short by a crash left behind.
    Platform_RemoveStaleTemporaries(m_sUserFolder, {"profiles.dat"});
    for (int n = 1; n <= kSlots; n++) Platform_RemoveStaleTemporaries(PlayerFolder(n), {"save.dat", "dna.dat"});

    // The list is read from disk only. Without it (or when it cannot be
    // read) the players' folders still count, so nobody's game is lost; a
    // list that is there but cannot be read is never written over.
    std::string data;
    const int err = Platform_ReadRegularFile(m_sPath, data, kMaxReadSize);
    // No list (or no folder to hold one, ENOTDIR) is a new installation.
    if (err != 0 && err != ENOENT && err != ENOTDIR) {
        m_bListUnreadable = true;
        data.clear();
        Log(2, "Profiles -- cannot read %s (%s): it is left as it is, and no player list is saved this run",
            m_sPath.c_str(), strerror(err));
    }
    // The file is outside input: whatever it holds, each name ends inside its
    // field, and a short file counts as far as it goes.
    CProfilesRecord record;
    memcpy(&record, data.data(), std::min(data.size(), sizeof record));
    for (auto& name : record.names) name[CProfileBase::kNameSize - 1] = '\0';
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
        if (record.names[n - 1][0] != '\0' || (!m_sUserFolder.empty() && FolderExists(PlayerFolder(n)))) count = n;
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
    CProfile* p = new CProfile(m_sUserFolder);
    p->SetName(name);
    p->SetNumber(n);
    m_pSlots[n - 1] = p;
    if (!m_sUserFolder.empty()) MakeFolder(p->GetPlayerFolder());
    return p;
}

CProfile* CProfileList::AddProfile(const char* name) {
    // A free number is an empty slot whose folder holds nothing: a new player
    // never takes over files left in a folder.
    for (int n = 1; n <= kSlots; n++) {
        if (m_pSlots[n - 1]) continue;
        if (!m_sUserFolder.empty() && FolderHoldsFiles(PlayerFolder(n))) continue;
        CProfile* p = CreateProfile(n, name);
        SetCurrent(n);
        return p;
    }
    return nullptr;
}

bool CProfileList::DeleteProfile(int n) {
    if (!GetProfile(n) || m_sUserFolder.empty()) return false;

    // The player's folder goes first and whole: moved aside in one rename
    // (so a folder that cannot go stops the delete with nothing changed),
    // then removed with everything in it. The path is built from the number
    // only and lies directly in the per-user folder.
    const std::string folder = PlayerFolder(n);
    if (FolderExists(folder)) {
        std::string aside = ".";
        aside += CProfileBase::FolderName(n);
        aside += ".deleting";
        const std::string doomed = JoinPath(m_sUserFolder, aside);
        std::error_code ec;
        fs::remove_all(doomed, ec);
        fs::rename(folder, doomed, ec);
        if (ec) return false;
        fs::remove_all(doomed, ec); // leftovers under the hidden name count as no player
    }

    CProfile* current = (m_nCurrent != n) ? GetProfile(m_nCurrent) : nullptr;
    delete m_pSlots[n - 1];
    m_pSlots[n - 1] = nullptr;

    // The later players move one number down, each with its folder. A folder
    // that cannot be moved stops the moving there: the players from it on
    // keep their numbers, and the gap stays an empty slot.
    for (int k = n; k < kSlots; k++) {
        const std::string from = PlayerFolder(k + 1);
        if (FolderExists(from)) {
            std::error_code ec;
            fs::rename(from, PlayerFolder(k), ec);
            if (ec) break;
        }
        m_pSlots[k - 1] = m_pSlots[k];
        m_pSlots[k] = nullptr;
        if (m_pSlots[k - 1]) m_pSlots[k - 1]->SetNumber(k);
    }

    // The current player who survives keeps the game in memory (with what
    // was changed since the last save); only a new current player must be
    // loaded.
    if (m_nCurrent == n) {
        m_nCurrent = std::max(1, n - 1);
        ClearLoadedFlags();
    } else if (current) {
        for (int k = 1; k <= kSlots; k++)
            if (m_pSlots[k - 1] == current) m_nCurrent = k;
    }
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

void CProfileList::FillRecord(CProfilesRecord& record) const {
    record.current = m_nCurrent;
    for (int n = 1; n <= kSlots; n++)
        if (const CProfile* p = GetProfile(n))
            memcpy(record.names[n - 1], p->GetName(), strnlen(p->GetName(), CProfileBase::kNameSize - 1));
}

bool CProfileList::SaveList() {
    return SavePlayerData(nullptr, nullptr, true);
}

bool CProfileList::SavePlayerData(CSaveData* image, CDNATable* library, bool profilesOnly) {
    if (m_sUserFolder.empty()) return false;
    MakeFolder(m_sUserFolder);
    // The files of one save are written together: every temporary file
    // first, the renames only when all were written, so that a failure or a
    // crash never leaves one save's "save.dat" beside another's "dna.dat".
    std::vector<FileBlock> files;
    CProfilesRecord record;
    if (!m_bListUnreadable) {
        FillRecord(record);
        files.push_back(FileBlock{m_sPath, &record, sizeof record});
    }
    CProfile* p = GetCurrent();
    std::vector<uint8_t> plants;
    if (!profilesOnly && p && p->IsLoaded() && (image || library)) {
        MakeFolder(p->GetPlayerFolder());
        if (image) {
            p->SaveProgress(image);
            files.push_back(FileBlock{p->GetSavePath(), image, sizeof *image});
        }
        if (library) {
            plants = library->Bytes();
            files.push_back(FileBlock{p->GetDNAPath(), plants.data(), plants.size()});
        }
    }
    if (files.empty()) return !m_bListUnreadable;
    return WriteFilesAtomic(files) && !m_bListUnreadable;
}

std::vector<std::string> CProfileList::GetNames() const {
    std::vector<std::string> names;
    for (int n = 1; n <= kSlots && m_pSlots[n - 1]; n++) names.emplace_back(m_pSlots[n - 1]->GetName());
    return names;
}
