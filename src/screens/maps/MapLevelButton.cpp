/*
 * Animates one level marker by three independent effects: a hover scale, a glow, and an entrance
 * that flies or grows. The setters only arm an effect, Update advances its timer, and Render
 * combines the results about the button's centre. Timers that start below zero act as delays. The
 * sprites, the flight sound and the tuning are borrowed, so they must outlive the button's use of
 * them.
 */
#include "screens/maps/MapLevelButton.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"

namespace {
// One static set of defaults serves all buttons made without tuning, so the pointer they keep
// stays valid.
const CGameTuning& Defaults() {
    static const CGameTuning t;
    return t;
}
} // namespace

CMapLevelButton::CMapLevelButton(int _id, float w, float h, const CGameTuning* tuning)
    : CGuiControl(_id), m_pTuning(tuning ? tuning : &Defaults()), m_fCx(w / 2), m_fCy(h / 2) {
    rect.Set(0, 0, w, h);
    bFireOnPress = true;
    bFireOnRelease = true;
}

// The scale counts as at least 1, so a smaller scaleMax can't shrink the result below the resting
// size. A 25 by 25 button with scaleMax 1.2 gives 25 * 1.2 / 2 = 15.
float CMapLevelButton::GetHalfSize() const {
    float w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    return std::max(w, h) * std::max(1.0f, m_pTuning->scaleMax) / 2;
}

void CMapLevelButton::SetSprites(hgeSprite* main, hgeSprite* glow, hgeSprite* under) {
    m_pMain = main;
    m_pGlow = glow;
    m_pUnder = under;
}

void CMapLevelButton::SetGlow(int mode, float period) {
    m_nGlowMode = mode;
    // Render divides by the period, so zero or less becomes one second.
    m_fGlowPeriod = period > 0 ? period : 1.0f;
    // A looping glow starts at once; a single one waits for the mouse.
    m_bGlowActive = mode == GLOW_LOOP;
    m_fGlowTimer = 0;
}

// dx and dy are the starting offset from the resting place. The button is drawn at that offset
// during the delay and moves only when the timer passes zero.
void CMapLevelButton::StartFlyIn(float dx, float dy, CSound* sound) {
    m_bFlying = true;
    m_fFlyTimer = -m_pTuning->moveDelay;
    m_fFlyStartX = m_fFlyX = dx;
    m_fFlyStartY = m_fFlyY = dy;
    m_pFlySound = sound;
}

void CMapLevelButton::StartGrow() {
    m_bGrowing = true;
    m_fGrowTimer = -m_pTuning->growDelay;
    // At scale 0 Render draws nothing, so the marker is hidden until the delay is over.
    m_fGrowScale = 0;
}

void CMapLevelButton::MouseOver(bool over) {
    CGuiControl::MouseOver(over);
    if (over) {
        if (m_nGlowMode == GLOW_ONCE) {
            m_bGlowActive = true;
            // A finished glow leaves the timer at minus the delay; a new hover drops that wait. A
            // glow still under way is not restarted.
            if (m_fGlowTimer < 0) m_fGlowTimer = 0;
        }
        m_fTarget = m_pTuning->scaleMax;
    } else {
        m_fTarget = 1.0f;
    }
}

