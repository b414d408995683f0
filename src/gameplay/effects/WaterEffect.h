// CWaterEffect: the thirst of a plant. While it is on, a drop bobs over its
// shadow above the hole, rings spread from it one after another and, after a
// delay, the plant loses health until it is watered. The hole starts it (its
// thirst timer, a drought) and stops it (watering, removal); its on byte is
// saved with the hole. The field draws every hole's water effect after all
// plants, so drops and rings lie over every plant.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"

class IEffectHole;
class hgeSprite;

// "Gameplay.Effect.Water", read once by LoadWaterSettings.
struct CWaterSettings {
    float x = 0, y = -30;
    float HealthDec = 0.000001f;       // health lost a second once the delay has passed
    float HealthDecDelay = 0.000001f;  // seconds of thirst before that
    int StageMin = 0;                  // lowest growth stage that gets thirsty
    int waves_num = 3;
    float wave_time_max = 1.0f, wave_alpha_max = 1.0f, wave_scale_max = 1.5f, wave_scale_min = 0.5f;
    float drop_show_time = 0.2f, drop_hide_time = 0.2f, drop_y_max = 4, drop_period = 1;
    float interval = 1.0f / 3.0f;      // wave_time_max / waves_num
};
extern CWaterSettings g_WaterSettings;

// Reads the section; counts and times that would divide by zero or loop
// without end keep their defaults.
void LoadWaterSettings();
// The derived values of the settings as they stand (after a test set them).
void PrepareWaterSettings(CWaterSettings& s);

class CWaterEffect : public CEffect {
public:
    static constexpr int kMaxWaves = 32;

    struct Wave {
        float clock = 0;   // seconds; negative while the ring waits for its turn
        float alpha = 0;
        float scale = 0;
        bool alive = false;
    };

    explicit CWaterEffect(IEffectHole* hole = nullptr);
    ~CWaterEffect() override;

    void Render() override;
    void Update(float dt) override;
    void Start() override;
    void Stop() override;
    void PlaySound() override { m_Sound.Play(); }
    // The steady look of the state: a thirsty effect with its rings spread
    // as in a running one, or nothing.
    void Reset() override;
    bool IsActive() const override { return thirsty; }
    uint8_t GetSavedState() const { return thirsty ? 1 : 0; }

    const std::vector<Wave>& Waves() const { return m_Waves; }

    bool thirsty = false;
    float healthDelay = 0;
    float dropAlpha = 0;
    float dropClock = 0;
    float dropOffset = 0;

private:
    void InitWave(size_t i);
    void UpdateWave(size_t i, float dt);

    IEffectHole* m_pHole;
    CSound m_Sound;
    std::unique_ptr<hgeSprite> m_pDrop, m_pShadow, m_pWave;
    std::vector<Wave> m_Waves;
};
