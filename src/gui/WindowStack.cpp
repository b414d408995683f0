/*
 * Drives a list of windows whose last element is the top, and replaces the whole list behind a
 * fade. Push and Update keep one rule: a window gets Enter when it becomes the top and Leave when
 * it stops being it. ReplaceAfterFade stores the wanted window and starts the fade; Update
 * advances the fader and calls Switch once the screen is black, and Switch empties the list before
 * pushing the new window.
 */
#include "gui/WindowStack.h"

#include <algorithm>

#include "app/Fader.h"
#include "app/Settings.h"
#include "gui/Window.h"

CWindowStack::CWindowStack() : m_pFader(new CFader(800, 600)) {}

CWindowStack::~CWindowStack() {
    delete m_pFader;
    m_Windows.clear();
}

void CWindowStack::Activate(CWindow* window) {
    window->SetClosed(false);
    window->SetActive(true);
    window->Enter();
}

void CWindowStack::Deactivate(CWindow* window) {
    window->Leave();
    window->SetActive(false);
    window->ReleaseMouse();
}

bool CWindowStack::Contains(const CWindow* window) const {
    return std::find(m_Windows.begin(), m_Windows.end(), window) != m_Windows.end();
}

void CWindowStack::Push(CWindow* window) {
    if (!window || Contains(window)) return;
    if (!m_Windows.empty()) Deactivate(m_Windows.back());
    m_Windows.push_back(window);
    Activate(window);
}

void CWindowStack::CloseAll() {
    for (CWindow* w : m_Windows) w->SetClosed(true);
    while (!m_Windows.empty()) {
        CWindow* w = m_Windows.back();
        Deactivate(w);
        w->Reset();
        m_Windows.pop_back();
    }
    m_pPending = nullptr;
    m_bSwitchDue = false;
    // A switch that was fading to black has nothing left to show: fade back
    // instead of staying black.
    if (m_pFader->GetState() == CFader::TO_BLACK) m_pFader->Start(false, m_fFadeTime);
}

void CWindowStack::Switch() {
    m_bSwitchDue = false;
    if (m_pPending) {
        // CloseAll sets m_pPending to null, so the window is taken out first.
        CWindow* window = m_pPending;
        CloseAll();
        Push(window);
    }
    // Also without a window: the fader never stays black.
    if (m_fFadeTime > 0) m_pFader->Start(false, m_fFadeTime);
}

void CWindowStack::ReplaceAfterFade(CWindow* window, float time) {
    m_pPending = window;
    m_fFadeTime = time >= 0 ? time : g_Settings.fFaderTime;
    if (m_fFadeTime <= 0) {
        // Asked from inside a window's update: the list must not change under
        // the loop, so the switch waits until the loop is done.
        if (m_nUpdating > 0) m_bSwitchDue = true;
        else Switch();
        return;
    }
    m_pFader->Start(true, m_fFadeTime);
}

void CWindowStack::Update(float dt) {
    // The count is taken before the loop, so a window pushed by a handler gets its first update in
    // the next call; the second test ends the loop early if a handler shrinks the list.
    size_t n = m_Windows.size();
    m_nUpdating++;
    for (size_t i = 0; i < n && i < m_Windows.size(); i++) m_Windows[i]->Update(dt);
    m_nUpdating--;
    if (m_bSwitchDue) Switch();

    m_pFader->Update(dt);
    if (m_pFader->GetState() == CFader::TO_BLACK && m_pFader->GetAlpha() >= 1.0f) Switch();

    CWindow* before = m_Windows.empty() ? nullptr : m_Windows.back();
    // Closed windows under the top stay listed until they surface here: with A open and B and C
    // closed above it, C and B both go, and A alone is entered again.
    while (!m_Windows.empty() && m_Windows.back()->IsClosed()) {
        Deactivate(m_Windows.back());
        m_Windows.pop_back();
    }
    if (!m_Windows.empty() && m_Windows.back() != before) Activate(m_Windows.back());
}

void CWindowStack::Render() {
    for (CWindow* w : m_Windows) w->Render();
    m_pFader->Render();
}
