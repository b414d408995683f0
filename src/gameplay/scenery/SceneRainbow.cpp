/*
 * Keeps a growth figure from 0 to 1 and rebuilds an arc of points from it. Show sets the state and
 * the delay, Update spends the delay and then moves the growth, and Recalc turns growth, position
 * and hour into points that Render joins into quads. Points change only through Recalc, so a new
 * position or hour is not seen until the next one.
 */
#include "gameplay/scenery/SceneRainbow.h"

#include <cmath>

#include "app/Settings.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/scenery/SceneDecorationKit.h"
#include "hgesprite.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

CSceneRainbow::CSceneRainbow(const char* section, CFieldSky* sky) : m_pSprite(scenekit::SectionSprite(section)), m_pSky(sky) {
    m_fTimerDelay = g_Settings.GetFloat(section, "timer_delay", 0.0f);
    m_fShowSpeed = g_Settings.GetFloat(section, "show_speed", 2.0f);
    m_fAlphaDay = g_Settings.GetFloat(section, "alpha_day", 0.07f);
    m_fAlphaNight = g_Settings.GetFloat(section, "alpha_night", 0.5f);
}

void CSceneRainbow::Start() {
    m_nState = kHidden;
    m_fGrowth = 0;
    m_fDelay = 0;
    Recalc();
}

void CSceneRainbow::Stop() {
    if (m_nState == kShown) m_nState = kHiding;
}

void CSceneRainbow::Show(float px, float py) {
    // A rainbow still hiding keeps its place and growth and simply grows again; moving it here
    // would make it jump.
    if (m_nState == kHidden) {
        x = px;
        y = py;
        m_fGrowth = 0;
        m_fDelay = m_fTimerDelay;
    }
    m_nState = kShown;
}

void CSceneRainbow::Skip() {
    // Straight past the delay too: the rainbow shows at once.
    m_fDelay = 0;
    if (m_fShowSpeed > 0) {
        // The step makes show_speed * dt equal 2, which Update caps at 1, so the growth lands on
        // exactly 1.
        Update(2.0f / m_fShowSpeed);
    } else if (m_nState == kShown) {
        // A show speed of 0 would never grow it; the step of 2 / 0 is
        // endless: full at once.
        m_fGrowth = 1;
        Recalc();
    }
}

void CSceneRainbow::Update(float dt) {
    if (m_nState != kShown && m_nState != kHiding) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (m_fDelay > 0) {
        m_fDelay -= dt;
        if (m_fDelay > 0) return;
        // With 0.1 s of delay left and a step of 0.25 s, 0.15 s goes to growth.
        dt = -m_fDelay; // the time beyond the delay
        m_fDelay = 0;
    }
    if (m_nState == kShown) {
        float k = m_fShowSpeed * dt;
        if (!(k < 1)) k = 1; // also a show speed of 0 with an endless step
        if (k < 0) k = 0;
        // Closes a share k of the remaining gap: at speed 2 and steps of 0.1 s, growth goes 0,
        // 0.2, 0.36, slowing as it nears 1.
        m_fGrowth += (1.0f - m_fGrowth) * k;
    } else {
        m_fGrowth -= 3.0f * dt;
        if (m_fGrowth <= 0) {
            m_fGrowth = 0;
            m_nState = kHidden;
        }
    }
    Recalc();
}

void CSceneRainbow::Recalc() {
    const float hour = m_pSky ? m_pSky->Hour() : 12.0f;
    // The weight s2 is 1 at noon and 0 at midnight; at hour 6 it is 0.5, midway between the day
    // and night alphas.
    const float s = std::sin(kPi * hour / 24.0f);
    const float s2 = s * s;
    for (int i = 0; i < kPoints; ++i) {
        Point& p = m_Points[i];
        // Point 21 stays at the top, rotation - pi/2, at any growth. At full growth point 0 lies
        // at rotation and point 42 at rotation - pi, a half circle.
        const float theta = rotation - static_cast<float>(i) * m_fGrowth * kPi / 42.0f + m_fGrowth * kPi / 2.0f - kPi / 2.0f;
        p.x = x + std::cos(theta) * kRadius;
        p.y = y + std::sin(theta) * kRadius;
        p.width = kWidth * m_fGrowth;
        float a = m_fAlphaDay * s2 + m_fAlphaNight * (1.0f - s2);
        // Both ends fade out evenly: points 0 and 42 get 0, points 5 and 37 get 5/6.
        if (i < 6) a *= static_cast<float>(i) / 6.0f;
        else if (i >= 37) a *= static_cast<float>(42 - i) / 6.0f;
        if (!(a > 0)) a = 0;
        if (a > 1) a = 1;
        p.color = 0x00FFFFFFu | (static_cast<DWORD>(255.0f * a) << 24);
    }
}

void CSceneRainbow::Render() {
    if (!m_pSprite || m_fGrowth == 0) return;
    for (int i = 0; i + 1 < kPoints; ++i) {
        const Point& a = m_Points[i];
        const Point& b = m_Points[i + 1];
        // Across the arc is the direction from the centre to the point.
        const float ax = a.x - x, ay = a.y - y, bx = b.x - x, by = b.y - y;
        // At full growth this is 0.5, so the band's edges lie at radii 300 and 100 around the 200
        // of the points.
        const float ka = a.width / 2.0f / kRadius, kb = b.width / 2.0f / kRadius;
        m_pSprite->SetColor(a.color, 0);
        m_pSprite->SetColor(a.color, 1);
        m_pSprite->SetColor(b.color, 2);
        m_pSprite->SetColor(b.color, 3);
        // Texture left to right runs from the outer to the inner edge.
        m_pSprite->Render4V(a.x + ax * ka, a.y + ay * ka, a.x - ax * ka, a.y - ay * ka, b.x - bx * kb, b.y - by * kb,
                            b.x + bx * kb, b.y + by * kb);
    }
    // The sprite is shared, so its vertex colours go back to white for its other users.
    m_pSprite->SetColor(0xFFFFFFFF);
}
