// CMapLevelButton: one level's marker on the story and free-gardening maps
// (control type 17, made from "Window.Map.FieldButton"). It draws up to three
// sprites (main, glow, under) about its centre, grows while the mouse is over
// it, glows once or in a loop, can fly in from the previous level's place
// and can grow in from nothing. Its timings come from the game's tuning
// (CGameTuning, "Window.Map.FieldButton"). Owned by the map window's container.
#pragma once

#include "gui/GuiControl.h"
#include "hgesprite.h"

class CControlFactory;
struct CGameTuning;

class CMapLevelButton : public CGuiControl {
public:
    enum { GLOW_ONCE = 1, GLOW_LOOP = 2 };

    // The tuning may be null (the defaults of CGameTuning then hold).
    CMapLevelButton(int id, float w, float h, const CGameTuning* tuning);

    void Render() override;
    void Update(float dt) override;
    void MouseOver(bool bOver) override;

    // The three sprites (resources, not owned; any may be null) and the glow.
    void SetSprites(hgeSprite* main, hgeSprite* glow, hgeSprite* under);
    void SetGlow(int mode, float period);
    void StartFlyIn(float dx, float dy, CSound* sound);
    void StartGrow();

    float GetScale() const { return m_fScale; }
    float GetTargetScale() const { return m_fTarget; }
    float GetGlowTimer() const { return m_fGlowTimer; }
    bool IsGlowActive() const { return m_bGlowActive; }
    int GetGlowMode() const { return m_nGlowMode; }
    bool IsFlying() const { return m_bFlying; }
    bool IsGrowing() const { return m_bGrowing; }
    float GetFlyOffsetX() const { return m_fFlyX; }
    float GetFlyOffsetY() const { return m_fFlyY; }
    float GetGrowScale() const { return m_fGrowScale; }
    const hgeSprite* GetMainSprite() const { return m_pMain; }
    // Half the side of the button's square at the hover scale (its markers
    // are drawn within it).
    float GetHalfSize() const;

private:
    const CGameTuning* m_pTuning;
    float m_fCx, m_fCy;
    hgeSprite* m_pMain = nullptr;
    hgeSprite* m_pGlow = nullptr;
    hgeSprite* m_pUnder = nullptr;
    float m_fScale = 1.0f, m_fTarget = 1.0f;
    int m_nGlowMode = GLOW_ONCE;
    bool m_bGlowActive = false;
    float m_fGlowTimer = 0, m_fGlowPeriod = 1.0f;
    bool m_bFlying = false;
    float m_fFlyTimer = 0, m_fFlyStartX = 0, m_fFlyStartY = 0, m_fFlyX = 0, m_fFlyY = 0;
    CSound* m_pFlySound = nullptr;
    bool m_bGrowing = false;
    float m_fGrowTimer = 0, m_fGrowScale = 1.0f;
};

// Installs the type-17 creator: the rectangle from the section's "w" and "h"
// (25 each), the sounds of the section, no sprites (the map sets them).
void InstallMapLevelButtonCreator(CControlFactory& factory, const CGameTuning* tuning);
