#include "saves/SaveJournal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform.h"
#include "app/FileUtil.h"
#include "app/Utils.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"

namespace {

const char* const kHeader = "verdigrove save journal";
// A journal is a few lines; anything larger is not one of ours.
constexpr size_t kMaxJournalSize = 64 * 1024;
constexpr int kPlayers = CProfileList::kSlots;
const char* const kDeleted = "deleted";
const char* const kMoving = "moving";

// A descriptor of its own, closed when it goes.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : m_nFd(fd) {}
    ~CDescriptor() {
        if (m_nFd >= 0) close(m_nFd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_nFd; }

private:
    int m_nFd;
};

// A name the journal may hold: one or two components of letters, digits,
// '.', '-' and '_' below the per-user folder.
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

std::string FolderOfName(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

std::string BaseOfName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// Names of this change's own: the time and the process, in hexadecimal.
std::string UniqueSuffix() {
    static unsigned counter = 0;
    char buf[48];
    snprintf(buf, sizeof buf, "%lx%x%x", static_cast<unsigned long>(time(nullptr)), static_cast<unsigned>(getpid()),
             counter++);
    return buf;
}

// n of "player<n>" (1..10, written as the game writes it); else 0.
int PlayerNumber(const std::string& name) {
    for (int n = 1; n <= kPlayers; n++)
        if (name == CProfileBase::FolderName(n)) return n;
    return 0;
}

// n of ".player<n>.<kind>-<id>", the id hexadecimal (into *id); else 0.
int HiddenPlayer(const std::string& name, const char* kind, std::string* id = nullptr) {
    const std::string mark = std::string(".") + kind + "-";
    const size_t at = name.find(mark, 1);
    if (name.empty() || name[0] != '.' || at == std::string::npos) return 0;
    const int n = PlayerNumber(name.substr(1, at - 1));
    const std::string rest = name.substr(at + mark.size());
    if (n == 0 || rest.empty() || rest.size() > 40) return 0;
    for (char c : rest)
        if (!isxdigit(static_cast<unsigned char>(c))) return 0;
    if (id) *id = rest;
    return n;
}

std::string HiddenName(const std::string& folder, const char* kind, const std::string& id) {
    return "." + folder + "." + kind + "-" + id;
}

// A file a save puts in place: the list, or a player's game or plants (the
// player's number in *player, 0 for the list).
bool IsSavedFile(const std::string& name, int* player) {
    *player = 0;
    if (name == CProfileList::kListFile) return true;
    const std::string base = BaseOfName(name);
    *player = PlayerNumber(FolderOfName(name));
    return *player != 0 && (base == CProfile::kSaveFile || base == CProfile::kPlantFile);
}

// What lies at the name in the open folder (never through a link at its
// end): 0 when nothing does, else its type bits.
mode_t TypeAt(int folder, const std::string& name) {
    struct stat st;
    return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? (st.st_mode & S_IFMT) : 0;
}

std::string TypeText(mode_t type) {
    if (type == S_IFLNK) return "is a symbolic link";
    if (type == S_IFDIR) return "is a folder";
    if (type == S_IFIFO) return "is a pipe";
    return "is not a regular file";
}

// A folder of the open folder, opened without following a link.
int OpenFolderIn(int folder, const std::string& name) {
    if (name.empty()) return dup(folder);
    return openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Renames within the open folder, never over what is there.
int RenameNoReplace(int folder, const std::string& from, const std::string& to) {
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot promise it: checked, then renamed.
    if (TypeAt(folder, to) != 0) return EEXIST;
    return renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

// Removes the folder of that name in the open folder with everything in it;
// no link is followed (a link inside goes as a link). 0, or why it failed.
int RemoveTree(int parent, const std::string& name) {
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int err = errno;
        close(fd);
        return err;
    }
    std::vector<std::string> entries;
    while (dirent* e = readdir(dir))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) entries.emplace_back(e->d_name);
    int err = 0;
    for (const std::string& entry : entries) {
        const int e =
            TypeAt(fd, entry) == S_IFDIR ? RemoveTree(fd, entry) : (unlinkat(fd, entry.c_str(), 0) == 0 ? 0 : errno);
        if (e && !err) err = e;
    }
    closedir(dir);
    if (err) return err;
    return unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Writes the block in place of the file (a name of the open folder, in it or
// in one of its folders) through a temporary file; shown is its path.
bool PutFile(int folder, const std::string& name, const std::string& shown, const void* data, size_t size,
             std::string& error) {
    const CDescriptor in(OpenFolderIn(folder, FolderOfName(name)));
    if (in.Get() < 0) {
        error = shown + ": " + strerror(errno);
        return false;
    }
    const std::string base = BaseOfName(name);
    std::string tmp;
    if (!Platform_WriteTemporaryIn(in.Get(), base, shown, data, size, &tmp, &error)) return false;
    if (renameat(in.Get(), tmp.c_str(), in.Get(), base.c_str()) != 0) {
        error = shown + ": " + strerror(errno);
        unlinkat(in.Get(), tmp.c_str(), 0);
        return false;
    }
    Platform_WriteStep("renamed " + shown + tmp.substr(base.size()) + " to " + shown);
    fsync(in.Get());
    return true;
}

// Where a file a save puts in place comes in the order the game writes
// them: the list, the player's game, the player's plants.
int FileRank(const std::string& target) {
    if (target == CProfileList::kListFile) return 0;
    return BaseOfName(target) == CProfile::kSaveFile ? 1 : 2;
}

// The hidden folders of players in the open folder: ".player<n>.deleted-<id>"
// and ".player<n>.moving-<id>", in name order.
std::vector<std::string> HiddenFolders(int folder) {
    std::vector<std::string> names;
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : fdopendir(listed);
    if (!dir) {
        if (listed >= 0) close(listed);
        return names;
    }
    while (dirent* e = readdir(dir))
        if (HiddenPlayer(e->d_name, kDeleted) || HiddenPlayer(e->d_name, kMoving)) names.emplace_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Listed(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

} // namespace

CSaveJournal::CSaveJournal(const std::string& userFolder) : m_szUserFolder(NormalizeSlashes(userFolder)) {}

CSaveJournal::CPlan CSaveJournal::MakePlan(const std::vector<std::string>& removals,
                                           const std::vector<std::pair<std::string, std::string>>& moves,
                                           const std::vector<std::pair<std::string, std::string>>& files,
                                           const std::string& id) {
    CPlan plan;
    for (const std::string& r : removals) plan.steps.push_back({1, false, r, HiddenName(r, kDeleted, id)});
    for (const auto& m : moves) plan.steps.push_back({1, false, m.first, HiddenName(m.first, kMoving, id)});
    for (const auto& m : moves) plan.steps.push_back({2, false, HiddenName(m.first, kMoving, id), m.second});
    for (const auto& f : files) plan.steps.push_back({2, false, f.first, f.second});
    for (const std::string& r : removals) plan.steps.push_back({3, true, HiddenName(r, kDeleted, id), ""});
    plan.at = moves.empty() && removals.empty() ? 2 : 1;
    return plan;
}

std::string CSaveJournal::Full(const std::string& name) const { return JoinPath(m_szUserFolder, name); }

int CSaveJournal::OpenUserFolder() const {
    // The folder itself may be a link (the player chose where it lies);
    // nothing below it is followed.
    return open(m_szUserFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool CSaveJournal::WritePlan(int folder, const CPlan& plan, std::string& error) {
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
    return PutFile(folder, kFileName, Full(kFileName), text.data(), text.size(), error);
}

bool CSaveJournal::ReadPlan(int folder, CPlan& plan, std::string& error) const {
    std::string data;
    const int err = Platform_ReadRegularFileIn(folder, kFileName, data, kMaxJournalSize);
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

std::string CSaveJournal::Refusal(int folder, const CPlan& plan) const {
    // The shapes: what Apply writes, and nothing else.
    std::string id;
    std::set<std::string> sources, targets, aside, movedIn, removed;
    std::set<int> filePlayers, moving;
    int deleted = 0, lastPhase = 1, lists = 0;
    auto sameId = [&id](const std::string& stepId) {
        if (id.empty()) id = stepId;
        return id == stepId;
    };
    for (const CStep& s : plan.steps) {
        const std::string line =
            std::to_string(s.phase) + (s.remove ? " remove " + s.from : " move " + s.from + " " + s.to);
        std::string stepId;
        int n = 0, player = 0;
        bool ok = false;
        const bool fresh =
            s.phase >= lastPhase && sources.insert(s.from).second && (s.remove || targets.insert(s.to).second);
        lastPhase = s.phase;
        if (!fresh) {
            // Steps out of order, or two of them on one name.
        } else if (s.remove) {
            ok = s.phase == 3 && HiddenPlayer(s.from, kDeleted, &stepId) && aside.count(s.from) && sameId(stepId);
            removed.insert(s.from);
        } else if (s.phase == 2 && IsSavedFile(s.to, &player) && Platform_IsTemporaryOf(s.from, s.to)) {
            ok = true;
            if (player) filePlayers.insert(player);
            lists += player == 0;
        } else if (s.phase == 1 && (n = PlayerNumber(s.from)) != 0) {
            if (HiddenPlayer(s.to, kDeleted, &stepId) == n) {
                ok = deleted == 0 && sameId(stepId);
                deleted = n;
            } else {
                ok = HiddenPlayer(s.to, kMoving, &stepId) == n && n > 1 && sameId(stepId);
                moving.insert(n);
            }
            aside.insert(s.to);
        } else if (s.phase == 2 && (n = HiddenPlayer(s.from, kMoving, &stepId)) != 0) {
            ok = aside.count(s.from) && PlayerNumber(s.to) == n - 1 && sameId(stepId);
            movedIn.insert(s.from);
        }
        if (!ok) return "a step no save or deletion of this game writes: \"" + line + "\"";
    }
    const bool folders = !aside.empty();
    if (plan.at > 2 || (!folders && plan.at != 2)) return "a phase no save or deletion of this game writes";
    if (filePlayers.size() > 1) return "it puts the files of more than one player in place";
    if (folders) {
        // A deletion: one player's folder removed, later ones one number
        // down, each folder put aside brought back or removed, the new list.
        for (const std::string& a : aside)
            if (!movedIn.count(a) && !removed.count(a)) return "it leaves " + a + " aside";
        if (!filePlayers.empty() || lists != 1) return "a deletion of this game writes the new list and no other file";
        if (deleted && !moving.empty() && *moving.begin() <= deleted) return "it moves a player before the deleted one";
    }

    // On disk: every step acts on what it should, through no link.
    for (const CStep& s : plan.steps) {
        if (s.phase < plan.at) continue;
        int player = 0;
        const bool file = !s.remove && IsSavedFile(s.to, &player);
        const std::string folderName = file ? FolderOfName(s.to) : std::string();
        if (!folderName.empty()) {
            const mode_t type = TypeAt(folder, folderName);
            if (type != 0 && type != S_IFDIR) return folderName + " " + TypeText(type);
            if (type == 0) continue; // nothing of this step is there: it was done
        }
        const mode_t from = TypeAt(folder, s.from);
        if (from != 0 && from != (file ? S_IFREG : S_IFDIR)) return s.from + " " + TypeText(from);
        if (!s.remove && !file && TypeAt(folder, s.to) == S_IFLNK) return s.to + " " + TypeText(S_IFLNK);
    }
    const std::string shape = ShapeFault(plan);
    return shape.empty() ? StateFault(folder, plan) : shape;
}

std::string CSaveJournal::ShapeFault(const CPlan& plan) {
    // The change the journal stands for, and the journal the game writes
    // for it: the two must be the same, step for step.
    std::vector<std::string> removals;
    std::vector<std::pair<std::string, std::string>> moves, files;
    std::string id;
    for (const CStep& s : plan.steps) {
        if (s.phase == 1) HiddenPlayer(s.to, HiddenPlayer(s.to, kDeleted) ? kDeleted : kMoving, &id);
        if (s.phase == 1 && HiddenPlayer(s.to, kDeleted))
            removals.push_back(s.from);
        else if (s.phase == 1)
            moves.emplace_back(s.from, CProfileBase::FolderName(PlayerNumber(s.from) - 1));
        else if (s.phase == 2 && !HiddenPlayer(s.from, kMoving))
            files.emplace_back(s.from, s.to);
    }
    const std::string order = "its steps are not those the game writes, or not in their order";
    if (removals.empty() && moves.empty()) {
        // A save: two or three files of one player and the list, the list
        // first, then the game, then the plants.
        if (files.size() < 2) return "a save of this game puts at least two files in place";
        for (size_t i = 1; i < files.size(); i++)
            if (FileRank(files[i - 1].second) >= FileRank(files[i].second)) return order;
    } else {
        // A deletion: one player's folder removed, every later player one
        // number down, in order, and the new list.
        if (removals.size() != 1) return "it moves players down but deletes none";
        const int deleted = PlayerNumber(removals[0]);
        for (size_t i = 0; i < moves.size(); i++)
            if (PlayerNumber(moves[i].first) != deleted + 1 + int(i))
                return "it does not move " + CProfileBase::FolderName(deleted + 1 + int(i)) +
                       " down, and a deletion of this game moves every player after the deleted one";
    }
    CPlan made = MakePlan(removals, moves, files, id);
    if (made.steps.size() != plan.steps.size()) return order;
    for (size_t i = 0; i < made.steps.size(); i++) {
        const CStep &a = made.steps[i], &b = plan.steps[i];
        if (a.phase != b.phase || a.remove != b.remove || a.from != b.from || a.to != b.to) return order;
    }
    return "";
}

std::string CSaveJournal::StateFault(int folder, const CPlan& plan) {
    // What each name the journal acts on holds (0: nothing) before its first
    // step; the folders of the players of a deletion from the deleted one on.
    std::vector<std::pair<std::string, mode_t>> start;
    int deleted = 0, last = 0;
    for (const CStep& s : plan.steps) {
        if (s.phase == 1) {
            const int n = PlayerNumber(s.from);
            if (!deleted) deleted = n;
            last = n;
            start.emplace_back(s.to, 0);
        } else if (s.phase == 2 && !HiddenPlayer(s.from, kMoving)) {
            start.emplace_back(s.from, S_IFREG);
        }
    }
    if (deleted) {
        for (int n = last + 1; n <= kPlayers; n++)
            if (TypeAt(folder, CProfileBase::FolderName(n)) != 0)
                return "it leaves " + CProfileBase::FolderName(n) +
                       " where it is, and a deletion of this game moves every later player down";
        for (int n = deleted; n <= kPlayers; n++)
            start.emplace_back(CProfileBase::FolderName(n), n <= last ? S_IFDIR : 0);
    }
    std::vector<mode_t> found;
    for (const auto& name : start) found.push_back(TypeAt(folder, name.first));

    // The folder must be as the steps leave it at some point a run can stop
    // at: phase 1 partly done ("at 1"), or all of it and phase 2 partly.
    size_t firstOfPhase2 = 0;
    while (firstOfPhase2 < plan.steps.size() && plan.steps[firstOfPhase2].phase == 1) firstOfPhase2++;
    const size_t lo = plan.at == 1 ? 0 : firstOfPhase2, hi = plan.at == 1 ? firstOfPhase2 : plan.steps.size();
    std::map<std::string, mode_t> expected;
    for (const auto& name : start) expected[name.first] = name.second;
    std::string closest;
    size_t fewest = SIZE_MAX;
    for (size_t done = 0; done <= hi; done++) {
        if (done > 0) {
            const CStep& s = plan.steps[done - 1];
            if (!s.remove && expected.count(s.to) && expected.count(s.from)) expected[s.to] = expected[s.from];
            expected[s.from] = 0;
        }
        if (done < lo) continue;
        size_t wrong = 0;
        std::string first;
        for (size_t i = 0; i < start.size(); i++) {
            const mode_t want = expected[start[i].first], have = found[i];
            if (want == have) continue;
            if (wrong++ == 0)
                first = start[i].first + (have == 0 ? " is missing" : want == 0 ? " is there" : " " + TypeText(have));
        }
        if (wrong == 0) return "";
        if (wrong < fewest) {
            fewest = wrong;
            closest = first;
        }
    }
    return "the folder is not as any of its steps leaves it: " + closest;
}

bool CSaveJournal::Run(int folder, CPlan& plan, size_t* failed, std::string& error) {
    for (int phase = plan.at; phase <= 3; phase++) {
        std::set<std::string> synced;
        bool any = false;
        for (size_t i = 0; i < plan.steps.size(); i++) {
            const CStep& s = plan.steps[i];
            if (s.phase != phase) continue;
            any = true;
            if (s.remove) {
                // The player's data is already out of every player's place:
                // a folder that cannot go is only a hidden leftover, removed
                // at the next start.
                const int err = RemoveTree(folder, s.from);
                if (err)
                    Log(2, "Save -- cannot remove %s: %s", Full(s.from).c_str(), strerror(err));
                else
                    Platform_WriteStep("removed " + Full(s.from));
                continue;
            }
            // A player's folder aside or into place, else a file into place
            // (in the user folder or in a player's folder).
            const bool isFolder = s.phase == 1 || HiddenPlayer(s.from, kMoving);
            const std::string in = isFolder ? std::string() : FolderOfName(s.to);
            const CDescriptor at(OpenFolderIn(folder, in));
            int err = at.Get() < 0 ? errno : 0;
            const std::string from = BaseOfName(s.from), to = BaseOfName(s.to);
            const mode_t type = err ? 0 : TypeAt(at.Get(), from);
            // A step whose source is gone was done before a run was cut short.
            if ((err == ENOENT && !in.empty()) || (!err && type == 0)) continue;
            if (!err && type != (isFolder ? S_IFDIR : S_IFREG)) err = type == S_IFLNK ? ELOOP : EINVAL;
            // Files replace the old ones; folders only ever go to free names.
            if (!err)
                err = isFolder ? RenameNoReplace(at.Get(), from, to)
                               : (renameat(at.Get(), from.c_str(), at.Get(), to.c_str()) == 0 ? 0 : errno);
            if (err) {
                error = Full(s.to) + ": " + strerror(err);
                *failed = i;
                return false;
            }
            Platform_WriteStep("renamed " + Full(s.from) + " to " + Full(s.to));
            if (!in.empty() && synced.insert(in).second) fsync(at.Get());
        }
        fsync(folder);
        if (phase == 1 && any) {
            // The folders are aside: from here on only moves into place are
            // left, and a restart must not take them for moves aside.
            plan.at = 2;
            if (!WritePlan(folder, plan, error)) {
                plan.at = 1;
                *failed = 0;
                while (*failed < plan.steps.size() && plan.steps[*failed].phase == 1) ++*failed;
                return false;
            }
        }
    }
    return true;
}

size_t CSaveJournal::Undo(int folder, const CPlan& plan, size_t failed) {
    for (size_t i = std::min(failed, plan.steps.size()); i-- > 0;) {
        const CStep& s = plan.steps[i];
        if (s.phase != 1 || s.remove || TypeAt(folder, s.to) != S_IFDIR) continue;
        if (RenameNoReplace(folder, s.to, s.from) != 0) {
            fsync(folder);
            return i + 1;
        }
        Platform_WriteStep("renamed " + Full(s.to) + " to " + Full(s.from));
    }
    fsync(folder);
    return 0;
}

void CSaveJournal::RemoveJournal(int folder) {
    if (unlinkat(folder, kFileName, 0) == 0) Platform_WriteStep("removed " + Full(kFileName));
    fsync(folder);
}

void CSaveJournal::TellHiddenFolders(int folder) const {
    // Without a journal of the game's own that names them they are nobody's
    // to remove: a player's game may be in one.
    const std::vector<std::string> hidden = HiddenFolders(folder);
    if (hidden.empty()) return;
    LogAndTell("Save -- %s holds %s, put aside by a deletion that no journal names: %s kept as %s, and nothing in "
               "%s is removed",
               m_szUserFolder.c_str(), Listed(hidden).c_str(), hidden.size() > 1 ? "they are" : "it is",
               hidden.size() > 1 ? "they are" : "it is", hidden.size() > 1 ? "them" : "it");
}

void CSaveJournal::RemoveStaleTemporaries() {
    if (m_szUserFolder.empty()) return;
    const CDescriptor folder(OpenUserFolder());
    if (folder.Get() < 0) return;
    Platform_RemoveStaleTemporariesIn(folder.Get(), {CProfileList::kListFile, kFileName});
    for (int n = 1; n <= kPlayers; n++) {
        const CDescriptor player(OpenFolderIn(folder.Get(), CProfileBase::FolderName(n)));
        if (player.Get() >= 0)
            Platform_RemoveStaleTemporariesIn(player.Get(), {CProfile::kSaveFile, CProfile::kPlantFile});
    }
}

std::string CSaveJournal::OnDisk(int folder, const CPlan& plan, size_t done) const {
    int deleted = 0;
    for (const CStep& s : plan.steps)
        if (s.phase == 1 && !deleted) deleted = PlayerNumber(s.from);
    if (!deleted) {
        // A save: which files are new and which still the old ones.
        std::vector<std::string> now, before;
        for (size_t i = 0; i < plan.steps.size(); i++)
            if (!plan.steps[i].remove) (i < done ? now : before).push_back(plan.steps[i].to);
        std::string out;
        if (!now.empty()) out = "new: " + Listed(now);
        if (!before.empty()) out += (out.empty() ? "" : "; ") + std::string("still as before: ") + Listed(before);
        return "on disk now, " + out;
    }
    // A deletion: where each player's folder is after the steps done.
    std::map<int, std::string> at;
    for (const CStep& s : plan.steps)
        if (s.phase == 1) at[PlayerNumber(s.from)] = s.from;
    bool newList = false;
    for (size_t i = 0; i < done && i < plan.steps.size(); i++) {
        const CStep& s = plan.steps[i];
        if (!s.remove && s.to == CProfileList::kListFile) newList = true;
        for (auto& [n, place] : at)
            if (place == s.from) place = s.remove ? std::string() : s.to;
    }
    std::vector<std::string> inPlace, hidden;
    for (int n = 1; n < deleted; n++)
        if (TypeAt(folder, CProfileBase::FolderName(n)) == S_IFDIR) inPlace.push_back(CProfileBase::FolderName(n));
    for (const auto& [n, place] : at) {
        const std::string who = (n == deleted ? "the deleted " : "") + CProfileBase::FolderName(n);
        if (place.empty())
            hidden.push_back(who + " (removed)");
        else if (place[0] == '.')
            hidden.push_back(who + " (as " + place + ")");
        else
            inPlace.push_back(place == CProfileBase::FolderName(n) ? place : place + " (was " + who + ")");
    }
    std::string out = "on disk now, in their places: " + (inPlace.empty() ? std::string("none") : Listed(inPlace));
    if (!hidden.empty()) out += "; in hidden folders: " + Listed(hidden);
    return out + (newList ? "; profiles.dat is the new list" : "; profiles.dat is still the old list");
}

bool CSaveJournal::Recover() {
    m_bPending = false;
    if (m_szUserFolder.empty()) return true;
    const CDescriptor folder(OpenUserFolder());
    if (folder.Get() < 0) return true; // no folder: nothing was begun in it
    const mode_t type = TypeAt(folder.Get(), kFileName);
    if (type == 0) {
        TellHiddenFolders(folder.Get());
        return true;
    }
    CPlan plan;
    std::string error;
    // A link or a pipe in the journal's place is not one of ours.
    std::string refused = type == S_IFREG ? std::string() : std::string("it ") + TypeText(type);
    if (refused.empty() && !ReadPlan(folder.Get(), plan, error)) {
        m_bPending = true;
        LogAndTell("Save -- cannot read %s (%s): what an earlier run left half done stays as it is, and nothing is "
                   "saved until it can be read",
                   Full(kFileName).c_str(), error.c_str());
        return false;
    }
    if (refused.empty()) refused = Refusal(folder.Get(), plan);
    if (!refused.empty()) {
        m_bPending = true;
        const std::vector<std::string> hidden = HiddenFolders(folder.Get());
        const std::string aside = hidden.empty() ? std::string() : "; put aside: " + Listed(hidden);
        LogAndTell("Save -- will not carry out %s: %s; it stays as it is, no file or folder it names is touched, and "
                   "nothing is saved until it is gone%s",
                   Full(kFileName).c_str(), refused.c_str(), aside.c_str());
        return false;
    }
    size_t failed = 0;
    if (!Run(folder.Get(), plan, &failed, error)) {
        m_bPending = true;
        LogAndTell("Save -- cannot finish the save an earlier run left half done: %s; %s; nothing is saved until it "
                   "is finished (%s)",
                   error.c_str(), OnDisk(folder.Get(), plan, failed).c_str(), Full(kFileName).c_str());
        return false;
    }
    RemoveJournal(folder.Get());
    Log(2, "Save -- the save an earlier run left half done is finished");
    TellHiddenFolders(folder.Get());
    return true;
}

CSaveJournal::EResult CSaveJournal::Apply(const CChange& change, std::string& report) {
    report.clear();
    if (m_szUserFolder.empty()) {
        report = "Save -- there is no per-user folder: nothing is saved";
        return kNothingChanged;
    }
    if (m_bPending && !Recover()) {
        report = "Save -- an earlier save is still half done (see above): nothing more is saved until it is finished";
        return kNothingChanged;
    }
    const CDescriptor folder(OpenUserFolder());
    if (folder.Get() < 0) {
        const std::string what = change.files.empty() ? m_szUserFolder : Full(change.files[0].path);
        report = "File -- cannot write " + what + ": " + strerror(errno) + "; the old file is kept";
        return kNothingChanged;
    }

    // What can be known to fail is refused before anything is written; no
    // step goes through a link.
    std::set<std::string> vacated(change.removals.begin(), change.removals.end());
    for (const auto& m : change.moves) vacated.insert(m.first);
    auto linked = [&](const std::string& name) { return TypeAt(folder.Get(), name) == S_IFLNK; };
    std::string refused;
    for (const CFile& f : change.files) {
        if (!IsOwnName(f.path) || TypeAt(folder.Get(), f.path) == S_IFDIR)
            refused = Full(f.path) + ": " + strerror(EISDIR);
        else if (!FolderOfName(f.path).empty() && linked(FolderOfName(f.path)))
            refused = Full(f.path) + ": " + FolderOfName(f.path) + " " + TypeText(S_IFLNK);
    }
    for (const auto& m : change.moves)
        if (!IsOwnName(m.first) || !IsOwnName(m.second) || (TypeAt(folder.Get(), m.second) && !vacated.count(m.second)))
            refused = Full(m.second) + ": " + strerror(EEXIST);
        else if (linked(m.first))
            refused = Full(m.first) + ": " + TypeText(S_IFLNK);
    for (const std::string& r : change.removals)
        if (!IsOwnName(r))
            refused = Full(r) + ": " + strerror(EINVAL);
        else if (linked(r))
            refused = Full(r) + ": " + TypeText(S_IFLNK);
    if (!refused.empty()) {
        report = "File -- cannot write " + refused + "; the old file is kept";
        return kNothingChanged;
    }

    std::string error;
    if (change.files.size() == 1 && change.moves.empty() && change.removals.empty()) {
        const CFile& f = change.files[0];
        if (PutFile(folder.Get(), f.path, Full(f.path), f.data, f.size, error)) return kDone;
        report = "File -- cannot write " + error + "; the old file is kept";
        return kNothingChanged;
    }

    // Every new file in a temporary file first (names of the user folder).
    std::vector<std::string> temps;
    auto dropTemps = [&] {
        for (const std::string& t : temps) unlinkat(folder.Get(), t.c_str(), 0);
    };
    for (const CFile& f : change.files) {
        const std::string in = FolderOfName(f.path);
        const CDescriptor at(OpenFolderIn(folder.Get(), in));
        std::string tmp;
        if (at.Get() < 0) error = Full(f.path) + ": " + strerror(errno);
        if (at.Get() < 0 ||
            !Platform_WriteTemporaryIn(at.Get(), BaseOfName(f.path), Full(f.path), f.data, f.size, &tmp, &error)) {
            dropTemps();
            report = "File -- cannot write " + error + "; the old file is kept" +
                     (change.files.size() > 1 ? ", and so is every other file of this save" : "");
            return kNothingChanged;
        }
        temps.push_back(in.empty() ? tmp : in + "/" + tmp);
    }

    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < change.files.size(); i++) files.emplace_back(temps[i], change.files[i].path);
    CPlan plan = MakePlan(change.removals, change.moves, files, UniqueSuffix());

    // The journal written is the change made.
    if (!WritePlan(folder.Get(), plan, error)) {
        dropTemps();
        report = "File -- cannot write " + error + "; the old file is kept, and so is every file of this save";
        return kNothingChanged;
    }
    m_bPending = true;
    size_t failed = 0;
    if (!Run(folder.Get(), plan, &failed, error)) {
        // Folders that only went aside go back, and the change is undone.
        if (plan.at == 1) failed = Undo(folder.Get(), plan, failed);
        if (plan.at == 1 && failed == 0) {
            RemoveJournal(folder.Get());
            dropTemps();
            m_bPending = false;
            report = "Save -- cannot move " + error + ": nothing was changed";
            return kNothingChanged;
        }
        report = "Save -- cannot finish the save: " + error + "; " + OnDisk(folder.Get(), plan, failed) +
                 "; the game finishes it when it starts next (" + Full(kFileName) + ")";
        return kUnfinished;
    }
    RemoveJournal(folder.Get());
    m_bPending = false;
    return kDone;
}
