// The platform layer's file services: where the game's data is read from,
// and for the players' files where the per-user folder is, writes that are all or nothing, the temporary files a
// crash leaves, and reads that never block on a pipe or run on forever.
#include "HeadlessEngine.h"
#include "Platform.h"
#include "ProfileIni.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the platform layer against real temporary folders, environment variables, pipes and links,
// then checks both what it returns and what it leaves on disk. ReadFile and WriteFile go straight
// through the standard streams, so the layer's results are not judged by its own code; a file that
// cannot be opened reads as an empty string. The table tests open an EnvScope for each row, which
// changes the environment and working folder and puts them back when the row ends. Both belong to
// the whole process, so these tests must not run on parallel threads.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file and reports no error. The parent folder must exist already, and the
// stream closes with the statement, so the text can be read back at once.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sets environment variables (nullopt: removed) and the working folder for
// its lifetime.
class EnvScope {
public:
    // Variables not named in vars keep their values, so an empty map changes only the working
    // folder.
    EnvScope(std::map<std::string, std::optional<std::string>> vars, const std::string& cwd)
    {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name.c_str());
            // Copied before the variable is changed, because setenv and unsetenv may invalidate
            // the pointer from getenv. A variable that was not set is kept as nullopt, which
            // differs from one set to an empty string.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        m_cwd = fs::current_path();
        fs::current_path(cwd);
    }
    // In these tests the scope is declared after the TempFolder and so ends first: the process has
    // left the temporary folder before that object is destroyed.
    ~EnvScope()
    {
        fs::current_path(m_cwd);
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
    fs::path m_cwd;
};

