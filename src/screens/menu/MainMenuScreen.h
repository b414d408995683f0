// CMainMenuScreen: the main menu, the hub of the game, shown after loading
// and whenever the player comes back from a map, the encyclopedia or the
// tree designer. It owns a window stack with the main menu window (and
// through it the menu's dialogs), the menu's ambient sound, and plays the
// title music in music slot 0. It never changes screens itself: the
// window's buttons call the game manager. One of the game manager's screens.
#pragma once

#include <cstdint>
#include <memory>

#include "app/Screen.h"

class CWindowStack;
class CMainMenuWindow;
class CSound;

class CMainMenuScreen : public CScreen {
public:
    explicit CMainMenuScreen(CGame* game);
    ~CMainMenuScreen() override;

    void Enter() override;
    bool Update(float dt) override;
    void Render() override;
    void OnEnter() override;
    void OnFadeInDone() override;
    void OnFadeOutStart() override;
    void Load() override;
    void Unload() override;

    // Set by the game manager on its way to the encyclopedia or the tree
    // designer: leaving the menu keeps the music playing.
    void SetKeepMusic(bool keep) { m_bKeepMusic = keep ? 1 : 0; }
    bool GetKeepMusic() const { return m_bKeepMusic != 0; }
    // Set on the way to a map: Unload also frees resource group 3.
    void SetPurgeGroup3(bool purge) { m_bPurgeGroup3 = purge ? 1 : 0; }
    bool GetPurgeGroup3() const { return m_bPurgeGroup3 != 0; }

    CWindowStack* GetStack() const { return m_pStack.get(); }
    CMainMenuWindow* GetWindow() const { return m_pWindow.get(); }
    CSound* GetAmbient() const { return m_pAmbient.get(); }

private:
    std::unique_ptr<CWindowStack> m_pStack;
    std::unique_ptr<CMainMenuWindow> m_pWindow;
    std::unique_ptr<CSound> m_pAmbient;
    uint8_t m_bKeepMusic = 0;
    uint8_t m_bPurgeGroup3 = 0;
};
