// hgeParticleSystem: a particle emitter driven by a public info block. The
// resource manager keeps one system per "[Particle name]" section as a
// preset; every user copies it (the copy constructor) and fires, moves,
// updates and draws its own copy. The info block stays public and may be
// changed at any time (emission, sizes and colours are read at each birth).
//
// Conventions: direction 0 points up the screen and grows clockwise, in
// radians; spread is the full width of the cone around it. Speeds are in
// pixels a second, accelerations in pixels a second squared (radial: away
// from the emitter; tangential: clockwise round it; gravity: down). Spin is
// radians a second, so a particle is drawn turned by spin x age. Sizes scale
// the sprite. A start colour whose red is below 0 means "the sprite's colour".
// At most 500 particles live at a time.
#pragma once

#include "hgecolor.h"
#include "hgerect.h"
#include "hgesprite.h"
#include "hgevector.h"

#define MAX_PARTICLES 500

struct hgeParticle {
    hgeVector vecLocation;
    hgeVector vecVelocity;
    float fGravity;
    float fRadialAccel;
    float fTangentialAccel;
    float fSpin;      // radians a second
    float fSpinDelta;
    float fSize;
    float fSizeDelta;
    hgeColorRGB colColor;
    hgeColorRGB colColorDelta;
    float fAge;
    float fTerminalAge;
};

struct hgeParticleSystemInfo {
    hgeSprite* sprite = nullptr; // not owned (a resource sprite)
    int nEmission = 0;           // particles a second
    float fLifetime = -1.0f;     // seconds the system emits after Fire; -1 without end

    float fParticleLifeMin = 1.0f, fParticleLifeMax = 1.0f;

    float fDirection = 0.0f;
    float fSpread = 0.0f;
    bool bRelative = false; // direction relative to the emitter's movement

    float fSpeedMin = 0.0f, fSpeedMax = 0.0f;
    float fGravityMin = 0.0f, fGravityMax = 0.0f;
    float fRadialAccelMin = 0.0f, fRadialAccelMax = 0.0f;
    float fTangentialAccelMin = 0.0f, fTangentialAccelMax = 0.0f;

    float fSizeStart = 1.0f, fSizeEnd = 1.0f, fSizeVar = 0.0f;
    float fSpinStart = 0.0f, fSpinEnd = 0.0f, fSpinVar = 0.0f;

    hgeColorRGB colColorStart = hgeColorRGB(1, 1, 1, 1);
    hgeColorRGB colColorEnd = hgeColorRGB(1, 1, 1, 1);
    float fColorVar = 0.0f, fAlphaVar = 0.0f;
};

class hgeParticleSystem {
public:
    hgeParticleSystemInfo info;

    explicit hgeParticleSystem(const hgeParticleSystemInfo* psi);
    hgeParticleSystem(const hgeParticleSystem& ps) = default;
    hgeParticleSystem& operator=(const hgeParticleSystem& ps) = default;

    // Draws the live particles with the info's sprite at position x scale +
    // translation; the sprite's colour is restored afterwards.
    void Render();
    // Stops, moves to (x, y) without dragging anything, and fires.
    void FireAt(float x, float y);
    // Starts emitting (again) for the lifetime.
    void Fire();
    // Stops emitting; with bKillParticles the live particles go at once.
    void Stop(bool bKillParticles = false);
    void Update(float fDeltaTime);
    // Moves the emitter. With bMoveParticles the live particles move along;
    // without, they stay and the births of the next update spread over the
    // way from the old place to the new one.
    void MoveTo(float x, float y, bool bMoveParticles = false);
    // The drawing offset added to every particle (and to the emitter when drawn).
    void Transpose(float x, float y) { fTx = x; fTy = y; }
    void SetTranslation(float x, float y) { Transpose(x, y); }
    // Scales positions and sizes when drawn.
    void SetScale(float scale) { fScale = scale; }
    void TrackBoundingBox(bool bTrack) { bUpdateBoundingBox = bTrack; }

    int GetParticlesAlive() const { return nParticlesAlive; }
    const hgeParticle* GetParticle(int i) const { return (i >= 0 && i < nParticlesAlive) ? &particles[i] : nullptr; }
    const hgeParticle* GetParticles() const { return particles; }
    // Seconds since Fire; -2 while stopped.
    float GetAge() const { return fAge; }
    bool IsEmitting() const { return fAge != -2.0f; }
    void GetPosition(float* x, float* y) const { *x = vecLocation.x; *y = vecLocation.y; }
    void GetTransposition(float* x, float* y) const { *x = fTx; *y = fTy; }
    float GetScale() const { return fScale; }
    // The particles' bounding box in system coordinates (with TrackBoundingBox on).
    hgeRect* GetBoundingBox(hgeRect* rect) const { *rect = rectBoundingBox; return rect; }

private:
    void Emit(HGE* hge, int count);

    float fAge = -2.0f;
    float fEmissionResidue = 0.0f;
    hgeVector vecPrevLocation;
    hgeVector vecLocation;
    float fTx = 0, fTy = 0;
    float fScale = 1.0f;
    int nParticlesAlive = 0;
    bool bUpdateBoundingBox = false;
    hgeRect rectBoundingBox;
    hgeParticle particles[MAX_PARTICLES];
};
