// CSceneWaterfall: falling water drawn as two layers of one picture scrolling
// down at their own speeds (the picture repeats), plus a vapour at its foot:
// a kit particle system (a "par" resource) whose emitter sweeps across the
// vapour's width, its particles drawn in the sky's colour, whitened by
// vapor_white_perc.
#pragma once

#include <memory>

#include "scene/SceneNode.h"

class CFieldSky;
class hgeSprite;
class hgeParticleSystem;

class CSceneWaterfall : public CSceneNode {
public:
    // Reads par, spr, speed1, speed2, alpha1, alpha2, vapor_x, vapor_y,
    // vapor_speed, vapor_w and vapor_white_perc.
    CSceneWaterfall(const char* section, CFieldSky* sky);
    ~CSceneWaterfall() override;

    void Update(float dt) override;
    void Render() override;

    hgeParticleSystem* GetVapor() const { return m_pVapor.get(); }
    // How far each layer has scrolled, within one height of the picture.
    float Scroll1() const { return m_fScroll1; }
    float Scroll2() const { return m_fScroll2; }
    DWORD LayerColor() const { return m_dwLayer; }
    DWORD VaporColor() const { return m_dwVapor; }

private:
    void RenderLayer(float scroll, float alpha);

    CFieldSky* m_pSky;
    std::unique_ptr<hgeSprite> m_pSprite;       // own copy: its texture rectangle scrolls
    std::unique_ptr<hgeSprite> m_pVaporSprite;  // own copy of the particles' sprite
    std::unique_ptr<hgeParticleSystem> m_pVapor;
    float m_fSpeed1 = 600, m_fSpeed2 = 300;
    float m_fAlpha1 = 0.5f, m_fAlpha2 = 0.5f;
    float m_fVaporX = 40, m_fVaporY = 410;
    float m_fVaporSpeed = 40, m_fVaporW = 130, m_fWhite = 0;
    float m_fScroll1 = 0, m_fScroll2 = 0; // kept within the picture's height
    float m_fSweep = 0;                   // fraction of the vapour's sweep, 0..1
    float m_fTexX = 0, m_fTexY = 0, m_fW = 0, m_fH = 0;
    DWORD m_dwLayer = 0xFFFFFFFF, m_dwVapor = 0xFFFFFFFF;
};
