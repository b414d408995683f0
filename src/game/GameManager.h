// The game manager: the one CGame (g_pGame), made by GameMain once the engine
// has started. It owns the screen switcher, the game-data image, the player's
// save image, the profile list, the music manager and the nine screens, knows
// the game mode (story or free gardening), runs the frame hooks the entry
// function's callbacks call, and is the only way a screen asks for another
// screen: every change of screen is one of its operations, each ending in one
// SwitchTo. It also runs the start-up initialisation after the loading
// screen, the story's flow and the loading and saving of a player's data.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"

class CLogoScreen;
class CLoadingScreen;

class CGameManager final : public CGame {
public:
    // Makes the switcher, the images, the profile list, the music manager
    // (g_pMusicManager) and the screens; sets g_pGame.
    CGameManager();
    // Leaves the current screen (nothing of the player's is written then),
    // deletes the screens and the members; clears both pointers.
    ~CGameManager() override;
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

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

    // ---- Screen changes
    void SwitchTo(CScreen* screen, float fadeOut, float fadeIn) override;
    void GoLoadingScreen() override;
    void GoMainMenu() override;
    void GoStoryMap() override;
    void GoFreeGardenMap() override;
    void GoGameplay() override;
    void GoTreeDesigner() override;
    void GoEncyclopedia() override;
    void Quit() override;
    void PlayIntro(const char* name, CScreen* next) override;
    void PlayZoneIntro(const char* kind, int zone, CScreen* next) override;
    void OnIntroDone() override;
    void StartStory(bool skipIntro) override;
    void StartLevel() override;
    void OnLevelFinished() override;
    void RestartStory() override;
    bool CameFromMainMenu() const override;

    // ---- Data
    void Init() override;
    void LoadTuningValues() override;
    void LoadAllData() override;
    bool LoadGameData() override;
    void LoadDefaultDNA() override;
    void ClearSave() override;
    void NewSeeds() override;
    void InitLevelState(int level) override;
    void ResetFreeGarden() override;
    void AdvanceLevel() override;
    void LoadProfileGame() override;
    bool Save(bool profilesOnly) override;
    bool SaveProgress() override;
    void ResetProgress() override;
    void ReseedCrossingTables() override;
    bool DeleteProfile(int n) override;
    void PurgeResourceGroup(int group) override;
    bool IsPrecache() const override;

    std::string TakeScreenshot() override;
    // The file TakeScreenshot writes next (the numbering of the pictures).
    static std::string NextScreenshotPath(const char* desktopFolder);

    // ---- Accessors
    CProfile* GetCurrentProfile() const override;
    int GetCurrentLevel() const override;
    void SetCurrentLevel(int level) override;
    CFieldBackup* GetFieldBackup(int level, bool freeGardening) const override;
    CFieldBackup* GetCurrentFieldBackup() const override;
    bool IsLevelPlayed(int level) const override;
    CFieldBackup* GetLevelTemplate(int level) const override;
    CSceneRecord* GetSceneRecord(int zone, int variant) const override;
    CMapLayout* GetMapLayout() const override;
    int GetLevelCount() const override;
    CInventoryBackup* GetInventoryBackup(bool freeGardening) const override;
    CBaseSet* GetBaseSet(int zone) const override;
    CDesignerBackup* GetDesignerBackup() const override;

    uint8_t GetGameMode() const override { return m_nGameMode; }
    void SetGameMode(uint8_t mode) override { m_nGameMode = mode; }
    bool IsRestarting() const override { return m_bRestarting; }
    const char* GetIntroName() const override { return m_szIntroName; }
    CScreen* GetScreenAfterIntro() const override { return m_pAfterIntro; }
    float GetIntroFadeIn() const override { return m_fIntroFadeIn; }
    float GetIntroFadeOut() const override { return m_fIntroFadeOut; }
    const CGameTuning& GetTuning() const override { return m_Tuning; }

    CScreenSwitcher* GetSwitcher() const override { return m_pSwitcher.get(); }
    CMusicManager* GetMusicManager() const override { return m_pMusicManager.get(); }
    CPlantThumbnails* GetThumbnails() const override { return m_pThumbnails.get(); }
    CProfileList* GetProfileList() const override { return m_pProfiles.get(); }
    CGameData* GetGameData() const override { return m_pGameData.get(); }
    CSaveData* GetSaveData() const override { return m_pSave.get(); }
    CScreen* GetMainMenuScreen() const override { return m_pMainMenu.get(); }
    CLogoScreen* GetLogoScreen() const { return m_pLogo.get(); }
    CLoadingScreen* GetLoadingScreen() const { return m_pLoading.get(); }

    // ---- Test hooks
    // The screen Start switches to in place of the logo screen.
    void SetStartScreen(CScreen* screen) { m_pStartScreen = screen; }
    // Tests that run the whole program (GameMain): every manager made later
    // asks the maker for its start screen, owns it and deletes it. Empty: the logo.
    static void SetStartScreenMaker(std::function<CScreen*(CGame*)> maker);

private:
    // Level (one after the last won) lies beyond the story's last level, and
    // the player has not reached beyond it either.
    bool IsEndOfStory(int level) const;
    // Switches to a screen of the game by its name in the log; see SwitchTo.
    void Go(CScreen* screen, const char* name, float fadeOut, float fadeIn);

    std::unique_ptr<CScreenSwitcher> m_pSwitcher;
    std::unique_ptr<CGameData> m_pGameData;
    std::unique_ptr<CSaveData> m_pSave;
    std::unique_ptr<CProfileList> m_pProfiles;
    std::unique_ptr<CMusicManager> m_pMusicManager;
    std::unique_ptr<CPlantThumbnails> m_pThumbnails; // 56 x 56 cells

    // The nine screens, made once and kept for the whole run. Those not yet
    // part of the game stay null.
    std::unique_ptr<CScreen> m_pFreeGardenMap;
    std::unique_ptr<CScreen> m_pMainMenu;
    std::unique_ptr<CScreen> m_pGameplay;
    std::unique_ptr<CScreen> m_pStoryMap;
    std::unique_ptr<CScreen> m_pEncyclopedia;
    std::unique_ptr<CScreen> m_pTreeDesigner;
    std::unique_ptr<CLoadingScreen> m_pLoading;
    std::unique_ptr<CScreen> m_pIntro;
    std::unique_ptr<CLogoScreen> m_pLogo;

    CScreen* m_pStartScreen = nullptr;     // the logo, unless a test says otherwise
    std::unique_ptr<CScreen> m_pMadeStartScreen; // made by the tests' maker, owned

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
