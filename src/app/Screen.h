// The common base of the game's nine screens (logo, loading, intro, main
// menu, story map, free-gardening map, level, encyclopedia, tree designer).
// Only the screen switcher (ScreenSwitcher.h) drives a screen, through the
// fixed protocol below; the screens belong to the game manager (CGameManager).
#pragma once

class CGame;

class CScreen {
public:
    explicit CScreen(CGame* game) : m_pGame(game) {}

    // The protocol, in its fixed order.
    virtual void Enter() { OnEnter(); }
    virtual void Leave() { OnLeave(); }
    virtual bool Update(float dt) = 0; // the switcher ignores the result
    virtual void Render() = 0;         // draws the whole frame; nothing else clears it
    virtual void SetEditMode(bool edit) { m_bEditMode = edit; }
    virtual ~CScreen() {
        // A derived screen frees its own things in its own destructor.
        if (m_bLoaded) {
            CScreen::Unload();
            m_bLoaded = false;
        }
    }
    virtual void OnLeave() {}
    virtual void OnEnter() {}
    virtual void OnFadeInDone() {}
    virtual void OnFadeOutStart() {}
    virtual void OnGfxRestore() {}
    virtual void RenderSnapshot() { Render(); } // the screenshot's picture
    virtual void Load() {}
    virtual void Unload() {}

    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Set by the switcher on every entry; a screen may clear it to stop its work.
    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }
    // A frozen screen gets no Update (its fade-out reached black).
    bool IsFrozen() const { return m_bFrozen; }
    void SetFrozen(bool frozen) { m_bFrozen = frozen; }
    bool IsEditMode() const { return m_bEditMode; }
    // True between Load and Unload.
    bool IsLoaded() const { return m_bLoaded; }
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }
    CGame* GetGame() const { return m_pGame; }

protected:
    bool m_bRunning = false;
    bool m_bFrozen = false;
    bool m_bEditMode = false;
    CGame* m_pGame;
    bool m_bLoaded = false;
};
