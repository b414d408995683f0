// The game manager's story flow and data operations: the run ids of a game
// seed, the rise of the highest level with its unlocks and intros, the reset
// after the game is won, the restart, a deleted player, and nothing of the
// player's written at exit.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "AppTestUtil.h"
#include "app/Screen.h"
#include "app/Settings.h"
#include "game/GameManager.h"
#include "plants/DNATable.h"
#include "records/GameData.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"

using namespace apptest;

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest() {
        game = new CGameManager;
        game->GetGameData()->map.levelCount = 70;
        for (int l = 1; l <= 70; l++) game->GetGameData()->templates[l - 1].timeLimit = float(l);
        game->GetProfileList()->DeleteAll();
        profile = game->GetProfileList()->AddProfile("Ann");
        game->GetProfileList()->GetCurrent()->SetLoaded(true);
        game->GetSaveData()->seed = 4321;
    }
    ~GameFlowTest() override {
        game->GetProfileList()->DeleteAll();
        delete game;
        g_Settings.nFreeplayUnlockLevel = 1;
        g_Settings.nEncyclopediaUnlockLevel = 2;
        g_Settings.nTreeDesignerUnlockLevel = 3;
        g_Settings.nBonusUnlockLevel = 4;
    }
    // The profile has just won story level l.
    void Won(int level) {
        profile->SetLevel(level);
        game->AdvanceLevel();
        game->OnLevelFinished();
    }
    EngineScope engine;
    CGameManager* game = nullptr;
    CProfile* profile = nullptr;
};

TEST_F(GameFlowTest, RunIdsComeFromTheGameSeedAlone) {
    game->NewSeeds();
    int32_t seed = game->GetSaveData()->seed;
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 100000);
    std::vector<int> first;
    for (int l = 1; l <= 70; l++) first.push_back(game->GetFieldBackup(l, false)->runId);
    for (int l = 70; l >= 1; l--) game->InitLevelState(l);
    for (int l = 1; l <= 70; l++) {
        EXPECT_EQ(game->GetFieldBackup(l, false)->runId, first[size_t(l - 1)]) << l;
        EXPECT_FLOAT_EQ(game->GetFieldBackup(l, false)->timeLimit, float(l)); // the template's
        hge->Random_Seed(seed % 1000 + l * 36);
        EXPECT_EQ(first[size_t(l - 1)], hge->Random_Int(1, 999999)) << l;
    }
    // A level below 1 is the highest level, and none at all does nothing.
    profile->SetHighestLevel(0);
    game->InitLevelState(0);
    profile->SetHighestLevel(5);
    game->GetFieldBackup(5, false)->runId = 0;
    game->InitLevelState(-1);
    EXPECT_EQ(game->GetFieldBackup(5, false)->runId, first[4]);
    // A corrupt negative seed never seeds from the clock.
    game->GetSaveData()->seed = -36;
    game->InitLevelState(1);
    int a = game->GetFieldBackup(1, false)->runId;
    game->InitLevelState(1);
    EXPECT_EQ(game->GetFieldBackup(1, false)->runId, a);
}

TEST_F(GameFlowTest, ZoneFinishThenZoneIntroAroundLevelEleven) {
    profile->SetHighestLevel(10);
    Won(10);
    EXPECT_EQ(profile->Progress().highestLevel, 11);
    EXPECT_STREQ(game->GetIntroName(), "ZoneFinish.1");
    game->SetCurrentLevel(11);
    game->StartLevel();
    EXPECT_STREQ(game->GetIntroName(), "ZoneIntro.2");
    // Once level 11 has been played, no intro: the name stays.
    game->GetFieldBackup(11, false)->elapsed = 0.5f;
    game->PlayIntro("x", nullptr);
    game->StartLevel();
    EXPECT_STREQ(game->GetIntroName(), "x");
}

