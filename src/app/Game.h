// The game manager: owns the screen switcher and the music manager (and, in
// time, the nine screens, the profiles, the data images and the thumbnail
// cache), runs the frame hooks the entry function's callbacks call, and is
// the only way a screen asks for another screen. One object, g_pGame, made
// by GameMain once the engine has started.
#pragma once

#include <functional>
#include <string>

class CScreen;
class CScreenSwitcher;
class CMusicManager;

class CGame {
public:
    CGame();  // sets g_pGame and g_pMusicManager
    ~CGame(); // leaves the current screen; clears both pointers
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Hides the cursor and switches to the start screen (the logo screen) with
    // no fade-out and a fade-in of fFaderTime.
    void Start();
    // True, which ends the engine loop, when there is neither a current nor a
    // pending screen; otherwise updates the music and the switcher.
    bool Frame(float dt);
    // The screen, then the cursor, then the fader.
    void Render();
    // A switch to no screen: the program ends once the screen has been left.
    void Quit();
    void OnGfxRestore();
    // Called by the switcher before a new screen is loaded and entered.
    void OnScreenEnter();

    // Hands the values to the switcher; a negative time means fFaderTime.
    void SwitchTo(CScreen* screen, float fadeOut, float fadeIn);

    // The next free "Verdigrove_NNN.jpg" in the desktop folder.
    void TakeScreenshot();
    // The file TakeScreenshot writes next (the numbering of the pictures).
    static std::string NextScreenshotPath(const char* desktopFolder);

    // The screen Start switches to. Used by tests, and by the screens' set-up
    // until the logo screen takes this place.
    void SetStartScreen(CScreen* screen) { m_pStartScreen = screen; }
    // Tests that run the whole program (GameMain): every CGame made later asks
    // the maker for its start screen, owns it and deletes it. Empty: none.
    static void SetStartScreenMaker(std::function<CScreen*(CGame*)> maker);

    CScreenSwitcher* GetSwitcher() const { return m_pSwitcher; }
    CMusicManager* GetMusicManager() const { return m_pMusicManager; }
    bool IsRestarting() const { return m_bRestarting; }

private:
    CScreenSwitcher* m_pSwitcher;
    CMusicManager* m_pMusicManager;
    // The nine screens (encyclopedia, main menu, level, story map, tree
    // designer, free-gardening map, loading, intro, logo) take their places
    // here as they are written.
    CScreen* m_pStartScreen = nullptr; // the logo screen's place
    CScreen* m_pMadeStartScreen = nullptr; // made by the tests' maker, owned
    bool m_bRestarting = false;
};

// The desktop folder ("" when there is none).
const char* GetDesktopFolder();
