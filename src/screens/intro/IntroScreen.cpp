/*
 * Runs one story scene from entry to finish. OnEnter picks one of the two windows made by Load,
 * passes it the names of the scene and the player and starts it; Update holds it back for the
 * delay, drives it, starts the music and reports the end. m_pActive only borrows a window that a
 * unique pointer owns. Load has to come before OnEnter, or there is no window to start.
 */
#include "screens/intro/IntroScreen.h"

#include <cstring>

#include "app/Cursor.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "hgeresource.h"
#include "saves/Profile.h"
#include "screens/intro/IntroSlidesWindow.h"
#include "screens/intro/IntroTextWindow.h"

namespace {

const char* const kGameIntro = "Intro.GameIntro";
const char* const kGameOutro = "Intro.GameOutro";

void ShowDefaultCursor() {
    if (!g_pCursor) return;
    g_pCursor->ShowDefault();
    // The text window can leave the default cursor transparent, so its full alpha is restored as
    // well.
    if (g_pCursor->GetDefault()) g_pCursor->GetDefault()->SetColor(0xFFFFFFFF);
}

} // namespace

CIntroScreen::CIntroScreen(CGame* game) : CScreen(game) {}

CIntroScreen::~CIntroScreen() {
    if (m_bLoaded) {
        Unload();
        m_bLoaded = false;
    }
}

void CIntroScreen::Load() {
    if (!m_pSlides) m_pSlides = std::make_unique<CIntroSlidesWindow>();
    if (!m_pText) m_pText = std::make_unique<CIntroTextWindow>();
    if (CMusicManager* m = m_pGame->GetMusicManager())
        if (m->GetCurrentSlot() != kMusicSlot) m->LoadSlot("MusicStory", kMusicSlot);
}

void CIntroScreen::Unload() {
    m_pActive = nullptr;
    m_pSlides.reset();
    m_pText.reset();
    // The windows go first, because their nodes point to sprites and fonts that a purge may free.
    m_pGame->PurgeResourceGroup(kGroup);
    if (m_bPurge) {
        m_pGame->PurgeResourceGroup(kMapGroup);
        m_bPurge = 0;
    }
}

void CIntroScreen::OnEnter() {
    ShowDefaultCursor();
    const char* name = m_pGame->GetIntroName();
    Log(0, "Intro -- enter %s", name);
    m_pActive = nullptr;
    m_fDelay = 0;
    m_fMusicDelay = 0;
    if (IntroNumber(name) >= 1) {
        m_pActive = m_pSlides.get();
        if (m_pSlides) {
            const CGameTuning& t = m_pGame->GetTuning();
            CIntroSlideTimes times;
            times.startPause = t.textStartPause;
            times.finishPause = t.textFinishPause;
            times.pause = t.textPause;
            times.showTime = t.textShowTime;
            times.displayTime = t.textDisplayTime;
            // The times must be in place before Load, which checks them, and Start, which takes
            // the first pause and the fade rate from them.
            m_pSlides->SetTimes(times);
        }
        if (g_pCursor) g_pCursor->Hide();
    } else {
        m_pActive = m_pText.get();
        bool intro = strcmp(name, kGameIntro) == 0, outro = strcmp(name, kGameOutro) == 0;
        if (intro || outro) {
            m_fDelay = g_Settings.GetFloat(name, "delay", 0.0f);
            m_fMusicDelay = g_Settings.GetFloat(name, "music_delay", 0.0f);
            if (m_fDelay < 0) m_fDelay = 0;
            if (m_fMusicDelay < 0) m_fMusicDelay = 0;
        }
        if (intro && m_pText && !m_pText->HasButton() && !m_pText->AddAgreeButton(kGameIntro))
            Log(2, "Intro -- no Button.IAgree: the game intro ends by itself");
    }
    if (m_pActive) {
        CIntroParams params;
        params.introName = name;
        CProfile* p = m_pGame->GetCurrentProfile();
        params.playerName = p ? p->GetName() : "";
        m_pActive->Load(params);
        m_pActive->Start();
        // The window is entered too, so that it is shown (the slides at once,
        // the texts' dialog with its fade) and its controls take input.
        m_pActive->Enter();
    }
}

bool CIntroScreen::Update(float dt) {
    // With a delay of 0.5 and steps of 0.2, three updates bring it to 0 and the window first moves
    // in the fourth.
    if (m_fDelay != 0) {
        m_fDelay -= dt;
        if (m_fDelay < 0) m_fDelay = 0;
        return false;
    }
    if (m_pActive) m_pActive->Update(dt);
    if (!m_bRunning) return false;
    // A music delay of 0 starts the music in the first running update with a positive dt; -1 then
    // marks it as started.
    if (m_fMusicDelay >= 0) {
        m_fMusicDelay -= dt;
        if (m_fMusicDelay < 0) {
            if (CMusicManager* m = m_pGame->GetMusicManager()) m->Play(kMusicSlot, -1.0f);
            m_fMusicDelay = -1;
        }
    }
    if (!m_pActive || m_pActive->IsClosed()) {
        // Cleared before the call, so that later updates return above and do not report the end
        // again.
        m_bRunning = false;
        m_pGame->OnIntroDone();
    }
    return false;
}

void CIntroScreen::Render() {
    if (m_pActive)
        m_pActive->Render();
    else if (hge)
        hge->Gfx_Clear(0);
}

void CIntroScreen::OnLeave() { ShowDefaultCursor(); }

void CIntroScreen::OnFadeOutStart() {
    if (m_bKeepMusic) {
        // The request holds for one fade-out and must be set again for the next.
        m_bKeepMusic = 0;
    } else if (CMusicManager* m = m_pGame->GetMusicManager()) {
        m->Stop(-1, m_pGame->GetIntroFadeOut());
    }
}
