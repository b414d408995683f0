// The game manager's interface: what the screens, their windows and the level
// ask of the one game manager (g_pGame). The manager itself (CGameManager,
// in the root folder) owns the screen switcher, the game-data image, the
// player's save image, the profile list, the music manager and the nine
// screens; only it knows every screen. A screen asks for another screen
// through the switches below, each ending in one switch of the switcher.
#pragma once

#include <cstdint>
#include <string>

#include "app/GameConstants.h"
#include "hgevector.h"

class CScreen;
class CScreenSwitcher;
class CMusicManager;
class CProfileList;
class CProfile;
class CGameData;
class CSaveData;
struct CFieldBackup;
class CPlantThumbnails;
struct CSceneRecord;
struct CMapLayout;
struct CInventoryBackup;
struct CBaseSet;
struct CDesignerBackup;

// The offset of a zone's character from its sign on the maps; (0, 0) until
// the tuning step after the loading screen fills it.
extern hgeVector g_vMapSignOffset;

// Tuning values of the menus, the credits and the wind, read once by the
// tuning step after the loading screen (LoadTuningValues); the defaults
// stand until then.
struct CGameTuning {
    // Window.Credits: the credits' scrolling.
    float creditsScrollDelay = 1, creditsScrollHeight = 250, creditsScrollMaxDy = 800, creditsScrollVy = 100,
          creditsScrollStartY = 0;
    // Scene.Wind: the gusts.
    float windPeriodMin = 4, windPeriodMax = 10, windPauseMin = 0, windPauseMax = 5, windAmpMin = 15, windAmpMax = 25;
    // Window.Map.FieldButton: the map's level buttons.
    float glowAlpha = 0.5f, glowDelay = 0.2f, glowScaleSpeed = 0.8f, glowScaleStart = 0.6f, glowTimeLoop = 1.5f,
          glowTimeOnce = 0.75f, scaleMax = 1.4f, scaleSpeed = 10, moveTime = 0.5f, moveDelay = 1.2f,
          growScaleSpeed = 6, growDelay = 2.5f;
    // Intro: the fades around the game's and the zones' intros.
    float introZoneFadeIn = 1, introZoneFadeOut = 1, introGameFadeIn = 1, introGameFadeOut = 1;
    // Intro.Character: the intro text windows.
    float textDisplayTime = 1, textPause = 1, textShowTime = 1, textStartPause = 1, textFinishPause = 1;
};

class CGame {
public:
    static constexpr int kLevels = kLevelCount;
    static constexpr int kZones = kZoneCount;
    static constexpr int kIntroNameSize = 80; // at most 79 characters
    enum Mode : uint8_t { MODE_STORY = 0, MODE_FREE_GARDENING = 1 };

    virtual ~CGame() = default;

    static int ZoneOfLevel(int level) { return (level - 1) / kLevelsPerZone + 1; }
    static bool IsFirstLevelOfZone(int level) { return level % kLevelsPerZone == 1; }
    // The last level of a zone, where a magic plant is the goal.
    static bool IsMagicLevel(int level) { return level % kLevelsPerZone == 0; }

    // ---- Screen changes (a time of -1 means fFaderTime)
    // Hands the values to the switcher. A screen that is not part of the game
    // yet (null) is never switched to: the current screen stays, and the
    // wish is logged. Only Quit switches to no screen.
    virtual void SwitchTo(CScreen* screen, float fadeOut, float fadeIn) = 0;
    virtual void GoLoadingScreen() = 0;
    virtual void GoMainMenu() = 0;
    virtual void GoStoryMap() = 0;
    virtual void GoFreeGardenMap() = 0;
    virtual void GoGameplay() = 0;
    virtual void GoTreeDesigner() = 0;
    virtual void GoEncyclopedia() = 0;
    // A switch to no screen: the program ends once the screen has been left.
    virtual void Quit() = 0;
    // Copies the name (at most 79 characters), remembers the screen after the
    // intro and switches to the intro screen.
    virtual void PlayIntro(const char* name, CScreen* next) = 0;
    // PlayIntro of "<kind>.<zone>" ("ZoneIntro.3") with the zone intros' fade times.
    virtual void PlayZoneIntro(const char* kind, int zone, CScreen* next) = 0;
    // The intro has ended: on to the screen after it (the main menu when
    // there is none, so a stray call never ends the program).
    virtual void OnIntroDone() = 0;
    virtual void StartStory(bool skipIntro) = 0;
    virtual void StartLevel() = 0;
    virtual void OnLevelFinished() = 0;
    virtual void RestartStory() = 0;
    // The switcher's previous screen is the main menu.
    virtual bool CameFromMainMenu() const = 0;

