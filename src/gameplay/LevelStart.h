// How a level starts, the one way the game, the level bot and the tests
// start one: the level's tuning values (read once after the loading screen
// by the game manager's tuning step), a story level's fresh state, and its
// field restored from the player's records as the level screen does it.
#pragma once

class CBonusManager;
class CField;
class CGameData;
class CSaveData;
struct CFieldSetup;

// Every tuning value a level's field, its plants, effects, hazards, panel and
// dialogs read: the level screen's settings, the plants', the level's, the
// effects', the insects' and the crossing processors', in the order the
// game manager's tuning step reads them; the magic aura of the plant views
// is registered with them.
void LoadLevelTuning();

// The story state of `level` made fresh from its template, with the run id
// that the player's game seed gives that level.
void OpenStoryLevel(CSaveData& save, CGameData& data, int level);

// The setup of `level` from the game data and the player's save in the
// given mode; false (the setup untouched) when the level has no record.
bool MakeFieldSetup(CGameData& data, CSaveData& save, int level, bool freeGardening, bool viewMode, float hour,
                    CFieldSetup& setup);

// The field of a level restored from its setup: a level never played first
// takes the speed-up bonus of the same mode's level before it; the bonus
// manager (when there is one) is bound to the field before the restore.
void RestoreLevelField(CField& field, CBonusManager* bonuses, CSaveData& save, const CFieldSetup& setup);

// Play of a restored story level begins: its bonuses switched on unless the
// player has not reached them and applied again, and its goal tested at once.
void BeginStoryLevel(CField& field, CBonusManager* bonuses, bool bonusesOn);
