/*
 * Simulates and draws the particles of one emitter, held in a fixed array whose first
 * nParticlesAlive entries are live. Update carries a frame: it ages the emitter, moves or removes
 * live particles, then has Emit add the births due, placed between the emitter's last position and
 * its present one. fAge doubles as the state: -2 means stopped, and MoveTo and Update test for
 * exactly that value. Render draws what Update left, borrowing the colour of the info's sprite.
 */
#include "hgeparticle.h"

#include <cmath>

namespace {
const float kPi = 3.14159265358979f;
}

// A null psi keeps the defaults, which emit nothing; either way the system starts stopped.
hgeParticleSystem::hgeParticleSystem(const hgeParticleSystemInfo* psi)
{
    if (psi) info = *psi;
}

void hgeParticleSystem::Fire()
{
    fAge = 0.0f;
}

void hgeParticleSystem::Stop(bool bKillParticles)
{
    fAge = -2.0f;
    // A leftover fraction of a birth would otherwise carry into the next Fire.
    fEmissionResidue = 0.0f;
    if (bKillParticles) {
        nParticlesAlive = 0;
        rectBoundingBox.Clear();
    }
}

void hgeParticleSystem::FireAt(float x, float y)
{
    // Stopping first makes MoveTo set the previous place to the new one as well; otherwise the
    // first births would be strewn along the jump.
    Stop();
    MoveTo(x, y);
    Fire();
}

void hgeParticleSystem::MoveTo(float x, float y, bool bMoveParticles)
{
    if (bMoveParticles) {
        float dx = x - vecLocation.x, dy = y - vecLocation.y;
        for (int i = 0; i < nParticlesAlive; ++i) {
            particles[i].vecLocation.x += dx;
            particles[i].vecLocation.y += dy;
        }
        // The previous place shifts too, so the stretch over which births spread keeps its length.
        vecPrevLocation.x += dx;
        vecPrevLocation.y += dy;
    } else if (fAge == -2.0f) {
        vecPrevLocation = hgeVector(x, y);
    } else {
        vecPrevLocation = vecLocation;
    }
    vecLocation = hgeVector(x, y);
}

