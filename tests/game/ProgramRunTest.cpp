// The real program (the verdigrove binary) run as a player runs it, with
// hostile or unusual user folders and data: relative user folders keep the
// players, special files in place of the settings never hang the game,
// leftovers of writes cut short go, failed writes are told, a run without
// its own data stops with the file named, and a bad user folder is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "AppTestUtil.h"
#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "ProgramRun.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"

namespace fs = std::filesystem;

namespace {

// A player "Ann" in the user folder, with a saved game of the given seed.
void SeedPlayer(const std::string& userDir, int32_t seed) {
    // An ASSERT that fails here returns from this helper alone; the calling test goes on to its
    // own checks with whatever was written so far.
    fs::create_directories(userDir);
    CProfileList list(userDir);
    ASSERT_NE(list.AddProfile("Ann"), nullptr);
    ASSERT_TRUE(list.SaveList());
    auto image = std::make_unique<CSaveData>();
    image->seed = seed;
    // Profiles are counted from 1. The path the list gives for the first one must be
    // player1/save.dat in the user folder, since SavedSeed reads the save back from there.
    ASSERT_TRUE(image->Save(list.GetProfile(1)->GetSavePath().c_str()));
}

// Reads the players' file as raw bytes laid over CProfilesRecord, without going through
// CProfileList, so the check sees what the disk holds. A file of any other size than the record
// gives "(no list)", which no test takes for a player.
std::string FirstName(const std::string& userDir) {
    CProfilesRecord record;
    const std::string data = ReadFileText(userDir + "/profiles.dat");
    if (data.size() != sizeof record) return "(no list)";
    memcpy(&record, data.data(), sizeof record);
    // The length is bounded by the field, as a name that fills it has no closing zero.
    return std::string(record.names[0], strnlen(record.names[0], sizeof record.names[0]));
}

// Gives -1 when the save cannot be loaded, so a test must seed some other number to tell the two
// apart; 4242 and 77 are used below.
int32_t SavedSeed(const std::string& userDir) {
    auto image = std::make_unique<CSaveData>();
    return image->Load((userDir + "/player1/save.dat").c_str()) ? image->seed : -1;
}

// A headless run of the script in the working folder.
ProgramResult RunGame(const std::string& workDir, std::vector<std::string> args,
                  std::map<std::string, std::optional<std::string>> env = {},
                  const std::vector<std::string>& script = ToTheMenuScript()) {
    WriteLines(workDir + "/script.txt", script);
    ProgramRun run;
    run.workDir = workDir;
    run.args = {"--headless", "--script", workDir + "/script.txt"};
    // The caller's options follow the fixed ones. A script passed by the caller replaces
    // ToTheMenuScript and is written to the same script.txt, so a second run in one folder
    // overwrites the first run's script.
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.env = std::move(env);
    return RunProgram(run);
}

// A player seeded in the folder (relative to the working folder) that the
// arguments and environment name survives a run.
void RelativeFolderKeepsThePlayer(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> env,
                                  const std::string& folder) {
    TempFolder work;
    // The seeding uses the full path while the game is told only the relative one. The two meet
    // only if the game resolves its folder against the working folder.
    SeedPlayer(work.Path() + "/" + folder, 4242);
    // The default folder of this HOME must not be made when another is in use.
    env["HOME"] = work.Path() + "/home";
    ProgramResult r = RunGame(work.Path(), args, env);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(FirstName(work.Path() + "/" + folder), "Ann");
    EXPECT_EQ(SavedSeed(work.Path() + "/" + folder), 4242);
    // The name and the seed were put there by the seeding and would be found even if the game had
    // used another folder. The log shows that this run worked in this one.
    EXPECT_TRUE(fs::exists(work.Path() + "/" + folder + "/verdigrove.log"));
    EXPECT_FALSE(fs::exists(work.Path() + "/home")) << "only the folder in use is created";
}

TEST(ProgramRun, ARelativeUserDirOptionKeepsThePlayers) { RelativeFolderKeepsThePlayer({"--user-dir", "u"}, {}, "u"); }

TEST(ProgramRun, ARelativeVerdigroveUserDirKeepsThePlayers) {
    RelativeFolderKeepsThePlayer({}, {{"VERDIGROVE_USER_DIR", "rel"}}, "rel");
}

TEST(ProgramRun, ARelativeXdgDataHomeKeepsThePlayers) {
    // An entry without a value takes the variable out of the run's environment.
    // VERDIGROVE_USER_DIR has to be absent here for XDG_DATA_HOME to decide, and the game adds its
    // own Verdigrove folder below that.
    RelativeFolderKeepsThePlayer({}, {{"VERDIGROVE_USER_DIR", std::nullopt}, {"XDG_DATA_HOME", "xdg"}}, "xdg/Verdigrove");
}

// Opening a FIFO to read waits for a writer that never comes, and /dev/zero never reaches an end,
// so a plain read of either would not return. The kind of file is checked afterwards with
// symlink_status, which looks at the link itself and not at the device behind it.
TEST(ProgramRun, APipeOrADeviceAsTheSettingsFileNeverHangsTheGameAndIsKept) {
    struct Case {
        const char* name;
        bool fifo;
    } cases[] = {{"a FIFO", true}, {"a link to /dev/zero", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder work;
        const std::string user = work.Path() + "/u", settings = user + "/settings.ini";
        fs::create_directories(user);
        if (c.fifo)
            ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", settings);
        // The user folder is given as a full path, so the message looked for below can be matched
        // with the whole path of the settings file.
        ProgramResult r = RunGame(work.Path(), {"--user-dir", user});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 0) << r.errors;
        // Kept as a file the game may not read is kept, and told.
        EXPECT_EQ(fs::symlink_status(settings).type(), c.fifo ? fs::file_type::fifo : fs::file_type::symlink);
        EXPECT_NE(r.errors.find("cannot write " + settings + ": not a regular file; the old file is kept"),
                  std::string::npos)
            << r.errors;
    }
}

TEST(ProgramRun, LeftoversOfWritesCutShortAreRemovedAtStartUp) {
    TempFolder work;
    const std::string user = work.Path() + "/u";
    SeedPlayer(user, 77);
    // Each name is that of a real file plus ".tmp" and six characters. Two lie in the user folder
    // and two in the player's own, so both places have to be swept.
    const std::vector<std::string> stale = {user + "/profiles.dat.tmpAbC123", user + "/settings.ini.tmpZZZZZZ",
                                            user + "/player1/save.dat.tmp1a2b3c", user + "/player1/dna.dat.tmpQQQQQQ"};
    for (const std::string& f : stale) WriteFileText(f, std::string(4096, 'x'));
    ProgramResult r = RunGame(work.Path(), {"--user-dir", user});
    EXPECT_EQ(r.status, 0) << r.errors;
    for (const std::string& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    // The real save lies beside the leftovers and must outlive the sweep.
    EXPECT_EQ(SavedSeed(user), 77);
}

// With a plain file where the folder should be, every path below it fails with "Not a directory".
// The run is still expected to end with 0: the failed writes are reported, not fatal, and the file
// keeps its text.
TEST(ProgramRun, AUserFolderThatIsAFileIsToldNotSilent) {
    TempFolder work;
    const std::string user = work.Path() + "/u";
    WriteFileText(user, "not a folder");
    ProgramResult r = RunGame(work.Path(), {"--user-dir", user});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.errors.find(user + "/profiles.dat: Not a directory"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(user + "/settings.ini: Not a directory"), std::string::npos) << r.errors;
    EXPECT_EQ(ReadFileText(user), "not a folder");
}

TEST(ProgramRun, ABadUserFolderIsRefusedLikeABadOption) {
    TempFolder work;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::optional<std::string>> env;
        const char* says;
    } cases[] = {
        {"the root folder", {"--user-dir", "/"}, {}, "root folder"},
        {"no HOME",
         {},
         {{"HOME", std::nullopt}, {"VERDIGROVE_USER_DIR", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}},
         "HOME is not set"},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunGame(work.Path(), c.args, c.env);
        // Status 2 stands for a refused option or folder; a run stopped by missing data ends with
        // 1, as the next test expects.
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.name << ": " << r.errors;
    }
}

namespace {

// A file of the game's data as the build made it.
std::string Staged(const char* file) { return std::string(VG_BIN_DIR) + "/../stage/data/" + file; }

} // namespace

// Each case gets its own program folder, spoilt by setUp before the run. As the cases use it,
// CopyPack's first argument names a file to leave out of the pack, and the next two name a file
// and the text to put in its place.
TEST(ProgramRun, WithoutItsOwnDataTheGameStopsAndNamesTheFile) {
    struct Case {
        const char* name;
        std::function<bool(OwnProgramFolder&)> setUp;
        std::vector<const char*> says;
    } cases[] = {
        {"no pack", [](OwnProgramFolder&) { return true; }, {"game.paq is missing", "data/verdigrove.res"}},
        {"a broken pack",
         [](OwnProgramFolder& f) {
             WriteFileText(f.Pack(), std::string(5000, 'P'));
             return true;
         },
         {"game.paq is damaged", "data/verdigrove.res"}},
        {"no window.ini", [](OwnProgramFolder& f) { return f.CopyPack("data/window.ini"); }, {"data/window.ini"}},
        {"no game data", [](OwnProgramFolder& f) { return f.CopyPack("data/gamedata.dat"); }, {"data/gamedata.dat"}},
        {"an empty resource script",
         [](OwnProgramFolder& f) { return f.CopyPack(nullptr, "data/verdigrove.res", "; nothing\n\n"); },
         {"data/verdigrove.res defines no resources"}},
        {"another file of the pack in place of the resource script",
         [](OwnProgramFolder& f) {
             // This text is sound game data, only in the wrong place, so the game has to notice
             // that the expected "cursor" is not defined.
             return f.CopyPack(nullptr, "data/verdigrove.res", ReadFileText(Staged("window.ini")));
         },
         {"data/verdigrove.res is not the game's resource script: it names no \"cursor\""}},
        {"no plant names",
         [](OwnProgramFolder& f) { return f.CopyPack("data/strings/names.txt"); },
         {"data/strings/names.txt (the string table strNames) cannot be found or read"}},
        {"the plant names cut in a line",
         [](OwnProgramFolder& f) {
             const std::string names = ReadFileText(Staged("strings/names.txt"));
             // The searched text is 6 characters long, so adding 9 keeps it and the 3 characters
             // after the opening quote: the file ends inside a quoted name. The staged file must
             // hold an F3 entry for this cut.
             return f.CopyPack(nullptr, "data/strings/names.txt", names.substr(0, names.find("F3 = \"") + 9));
         },
         {"data/strings/names.txt (the string table strNames) is cut or broken: a line of it cannot be read"}},
        {"the plant names cut at a line's end",
         [](OwnProgramFolder& f) {
             const std::string names = ReadFileText(Staged("strings/names.txt"));
             // The cut falls just before the S0 entry, so what is left can be read and only the
             // absent key gives it away. Without an S0 in the staged file, find would give npos
             // and substr would keep the whole text.
             return f.CopyPack(nullptr, "data/strings/names.txt", names.substr(0, names.find("S0 = ")));
         },
         {"data/strings/names.txt (the string table strNames) is cut or broken: it has no \"S0\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnProgramFolder own;
        // If the folder cannot be prepared the test stops, since a run on an unspoilt pack would
        // prove nothing.
        ASSERT_TRUE(c.setUp(own));
        TempFolder work;
        ProgramRun run;
        run.program = own.program;
        run.workDir = work.Path();
        // RunGame is not used, as this run needs another program and no script. The time option is
        // there for a game that starts after all, with no script to quit it.
        run.args = {"--headless", "--user-dir", work.Path() + "/u", "--max-seconds", "5"};
        ProgramResult r = RunProgram(run);
        EXPECT_EQ(r.status, 1) << r.errors;
        for (const char* s : c.says) EXPECT_NE(r.errors.find(s), std::string::npos) << s << " in: " << r.errors;
    }
}

TEST(ProgramRun, TheTutorialChoiceFromTheMainMenuSurvivesARestart) {
    TempFolder work;
    const std::string user = work.Path() + "/u";
    // The first player takes the offered name; the options' tutorial box is
    // cleared and the dialog closed; then Quit.
    CPlace options, showTutor, ok, quit;
    {
        // The lookups live in a block of their own, so they are gone before the game runs.
        // Missing() is asked once, after the last lookup, and covers all four controls.
        CDataPlaces places;
        options = places.Control("Window.MainScreen", "Button.MM.Options");
        quit = places.Control("Window.MainScreen", "Button.MM.Quit");
        showTutor = places.Control("Window.Options", "CheckBox.ShowTutor", CT_CHECK_BOX, "Checkbox");
        ok = places.Control("Window.Options", "Button.OK");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    // The Escapes pass what comes before the menu and Enter takes the offered name. The box is
    // clicked before OK and OK before Quit, each with a wait for the screen to follow.
    std::vector<std::string> script = {"wait 0.3",   "key Escape",   "wait 0.2",   "key Escape",     "wait 0.2",
                                       "key Escape", "wait 0.2",     "key Escape", "wait 3",         "key Enter",
                                       "wait 1",     Click(options), "wait 1",     Click(showTutor), "wait 0.3",
                                       Click(ok),    "wait 1",       Click(quit),  "wait 2"};
    ProgramResult r = RunGame(work.Path(), {"--user-dir", user}, {}, script);
    EXPECT_EQ(r.status, 0) << r.errors;
    auto image = std::make_unique<CSaveData>();
    // The game is not started a second time: the save it left is what a restart would read. The
    // load is asserted first, because an image that was not loaded says nothing about the choice.
    ASSERT_TRUE(image->Load((user + "/player1/save.dat").c_str()));
    EXPECT_EQ(image->progress.showTutorial, 0);
}

} // namespace
