// The game manager: the one CGame (g_pGame), made by GameMain once the engine
// has started. It owns the screen switcher, the game-data image, the player's
// save image, the profile list, the music manager and the nine screens, knows
// the game mode (story or free gardening), runs the frame hooks the entry
// function's callbacks call, and is the only way a screen asks for another
// screen: every change of screen is one of its operations, each ending in one
// SwitchTo. It also runs the start-up initialisation after the loading
// screen, the story's flow and the loading and saving of a player's data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
class CLogoScreen;
class CLoadingScreen;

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
    static constexpr int kLevels = 70;
    static constexpr int kZones = 7;
    static constexpr int kIntroNameSize = 80; // at most 79 characters
    enum Mode : uint8_t { MODE_STORY = 0, MODE_FREE_GARDENING = 1 };

    // Makes the switcher, the images, the profile list, the music manager
    // (g_pMusicManager) and the screens; sets g_pGame.
    CGame();
    // Leaves the current screen (nothing of the player's is written then),
    // deletes the screens and the members; clears both pointers.
    ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    static int ZoneOfLevel(int level) { return (level - 1) / 10 + 1; }
    static bool IsFirstLevelOfZone(int level) { return level % 10 == 1; }

    // ---- Frame hooks
    // Hides the cursor and switches to the logo screen with no fade-out and a
    // fade-in of fFaderTime.
    void Start();
    // True, which ends the engine loop, when there is neither a current nor a
    // pending screen; otherwise updates the music and the switcher.
    bool Frame(float dt);
    // The screen, then the cursor, then the fader.
    void Render();
    void OnGfxRestore();
    // Called by the switcher before a new screen is loaded and entered: the
    // restarting flag clears and the music is back at full volume at once.
    void OnScreenEnter();

    // ---- Screen changes (a time of -1 means fFaderTime)
    // Hands the values to the switcher. A screen that is not part of the game
    // yet (null) is never switched to: the current screen stays, and the
    // wish is logged. Only Quit switches to no screen.
    void SwitchTo(CScreen* screen, float fadeOut, float fadeIn);
    void GoLoadingScreen();
    void GoMainMenu();
    void GoStoryMap();
    void GoFreeGardenMap();
    void GoGameplay();
    void GoTreeDesigner();
    void GoEncyclopedia();
    // A switch to no screen: the program ends once the screen has been left.
    void Quit();
    // Copies the name (at most 79 characters), remembers the screen after the
    // intro and switches to the intro screen.
    void PlayIntro(const char* name, CScreen* next);
    // PlayIntro of "<kind>.<zone>" ("ZoneIntro.3") with the zone intros' fade times.
    void PlayZoneIntro(const char* kind, int zone, CScreen* next);
    // The intro has ended: on to the screen after it (the main menu when
    // there is none, so a stray call never ends the program).
    void OnIntroDone();
    void StartStory(bool skipIntro);
    void StartLevel();
    void OnLevelFinished();
    void RestartStory();
    // The switcher's previous screen is the main menu.
    bool CameFromMainMenu() const;

    // ---- Data
    // After the loading screen: the tuning values, the profile list, the
    // game data and the current player's game, then the main menu.
    void Init();
    void LoadTuningValues();
    void LoadAllData();
    bool LoadGameData();
    // The plant library := the shipped plants of "data/dna.dat".
    void LoadDefaultDNA();
    void ClearSave();
    void NewSeeds();
    // Level l's story record from its template with a fresh run id; below 1
    // means the current profile's highest level (nothing when that is none).
    void InitLevelState(int level);
    void ResetFreeGarden();
    void AdvanceLevel();
    // Loads the current player's game unless it is loaded, then writes the
    // profiles.
    void LoadProfileGame();
    // "profiles.dat", and unless profilesOnly the current player's game.
    // False when a file could not be written.
    bool Save(bool profilesOnly);
    bool SaveProgress();
    void ResetProgress();
    void ReseedCrossingTables();
    // Deletes player n through the profile list, then loads the game of the
    // player who is current afterwards, so that no save ever writes one
    // player's game into another player's files. False when nothing changed.
    bool DeleteProfile(int n);
    void PurgeResourceGroup(int group);
    bool IsPrecache() const;

    // The next free "Verdigrove_NNN.jpg" in the desktop folder.
    void TakeScreenshot();
    // The file TakeScreenshot writes next (the numbering of the pictures).
    static std::string NextScreenshotPath(const char* desktopFolder);

    // ---- Accessors
    CProfile* GetCurrentProfile() const;
    int GetCurrentLevel() const;
    void SetCurrentLevel(int level);
    CFieldBackup* GetFieldBackup(int level, bool freeGardening) const;
    CFieldBackup* GetCurrentFieldBackup() const;
    bool IsLevelPlayed(int level) const;
    CFieldBackup* GetLevelTemplate(int level) const;
    CSceneRecord* GetSceneRecord(int zone, int variant) const;
    CMapLayout* GetMapLayout() const;
    int GetLevelCount() const;
    CInventoryBackup* GetInventoryBackup(bool freeGardening) const;
    CBaseSet* GetBaseSet(int zone) const;
    CDesignerBackup* GetDesignerBackup() const;

    uint8_t GetGameMode() const { return m_nGameMode; }
    void SetGameMode(uint8_t mode) { m_nGameMode = mode; }
    bool IsFreeGardening() const { return m_nGameMode == MODE_FREE_GARDENING; }
    bool IsRestarting() const { return m_bRestarting; }
    const char* GetIntroName() const { return m_szIntroName; }
    CScreen* GetScreenAfterIntro() const { return m_pAfterIntro; }
    float GetIntroFadeIn() const { return m_fIntroFadeIn; }
    float GetIntroFadeOut() const { return m_fIntroFadeOut; }
    const CGameTuning& GetTuning() const { return m_Tuning; }

    CScreenSwitcher* GetSwitcher() const { return m_pSwitcher; }
    CMusicManager* GetMusicManager() const { return m_pMusicManager; }
    CPlantThumbnails* GetThumbnails() const { return m_pThumbnails; }
    CProfileList* GetProfileList() const { return m_pProfiles; }
    CGameData* GetGameData() const { return m_pGameData; }
    CSaveData* GetSaveData() const { return m_pSave; }
    CLogoScreen* GetLogoScreen() const { return m_pLogo; }
    CLoadingScreen* GetLoadingScreen() const { return m_pLoading; }
    CScreen* GetMainMenuScreen() const { return m_pMainMenu; }

    // ---- Test hooks
    // The screen Start switches to in place of the logo screen.
    void SetStartScreen(CScreen* screen) { m_pStartScreen = screen; }
    // Tests that run the whole program (GameMain): every CGame made later asks
    // the maker for its start screen, owns it and deletes it. Empty: the logo.
    static void SetStartScreenMaker(std::function<CScreen*(CGame*)> maker);

