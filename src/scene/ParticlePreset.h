// CParticlePreset: the settings of one of the game's own particle systems
// (CParticleSystem), read from an ini section by LoadParticlePreset. Every
// system keeps its own copy, which its owner may change while it runs (the
// ideal-plant glow scales emission and area with the plant). A plain record;
// the sprite is a resource of the resource manager, not owned.
#pragma once

class hgeSprite;

struct CParticlePreset {
    static constexpr int kMaxName = 39; // longest section or sprite name read

    hgeSprite* spr = nullptr;   // "spr": the particle sprite; none when empty or missing
    int emission = 0;           // particles born per second
    int fps = 0;                // update rate; 0 = every frame
    float lifetime = 0;         // emitter lifetime in seconds; negative = endless
    float w = 0;                // width of the birth area (the ellipse's radius)
    float h = 0;                // height of the birth area
    float life_min = 0;         // particle life, seconds
    float life_max = 0;
    float speed_min = 0;        // pixels per second
    float speed_max = 0;
    float size_min = 0;         // size at half life (sprite scale)
    float size_max = 0;
    float drift_speed_min = 0;  // pixels per second
    float drift_speed_max = 0;
    float drift_angle = 0;      // radians
    float color_start[4] = {};  // r, g, b, a in 0..1: at birth and at death
    float color_end[4] = {};    // r, g, b, a at half life
    float alpha_var = 0;        // random spread of the half-life alpha
};

// Fills every word of the preset from the ini section (at most 39 characters
// of its name are used), each with its default when the key is missing, and
// answers the preset. A null section reads as an empty name.
CParticlePreset* LoadParticlePreset(CParticlePreset* preset, const char* section);
