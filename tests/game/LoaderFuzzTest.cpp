// A fuzz campaign over every loader of the game, on the real game headless:
// a player's files (the save image, the plant library, the player list, the
// settings) and the game's own data in its pack (the level data, the
// resource script, two ini files, a string table, a texture, a font, a
// sound; the resource script swapped with another file of the pack, the
// plant names missing or cut, a player's plant file cut inside a plant).
// Each is mutated a few times, the same way every time, and each
// mutation is played from the logos through the main menu, the story map, a
// level and the encyclopedia. No run may crash or hang, no frame may take a
// second, and the player's files are afterwards the bytes they were or a
// whole newer save; the game's own data may stop the game only at start,
// with the file named. Beside the runs, each loader takes hundreds of
// mutations directly, with what it loaded used as the game uses it.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "DataPlaces.h"
#include "ImageTestUtil.h"
#include "Mutations.h"
#include "ProfileIni.h"
#include "ProgramRun.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "app/Game.h"
#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/IniRegistry.h"
#include "app/Screen.h"
#include "app/ScreenSwitcher.h"
#include "app/Utils.h"
#include "hgefont.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "records/GameData.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"
#include "saves/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

enum EKind {
    kBytes,
    kText,
    kSaveImage,
    kLevelData,
    kSwapped,   // the pack's file in place of the target (window.ini, a string table, a texture)
    kCut,       // missing (the first run), or cut in a line or at a line's end
    kCutPlants, // a player's plant file cut inside a plant, or a plant and a half
};

struct Target {
    const char* name;
    const char* file; // in the user folder, or an entry of the pack
    bool pack;
    EKind kind;
    bool refused = false; // every mutation stops the game at start, the file named
};

const Target kTargets[] = {
    {"SaveImage", "player1/save.dat", false, kSaveImage},
    {"PlantLibrary", "player1/dna.dat", false, kBytes},
    {"PlayerList", "profiles.dat", false, kBytes},
    {"Settings", "settings.ini", false, kText},
    {"LevelData", "data/gamedata.dat", true, kLevelData},
    {"ResourceScript", "data/verdigrove.res", true, kText},
    {"WindowIni", "data/window.ini", true, kText},
    {"GameplayIni", "data/gameplay.ini", true, kText},
    {"StringTable", "data/strings/common.txt", true, kText},
    {"Texture", "data/textures/mm_background.png", true, kBytes},
    {"Font", "data/fonts/P052-Roman.otf", true, kBytes},
    {"Sound", "data/sounds/button_over.wav", true, kBytes},
    {"SwappedResourceScript", "data/verdigrove.res", true, kSwapped, true},
    {"PlantNames", "data/strings/names.txt", true, kCut, true},
    {"CutPlantLibrary", "player1/dna.dat", false, kCutPlants},
};

// Mutations of each file: the campaign's bound.
constexpr int kRuns = 3;

// The player's files, as a player at level 3 has them.
const char* const kPlayerFiles[] = {"profiles.dat", "settings.ini", "player1/save.dat", "player1/dna.dat"};

void WritePlayer(const std::string& user) {
    fs::create_directories(user);
    realgame::WriteStoryPlayer(user, 3, false);
    // Level 3 as the game opens it: its template.
    auto game = std::make_unique<CGameData>();
    auto save = std::make_unique<CSaveData>();
    ASSERT_TRUE(game->Load((std::string(VG_BIN_DIR) + "/../stage/data/gamedata.dat").c_str()));
    ASSERT_TRUE(save->Load((user + "/player1/save.dat").c_str()));
    *save->StoryLevel(3) = *game->Template(3);
    imagetest::WriteBytes(user + "/player1/save.dat", save.get(), sizeof(CSaveData));
    const std::vector<uint8_t> dna = ReadFileBytes(std::string(VG_BIN_DIR) + "/../stage/data/dna.dat");
    imagetest::WriteBytes(user + "/player1/dna.dat", dna.data(), dna.size());
    WriteFileText(user + "/settings.ini", "[Settings]\nFullscreen=0\nMusicVol=60\nSoundVol=70\n");
}

std::vector<uint8_t> PackEntry(const char* name) {
    std::vector<uint8_t> out;
    int err = 0;
    zip_t* z = zip_open((std::string(VG_BIN_DIR) + "/game.paq").c_str(), ZIP_RDONLY, &err);
    if (!z) return out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(size_t(st.size));
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size)) out.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

