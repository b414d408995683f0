#include "saves/SaveJournal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "Platform.h"
#include "app/FileUtil.h"
#include "app/Utils.h"

namespace fs = std::filesystem;

namespace {

const char* const kHeader = "verdigrove save journal";
// A journal is a few lines; anything larger is not one of ours.
constexpr size_t kMaxJournalSize = 64 * 1024;

// A name the journal may hold: one or two components of letters, digits,
// '.', '-' and '_' below the per-user folder, so that a journal, whatever it
// says, only ever moves or removes what lies in that folder.
bool IsOwnName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    int parts = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        const std::string part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
        parts++;
        start = slash + 1;
    }
    return parts <= 2;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOfName(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// Names of this change's own: the time and the process, in hexadecimal.
std::string UniqueSuffix() {
    static unsigned counter = 0;
    char buf[48];
    snprintf(buf, sizeof buf, "%lx%x%x", static_cast<unsigned long>(time(nullptr)), static_cast<unsigned>(getpid()),
             counter++);
    return buf;
}

// ".player2.deleted-<hex>": what is left of a deleted player.
bool IsDeletedFolderName(const std::string& name) {
    const std::string mark = ".deleted-";
    const size_t at = name.find(mark);
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at + mark.size() >= name.size()) return false;
    for (size_t i = at + mark.size(); i < name.size(); i++)
        if (!isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return name.compare(1, 6, "player") == 0;
}

} // namespace

CSaveJournal::CSaveJournal(const std::string& userFolder) : m_sUserFolder(NormalizeSlashes(userFolder)) {}

std::string CSaveJournal::Full(const std::string& name) const { return JoinPath(m_sUserFolder, name); }

bool CSaveJournal::WritePlan(const CPlan& plan, std::string& error) {
    std::ostringstream out;
    out << kHeader << "\nat " << plan.at << "\n";
    for (const CStep& s : plan.steps) {
        if (s.remove)
            out << s.phase << " remove " << s.from << "\n";
        else
            out << s.phase << " move " << s.from << " " << s.to << "\n";
    }
    out << "end\n";
    const std::string text = out.str();
    return Platform_WriteFileAtomic(Full(kFileName), text.data(), text.size(), &error);
}

bool CSaveJournal::ReadPlan(CPlan& plan, std::string& error) const {
    std::string data;
    const int err = Platform_ReadRegularFile(Full(kFileName), data, kMaxJournalSize);
    if (err != 0) {
        error = strerror(err);
        return false;
    }
    std::istringstream in(data);
    std::string line;
    bool ended = false;
    if (!std::getline(in, line) || line != kHeader) {
        error = "not a journal of this game";
        return false;
    }
    if (!std::getline(in, line) || sscanf(line.c_str(), "at %d", &plan.at) != 1 || plan.at < 1 || plan.at > 3) {
        error = "no phase";
        return false;
    }
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        std::istringstream words(line);
        CStep s;
        std::string kind;
        words >> s.phase >> kind >> s.from;
        s.remove = kind == "remove";
        if (!s.remove) words >> s.to;
        std::string rest;
        const bool ok = (s.remove || kind == "move") && s.phase >= 1 && s.phase <= 3 && IsOwnName(s.from) &&
                        (s.remove ? s.to.empty() : IsOwnName(s.to)) && !(words >> rest);
        if (!ok) {
            error = "a step it cannot understand: \"" + line + "\"";
            return false;
        }
        plan.steps.push_back(s);
    }
    if (!ended) error = "it ends too soon";
    return ended;
}