private:
    // Switches to a screen of the game by its name in the log; see SwitchTo.
    void Go(CScreen* screen, const char* name, float fadeOut, float fadeIn);

    CScreenSwitcher* m_pSwitcher = nullptr;
    CGameData* m_pGameData = nullptr;
    CSaveData* m_pSave = nullptr;
    CProfileList* m_pProfiles = nullptr;
    CMusicManager* m_pMusicManager = nullptr;
    CPlantThumbnails* m_pThumbnails = nullptr; // 56 x 56 cells

    // The nine screens, made once and kept for the whole run. Those not yet
    // part of the game stay null.
    CScreen* m_pFreeGardenMap = nullptr;
    CScreen* m_pMainMenu = nullptr;
    CScreen* m_pGameplay = nullptr;
    CScreen* m_pStoryMap = nullptr;
    CScreen* m_pEncyclopedia = nullptr;
    CScreen* m_pTreeDesigner = nullptr;
    CLoadingScreen* m_pLoading = nullptr;
    CScreen* m_pIntro = nullptr;
    CLogoScreen* m_pLogo = nullptr;

    CScreen* m_pStartScreen = nullptr;     // the logo, unless a test says otherwise
    CScreen* m_pMadeStartScreen = nullptr; // made by the tests' maker, owned

    uint8_t m_nGameMode = MODE_STORY;
    bool m_bRestarting = false;
    bool m_bExiting = false; // the destructor runs: nothing of the player's is written
    CScreen* m_pAfterIntro = nullptr;
    char m_szIntroName[kIntroNameSize] = {};
    float m_fIntroFadeIn = -1.0f;
    float m_fIntroFadeOut = -1.0f;
    CGameTuning m_Tuning;
};

// The desktop folder ("" when there is none).
const char* GetDesktopFolder();
