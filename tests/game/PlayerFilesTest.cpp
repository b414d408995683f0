// What the game promises about a player's files, shown on the real program
// (the verdigrove binary) as a player runs it: a file of the player's that is
// there but cannot be read is never replaced; a write the file-size limit
// refuses fails as a write and keeps the old files; a kill at any step of a
// save or of a player's deletion leaves every player's whole old game or the
// whole new one, in the player's own folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ImageTestUtil.h"
#include "ProgramRun.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "plants/DNATable.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"
#include "saves/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kLogos = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2",
                                         "key Escape", "wait 0.2", "key Escape", "wait 4"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Artefacts(const std::string& topic) {
    const std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/" + topic;
    fs::create_directories(dir);
    return dir;
}

std::string Stage(const char* file) { return std::string(VG_BIN_DIR) + "/../stage/data/" + file; }

// A folder for a run of the program as another user: below /tmp, which
// everyone may enter (the tests' own temporary folder may be closed to
// others), open to that user, and removed at the end.
class SharedFolder {
public:
    SharedFolder() {
        std::string name = "/tmp/verdigrove-shared-XXXXXX";
        if (mkdtemp(name.data())) m_path = name;
        chmod(m_path.c_str(), 0755);
    }
    ~SharedFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Who runs the game when a file must be unreadable to it. Rights are no
// bar to root: as root the game runs as "nobody", whose files are then
// made unreadable to their owner.
struct Runner {
    int user = -1, group = -1; // -1: the tests' own user
    std::string skip;          // why a file cannot be made unreadable here

    Runner() {
        if (geteuid() != 0) return;
        user = group = 65534;
    }
    // Hands the folder (and all in it) to the runner.
    void Own(const std::string& folder) const {
        if (user < 0) return;
        for (const auto& e : fs::recursive_directory_iterator(folder)) (void)lchown(e.path().c_str(), uid_t(user), gid_t(group));
        (void)lchown(folder.c_str(), uid_t(user), gid_t(group));
    }
    // True when the runner really cannot open the file (a child process as
    // the runner tries); else skip says why.
    bool CannotRead(const std::string& path) {
        fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (group >= 0 && (setgroups(0, nullptr) != 0 || setgid(gid_t(group)) != 0)) _exit(2);
            if (user >= 0 && setuid(uid_t(user)) != 0) _exit(2);
            const int fd = open(path.c_str(), O_RDONLY);
            _exit(fd < 0 && errno == EACCES ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 2) skip = "this process may not take another user's identity (no setuid)";
        if (code == 1) skip = "a file of mode 000 can still be read here";
        return code == 0;
    }
};

ProgramResult RunScript(const std::string& folder, const std::string& user, const std::vector<std::string>& script,
                        const Runner& runner = Runner(), long fileSizeLimit = 0,
                        const std::map<std::string, std::optional<std::string>>& env = {}) {
    WriteLines(folder + "/script.txt", script);
    ProgramRun run;
    run.workDir = folder;
    run.args = {"--headless", "--dt", "0.0333333", "--user-dir", user, "--script", folder + "/script.txt",
                "--shots", folder + "/shots"};
    run.env = env;
    run.env["HOME"] = folder;
    run.user = runner.user;
    run.group = runner.group;
    run.fileSizeLimit = fileSizeLimit;
    fs::create_directories(folder + "/shots");
    runner.Own(folder);
    return RunProgram(run);
}

// The shipped plants with the first one marked discovered: a player's own
// plant library.
std::vector<uint8_t> PlayersPlants() {
    std::vector<uint8_t> dna = ReadFileBytes(Stage("dna.dat"));
    const int64_t when = 1700000000;
    if (dna.size() >= sizeof(CDNARecord)) memcpy(&dna[offsetof(CDNARecord, discoveryTime)], &when, sizeof when);
    return dna;
}

} // namespace

TEST(PlayerFiles, AFileOfThePlayersThatCannotBeReadIsKeptAndNothingIsSavedOverIt) {
    for (const char* unreadable : {"save.dat", "dna.dat"}) {
        SCOPED_TRACE(unreadable);
        SharedFolder folder;
        const std::string user = folder.Path() + "/u";
        fs::create_directories(user);
        realgame::WriteStoryPlayer(user, 5, false);
        const std::vector<uint8_t> plants = PlayersPlants();
        imagetest::WriteBytes(user + "/player1/dna.dat", plants.data(), plants.size());
        const std::string file = user + "/player1/" + unreadable;
        const std::vector<uint8_t> saveBefore = ReadFileBytes(user + "/player1/save.dat");
        Runner runner;
        runner.Own(folder.Path());
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
        if (!runner.CannotRead(file)) GTEST_SKIP() << "cannot make a file unreadable: " << runner.skip;

        // Play Story, a look at the story map, and quit there: leaving the
        // map saves the player's game.
        const ProgramResult r = RunScript(folder.Path(), user,
                                          Join(kLogos, {"wait 1", "click 150 199", "wait 5", "shot after_play", "quit"}), runner);
        EXPECT_EQ(r.status, 0) << r.errors;
        const std::string told = "cannot read " + file + " (Permission denied)";
        EXPECT_NE(r.errors.find(told), std::string::npos) << r.errors;
        EXPECT_NE(ReadFileText(user + "/verdigrove.log").find(told), std::string::npos);
        EXPECT_TRUE(fs::exists(folder.Path() + "/shots/after_play.png")) << "the game played on";
        if (fs::exists(folder.Path() + "/shots/after_play.png"))
            fs::copy_file(folder.Path() + "/shots/after_play.png",
                          Artefacts("playerfiles") + "/unreadable_" + std::string(unreadable) + "_after_play.png",
                          fs::copy_options::overwrite_existing);

        chmod(file.c_str(), 0600);
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(ReadFileBytes(user + "/player1/save.dat"), saveBefore) << "the saved game is as it was";
        EXPECT_EQ(ReadFileBytes(user + "/player1/dna.dat"), plants) << "the plants are as they were";
        EXPECT_FALSE(fs::exists(user + "/" + CSaveJournal::kFileName));
    }
}

TEST(PlayerFiles, UnderAFileSizeLimitASaveFailsAsAWriteAndKeepsTheOldFiles) {
    // "ulimit -f" well below the 2.4 MB of a saved game: the list fits, the
    // game does not.
    TempFolder folder;
    const std::string user = folder.Path() + "/u";
    fs::create_directories(user);
    realgame::WriteStoryPlayer(user, 5, false);
    const std::vector<uint8_t> plants = PlayersPlants();
    imagetest::WriteBytes(user + "/player1/dna.dat", plants.data(), plants.size());
    const std::vector<uint8_t> save = ReadFileBytes(user + "/player1/save.dat");
    const ProgramResult r =
        RunScript(folder.Path(), user, Join(kLogos, {"wait 1", "click 150 199", "wait 5", "quit"}), Runner(), 256 * 1024);
    EXPECT_EQ(r.signal, 0) << "the game was ended by a signal";
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.errors.find("cannot write " + user + "/player1/save.dat: File too large; the old file is kept"),
              std::string::npos)
        << r.errors;
    EXPECT_EQ(ReadFileBytes(user + "/player1/save.dat"), save);
    EXPECT_EQ(ReadFileBytes(user + "/player1/dna.dat"), plants);
    for (const auto& e : fs::directory_iterator(user + "/player1"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}