void hgeParticleSystem::Emit(HGE* hge, int count)
{
    for (int n = 0; n < count && nParticlesAlive < MAX_PARTICLES; ++n) {
        hgeParticle& p = particles[nParticlesAlive++];
        p.fAge = 0.0f;
        p.fTerminalAge = hge->Random_Float(info.fParticleLifeMin, info.fParticleLifeMax);
        // The deltas below divide by this lifetime; the negated test also catches NaN.
        if (!(p.fTerminalAge > 0.0f)) p.fTerminalAge = 0.0001f;

        p.vecLocation = vecPrevLocation + (vecLocation - vecPrevLocation) * hge->Random_Float(0.0f, 1.0f);

        // With y growing downwards, - pi/2 turns direction 0 to up: cos gives 0, sin -1.
        float ang = info.fDirection - kPi / 2 + hge->Random_Float(0.0f, info.fSpread) - info.fSpread / 2.0f;
        // The + pi/2 cancels the - pi/2 above, so direction 0 points back along the emitter's
        // track.
        if (info.bRelative) ang += (vecPrevLocation - vecLocation).Angle() + kPi / 2;
        float speed = hge->Random_Float(info.fSpeedMin, info.fSpeedMax);
        p.vecVelocity = hgeVector(std::cos(ang) * speed, std::sin(ang) * speed);

        p.fGravity = hge->Random_Float(info.fGravityMin, info.fGravityMax);
        p.fRadialAccel = hge->Random_Float(info.fRadialAccelMin, info.fRadialAccelMax);
        p.fTangentialAccel = hge->Random_Float(info.fTangentialAccelMin, info.fTangentialAccelMax);

        // With start 1, end 3 and var 0.5 the size begins between 1 and 2; from 1.5 and a life of
        // 2 s the delta is 0.75, which reaches 3 at death.
        p.fSize = hge->Random_Float(info.fSizeStart, info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
        p.fSizeDelta = (info.fSizeEnd - p.fSize) / p.fTerminalAge;
        p.fSpin = hge->Random_Float(info.fSpinStart, info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
        p.fSpinDelta = (info.fSpinEnd - p.fSpin) / p.fTerminalAge;

        hgeColorRGB start = info.colColorStart, end = info.colColorEnd;
        if (start.r < 0.0f) {
            // The particle takes the sprite's colour; so does the end colour when it asks the same.
            hgeColorRGB own(info.sprite ? info.sprite->GetColor() : 0xFFFFFFFF);
            start = own;
            if (end.r < 0.0f) end = own;
        } else if (end.r < 0.0f) {
            end = start;
        }
        // One draw serves red, green and blue, so the colour stays on the line from start to end.
        float cv = hge->Random_Float(0.0f, info.fColorVar);
        float av = hge->Random_Float(0.0f, info.fAlphaVar);
        p.colColor.r = start.r + (end.r - start.r) * cv;
        p.colColor.g = start.g + (end.g - start.g) * cv;
        p.colColor.b = start.b + (end.b - start.b) * cv;
        p.colColor.a = start.a + (end.a - start.a) * av;
        p.colColorDelta.r = (end.r - p.colColor.r) / p.fTerminalAge;
        p.colColorDelta.g = (end.g - p.colColor.g) / p.fTerminalAge;
        p.colColorDelta.b = (end.b - p.colColor.b) / p.fTerminalAge;
        p.colColorDelta.a = (end.a - p.colColor.a) / p.fTerminalAge;

        if (bUpdateBoundingBox) rectBoundingBox.Encapsulate(p.vecLocation.x, p.vecLocation.y);
    }
}

void hgeParticleSystem::Update(float fDeltaTime)
{
    if (fDeltaTime < 0.0f) fDeltaTime = 0.0f;
    // A lifetime below 0 emits until stopped, also when set after Fire.
    if (fAge >= 0.0f) {
        fAge += fDeltaTime;
        // This comes before the emission below, so the update that reaches the lifetime gives no
        // births.
        if (info.fLifetime >= 0.0f && fAge >= info.fLifetime) Stop();
    }

    if (bUpdateBoundingBox) rectBoundingBox.Clear();

    for (int i = 0; i < nParticlesAlive;) {
        hgeParticle& p = particles[i];
        p.fAge += fDeltaTime;
        if (p.fAge >= p.fTerminalAge) {
            // The last particle fills the gap and i stays put, so that one is handled next; array
            // order is not kept.
            particles[i] = particles[--nParticlesAlive];
            continue;
        }
        hgeVector accel(0.0f, p.fGravity);
        if (p.fRadialAccel != 0.0f || p.fTangentialAccel != 0.0f) {
            // Only particles that swirl need their direction from the emitter.
            hgeVector radial = p.vecLocation - vecLocation;
            radial.Normalize();
            hgeVector tangential(-radial.y, radial.x);
            radial *= p.fRadialAccel;
            tangential *= p.fTangentialAccel;
            accel += radial + tangential;
        }
        p.vecVelocity += accel * fDeltaTime;
        p.vecLocation += p.vecVelocity * fDeltaTime;

        p.fSpin += p.fSpinDelta * fDeltaTime;
        p.fSize += p.fSizeDelta * fDeltaTime;
        p.colColor += p.colColorDelta * fDeltaTime;

        if (bUpdateBoundingBox) rectBoundingBox.Encapsulate(p.vecLocation.x, p.vecLocation.y);
        ++i;
    }

    if (fAge != -2.0f) {
        HGE* hge = hgeGetInstance();
        // The fraction carries over: 50 a second at 0.016 s wants 0.8 and gives no birth; the next
        // update wants 1.6, gives one and keeps 0.6.
        float want = float(info.nEmission) * fDeltaTime + fEmissionResidue;
        int count = int(want);
        fEmissionResidue = want - float(count);
        if (hge && count > 0) Emit(hge, count);
    }

    vecPrevLocation = vecLocation;
}

void hgeParticleSystem::Render()
{
    hgeSprite* spr = info.sprite;
    if (!spr || nParticlesAlive == 0) return;
    // Systems copied from one preset share this sprite, so its four corner colours are put back
    // after drawing.
    DWORD saved[4] = {spr->GetColor(0), spr->GetColor(1), spr->GetColor(2), spr->GetColor(3)};
    for (int i = 0; i < nParticlesAlive; ++i) {
        const hgeParticle& p = particles[i];
        const DWORD c = p.colColor.GetHWColor();
        // A particle faded out or shrunk to nothing leaves no mark: it costs
        // the renderer nothing either.
        if ((c >> 24) == 0 || !(p.fSize * fScale != 0.0f)) continue;
        spr->SetColor(c);
        spr->RenderEx(p.vecLocation.x * fScale + fTx, p.vecLocation.y * fScale + fTy, p.fSpin * p.fAge, p.fSize * fScale);
    }
    for (int i = 0; i < 4; ++i) spr->SetColor(saved[i], i);
}