bool CSaveJournal::Run(CPlan& plan, size_t* failed, std::string& error) {
    for (int phase = plan.at; phase <= 3; phase++) {
        std::set<std::string> folders = {m_sUserFolder};
        bool any = false;
        for (size_t i = 0; i < plan.steps.size(); i++) {
            const CStep& s = plan.steps[i];
            if (s.phase != phase) continue;
            any = true;
            if (s.remove) {
                // The player's data is already out of every player's place:
                // a folder that cannot go is only a hidden leftover, removed
                // at the next start.
                std::error_code ec;
                fs::remove_all(Full(s.from), ec);
                if (ec)
                    Log(2, "Save -- cannot remove %s: %s", Full(s.from).c_str(), ec.message().c_str());
                else
                    Platform_WriteStep("removed " + Full(s.from));
                continue;
            }
            // A step whose source is gone was done before a run was cut short.
            if (!Exists(Full(s.from))) continue;
            if (!Platform_Rename(Full(s.from), Full(s.to), &error)) {
                *failed = i;
                return false;
            }
            folders.insert(Full(FolderOfName(s.to)));
        }
        for (const std::string& f : folders) Platform_SyncFolder(f);
        if (phase == 1 && any) {
            // The folders are aside: from here on only moves into place are
            // left, and a restart must not take them for moves aside.
            plan.at = 2;
            if (!WritePlan(plan, error)) {
                plan.at = 1;
                *failed = plan.steps.size();
                return false;
            }
        }
    }
    return true;
}

bool CSaveJournal::Undo(const CPlan& plan, size_t failed) {
    for (size_t i = std::min(failed, plan.steps.size()); i-- > 0;) {
        const CStep& s = plan.steps[i];
        if (s.phase != 1 || s.remove || !Exists(Full(s.to))) continue;
        if (!Platform_Rename(Full(s.to), Full(s.from))) return false;
    }
    Platform_SyncFolder(m_sUserFolder);
    return true;
}

void CSaveJournal::RemoveJournal() {
    if (unlink(Full(kFileName).c_str()) == 0) Platform_WriteStep("removed " + Full(kFileName));
    Platform_SyncFolder(m_sUserFolder);
}

void CSaveJournal::RemoveDeletedFolders() {
    std::error_code ec;
    for (fs::directory_iterator it(m_sUserFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsDeletedFolderName(name)) continue;
        std::error_code rc;
        fs::remove_all(it->path(), rc);
    }
}

std::string CSaveJournal::OnDisk(const CPlan& plan, size_t failed) const {
    std::string done, left, aside;
    auto add = [](std::string& list, const std::string& what) { list += (list.empty() ? "" : ", ") + what; };
    for (size_t i = 0; i < plan.steps.size(); i++) {
        const CStep& s = plan.steps[i];
        if (s.remove) continue;
        const bool isDone = s.phase < plan.at || i < failed;
        if (s.phase == 1) {
            if (isDone && plan.at == 1) add(aside, s.from + " (as " + s.to + ")");
            continue;
        }
        add(isDone ? done : left, s.to);
    }
    std::string out;
    if (!aside.empty()) out = "moved aside: " + aside;
    if (!done.empty()) out += (out.empty() ? "" : "; ") + std::string("new: ") + done;
    if (!left.empty()) out += (out.empty() ? "" : "; ") + std::string("still as before: ") + left;
    return "on disk now, " + out;
}

bool CSaveJournal::Recover() {
    m_bPending = false;
    if (m_sUserFolder.empty()) return true;
    if (!Exists(Full(kFileName))) {
        RemoveDeletedFolders();
        return true;
    }
    CPlan plan;
    std::string error;
    if (!ReadPlan(plan, error)) {
        m_bPending = true;
        LogAndTell("Save -- cannot read %s (%s): what an earlier run left half done stays as it is, and nothing is "
                   "saved until it can be read",
                   Full(kFileName).c_str(), error.c_str());
        return false;
    }
    size_t failed = 0;
    if (!Run(plan, &failed, error)) {
        m_bPending = true;
        LogAndTell("Save -- cannot finish the save an earlier run left half done: %s; %s; nothing is saved until it "
                   "is finished (%s)",
                   error.c_str(), OnDisk(plan, failed).c_str(), Full(kFileName).c_str());
        return false;
    }
    RemoveJournal();
    Log(2, "Save -- the save an earlier run left half done is finished");
    RemoveDeletedFolders();
    return true;
}