TEST(UserFolder, RelativePlacesAreMadeAbsoluteOnceAndNothingIsCreated)
{
    HeadlessOptions keep("");
    TempFolder dir;
    // The working folder is reported with symbolic links resolved, so the expected paths must
    // start from the resolved name too, or they would differ where the temporary folder lies
    // behind a link.
    const std::string cwd = fs::canonical(dir.Path()).string();
    // The rows go down the places in order of rank. Each clears the variables ranked above the one
    // it tests, so a value inherited from the user's shell cannot win. The option and
    // VERDIGROVE_USER_DIR name the folder itself, while XDG_DATA_HOME and HOME get the game's own
    // subfolder added.
    struct Case {
        const char* name;
        std::string option;
        std::map<std::string, std::optional<std::string>> env;
        std::string expect;
    } cases[] = {
        {"--user-dir", "u", {}, cwd + "/u"},
        {"--user-dir with dots", "./a/../u/", {}, cwd + "/u"},
        {"VERDIGROVE_USER_DIR", "", {{"VERDIGROVE_USER_DIR", "rel"}}, cwd + "/rel"},
        {"XDG_DATA_HOME", "", {{"VERDIGROVE_USER_DIR", std::nullopt}, {"XDG_DATA_HOME", "xdg"}}, cwd + "/xdg/Verdigrove"},
        {"HOME",
         "",
         {{"VERDIGROVE_USER_DIR", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", "home"}},
         cwd + "/home/.local/share/Verdigrove"},
    };
    for (const Case& c : cases) {
        EnvScope env(c.env, cwd);
        // Resolving writes the absolute path back into this option, so it has to be set anew for
        // each row; otherwise the first answer would decide all the later ones.
        Platform_Options().userDir = c.option;
        std::string error;
        // "./a/../u/" becomes cwd/u though no folder a exists: the dots are worked out in the text
        // of the path, and the last slash is dropped.
        ASSERT_TRUE(Platform_ResolveUserFolder(&error)) << c.name << ": " << error;
        EXPECT_EQ(Platform_Options().userDir, c.expect) << c.name;
        EXPECT_EQ(Platform_UserDataFolder(), c.expect) << c.name;
    }
    // Asking where the folder is creates nothing: only the folder in use is
    // made, when the game starts.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(UserFolder, TheRootFolderOrNoHomeIsRefused)
{
    HeadlessOptions keep("");
    TempFolder dir;
    struct Case {
        const char* name;
        std::string option;
        std::map<std::string, std::optional<std::string>> env;
        const char* says;
    } cases[] = {
        {"--user-dir /", "/", {}, "root"},
        {"VERDIGROVE_USER_DIR=///", "", {{"VERDIGROVE_USER_DIR", "///"}}, "root"},
        {"no HOME and nothing else",
         "",
         {{"VERDIGROVE_USER_DIR", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}},
         "HOME"},
    };
    for (const Case& c : cases) {
        EnvScope env(c.env, dir.Path());
        Platform_Options().userDir = c.option;
        std::string error;
        EXPECT_FALSE(Platform_ResolveUserFolder(&error)) << c.name;
        // The message must hold the word that tells the player what to change: the root folder, or
        // the missing HOME. "///" counts as the root just as "/" does.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// Where the pictures of the garden go: the desktop folder xdg-user-dir names,
// made when it is missing, never the home folder in its place.
TEST(DesktopFolder, IsTheXdgDesktopMadeWhenMissing)
{
    TempFolder dir;
    const std::string home = dir.Path() + "/home", config = dir.Path() + "/config";
    // An empty expect means that no folder is returned. The home itself is accepted only where
    // user-dirs.dirs names it; a missing or relative entry leads to Desktop below the home.
    struct Case {
        const char* name;
        std::string userDirs; // user-dirs.dirs, "" for none
        std::optional<std::string> envDesktop, envHome;
        std::string expect;
    } cases[] = {
        {"no user-dirs.dirs, no Desktop yet", "", std::nullopt, home, home + "/Desktop"},
        {"named by $HOME", "# a comment\nXDG_DOWNLOAD_DIR=\"$HOME/Dl\"\n  XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         std::nullopt, home, home + "/Schreibtisch"},
        {"an absolute path", "XDG_DESKTOP_DIR=\"" + dir.Path() + "/desk/\"\n", std::nullopt, home,
         dir.Path() + "/desk"},
        {"the desktop is the home", "XDG_DESKTOP_DIR=\"$HOME/\"\n", std::nullopt, home, home},
        {"a relative path names none", "XDG_DESKTOP_DIR=\"desk\"\n", std::nullopt, home, home + "/Desktop"},
        {"the environment's", "", dir.Path() + "/envdesk", home, dir.Path() + "/envdesk"},
        {"no home, nothing named", "", std::nullopt, std::nullopt, ""},
        {"a desktop that cannot be made", "XDG_DESKTOP_DIR=\"" + dir.Path() + "/file/desk\"\n", std::nullopt,
         home, ""},
    };
    // A path that goes through a regular file cannot be created whatever rights the user has, so
    // the last row fails even when the tests run as root.
    WriteFile(dir.Path() + "/file", "not a folder");
    for (const Case& c : cases) {
        // The home folder is not made again here. Rows that expect a folder inside it, or the home
        // itself, therefore also check that missing parents are created.
        fs::remove_all(home);
        fs::remove_all(config);
        fs::create_directories(config);
        if (!c.userDirs.empty())
            WriteFile(config + "/user-dirs.dirs", c.userDirs);
        // Pointing XDG_CONFIG_HOME at the test's folder keeps the real user-dirs.dirs of whoever
        // runs the tests out of the result.
        EnvScope env({{"XDG_CONFIG_HOME", config}, {"XDG_DESKTOP_DIR", c.envDesktop}, {"HOME", c.envHome}},
                     dir.Path());
        EXPECT_EQ(Platform_DesktopFolder(), c.expect) << c.name;
        if (!c.expect.empty()) {
            EXPECT_TRUE(fs::is_directory(c.expect)) << c.name;
        }
    }
}

TEST(DataFolder, ThePackBesideTheProgramWinsThenTheInstalledOneAndNeverTheWorkingFolder) {
    TempFolder dir;
    const std::string root = fs::canonical(dir.Path()).string();
    // Both end in a slash, as the returned folder must. The installed place is expected in plain
    // form, with no ".." left from the step up out of bin.
    const std::string bin = root + "/bin/", share = root + "/share/verdigrove/";
    struct Case {
        const char* name;
        std::vector<std::string> files; // below root; a name ending in "/" is a folder
        std::string expect;
    } cases[] = {
        {"a build: the pack beside the program", {"bin/game.paq"}, bin},
        {"loose data beside the program", {"bin/data/"}, bin},
        {"an install: the pack in share/verdigrove", {"share/verdigrove/game.paq"}, share},
        {"both: the one beside the program", {"bin/game.paq", "share/verdigrove/game.paq"}, bin},
        {"a folder named game.paq is no pack", {"bin/game.paq/", "share/verdigrove/game.paq"}, share},
        {"no pack anywhere: the program's folder, to be named", {}, bin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root + "/bin");
        fs::remove_all(root + "/share");
        fs::create_directories(bin);
        for (const std::string& f : c.files) {
            if (f.back() == '/') {
                fs::create_directories(root + "/" + f);
            } else {
                fs::create_directories(fs::path(root + "/" + f).parent_path());
                // Two bytes make no readable archive: the choice rests on a regular file having
                // this name, not on what is in it.
                WriteFile(root + "/" + f, "PK");
            }
        }
        // A working folder full of data changes nothing.
        fs::create_directories(root + "/work/data");
        WriteFile(root + "/work/game.paq", "PK");
        EnvScope env({}, root + "/work");
        EXPECT_EQ(Platform_DataFolderOf(bin), c.expect);
    }
}

TEST(AtomicWrite, AFailedWriteLeavesNothingAndANewFileKeepsTheUmasksRights)
{
    TempFolder dir;
    const std::string a = dir.Path() + "/save.dat";
    // This file stands by during the failed write: it must keep its text and be the only entry
    // counted afterwards.
    WriteFile(a, "old save");

    // A file whose folder is missing cannot be written: the reason is named,
    // and nothing is left behind.
    const std::string blocked = dir.Path() + "/missing/dna.dat";
    std::string error;
    EXPECT_FALSE(Platform_WriteFileAtomic(blocked, "new plants", 10, &error));
    EXPECT_NE(error.find(blocked), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(a), "old save");
    // A count of 2 would mean that a temporary file was left, or that the missing folder was
    // created.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1);

    // The umask belongs to the whole process, so it is put back right after the write, before an
    // assertion can leave the test.
    const mode_t old = umask(027);
    const bool ok = Platform_WriteFileAtomic(a, "new save", 8, &error);
    umask(old);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ReadFile(a), "new save");
    struct stat st;
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    // 0666 without the bits of 027 is 0640. A temporary file from mkstemp starts at 0600, so
    // renaming it into place with no change of rights would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the rights a new file gets under umask 027";
}

TEST(AtomicWrite, OnlyOurOwnStaleTemporaryFilesAreRemoved)
{
    TempFolder dir;
    const std::vector<std::string> ours = {"save.dat.tmpA1b2C3", "dna.dat.tmpzzzzzz"};
    // Each of these misses the pattern by one thing: five characters after .tmp instead of six, a
    // base name that is not in the list, no ending at all, and a hyphen among the six.
    const std::vector<std::string> others = {"save.dat.tmp12345", "notes.txt.tmpABCDEF", "save.dat", "save.dat.tmpAB-CD1"};
    for (const std::string& n : ours)
        WriteFile(dir.Path() + "/" + n, "x");
    for (const std::string& n : others)
        WriteFile(dir.Path() + "/" + n, "x");
    // The name fits the pattern, FOLDER being six letters, so only its being a folder saves it. It
    // is not in the returned count of 2 either.
    fs::create_directory(dir.Path() + "/save.dat.tmpFOLDER"); // not a file of ours

    EXPECT_EQ(Platform_RemoveStaleTemporaries(dir.Path(), {"save.dat", "dna.dat"}), 2);
    for (const std::string& n : ours)
        EXPECT_FALSE(fs::exists(dir.Path() + "/" + n)) << n;
    for (const std::string& n : others)
        EXPECT_TRUE(fs::exists(dir.Path() + "/" + n)) << n;
    EXPECT_TRUE(fs::exists(dir.Path() + "/save.dat.tmpFOLDER"));
}

TEST(RegularFileRead, PipesDevicesAndHugeFilesAreTurnedAway)
{
    TempFolder dir;
    const std::string fifo = dir.Path() + "/fifo", zero = dir.Path() + "/zero", big = dir.Path() + "/big",
                      fine = dir.Path() + "/fine";
    // Opening a pipe for reading normally waits for a writer, and there is none here: a read that
    // blocked would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link is followed and its target judged. /dev/zero never ends, so reading it to the end
    // would not return.
    fs::create_symlink("/dev/zero", zero);
    WriteFile(big, std::string(2000, 'x'));
    WriteFile(fine, "[Settings]\nMusicVol=40\n");
    std::string out;
    // The result is an errno value, with 0 for success. The third argument is the largest size
    // accepted, so the file of 2000 bytes is too big for 1000.
    EXPECT_EQ(Platform_ReadRegularFile(fifo, out, 1000), EINVAL);
    EXPECT_EQ(Platform_ReadRegularFile(zero, out, 1000), EINVAL);
    EXPECT_EQ(Platform_ReadRegularFile(big, out, 1000), EFBIG);
    EXPECT_EQ(Platform_ReadRegularFile(dir.Path() + "/none", out, 1000), ENOENT);
    EXPECT_EQ(Platform_ReadRegularFile(fine, out, 1000), 0);
    EXPECT_EQ(out, "[Settings]\nMusicVol=40\n");

    // The settings file reads the same way: a pipe or a device in its place
    // gives the defaults at once (and a write puts a real file there).
    for (const std::string& path : {fifo, zero}) {
        CProfileIni ini;
        ini.SetPath(path);
        EXPECT_EQ(ini.GetInt("Settings", "MusicVol", 77), 77) << path;
    }
}

TEST(RegularFileRead, SeveralKeysAreWrittenInOneWrite)
{
    TempFolder dir;
    CProfileIni ini;
    ini.SetPath(dir.Path() + "/settings.ini");
    // The last line has no newline on purpose: the write must close it, or a section added later
    // would run into x=1.
    WriteFile(ini.Path(), "; mine\n[Settings]\nMusicVol=1\n[Other]\nx=1");
    ASSERT_TRUE(ini.SetStrings("Settings", {{"Fullscreen", "0"}, {"MusicVol", "35"}, {"SoundVol", "70"}}));
    // MusicVol changes where it stands. The two new keys go to the end of their own section,
    // before [Other], in the order given, and the comment line is kept.
    EXPECT_EQ(ReadFile(ini.Path()), "; mine\n[Settings]\nMusicVol=35\nFullscreen=0\nSoundVol=70\n[Other]\nx=1\n");
    // A section that does not exist is added at the end of the file, after one blank line.
    ASSERT_TRUE(ini.SetStrings("New", {{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(ReadFile(ini.Path()), "; mine\n[Settings]\nMusicVol=35\nFullscreen=0\nSoundVol=70\n[Other]\nx=1\n\n[New]\na=1\nb=2\n");

    // A write that fails says why, and the file stays as it was.
    CProfileIni blocked;
    blocked.SetPath(dir.Path() + "/missing/settings.ini");
    EXPECT_FALSE(blocked.SetStrings("Settings", {{"MusicVol", "1"}}));
    EXPECT_NE(blocked.LastError().find("missing/settings.ini"), std::string::npos) << blocked.LastError();
}

} // namespace
