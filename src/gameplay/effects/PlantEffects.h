// The simple effects of a plant in a field hole: the selection ring under a
// highlighted plant, the health bar that shows when health drops, the storm
// damage that drains an unsheltered plant, and the new-plant name over the
// ripe-seed marker. The hole (or the marker) owns, positions and draws them;
// their tuning values are read once by LoadPlantEffectSettings.
#pragma once

#include <memory>

#include "gameplay/effects/Effect.h"
#include "hge.h"

class IEffectHole;
class hgeSprite;
class CTextEffectWave;
class CDNARecord;

// The keys of a waving text over a hole: when and how it shows, waves and
// hides, its colours and font (a new seed's name, a magic plant's name).
struct CWaveTextSettings {
    float txt_show_delay = 0, txt_display_time = 4, txt_wave_period = 1, txt_wave_amp = 0, txt_wave_exp_k = 1,
          txt_show_time = 1, txt_hide_time = 1;
    DWORD txt_color0 = 0x00FFFFFF, txt_color2 = 0xFFFFFFFF;
    float dy = 0;
    char font[80] = "trajan_pro_21_bold";
};
void ReadWaveTextSettings(const char* section, CWaveTextSettings& s);

struct CPlantEffectSettings : CWaveTextSettings {
    // Gameplay.Effect.SeedNew: the waving text's keys
    // Gameplay.Effect.Selection
    float rot_speed = 0.0f, y_scale = 0.5f;
    DWORD selection_color = 0x99fdea92;
    float show_speed = 10.0f, hide_speed = 10.0f;
    // Gameplay.Effect.Ind
    float TimePauseHide = 0.5f, TimeShow = 0.5f, TimeHide = 0.5f;
    // Gameplay.Effect.Storm
    float HealthDec = 0.1f;
};
extern CPlantEffectSettings g_PlantEffectSettings;

// The four sections in order: SeedNew, Selection, Ind, Storm.
void LoadPlantEffectSettings();

// Rotating ring "sprPlantSelection" under a highlighted plant. The node's
// hscale is the ring's grow fraction.
class CSelectionEffect : public CEffect {
public:
    explicit CSelectionEffect(IEffectHole* hole);
    void Update(float dt) override;
    void Render() override;
    void Stop() override { alpha = 0; hscale = 0; }

    float alpha = 0;    // 0..1
    float angle = 0;    // radians

private:
    IEffectHole* m_pHole;
    hgeSprite* m_pSprite;
};

// The plant's health bar: the frame over the fill, cut from one sprite
// ("sprGameplay.Effect.PlantHealth", frame above fill). It fades in on a
// drop, stays while the health keeps dropping and fades out after that.
class CHealthIndicatorEffect : public CEffect {
public:
    enum { kShowing = 1, kHidden = 2, kShown = 3 };

    CHealthIndicatorEffect();
    ~CHealthIndicatorEffect() override;
    void SetValue(float v);
    void Update(float dt) override;
    void Render() override;
    void Start() override { Activate(); }
    void Stop() override { Deactivate(); }
    // The fill's full texture rectangle.
    void GetFillRect(float* x, float* y, float* w, float* h) const {
        *x = m_fFillX;
        *y = m_fFillY;
        *w = m_fFillW;
        *h = m_fFillH;
    }

    float value = 0;
    float previous = 0;
    float alpha = 0;
    float fadeTimer = 0;
    float holdTimer = 0;
    int state = kHidden;
    bool dropped = false;

private:
    std::unique_ptr<hgeSprite> m_pFrame, m_pFill;
    float m_fFillX = 0, m_fFillY = 0, m_fFillW = 0, m_fFillH = 0; // the fill's full texture rectangle
};

// Health loss of an unsheltered plant while a storm runs.
class CStormDamageEffect : public CEffect {
public:
    explicit CStormDamageEffect(IEffectHole* hole) : m_pHole(hole) {}
    void Start() override { m_bOn = true; }
    void Stop() override { m_bOn = false; }
    bool IsActive() const override { return m_bOn; }
    void Update(float dt) override;

private:
    IEffectHole* m_pHole;
    bool m_bOn = false;
};

// The wave text with the name of a newly bred plant (owned by the ripe-seed
// marker, which places it, starts it and plays its sound).
class CNewSeedTextEffect : public CEffect {
public:
    CNewSeedTextEffect();
    ~CNewSeedTextEffect() override;
    // The library record's name; an index without a record gives no text.
    void SetPlant(int plantIndex);
    void Start() override;
    void Stop() override;
    void Update(float dt) override;
    void Render() override;

    const CDNARecord* record = nullptr;
    CTextEffectWave* Text() { return m_pText.get(); }

private:
    std::unique_ptr<CTextEffectWave> m_pText;
};
