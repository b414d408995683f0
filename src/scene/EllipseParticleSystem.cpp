#include "scene/EllipseParticleSystem.h"

#include <cmath>

#include "app/Globals.h"

namespace {
constexpr float kPi = 3.14159265359f;
}

// A disc of no width has no shape to keep: aspect 1 keeps its births on the
// emitter instead of the NaN that h / 0 would give.
CEllipseParticleSystem::CEllipseParticleSystem(const CParticlePreset& preset)
    : CParticleSystem(preset), aspect(preset.w != 0.0f ? preset.h / preset.w : 1.0f)
{
}

void CEllipseParticleSystem::SpawnParticle(float* outX, float* outY)
{
    const float w = m_Preset.w;
    // The square root spreads births evenly over the disc.
    const float radius = std::sqrt(hge->Random_Float(0.0f, 1.0f)) * w;
    const float turn = hge->Random_Float(0.0f, 2.0f * kPi);
    float px = radius * std::cos(turn);
    float py = radius * std::sin(turn);
    if (falloff > 0.0f && w != 0.0f) px = px * (1.0f - std::exp(px * falloff / w)) / (1.0f - std::exp(falloff));
    px *= radiusScale;
    py *= aspect * radiusScale;
    const float a = angle + kPi;
    const float ca = std::cos(a), sa = std::sin(a);
    *outX = px * ca - py * sa;
    *outY = px * sa + py * ca;
}
