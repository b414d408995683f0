// Clicks, drags and keys anywhere at any time cannot break the level's flow:
// the real program plays a new player's way into level 1 and then a script
// of random mouse and key input made from a seed, some thousands of frames
// long; it must end by itself within a time bound (no crash, no hang), and
// the game it saved must load again and open its level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "LevelRunSupport.h"
#include "ProgramRun.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"
#include "screens/menu/MainMenuScreen.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

constexpr float kStep = 1.0f / 30.0f;
constexpr int kRandomFrames = 2400;

class RandomInput : public testing::TestWithParam<unsigned> {};

} // namespace

TEST_P(RandomInput, NeverBreaksTheLevelAndTheSaveLoadsAgain) {
    TempFolder work;
    const std::string user = work.File("user");
    std::vector<std::string> script = levelrun::ToLevelOne();
    const size_t toLevel = script.size();
    // Pictures along the way are kept in the build folder.
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/levelflow";
    std::filesystem::create_directories(shots);
    const std::vector<std::string> random = levelrun::RandomCommands(GetParam(), kRandomFrames, kStep);
    for (size_t i = 0; i < random.size(); i++) {
        if (i % (random.size() / 3 + 1) == 0)
            script.push_back("shot random_" + std::to_string(GetParam()) + "_" + std::to_string(i / (random.size() / 3 + 1)));
        script.push_back(random[i]);
    }
    script.push_back("shot random_" + std::to_string(GetParam()) + "_end");
    script.push_back("quit");
    WriteLines(work.File("random.txt"), script);

    ProgramRun run;
    run.args = {"--headless", "--dt", "0.0333333", "--script", work.File("random.txt"), "--user-dir", user,
                "--shots", shots, "--max-seconds", "400"};
    run.timeLimit = 500;
    const ProgramResult r = RunProgram(run);
    EXPECT_FALSE(r.timedOut) << "the game hung (seed " << GetParam() << ")";
    ASSERT_EQ(r.status, 0) << "seed " << GetParam() << ", " << script.size() - toLevel
                           << " random commands; standard error:\n"
                           << r.errors;
    EXPECT_EQ(MissingLookups(user), "") << "seed " << GetParam() << ": the run asked for resources the data lacks";

    // The next start: the player's game loads, its level 1 record holds only
    // plants of the library, and the level opens from it.
    EXPECT_FALSE(std::filesystem::exists(user + "/player1/save.dat.wrong-size"));
    bool loaded = false, checked = false, entered = false;
    std::string fault;
    int status = RunGameHeadless(
        GameMainEntry, {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape", "wait 0.2",
                        "key Escape", "wait 6", "quit"},
        user,
        [&](HGE*, int) {
            CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
            if (!p) return false;
            if (!checked && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) {
                checked = true;
                loaded = true;
                const CPlayerProgress& pr = p->Progress();
                if (pr.highestLevel < 0 || pr.highestLevel > CGame::kLevels) fault = "highest level out of range";
                if (CFieldBackup* b = g_pGame->GetFieldBackup(1, false))
                    for (int k = 1; k <= CFieldBackup::kHoles; k++) {
                        int plant = b->Hole(k)->plant.plantIndex;
                        if (plant >= 0 && !g_pDNATable->Get(plant)) fault = "hole " + std::to_string(k) + " grows no plant of the library";
                    }
                g_pGame->SetGameMode(CGame::MODE_STORY);
                g_pGame->SetCurrentLevel(std::max(1, pr.highestLevel));
                g_pGame->GoGameplay();
            }
            if (auto* s = dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()); s && s->GetField())
                entered = true;
            return false;
        },
        60, kStep);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(MissingLookups(user), "") << "the run asked for resources the data lacks";
    // A random run may have quit the game from the menu before a player had a
    // game to save: then there is nothing to load, and nothing else to check.
    if (!std::filesystem::exists(user + "/player1/save.dat")) return;
    EXPECT_TRUE(loaded) << "the player's game loads";
    EXPECT_EQ(fault, "");
    EXPECT_TRUE(entered) << "the saved level opens again";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, testing::Values(1u, 2u, 3u));
