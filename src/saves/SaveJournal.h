// The players' files changed as one: a save ("profiles.dat" and the current
// player's "save.dat" and "dna.dat") or a player's deletion (the player's
// folder removed, the later players' folders moved one number down, the new
// "profiles.dat") reaches the disk whole or not at all, even when the game is
// killed in the middle of it.
//
// How: every new file is written to a temporary file first; then the journal
// "save.journal" in the per-user folder is written, naming every rename and
// removal still to do (writing it is the moment the change counts as made);
// then the steps are done in order, and the journal is removed last. A start
// that finds a journal finishes its steps (Recover); one that finds only
// temporary files throws them away, and the old files stand. Player folders
// are first moved aside to names of their own, then into place, so that no
// step ever has to guess whether a folder name already holds the new player.
// The profile list owns the one journal of its per-user folder.
//
// The per-user folder is something players copy, back up and share, so a
// journal found in it is not trusted: every step acts inside that folder
// only (opened once, each step relative to it, no link followed on a step's
// way: the journal, the players' folders, the temporary files), and a
// journal is carried out only when the whole of it is one the game writes
// (a save: one player's files and the list, each from its temporary file;
// a deletion: "player<n>" aside to ".player<n>.deleted-<id>", every later
// player aside to ".player<k>.moving-<id>" and into "player<k-1>", the new
// list, the removal of the deleted one) and the folder is as its steps
// leave it at a moment a run can be cut short at, checked before any step.
// A journal that is not is left as it is and nothing it names is touched;
// hidden players' folders no journal names are never removed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CSaveJournal {
public:
    static constexpr const char* kFileName = "save.journal";

    // One file of a change: its place in the per-user folder ("profiles.dat",
    // "player1/save.dat") and its new content.
    struct CFile {
        std::string path;
        const void* data = nullptr;
        size_t size = 0;
    };
    // Folders are the per-user folder's own ("player2"), moved or removed
    // with everything in them.
    struct CChange {
        std::vector<CFile> files;
        std::vector<std::pair<std::string, std::string>> moves; // from, to
        std::vector<std::string> removals;
    };
    enum EResult {
        kDone,           // the whole change is on disk
        kNothingChanged, // every old file and folder is as it was
        kUnfinished,     // made, but not all on disk yet: the next Recover (or start) finishes it
    };

    explicit CSaveJournal(const std::string& userFolder);

    // Finishes a change a run cut short (the journal's steps), then names
    // the hidden players' folders that are left (kept). True when nothing
    // is left half done; false (told in the log and on standard error) when a
    // journal is there that cannot be read, carried out or finished: nothing
    // is saved then until it can be (IsPending), and the temporary files it
    // names stay.
    bool Recover();
    // Removes the temporary files writes cut short left in the per-user
    // folder and in the players' folders (a folder that is a link is left).
    void RemoveStaleTemporaries();
    bool IsPending() const { return m_bPending; }

    // Makes the change. With one file and no folders it is a plain write
    // through a temporary file. report says, for the player, what failed and
    // what is on disk now (empty when done).
    EResult Apply(const CChange& change, std::string& report);

private:
    struct CStep {
        int phase = 0;       // 1 folders aside, 2 into place, 3 removals
        bool remove = false; // else a rename of from to to
        std::string from, to;
    };
    struct CPlan {
        int at = 1; // the first phase not known to be done
        std::vector<CStep> steps;
    };

    // The journal the game writes for a change: the folders aside (the
    // removed one first), the moved ones into place, then the files (from
    // their temporary files), then the removals. id names the hidden folders.
    static CPlan MakePlan(const std::vector<std::string>& removals,
                          const std::vector<std::pair<std::string, std::string>>& moves,
                          const std::vector<std::pair<std::string, std::string>>& files, const std::string& id);
    std::string Full(const std::string& name) const;
    // The per-user folder, opened; -1 when it cannot be.
    int OpenUserFolder() const;
    bool WritePlan(int folder, const CPlan& plan, std::string& error);
    bool ReadPlan(int folder, CPlan& plan, std::string& error) const;
    // Why the plan is not one a save or a deletion writes, or why the files
    // it names may not be touched; "" when it may be carried out.
    std::string Refusal(int folder, const CPlan& plan) const;
    // Why the plan as a whole is not the one MakePlan writes for its change:
    // a save of one player's files and the list, or the deletion of one
    // player with every later player one number down; "" when it is.
    static std::string ShapeFault(const CPlan& plan);
    // Why the folder is not as the plan's steps leave it at any point a run
    // can stop at (every later player's folder, the hidden folders, the
    // temporary files); "" when it is.
    static std::string StateFault(int folder, const CPlan& plan);
    // Does the steps of the plan from its phase on; the first that fails
    // stops it (its index in *failed, the reason in error).
    bool Run(int folder, CPlan& plan, size_t* failed, std::string& error);
    // Phase 1 steps done before failed, undone in reverse order. The steps
    // still done: 0 when all were undone.
    size_t Undo(int folder, const CPlan& plan, size_t failed);
    void RemoveJournal(int folder);
    // Names the hidden players' folders no journal accounts for (they are
    // kept) in the log and on standard error.
    void TellHiddenFolders(int folder) const;
    // What is on disk once the first done steps of the plan are done: for a
    // save, which files are new and which still as before; for a deletion,
    // which players' folders are in their places and which hidden, and
    // which list is there.
    std::string OnDisk(int folder, const CPlan& plan, size_t done) const;

    std::string m_szUserFolder;
    bool m_bPending = false;
};
