// The level bot's levels start as the game's do: every tuning value the
// game's own tuning step reads from the shipped ini files, the bot's start-up
// reads too, with the same value, so that what the bot measures is the game
// as shipped. The values are compared as the settings object hands them out
// to the modules, whichever module reads them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LevelRunSupport.h"
#include "LevelStory.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gameplay/field/Field.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "screens/menu/MainMenuScreen.h"

namespace {

using Reads = std::map<std::string, std::string>;

// What the game's tuning step reads, run again in the real game once its
// loading screen has loaded every ini file.
Reads GameTuningReads() {
    Reads reads;
    TempFolder user;
    std::vector<std::string> script = levelrun::ToTheMenu();
    script.push_back("wait 30");
    bool done = false;
    realgame::RunGame(
        script, user.Path(),
        [&](HGE*, int) {
            if (!g_pGame || !dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) return false;
            g_Settings.SetReadLog(&reads);
            g_pGame->LoadTuningValues();
            g_Settings.SetReadLog(nullptr);
            done = true;
            return true;
        },
        60);
    EXPECT_TRUE(done) << "the game never reached its main menu";
    return reads;
}

// What the level bot reads starting up and playing a few seconds of a level
// with every hazard.
Reads BotReads(int level) {
    Reads reads;
    g_Settings.SetReadLog(&reads);
    {
        CBotGame game(std::string(VG_BIN_DIR) + "/game.paq");
        EXPECT_TRUE(game.ok);
        CStory story;
        EXPECT_TRUE(game.LoadPlants() && story.data.Load("data/gamedata.dat"));
        CLevelField run(story, level);
        EXPECT_EQ(run.problem, nullptr);
        for (int i = 0; run.field && i < 40; i++) run.field->Update(CLevelField::kStep);
    }
    g_Settings.SetReadLog(nullptr);
    return reads;
}

// The menus' own tuning, which no level reads: the windows', the intros'.
bool MenusOnly(const std::string& key) {
    return key.rfind("Window.", 0) == 0 || key.rfind("Intro.", 0) == 0 || key == "Common.fader_color";
}

} // namespace

TEST(LevelStart, TheBotsLevelReadsEveryTuningValueTheGameReads) {
    const Reads game = GameTuningReads();
    ASSERT_FALSE(game.empty());
    const Reads bot = BotReads(31);
    int compared = 0;
    for (const auto& [key, value] : game) {
        if (MenusOnly(key)) continue;
        compared++;
        const auto found = bot.find(key);
        if (found == bot.end())
            ADD_FAILURE() << key << " = " << value << " is read by the game and not by the bot's level";
        else
            EXPECT_EQ(found->second, value) << key << ": the bot's level reads another value than the game";
    }
    // The level's own sections are among them, the insects' for one.
    EXPECT_GT(compared, 100);
    EXPECT_TRUE(game.count("Gameplay.Effect.Insects.HealthDec"));
}
