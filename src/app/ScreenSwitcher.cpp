#include "app/ScreenSwitcher.h"

#include "app/Screen.h"
#include "app/Settings.h"

CScreenSwitcher::CScreenSwitcher() : m_pFader(new CFader(0, 0)) {}

CScreenSwitcher::~CScreenSwitcher() { delete m_pFader; }

void CScreenSwitcher::Switch(CScreen* next, float fadeOut, float fadeIn) {
    m_pNext = next;
    m_bPending = true;
    m_fFadeIn = fadeIn < 0 ? g_Settings.fFaderTime : fadeIn;
    m_fFadeOut = fadeOut < 0 ? g_Settings.fFaderTime : fadeOut;

    if (m_fFadeOut != 0) {
        if (m_pCurrent) m_pCurrent->OnFadeOutStart();
        m_pFader->Start(true, m_fFadeOut);
        return;
    }
    if (m_pCurrent) m_pCurrent->SetFrozen(true);
    if (m_fFadeIn == 0) {
        // A cut leaves the fader as it is, but a fade to black still running
        // from an earlier switch must not reach black over the new screen
        // (nothing would fade it in again). A fade-in goes on, and its end is
        // reported to the screen shown then.
        if (m_pFader->GetState() == CFader::TO_BLACK) m_pFader->Stop();
    } else {
        // Straight to black, then fade in.
        m_pFader->Start(true, m_fFadeIn);
        m_pFader->Update(m_fFadeIn);
        m_pFader->Start(false, m_fFadeIn);
    }
}

void CScreenSwitcher::Update(float dt) {
    bool done = m_pFader->Update(dt);

    // Black reached ends the current screen only for a switch still pending.
    if (m_bPending && m_pFader->GetState() == CFader::TO_BLACK && m_pFader->GetAlpha() >= 1.0f) {
        if (m_pCurrent) m_pCurrent->SetFrozen(true);
        if (m_pNext) m_pFader->Start(false, m_fFadeIn);
    } else if (!m_pCurrent && m_pNext) {
        m_pFader->Start(false, m_fFadeIn);
    }

    if (done) {
        if (!m_pCurrent) {
            PerformSwitch();
            return;
        }
        m_pCurrent->OnFadeInDone();
    }

    if (m_pCurrent && !m_pCurrent->IsFrozen()) {
        m_pCurrent->Update(dt);
        return;
    }
    PerformSwitch();
}

void CScreenSwitcher::PerformSwitch() {
    if (m_pCurrent) {
        m_pCurrent->SetEditMode(false);
        m_pCurrent->Leave();
        if (m_pCurrent->IsLoaded()) {
            m_pCurrent->Unload();
            m_pCurrent->SetLoaded(false);
        }
    }
    m_pPrevious = m_pCurrent;
    m_pCurrent = m_pNext;
    m_pNext = nullptr;
    m_bPending = false;
    if (!m_pCurrent) return;

    if (m_OnScreenEnter) m_OnScreenEnter();
    CScreen* screen = m_pCurrent;
    screen->SetFrozen(false);
    screen->SetRunning(true);
    if (!screen->IsLoaded()) {
        screen->Load();
        screen->SetLoaded(true);
    }
    screen->Enter();
}

void CScreenSwitcher::Render() {
    if (m_pCurrent) m_pCurrent->Render();
}

void CScreenSwitcher::RenderFader() { m_pFader->Render(); }

void CScreenSwitcher::LeaveAll() {
    if (!m_pCurrent && !m_pNext) return;
    m_pNext = nullptr;
    PerformSwitch();
}
