// Small helpers the field's effects share when they set themselves up and
// fade: their own copies of the resource script's sprites and the step of a
// fade.
#pragma once

#include <memory>

class hgeSprite;

// A copy of the named sprite of the resource script (which an effect may
// colour and scale on its own), or null when there is none.
std::unique_ptr<hgeSprite> CopyResourceSprite(const char* name);

// The engine's generator, which the hazards and the effects draw their chance
// from; without an engine, the lower bound.
int RollInt(int lo, int hi);
float RollFloat(float lo, float hi);

// The step of a fade of dt over `time` seconds; a time of 0 (or less) is a jump.
inline float RampStep(float dt, float time) { return time > 0 ? dt / time : (dt > 0 ? 1.0f : 0.0f); }
