// What the game promises about a player's files, shown on the real program
// (the verdigrove binary, or the game headless in this process) as a player
// runs it: a file of the player's that is there but cannot be read is never
// replaced; a write the file-size limit refuses fails as a write and keeps
// the old files; a kill at any step of a save or of a player's deletion
// leaves every player's whole old game or the whole new one, in the player's
// own folder; game data the game cannot trust stops it before a player's
// file is touched; a settings file an editor marked keeps its choices; a
// plant file with wild genes grows plants of the game's own sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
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

#include "DataPlaces.h"
#include "ImageTestUtil.h"
#include "Mutations.h"
#include "ProgramRun.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "app/Game.h"
#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "plants/PlantPart.h"
#include "records/GameData.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"
#include "saves/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kLogos = {"wait 0.3",   "key Escape", "wait 0.2",   "key Escape", "wait 0.2",
                                         "key Escape", "wait 0.2",   "key Escape", "wait 4"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the runs click, where the game's data puts it: the main menu's Play
// Story and Change Player, the story map's level 1 and Play, the level
// menu's Quit, the players dialog's Delete. Read once, by the first test
// that asks.
struct Places {
    CPlace playStory, changePlayer, levelOne, mapPlay, levelQuit, deletePlayer;
};

const Places& At() {
    static const Places at = [] {
        Places p;
        CDataPlaces places;
        p.playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        p.changePlayer = places.Control("Window.MainScreen", "Button.MM.ChangePlayer");
        p.levelOne = places.MapLevel(1);
        p.mapPlay = places.Control("Window.Map", "Map.Play");
        p.levelQuit = places.Control("Window.Options", "Button.Quit");
        p.deletePlayer = places.Control("Window.Players", "Button.DeletePlayer");
        EXPECT_EQ(places.Missing(), "") << "not found in the game's data";
        return p;
    }();
    return at;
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

// Copies the program and its pack from one folder into another (made when
// missing); false with the reason when they cannot be copied.
bool CopyProgramAndPack(const std::string& from, const std::string& to, std::string& why) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const char* file : {"verdigrove", "game.paq"})
        if (!ec) fs::copy_file(from + "/" + file, to + "/" + file, fs::copy_options::overwrite_existing, ec);
    if (ec) why = "cannot copy the program and its pack into " + to + ": " + ec.message();
    return !ec;
}

// Who runs the game when a file must be unreadable to it. Rights are no
// bar to root: as root the game runs as "nobody", whose files are then
// made unreadable to their owner.
struct Runner {
    int user = -1, group = -1; // -1: the tests' own user
    std::string skip;          // why a file cannot be made unreadable here
    std::string program;       // what it runs; empty: the build's program

    // Gives the runner its own copy of the program and its pack (from the
    // build's folder, or another) in folder: another user may not be able
    // to enter the build (a clone in a folder closed to others). False,
    // with skip saying why, when they cannot be copied.
    bool CopyProgram(const std::string& folder, const std::string& from = VG_BIN_DIR) {
        if (!CopyProgramAndPack(from, folder, skip)) return false;
        program = folder + "/verdigrove";
        return true;
    }

