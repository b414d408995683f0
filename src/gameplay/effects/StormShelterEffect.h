// CStormShelterEffect: the umbrella the player opens over a plant. It springs
// open above the plant, drips from its rim while it rains, and closes again
// after a time drawn from the level's range. From the moment it is opened
// until it has closed the hole counts as sheltered: the storm spares the
// plant and the wind reaches it only by the share the umbrella leaves open.
// Its on byte is saved with the hole: a restored umbrella that was open
// stands fully open at once for a new time drawn from the range.
#pragma once

#include <cstdint>
#include <memory>

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"

class IEffectHole;
class hgeSprite;

// "Gameplay.Effect.StormShelter", read once by LoadShelterSettings.
struct CShelterSettings {
    float x = 0, y = -30;
    float scale = 1.5f;
    float hide_speed_coeff = 2.0f;     // openness lost a second, as a share
    float drop_life_min = 0.7f, drop_life_max = 0.9f;
    float drop_path = 80;              // pixels a drop falls in its life
    float drop_alpha_min = 0.3f, drop_alpha_max = 0.3f;
};
extern CShelterSettings g_ShelterSettings;

void LoadShelterSettings();

class CStormShelterEffect : public CEffect {
public:
    static constexpr int kDrops = 20;
    static constexpr float kMinDropLife = 0.05f; // a drop lives at least this long

    struct Drop {
        float vx = 0, vy = 0, ax = 0, ay = 0, ox = 0, oy = 0;
        float alpha = 0, alphaRate = 0;
        bool active = false;
        float delay = 0;
    };

    explicit CStormShelterEffect(IEffectHole* hole);
    ~CStormShelterEffect() override;

    void Render() override;
    void Update(float dt) override;
    void Start() override;
    void Stop() override;
    void PlaySound() override;
    void Reset() override;
    bool IsActive() const override { return sheltered; }

    // The openness held to 0..1.
    float GetOpenness() const;
    uint8_t GetSavedState() const { return on ? 1 : 0; }
    // The share of the wind the umbrella keeps off the plant: its openness.
    float WindShield() const { return GetOpenness(); }
    // The storm's strength, handed on every frame.
    void SetStorm(float strength) { storm = strength; }
    // Seconds until an open umbrella closes (0 when it is not open).
    float TimeLeft() const { return on ? timeLeft : 0.0f; }

    const Drop& GetDrop(int i) const { return m_Drops[i]; }
    int VisibleDrops() const { return visibleDrops; }

    bool sheltered = false;
    bool on = false;
    float timeLeft = 0;     // counts down from the duration drawn at Start
    float duration = 0;
    float storm = 0;
    float coverage = 0;
    float lift = 0;
    float size = 0;
    float openness = 0;
    float velocity = 0;
    float previousVelocity = 0;
    int wantedDrops = kDrops;
    int visibleDrops = 0;

    // The level's open time range in seconds (the field sets it from the
    // level record at every restore).
    float durationMin = 0.0f, durationMax = 1.0f;

private:
    void StartDrop(int i, bool hidden);
    void MoveDrop(int i, float t);

    IEffectHole* m_pHole;
    std::unique_ptr<hgeSprite> m_pUmbrella, m_pDrop;
    CSound m_Show, m_Hide;
    Drop m_Drops[kDrops];
};
