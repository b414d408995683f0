/*
 * Scrolls two copies of a picture and runs a particle vapour in front of them. Update advances the
 * three wrapped positions, takes the sky's colour, then moves the emitter and steps the particles;
 * Render only reads the results. The sprites and the particle system are private copies, because
 * their texture rectangle, blend mode and particles change here and the resources are shared.
 */
#include "gameplay/scenery/SceneWaterfall.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/scenery/SceneDecorationKit.h"
#include "hgecolor.h"
#include "hgeparticle.h"
#include "hgeresource.h"
#include "hgesprite.h"

namespace {

// v + step kept within 0..period (the scroll would otherwise grow without
// end and lose its precision after a long level).
float Advance(float v, float step, float period) {
    // Without a sprite the height is 0, so the scroll stays at 0 instead of dividing by it.
    if (!(period > 0)) return 0.0f;
    // The remainder keeps the sign of v + step, hence the correction below: v = 10 with a step of
    // -30 and a period of 100 gives -20, then 80.
    float r = std::fmod(v + step, period);
    if (r < 0) r += period;
    return std::isfinite(r) ? r : 0.0f;
}

DWORD WithAlpha(DWORD rgb, float alpha) {
    // Clamped first, so the product fits the one byte it is shifted into.
    const float a = alpha < 0 ? 0.0f : (alpha > 1 ? 1.0f : alpha);
    return (rgb & 0x00FFFFFFu) | (static_cast<DWORD>(255.0f * a) << 24);
}

} // namespace

CSceneWaterfall::CSceneWaterfall(const char* section, CFieldSky* sky) : m_pSky(sky) {
    if (hgeSprite* s = scenekit::SectionSprite(section)) {
        m_pSprite = std::make_unique<hgeSprite>(*s);
        float tw, th;
        m_pSprite->GetTextureRect(&m_fTexX, &m_fTexY, &tw, &th);
        m_fW = m_pSprite->GetWidth();
        m_fH = m_pSprite->GetHeight();
    }
    m_fSpeed1 = g_Settings.GetFloat(section, "speed1", 600.0f);
    m_fSpeed2 = g_Settings.GetFloat(section, "speed2", 300.0f);
    m_fAlpha1 = g_Settings.GetFloat(section, "alpha1", 0.5f);
    m_fAlpha2 = g_Settings.GetFloat(section, "alpha2", 0.5f);
    m_fVaporX = g_Settings.GetFloat(section, "vapor_x", 40.0f);
    m_fVaporY = g_Settings.GetFloat(section, "vapor_y", 410.0f);
    m_fVaporSpeed = g_Settings.GetFloat(section, "vapor_speed", 40.0f);
    m_fVaporW = g_Settings.GetFloat(section, "vapor_w", 130.0f);
    m_fWhite = g_Settings.GetFloat(section, "vapor_white_perc", 0.0f);
    if (m_fWhite < 0) m_fWhite = 0;
    if (m_fWhite > 1) m_fWhite = 1;

    const char* par = g_Settings.GetString(section, "par", "");
    hgeParticleSystem* preset = (par && *par && g_pResources) ? g_pResources->GetParticleSystem(par) : nullptr;
    if (preset) {
        m_pVapor = std::make_unique<hgeParticleSystem>(*preset);
        // The particles' sprite is the resource's: the vapour blends its own
        // copy, so other users of the sprite keep their mode.
        if (m_pVapor->info.sprite) {
            m_pVaporSprite = std::make_unique<hgeSprite>(*m_pVapor->info.sprite);
            m_pVaporSprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE);
            // The system points into m_pVaporSprite, which is declared before m_pVapor and so is
            // destroyed after it.
            m_pVapor->info.sprite = m_pVaporSprite.get();
        }
        m_pVapor->info.colColorStart.r = -1.0f; // the particles take the sprite's colour
        m_pVapor->Fire();
        // The vapour is placed by these two settings alone; the node's x and y move only the water
        // layers.
        m_pVapor->Transpose(m_fVaporX, m_fVaporY);
    }
    const hgeColorRGB farC = scenekit::FarObjectColor(m_pSky);
    m_dwLayer = m_dwVapor = farC.GetHWColor();
}

CSceneWaterfall::~CSceneWaterfall() = default;

void CSceneWaterfall::Update(float dt) {
    // A bad step is dropped whole, so it reaches neither the scrolls nor the particles.
    if (!std::isfinite(dt)) return;
    m_fScroll1 = Advance(m_fScroll1, dt * m_fSpeed1, m_fH);
    m_fScroll2 = Advance(m_fScroll2, dt * m_fSpeed2, m_fH);
    // The period is 1, so vapor_speed counts sweeps per second: 40 with a step of 0.01 s moves the
    // emitter 0.4 of the width.
    m_fSweep = Advance(m_fSweep, dt * m_fVaporSpeed, 1.0f);
    const hgeColorRGB farC = scenekit::FarObjectColor(m_pSky);
    m_dwLayer = farC.GetHWColor();
    // A white share of 0.25 lifts a far colour channel of 0.4 to 0.25 + 0.3 = 0.55.
    m_dwVapor = (hgeColorRGB(1, 1, 1, 1) * m_fWhite + farC * (1.0f - m_fWhite)).GetHWColor();
    if (m_pVapor) {
        // False leaves the living particles where they are; only new ones start from the new spot,
        // which spreads the vapour over the width.
        m_pVapor->MoveTo(m_fSweep * m_fVaporW, 0.0f, false);
        m_pVapor->Update(dt);
    }
}

void CSceneWaterfall::RenderLayer(float scroll, float alpha) {
    // Moving the rectangle up the texture makes the picture appear to fall.
    m_pSprite->SetTextureRect(m_fTexX, m_fTexY - scroll, m_fW, m_fH);
    m_pSprite->SetColor(WithAlpha(m_dwLayer, alpha));
    m_pSprite->Render(x, y);
}

void CSceneWaterfall::Render() {
    if (m_pSprite) {
        RenderLayer(m_fScroll1, m_fAlpha1);
        RenderLayer(m_fScroll2, m_fAlpha2);
    }
    if (!m_pVapor || !m_pVaporSprite) return;
    float tx, ty;
    m_pVapor->GetTransposition(&tx, &ty);
    const float scale = m_pVapor->GetScale();
    const int n = m_pVapor->GetParticlesAlive();
    const hgeParticle* p = m_pVapor->GetParticles();
    // Drawn by hand instead of by the system's own Render, so each particle takes the vapour
    // colour and keeps just its own alpha.
    for (int i = 0; i < n; ++i) {
        m_pVaporSprite->SetColor(WithAlpha(m_dwVapor, p[i].colColor.a));
        m_pVaporSprite->RenderEx(p[i].vecLocation.x * scale + tx, p[i].vecLocation.y * scale + ty,
                                 p[i].fSpin * p[i].fAge, p[i].fSize * scale);
    }
}