CSaveJournal::EResult CSaveJournal::Apply(const CChange& change, std::string& report) {
    report.clear();
    if (m_sUserFolder.empty()) {
        report = "Save -- there is no per-user folder: nothing is saved";
        return kNothingChanged;
    }
    if (m_bPending && !Recover()) {
        report = "Save -- an earlier save is still half done (see above): nothing more is saved until it is finished";
        return kNothingChanged;
    }

    // What can be known to fail is refused before anything is written.
    std::set<std::string> vacated(change.removals.begin(), change.removals.end());
    for (const auto& m : change.moves) vacated.insert(m.first);
    std::string refused;
    for (const CFile& f : change.files)
        if (!IsOwnName(f.path) || IsFolder(Full(f.path))) refused = Full(f.path) + ": " + strerror(EISDIR);
    for (const auto& m : change.moves)
        if (!IsOwnName(m.first) || !IsOwnName(m.second) || (Exists(Full(m.second)) && !vacated.count(m.second)))
            refused = Full(m.second) + ": " + strerror(EEXIST);
    for (const std::string& r : change.removals)
        if (!IsOwnName(r)) refused = Full(r) + ": " + strerror(EINVAL);
    if (!refused.empty()) {
        report = "File -- cannot write " + refused + "; the old file is kept";
        return kNothingChanged;
    }

    std::string error;
    if (change.files.size() == 1 && change.moves.empty() && change.removals.empty()) {
        const CFile& f = change.files[0];
        if (Platform_WriteFileAtomic(Full(f.path), f.data, f.size, &error)) return kDone;
        report = "File -- cannot write " + error + "; the old file is kept";
        return kNothingChanged;
    }

    // Every new file in a temporary file first.
    std::vector<std::string> temps;
    auto dropTemps = [&] {
        for (const std::string& t : temps) unlink(t.c_str());
    };
    for (const CFile& f : change.files) {
        std::string tmp;
        if (!Platform_WriteTemporary(Full(f.path), f.data, f.size, &tmp, &error)) {
            dropTemps();
            report = "File -- cannot write " + error + "; the old file is kept" +
                     (change.files.size() > 1 ? ", and so is every other file of this save" : "");
            return kNothingChanged;
        }
        temps.push_back(tmp);
    }

    CPlan plan;
    const std::string id = UniqueSuffix();
    for (const std::string& r : change.removals) plan.steps.push_back({1, false, r, "." + r + ".deleted-" + id});
    for (const auto& m : change.moves) plan.steps.push_back({1, false, m.first, "." + m.first + ".moving-" + id});
    for (const auto& m : change.moves) plan.steps.push_back({2, false, "." + m.first + ".moving-" + id, m.second});
    for (size_t i = 0; i < change.files.size(); i++) {
        const std::string& path = change.files[i].path;
        const std::string folder = FolderOfName(path);
        const std::string tmpName = temps[i].substr(temps[i].rfind('/') + 1);
        plan.steps.push_back({2, false, folder.empty() ? tmpName : folder + "/" + tmpName, path});
    }
    for (const std::string& r : change.removals) plan.steps.push_back({3, true, "." + r + ".deleted-" + id, ""});
    plan.at = change.moves.empty() && change.removals.empty() ? 2 : 1;

    // The journal written is the change made.
    if (!WritePlan(plan, error)) {
        dropTemps();
        report = "File -- cannot write " + error + "; the old file is kept, and so is every file of this save";
        return kNothingChanged;
    }
    m_bPending = true;
    size_t failed = 0;
    if (!Run(plan, &failed, error)) {
        // Folders that only went aside go back, and the change is undone.
        if (plan.at == 1 && Undo(plan, failed)) {
            RemoveJournal();
            dropTemps();
            m_bPending = false;
            report = "Save -- cannot move " + error + ": nothing was changed";
            return kNothingChanged;
        }
        report = "Save -- cannot finish the save: " + error + "; " + OnDisk(plan, failed) +
                 "; the game finishes it when it starts next (" + Full(kFileName) + ")";
        return kUnfinished;
    }
    RemoveJournal();
    m_bPending = false;
    return kDone;
}