TEST_F(GameFlowTest, ReplayingAnOldLevelChangesNothingAndLevelFourOpensTheBonuses) {
    profile->SetHighestLevel(3);
    profile->UpdateFeatureLocks();
    EXPECT_EQ(profile->Progress().bonusesLocked, 1);
    Won(1); // replayed
    EXPECT_EQ(profile->Progress().highestLevel, 3);
    EXPECT_EQ(profile->Progress().bonusesLocked, 1);
    Won(3);
    EXPECT_EQ(profile->Progress().highestLevel, 4);
    EXPECT_EQ(profile->Progress().bonusesLocked, 0);
    EXPECT_EQ(profile->Progress().freeGardeningLocked, 0);
}

TEST_F(GameFlowTest, WinningTheLastLevelPlaysTheOutroAndTheNextSaveStartsOver) {
    profile->SetHighestLevel(70);
    Won(70);
    EXPECT_EQ(profile->Progress().gameCompleted, 1);
    EXPECT_EQ(profile->Progress().highestLevel, 70);
    EXPECT_STREQ(game->GetIntroName(), "Intro.GameOutro");
    EXPECT_EQ(game->GetScreenAfterIntro(), game->GetMainMenuScreen());
    profile->Progress().introSeen = 1;
    EXPECT_TRUE(game->SaveProgress());
    EXPECT_EQ(profile->Progress().gameCompleted, 0);
    EXPECT_EQ(profile->Progress().highestLevel, 0);
    EXPECT_EQ(profile->Progress().storyLevel, 0);
    EXPECT_EQ(profile->Progress().introSeen, 0);
    EXPECT_GE(profile->Progress().freeLevelsOpen, 69); // free gardening keeps its levels
    EXPECT_TRUE(std::filesystem::exists(profile->GetSavePath()));
}

TEST_F(GameFlowTest, DataOfFewerLevelsThanThePlayerReachedNeverEndsTheirStory) {
    // A map naming four levels, and a player who has reached level 5: the win
    // of level 4 is no end of the game, and the save keeps every number.
    game->GetGameData()->map.levelCount = 4;
    profile->SetHighestLevel(5);
    profile->Progress().score = 900;
    profile->Progress().introSeen = 1;
    Won(4);
    EXPECT_EQ(profile->Progress().gameCompleted, 0);
    EXPECT_STRNE(game->GetIntroName(), "Intro.GameOutro");
    EXPECT_TRUE(game->SaveProgress());
    EXPECT_EQ(profile->Progress().highestLevel, 5);
    EXPECT_EQ(profile->Progress().storyLevel, 4);
    EXPECT_EQ(profile->Progress().score, 900);
    EXPECT_EQ(profile->Progress().introSeen, 1);
}

TEST_F(GameFlowTest, RestartHidesTheLevelRecordsUntilTheNextScreen) {
    game->RestartStory();
    EXPECT_TRUE(game->IsRestarting());
    EXPECT_EQ(game->GetFieldBackup(1, false), nullptr);
    EXPECT_STREQ(game->GetIntroName(), "Intro.GameIntro");
    // The story's start marks the intro as seen, as it begins.
    EXPECT_EQ(profile->Progress().introSeen, 1);
    game->OnIntroDone();
    EXPECT_EQ(profile->Progress().introSeen, 1);
    game->OnScreenEnter();
    EXPECT_NE(game->GetFieldBackup(1, false), nullptr);
    EXPECT_EQ(game->GetFieldBackup(0, false), nullptr);
    EXPECT_EQ(game->GetFieldBackup(71, true), nullptr);
}

TEST_F(GameFlowTest, WithoutAProfileOnlyTheListIsWritten) {
    std::string save = profile->GetSavePath();
    game->GetProfileList()->DeleteAll();
    std::filesystem::remove(save);
    EXPECT_EQ(game->GetCurrentProfile(), nullptr);
    EXPECT_EQ(game->GetCurrentLevel(), 0);
    game->LoadProfileGame();
    EXPECT_TRUE(std::filesystem::exists(game->GetProfileList()->GetPath()));
    EXPECT_FALSE(std::filesystem::exists(save));
}

