// The effects on plants in the real game: a new player's free-gardening
// level gets three grown plants, insects on the first, the ideal glow on
// the second and a magic plant as the third (whose aura the level lights by
// itself); the picture is kept in the build folder
// ("artefacts/effects/level_plant_effects.png").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/effects/IdealPlantEffect.h"
#include "gameplay/effects/MagicEffect.h"
#include "gameplay/field/Field.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "saves/Profile.h"
#include "scene/EllipseParticleSystem.h"
#include "screens/menu/MainMenuScreen.h"

// Drives the whole game through a timed script of key presses while a per-frame hook watches the
// game's state from inside. The hook works in three phases held in captured locals: at the main
// menu it prepares the profile and plant records and enters the level, once the field is active it
// plants and dresses three holes, and from then on it samples the effects in each frame. The
// expectations run after the game has returned, on the last sample taken.
int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

// Gives null before the game exists and while another screen is current, so the hook can call it
// in any frame.
CGameplayScreen* Level() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

} // namespace

TEST(PlantEffectsRun, InsectsGlowAndAuraInALevelOfTheRealGame) {
    TempFolder user;
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/effects";
    std::filesystem::create_directories(shots);
    // The script runs on its own clock and does not wait for the hook, so the waits before the
    // shot must cover loading, planting and the build-up of the effects. The shot's name must
    // match the file checked at the end.
    std::vector<std::string> script = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
                                       "wait 0.2", "key Escape", "wait 4",   "key Enter",  "wait 1.5", "wait 4",
                                       "wait 8",   "shot level_plant_effects", "wait 0.5", "quit"};
    bool sent = false, dressed = false;
    int living = 0, idealParticles = 0, auraParticles = 0;
    CFieldHole* holes[3] = {};
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (!sent) {
                CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                if (p && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) {
                    p->SetShowTutorial(false, false); // no hint stops the field
                    for (int i = 0; i < 5; i++)
                        if (CDNARecord* r = g_pDNATable->Get(i)) r->discoveryTime = 1700000000 + i;
                    // Record 4 is the last entry of kinds below. It has to be magic before
                    // planting, because the level lights the aura when the seed goes in.
                    g_pDNATable->Get(4)->magicZone = 1;
                    p->SetLevel(1);
                    p->UpdateFeatureLocks();
                    g_pGame->SetGameMode(CGame::MODE_FREE_GARDENING);
                    g_pGame->SetCurrentLevel(1);
                    g_pGame->GoGameplay();
                    sent = true;
                }
                return false;
            }
            CGameplayScreen* s = Level();
            CField* f = s ? s->GetField() : nullptr;
            if (!f || !f->IsActive()) return false;
            if (!dressed) {
                // Three plants grown in a moment, then the effects.
                int k = 0;
                const int kinds[3] = {0, 2, 4};
                // PlantSeed comes last in the condition because it changes the field: it is tried
                // only on a visible, empty hole while plants are still wanted.
                for (int n = 1; n <= CField::kHoles && k < 3; n++)
                    if (f->GetHole(n)->visible && !f->GetHole(n)->GetPlant() && f->PlantSeed(kinds[k], 300 + n, n))
                        holes[k++] = f->GetHole(n);
                if (k < 3) return false;
                // 2400 steps of 1/30 s pass 80 seconds of field time within a single frame of the
                // game.
                for (int i = 0; i < 30 * 80; i++) f->Update(1.0f / 30);
                // Insects now cost the plant no health, so it outlives them until the picture is
                // taken.
                g_InsectsSettings.HealthDec = 0;
                holes[0]->InsectsEffect()->level.count = 4;
                holes[0]->InsectsEffect()->level.spawnPeriod = 1.0f;
                holes[0]->SetInsects(true);
                holes[1]->SwitchIdeal(true, false);
                // Lit when it was planted; lit again now that it is grown, the
                // streams rise to its height.
                holes[2]->SwitchMagic(true, true, true);
                dressed = true;
                return false;
            }
            // Overwritten in every frame, so the counts left at the end are the latest ones, not
            // the peaks.
            living = holes[0]->InsectsEffect()->LivingCount();
            const CIdealPlantEffect& ideal = *holes[1]->IdealEffect();
            idealParticles = ideal.System(0) ? ideal.System(0)->GetParticlesAlive() : 0;
            auraParticles = holes[2]->MagicEffect() ? holes[2]->MagicEffect()->LiveParticles() : 0;
            return false;
        },
        90, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(dressed) << "the level was reached";
    EXPECT_GE(living, 3) << "insects on the first plant";
    EXPECT_GT(idealParticles, 10) << "the ideal glow";
    EXPECT_GT(auraParticles, 30) << "free gardening lights a magic plant's aura";
    EXPECT_TRUE(std::filesystem::exists(shots + "/level_plant_effects.png"));
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
    // The settings are global, so the defaults are put back for the tests that follow in the same
    // process.
    g_InsectsSettings = CInsectsSettings();
}
