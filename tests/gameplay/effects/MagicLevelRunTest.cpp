// A story magic level through the real game: a prepared player enters level
// 10, and a careful player (the level bot's, acting on the live field)
// breeds to the level's ideal plant and plants it. Coming into full flower it lights its
// magic before the level ends: the aura with "Sound.TreeMagic", the magic's
// name over it and the rainbow (the picture is kept in
// "artefacts/mechanics"); the level then completes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "HeadlessEngine.h"
#include "RealGame.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelCompleteWindow.h"
#include "gameplay/effects/MagicEffect.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/scenery/SceneRainbow.h"
#include "gui/WindowStack.h"
#include "screens/maps/StoryMapScreen.h"

TEST(MagicLevelRun, TheIdealPlantLightsItsMagicAndTheRainbowBeforeTheLevelEnds) {
    const float kStep = 1.0f / 60.0f;
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 10, false);
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/mechanics";
    std::filesystem::create_directories(shots);
    std::vector<std::string> script = realgame::ToStoryLevel(6);
    // Clicks end the level once its goal has shown, and close the dialog.
    for (int i = 0; i < 60; i++) {
        script.push_back("wait 2");
        script.push_back("click 400 300");
    }
    script.push_back("quit");

    bool started = false, shot = false, completeShown = false;
    int magicHole = 0, aura = 0, breedingSteps = 0;
    float sinceMagic = -1;
    bool magicSound = false, nameShown = false, rainbowGrown = false, levelRunning = false;
    std::unique_ptr<CLevelPlayer> bot;
    CField* botField = nullptr;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE* hge, int) {
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if (!started && dynamic_cast<CStoryMapScreen*>(now)) {
                started = true;
                g_pGame->StartLevel();
                return false;
            }
            auto* level = dynamic_cast<CGameplayScreen*>(now);
            CField* f = level ? level->GetField() : nullptr;
            if (!f) return shot && completeShown;
            if (CLevelCompleteWindow* w = level->GetCompleteWindow(); w && level->GetStack()->Contains(w))
                completeShown = true;
            if (shot && completeShown) return true;
            if (!realgame::LevelInPlay()) return false;
            if (sinceMagic < 0 && f->MagicHole() > 0) {
                magicHole = f->MagicHole();
                sinceMagic = 0;
            }
            // The careful player breeds on, a quarter of a second of the
            // level a step and many steps a frame, until the ideal plant is
            // in the ground; from there the level runs at its own pace.
            auto idealPlanted = [&] {
                for (int n = 1; n <= CField::kHoles; n++)
                    if (CFieldHole* h = f->GetHole(n);
                        h && h->GetPlant() && f->ActiveProcessor()->IsIdealIndex(h->GetPlant()->GetIndex()))
                        return true;
                return false;
            };
            if (!idealPlanted() && !f->IsGoalReached()) {
                if (botField != f) {
                    bot = std::make_unique<CLevelPlayer>(*f);
                    botField = f;
                }
                for (int k = 0; k < 40 && !idealPlanted(); k++) {
                    bot->Step();
                    f->Update(0.25f);
                }
                level->GetPanel()->SyncSeedSlots();
                breedingSteps++;
                return false;
            }
            if (sinceMagic < 0) return false;
            sinceMagic += kStep;
            CMagicEffect* m = f->GetHole(magicHole)->MagicEffect();
            if (m && m->Sound().GetChannel() && hge->Channel_IsPlaying(m->Sound().GetChannel())) magicSound = true;
            if (level->GetPanel()->GetMagicName()->IsActive()) nameShown = true;
            if (!shot && sinceMagic > 2.5f) {
                aura = m ? m->LiveParticles() : 0;
                rainbowGrown =
                    f->Rainbow() && f->Rainbow()->GetState() == CSceneRainbow::kShown && f->Rainbow()->Growth() > 0;
                levelRunning = !completeShown;
                realgame::ShotScreen(hge, shots + "/magic_aura_and_rainbow.png");
                shot = true;
            }
            return false;
        },
        200.0f, kStep);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(started);
    EXPECT_GT(breedingSteps, 0);
    ASSERT_GT(magicHole, 0) << "the magic never lit";
    EXPECT_TRUE(magicSound) << "no Sound.TreeMagic";
    EXPECT_TRUE(nameShown) << "the magic's name did not show";
    ASSERT_TRUE(shot);
    EXPECT_GT(aura, 30) << "the aura's streams";
    EXPECT_TRUE(rainbowGrown) << "no rainbow";
    EXPECT_TRUE(levelRunning) << "the level ended before its magic showed";
    EXPECT_TRUE(completeShown) << "the level did not complete";
    EXPECT_TRUE(std::filesystem::exists(shots + "/magic_aura_and_rainbow.png"));
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
