// CMenuLockButton: the main menu's button of a feature the player has not
// unlocked yet (free gardening, encyclopedia, tree designer), control type
// 16. While locked it draws a key lock over the button, and when the mouse
// is over it a tooltip, a glow and a star that pops out and spins now and
// then; it plays its lock-over sound when the mouse enters. Made by the
// control factory's type-16 creator (InstallMenuLockButtonCreator), owned by
// its window's container.
#pragma once

#include <memory>

#include "gui/GuiButton.h"

class CControlFactory;

class CMenuLockButton : public CGuiButton {
public:
    static constexpr float kStarDuration = 0.7f;

    // keyLock: three frames stacked downwards, no gap; tooltip and star are copied.
    CMenuLockButton(int id, const Desc& desc, const hgeSprite* keyLock, const hgeSprite* tooltip,
                    const hgeSprite* star);
    ~CMenuLockButton() override;

    void Update(float dt) override;
    void Render() override;
    void MouseOver(bool bOver) override;

    void SetLockOverSound(CSound* sound) { m_pLockOverSound = sound; }
    CSound* GetLockOverSound() const { return m_pLockOverSound; }
    // Locking also clears the pressed flag.
    void SetLocked(bool locked);

    float GetTooltipAlpha() const { return m_fTooltipAlpha; }
    float GetGlowAlpha() const { return m_fGlowAlpha; }
    float GetStarAlpha() const { return m_fStarAlpha; }
    float GetStarScale() const { return m_fStarScale; }
    float GetStarTimer() const { return m_fStarTimer; }
    const hgeSprite* GetKeyLockFrame(int k) const { return (k >= 0 && k < 3) ? m_pKeyLock[k].get() : nullptr; }

private:
    DWORD Faded(float alpha) const;

    std::unique_ptr<hgeSprite> m_pKeyLock[3];
    std::unique_ptr<hgeSprite> m_pTooltip;
    std::unique_ptr<hgeSprite> m_pStar;
    CSound* m_pLockOverSound = nullptr;
    float m_fTooltipAlpha = 0, m_fGlowAlpha = 0, m_fStarAlpha = 0, m_fStarScale = 1.0f, m_fStarRot = 0;
    float m_fStarTimer = -0.01f;
    float m_fStarPeriod = 8.0f;
};

// Installs the type-16 creator: "spr" + name and the sprites "sprMM.KeyLock",
// "sprMM.LockTooltip" and "sprMM.LockStar"; no control when one is missing.
void InstallMenuLockButtonCreator(CControlFactory& factory);
