// CWaterEffect: the thirst of a plant. It runs from the moment the plant
// gets thirsty until it is watered; while it runs the plant takes no health.
// Its on byte is saved with the hole. The field draws every hole's water
// effect after all plants. This body is the switch and the sound; the waves
// and drops come with the effect's own settings ("Gameplay.Effect.Water").
#pragma once

#include "app/Sound.h"
#include "gameplay/Effect.h"

class CWaterEffect : public CEffect {
public:
    CWaterEffect() { m_Sound.Load("Sound.TreeNoWater"); }
    void Start() override { Activate(); }
    void Stop() override { Deactivate(); }
    void PlaySound() override { m_Sound.Play(); }

private:
    CSound m_Sound;
};
