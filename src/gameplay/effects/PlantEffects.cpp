/*
 * Loads the tuning values of four small plant effects into one shared settings object, then runs
 * and draws those effects from it. The selection ring copies its colour and the name text its font
 * on construction, so the settings must be loaded before either is made; the other values are read
 * afresh at each use. Update moves fades, timers and health, and Render draws from the state it
 * leaves. The ring, the storm damage and the name text change nothing lasting when their hole,
 * sprite or font is null.
 */
#include "gameplay/effects/PlantEffects.h"

#include <cstring>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/effects/EffectHole.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "plants/DNATable.h"
#include "scene/TextEffectWave.h"

CPlantEffectSettings g_PlantEffectSettings;

namespace {

// The sprite still belongs to the resource manager. The ring draws with it directly, while the
// health bar copies it because it cuts the texture rectangle.
hgeSprite* FindSprite(const char* name) {
    return g_pResources ? g_pResources->GetSprite(name) : nullptr;
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

} // namespace

void ReadWaveTextSettings(const char* n, CWaveTextSettings& s) {
    CSettings& g = g_Settings;
    s.txt_show_delay = g.GetFloat(n, "txt_show_delay", 0);
    s.txt_display_time = g.GetFloat(n, "txt_display_time", 4);
    s.txt_wave_period = g.GetFloat(n, "txt_wave_period", 1);
    s.txt_wave_amp = g.GetFloat(n, "txt_wave_amp", 0);
    s.txt_wave_exp_k = g.GetFloat(n, "txt_wave_exp_k", 1);
    s.txt_show_time = g.GetFloat(n, "txt_show_time", 1);
    s.txt_hide_time = g.GetFloat(n, "txt_hide_time", 1);
    s.txt_color0 = g.GetColor(n, "txt_color0", "00FFFFFF");
    s.txt_color2 = g.GetColor(n, "txt_color2", "FFFFFFFF");
    s.dy = g.GetFloat(n, "dy", 0);
    // strncpy writes no terminator when the name fills the space it is given, so at most 79
    // characters are copied and the last byte is set by hand.
    strncpy(s.font, g.GetString(n, "font", "trajan_pro_21_bold"), sizeof s.font - 1);
    s.font[sizeof s.font - 1] = '\0';
}

void LoadPlantEffectSettings() {
    CPlantEffectSettings& s = g_PlantEffectSettings;
    CSettings& g = g_Settings;
    const char* n = "Gameplay.Effect.SeedNew";
    ReadWaveTextSettings(n, s);

    const char* sel = "Gameplay.Effect.Selection";
    s.rot_speed = g.GetFloat(sel, "rot_speed", 0.0f);
    s.y_scale = g.GetFloat(sel, "y_scale", 0.5f);
    s.selection_color = g.GetColor(sel, "color", "99fdea92");
    s.show_speed = g.GetFloat(sel, "show_speed", 10.0f);
    s.hide_speed = g.GetFloat(sel, "hide_speed", 10.0f);

    const char* ind = "Gameplay.Effect.Ind";
    s.TimePauseHide = g.GetFloat(ind, "TimePauseHide", 0.5f);
    s.TimeShow = g.GetFloat(ind, "TimeShow", 0.5f);
    s.TimeHide = g.GetFloat(ind, "TimeHide", 0.5f);

    s.HealthDec = g.GetFloat("Gameplay.Effect.Storm", "HealthDec", 0.1f);
}

// ---------------------------------------------------------------- selection

CSelectionEffect::CSelectionEffect(IEffectHole* hole) : m_pHole(hole), m_pSprite(FindSprite("sprPlantSelection")) {
    color = g_PlantEffectSettings.selection_color;
}

// Growing closes a share of the remaining gap, so it slows towards the end: at show_speed 10 and
// steps of 0.02 s, alpha goes 0, 0.2, 0.36. Hiding is linear and takes 0.1 s from full at
// hide_speed 10.
void CSelectionEffect::Update(float dt) {
    const CPlantEffectSettings& s = g_PlantEffectSettings;
    angle += s.rot_speed * dt;
    if (m_pHole && m_pHole->IsHighlighted()) {
        hscale += (1.0f - hscale) * dt * s.show_speed;
        alpha += dt * (1.0f - alpha) * s.show_speed;
    } else {
        hscale -= s.hide_speed * dt;
        alpha -= s.hide_speed * dt;
    }
    // A long step overshoots: at speed 10 a step of 0.15 s would take 0 to 1.5. The clamp also
    // ends the hiding at exactly 0, which Render tests for.
    hscale = Clamp01(hscale);
    alpha = Clamp01(alpha);
}

void CSelectionEffect::Render() {
    if (!m_pHole || !m_pSprite || alpha == 0 || hscale == 0) return;
    if (!m_pHole->HasLivingPlant()) return;
    // The fade scales the colour's own alpha: 0x99 is 153, so a half-faded ring is drawn at 76.
    const DWORD a = static_cast<DWORD>(static_cast<float>(GETA(color)) * alpha);
    m_pSprite->SetColor((color & 0x00FFFFFF) | (a << 24));
    // A vertical scale of 0 makes HGE use the horizontal one for both.
    m_pSprite->RenderEx(m_pHole->Place().x, m_pHole->Place().y, angle, m_pHole->Place().hscale * hscale, 0.0f);
}

// ---------------------------------------------------------------- health bar

CHealthIndicatorEffect::CHealthIndicatorEffect() {
    if (hgeSprite* src = FindSprite("sprGameplay.Effect.PlantHealth")) {
        float tx, ty, w, h;
        src->GetTextureRect(&tx, &ty, &w, &h);
        // With a texture 24 high, the frame takes rows 0 to 11 and the fill starts at row 13.
        const float half = h / 2;
        m_pFrame = std::make_unique<hgeSprite>(*src);
        m_pFrame->SetTextureRect(tx, ty, w, half);
        m_pFrame->SetHotSpot(w / 2, 0);
        // The fill is the lower half, one row below the middle (the art keeps
        // a spare row between the two and an empty one below the fill).
        m_fFillX = tx;
        m_fFillY = ty + half + 1;
        m_fFillW = w;
        m_fFillH = half;
        m_pFill = std::make_unique<hgeSprite>(*src);
        m_pFill->SetTextureRect(m_fFillX, m_fFillY, m_fFillW, m_fFillH);
        m_pFill->SetHotSpot(w / 2, 0);
    }
    color = 0x00FFFFFF;
    state = kHidden;
}

CHealthIndicatorEffect::~CHealthIndicatorEffect() = default;

// Only a fall starts or prolongs the bar. A hidden bar begins its fade-in and a shown one has its
// hold time restarted; during the fade-in no timer changes, as the hold begins in full when that
// ends. Since previous starts at 0, a first value of 0 or more is not a drop.
void CHealthIndicatorEffect::SetValue(float v) {
    const CPlantEffectSettings& s = g_PlantEffectSettings;
    value = v;
    dropped = previous - v > 0;
    previous = v;
    if (!dropped) return;
    if (state == kHidden) {
        // The whole fade-in again, also from a bar still fading out.
        state = kShowing;
        fadeTimer = s.TimeShow;
    } else if (state == kShown) {
        holdTimer = s.TimePauseHide;
    }
}

void CHealthIndicatorEffect::Update(float dt) {
    const CPlantEffectSettings& s = g_PlantEffectSettings;
    if (fadeTimer > 0) {
        fadeTimer -= dt;
        // kHidden also covers the fade-out: the state changes first and alpha then follows the
        // timer down. In kShowing it rises instead, so with TimeShow 0.5 and 0.2 s left alpha is
        // 0.6.
        if (state == kHidden) alpha = s.TimeHide > 0 ? fadeTimer / s.TimeHide : 0;
        else if (state == kShowing) alpha = s.TimeShow > 0 ? 1.0f - fadeTimer / s.TimeShow : 1;
        alpha = Clamp01(alpha);
        if (fadeTimer <= 0) {
            fadeTimer = 0;
            if (state == kShowing) {
                state = kShown;
                holdTimer = s.TimePauseHide;
            }
        }
    }
    const DWORD col = ARGB(static_cast<int>(alpha * 255.0f + 0.5f), 255, 255, 255);
    color = col;
    if (m_pFrame) m_pFrame->SetColor(col);
    if (m_pFill) m_pFill->SetColor(col);
    // This runs after the fade block, so the step that completes the fade-in already takes its dt
    // from the new hold time.
    if (holdTimer > 0) {
        holdTimer -= dt;
        if (holdTimer <= 0) {
            holdTimer = 0;
            state = kHidden;
            fadeTimer = s.TimeHide;
        }
    }
}

void CHealthIndicatorEffect::Render() {
    // At health 0 nothing is drawn, not even the frame.
    if (value == 0 || !m_pFrame || !m_pFill || alpha <= 0) return;
    m_pFrame->Render(x, y + 6.0f);
    const float v = Clamp01(value);
    // The hot spot stays at half the full width, so the fill keeps its left edge and shrinks from
    // the right: a width of 80 at health 0.25 draws the left 20 pixels.
    m_pFill->SetTextureRect(m_fFillX, m_fFillY, m_fFillW * v, m_fFillH);
    m_pFill->Render(x, y + 6.0f);
    m_pFill->SetTextureRect(m_fFillX, m_fFillY, m_fFillW, m_fFillH);
}

// ---------------------------------------------------------------- storm damage

void CStormDamageEffect::Update(float dt) {
    if (!m_bOn || !enabled || !m_pHole || m_pHole->IsSheltered()) return;
    // HealthDec is a loss per second: at 0.1, a step of 0.02 s takes 0.002.
    m_pHole->AddPlantHealth(-g_PlantEffectSettings.HealthDec * dt);
}

// ---------------------------------------------------------------- new plant's name

CNewSeedTextEffect::CNewSeedTextEffect() : m_pText(std::make_unique<CTextEffectWave>()) {
    if (g_pResources) m_pText->SetFont(g_pResources->GetFont(g_PlantEffectSettings.font));
}

CNewSeedTextEffect::~CNewSeedTextEffect() = default;

// Call this before Start, which measures the text to fit it on the screen. The record is set even
// when there is no font to show its name.
void CNewSeedTextEffect::SetPlant(int plantIndex) {
    record = g_pDNATable ? g_pDNATable->Get(plantIndex) : nullptr;
    if (!m_pText->GetFont()) return;
    // A name may fill the record's whole array without a terminator. The length is therefore
    // bounded by kNameSize, and the extra zeroed byte ends the copy.
    char name[CDNARecord::kNameSize + 1] = {};
    if (record) memcpy(name, record->name, strnlen(record->name, CDNARecord::kNameSize));
    m_pText->SetText(name);
}

void CNewSeedTextEffect::Start() {
    const CPlantEffectSettings& s = g_PlantEffectSettings;
    CTextEffectWave& t = *m_pText;
    t.delay = s.txt_show_delay;
    t.displayTime = s.txt_display_time;
    t.period = s.txt_wave_period;
    t.amplitude = s.txt_wave_amp;
    t.decay = s.txt_wave_exp_k;
    t.startColor = s.txt_color0;
    t.endColor = s.txt_color2;
    t.showTime = s.txt_show_time;
    t.hideTime = s.txt_hide_time;
    // Keep the name on the screen: against the right edge, then the left
    // edge, both tested at the x the text was given.
    const float half = t.GetTextWidth() / 2;
    const float given = x;
    // A text 120 wide at x 750 would end at 810, so it moves 35 left to 715 and ends at 775.
    // Starting again from the moved x shifts it no further.
    if (given + half - 775.0f > 0) x -= given + half - 775.0f;
    if (60.0f - (given - half) > 0) x += 60.0f - (given - half);
    active = true;
    if (t.GetFont()) t.Start();
}

void CNewSeedTextEffect::Stop() {
    active = false;
    m_pText->Clear();
}

void CNewSeedTextEffect::Update(float dt) {
    if (active) m_pText->Update(dt);
}

void CNewSeedTextEffect::Render() {
    // dy is added only while drawing, so y keeps the position the owner gave it.
    if (active) m_pText->Render(x, y + g_PlantEffectSettings.dy);
}
