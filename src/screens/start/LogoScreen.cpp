#include "screens/start/LogoScreen.h"

#include <cstdio>

#include "app/Fader.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "hgesprite.h"

namespace {
// A key during a logo's hold or fade-in: the fade-out starts in the next frame.
const float kSkipTime = 0.001f;
} // namespace

CLogoScreen::CLogoScreen(CGame* game) : CScreen(game) {}

CLogoScreen::~CLogoScreen() { FreeLogos(); }

void CLogoScreen::Load() {
    if (!m_pFader) m_pFader = std::make_unique<CFader>(kScreenWidth, kScreenHeight);
    LoadLogos();
}

void CLogoScreen::Unload() {
    m_pFader.reset();
    FreeLogos();
}

void CLogoScreen::FreeLogos() {
    for (const auto& s : m_Logos)
        if (hge && s->GetTexture()) hge->Texture_Free(s->GetTexture());
    m_Logos.clear();
}

void CLogoScreen::LoadLogos() {
    FreeLogos();
    if (!hge) return;
    for (int n = 1; n <= kMaxLogos; n++) {
        char path[64];
        snprintf(path, sizeof(path), "data/loader/logo%d.jpg", n);
        HTEXTURE tex = hge->Texture_Load(path);
        if (!tex) continue;
        float w = float(hge->Texture_GetWidth(tex, true)), h = float(hge->Texture_GetHeight(tex, true));
        auto s = std::make_unique<hgeSprite>(tex, 0, 0, w, h);
        s->SetHotSpot(w / 2, h / 2);
        m_Logos.push_back(std::move(s));
    }
}

void CLogoScreen::Enter() {
    m_fHold = 0;
    m_nIndex = 0;
    if (!m_pFader) m_pFader = std::make_unique<CFader>(kScreenWidth, kScreenHeight);
    float t = g_Settings.fStartLogoFadeTime;
    m_pFader->Start(true, t);
    m_pFader->Update(t);
    m_pFader->Start(false, t);
    CScreen::Enter();
}

void CLogoScreen::OnFadeInDone() {
    // The switcher's own fade-in runs over the logo's fader and may end while
    // a logo is held; the hold then runs on, since it alone starts the logo's
    // fade-out (ending it here would leave the picture up for good).
}

bool CLogoScreen::IsFadingOut() const {
    return m_pFader && m_pFader->GetState() == CFader::TO_BLACK && m_pFader->GetAlpha() > 0;
}

bool CLogoScreen::Update(float dt) {
    if (!m_bRunning) return false;
    if (m_Logos.empty() || !m_pFader) {
        m_bRunning = false;
        m_pGame->GoLoadingScreen();
        return false;
    }

    if (m_fHold > 0) {
        m_fHold -= dt;
        if (m_fHold <= 0) {
            m_fHold = 0;
            m_pFader->Start(true, g_Settings.fStartLogoFadeTime);
        }
    }

    bool done = m_pFader->Update(dt);
    if (m_pFader->GetState() == CFader::TO_BLACK && m_pFader->GetAlpha() >= 1.0f) {
        if (m_nIndex + 1 < int(m_Logos.size())) {
            m_nIndex++;
            m_pFader->Start(false, 0); // with its stored time
        } else {
            m_bRunning = false;
            m_pGame->GoLoadingScreen();
            return false;
        }
    } else if (done) {
        // A display time of 0 still ends the hold (a hold of 0 never would).
        float hold = g_Settings.fStartLogoDisplayTime;
        m_fHold = hold > kSkipTime ? hold : kSkipTime;
    }

    int key = hge->Input_GetKey();
    if (key && hge->Input_KeyDown(key)) {
        if (m_fHold > 0 || m_pFader->GetState() == CFader::FROM_BLACK) m_fHold = kSkipTime;
    }
    return false;
}

void CLogoScreen::Render() {
    hge->Gfx_Clear(0);
    if (m_nIndex >= 0 && m_nIndex < int(m_Logos.size())) m_Logos[size_t(m_nIndex)]->Render(400, 300);
    if (m_pFader) m_pFader->Render();
}
