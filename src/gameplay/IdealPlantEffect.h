// CIdealPlantEffect: the glow and sound of a plant whose genes are ideal for
// the level. The hole switches it (with or without warm-up) and draws it in
// the camera's space. This body is the switch and the sound; the particles
// come with the effect's own settings ("Gameplay.Effect.Ideal").
#pragma once

#include "app/Sound.h"
#include "gameplay/Effect.h"

class CIdealPlantEffect : public CEffect {
public:
    CIdealPlantEffect() { m_Sound.Load("Sound.TreeIdeal"); }
    void Start() override { Activate(); }
    void Stop() override { Deactivate(); }
    void PlaySound() override { m_Sound.Play(); }

private:
    CSound m_Sound;
};
