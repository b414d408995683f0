// CParticleSystem: the game's own small particle system (beside the kit's
// hgeParticleSystem, which plays the "par" resources of the resource script),
// configured by a CParticlePreset. Particles are born in a w x h rectangle
// around the emitter, fly in a random direction plus a drift, grow and move
// towards the end colour until half their life, then shrink and change back.
// At most 500 live in one system, in a fixed array: births and deaths
// allocate nothing. Owned by whoever made it (scene nodes, GUI particle
// widgets, decorations, effects, dialogs).
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/ParticlePreset.h"

struct CParticle {
    float x, y;
    float vx, vy;              // pixels per second
    float size, sizeStep;      // step per second
    float r, g, b, a;
    float dr, dg, db, da;      // colour steps per second
    float age, life;           // seconds
};
static_assert(sizeof(CParticle) == 16 * sizeof(float), "a particle is sixteen floats");
static_assert(offsetof(CParticle, r) == 6 * sizeof(float) && offsetof(CParticle, age) == 14 * sizeof(float),
              "particle field order");

class CParticleSystem {
public:
    static constexpr int kMaxParticles = 500;

    explicit CParticleSystem(const CParticlePreset& preset);
    virtual ~CParticleSystem() = default;
    CParticleSystem(const CParticleSystem&) = default;
    CParticleSystem& operator=(const CParticleSystem&) = default;

    // Emitter age 0: births run (until the preset's lifetime, if any).
    void Fire();
    // No further births; with kill every live particle is removed at once.
    void Stop(bool kill = false);
    // With moveParticles the live particles move by the emitter's offset.
    void MoveTo(float x, float y, bool moveParticles = false);
    // Stop (false), MoveTo (x, y, false), Fire ().
    void FireAt(float x, float y);

    void Update(float dt);
    void Render();

    // Added to every particle when drawn (the GUI particle widget sets it to
    // the control's position every frame).
    void SetRenderOffset(float x, float y) { m_fOffsetX = x; m_fOffsetY = y; }
    void SetRenderScale(float scale) { m_fScale = scale; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    bool IsEnabled() const { return m_bEnabled; }
    float GetRenderScale() const { return m_fScale; }
    void GetRenderOffset(float* x, float* y) const { *x = m_fOffsetX; *y = m_fOffsetY; }
    void GetPosition(float* x, float* y) const { *x = m_fX; *y = m_fY; }
    // Seconds since Fire; -1 when stopped.
    float GetAge() const { return m_fAge; }
    int GetParticlesAlive() const { return m_nParticles; }
    const CParticle& GetParticle(int i) const { return m_Particles[i]; }
    // The system's own copy; changes take effect at the next birth and draw.
    CParticlePreset& GetPreset() { return m_Preset; }
    const CParticlePreset& GetPreset() const { return m_Preset; }

protected:
    // The birth offset from the emitter position.
    virtual void SpawnParticle(float* outX, float* outY);

    bool m_bEnabled = true;
    CParticlePreset m_Preset;
    float m_fPeriod = 0;      // seconds between updates; 0 = every frame
    float m_fAccumulated = 0;
    float m_fRemainder = 0;   // fraction of a birth carried to the next update
    float m_fX = 0, m_fY = 0; // emitter position
    float m_fScale = 1.0f;    // render scale
    float m_fOffsetX = 0, m_fOffsetY = 0;
    float m_fAge = -1.0f;     // -1 = stopped
    int32_t m_nParticles = 0;
    CParticle m_Particles[kMaxParticles];

private:
    void Birth();
};
