// CWindowStack: the windows a screen currently shows, bottom to top. The top
// one is active; pushing a window leaves and deactivates the one below; a
// window that closes itself (a dialog that has faded out) is popped and the
// window that becomes the top is entered and activated again. The stack can
// also replace all it holds by one window behind a fade to black and back,
// with its own full-screen fader. It never creates or deletes a window.
//
// Handlers that run inside Update may push windows, close their own window
// and call ReplaceAfterFade; the switch always happens after the windows'
// updates, never in the middle of them.
#pragma once

#include <cstddef>
#include <vector>

class CWindow;
class CFader;

class CWindowStack {
public:
    CWindowStack();
    ~CWindowStack(); // deletes the fader; the windows stay with their owner
    CWindowStack(const CWindowStack&) = delete;
    CWindowStack& operator=(const CWindowStack&) = delete;

    // A null window or one already in the list is ignored; else the top is
    // left and deactivated, and the window appended, activated and entered.
    void Push(CWindow* window);
    // Every window closed, then from the top down: left, inactive, Reset,
    // removed. Nothing is pending any more; a fade to black in progress
    // fades back.
    void CloseAll();
    // Replaces every window by this one behind a fade to black and back; a
    // negative time means fFaderTime, 0 switches without a fade.
    void ReplaceAfterFade(CWindow* window, float time);

    void Update(float dt);
    void Render();

    bool Contains(const CWindow* window) const;
    CWindow* Top() const { return m_Windows.empty() ? nullptr : m_Windows.back(); }
    size_t Count() const { return m_Windows.size(); }
    CWindow* At(size_t i) const { return i < m_Windows.size() ? m_Windows[i] : nullptr; }
    CWindow* GetPending() const { return m_pPending; }
    const CFader& GetFader() const { return *m_pFader; }
    float GetFadeTime() const { return m_fFadeTime; }

private:
    static void Activate(CWindow* window);
    static void Deactivate(CWindow* window);
    void Switch();

    std::vector<CWindow*> m_Windows;
    CWindow* m_pPending = nullptr;
    CFader* m_pFader;
    float m_fFadeTime = 0;
    bool m_bSwitchDue = false; // an immediate switch asked for inside Update
    int m_nUpdating = 0;
};
