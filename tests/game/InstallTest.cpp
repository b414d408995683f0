// The game installed as a player installs it, with cmake --install into a
// prefix of its own (one with a space in it, like a home folder's): the
// program, its pack, the desktop entry, the icons and the AppStream
// description land where the desktop looks for them, the desktop's own
// checkers find nothing wrong, and the installed program, started from an
// unrelated working folder, plays from the installed data to the main menu
// and ends through the menu's Quit.
#include "DataPlaces.h"
#include "GameIcon.h"
#include "ProgramRun.h"
#include "TestFiles.h"
#include "saves/ProfileList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256}; // the hicolor theme's usual ones

// The build installed below a fresh temporary folder.
class InstallTest : public testing::Test {
protected:
    void SetUp() override {
        prefix = root.Path() + "/home of Ann/.local";
        ProgramRun run;
        run.program = VG_CMAKE_COMMAND;
        run.args = {"--install", VG_BUILD_DIR, "--prefix", prefix};
        ProgramResult r = RunProgram(run);
        ASSERT_EQ(r.status, 0) << r.output << r.errors;
    }

    std::string Installed(const std::string& path) const { return prefix + "/" + path; }

    // Every file below the prefix.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(prefix))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), prefix).string());
        return files;
    }

    TempFolder root;
    std::string prefix;
};

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntry(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t eq = line.find('=');
        if (inGroup && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// The words of an Exec value as the desktop splits them: the value's own
// escapes undone, then the command line's quoting, then "%%" made "%".
std::vector<std::string> ExecWords(const std::string& value) {
    std::string plain;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            plain += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            plain += value[i];
        }
    }
    std::vector<std::string> words;
    size_t i = 0;
    while (i < plain.size()) {
        if (plain[i] == ' ') {
            ++i;
            continue;
        }
        std::string word;
        if (plain[i] == '"') {
            for (++i; i < plain.size() && plain[i] != '"'; ++i) {
                if (plain[i] == '\\' && i + 1 < plain.size()) ++i;
                word += plain[i];
            }
            ++i;
        } else {
            for (; i < plain.size() && plain[i] != ' '; ++i) word += plain[i];
        }
        std::string unpercent;
        for (size_t k = 0; k < word.size(); ++k) {
            unpercent += word[k];
            if (word[k] == '%' && k + 1 < word.size() && word[k + 1] == '%') ++k;
        }
        words.push_back(unpercent);
    }
    return words;
}

std::vector<uint32_t> PngPixels(const std::string& path, int& w, int& h) {
    std::vector<uint32_t> pixels;
    w = h = 0;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return pixels;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return pixels;
    w = argb->w;
    h = argb->h;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        pixels.insert(pixels.end(), row, row + w);
    }
    SDL_FreeSurface(argb);
    return pixels;
}

TEST_F(InstallTest, PutsTheGameWhereTheDesktopFindsItAndItsCheckersPassIt) {
    const std::string program = Installed("bin/verdigrove");
    struct stat st;
    ASSERT_EQ(stat(program.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(ReadFileBytes(Installed("share/verdigrove/game.paq")),
              ReadFileBytes(std::string(VG_BIN_DIR) + "/game.paq"));

    // The desktop entry starts the installed program, spaces in its path and
    // all, with the installed icon.
    const std::string entryPath = Installed("share/applications/verdigrove.desktop");
    std::map<std::string, std::string> entry = DesktopEntry(ReadFileText(entryPath));
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], "Verdigrove");
    EXPECT_EQ(ExecWords(entry["Exec"]), std::vector<std::string>{program}) << entry["Exec"];
    EXPECT_EQ(entry["Icon"], "verdigrove");

    // The icon at each usual size, the very picture the window shows.
    for (int n : kIconSizes) {
        SCOPED_TRACE(n);
        const std::string name = std::to_string(n) + "x" + std::to_string(n);
        int w = 0, h = 0;
        const std::vector<uint32_t> png =
            PngPixels(Installed("share/icons/hicolor/" + name + "/apps/verdigrove.png"), w, h);
        ASSERT_EQ(w, n);
        ASSERT_EQ(h, n);
        EXPECT_EQ(png, GameIcon_Draw(n));
    }

    // The software centre's description names the desktop entry it goes with.
    const std::string metainfo = Installed("share/metainfo/verdigrove.metainfo.xml");
    EXPECT_NE(ReadFileText(metainfo).find("<launchable type=\"desktop-id\">verdigrove.desktop</launchable>"),
              std::string::npos);

    struct Check {
        const char* name;
        std::vector<std::string> command;
    } checks[] = {
        {"desktop-file-validate", {"desktop-file-validate", entryPath}},
        {"appstreamcli", {"appstreamcli", "validate", "--no-net", metainfo}},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        run.program = c.command[0];
        run.args.assign(c.command.begin() + 1, c.command.end());
        ProgramResult r = RunProgram(run);
        EXPECT_EQ(r.status, 0) << c.name << " is missing or refuses the file (scripts/deps.sh installs it):\n"
                               << r.output << r.errors;
        const std::string said = r.output + r.errors;
        EXPECT_EQ(said.find("error"), std::string::npos) << said;
        EXPECT_EQ(said.find("warning"), std::string::npos) << said;
    }
}

TEST_F(InstallTest, TheInstalledProgramPlaysFromItsInstalledDataInAnyWorkingFolder) {
    // A working folder with a pack and data of its own that are no good: the
    // program must not look there.
    TempFolder work;
    WriteFileText(work.File("game.paq"), std::string(5000, 'P'));
    WriteFileText(work.File("data/verdigrove.res"), "; nothing\n");
    const std::set<std::string> installed = Files();

    // A new player takes the offered name in the main menu and quits there:
    // the menu's own Quit, not the script's, ends the game.
    CPlace quit;
    {
        CDataPlaces places;
        quit = places.Control("Window.MainScreen", "Button.MM.Quit");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> script = ToTheMenuScript();
    script.pop_back();
    script.insert(script.end(), {"key Enter", "wait 1", "shot menu", Click(quit), "wait 3"});
    WriteLines(work.File("script.txt"), script);
    const std::string user = work.File("user");
    ProgramRun run;
    run.program = Installed("bin/verdigrove");
    run.workDir = work.Path();
    run.args = {"--headless", "--script", "script.txt", "--shots", "shots", "--user-dir", user, "--max-seconds", "60"};
    ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.status, 0) << r.errors;

    EXPECT_EQ(MissingLookups(user), "");
    CProfilesRecord record;
    const std::string list = ReadFileText(user + "/profiles.dat");
    ASSERT_EQ(list.size(), sizeof record);
    std::memcpy(&record, list.data(), sizeof record);
    EXPECT_GT(strnlen(record.names[0], sizeof record.names[0]), 0u) << "the main menu took the new player's name";
    EXPECT_EQ(Files(), installed) << "the installed game writes nothing into its install";

    int w = 0, h = 0;
    const std::vector<uint32_t> menu = PngPixels(work.File("shots/menu.png"), w, h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    const std::string artefacts = std::string(VG_BIN_DIR) + "/../artefacts/install";
    fs::create_directories(artefacts);
    fs::copy_file(work.File("shots/menu.png"), artefacts + "/installed_menu.png", fs::copy_options::overwrite_existing);
}

} // namespace
