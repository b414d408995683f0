// levelbot: plays the shipped levels through the game's own field with the
// game as shipped (its game.paq, every ini file, the part sprites of the
// resource script, the tuning step of the game manager), doing only what a
// player can do with the panel's tools (CLevelPlayer), and prints one line a
// level. "levelbot --all" plays every level in order, carrying the seed
// inventory, the plant library and the hour of day from level to level as
// the story does; "levelbot N" plays level N of a fresh story.
// With --census each level's line also tells what the player met there:
// the breeding problem (start plants, ideal value, step, generations bred),
// then the storms, the droughts that made the plants thirsty, the insect
// epidemics that put insects on a plant (and when the first came, as a share
// of the time limit), the insects sprayed, the bonuses taken, the magic lit,
// the rainbow and whether the ideal plant grew.
// Exit status 0 when every level played was won, 1 when one was lost, 2 on
// bad arguments or missing data.
//
//   levelbot [--data DIR] [--seed N] [--census] (--all | N)
//     DIR holds the game.paq to play (default: the program's folder)
//     N is the player's game seed (the run ids of the levels come from it)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "LevelCensus.h"
#include "LevelPlayer.h"
#include "Platform.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/scenery/SceneObjects.h"
#include "hge.h"
#include "hgeresource.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/PlantSettings.h"
#include "plants/ShippedPlantData.h"
#include "records/GameData.h"
#include "records/SaveData.h"

namespace {

constexpr float kStep = 0.25f;          // seconds of play a step
constexpr int kMaxSteps = 8 * 60 * 60;  // two hours of play at most a level

struct Listener : IGuiListener {
    void OnEvent(int, int code) override {
        if (code == CField::kEvComplete) complete = true;
        if (code == CField::kEvFailed) failed = true;
        if (code == CField::kEvPollinated) generations++;
        census.OnFieldEvent(code);
    }
    bool complete = false, failed = false;
    int generations = 0;
    CLevelCensus census;
};

// The story's records of one player, as the game manager keeps them.
struct Story {
    CGameData data;
    CSaveData save;
    float hour = 12; // the hour of day carried from level to level

    // A level's fresh state, as a new story opens it.
    void OpenLevel(int level) {
        CFieldBackup* record = save.StoryLevel(level);
        *record = *data.Template(level);
        int seed = save.seed % 1000 + level * 36;
        if (seed == 0) seed = level * 36;
        hge->Random_Seed(seed);
        record->runId = hge->Random_Int(1, 999999);
    }
};

// Plays one level; true when won. The inventory and the hour carry over.
bool PlayLevel(Story& story, int level, bool census) {
    if (!story.data.Template(level)) {
        std::printf("level %2d  lost  no level template\n", level);
        return false;
    }
    story.OpenLevel(level);
    CFieldBackup* state = story.save.StoryLevel(level);
    const int zone = CGame::ZoneOfLevel(level);
    CSceneRecord* scene = story.data.Scene(zone, state->sceneVariant);
    if (!scene) {
        std::printf("level %2d  lost  no scene record\n", level);
        return false;
    }
    CFieldSetup setup;
    setup.hour = story.hour;
    setup.level = level;
    setup.zone = zone;
    setup.magicLevel = CGame::IsMagicLevel(level);
    setup.firstOfZone = CGame::IsFirstLevelOfZone(level);
    setup.state = state;
    setup.levelTemplate = story.data.Template(level);
    setup.scene = scene;
    setup.inventory = story.save.Inventory(false);
    setup.baseSet = story.save.BaseSet(zone);
    // A level never played takes the speed-up bonus of the level before it.
    if (level > 1) {
        const int speedUp = CBonusBlock::kTimeControl;
        state->bonuses.kinds[speedUp] = story.save.StoryLevel(level - 1)->bonuses.kinds[speedUp];
    }

    Listener log;
    CLevelCensus& met = log.census;
    bool won = false;
    float hours = 0, limit = 0, plusDays = 0;
    int sprayed = 0;
    {
        CField field(&log);
        // The bonuses as the game has them: on once the story has reached
        // the level that opens them.
        auto bonuses = std::make_unique<CBonusManager>();
        CBonusManager* manager = bonuses.get();
        field.SetBonuses(std::move(bonuses));
        manager->SetField(&field);
        field.Restore(setup);
        manager->SetEnabled(level >= g_Settings.nBonusUnlockLevel);
        manager->ReapplyAll();
        field.CheckCompletion(true);
        limit = field.Clock().Limit(); // the level's own, before any PlusDay
        CLevelPlayer player(field);
        for (int i = 0; i < kMaxSteps && !log.complete && !log.failed; i++) {
            met.BeforePlayer(field);
            player.Step();
            met.AfterPlayer(field);
            met.BeforeStep(field);
            field.Update(kStep);
            met.AfterStep(field);
        }
        hours = field.Clock().Elapsed();
        plusDays = (field.Clock().Limit() - limit) / 24;
        sprayed = player.sprayed;
        won = log.complete && !log.failed;
        field.Backup(setup); // the inventory goes on to the next level
        story.hour = field.Sky().Hour();
    }
    std::printf("level %2d  %s  hours %6.1f of %6.1f  generations %d%s", level, won ? "won " : "lost", hours, limit,
                log.generations, !won && !log.failed ? "  (step limit)" : "");
    if (census) met.Print(*setup.levelTemplate, limit, plusDays, sprayed);
    std::printf("\n");
    std::fflush(stdout);
    return won;
}

int Usage() {
    std::fprintf(stderr, "usage: levelbot [--data DIR] [--seed N] [--census] (--all | LEVEL)\n");
    return 2;
}

bool ParseInt(const char* text, long lo, long hi, int& out) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || !end || *end || n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

// The game's start-up as far as a level needs it: the engine headless, the
// pack, every ini file, the resource script with the part sprites, the
// tuning step, the shipped plants and levels.
struct Game {
    std::string userDir;
    std::unique_ptr<CShippedPlantData> plants;
    bool ok = false;

