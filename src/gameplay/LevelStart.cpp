#include "gameplay/LevelStart.h"

#include "app/Game.h"
#include "app/Globals.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/effects/MagicEffect.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSetup.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "hge.h"
#include "plants/DNAProcessor.h"
#include "plants/PlantSettings.h"
#include "records/GameData.h"
#include "records/SaveData.h"

void LoadLevelTuning() {
    // The level screen's gameplay settings, the level-complete dialog's and
    // the tools'; the plants'; the level's with its weather and thirst; the
    // plant effects'; the insects' and their fall; the magic's name.
    CGameplayScreen::LoadSettings();
    LoadPlantSettings();
    LoadLevelSettings();
    LoadPlantEffectSettings();
    LoadInsectsSettings();
    LoadInsectDyingSettings();
    LoadMagicNameSettings();
    // Plant views show the magic aura of the level's magic effect.
    RegisterMagicAura();
    // The crossing processors' tuning of "data/dna.ini".
    LoadDNAProcessorSettings();
}

void OpenStoryLevel(CSaveData& save, CGameData& data, int level) {
    CFieldBackup* record = save.StoryLevel(level);
    const CFieldBackup* tmpl = data.Template(level);
    if (!record || !tmpl || !hge) return;
    *record = *tmpl;
    // A signed remainder, so that the run ids stay those of every machine;
    // a corrupt negative seed that would make 0 ("from the clock") counts
    // as a remainder of 0.
    int seed = save.seed % 1000 + level * 36;
    if (seed == 0) seed = level * 36;
    hge->Random_Seed(seed);
    record->runId = hge->Random_Int(1, 999999);
}

bool MakeFieldSetup(CGameData& data, CSaveData& save, int level, bool freeGardening, bool viewMode, float hour,
                    CFieldSetup& setup) {
    CFieldBackup* state = save.Level(level, freeGardening);
    if (!state) return false;
    const int zone = CGame::ZoneOfLevel(level);
    setup.hour = hour;
    setup.viewMode = viewMode;
    setup.magicLevel = CGame::IsMagicLevel(level);
    setup.firstOfZone = CGame::IsFirstLevelOfZone(level);
    setup.freeGardening = freeGardening;
    setup.level = level;
    setup.state = state;
    setup.levelTemplate = data.Template(level);
    setup.scene = data.Scene(zone, state->sceneVariant);
    // The scene record dressing the level names the zone the field plays.
    setup.zone = setup.scene ? setup.scene->zone : zone;
    setup.inventory = save.Inventory(freeGardening);
    setup.baseSet = save.BaseSet(zone);
    return true;
}

void RestoreLevelField(CField& field, CBonusManager* bonuses, CSaveData& save, const CFieldSetup& setup) {
    CFieldBackup* state = setup.state;
    // A level never played takes the speed-up bonus of the level before it.
    if (state && !state->IsPlayed() && setup.level > 1)
        if (const CFieldBackup* prev = save.Level(setup.level - 1, setup.freeGardening))
            state->bonuses.kinds[CBonusBlock::kTimeControl] = prev->bonuses.kinds[CBonusBlock::kTimeControl];
    if (bonuses) bonuses->SetField(&field);
    field.Restore(setup);
}

void BeginStoryLevel(CField& field, CBonusManager* bonuses, bool bonusesOn) {
    if (bonuses) {
        bonuses->SetEnabled(bonusesOn);
        bonuses->ReapplyAll();
    }
    field.CheckCompletion(true);
}
