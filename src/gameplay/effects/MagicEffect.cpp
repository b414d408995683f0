/*
 * Moves particle streams up a plant in a turning spiral, and shows the name of its magic as waving
 * text. Each aura keeps its own copy of the config; Start gives every stream a phase, a clock and
 * colours, and Update derives its position, emission, size and alpha from that clock. Even and odd
 * streams are drawn in separate passes, so the plant can stand between them. A plant view uses the
 * same effect through a small wrapper that supplies a plant instead of a hole. The name needs its
 * text before Start, which measures it.
 */
#include "gameplay/effects/MagicEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/effects/EffectHole.h"
#include "gameplay/effects/EffectSupport.h"
#include "gui/GuiPlantView.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "records/DNARecord.h"
#include "scene/TextEffectWave.h"

CMagicNameSettings g_MagicNameSettings;

namespace {

const float kTwoPi = 6.28318530718f;

// A colour of exactly 0 means "not set", so fully transparent black can't be chosen in the
// settings.
hgeColorRGB ColorOr(DWORD c, const hgeColorRGB& fallback) { return c == 0 ? fallback : hgeColorRGB(c); }

} // namespace

void LoadMagicNameSettings() {
    CMagicNameSettings& s = g_MagicNameSettings;
    CSettings& g = g_Settings;
    const char* n = "Gameplay.Effect.MagicName";
    s.delay = g.GetFloat(n, "delay", 0);
    ReadWaveTextSettings(n, s);
    s.txt_color01 = g.GetColor(n, "txt_color01", "00FFFFFF");
    s.txt_color21 = g.GetColor(n, "txt_color21", "FFFFFFFF");
}

CMagicConfig LoadMagicEffectSettings(const char* section) {
    CMagicConfig c;
    CSettings& g = g_Settings;
    std::string par = g.GetString(section, "par", "");
    hgeParticleSystem* ps = (!par.empty() && g_pResources) ? g_pResources->GetParticleSystem(par.c_str()) : nullptr;
    // Copied by value, so changes to this config leave the resource's own particle system as it
    // was.
    if (ps) c.info = ps->info;
    else c.info = hgeParticleSystemInfo(), c.info.nEmission = 0;
    for (int k = 0; k < CMagicConfig::kMaxGroups; k++) {
        char key[16];
        std::snprintf(key, sizeof key, "col_start%d", k);
        c.colStart[k] = ColorOr(g.GetColor(section, key, "00000000"), c.info.colColorStart);
        std::snprintf(key, sizeof key, "col_end%d", k);
        c.colEnd[k] = ColorOr(g.GetColor(section, key, "00000000"), c.info.colColorEnd);
    }
    // Fewer than one group would divide by zero (and size a negative list);
    // more than five have no colours.
    c.groups = std::clamp(g.GetInt(section, "groups", 3), 1, CMagicConfig::kMaxGroups);
    // A period of no length would never wind the clocks down.
    const float period = g.GetFloat(section, "period", 1.0f);
    c.period = period > 0.01f ? period : 1.0f;
    // A third of the period, so three layers spread evenly over one cycle.
    c.layerStep = c.period / 3.0f;
    LoadMagicNameSettings();
    return c;
}

// ---------------------------------------------------------------- aura

CMagicEffect::CMagicEffect(IEffectHole* hole, const CMagicConfig* config)
    : m_pHole(hole), m_Config(config ? *config : LoadMagicEffectSettings()) {
    m_Sound.Load("Sound.TreeMagic");
    // Repeated here because a config handed in by the caller hasn't passed through the loader's
    // limits.
    m_Config.groups = std::clamp(m_Config.groups, 1, CMagicConfig::kMaxGroups);
    m_Config.layers = std::clamp(m_Config.layers, 1, 3);
    // Written as a negation so that a NaN period is replaced as well.
    if (!(m_Config.period > 0.01f)) m_Config.period = 1.0f;
    const int n = m_Config.groups * m_Config.layers;
    m_Streams.resize(static_cast<size_t>(n));
    // Without a sprite the streams keep their clocks but have no particle system, hence the null
    // tests in every loop below.
    if (m_Config.info.sprite)
        for (Stream& s : m_Streams) s.ps = std::make_unique<hgeParticleSystem>(&m_Config.info);
}

CMagicEffect::~CMagicEffect() { m_Sound.Stop(); }

const CPlant* CMagicEffect::Plant() const {
    // A plant set directly wins over the hole's.
    if (m_pPlant) return m_pPlant;
    return m_pHole ? m_pHole->GetPlant() : nullptr;
}

