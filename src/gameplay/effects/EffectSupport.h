// Small helpers the field's effects share when they set themselves up and
// fade: their own copies of the resource script's sprites and their float
// settings read without infinities.
#pragma once

#include <cmath>
#include <memory>

class hgeSprite;

// A copy of the named sprite of the resource script (which an effect may
// colour and scale on its own), or null when there is none.
std::unique_ptr<hgeSprite> CopyResourceSprite(const char* name);

// v itself, or def where v is infinite or not a number.
inline float FiniteOr(float v, float def) { return std::isfinite(v) ? v : def; }

// A float of the settings; infinity and not-a-number take the default.
float FiniteSetting(const char* section, const char* key, float def);

// The step of a fade of dt over `time` seconds; a time of 0 (or less) is a jump.
inline float RampStep(float dt, float time) { return time > 0 ? dt / time : (dt > 0 ? 1.0f : 0.0f); }