TEST_F(GameFlowTest, ADeletedPlayersSuccessorGetsItsOwnGameNotTheOldOne) {
    CProfile* bob = game->GetProfileList()->AddProfile("Bob"); // current; Ann's game still in the images
    ASSERT_NE(bob, nullptr);
    game->GetProfileList()->SetCurrent(1);
    game->LoadProfileGame(); // Ann's game
    game->GetSaveData()->seed = 777;
    EXPECT_TRUE(game->Save(false));
    game->GetProfileList()->SetCurrent(2);
    game->LoadProfileGame(); // Bob's game: his own, fresh
    int32_t bobSeed = game->GetSaveData()->seed;
    EXPECT_TRUE(game->Save(false));
    // Deleting Ann makes Bob player 1; his game is loaded again before any save.
    ASSERT_TRUE(game->DeleteProfile(1));
    CProfile* now = game->GetCurrentProfile();
    ASSERT_NE(now, nullptr);
    EXPECT_STREQ(now->GetName(), "Bob");
    EXPECT_TRUE(now->IsLoaded());
    EXPECT_EQ(game->GetSaveData()->seed, bobSeed);
}

TEST_F(GameFlowTest, ClearingTheSaveLeavesNothingOfThePreviousPlayer) {
    CSaveData* image = game->GetSaveData();
    image->BaseSet(3)->entries[0].plantIndex = 42;
    image->reservedBlocks[2][5] = 9;
    image->Designer()->previewSeed = 1234;
    image->Designer()->record.name[0] = 'Z';
    image->progress.score = 500;
    game->ClearSave();
    auto fresh = std::make_unique<CSaveData>();
    EXPECT_EQ(memcmp(image->baseSets, fresh->baseSets, sizeof fresh->baseSets), 0);
    EXPECT_EQ(memcmp(image->reservedBlocks, fresh->reservedBlocks, sizeof fresh->reservedBlocks), 0);
    EXPECT_EQ(memcmp(&image->designer, &fresh->designer, sizeof fresh->designer), 0);
    EXPECT_EQ(memcmp(&image->progress, &fresh->progress, sizeof fresh->progress), 0);
}

TEST_F(GameFlowTest, DeletingAnotherPlayerKeepsTheCurrentGameInMemory) {
    ASSERT_NE(game->GetProfileList()->AddProfile("Bob"), nullptr); // current: Bob, player 2
    game->LoadProfileGame();
    ASSERT_TRUE(game->Save(false));
    // Changed since the last save: the score and an option.
    game->GetCurrentProfile()->Progress().score = 321;
    game->GetCurrentProfile()->SetShowTutorial(false, false);
    game->GetSaveData()->seed = 999;
    ASSERT_TRUE(game->DeleteProfile(1)); // Ann goes; Bob becomes player 1
    CProfile* bob = game->GetCurrentProfile();
    ASSERT_NE(bob, nullptr);
    EXPECT_STREQ(bob->GetName(), "Bob");
    EXPECT_EQ(game->GetProfileList()->GetCurrentNumber(), 1);
    EXPECT_TRUE(bob->IsLoaded());
    EXPECT_EQ(bob->Progress().score, 321);
    EXPECT_EQ(bob->Progress().showTutorial, 0);
    EXPECT_EQ(game->GetSaveData()->seed, 999);
    // And the next save goes to his folder under his new number.
    ASSERT_TRUE(game->Save(false));
    auto back = std::make_unique<CSaveData>();
    ASSERT_TRUE(back->Load(bob->GetSavePath().c_str()));
    EXPECT_EQ(back->seed, 999);
    EXPECT_EQ(back->progress.score, 321);
}

TEST_F(GameFlowTest, NothingOfThePlayersIsWrittenAtExit) {
    std::string save = profile->GetSavePath();
    std::filesystem::remove(save);
    // A screen that saves when it is left.
    struct SavingScreen : CScreen {
        using CScreen::CScreen;
        bool Update(float) override { return false; }
        void Render() override {}
        void Leave() override { GetGame()->Save(false); }
    };
    SavingScreen s(game);
    game->SwitchTo(&s, 0, 0);
    game->Frame(0.01f);
    delete game; // leaves the screen
    game = new CGameManager;
    EXPECT_FALSE(std::filesystem::exists(save));
}

} // namespace
