// CStormEvent: the field-wide storm, started by the storm time list. Its
// strength rises while it lasts and falls after it; slanted rain falls over
// the whole field and splashes on the ground band of the scene, a rain loop
// and, by chance, one lightning flash with its thunder play, the sky and the
// wind follow the strength (the scheduler copies it), and every hole is told
// when it starts and ends (storm damage on unsheltered plants) and hands the
// strength to its umbrella. It sits in the field's drawing list at depth
// 1.01 (the splashes) and draws its rain over everything. It reports to the
// field with sender 12. Its state is the level record's 36 storm bytes.
//
// The storm's visual time runs on a compressed step dt' = dt (1 + 2 (s - 1) /
// time_speed_max) at the clock's speed s, so the rain speeds up far less
// than the clock; its duration runs on s dt (game seconds).
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"
#include "gameplay/hazards/HazardField.h"
#include "hge.h"
#include "records/FieldBackup.h"

class CRandomTrigger;
class hgeSprite;

// "Gameplay.Effect.Storm" (its HealthDec is the storm damage's, read with
// the plant effects), read once by LoadStormSettings.
struct CStormSettings {
    static constexpr int kMaxDrops = 2000;
    float rain_ang = 30;               // degrees from the vertical
    float fallAngle = 0;               // rain_ang in radians + pi/2 (screen y down)
    float rain_speed_min = 200, rain_speed_max = 400;
    int rain_drops_num = 200;
    float rain_scale = 1.0f;
    DWORD rain_color = 0x80FFFFFF, rain_spot_color = 0x80FFFFFF;
    float storm_start_time = 1.0f, storm_end_time = 1.0f;
    float light_alpha = 1.0f, light_time = 1.0f;
    int light_prob_percent = 50;
    float rain_delay = 1.0f, light_delay = 1.0f;
};
extern CStormSettings g_StormSettings;

void LoadStormSettings();
void PrepareStormSettings(CStormSettings& s);

class CStormEvent : public CEffect {
public:
    struct Drop {
        float x = 0, y = 0, vx = 0, vy = 0, ground = 0, speed = 0;
        DWORD color = 0;
        bool active = false;
    };
    struct Spot {
        float x = 0, y = 0, scale = 0, timer = 0, life = 0;
        bool active = false;
        DWORD color = 0;
    };

    explicit CStormEvent(IHazardField* field);
    ~CStormEvent() override;

    void Render() override;            // the splashes
    void Update(float dt) override;    // dt: the real frame time
    void Start() override;
    void Stop() override;
    // The drops and the lightning flash, drawn after everything else.
    virtual void RenderRain();
    virtual void SaveState(CStormState* out) const;
    virtual void RestoreState(const CStormState& in);
    // Before a restore: idle, silent, no rain.
    virtual void Clear();

    float Strength() const { return m_fStrength; }
    float Light() const { return m_fLight; }
    float Rain() const { return m_fRain; }
    float Elapsed() const { return m_fElapsed; }
    float Duration() const { return m_fDuration; }
    float LightDelay() const { return m_fLightDelay; }
    float RainDelay() const { return m_fRainDelay; }
    void SetDurationRange(float lo, float hi) {
        m_fDurationMin = lo;
        m_fDurationMax = hi;
    }
    const std::vector<Drop>& Drops() const { return m_Drops; }
    const CSound& RainLoop() const { return m_RainLoop; }
    const std::vector<Spot>& Spots() const { return m_Spots; }
    int ActiveDrops() const;
    // The drops the rain wants now: rain x strength of the slots.
    int WantedDrops() const;

    float speedFactor = 1.0f;   // the clock's, set every frame
    // The epidemic's trigger, started again when a storm ends (the scheduler's).
    CRandomTrigger* epidemicTrigger = nullptr;

protected:
    float VisualStep(float dt) const;
    void NewDrop(Drop& d, bool anywhere);
    void MoveDrop(Drop& d, float t);
    void SpawnSpot(Spot& s, float px, float py);
    void TellHoles(bool on);
    template <class F>
    void ForEachHole(F f);
    float Speed() const { return speedFactor > 0 && std::isfinite(speedFactor) ? speedFactor : 1.0f; }

    IHazardField* m_pField;
    float m_fStrength = 0;
    float m_fRain = 0;
    float m_fRainDelay = 0;
    float m_fDuration = 0;
    float m_fDurationMin = 5.0f, m_fDurationMax = 5.0f;
    float m_fElapsed = 0;
    float m_fLight = 0;
    float m_fLightDelay = 0;
    std::unique_ptr<hgeSprite> m_pDrop, m_pSpot, m_pFlash;
    std::vector<Drop> m_Drops;
    std::vector<Spot> m_Spots;
    CSound m_RainLoop, m_Thunder;
};