    explicit Game(const std::string& pack) {
        PlatformOptions& o = Platform_Options();
        o.headless = true;
        o.fixedStep = true;
        userDir = (std::filesystem::temp_directory_path() / "levelbot-XXXXXX").string();
        if (!mkdtemp(userDir.data())) {
            userDir.clear();
            return;
        }
        o.userDir = userDir;
        hge = hgeCreate(HGE_VERSION);
        if (!hge) return;
        hge->System_SetStateBool(HGE_WINDOWED, true);
        hge->System_SetStateInt(HGE_SCREENWIDTH, kScreenWidth);
        hge->System_SetStateInt(HGE_SCREENHEIGHT, kScreenHeight);
        hge->System_SetStateString(HGE_LOGFILE, "");
        if (!hge->System_Initiate()) {
            std::fprintf(stderr, "levelbot: the engine cannot start headless\n");
            return;
        }
        if (!std::filesystem::is_regular_file(pack) || !hge->Resource_AttachPack(pack.c_str())) {
            std::fprintf(stderr, "levelbot: cannot attach %s\n", pack.c_str());
            return;
        }
        plants = std::make_unique<CShippedPlantData>();
        InstallSceneDecorations(); // the rainbow among them
        // The level's tunables, as the game manager reads them.
        CGameplayScreen::LoadSettings();
        LoadLevelSettings();
        LoadPlantEffectSettings();
        LoadDNAProcessorSettings();
        ok = true;
    }

    ~Game() {
        plants.reset();
        if (hge) {
            hge->System_Shutdown();
            hge->Release();
            hge = nullptr;
        }
        std::error_code ec;
        if (!userDir.empty()) std::filesystem::remove_all(userDir, ec);
    }

    // The shipped plants into the library, as the game manager loads them.
    bool LoadPlants() {
        DWORD size = 0;
        void* data = hge->Resource_Load("data/dna.dat", &size);
        if (!data) return false;
        const int count = int(size / sizeof(CDNARecord));
        if (count > 0) g_pDNATable->Append(static_cast<const CDNARecord*>(data), count);
        hge->Resource_Free(data);
        return count > 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    std::string dir = std::filesystem::absolute(std::filesystem::path(argv[0]).parent_path(), ec).lexically_normal().string();
    int level = 0, seed = 4242;
    bool all = false, census = false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 100000, seed)) return Usage();
        } else if (!std::strcmp(argv[i], "--all")) all = true;
        else if (!std::strcmp(argv[i], "--census"))
            census = true;
        else if (!ParseInt(argv[i], 1, CGameData::kLevels, level)) return Usage();
    }
    if (all == (level != 0)) return Usage();

    int lost = 0;
    {
        Game game((std::filesystem::path(dir) / "game.paq").string());
        if (!game.ok) return 2;
        auto story = std::make_unique<Story>();
        if (!game.LoadPlants() || !story->data.Load("data/gamedata.dat")) {
            std::fprintf(stderr, "levelbot: no data/dna.dat or data/gamedata.dat in %s/game.paq\n", dir.c_str());
            return 2;
        }
        story->save.seed = seed;
        const int first = all ? 1 : level, last = all ? CGameData::kLevels : level;
        for (int n = first; n <= last; n++) lost += !PlayLevel(*story, n, census);
    }
    return lost ? 1 : 0;
}
