#include "scene/ParticleSystem.h"

#include <cmath>

#include "app/Globals.h"
#include "hgecolor.h"
#include "hgesprite.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

CParticleSystem::CParticleSystem(const CParticlePreset& preset) : m_Preset(preset)
{
    m_fPeriod = preset.fps != 0 ? 1.0f / float(preset.fps) : 0.0f;
}

void CParticleSystem::Fire() { m_fAge = 0.0f; }

void CParticleSystem::Stop(bool kill)
{
    m_fAge = -1.0f;
    if (kill) m_nParticles = 0;
}

void CParticleSystem::MoveTo(float x, float y, bool moveParticles)
{
    if (moveParticles) {
        const float dx = x - m_fX, dy = y - m_fY;
        for (int i = 0; i < m_nParticles; ++i) {
            m_Particles[i].x += dx;
            m_Particles[i].y += dy;
        }
    }
    m_fX = x;
    m_fY = y;
}

void CParticleSystem::FireAt(float x, float y)
{
    Stop(false);
    MoveTo(x, y, false);
    Fire();
}

void CParticleSystem::Update(float dt)
{
    if (!m_bEnabled) return;
    m_fAccumulated += dt;
    if (m_fAccumulated < m_fPeriod) return;
    const float t = m_fAccumulated;
    m_fAccumulated = 0.0f;

    if (m_fAge >= 0.0f) m_fAge += t;

    for (int i = 0; i < m_nParticles;) {
        CParticle& p = m_Particles[i];
        p.age += t;
        if (p.age >= p.life) {
            // The last particle takes this place and is handled next.
            p = m_Particles[m_nParticles - 1];
            --m_nParticles;
            continue;
        }
        p.x += p.vx * t;
        p.y += p.vy * t;
        // Growing while the new age is under half the life, shrinking from
        // then on, by the whole step either way.
        const float k = p.age / p.life < 0.5f ? t : -t;
        p.size += p.sizeStep * k;
        p.r = Clamp01(p.r + p.dr * k);
        p.g = Clamp01(p.g + p.dg * k);
        p.b = Clamp01(p.b + p.db * k);
        p.a = Clamp01(p.a + p.da * k);
        ++i;
    }

    if (m_fAge > 0.0f && (m_Preset.lifetime < 0.0f || m_fAge < m_Preset.lifetime)) {
        const float n = m_fRemainder + float(m_Preset.emission) * t;
        const float whole = std::trunc(n);
        m_fRemainder = n - whole;
        // Births beyond the 500 are dropped; only the fraction is carried.
        for (float k = 0.0f; k < whole && m_nParticles < kMaxParticles; k += 1.0f) Birth();
    }
}

void CParticleSystem::Birth()
{
    CParticle& p = m_Particles[m_nParticles++];
    const CParticlePreset& ps = m_Preset;

    p.age = 0.0f;
    p.life = hge->Random_Float(ps.life_min, ps.life_max);

    float ox = 0.0f, oy = 0.0f;
    SpawnParticle(&ox, &oy);
    p.x = ox + m_fX;
    p.y = oy + m_fY;

    const float a = hge->Random_Float(0.0f, kTwoPi);
    const float speed = hge->Random_Float(ps.speed_min, ps.speed_max);
    p.vx = std::cos(a) * speed;
    p.vy = std::sin(a) * speed;

    const float r = hge->Random_Float(0.0f, 1.0f);
    const float drift = ps.drift_speed_min + (ps.drift_speed_max - ps.drift_speed_min) * r;
    p.vx += std::cos(ps.drift_angle) * drift;
    p.vy += std::sin(ps.drift_angle) * drift;

    // A particle without life (life_min = life_max = 0) gets no steps
    // rather than a division by zero; it dies at the next update.
    const float half = p.life / 2.0f;
    p.size = 0.0f;
    p.sizeStep = half > 0.0f ? (ps.size_min + (ps.size_max - ps.size_min) * r) / half : 0.0f;

    p.r = ps.color_start[0];
    p.g = ps.color_start[1];
    p.b = ps.color_start[2];
    p.a = ps.color_start[3];
    const float target = Clamp01(ps.color_end[3] + hge->Random_Float(-1.0f, 1.0f) * ps.alpha_var);
    if (half > 0.0f) {
        p.dr = (ps.color_end[0] - ps.color_start[0]) / half;
        p.dg = (ps.color_end[1] - ps.color_start[1]) / half;
        p.db = (ps.color_end[2] - ps.color_start[2]) / half;
        p.da = (target - ps.color_start[3]) / half;
    } else {
        p.dr = p.dg = p.db = p.da = 0.0f;
    }
}

void CParticleSystem::SpawnParticle(float* outX, float* outY)
{
    // The render scale divides the area so that the drawn area stays w x h;
    // a scale of 0 (nothing visible) keeps births on the emitter.
    const float hw = m_fScale != 0.0f ? m_Preset.w / (2.0f * m_fScale) : 0.0f;
    const float hh = m_fScale != 0.0f ? m_Preset.h / (2.0f * m_fScale) : 0.0f;
    *outX = hge->Random_Float(-hw, hw);
    *outY = hge->Random_Float(-hh, hh);
}

void CParticleSystem::Render()
{
    hgeSprite* spr = m_Preset.spr;
    if (!m_bEnabled || !spr) return;
    DWORD saved[4];
    for (int i = 0; i < 4; ++i) saved[i] = spr->GetColor(i);
    const float c = m_Preset.w / 2.0f; // centres both axes
    for (int i = 0; i < m_nParticles; ++i) {
        const CParticle& p = m_Particles[i];
        spr->SetColor(hgeColorRGB(p.r, p.g, p.b, p.a).GetHWColor());
        spr->RenderEx((m_fOffsetX + p.x - c) * m_fScale + c, (p.y + m_fOffsetY - c) * m_fScale + c, 0.0f,
                      p.size * m_fScale);
    }
    for (int i = 0; i < 4; ++i) spr->SetColor(saved[i], i);
}