    // The runner for a file made unreadable: "nobody" when the tests run
    // as root, else the tests' own user.
    static Runner ForUnreadableFiles() {
        Runner r;
        if (geteuid() == 0) r.user = r.group = 65534;
        return r;
    }
    // Hands the folder (and all in it) to the runner.
    void Own(const std::string& folder) const {
        if (user < 0) return;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            (void)lchown(e.path().c_str(), uid_t(user), gid_t(group));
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
                        const std::map<std::string, std::optional<std::string>>& env = {}, bool trace = false) {
    WriteLines(folder + "/script.txt", script);
    ProgramRun run;
    run.workDir = folder;
    run.args = {"--headless",           "--dt",    "0.0333333",      "--user-dir", user, "--script",
                folder + "/script.txt", "--shots", folder + "/shots"};
    if (trace) run.args.push_back("--trace");
    run.env = env;
    run.env["HOME"] = folder;
    run.program = runner.program;
    run.user = runner.user;
    run.group = runner.group;
    run.fileSizeLimit = fileSizeLimit;
    fs::create_directories(folder + "/shots");
    runner.Own(folder);
    return RunProgram(run);
}

// The user folder put back to the copy in start, and the script run there
// with the game killed right after its step-th write or rename.
ProgramResult KilledAfter(int step, const std::string& folder, const std::string& user, const std::string& start,
                          const std::vector<std::string>& script) {
    fs::remove_all(user);
    fs::copy(start, user, fs::copy_options::recursive);
    return RunScript(folder, user, script, Runner(), 0, {{"VERDIGROVE_STOP_AFTER_WRITES", std::to_string(step)}});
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
    const struct {
        const char* file; // in the user folder
        const char* told; // after the file's path
        bool gameKept;    // the player's game is not saved in this run
        bool closedBuild; // the build lies in a folder closed to others
    } cases[] = {
        {"player1/save.dat", " (Permission denied)", true, false},
        {"player1/dna.dat", " (Permission denied)", true, false},
        {"profiles.dat", " (Permission denied)", false, false},
        // Read as no settings, and at the end not written over.
        {"settings.ini", ": Permission denied; the old file is kept", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The program and its pack as a clone of the project under a folder
        // of mode 0700 (root's home) has them.
        TempFolder clone;
        std::string build = VG_BIN_DIR, why;
        if (c.closedBuild) {
            build = clone.Path() + "/build/bin";
            ASSERT_TRUE(CopyProgramAndPack(VG_BIN_DIR, build, why)) << why;
            ASSERT_EQ(chmod(clone.Path().c_str(), 0700), 0);
        }
        SharedFolder folder;
        const std::string user = folder.Path() + "/u";
        fs::create_directories(user);
        realgame::WriteStoryPlayer(user, 5, false);
        const std::vector<uint8_t> plants = PlayersPlants();
        imagetest::WriteBytes(user + "/player1/dna.dat", plants.data(), plants.size());
        WriteFileText(user + "/settings.ini", "[Settings]\nFullscreen=0\nMusicVol=30\nSoundVol=40\n");
        const std::string file = user + "/" + c.file;
        const std::vector<uint8_t> before = ReadFileBytes(file);
        const std::vector<uint8_t> saveBefore = ReadFileBytes(user + "/player1/save.dat");
        Runner runner = Runner::ForUnreadableFiles();
        if (!runner.CopyProgram(folder.Path() + "/program", build)) GTEST_SKIP() << runner.skip;
        runner.Own(folder.Path());
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
        if (!runner.CannotRead(file)) GTEST_SKIP() << "cannot make a file unreadable: " << runner.skip;

        // Play Story, a look at the story map, and quit there: leaving the
        // map saves the player's game, and the end of the run the settings.
        const ProgramResult r =
            RunScript(folder.Path(), user,
                      Join(kLogos, {"wait 1", Click(At().playStory), "wait 5", "shot after_play", "quit"}), runner);
        EXPECT_EQ(r.status, 0) << r.errors;
        const std::string told = (c.told[0] == ':' ? "cannot write " : "cannot read ") + file + c.told;
        EXPECT_NE(r.errors.find(told), std::string::npos) << r.errors;
        EXPECT_NE(ReadFileText(user + "/verdigrove.log").find(told), std::string::npos);
        EXPECT_TRUE(fs::exists(folder.Path() + "/shots/after_play.png")) << "the game played on";
        if (fs::exists(folder.Path() + "/shots/after_play.png"))
            fs::copy_file(folder.Path() + "/shots/after_play.png",
                          Artefacts("playerfiles") + "/unreadable_" + fs::path(c.file).filename().string() +
                              "_after_play.png",
                          fs::copy_options::overwrite_existing);

        chmod(file.c_str(), 0600);
        EXPECT_EQ(ReadFileBytes(file), before) << "the file is as it was";
        if (c.gameKept) {
            EXPECT_EQ(ReadFileBytes(user + "/player1/save.dat"), saveBefore) << "the saved game is as it was";
            EXPECT_EQ(ReadFileBytes(user + "/player1/dna.dat"), plants) << "the plants are as they were";
        }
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
    const ProgramResult r = RunScript(
        folder.Path(), user, Join(kLogos, {"wait 1", Click(At().playStory), "wait 5", "quit"}), Runner(), 256 * 1024);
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

namespace {

// The write steps a traced run told ("write step N: what"), in order.
std::vector<std::string> WriteSteps(const std::string& errors) {
    std::vector<std::string> steps;
    std::istringstream in(errors);
    std::string line;
    const std::string mark = "verdigrove: write step ";
    while (std::getline(in, line)) {
        if (line.compare(0, mark.size(), mark) != 0) continue;
        const size_t colon = line.find(": ", mark.size());
        if (colon != std::string::npos) steps.push_back(line.substr(colon + 2));
    }
    return steps;
}

// The steps (numbers from 1) of the last save that wrote the player's
// "save.dat": from its first temporary file to the removal of its journal.
std::vector<int> LastSaveSteps(const std::vector<std::string>& steps, const std::string& user) {
    int last = -1;
    for (size_t i = 0; i < steps.size(); i++)
        if (steps[i].rfind("wrote " + user + "/player1/save.dat.tmp", 0) == 0) last = int(i);
    std::vector<int> out;
    if (last < 1) return out;
    for (size_t i = size_t(last) - 1; i < steps.size(); i++) {
        out.push_back(int(i) + 1);
        if (steps[i] == "removed " + user + "/" + CSaveJournal::kFileName) break;
    }
    return out;
}

// Ann in level 1 of the story, played for a while: plants of the zone grow
// in two holes, and the one in hole 6, pollinated with the pollen of the one
// in hole 5, is a moment from its ripe seed. The cross breeds a plant the
// library does not hold yet: plant 70, after the seventy shipped ones.
constexpr int kMother = 6, kFather = 5;

void WriteBreedingPlayer(const std::string& user) {
    fs::create_directories(user);
    realgame::WriteStoryPlayer(user, 1, false);
    auto game = std::make_unique<CGameData>();
    ASSERT_TRUE(game->Load(Stage("gamedata.dat").c_str()));
    auto save = std::make_unique<CSaveData>();
    ASSERT_TRUE(save->Load((user + "/player1/save.dat").c_str()));
    CFieldBackup& level = *save->StoryLevel(1);
    level = *game->Template(1);
    level.elapsed = 60.0f;
    ASSERT_TRUE(level.Hole(kMother)->exists && level.Hole(kFather)->exists);
    for (int hole : {kFather, kMother}) {
        CPlantState& p = level.Hole(hole)->plant;
        p.plantIndex = hole == kMother ? 0 : 3;
        p.seed = 500 + hole;
        p.hadFlowers = p.hadLeaves = 1;
        p.growthClock = 14.0f;
        p.health = 1.0f;
    }
    level.Hole(kMother)->pollenPlant = 3;
    level.Hole(kMother)->ripeCountdown = 0.3f;
    imagetest::WriteBytes(user + "/player1/save.dat", save.get(), sizeof(CSaveData));
    const std::vector<uint8_t> dna = ReadFileBytes(Stage("dna.dat"));
    ASSERT_EQ(dna.size(), 70 * sizeof(CDNARecord));
    imagetest::WriteBytes(user + "/player1/dna.dat", dna.data(), dna.size());
}

// What Ann's files hold of the cross: the plants of her library, and the
// ripe seeds waiting in hole 6 with their plant.
struct Breeding {
    int plants = 0;
    int seeds = 0, seedPlant = -1, pollen = -1;
    bool operator==(const Breeding& o) const {
        return plants == o.plants && seeds == o.seeds && seedPlant == o.seedPlant && pollen == o.pollen;
    }
};

std::ostream& operator<<(std::ostream& out, const Breeding& b) {
    return out << b.plants << " plants, hole 6: " << b.seeds << " seeds of plant " << b.seedPlant << ", pollen "
               << b.pollen;
}

Breeding ReadBreeding(const std::string& user) {
    Breeding b;
    b.plants = int(ReadFileBytes(user + "/player1/dna.dat").size() / sizeof(CDNARecord));
    auto save = std::make_unique<CSaveData>();
    if (!save->Load((user + "/player1/save.dat").c_str())) return b;
    const CHoleBackup& h = *save->StoryLevel(1)->Hole(kMother);
    b.seeds = h.seedCount;
    b.seedPlant = h.seedCount > 0 ? h.seedPlant : -1;
    b.pollen = h.pollenPlant;
    return b;
}

// Play Story, level 1 on the map, its start window closed; the seed ripens;
// the level left through its menu, then the game.
std::vector<std::string> BreedAndLeave() {
    return Join(kLogos, {"wait 1", Click(At().playStory), "wait 3", Click(At().levelOne), "wait 2.5",
                         "shot breeding_seed", "key Escape", "wait 1.5", Click(At().levelQuit), "wait 3", "quit"});
}

class BreedingSaveKilled : public testing::TestWithParam<int> {};

} // namespace

TEST_P(BreedingSaveKilled, TheNextStartFindsTheWholeOldGameOrTheWholeNewOne) {
    // The whole run once, its write steps told, to learn which steps make
    // up the save on leaving the level.
    TempFolder folder;
    const std::string user = folder.Path() + "/u";
    WriteBreedingPlayer(user);
    const Breeding old = ReadBreeding(user);
    ASSERT_EQ(old, (Breeding{70, 0, -1, 3}));
    const std::string start = folder.Path() + "/start";
    fs::copy(user, start, fs::copy_options::recursive);
    ProgramResult r = RunScript(folder.Path(), user, BreedAndLeave(), Runner(), 0, {}, true);
    ASSERT_EQ(r.status, 0) << r.errors;
    const Breeding bred = ReadBreeding(user);
    ASSERT_EQ(bred, (Breeding{71, 1, 70, 3})) << "the cross bred plant 70 into hole 6";
    if (GetParam() == 0)
        fs::copy_file(folder.Path() + "/shots/breeding_seed.png", Artefacts("playerfiles") + "/breeding_seed.png",
                      fs::copy_options::overwrite_existing);
    const std::vector<std::string> steps = WriteSteps(r.errors);
    const std::vector<int> save = LastSaveSteps(steps, user);
    ASSERT_GE(save.size(), 9u) << "three files, the journal, three renames, its removal";

    for (size_t i = size_t(GetParam()); i < save.size(); i += 3) {
        const int step = save[i];
        SCOPED_TRACE("killed after step " + std::to_string(step) + ": " + steps[size_t(step) - 1]);
        r = KilledAfter(step, folder.Path(), user, start, BreedAndLeave());
        EXPECT_EQ(r.signal, SIGKILL) << r.errors;
        // The next start, as the game makes it.
        {
            CProfileList next(user);
            next.LoadList();
        }
        const Breeding found = ReadBreeding(user);
        EXPECT_TRUE(found == old || found == bred) << "a mix: " << found;
        EXPECT_FALSE(fs::exists(user + "/" + CSaveJournal::kFileName));

        // Killed right after the new "save.dat" was in place: the real next
        // start keeps the seed of plant 70 through a visit of the level.
        if (steps[size_t(step) - 1].find(" to " + user + "/player1/save.dat") == std::string::npos) continue;
        r = KilledAfter(step, folder.Path(), user, start, BreedAndLeave());
        ASSERT_EQ(r.signal, SIGKILL);
        r = RunScript(folder.Path(), user,
                      Join(kLogos, {"wait 1", Click(At().playStory), "wait 3", Click(At().levelOne), "wait 2.5",
                                    "key Escape", "wait 1.5", Click(At().levelQuit), "wait 3", "quit"}));
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.errors.find("missing from the library"), std::string::npos) << r.errors;
        EXPECT_EQ(ReadBreeding(user), bred);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryThirdStep, BreedingSaveKilled, testing::Values(0, 1, 2));

namespace {

// The steps of the deletion: from the new list's temporary file to the
// removal of the journal.
std::vector<int> DeletionSteps(const std::vector<std::string>& steps, const std::string& user) {
    size_t first = 0;
    while (first < steps.size() && steps[first].find(".deleted-") == std::string::npos) first++;
    while (first > 0 && steps[first].rfind("wrote " + user + "/profiles.dat.tmp", 0) != 0) first--;
    std::vector<int> out;
    for (size_t i = first; i < steps.size(); i++) {
        out.push_back(int(i) + 1);
        if (steps[i] == "removed " + user + "/" + CSaveJournal::kFileName) break;
    }
    return out;
}

// The players of the folder as the next start finds them, each with the
// seed of the game in that player's own folder.
std::vector<std::pair<std::string, int>> PlayersAndGames(const std::string& user) {
    std::vector<std::pair<std::string, int>> out;
    CProfileList list(user);
    list.LoadList();
    for (const std::string& name : list.GetNames()) {
        auto save = std::make_unique<CSaveData>();
        const int n = int(out.size()) + 1;
        out.emplace_back(name,
                         save->Load((user + "/player" + std::to_string(n) + "/save.dat").c_str()) ? save->seed : -1);
    }
    return out;
}

class DeletionKilled : public testing::TestWithParam<int> {};

} // namespace

TEST_P(DeletionKilled, EveryPlayerKeepsTheirOwnGameInTheirOwnFolder) {
    // Ann (player 1, current) and Bob; Change Player, Delete (the selection
    // is the current player, Ann), Yes, Done.
    TempFolder folder;
    const std::string user = folder.Path() + "/u";
    fs::create_directories(user);
    realgame::WriteStoryPlayer(user, 3, false);
    {
        CProfileList list(user);
        list.LoadList();
        list.AddProfile("Bob");
        list.SetCurrent(1);
        ASSERT_TRUE(list.SaveList());
    }
    auto bob = std::make_unique<CSaveData>();
    bob->seed = 2222;
    imagetest::WriteBytes(user + "/player2/save.dat", bob.get(), sizeof(CSaveData));
    using Players = std::vector<std::pair<std::string, int>>;
    const Players before = {{"Ann", 4242}, {"Bob", 2222}}, after = {{"Bob", 2222}};
    ASSERT_EQ(PlayersAndGames(user), before);
    const std::string start = folder.Path() + "/start";
    fs::copy(user, start, fs::copy_options::recursive);

    const std::vector<std::string> script =
        Join(kLogos, {"wait 1", Click(At().changePlayer), "wait 1", Click(At().deletePlayer), "wait 1", "key Enter",
                      "wait 1", "key Escape", "wait 1", "quit"});
    ProgramResult r = RunScript(folder.Path(), user, script, Runner(), 0, {}, true);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(PlayersAndGames(user), after) << "Ann was deleted";
    const std::vector<std::string> steps = WriteSteps(r.errors);
    const std::vector<int> deletion = DeletionSteps(steps, user);
    ASSERT_GE(deletion.size(), 9u);

    for (size_t i = size_t(GetParam()); i < deletion.size(); i += 2) {
        const int step = deletion[i];
        SCOPED_TRACE("killed after step " + std::to_string(step) + ": " + steps[size_t(step) - 1]);
        r = KilledAfter(step, folder.Path(), user, start, script);
        EXPECT_EQ(r.signal, SIGKILL) << r.errors;
        const Players found = PlayersAndGames(user);
        EXPECT_TRUE(found == before || found == after) << testing::PrintToString(found);
        for (const auto& e : fs::directory_iterator(user))
            EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(EverySecondStep, DeletionKilled, testing::Values(0, 1));

namespace {

const char* const kPlayers[] = {"Ann", "Bob", "Cid", "Dee"};

// Four players who have played: each with a game and plants of their own.
void WriteFourPlayers(const std::string& user) {
    CProfilesRecord list;
    list.current = 1;
    for (int n = 1; n <= 4; n++) {
        strcpy(list.names[n - 1], kPlayers[n - 1]);
        auto save = std::make_unique<CSaveData>();
        save->seed = 1111 * n;
        save->progress.storyLevel = save->progress.highestLevel = 2 + n;
        save->progress.introSeen = save->progress.newLevelShown = save->progress.zoneRevealShown = 1;
        const std::string folder = user + "/player" + std::to_string(n);
        fs::create_directories(folder);
        imagetest::WriteBytes(folder + "/save.dat", save.get(), sizeof(CSaveData));
        std::vector<uint8_t> plants = PlayersPlants();
        plants.resize(plants.size() - size_t(n - 1) * sizeof(CDNARecord));
        imagetest::WriteBytes(folder + "/dna.dat", plants.data(), plants.size());
    }
    imagetest::WriteBytes(user + "/profiles.dat", &list, sizeof list);
}

// Every entry below the folder, but those named in skip, with what it is:
// a file its bytes, a link where it points (never followed), a pipe.
std::map<std::string, std::string> Entries(const std::string& dir, const std::vector<std::string>& skip = {}) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = e.path().lexically_relative(dir).string();
        if (std::find(skip.begin(), skip.end(), rel) != skip.end()) continue;
        const fs::file_type type = fs::symlink_status(e.path()).type();
        if (type == fs::file_type::symlink)
            out[rel] = "link to " + fs::read_symlink(e.path()).string();
        else if (type == fs::file_type::regular)
            out[rel] = ReadFileText(e.path().string());
        else
            out[rel] = type == fs::file_type::directory ? "folder" : type == fs::file_type::fifo ? "pipe" : "other";
    }
    return out;
}

// The entries of before that after lacks or holds otherwise.
std::string Lost(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
    std::string lost;
    for (const auto& [name, what] : before) {
        const auto found = after.find(name);
        if (found == after.end() || found->second != what) lost += " " + name;
    }
    return lost;
}

} // namespace

TEST(PlayerFiles, ALogNameThatIsALinkOrAPipeIsLeftAsItIsAndTheGamePlaysOnLoggingToStandardError) {
    // Four players; "verdigrove.log" is a link to a player's game, a link to
    // a file outside the folder, a second name (hard link) of a player's
    // game, or a pipe nobody reads. The game starts, logs to standard error
    // and ends by itself; not a byte of any player's file or of the file
    // outside changes, and the name stays what it was.
    TempFolder folder;
    const std::string user = folder.Path() + "/u", outside = folder.Path() + "/outside.txt";
    const struct {
        const char* what;
        std::function<void()> lay;
        const char* told;
    } cases[] = {
        {"a link to a player's game", [&] { fs::create_symlink("player2/save.dat", user + "/verdigrove.log"); },
         "is a symbolic link"},
        {"a link outside the folder", [&] { fs::create_symlink(outside, user + "/verdigrove.log"); },
         "is a symbolic link"},
        {"a hard link to a player's game",
         [&] { fs::create_hard_link(user + "/player3/save.dat", user + "/verdigrove.log"); },
         "has another name (a hard link)"},
        {"a pipe", [&] { ASSERT_EQ(mkfifo((user + "/verdigrove.log").c_str(), 0600), 0); }, "is a pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(user);
        WriteFourPlayers(user);
        WriteFileText(outside, "someone else's file");
        c.lay();
        const auto before = Entries(user, {"settings.ini"});
        const std::string told = "the log " + user + "/verdigrove.log " + c.told + ": it is left as it is";
        ProgramResult r = RunScript(folder.Path(), user, Join(kLogos, {"wait 1", "quit"}));
        EXPECT_FALSE(r.timedOut) << "the start hangs";
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_NE(r.errors.find(told), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("engine started"), std::string::npos) << "the log goes to standard error: " << r.errors;
        EXPECT_EQ(Entries(user, {"settings.ini"}), before);
        EXPECT_EQ(ReadFileText(outside), "someone else's file");
        if (std::string(c.what) != "a pipe") continue;

        // A signal to end at start-up, right after the log was turned away:
        // the game ends as at any other moment.
        WriteLines(folder.Path() + "/script.txt", {"wait 600"});
        ProgramRun run;
        run.workDir = folder.Path();
        run.args = {"--headless", "--user-dir", user, "--script", folder.Path() + "/script.txt"};
        run.env["HOME"] = folder.Path();
        run.signalAfter = told;
        run.signal = SIGTERM;
        r = RunProgram(run);
        EXPECT_EQ(r.signal, 0) << "the signal killed the game";
        EXPECT_EQ(r.status, 0) << HowItEnded(run, r);
        EXPECT_NE(r.errors.find("SIGTERM: ending as for a close"), std::string::npos) << r.errors;
        EXPECT_EQ(Entries(user, {"settings.ini"}), before);
    }
}

TEST(PlayerFiles, AJournalThatIsNotADeletionOfTheGamesOwnShapeTouchesNoPlayer) {
    // Four players, and a journal of a deletion that the game never writes,
    // with the new list's temporary file beside it (as a real one has): a
    // deletion with a gap, a move with no deletion, a deletion that leaves
    // a later player where it is, and a real deletion's shape without its
    // temporary list. The start carries out none of it: every player's
    // folder and the list stay byte for byte. With the journal removed, the
    // next start finds every player whole. Last, the gap as an earlier game
    // left it half done (two players in hidden folders): nothing hidden is
    // removed, then or when the journal is gone, and the message names it.
    const std::string tmp = "profiles.dat.tmpAbCdEf";
    const std::string aside2 = ".player2.deleted-1a", aside3 = ".player3.moving-1a", aside4 = ".player4.moving-1a";
    const struct {
        const char* what;
        std::vector<std::string> steps;
        bool withList;   // the new list's temporary file is there
        bool halfDone;   // player2 and player4 are in their hidden folders
        std::string why; // in the message
    } cases[] = {
        {"a gap: player3 never moved",
         {"1 move player2 " + aside2, "1 move player4 " + aside4, "2 move " + aside4 + " player3",
          "2 move " + tmp + " profiles.dat", "3 remove " + aside2},
         true,
         false,
         "it does not move player3 down"},
        {"a move with no deletion",
         {"1 move player4 " + aside4, "2 move " + aside4 + " player3", "2 move " + tmp + " profiles.dat"},
         true,
         false,
         "it moves players down but deletes none"},
        {"a deletion that leaves player4 in place",
         {"1 move player2 " + aside2, "1 move player3 " + aside3, "2 move " + aside3 + " player2",
          "2 move " + tmp + " profiles.dat", "3 remove " + aside2},
         true,
         false,
         "it leaves player4 where it is"},
        {"a real deletion without its new list",
         {"1 move player2 " + aside2, "1 move player3 " + aside3, "1 move player4 " + aside4,
          "2 move " + aside3 + " player2", "2 move " + aside4 + " player3", "2 move " + tmp + " profiles.dat",
          "3 remove " + aside2},
         false,
         false,
         "the folder is not as any of its steps leaves it: " + tmp + " is missing"},
        {"the gap half done",
         {"1 move player2 " + aside2, "1 move player4 " + aside4, "2 move " + aside4 + " player3",
          "2 move " + tmp + " profiles.dat", "3 remove " + aside2},
         true,
         true,
         "it does not move player3 down"},
    };
    TempFolder folder;
    const std::string user = folder.Path() + "/u";
    const std::string journal = user + "/" + CSaveJournal::kFileName;
    const std::vector<std::string> script = Join(kLogos, {"wait 1", "quit"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(user);
        WriteFourPlayers(user);
        if (c.withList) WriteFileText(user + "/" + tmp, std::string(sizeof(CProfilesRecord), '\0'));
        std::string text = std::string("verdigrove save journal\nat ") + (c.halfDone ? "2" : "1") + "\n";
        for (const std::string& step : c.steps) text += step + "\n";
        WriteFileText(journal, text + "end\n");
        if (c.halfDone) {
            fs::rename(user + "/player2", user + "/" + aside2);
            fs::rename(user + "/player4", user + "/" + aside4);
        }
        const auto players = Entries(user, {"settings.ini", "verdigrove.log", CSaveJournal::kFileName, tmp});

        ProgramResult r = RunScript(folder.Path(), user, script);
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_NE(r.errors.find("will not carry out " + journal + ": " + c.why), std::string::npos) << r.errors;
        EXPECT_EQ(Lost(players, Entries(user)), "") << "changed or gone";
        EXPECT_TRUE(fs::exists(journal));
        EXPECT_EQ(fs::exists(user + "/" + tmp), c.withList);
        if (c.halfDone) {
            EXPECT_NE(r.errors.find("put aside: " + aside2 + ", " + aside4), std::string::npos) << r.errors;
        }

        // The journal removed, as the message asks: every player whole, and
        // nothing hidden removed.
        fs::remove(journal);
        r = RunScript(folder.Path(), user, script);
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(Lost(players, Entries(user)), "") << "changed or gone";
        if (c.halfDone) {
            const std::string told = user + " holds " + aside2 + ", " + aside4 + ", put aside by a deletion";
            EXPECT_NE(r.errors.find(told), std::string::npos) << r.errors;
        }
    }
}

TEST(PlayerFiles, DataTheGameCannotTrustStopsTheGameBeforeItTouchesAPlayersProgress) {
    // A pack whose level data has the wrong size or names no level, whose
    // resource script is cut in half, whose window layout is garbage or
    // whose plants are cut: the game stops at once and says which file, and
    // the player (at level 5) finds every file as it was, instead of a story
    // rewritten to level 1 or a map without its buttons.
    std::vector<uint8_t> noLevels = ReadFileBytes(Stage("gamedata.dat"));
    ASSERT_EQ(noLevels.size(), kGameDataFileSize);
    const int32_t zero = 0;
    memcpy(&noLevels[kGameDataMapOffset + 4], &zero, sizeof zero);
    const std::string script = ReadFileText(Stage("verdigrove.res"));
    std::string garbage(4000, '\0');
    CRandom rnd;
    rnd.Seed(42);
    for (char& c : garbage) c = char(rnd.Int(1, 255));
    const std::vector<uint8_t> plants = ReadFileBytes(Stage("dna.dat"));
    const struct {
        const char* what;
        const char* file;
        std::string data;
        const char* says;
    } cases[] = {
        {"the wrong size", "data/gamedata.dat", std::string(1000, 'x'),
         "data/gamedata.dat is 1000 bytes long, not 1179508"},
        {"no levels", "data/gamedata.dat", std::string(noLevels.begin(), noLevels.end()),
         "data/gamedata.dat names 0 levels in 7 zones"},
        {"a resource script cut in half", "data/verdigrove.res", script.substr(0, script.size() / 2),
         "data/verdigrove.res is cut or is not the game's resource script: it has no "},
        {"a window layout of random bytes", "data/window.ini", garbage,
         "data/window.ini has incorrect format at line "},
        {"the plants cut inside a plant", "data/dna.dat",
         std::string(plants.begin(), plants.end() - sizeof(CDNARecord) / 2),
         "data/dna.dat is cut: 38920 bytes are not whole plant records of 560 bytes"},
        {"the plants cut to half of them", "data/dna.dat",
         std::string(plants.begin(), plants.begin() + std::ptrdiff_t(plants.size() / 2)),
         "data/dna.dat is cut: it holds 35 plants, not the 70 the zones start from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnProgramFolder own;
        ASSERT_TRUE(own.CopyPack(nullptr, c.file, c.data));
        TempFolder folder;
        const std::string user = folder.Path() + "/u";
        fs::create_directories(user);
        realgame::WriteStoryPlayer(user, 5, false);
        const auto before = Entries(user);

        WriteLines(folder.Path() + "/script.txt",
                   Join(kLogos, {"wait 1", Click(At().playStory), "wait 3", Click(At().mapPlay), "wait 3", "quit"}));
        ProgramRun run;
        run.program = own.program;
        run.workDir = folder.Path();
        run.args = {"--headless", "--user-dir", user, "--script", folder.Path() + "/script.txt"};
        const ProgramResult r = RunProgram(run);
        EXPECT_EQ(r.status, 1) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        EXPECT_EQ(Entries(user), before) << "the player's folder as it was, nothing added";
    }
}

TEST(PlayerFiles, ASettingsFileThatBeginsWithAByteOrderMarkOrNulBytesKeepsThePlayersChoices) {
    // Played in a window with the music at 30 and the sounds at 40; an editor
    // (or a crash) left a byte order mark or NUL bytes before the section.
    // A run reads the choices and writes them back into that one section.
    const std::string choices = "[Settings]\nFullscreen=0\nMusicVol=30\nSoundVol=40\n";
    for (const std::string& start : {std::string("\xEF\xBB\xBF"), std::string(3, '\0')}) {
        SCOPED_TRACE(testing::PrintToString(start));
        TempFolder folder;
        const std::string user = folder.Path() + "/u";
        WriteFileText(user + "/settings.ini", start + choices);
        const ProgramResult r = RunScript(folder.Path(), user, Join(kLogos, {"wait 1", "quit"}));
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(ReadFileText(user + "/settings.ini"), start + choices);
    }
}

TEST(PlayerFiles, APlantFileWithWildGenesGrowsPlantsOfTheGamesSizeAtTheGamesSpeed) {
    // Ann's plant file says the plant in hole 6 has flowers a billion times
    // their size, and the one in hole 5 leaves a billion times theirs. The
    // level shows both plants of the designer's largest sizes, frame after
    // frame in a fraction of a second, and the file keeps what it says.
    // (Before, a level showing such a plant ran at a fraction of a frame a
    // second.)
    TempFolder folder;
    const std::string user = folder.Path() + "/u";
    WriteBreedingPlayer(user);
    std::vector<uint8_t> dna = ReadFileBytes(user + "/player1/dna.dat");
    const float huge = 1.0e9f;
    memcpy(&dna[0 * sizeof(CDNARecord) + 94 * 4], &huge, 4); // plant 0: flower size
    memcpy(&dna[3 * sizeof(CDNARecord) + 58 * 4], &huge, 4); // plant 3: leaf size
    imagetest::WriteBytes(user + "/player1/dna.dat", dna.data(), dna.size());

    double last = 0, slowest = 0;
    int levelFrames = 0;
    float largest = 0;
    const int status = realgame::RunGame(
        Join(kLogos, {"wait 1", Click(At().playStory), "wait 3", Click(At().levelOne), "wait 3", "shot wild_genes",
                      "key Escape", "wait 1.5", Click(At().levelQuit), "wait 2", "quit"}),
        user,
        [&](HGE*, int) {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            const double cpu = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
            auto* level = g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
            if (level && level->GetField()) {
                if (levelFrames++ > 0) slowest = std::max(slowest, cpu - last);
                for (int hole : {kFather, kMother})
                    if (CFieldHole* h = level->GetField()->GetHole(hole); h && h->GetPlant())
                        for (const CPlantPart* part : h->GetPlant()->GetRenderList())
                            if (part->Is(kPartFlower | kPartLeaf)) largest = std::max(largest, part->widthScale);
            }
            last = cpu;
            return false;
        },
        60, 1.0f / 30.0f, Artefacts("playerfiles"));
    EXPECT_EQ(status, 0);
    EXPECT_GT(levelFrames, 60);
    EXPECT_LT(slowest, fuzz::kSlowestFrame) << "the slowest frame of the level, in seconds of processor time";
    EXPECT_GT(largest, 0.0f) << "the plants have flowers and leaves";
    EXPECT_LT(largest, 10.0f) << "the largest flower or leaf, in the scale of its sprite";
    // Saved again on leaving the level (with the plant the level bred), the
    // file still says what it said.
    const std::vector<uint8_t> saved = ReadFileBytes(user + "/player1/dna.dat");
    ASSERT_GE(saved.size(), 4 * sizeof(CDNARecord));
    float flower = 0, leaf = 0;
    memcpy(&flower, &saved[0 * sizeof(CDNARecord) + 94 * 4], 4);
    memcpy(&leaf, &saved[3 * sizeof(CDNARecord) + 58 * 4], 4);
    EXPECT_EQ(flower, huge);
    EXPECT_EQ(leaf, huge);
}
