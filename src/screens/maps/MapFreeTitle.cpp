/*
 * Draws a title with a second, recoloured picture of it uncovered from left to right. Two timers
 * drive this: the mask timer sets how much of the highlight shows and where the particles ride,
 * and the colour timer blends its colour. Restart first goes through Reset to reach a known end
 * state and then winds both timers back. Update moves the timers on, and Render only reads what
 * they produced.
 */
#include "screens/maps/MapFreeTitle.h"

#include <algorithm>

#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"
#include "hgeparticle.h"
#include "hgesprite.h"

namespace {
constexpr const char* kSection = "Window.Map";
}

CMapFreeTitle::CMapFreeTitle(int _id) {
    id = _id;
    bVisible = true;
    bEnabled = true;
    bStatic = true;
    m_ColStart = hgeColorRGB(g_Settings.GetColor(kSection, "free_title_col_start", "FFFFFD5C"));
    m_ColEnd = hgeColorRGB(g_Settings.GetColor(kSection, "free_title_col_end", "FF780000"));
    m_Color = m_ColEnd;
    m_fParY = g_Settings.GetFloat(kSection, "free_title_par_y", 15);
    // Both times are divisors in Update, so they are kept above zero.
    m_fMaskTime = std::max(0.01f, g_Settings.GetFloat(kSection, "free_title_mask_timer", 0.75f));
    m_fColorTime = std::max(0.01f, g_Settings.GetFloat(kSection, "free_title_color_timer", 1.25f));
    m_fMaskDelay = g_Settings.GetFloat(kSection, "free_title_mask_delay", 0.35f);
    m_fMargin = g_Settings.GetFloat(kSection, "Map.Title.Freedarden.mask_dx", 30);
    if (hgeSprite* s = CControlFactory::FindSprite("sprMap.Title.Freedarden")) {
        s->GetTextureRect(&m_fTx, &m_fTy, &m_fW, &m_fH);
        // Title and highlight are copies, so changing their colour, hot spot or texture rectangle
        // leaves the resource sprite as it was.
        m_pTitle = std::make_unique<hgeSprite>(*s);
        m_pTitle->SetHotSpot(0, 0);
        m_pHighlight = std::make_unique<hgeSprite>(*s);
        m_pHighlight->SetHotSpot(0, 0);
        m_pHighlight->SetTextureRect(m_fTx, m_fTy + m_fH + 1, m_fW, m_fH);
    }
    if (hgeParticleSystem* p = CControlFactory::FindParticles("parMap.Title.Freedarden"))
        m_pParticles = std::make_unique<hgeParticleSystem>(*p);
    m_pSound = std::make_unique<CSound>();
    m_pSound->Load("Sound.MapTitle");
    rect.Set(0, 0, m_fW, m_fH);
    // The same place the sweep ends at, one margin short of the right side.
    m_fMaskPos = m_fW - m_fMargin;
}

CMapFreeTitle::~CMapFreeTitle() = default;

void CMapFreeTitle::Reset() {
    m_fMaskTimer = 0;
    m_fColorTimer = 0;
    // One step of the full mask time carries the mask to its end. The colour may need longer than
    // that, so its timer and value are set to the end by hand afterwards, and the particles fired
    // by this step are killed.
    Update(m_fMaskTime);
    m_fColorTimer = m_fColorTime;
    m_Color = m_ColEnd;
    if (m_pParticles) m_pParticles->Stop(true);
}

void CMapFreeTitle::Restart() {
    Reset();
    // A negative timer counts off the delay; the mask stays at the left margin until it reaches
    // zero.
    m_fMaskTimer = -m_fMaskDelay;
    m_Color = m_ColStart;
    m_fMaskPos = m_fMargin;
    m_fColorTimer = 0;
}

void CMapFreeTitle::Update(float dt) {
    if (m_pParticles) m_pParticles->Update(dt);
    if (m_fMaskTimer < m_fMaskTime) {
        m_fMaskTimer += dt;
        if (m_fMaskTimer >= 0) {
            // True in the step that began at or below zero: from -0.01 with dt 0.02 the timer
            // becomes 0.01, which is not above dt.
            if (m_fMaskTimer <= dt && dt > 0) {
                if (m_pParticles) m_pParticles->FireAt(rect.x1, rect.y1 + m_fParY);
                if (m_pSound) m_pSound->Play();
            }
            // Clamping to the mask time keeps the mask from overshooting and makes the outer test
            // fail from then on.
            if (m_fMaskTimer >= m_fMaskTime) {
                m_fMaskTimer = m_fMaskTime;
                if (m_pParticles) m_pParticles->Stop();
            }
            // Runs from margin to width minus margin: with width 300 and margin 30, half the time
            // gives 30 + 240 * 0.5 = 150.
            m_fMaskPos = m_fMargin + (m_fW - 2 * m_fMargin) * m_fMaskTimer / m_fMaskTime;
        }
    }
    // The colour ramps from the restart on, through the mask's delay.
    if (m_fColorTimer < m_fColorTime) {
        m_fColorTimer = std::min(m_fColorTimer + dt, m_fColorTime);
        m_Color = m_ColStart + (m_ColEnd - m_ColStart) * (m_fColorTimer / m_fColorTime);
    }
    if (m_pParticles) m_pParticles->MoveTo(rect.x1 + m_fMaskPos, rect.y1);
}

void CMapFreeTitle::Render() {
    if (m_pTitle) {
        m_pTitle->SetColor(color);
        m_pTitle->Render(rect.x1, rect.y1);
    }
    if (m_pHighlight && m_fMaskPos > 0) {
        float w = std::min(m_fMaskPos, m_fW);
        // Narrowing the texture rectangle to the mask's width cuts the picture off there without
        // squeezing it. The full rectangle is put back after drawing.
        m_pHighlight->SetTextureRect(m_fTx, m_fTy + m_fH + 1, w, m_fH);
        DWORD c = m_Color.GetHWColor();
        DWORD a = DWORD(float(c >> 24) * float(color >> 24) / 255.0f);
        m_pHighlight->SetColor((c & 0x00FFFFFF) | (a << 24));
        m_pHighlight->Render(rect.x1, rect.y1);
        m_pHighlight->SetTextureRect(m_fTx, m_fTy + m_fH + 1, m_fW, m_fH);
    }
    if (m_pParticles) m_pParticles->Render();
}
