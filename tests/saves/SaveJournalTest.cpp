// A save and a player's deletion are each one change on disk: a writer
// stopped after any one of its writes and renames (a child process killed
// there, as a power cut would stop it) leaves, at the next start, every
// player with the whole old state or the whole new one, each player's game
// in the player's own folder. A step that fails in the middle is told with
// what is on disk, and the next start finishes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "AppTestUtil.h"
#include "plants/DNATable.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"
#include "saves/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFinished = 0; // the child's status when its writer ran to the end
constexpr int kStopped = 42; // ... when it was stopped at the step asked for

// Runs body in a child process whose writer is stopped right after its
// step-th write or rename (_exit, so nothing is tidied up). The child's
// status: kStopped or kFinished (or another number for a failure of its own).
int RunStoppedAfter(int step, const std::function<bool()>& body) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int steps = 0;
        Platform_SetWriteStepHook([&](const std::string&) {
            if (++steps == step) _exit(kStopped);
        });
        _exit(body() ? kFinished : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "player1" .. of a user folder, and a file in it.
std::string In(const std::string& user, int n, const char* file) {
    return user + "/player" + std::to_string(n) + "/" + file;
}

// Every file and folder in the user folder, but the engine's log.
std::vector<std::string> Entries(const std::string& user) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(user)) {
        const std::string rel = fs::relative(e.path(), user).string();
        if (rel != "test.log") out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class SaveJournal : public ::testing::Test {
protected:
    std::string User() const { return engine.user.Path(); }
    // A copy of the prepared folder to run one stop in.
    std::string Fresh(const std::string& name) {
        const std::string dir = User() + "/" + name;
        fs::remove_all(dir);
        fs::copy(User() + "/start", dir, fs::copy_options::recursive);
        return dir;
    }
    // Runs the writer once for every step it takes, stopped right after that
    // step, each time in a fresh copy of the prepared folder, then starts
    // again there (LoadList) and hands the folder to check (finished: the
    // writer ran to its end). Answers how many stops were made.
    int StopAtEveryStep(const std::function<bool(const std::string& user)>& writer,
                        const std::function<void(const std::string& user, bool finished)>& check) {
        for (int step = 1;; step++) {
            SCOPED_TRACE("stopped after step " + std::to_string(step));
            const std::string user = Fresh("run");
            const int status = RunStoppedAfter(step, [&] { return writer(user); });
            EXPECT_TRUE(status == kStopped || status == kFinished) << status;
            {
                CProfileList next(user);
                next.LoadList();
            }
            check(user, status != kStopped);
            if (status != kStopped || step >= 50) return step - 1;
        }
    }
    apptest::EngineScope engine;
};

// A player's save: seed, score and the count of plants tell the old from
// the new, file by file.
struct SaveState {
    int listCurrent = 0; // of "profiles.dat"
    int seed = 0;        // of "save.dat"
    int plants = 0;      // records in "dna.dat"
};

SaveState Read(const std::string& user) {
    SaveState s;
    const std::vector<uint8_t> list = ReadFileBytes(user + "/profiles.dat");
    if (list.size() == sizeof(CProfilesRecord)) memcpy(&s.listCurrent, list.data(), 4);
    auto image = std::make_unique<CSaveData>();
    if (image->Load(In(user, 1, "save.dat").c_str())) s.seed = image->seed;
    s.plants = int(ReadFileBytes(In(user, 1, "dna.dat")).size() / sizeof(CDNARecord));
    return s;
}

} // namespace

