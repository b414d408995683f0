/*
 * Maps the sky's hour to one strength figure that blends both alpha and width between their
 * minimum and maximum. Start and Update recompute it from the hour alone, so a ray has no history
 * and follows jumps in time. Render then adds the sky's colour.
 */
#include "gameplay/scenery/SceneRay.h"

#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/scenery/SceneDecorationKit.h"
#include "hgecolor.h"
#include "hgesprite.h"

CSceneRay::CSceneRay(const char* section, CFieldSky* sky) : m_pSky(sky) {
    const DWORD col = g_Settings.GetColor(section, "color", "FFFFFFFF");
    if (hgeSprite* s = scenekit::SectionSprite(section)) m_pSprite = std::make_unique<hgeSprite>(*s);
    m_fAlphaMin = g_Settings.GetFloat(section, "alpha_min", 0.0f);
    m_fAlphaMax = g_Settings.GetFloat(section, "alpha_max", 1.0f);
    m_fScaleMin = g_Settings.GetFloat(section, "scale_min", 0.5f);
    m_fScaleMax = g_Settings.GetFloat(section, "scale_max", 1.0f);
    m_fStart = g_Settings.GetFloat(section, "t_start", 9.0f);
    m_fDuration = g_Settings.GetFloat(section, "t_duration", 6.0f);
    if (m_pSprite) {
        // The configured colour's alpha scales both bounds: alpha 128 about halves them.
        const float k = static_cast<float>(GETA(col)) / 255.0f;
        m_fAlphaMin *= k;
        m_fAlphaMax *= k;
    }
}

// Defined here, where hgeSprite is complete, as the unique_ptr needs to delete it.
CSceneRay::~CSceneRay() = default;

void CSceneRay::Update(float dt) {
    (void)dt;
    Recalc();
}

void CSceneRay::Recalc() {
    const float f = TimeWindowFraction(m_pSky ? m_pSky->Hour() : 12.0f, m_fStart, m_fDuration);
    // Peaks at 1 when f * f = 0.5; f = 0.5 gives 4 * 0.25 * 0.75 = 0.75.
    const float g = 4.0f * f * f * (1.0f - f * f);
    m_fAlpha = m_fAlphaMax * g + m_fAlphaMin * (1.0f - g);
    m_fScale = (m_fScaleMin * (1.0f - g) + m_fScaleMax * g) * hscale;
}

void CSceneRay::Render() {
    if (!m_pSprite || m_fAlpha == 0) return;
    hgeColorRGB c = scenekit::FarObjectColor(m_pSky);
    c.Clamp();
    const float a = m_fAlpha < 0 ? 0.0f : (m_fAlpha > 1 ? 1.0f : m_fAlpha);
    const DWORD argb = (c.GetHWColor() & 0x00FFFFFFu) | (static_cast<DWORD>(255.0f * a) << 24);
    m_pSprite->SetColor(argb);
    // The explicit vertical scale of 1 keeps the length fixed; only the width swells.
    m_pSprite->RenderEx(x, y, rotation, m_fScale, 1.0f);
}
