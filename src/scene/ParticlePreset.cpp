/*
 * Turns one ini section into a filled CParticlePreset. The section and sprite names pass through
 * fixed buffers before the lookups, the numbers are stored as read, without range checks, and the
 * two colours are unpacked into float channels that CParticleSystem::Birth can subtract to get its
 * steps.
 */
#include "scene/ParticlePreset.h"

#include <cstring>

#include "app/Globals.h"
#include "app/Settings.h"
#include "hgeresource.h"

namespace {

// Copies at most CParticlePreset::kMaxName characters.
void CopyName(char (&dst)[CParticlePreset::kMaxName + 1], const char* src)
{
    // Clearing all 40 bytes first keeps the last one zero, since strncpy adds no terminator when
    // the source fills its 39 characters.
    std::memset(dst, 0, sizeof(dst));
    if (src) std::strncpy(dst, src, CParticlePreset::kMaxName);
}

void ColorToFloats(DWORD col, float (&out)[4])
{
    // Byte channels become fractions of 1: 51 gives 0.2, 255 gives 1.
    out[0] = float(GETR(col)) / 255.0f;
    out[1] = float(GETG(col)) / 255.0f;
    out[2] = float(GETB(col)) / 255.0f;
    out[3] = float(GETA(col)) / 255.0f;
}

} // namespace

CParticlePreset* LoadParticlePreset(CParticlePreset* preset, const char* section)
{
    if (!preset) return nullptr;
    char sec[CParticlePreset::kMaxName + 1];
    CopyName(sec, section);

    char sprName[CParticlePreset::kMaxName + 1];
    CopyName(sprName, g_Settings.GetString(sec, "spr", ""));
    // Without a resource manager the sprite stays null, and CParticleSystem::Render then draws
    // nothing.
    preset->spr = (sprName[0] && g_pResources) ? g_pResources->GetSprite(sprName) : nullptr;

    preset->emission = g_Settings.GetInt(sec, "emission", 50);
    preset->fps = g_Settings.GetInt(sec, "fps", 0);
    // The negative default lets births go on until Stop.
    preset->lifetime = g_Settings.GetFloat(sec, "lifetime", -1.0f);
    preset->w = g_Settings.GetFloat(sec, "w", 800.0f);
    preset->h = g_Settings.GetFloat(sec, "h", 600.0f);
    preset->life_min = g_Settings.GetFloat(sec, "life_min", 5.0f);
    preset->life_max = g_Settings.GetFloat(sec, "life_max", 10.0f);
    preset->speed_min = g_Settings.GetFloat(sec, "speed_min", 0.0f);
    preset->speed_max = g_Settings.GetFloat(sec, "speed_max", 0.0f);
    preset->size_min = g_Settings.GetFloat(sec, "size_min", 0.5f);
    preset->size_max = g_Settings.GetFloat(sec, "size_max", 1.2f);
    preset->drift_speed_min = g_Settings.GetFloat(sec, "drift_speed_min", 0.0f);
    preset->drift_speed_max = g_Settings.GetFloat(sec, "drift_speed_max", 0.0f);
    preset->drift_angle = g_Settings.GetFloat(sec, "drift_angle", 0.0f);
    ColorToFloats(g_Settings.GetColor(sec, "color_start", "00FFFFFF"), preset->color_start);
    ColorToFloats(g_Settings.GetColor(sec, "color_end", "FFFFFFFF"), preset->color_end);
    preset->alpha_var = g_Settings.GetFloat(sec, "alpha_var", 0.0f);
    return preset;
}