// Mutation `run` of the target's file.
std::vector<uint8_t> Mutate(const Target& t, const std::vector<uint8_t>& seed, int run, CRandom& rnd) {
    auto region = [&](size_t from, size_t length) { return fuzz::MutateRegion(seed, from, from + length, rnd); };
    constexpr size_t kRecord = sizeof(CFieldBackup);
    switch (t.kind) {
    case kSaveImage: // where a visit reads: the progress, level 3, the seed inventory
        if (run == 0) return region(offsetof(CSaveData, progress), sizeof(CPlayerProgress));
        if (run == 1) return region(offsetof(CSaveData, storyLevels) + 2 * kRecord, kRecord);
        return region(offsetof(CSaveData, storyInventory), sizeof(CInventoryBackup));
    case kLevelData: // level 3's template, the scenes, the map
        if (run == 0) return region(2 * kRecord, kRecord);
        if (run == 1) return region(offsetof(CGameData, scenes), sizeof(CGameData::scenes));
        return region(offsetof(CGameData, map), sizeof(CMapLayout));
    case kSwapped: {
        const char* others[] = {"data/window.ini", "data/strings/common.txt", "data/textures/mm_background.png"};
        return PackEntry(others[run % 3]);
    }
    case kCut: { // run 0 drops the file (see below)
        const std::string text(seed.begin(), seed.end());
        const size_t line = text.find("\nF3 = ");
        const size_t at = run == 1 ? line + 9 : line + 1;
        return std::vector<uint8_t>(seed.begin(), seed.begin() + std::ptrdiff_t(std::min(at, seed.size())));
    }
    case kCutPlants: { // a plant bred after the shipped ones, and the file cut
        std::vector<uint8_t> plants = seed;
        plants.insert(plants.end(), seed.begin(), seed.begin() + sizeof(CDNARecord));
        const size_t cut[] = {plants.size() - 1, sizeof(CDNARecord) - 1, seed.size() + sizeof(CDNARecord) / 2};
        plants.resize(cut[run % 3]);
        return plants;
    }
    case kText: {
        const std::string text = fuzz::MutateText(std::string(seed.begin(), seed.end()), rnd);
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    default:
        return fuzz::MutateBytes(seed, rnd, seed.size());
    }
}

// A whole file of its kind: what a newer save may leave.
bool IsWhole(const std::string& name, const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (name == "profiles.dat") return bytes.size() == sizeof(CProfilesRecord);
    if (name == "player1/save.dat") return bytes.size() == CSaveData::kFileSize;
    if (name == "player1/dna.dat") return bytes.size() >= sizeof(CDNARecord) && bytes.size() % sizeof(CDNARecord) == 0;
    CProfileIni ini;
    ini.SetPath(path);
    for (const char* key : {"Fullscreen", "MusicVol", "SoundVol"})
        if (ini.GetString("Settings", key, "(none)") == "(none)") return false;
    return true;
}

// The logos, Play Story, the story map's Play, level 3 with its start
// window, the level's menu back to the main menu, the encyclopedia and back,
// then Quit (and the script's quit, wherever a mutation led).
// The buttons are clicked where the game's data puts them (read once).
const std::vector<std::string>& Tour() {
    static const std::vector<std::string> tour = [] {
        CDataPlaces places;
        const char* menu = "Window.MainScreen";
        const CPlace playStory = places.Control(menu, "Button.MM.PlayStory");
        const CPlace mapPlay = places.Control("Window.Map", "Map.Play");
        const CPlace levelQuit = places.Control("Window.Options", "Button.Quit");
        const CPlace encyclopedia = places.Control(menu, "Button.MM.Encyclopedia");
        const CPlace bookDone = places.Control("Encycl", "Encycl.Button.Done");
        const CPlace quit = places.Control(menu, "Button.MM.Quit");
        EXPECT_EQ(places.Missing(), "") << "not found in the game's data";
        return std::vector<std::string>{"wait 0.3",       "key Escape",     "wait 0.2",
                                        "key Escape",     "wait 0.2",       "key Escape",
                                        "wait 0.2",       "key Escape",     "wait 4",
                                        "wait 1",         Click(playStory), "wait 3",
                                        Click(mapPlay),   "wait 3",         "key Enter",
                                        "wait 3",         "key Escape",     "wait 1.5",
                                        Click(levelQuit), "wait 3",         Click(encyclopedia),
                                        "wait 2.5",       Click(bookDone),  "wait 2",
                                        Click(quit),      "wait 2",         "quit"};
    }();
    return tour;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class LoaderFuzz : public testing::TestWithParam<size_t> {};

} // namespace

TEST_P(LoaderFuzz, NoMutationCrashesHangsStallsOrCostsThePlayerTheirFiles) {
    const Target& t = kTargets[GetParam()];
    SCOPED_TRACE(t.file);
    const std::vector<uint8_t> shipped = t.pack ? PackEntry(t.file) : std::vector<uint8_t>();
    ASSERT_TRUE(!t.pack || !shipped.empty()) << "the pack holds " << t.file;
    for (int run = 0; run < kRuns; run++) {
        SCOPED_TRACE("mutation " + std::to_string(run));
        CRandom rnd;
        rnd.Seed(int(GetParam()) * 100 + run + 1);
        TempFolder folder;
        const std::string user = folder.Path() + "/u";
        WritePlayer(user);
        std::unique_ptr<OwnProgramFolder> own;
        if (t.pack) {
            own = std::make_unique<OwnProgramFolder>(folder.Path());
            const std::vector<uint8_t> data = Mutate(t, shipped, run, rnd);
            if (t.kind == kCut && run == 0)
                ASSERT_TRUE(own->CopyPack(t.file));
            else
                ASSERT_TRUE(own->CopyPack(nullptr, t.file, std::string(data.begin(), data.end())));
        } else {
            const std::vector<uint8_t> data = Mutate(t, ReadFileBytes(user + "/" + t.file), run, rnd);
            imagetest::WriteBytes(user + "/" + t.file, data.data(), data.size());
        }
        std::vector<std::vector<uint8_t>> before;
        for (const char* f : kPlayerFiles) before.push_back(ReadFileBytes(user + "/" + f));

        // The frames from the main menu on (the loading screen before it may
        // take its time), in the processor time of the whole game, so that a
        // busy machine does not count and the drawing threads do.
        double last = 0, slowest = 0;
        bool inMenu = false;
        int frames = 0;
        const int status = realgame::RunGame(
            Tour(), user,
            [&](HGE*, int) {
                const double cpu = ProcessCpuSeconds();
                if (inMenu) slowest = std::max(slowest, cpu - last);
                last = cpu;
                frames++;
                if (!inMenu && g_pGame && g_pGame->GetSwitcher()->GetCurrent() == g_pGame->GetMainMenuScreen())
                    inMenu = true;
                return false;
            },
            120, 1.0f / 30.0f, "", own ? own->Path() : "");
        EXPECT_TRUE((status == 0 && !t.refused) || (t.pack && status == 1 && frames == 0))
            << "status " << status << " after " << frames << " frames";
        EXPECT_LT(slowest, fuzz::kSlowestFrame) << "the slowest frame, in seconds";

        for (size_t i = 0; i < std::size(kPlayerFiles); i++) {
            const std::string path = user + "/" + kPlayerFiles[i];
            const std::vector<uint8_t> after = ReadFileBytes(path);
            if (after == before[i]) continue;
            EXPECT_TRUE(IsWhole(kPlayerFiles[i], path)) << kPlayerFiles[i] << " is neither as it was nor whole";
            // A saved game or a plant file that is not one is kept aside,
            // never lost.
            if (std::string(kPlayerFiles[i]) == "player1/save.dat" && before[i].size() != CSaveData::kFileSize) {
                EXPECT_EQ(ReadFileBytes(path + ".wrong-size"), before[i]);
            }
            if (std::string(kPlayerFiles[i]) == "player1/dna.dat" && before[i].size() % sizeof(CDNARecord) != 0) {
                EXPECT_EQ(ReadFileBytes(path + ".wrong-size"), before[i]);
            }
        }
        EXPECT_FALSE(fs::exists(user + "/" + CSaveJournal::kFileName));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLoader, LoaderFuzz, testing::Range(size_t(0), std::size(kTargets)),
                         [](const testing::TestParamInfo<size_t>& i) { return kTargets[i.param].name; });

namespace {

// One loader taken directly: its seed file, how many mutations, whether it
// is text, and what loading and using a mutation is.
struct Loader {
    const char* name;
    std::vector<uint8_t> seed;
    int count;
    bool text;
    std::function<void(const std::string& path, const std::vector<uint8_t>& data)> load;
};

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The "[Type name]" resources of a script, as its readers ask for them.
void UseResources(hgeResourceManager& rm, const std::string& script) {
    size_t at = 0;
    while ((at = script.find('[', at)) != std::string::npos) {
        const size_t end = script.find_first_of("]\n", at);
        if (end == std::string::npos) break;
        const std::string header = script.substr(at + 1, end - at - 1);
        at = end;
        const size_t space = header.find(' ');
        if (space == std::string::npos) continue;
        const std::string type = header.substr(0, space), name = header.substr(space + 1);
        if (type == "Texture")
            rm.GetTexture(name.c_str());
        else if (type == "Sprite")
            rm.GetSprite(name.c_str());
        else if (type == "Animation")
            rm.GetAnimation(name.c_str());
        else if (type == "StringTable")
            rm.GetStringTable(name.c_str());
        else if (type == "Particle")
            rm.GetParticleSystem(name.c_str());
        else if (type == "Font" && rm.GetFont(name.c_str()))
            rm.GetFont(name.c_str())->Render(10, 10, 0, "Ab\xC0\xFF");
    }
}

} // namespace

TEST(LoaderFuzz, EachLoaderTakesHundredsOfMutationsDirectly) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    TempFolder folder;
    const std::string script = ReadFileText(std::string(VG_BIN_DIR) + "/../stage/data/verdigrove.res");
    const std::vector<uint8_t> font = PackEntry("data/fonts/P052-Roman.otf");
    const std::vector<Loader> loaders = {
        {"ini file", PackEntry("data/window.ini"), 400, true,
         [](const std::string& path, const std::vector<uint8_t>&) {
             CIniRegistry reg;
             reg.SetFilesForTest({{"window", path}});
             reg.Load("");
             for (const char* section : {"Window.Main", "Button.Done", "Window.Players"})
                 for (const char* key : {"x", "y", "sprite", "Button.OK"}) {
                     reg.GetInt(section, key, 1);
                     reg.GetFloat(section, key, 1.0f);
                     reg.GetString(section, key, "");
                 }
         }},
        {"settings", Bytes("[Settings]\nFullscreen=0\nMusicVol=60\nSoundVol=70\nPrecache=0\n"), 400, true,
         [](const std::string& path, const std::vector<uint8_t>&) {
             CProfileIni ini;
             ini.SetPath(path);
             for (const char* key : {"Fullscreen", "MusicVol", "SoundVol", "Precache"}) ini.GetInt("Settings", key, 1);
             ini.SetStrings("Settings", {{"Fullscreen", "1"}, {"MusicVol", "50"}, {"SoundVol", "40"}});
         }},
        {"string table", PackEntry("data/strings/common.txt"), 400, true,
         [](const std::string& path, const std::vector<uint8_t>&) {
             hgeStringTable table(path.c_str());
             for (const char* key : {"NonamePlayerName", "DateFormat.Days", "Window.Main.Title", "Plant.Magic.1"})
                 if (const char* text = table.FindString(key)) FormatMatches(text, "dsds");
         }},
        {"resource script", Bytes(script), 60, true,
         [](const std::string&, const std::vector<uint8_t>& bytes) {
             hgeResourceManager rm;
             rm.LoadScriptText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), "fuzz.res");
             UseResources(rm, std::string(bytes.begin(), bytes.end()));
         }},
        {"texture", PackEntry("data/textures/checkbox.png"), 300, false,
         [](const std::string&, const std::vector<uint8_t>& bytes) {
             if (bytes.empty()) return;
             if (HTEXTURE t = hge->Texture_Load(reinterpret_cast<const char*>(bytes.data()), DWORD(bytes.size()))) {
                 hge->Texture_GetWidth(t);
                 hge->Texture_Free(t);
             }
         }},
        {"sound", PackEntry("data/sounds/button_over.wav"), 300, false,
         [](const std::string&, const std::vector<uint8_t>& bytes) {
             if (bytes.empty()) return;
             if (HEFFECT e = hge->Effect_Load(reinterpret_cast<const char*>(bytes.data()), DWORD(bytes.size()))) {
                 hge->Effect_Play(e);
                 hge->Effect_Free(e);
             }
         }},
        {"font", font, 40, false,
         [](const std::string& path, const std::vector<uint8_t>&) {
             const std::string text = "[Font fuzz]\nfile = " + path + "\nsize = 18\n";
             hgeResourceManager rm;
             rm.LoadScriptText(text.data(), text.size(), "fuzz.res");
             if (hgeFont* f = rm.GetFont("fuzz")) f->Render(10, 10, 0, "Verdigrove \xC0\xFF");
         }},
        {"player list", std::vector<uint8_t>(sizeof(CProfilesRecord), 0), 400, false,
         [&folder](const std::string& path, const std::vector<uint8_t>& bytes) {
             const std::string user = folder.Path() + "/list";
             fs::create_directories(user);
             imagetest::WriteBytes(user + "/profiles.dat", bytes.data(), bytes.size());
             CProfileList list(user);
             list.LoadList();
             list.GetNames();
             (void)path;
         }},
    };
    for (const Loader& l : loaders) {
        SCOPED_TRACE(l.name);
        ASSERT_FALSE(l.seed.empty());
        CRandom rnd;
        rnd.Seed(77);
        const std::string path = folder.Path() + "/fuzz.file";
        for (int i = 0; i < l.count; i++) {
            const std::vector<uint8_t> bytes =
                l.text ? Bytes(fuzz::MutateText(std::string(l.seed.begin(), l.seed.end()), rnd))
                       : fuzz::MutateBytes(l.seed, rnd, l.seed.size());
            imagetest::WriteBytes(path, bytes.data(), bytes.size());
            l.load(path, bytes);
        }
    }
}