void CMagicEffect::Start() {
    const CPlant* plant = Plant();
    if (!plant) return;
    CMagicConfig& c = m_Config;
    c.spin = 0;
    // The rise, the streams' places and their drawing scale all follow the
    // effect's (the hole's) horizontal scale.
    c.rise = (plant->GetHeight() + 30.0f) * 1.3f * hscale;
    const int groups = c.groups;
    for (size_t i = 0; i < m_Streams.size(); i++) {
        Stream& s = m_Streams[i];
        // Streams lie layer by layer: with 3 groups, stream 4 is layer 1, group 1.
        const int g = static_cast<int>(i) / groups, k = static_cast<int>(i) % groups;
        s.phase = kTwoPi / static_cast<float>(groups) * static_cast<float>(k);
        s.groupOffset = static_cast<float>(k) * c.period / 3.0f / static_cast<float>(groups);
        // A negative clock is a waiting time. With a period of 3, 3 groups and a layer step of 1,
        // stream 4 has a group offset of 0.33 and starts at -1.33, so it begins to emit after 1.33
        // seconds.
        s.clock = -(s.groupOffset + c.layerStep * static_cast<float>(g));
        // Start and end colour come from the same pick, so they stay a matching pair; several
        // streams may draw the same one.
        const int pick = RollInt(0, groups - 1);
        s.start = c.colStart[pick];
        s.end = c.colEnd[pick];
        if (!s.ps) continue;
        s.ps->info.colColorStart = s.start;
        s.ps->info.colColorEnd = s.end;
        // Fired with no emission, so nothing appears until Update finds the clock above 0.
        s.ps->info.nEmission = 0;
        s.ps->SetScale(hscale);
        s.ps->Transpose(x, y);
        s.ps->Fire();
    }
}

void CMagicEffect::Stop() {
    // No more particles are born, but living ones fade out as long as Update keeps running;
    // StopParticles removes them at once.
    for (Stream& s : m_Streams)
        if (s.ps) s.ps->Stop(false);
}

void CMagicEffect::StopParticles() {
    for (Stream& s : m_Streams)
        if (s.ps) s.ps->Stop(true);
}

void CMagicEffect::Update(float dt) {
    CMagicConfig& c = m_Config;
    c.spin = std::fmod(c.spin + 2.0f * dt, kTwoPi);
    // fmod keeps the sign of its input, so a negative step is brought back into 0 to two pi.
    if (c.spin < 0) c.spin += kTwoPi;
    const CPlant* plant = Plant();
    for (Stream& s : m_Streams) {
        s.clock += dt;
        // The remainder is kept instead of restarting at 0, so the streams hold their spacing
        // after a long frame.
        if (s.clock > c.period) s.clock = std::fmod(s.clock, c.period);
        if (!s.ps) continue;
        hgeParticleSystemInfo& info = s.ps->info;
        if (s.clock > 0) {
            // The cube makes the climb slow at first and fast at the end: at half the period only
            // an eighth of the rise is done.
            const float t = s.clock / c.period, t3 = t * t * t;
            const float py = -c.rise * t3 + std::cos(c.spin) * c.bob;
            // The last two factors shape the width: half the swirl at the bottom, slightly more at
            // a quarter of the period, and 0 at the top, where the streams meet.
            float px = std::sin(static_cast<float>(c.twists) * t3 * kTwoPi + c.spin + s.phase) * (0.5f + t) * c.swirl *
                       (1.0f - t);
            // Bends the spiral along the plant's curve at this height.
            if (plant) px += plant->LookupCurve(py);
            s.ps->MoveTo(hscale * px, py, false);
            // From the config's own values: the running copy is written every frame.
            info.nEmission = static_cast<int>(2.0f * t * (1.0f - t) * static_cast<float>(c.info.nEmission));
            // Shrinks from 1.5 times the configured size at the bottom to 1 times at the top.
            info.fSizeStart = (1.5f - t3 / 2.0f) * c.info.fSizeStart;
            // Full alpha is reached a quarter of the way through the cycle.
            info.colColorStart.a = std::min(4.0f * t, 1.0f) * s.start.a;
        } else {
            info.nEmission = 0;
        }
        s.ps->SetScale(hscale);
        s.ps->Transpose(x, y);
        s.ps->Update(dt);
    }
}

void CMagicEffect::RenderFront() {
    // With 9 streams this draws 0, 2, 4, 6 and 8; RenderBack takes the other four, so each is
    // drawn once.
    for (size_t i = 0; i < m_Streams.size(); i += 2)
        if (m_Streams[i].ps) m_Streams[i].ps->Render();
}

void CMagicEffect::RenderBack() {
    for (size_t i = 1; i < m_Streams.size(); i += 2)
        if (m_Streams[i].ps) m_Streams[i].ps->Render();
}

int CMagicEffect::LiveParticles() const {
    int n = 0;
    for (const Stream& s : m_Streams) n += s.ps ? s.ps->GetParticlesAlive() : 0;
    return n;
}

// ---------------------------------------------------------------- the plant view's aura

