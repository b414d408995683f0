/*
 * Swings a sprite by turning a clock into an angle along a cosine. Start must run before the first
 * Update, since it draws the first period; until then the period is 0 and Update returns at once.
 */
#include "gameplay/scenery/SceneSwingObject.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/scenery/SceneDecorationKit.h"
#include "hgesprite.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

CSceneSwingObject::CSceneSwingObject(const char* section, CFieldSky*)
    : m_pSprite(scenekit::SectionSprite(section)) {
    m_fStart = g_Settings.GetFloat(section, "t_start", 0.0f);
    m_fPeriodMin = g_Settings.GetFloat(section, "t_period_min", 0.0f);
    m_fPeriodMax = g_Settings.GetFloat(section, "t_period_max", 0.0f);
    m_fRotMin = g_Settings.GetFloat(section, "rot_min", 0.0f);
    m_fRotMax = g_Settings.GetFloat(section, "rot_max", 0.0f);
}

void CSceneSwingObject::Start() {
    m_fClock = m_fStart;
    m_fPeriod = hge ? hge->Random_Float(m_fPeriodMin, m_fPeriodMax) : m_fPeriodMin;
    // Sets the angle for the first frame; a t_start at or past the period starts a new swing here.
    Update(0.0f);
}

void CSceneSwingObject::Update(float dt) {
    if (m_fPeriod == 0 || m_fPeriodMin == 0 || m_fPeriodMax == 0) return;
    m_fClock += dt;
    if (m_fClock >= m_fPeriod) {
        m_fPeriod = hge ? hge->Random_Float(m_fPeriodMin, m_fPeriodMax) : m_fPeriodMin;
        m_fClock = 0;
        // A period that came out 0 (bounds of opposite signs) swings no more.
        if (m_fPeriod == 0) return;
    }
    // With a period of 4 s, 1 s gives a = 0.5 and 2 s gives 1, the rot_max end. A swing ends where
    // it began, at rot_min, so changing the period there makes no jump.
    const float a = (1.0f - std::cos(kTwoPi * m_fClock / m_fPeriod)) / 2.0f;
    m_fAngle = (1.0f - a) * m_fRotMin + a * m_fRotMax;
}

void CSceneSwingObject::Render() {
    if (!m_pSprite) return;
    m_pSprite->SetColor(color);
    m_pSprite->RenderEx(x, y, m_fAngle, 1.0f, 1.0f);
}
