// The screen switcher: holds the current, the next and the previous screen
// and the fader, and drives the screens' protocol (Screen.h) through every
// change of screen: fade to black, freeze and leave the old screen, load and
// enter the new one, fade in. Owned by the game manager; the screens are not.
#pragma once

#include <functional>

#include "app/Fader.h"

class CScreen;

class CScreenSwitcher {
public:
    CScreenSwitcher();
    ~CScreenSwitcher();
    CScreenSwitcher(const CScreenSwitcher&) = delete;
    CScreenSwitcher& operator=(const CScreenSwitcher&) = delete;

    // Asks for a switch to next (none ends the program once the current
    // screen has been left). A negative time means the setting fFaderTime.
    void Switch(CScreen* next, float fadeOut, float fadeIn);
    // Called before each new screen is loaded and entered (the game manager
    // listens); empty by default.
    void SetOnScreenEnter(std::function<void()> listener) { m_OnScreenEnter = std::move(listener); }
    // Once per frame, from the game manager's frame hook.
    void Update(float dt);
    void Render();      // the current screen
    void RenderFader(); // the fader, over the screen and the cursor

    // Drops a pending switch and leaves the current screen (game manager's exit).
    void LeaveAll();

    CScreen* GetCurrent() const { return m_pCurrent; }
    CScreen* GetNext() const { return m_pNext; }
    CScreen* GetPrevious() const { return m_pPrevious; }
    bool IsSwitchPending() const { return m_bPending; }
    CFader* GetFader() { return m_pFader; }

private:
    void PerformSwitch();

    CScreen* m_pCurrent = nullptr;
    CScreen* m_pNext = nullptr;
    CScreen* m_pPrevious = nullptr;
    std::function<void()> m_OnScreenEnter;
    CFader* m_pFader;
    float m_fFadeIn = 1.0f;
    float m_fFadeOut = 1.0f;
    bool m_bPending = false; // a Switch has been asked for and not yet performed
};
