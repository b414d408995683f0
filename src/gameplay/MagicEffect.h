// CMagicEffect: the particles around a plant of a magic zone, in a layer
// behind the plant and one in front of it. The hole makes it the first time
// it is switched on. This body is the switch and the sound; the particles
// come with the effect's own settings ("Gameplay.Effect.Magic").
#pragma once

#include "app/Sound.h"
#include "gameplay/Effect.h"

class CMagicEffect : public CEffect {
public:
    CMagicEffect() { m_Sound.Load("Sound.TreeMagic"); }
    void Start() override { Activate(); }
    void Stop() override { Deactivate(); }
    void PlaySound() override { m_Sound.Play(); }
    // The layer behind the plant (in the field's space) and the one in
    // front of it (in the camera's space).
    virtual void RenderBack() {}
    virtual void RenderFront() {}

private:
    CSound m_Sound;
};