void CMapLevelButton::Update(float dt) {
    const CGameTuning& t = *m_pTuning;
    // Each step covers a share of the remaining distance: from 1 to 1.2 with speed 10 and dt 0.02
    // the scale becomes 1.04. Capping the share at 1 prevents overshoot on a long frame, and the
    // last 0.02 is closed by a jump.
    if (std::fabs(m_fScale - m_fTarget) >= 0.02f)
        m_fScale += (m_fTarget - m_fScale) * std::min(t.scaleSpeed * dt, 1.0f);
    else
        m_fScale = m_fTarget;

    if (m_bGlowActive) {
        m_fGlowTimer += dt;
        if (m_fGlowTimer > m_fGlowPeriod) {
            // In a loop the negative value is the pause before the next glow, since Render shows
            // the glow only above zero.
            m_fGlowTimer = -t.glowDelay;
            if (m_nGlowMode == GLOW_ONCE) m_bGlowActive = false;
        }
    }
    if (m_bFlying) {
        bool wasWaiting = m_fFlyTimer <= 0;
        m_fFlyTimer += dt;
        // Plays in the step that ends the delay, together with the first movement.
        if (wasWaiting && m_fFlyTimer > 0 && m_pFlySound) m_pFlySound->Play();
        if (m_fFlyTimer > 0) {
            float f = t.moveTime > 0 ? std::min(m_fFlyTimer / t.moveTime, 1.0f) : 1.0f;
            float k = f * (2 - f);
            // The offset falls quickly at first and settles gently: at half time k is 0.75 and 1 -
            // 0.5625 leaves 0.4375 of it, at full time none.
            m_fFlyX = m_fFlyStartX * (1 - k * k);
            m_fFlyY = m_fFlyStartY * (1 - k * k);
            if (f >= 1) {
                m_bFlying = false;
                m_fFlyX = m_fFlyY = 0;
            }
        }
    }
    if (m_bGrowing) {
        m_fGrowTimer += dt;
        if (m_fGrowTimer > 0) {
            m_fGrowScale += (1 - m_fGrowScale) * std::min(dt * t.growScaleSpeed, 1.0f);
            // The easing alone would only creep towards 1, so it is finished from 0.99 on.
            if (m_fGrowScale >= 0.99f) {
                m_fGrowScale = 1;
                m_bGrowing = false;
            }
        }
    }
}

void CMapLevelButton::Render() {
    float x = rect.x1 + m_fCx + (m_bFlying ? m_fFlyX : 0);
    float y = rect.y1 + m_fCy + (m_bFlying ? m_fFlyY : 0);
    float s = m_fScale * (m_bGrowing ? m_fGrowScale : 1.0f);
    if (s <= 0) return;
    const CGameTuning& t = *m_pTuning;
    bool glowing = m_pGlow && m_bGlowActive && m_fGlowTimer > 0;
    float ga = 0, gs = 1;
    if (glowing) {
        float f = m_fGlowTimer / m_fGlowPeriod;
        // Brightness rises to full at half the period and falls back to zero: 0.25 gives 0.5, 0.5
        // gives 1, 0.75 gives 0.5.
        float a = f < 0.5f ? 2 * f : 2 * (1 - f);
        ga = a * t.glowAlpha;
        gs = f * t.glowScaleSpeed + t.glowScaleStart;
    }
    auto drawGlow = [&] {
        if (!glowing) return;
        int a = std::clamp(int(ga * float(color >> 24) + 0.5f), 0, 255);
        m_pGlow->SetColor(SETA(0xFFFFFFFF, DWORD(a)));
        m_pGlow->RenderEx(x, y, 0, gs * s);
    };
    auto drawMain = [&] {
        if (!m_pMain) return;
        m_pMain->SetColor(color);
        m_pMain->RenderEx(x, y, 0, s);
    };
    // With an under sprite the glow lies between it and the main sprite; without one the glow is
    // drawn over the main sprite.
    if (m_pUnder) {
        m_pUnder->SetColor(color);
        m_pUnder->RenderEx(x, y, 0, s);
        drawGlow();
        drawMain();
    } else {
        drawMain();
        drawGlow();
    }
}

void InstallMapLevelButtonCreator(CControlFactory& factory, const CGameTuning* tuning) {
    // The creator captures the tuning pointer and gives it to each button it makes, so the tuning
    // must outlive both.
    factory.SetCreator(CT_MAP_LEVEL_BUTTON,
                       new CFnCreator([tuning](int id, const char* name, IGuiListener* listener) -> hgeGUIObject* {
                           float w = g_Settings.GetFloat(name, "w", 25.0f);
                           float h = g_Settings.GetFloat(name, "h", 25.0f);
                           auto* b = new CMapLevelButton(id, w, h, tuning);
                           b->pListener = listener;
                           CControlFactory::ReadSounds(b, name);
                           return b;
                       }));
}