    // ---- Data
    // After the loading screen: the tuning values, the profile list, the
    // game data and the current player's game, then the main menu.
    virtual void Init() = 0;
    virtual void LoadTuningValues() = 0;
    virtual void LoadAllData() = 0;
    virtual bool LoadGameData() = 0;
    // The plant library := the shipped plants of "data/dna.dat".
    virtual void LoadDefaultDNA() = 0;
    virtual void ClearSave() = 0;
    virtual void NewSeeds() = 0;
    // Level l's story record from its template with a fresh run id; below 1
    // means the current profile's highest level (nothing when that is none).
    virtual void InitLevelState(int level) = 0;
    virtual void ResetFreeGarden() = 0;
    virtual void AdvanceLevel() = 0;
    // Loads the current player's game unless it is loaded, then writes the
    // profiles.
    virtual void LoadProfileGame() = 0;
    // "profiles.dat", and unless profilesOnly the current player's game.
    // False when a file could not be written.
    virtual bool Save(bool profilesOnly) = 0;
    virtual bool SaveProgress() = 0;
    virtual void ResetProgress() = 0;
    virtual void ReseedCrossingTables() = 0;
    // Deletes player n through the profile list, then loads the game of the
    // player who is current afterwards, so that no save ever writes one
    // player's game into another player's files. False when nothing changed.
    virtual bool DeleteProfile(int n) = 0;
    virtual void PurgeResourceGroup(int group) = 0;
    virtual bool IsPrecache() const = 0;
    // The current screen as the next free "Verdigrove_NNN.jpg" in the
    // desktop folder: the file written, or "" when none could be.
    virtual std::string TakeScreenshot() = 0;

    // ---- Accessors
    virtual CProfile* GetCurrentProfile() const = 0;
    virtual int GetCurrentLevel() const = 0;
    virtual void SetCurrentLevel(int level) = 0;
    virtual CFieldBackup* GetFieldBackup(int level, bool freeGardening) const = 0;
    virtual CFieldBackup* GetCurrentFieldBackup() const = 0;
    virtual bool IsLevelPlayed(int level) const = 0;
    virtual CFieldBackup* GetLevelTemplate(int level) const = 0;
    virtual CSceneRecord* GetSceneRecord(int zone, int variant) const = 0;
    virtual CMapLayout* GetMapLayout() const = 0;
    virtual int GetLevelCount() const = 0;
    virtual CInventoryBackup* GetInventoryBackup(bool freeGardening) const = 0;
    virtual CBaseSet* GetBaseSet(int zone) const = 0;
    virtual CDesignerBackup* GetDesignerBackup() const = 0;

    virtual uint8_t GetGameMode() const = 0;
    virtual void SetGameMode(uint8_t mode) = 0;
    bool IsFreeGardening() const { return GetGameMode() == MODE_FREE_GARDENING; }
    virtual bool IsRestarting() const = 0;
    virtual const char* GetIntroName() const = 0;
    virtual CScreen* GetScreenAfterIntro() const = 0;
    virtual float GetIntroFadeIn() const = 0;
    virtual float GetIntroFadeOut() const = 0;
    virtual const CGameTuning& GetTuning() const = 0;

    virtual CScreenSwitcher* GetSwitcher() const = 0;
    virtual CMusicManager* GetMusicManager() const = 0;
    // The plant thumbnail cache of the whole run (56 x 56 cells).
    virtual CPlantThumbnails* GetThumbnails() const = 0;
    virtual CProfileList* GetProfileList() const = 0;
    virtual CGameData* GetGameData() const = 0;
    virtual CSaveData* GetSaveData() const = 0;
    virtual CScreen* GetMainMenuScreen() const = 0;
};