TEST_F(SaveJournal, AKillAtAnyStepOfASaveLeavesTheWholeOldSaveOrTheWholeNewOne) {
    // Ann (player 1) has played: seed 1, seventy plants; the list names Bob
    // as current. Her new save makes her current, seed 2, with the plant she
    // just bred.
    const std::string start = User() + "/start";
    auto image = std::make_unique<CSaveData>();
    CDNATable library;
    CDNARecord plant;
    for (int i = 0; i < 70; i++) {
        plant.genes.SetFloat(0, float(i));
        library.Set(plant, i);
    }
    {
        CProfileList list(start);
        list.AddProfile("Ann")->SetLoaded(true);
        list.AddProfile("Bob");
        list.SetCurrent(1);
        list.GetProfile(1)->SetLoaded(true);
        image->seed = 1;
        ASSERT_TRUE(list.SavePlayerData(image.get(), &library, false));
        list.SetCurrent(2);
        ASSERT_TRUE(list.SaveList());
    }
    const SaveState before = Read(start);
    ASSERT_EQ(before.listCurrent, 2);
    ASSERT_EQ(before.seed, 1);
    ASSERT_EQ(before.plants, 70);
    const std::vector<std::string> files = Entries(start);

    image->seed = 2;
    plant.genes.SetFloat(0, 70.0f);
    library.Set(plant, 70);
    const int stops = StopAtEveryStep(
        [&](const std::string& user) {
            CProfileList list(user);
            list.LoadList();
            list.SetCurrent(1);
            list.GetProfile(1)->SetLoaded(true);
            return list.SavePlayerData(image.get(), &library, false);
        },
        [&](const std::string& user, bool finished) {
            const SaveState found = Read(user);
            const bool old = found.listCurrent == 2 && found.seed == 1 && found.plants == 70;
            const bool now = found.listCurrent == 1 && found.seed == 2 && found.plants == 71;
            EXPECT_TRUE(old || now) << "a mix: list current " << found.listCurrent << ", seed " << found.seed << ", "
                                    << found.plants << " plants";
            EXPECT_EQ(Entries(user), files) << "nothing is left behind";
            if (finished) {
                EXPECT_TRUE(now);
            }
        });
    // The temporary files, the journal, the renames and its removal.
    EXPECT_GE(stops, 8);
}

