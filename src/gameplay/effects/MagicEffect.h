// The magic of a plant. CMagicEffect is the aura of a plant with a magic
// gene: coloured particle streams (kit particle systems of the resource named
// by "par") spiral up around the plant, groups x 3 of them, the even ones in
// front of the plant and the odd ones behind it, with "Sound.TreeMagic". A
// field hole makes one the first time its plant needs it; the plant view
// makes its own through the aura maker registered by RegisterMagicAura.
// CMagicNameEffect is the name of the plant's magic, shown over a hole as a
// wave text with a shadow. Settings: "Gameplay.Effect.Magic" and
// "Gameplay.Effect.MagicName".
#pragma once

#include <memory>
#include <vector>

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"
#include "gameplay/effects/PlantEffects.h"
#include "hge.h"
#include "hgecolor.h"
#include "hgeparticle.h"

class IEffectHole;
class CPlant;
class CDNARecord;
class CTextEffectWave;

// The aura's parameters.
struct CMagicConfig {
    static constexpr int kMaxGroups = 5;
    hgeParticleSystemInfo info;       // of the "par" resource; no sprite when it does not exist
    float spin = 0;                   // the running spin angle of an aura's own copy
    hgeColorRGB colStart[kMaxGroups]; // a colour of 0 (all four channels) takes the info's own
    hgeColorRGB colEnd[kMaxGroups];
    int twists = 1;
    int groups = 3; // 1..5
    int layers = 3;
    float rise = 1.0f;    // set at Start from the plant's height and the scale
    float swirl = 180.0f; // swirl radius, pixels before the scale
    float bob = 30.0f;
    float period = 1.0f;           // seconds; above 0
    float layerStep = 1.0f / 3.0f; // period / 3
};

// Reads the aura's section (and the magic name's settings again).
CMagicConfig LoadMagicEffectSettings(const char* section = "Gameplay.Effect.Magic");

struct CMagicNameSettings : CWaveTextSettings {
    float delay = 0;
    DWORD txt_color01 = 0x00FFFFFF, txt_color21 = 0xFFFFFFFF;
};
extern CMagicNameSettings g_MagicNameSettings;
void LoadMagicNameSettings();

class CMagicEffect : public CEffect {
public:
    // hole: the owner (null for a plant view, which sets a plant instead);
    // config: null reads "Gameplay.Effect.Magic".
    explicit CMagicEffect(IEffectHole* hole = nullptr, const CMagicConfig* config = nullptr);
    ~CMagicEffect() override;
    void Start() override;
    void Stop() override;
    void Update(float dt) override;
    void Render() override {}
    void PlaySound() override { m_Sound.Play(); }
    const CSound& Sound() const { return m_Sound; }
    virtual void RenderBack();
    virtual void RenderFront();
    // Stops every stream and kills its particles.
    void StopParticles();
    // The plant of a view (a hole's effect takes the hole's plant).
    void SetPlant(const CPlant* plant) { m_pPlant = plant; }

    struct Stream {
        float phase = 0;
        float groupOffset = 0;
        std::unique_ptr<hgeParticleSystem> ps;
        float clock = 0;
        hgeColorRGB start, end;
    };
    int StreamCount() const { return static_cast<int>(m_Streams.size()); }
    const Stream& GetStream(int i) const { return m_Streams[static_cast<size_t>(i)]; }
    const CMagicConfig& Config() const { return m_Config; }
    int LiveParticles() const;

private:
    const CPlant* Plant() const;

    IEffectHole* m_pHole;
    const CPlant* m_pPlant = nullptr;
    CSound m_Sound;
    CMagicConfig m_Config;
    std::vector<Stream> m_Streams;
};

// The magic's name over a hole (the control panel owns, places and starts it).
class CMagicNameEffect : public CEffect {
public:
    CMagicNameEffect();
    ~CMagicNameEffect() override;
    // The record of the library's plant at index; its magic zone names the text.
    void SetPlant(int plantIndex);
    // The plant of the owner hole, if any.
    void SetFromHole();
    void Start() override;
    void Stop() override;
    void Update(float dt) override;
    void Render() override;

    const CDNARecord* record = nullptr;
    float delayTimer = 0;
    CTextEffectWave* Text() { return m_pText.get(); }
    CTextEffectWave* Shadow() { return m_pShadow.get(); }

private:
    std::unique_ptr<CTextEffectWave> m_pText, m_pShadow;
};

// Lets every plant view show a magic aura (registers the view's aura maker).
void RegisterMagicAura();
