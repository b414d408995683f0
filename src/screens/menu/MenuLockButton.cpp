/*
 * Adds a locked look to an ordinary button: a lock picture, and hover effects that fade with the
 * mouse. Update advances the fades and the star's timer, and Render turns them into colours and
 * scale. While the button is unlocked both stop after the base class's part, so the effect values
 * stay frozen. The creator at the end builds such buttons for the control factory.
 */
#include "screens/menu/MenuLockButton.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"

CMenuLockButton::CMenuLockButton(int id, const Desc& desc, const hgeSprite* keyLock, const hgeSprite* tooltip,
                                 const hgeSprite* star)
    : CGuiButton(id, desc) {
    // The frames are cut from the texture by stepping down one frame height: a top of 10 and a
    // height of 50 give 10, 60 and 110. They are separate sprites, so each keeps its own colour
    // and blend mode.
    if (keyLock) {
        float tx, ty, tw, th, hx, hy;
        keyLock->GetTextureRect(&tx, &ty, &tw, &th);
        keyLock->GetHotSpot(&hx, &hy);
        for (int k = 0; k < 3; k++) {
            m_pKeyLock[k] = std::make_unique<hgeSprite>(keyLock->GetTexture(), tx, ty + float(k) * th, tw, th);
            m_pKeyLock[k]->SetHotSpot(hx, hy);
        }
        // The glow frame is drawn additively.
        m_pKeyLock[1]->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
    }
    if (tooltip) m_pTooltip = std::make_unique<hgeSprite>(*tooltip);
    if (star) m_pStar = std::make_unique<hgeSprite>(*star);
}

CMenuLockButton::~CMenuLockButton() = default;

void CMenuLockButton::SetLocked(bool locked) {
    bLocked = locked;
    if (locked) bPressed = false;
}

void CMenuLockButton::Update(float dt) {
    CGuiButton::Update(dt);
    if (!bLocked) return;
    // Five a second fills a fade in 0.2 seconds; the glow leaves faster, at seven a second.
    m_fTooltipAlpha = std::clamp(m_fTooltipAlpha + (bOver ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    m_fGlowAlpha = std::clamp(m_fGlowAlpha + (bOver ? 5.0f : -7.0f) * dt, 0.0f, 1.0f);
    if (!bOver && m_fStarTimer <= 0) {
        // A pulse that has begun runs to its end; otherwise the next one waits for the mouse.
        m_fStarTimer = -0.01f;
        return;
    }
    // A timer at or below zero is a wait, a positive one the age of the pulse. The wait runs only
    // under the mouse, and leaving cuts it to 0.01 seconds, so the star appears almost at once on
    // the next entry.
    m_fStarTimer += dt;
    float t = m_fStarTimer / kStarDuration;
    // A parabola that is 0 at both ends and 1 halfway: 0.35 of 0.7 seconds gives t 0.5 and k 1. It
    // drives both size and opacity.
    float k = 4.0f * t * (1.0f - t);
    if (m_fStarTimer <= 0) k = 0;
    m_fStarAlpha = m_fGlowAlpha * k;
    m_fStarScale = k;
    m_fStarRot += 5.0f * dt;
    if (m_fStarTimer > kStarDuration) {
        hge->Random_Seed(0);
        // With a period of 8 the next star waits 4 to 8 seconds.
        m_fStarTimer = -hge->Random_Float(m_fStarPeriod * 0.5f, m_fStarPeriod);
        m_fStarAlpha = 0;
    }
}

// Scales the button colour's own alpha, so the effects fade along with the button: alpha 0x80 at
// 0.5 becomes 0x40, with red, green and blue unchanged.
DWORD CMenuLockButton::Faded(float alpha) const {
    DWORD a = DWORD(float(color >> 24) * alpha);
    return (color & 0x00FFFFFF) | (std::min<DWORD>(a, 255) << 24);
}

void CMenuLockButton::Render() {
    CGuiButton::Render();
    if (!bLocked) return;
    float x = rect.x1, y = rect.y1;
    if (m_pKeyLock[0]) {
        m_pKeyLock[0]->SetColor(color);
        m_pKeyLock[0]->Render(x, y);
    }
    if (m_pTooltip && m_fTooltipAlpha > 0) {
        m_pTooltip->SetColor(Faded(m_fTooltipAlpha));
        m_pTooltip->Render(x, y);
    }
    // The glow has to be drawn between frames 0 and 2, so that the last frame covers it.
    if (m_pKeyLock[1] && m_fGlowAlpha > 0) {
        m_pKeyLock[1]->SetColor(Faded(m_fGlowAlpha));
        m_pKeyLock[1]->Render(x, y);
    }
    if (m_pKeyLock[2]) {
        m_pKeyLock[2]->SetColor(color);
        m_pKeyLock[2]->Render(x, y);
    }
    if (m_pStar && m_fStarAlpha > 0) {
        m_pStar->SetColor(Faded(m_fStarAlpha));
        m_pStar->RenderEx(x + 106, y + 23, m_fStarRot, m_fStarScale);
    }
}

void CMenuLockButton::MouseOver(bool over) {
    CGuiButton::MouseOver(over);
    if (over && bLocked && m_pLockOverSound) m_pLockOverSound->Play();
}

namespace {
// The sprites are checked before anything is allocated, so a null return leaves nothing to free.
// The lock-over sound is not set here; until SetLockOverSound is called, entering a locked button
// skips it.
hgeGUIObject* MakeMenuLockButton(int id, const char* name, IGuiListener* listener) {
    hgeSprite* spr = CControlFactory::FindSprite(CControlFactory::ResName("spr", name));
    hgeSprite* lock = CControlFactory::FindSprite("sprMM.KeyLock");
    hgeSprite* tip = CControlFactory::FindSprite("sprMM.LockTooltip");
    hgeSprite* star = CControlFactory::FindSprite("sprMM.LockStar");
    if (!spr || !lock || !tip || !star) return nullptr;
    // The hit radius and the two sounds are the same for every lock button.
    CGuiButton::Desc desc;
    desc.fHitRadius = 1.0f;
    desc.pSprite = spr;
    auto* b = new CMenuLockButton(id, desc, lock, tip, star);
    b->pListener = listener;
    b->SetOverSound(CControlFactory::FindSound(kSoundButtonOver));
    b->SetPressSound(CControlFactory::FindSound(kSoundButtonPress));
    return b;
}
} // namespace

void InstallMenuLockButtonCreator(CControlFactory& factory) {
    factory.SetCreator(CT_MENU_LOCK_BUTTON, new CFnCreator(MakeMenuLockButton));
}