TEST_F(SaveJournal, AKillAtAnyStepOfADeletionLeavesEveryPlayersGameInTheirOwnFolder) {
    struct Case {
        std::vector<std::string> players;
        int current, deleted;
    } cases[] = {
        {{"Ann", "Bob"}, 2, 1},
        {{"Ann", "Bob", "Cid"}, 3, 2},
        {{"Ann", "Bob", "Cid"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("deleting player " + std::to_string(c.deleted) + " of " + std::to_string(c.players.size()));
        const std::string start = User() + "/start";
        fs::remove_all(start);
        {
            CProfileList list(start);
            for (const std::string& name : c.players) list.AddProfile(name.c_str());
            list.SetCurrent(c.current);
            ASSERT_TRUE(list.SaveList());
        }
        // Each player's game names its player, in the folder and below it.
        for (size_t i = 0; i < c.players.size(); i++) {
            WriteFileText(In(start, int(i + 1), "save.dat"), c.players[i]);
            WriteFileText(In(start, int(i + 1), "shots/keep.txt"), c.players[i]);
        }
        std::vector<std::string> after = c.players;
        after.erase(after.begin() + (c.deleted - 1));

        StopAtEveryStep(
            [&](const std::string& user) {
                CProfileList list(user);
                list.LoadList();
                return list.DeleteProfile(c.deleted);
            },
            [&](const std::string& user, bool finished) {
                CProfileList next(user);
                next.LoadList();
                const std::vector<std::string> names = next.GetNames();
                EXPECT_TRUE(names == c.players || names == after) << "players: " << testing::PrintToString(names);
                for (size_t i = 0; i < names.size(); i++) {
                    EXPECT_EQ(ReadFileText(In(user, int(i + 1), "save.dat")), names[i]) << "player " << i + 1;
                    EXPECT_EQ(ReadFileText(In(user, int(i + 1), "shots/keep.txt")), names[i]) << "player " << i + 1;
                }
                // Only the players' own folders and files, and the list.
                size_t folders = 0;
                for (const std::string& e : Entries(user)) {
                    if (e.find('/') == std::string::npos && e != "profiles.dat") folders++;
                    EXPECT_EQ(e.rfind(".", 0), std::string::npos) << "left behind: " << e;
                }
                EXPECT_EQ(folders, names.size());
                if (finished) {
                    EXPECT_EQ(names, after);
                }
            });
    }
}

TEST_F(SaveJournal, AStepThatFailsInTheMiddleIsToldWithWhatIsOnDiskAndFinishedAtTheNextStart) {
    const std::string user = User() + "/u";
    auto image = std::make_unique<CSaveData>();
    CDNATable library;
    CDNARecord plant;
    library.Set(plant, 0);
    CProfileList list(user);
    list.AddProfile("Ann")->SetLoaded(true);
    ASSERT_TRUE(list.SavePlayerData(image.get(), &library, false));

    // Right after "save.dat" is renamed into place, something takes the
    // place of "dna.dat" that no file can be renamed over.
    const std::string dna = In(user, 1, "dna.dat");
    Platform_SetWriteStepHook([&](const std::string& what) {
        if (what.find("to " + In(user, 1, "save.dat")) == std::string::npos) return;
        fs::remove(dna);
        WriteFileText(dna + "/in-the-way", "x");
    });
    image->seed = 77;
    library.Set(plant, 1);
    EXPECT_FALSE(list.SavePlayerData(image.get(), &library, false));
    Platform_SetWriteStepHook({});
    const std::string log = engine.Log();
    EXPECT_NE(log.find("new: profiles.dat, player1/save.dat; still as before: player1/dna.dat"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("the old file is kept"), std::string::npos) << "the new save.dat is on disk: " << log;
    EXPECT_TRUE(fs::exists(user + "/" + CSaveJournal::kFileName));

    // While it cannot be finished nothing more is saved over it.
    {
        CProfileList next(user);
        next.LoadList();
        next.GetCurrent()->SetLoaded(true);
        EXPECT_FALSE(next.SavePlayerData(image.get(), &library, false));
        EXPECT_TRUE(fs::is_directory(dna));
    }
    // Once the way is clear, the next start finishes the save.
    fs::remove_all(dna);
    CProfileList again(user);
    again.LoadList();
    EXPECT_FALSE(fs::exists(user + "/" + CSaveJournal::kFileName));
    EXPECT_EQ(fs::file_size(dna), 2 * sizeof(CDNARecord));
    auto saved = std::make_unique<CSaveData>();
    ASSERT_TRUE(saved->Load(In(user, 1, "save.dat").c_str()));
    EXPECT_EQ(saved->seed, 77);
}

TEST_F(SaveJournal, ADeletionStepThatFailsSaysWhichPlayersAreHiddenAndWhichInPlace) {
    // Four players; Bob (player 2) is deleted. Once the folders are aside,
    // something takes the name player2, so that Cid's folder cannot come
    // down into it: the message names who is in place and who is hidden.
    const std::string user = User() + "/u";
    const std::vector<std::string> players = {"Ann", "Bob", "Cid", "Dee"};
    {
        CProfileList list(user);
        for (const std::string& name : players) list.AddProfile(name.c_str());
        list.SetCurrent(1);
        ASSERT_TRUE(list.SaveList());
    }
    for (size_t i = 0; i < players.size(); i++) WriteFileText(In(user, int(i + 1), "save.dat"), players[i]);
    std::string id;
    Platform_SetWriteStepHook([&](const std::string& what) {
        const std::string mark = "/.player4.moving-";
        if (what.rfind("renamed " + user + "/player4 to ", 0) != 0 || what.find(mark) == std::string::npos) return;
        id = what.substr(what.find(mark) + mark.size());
        fs::create_directories(user + "/player2");
    });
    {
        CProfileList list(user);
        list.LoadList();
        EXPECT_TRUE(list.DeleteProfile(2)) << "made, to be finished at the next start";
    }
    Platform_SetWriteStepHook({});
    ASSERT_FALSE(id.empty());
    EXPECT_NE(engine.Log().find("on disk now, in their places: player1; in hidden folders: the deleted player2 (as "
                                ".player2.deleted-" +
                                id + "), player3 (as .player3.moving-" + id + "), player4 (as .player4.moving-" + id +
                                "); profiles.dat is still the old list"),
              std::string::npos)
        << engine.Log();

    // While player2 is in the way the next start touches nothing; once it
    // is gone, the deletion is finished.
    {
        CProfileList next(user);
        next.LoadList();
        EXPECT_NE(engine.Log().find("not as any of its steps leaves it: player2 is there"), std::string::npos)
            << engine.Log();
        EXPECT_TRUE(fs::exists(user + "/.player3.moving-" + id + "/save.dat"));
    }
    fs::remove(user + "/player2");
    CProfileList again(user);
    again.LoadList();
    EXPECT_EQ(again.GetNames(), (std::vector<std::string>{"Ann", "Cid", "Dee"}));
    for (int n = 1; n <= 3; n++) EXPECT_EQ(ReadFileText(In(user, n, "save.dat")), again.GetNames()[size_t(n - 1)]);
    EXPECT_FALSE(fs::exists(user + "/" + CSaveJournal::kFileName));
    EXPECT_FALSE(fs::exists(user + "/.player2.deleted-" + id));
}

TEST_F(SaveJournal, AJournalTheGameCannotUnderstandTouchesNothingAndNothingIsSavedOverIt) {
    const std::string user = User() + "/u";
    {
        CProfileList list(user);
        list.AddProfile("Ann");
        ASSERT_TRUE(list.SaveList());
    }
    WriteFileText(In(user, 1, "save.dat.tmpAbCdEf"), "a new save");
    const std::string journal = user + "/" + CSaveJournal::kFileName;
    const std::string texts[] = {
        "not a journal",
        "verdigrove save journal\nat 2\n2 move player1/save.dat.tmpAbCdEf player1/save.dat\n", // no end
        "verdigrove save journal\nat 2\n2 move ../../etc/passwd player1/save.dat\nend\n",
        "verdigrove save journal\nat 2\n3 remove /\nend\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        WriteFileText(journal, text);
        CProfileList list(user);
        list.LoadList();
        EXPECT_FALSE(list.SaveList());
        EXPECT_EQ(ReadFileText(journal), text);
        EXPECT_EQ(ReadFileText(In(user, 1, "save.dat.tmpAbCdEf")), "a new save") << "what it names stays";
        EXPECT_NE(engine.Log().find("cannot read " + journal), std::string::npos) << engine.Log();
    }
}

namespace {

// Every entry below the folder with its kind and what it holds: a file its
// bytes, a link where it points (never followed).
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = e.path().lexically_relative(dir).string();
        if (rel == "test.log") continue;
        switch (fs::symlink_status(e.path()).type()) {
        case fs::file_type::symlink:
            out[rel] = "link to " + fs::read_symlink(e.path()).string();
            break;
        case fs::file_type::directory:
            out[rel] = "folder";
            break;
        case fs::file_type::regular:
            out[rel] = "file: " + ReadFileText(e.path().string());
            break;
        case fs::file_type::fifo:
            out[rel] = "pipe";
            break;
        default:
            out[rel] = "other";
            break;
        }
    }
    return out;
}

} // namespace

TEST_F(SaveJournal, AJournalOfStepsNoSaveOrDeletionWritesTouchesNothingInsideOrOutside) {
    // Ann and Bob in the user folder; beside it a folder of someone else's
    // that a link or a step may point into.
    struct Case {
        const char* what;
        std::vector<std::string> steps; // of a journal "at 2" unless the first line says "at ..."
        std::function<void(const std::string& user, const std::string& outside)> lay;
        const char* why; // in the message
    };
    auto link = [](const std::string& to, const std::string& at) { fs::create_symlink(to, at); };
    const std::string tmp = ".tmpAbCdEf";
    const Case cases[] = {
        {"a player's folder that links outside, its files moved",
         {"2 move player9/save.dat" + tmp + " player9/save.dat"},
         [&](const std::string& user, const std::string& outside) { link(outside, user + "/player9"); },
         "player9 is a symbolic link"},
        {"a player's folder that links outside, deleted",
         {"at 1", "1 move player9 .player9.deleted-ab", "2 move profiles.dat" + tmp + " profiles.dat",
          "3 remove .player9.deleted-ab"},
         [&](const std::string& user, const std::string& outside) {
             link(outside, user + "/player9");
             WriteFileText(user + "/profiles.dat" + tmp, "a new list");
         },
         "player9 is a symbolic link"},
        {"a folder inside a linked player's folder removed",
         {"3 remove player9/sub"},
         [&](const std::string& user, const std::string& outside) { link(outside, user + "/player9"); },
         "\"3 remove player9/sub\""},
        {"a journal that is a link",
         {},
         [&](const std::string& user, const std::string& outside) {
             WriteFileText(outside + "/journal",
                           "verdigrove save journal\nat 2\n2 move player1/save.dat" + tmp + " player1/save.dat\nend\n");
             WriteFileText(user + "/player1/save.dat" + tmp, "not Ann's");
             fs::remove(user + "/" + CSaveJournal::kFileName);
             link(outside + "/journal", user + "/" + CSaveJournal::kFileName);
         },
         "it is a symbolic link"},
        {"a player removed", {"3 remove player1"}, nullptr, "\"3 remove player1\""},
        {"one player's game given to another",
         {"2 move player2/save.dat player1/save.dat"},
         nullptr,
         "\"2 move player2/save.dat player1/save.dat\""},
        {"another player's temporary file",
         {"2 move player2/save.dat" + tmp + " player1/save.dat"},
         [&](const std::string& user, const std::string&) { WriteFileText(user + "/player2/save.dat" + tmp, "x"); },
         "player1/save.dat\""},
        {"a temporary file onto a file no save writes",
         {"2 move profiles.dat" + tmp + " settings.ini"},
         [&](const std::string& user, const std::string&) { WriteFileText(user + "/profiles.dat" + tmp, "x"); },
         "settings.ini\""},
        {"a player moved aside under another's name",
         {"at 1", "1 move player1 .player2.deleted-ab", "2 move profiles.dat" + tmp + " profiles.dat",
          "3 remove .player2.deleted-ab"},
         nullptr,
         "\"1 move player1 .player2.deleted-ab\""},
        {"a player moved aside and left there",
         {"at 1", "1 move player2 .player2.moving-ab", "2 move profiles.dat" + tmp + " profiles.dat"},
         nullptr,
         "it leaves .player2.moving-ab aside"},
        {"a player moved two numbers down",
         {"at 1", "1 move player2 .player2.moving-ab", "2 move .player2.moving-ab player0",
          "2 move profiles.dat" + tmp + " profiles.dat"},
         nullptr,
         "\"2 move .player2.moving-ab player0\""},
        {"two players deleted",
         {"at 1", "1 move player1 .player1.deleted-ab", "1 move player2 .player2.deleted-ab",
          "2 move profiles.dat" + tmp + " profiles.dat", "3 remove .player1.deleted-ab",
          "3 remove .player2.deleted-ab"},
         nullptr,
         "\"1 move player2 .player2.deleted-ab\""},
        {"a removal of what no step put aside",
         {"3 remove .player1.deleted-ab"},
         nullptr,
         "\"3 remove .player1.deleted-ab\""},
        {"a temporary file that is a link",
         {"2 move player1/save.dat" + tmp + " player1/save.dat"},
         [&](const std::string& user, const std::string& outside) {
             link(outside + "/save.dat", user + "/player1/save.dat" + tmp);
         },
         "player1/save.dat.tmpAbCdEf is a symbolic link"},
        {"a temporary file that is a pipe",
         {"2 move player1/save.dat" + tmp + " player1/save.dat"},
         [&](const std::string& user, const std::string&) {
             ASSERT_EQ(mkfifo((user + "/player1/save.dat" + tmp).c_str(), 0600), 0);
         },
         "player1/save.dat.tmpAbCdEf is a pipe"},
        {"a temporary file that is a folder",
         {"2 move player1/save.dat" + tmp + " player1/save.dat"},
         [&](const std::string& user, const std::string&) {
             WriteFileText(user + "/player1/save.dat" + tmp + "/inside", "x");
         },
         "player1/save.dat.tmpAbCdEf is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string user = User() + "/u", outside = User() + "/outside";
        fs::remove_all(user);
        fs::remove_all(outside);
        {
            CProfileList list(user);
            list.AddProfile("Ann");
            list.AddProfile("Bob");
            ASSERT_TRUE(list.SaveList());
        }
        WriteFileText(In(user, 1, "save.dat"), "Ann's game");
        WriteFileText(In(user, 2, "save.dat"), "Bob's game");
        WriteFileText(outside + "/save.dat", "someone else's");
        WriteFileText(outside + "/save.dat" + tmp, "someone else's new");
        WriteFileText(outside + "/sub/keep.txt", "someone else's");
        std::string journal = "verdigrove save journal\n";
        if (c.steps.empty() || c.steps[0].rfind("at ", 0) != 0) journal += "at 2\n";
        for (const std::string& s : c.steps) journal += s + "\n";
        WriteFileText(user + "/" + CSaveJournal::kFileName, journal + "end\n");
        if (c.lay) c.lay(user, outside);
        const auto inside = Snapshot(user), beside = Snapshot(outside);

        CProfileList list(user);
        list.LoadList();
        const std::string log = engine.Log();
        EXPECT_NE(log.find("will not carry out " + user + "/" + CSaveJournal::kFileName), std::string::npos) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << log;
        // Nothing is saved over it either.
        if (list.GetProfile(1)) list.SetCurrent(1);
        EXPECT_FALSE(list.SaveList());
        EXPECT_EQ(Snapshot(user), inside);
        EXPECT_EQ(Snapshot(outside), beside);
    }
}