namespace {

// The aura of a plant view: a magic effect without a hole, on the view's plant.
class CViewAura : public IPlantAura {
public:
    // Passing a config keeps the effect from reading the settings again.
    CViewAura(const CMagicConfig& config, const CPlant* plant) : m_Effect(nullptr, &config) {
        m_Effect.SetPlant(plant);
    }
    // Must come before Start, which works the scale into the rise.
    void Place(float px, float py, float scale) override {
        m_Effect.x = px;
        m_Effect.y = py;
        m_Effect.hscale = scale;
    }
    void Start() override { m_Effect.Start(); }
    void Stop(bool atOnce) override {
        if (atOnce) m_Effect.StopParticles();
        else m_Effect.Stop();
    }
    void Update(float dt) override { m_Effect.Update(dt); }
    void RenderBack() override { m_Effect.RenderBack(); }
    void RenderFront() override { m_Effect.RenderFront(); }

private:
    CMagicEffect m_Effect;
};

IPlantAura* MakeViewAura(CSceneNode* pot, const CPlant* plant) {
    (void)pot;
    CMagicConfig c = LoadMagicEffectSettings();
    // The view is smaller than the field: the swirl and its bob are halved.
    c.swirl *= 0.5f;
    c.bob *= 0.5f;
    return new CViewAura(c, plant);
}

} // namespace

void RegisterMagicAura() { CGuiPlantView::SetAuraMaker(&MakeViewAura); }

// ---------------------------------------------------------------- the magic's name

CMagicNameEffect::CMagicNameEffect()
    : m_pText(std::make_unique<CTextEffectWave>()), m_pShadow(std::make_unique<CTextEffectWave>()) {
    if (g_pResources) {
        // The font is looked up only here, so LoadMagicNameSettings must have run before this
        // object is built.
        hgeFont* f = g_pResources->GetFont(g_MagicNameSettings.font);
        m_pText->SetFont(f);
        m_pShadow->SetFont(f);
    }
}

CMagicNameEffect::~CMagicNameEffect() = default;

void CMagicNameEffect::SetPlant(int plantIndex) {
    record = g_pDNATable ? g_pDNATable->Get(plantIndex) : nullptr;
    // Stays empty when the record, table or entry is missing, which also wipes the previous
    // plant's name.
    const char* text = "";
    if (record && g_pResources)
        if (hgeStringTable* table = g_pResources->GetStringTable("strCommon")) {
            char key[32];
            // A magicZone of 2 looks up "Plant.Magic.2".
            std::snprintf(key, sizeof key, "Plant.Magic.%d", static_cast<int>(record->magicZone));
            if (const char* s = table->GetString(key)) text = s;
        }
    m_pText->SetText(text);
    m_pShadow->SetText(text);
}

void CMagicNameEffect::SetFromHole() {
    // The owner is a plain scene node; the cast gives null for one that isn't a hole, and the text
    // then stays unchanged.
    const IEffectHole* h = dynamic_cast<const IEffectHole*>(owner);
    if (h && h->GetPlant()) SetPlant(h->GetPlant()->GetIndex());
}

void CMagicNameEffect::Start() {
    const CMagicNameSettings& s = g_MagicNameSettings;
    for (CTextEffectWave* t : {m_pText.get(), m_pShadow.get()}) {
        t->delay = s.txt_show_delay;
        t->displayTime = s.txt_display_time;
        t->period = s.txt_wave_period;
        t->amplitude = s.txt_wave_amp;
        t->decay = s.txt_wave_exp_k;
        t->showTime = s.txt_show_time;
        t->hideTime = s.txt_hide_time;
    }
    m_pText->startColor = s.txt_color0;
    m_pText->endColor = s.txt_color2;
    m_pShadow->startColor = s.txt_color01;
    m_pShadow->endColor = s.txt_color21;
    // Keep the name on the screen: the right edge first, then the left edge
    // from the place before that correction.
    const float half = m_pText->GetTextWidth() / 2;
    const float x0 = x;
    // With x0 = 700 and a half width of 100 the right edge is 25 too far, so x becomes 675. With
    // x0 = 100 and a half width of 80 the left edge is 40 short, so x becomes 140.
    if (x0 + half - 775.0f > 0) x -= x0 + half - 775.0f;
    if (60.0f - (x0 - half) > 0) x += 60.0f - (x0 - half);
    Activate();
    // A delay of 0 or less shows the name at once (it would otherwise never show).
    delayTimer = s.delay;
    if (!(delayTimer > 0)) {
        delayTimer = 0;
        if (m_pText->GetFont()) {
            m_pText->Start();
            m_pShadow->Start();
        }
    }
}

void CMagicNameEffect::Stop() {
    Deactivate();
    m_pText->Clear();
    m_pShadow->Clear();
}

void CMagicNameEffect::Update(float dt) {
    if (!active) return;
    if (delayTimer > 0) {
        delayTimer -= dt;
        if (delayTimer <= 0) {
            delayTimer = 0;
            // Without a font the texts are never started, though the effect stays active until
            // Stop.
            if (m_pText->GetFont()) {
                m_pText->Start();
                m_pShadow->Start();
            }
        }
    }
    m_pText->Update(dt);
    m_pShadow->Update(dt);
}

void CMagicNameEffect::Render() {
    if (!active) return;
    const float dy = g_MagicNameSettings.dy;
    // Drawn first and one pixel down and right, so the name covers all but its edge.
    m_pShadow->Render(x + 1, y + dy + 1);
    m_pText->Render(x, y + dy);
}
