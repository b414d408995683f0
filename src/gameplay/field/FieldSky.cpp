/*
 * Turns an hour of the day into what the back of the field shows: colours blended between
 * three-hourly keyframes, star brightness, and the place, size and colour of the sun and moon.
 * Restore has to come first, because it supplies the view block and sprites that the rest reads.
 * SetHour then recomputes the whole state and mixes in the storm last, so the public storm value
 * must be set before that call. Render only draws the stored results. IsNight and GetDaylight go
 * by the night hours in the level settings, not by the keyframes.
 */
#include "gameplay/field/FieldSky.h"

#include <cmath>
#include <cstdio>

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Utils.h"
#include "gameplay/field/LevelSettings.h"
#include "hgeresource.h"
#include "hgesprite.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The colour column in force at 0, 3, 6 and so on up to 24 hours. The ninth entry repeats the
// first, so the blend runs through midnight without a jump.
constexpr int kKeyframes[9] = {0, 0, 1, 2, 2, 2, 1, 0, 0};

hgeColorRGB FromARGB(DWORD c) {
    return hgeColorRGB(static_cast<float>(GETR(c)) / 255.0f, static_cast<float>(GETG(c)) / 255.0f,
                       static_cast<float>(GETB(c)) / 255.0f, static_cast<float>(GETA(c)) / 255.0f);
}

hgeSprite* FindSprite(const char* name) {
    return g_pResources ? g_pResources->GetSprite(name) : nullptr;
}

// Mixed channels can leave 0..1, and a value outside it would spill into the neighbouring channel
// when the colour is packed into bytes.
void Clamp(hgeColorRGB& c) {
    auto k = [](float& v) { v = v < 0 ? 0 : (v > 1 ? 1 : v); };
    k(c.r);
    k(c.g);
    k(c.b);
    k(c.a);
}

} // namespace

CFieldSky::CFieldSky() : sunColor(1, 1, 1, 1), sunlightColor(1, 1, 1, 1), moonColor(1, 1, 1, 1), moonGlowColor(1, 1, 1, 1) {
    ResetStormTint();
}

CFieldSky::~CFieldSky() = default;

void CFieldSky::ResetStormTint() {
    const CLevelSettings& s = g_LevelSettings;
    m_fStormR = static_cast<float>(GETR(s.storm_color)) / 255.0f;
    m_fStormG = static_cast<float>(GETG(s.storm_color)) / 255.0f;
    m_fStormB = static_cast<float>(GETB(s.storm_color)) / 255.0f;
    m_fStormMix = s.storm_mix_coef;
    m_fSunMix = s.storm_sun_mix_coef;
    m_fMoonMix = s.storm_moon_mix_coef;
}

// The new tint shows from the next SetHour, which applies it; colours already computed stay as
// they are.
void CFieldSky::SetStormTint(float r, float g, float b, float mix, float sunMix, float moonMix) {
    m_fStormR = FiniteOr(r, 0);
    m_fStormG = FiniteOr(g, 0);
    m_fStormB = FiniteOr(b, 0);
    m_fStormMix = FiniteOr(mix, 0);
    m_fSunMix = FiniteOr(sunMix, 0);
    m_fMoonMix = FiniteOr(moonMix, 0);
}

// Leaves the colours and the sun and moon values alone, so SetHour must run before the next
// Render.
void CFieldSky::Restore(const CFieldView& view) {
    m_View = view;
    // Words that are not numbers (a damaged data file) take their defaults.
    const CFieldView def;
    for (float CFieldView::*m : {&CFieldView::orbitX, &CFieldView::orbitY, &CFieldView::orbitRadius,
                                 &CFieldView::orbitVertical, &CFieldView::skyHeight, &CFieldView::starHeight,
                                 &CFieldView::farHoleScale, &CFieldView::nearHoleScale, &CFieldView::rangeTop,
                                 &CFieldView::rangeBottom, &CFieldView::rainTop, &CFieldView::rainBottom,
                                 &CFieldView::splashScaleTop, &CFieldView::splashScaleBottom})
        if (!std::isfinite(m_View.*m)) m_View.*m = def.*m;
    char name[64];
    snprintf(name, sizeof name, "sprBackground.%d", m_View.pictureSet);
    m_pBackground = FindSprite(name);
    // The picture's real height overrides the record's top: with a bottom of 300 and a height of
    // 200 the range starts at 100.
    if (m_pBackground) m_View.rangeTop = m_View.rangeBottom - m_pBackground->GetHeight();
    const float skyH = m_View.skyHeight > 0 ? m_View.skyHeight : 0.0f;
    // Texture 0 makes an untextured quad, so its corner colours alone paint the gradient.
    m_pSkyQuad = std::make_unique<hgeSprite>(static_cast<HTEXTURE>(0), 0.0f, 0.0f, float(kScreenWidth), skyH);
    m_pSun = FindSprite("sprSun");
    m_pMoon = FindSprite("sprMoon");
    m_pStar = FindSprite("sprStar");
    m_pGlow = FindSprite("sprGlow");
    snprintf(name, sizeof name, "sprGrass.%d", m_View.pictureSet);
    m_pGrass = FindSprite(name);
    snprintf(name, sizeof name, "sprHole.%d", m_View.pictureSet);
    m_pHole = FindSprite(name);

    // The star band's height divides the brightness; a band of no height
    // has no stars instead of stars of NaN brightness.
    const float band = m_View.starHeight > 0 ? m_View.starHeight : 0.0f;
    m_Random.Seed(1);
    for (Star& s : m_Stars) {
        s.x = m_Random.Float(0, float(kScreenWidth));
        s.y = m_Random.Float(0, band);
        s.size = m_Random.Float(0.1f, 0.7f);
        s.brightness = 0;
    }
}

// Each call starts again from the view's keyframe colours, so the storm tint does not build up
// from frame to frame.
void CFieldSky::SetHour(float h) {
    if (!std::isfinite(h)) h = 12;
    h = std::fmod(h, 24.0f);
    // fmod keeps the sign of its input, so -1 has to be lifted to 23.
    if (h < 0) h += 24.0f;
    m_fHour = h;
    m_nSegment = static_cast<int>(h / 3.0f);
    // A tiny negative hour can round to exactly 24 above, giving segment 8, whose end keyframe
    // would lie past the array. Segment 7 with fraction 1 gives the same colours.
    if (m_nSegment > 7) m_nSegment = 7;
    m_fFraction = h / 3.0f - static_cast<float>(m_nSegment);
    const int a = kKeyframes[m_nSegment], b = kKeyframes[m_nSegment + 1];
    // The view's slot order (sky top, sky bottom, far object, near object,
    // far plant, near plant) to the current colours' order.
    static const int kSlotOf[kColors] = {CFieldView::kFarPlant, CFieldView::kNearPlant, CFieldView::kSkyTop,
                                         CFieldView::kSkyBottom, CFieldView::kFarObject, CFieldView::kNearObject};
    for (int i = 0; i < kColors; i++) {
        const int slot = kSlotOf[i];
        // At 7:30 the segment is 2 and the fraction 0.5, so each colour is half column 1 and half
        // column 2.
        m_Colors[i] = FromARGB(m_View.Color(slot, a)) * (1.0f - m_fFraction) + FromARGB(m_View.Color(slot, b)) * m_fFraction;
    }

    // Stars from 18:00 to 6:00.
    if (m_nSegment >= 6 || m_nSegment < 2) {
        // q climbs from 0 at 18:00 to 1 at midnight and falls back to 0 at 6:00. Stars also get
        // dimmer towards the bottom of their band.
        const float q = h >= 18 ? (h - 18) / 6 : 1 - h / 6;
        const float band = m_View.starHeight > 0 ? m_View.starHeight : 1.0f;
        for (Star& s : m_Stars)
            s.brightness = (1 - s.y / band) * m_Random.Float(0.6f, 1.0f) * std::sin(q * kPi / 2);
    }

    const hgeColorRGB white(1, 1, 1, 1);
    // The angle turns 15 degrees an hour. At 6:00 it is 0 and the sun stands at the right end of
    // its orbit, at noon it is -90 degrees, the top, since y grows downwards, and at 18:00 it is
    // at the left end. The moon is half a turn behind.
    const float alpha = kPi / 2 - h * kPi / 12;
    sunX = std::cos(alpha) * m_View.orbitRadius + m_View.orbitX;
    sunY = std::sin(alpha) * m_View.orbitRadius * m_View.orbitVertical + m_View.orbitY;
    moonX = std::cos(alpha - kPi) * m_View.orbitRadius + m_View.orbitX;
    moonY = std::sin(alpha - kPi) * m_View.orbitRadius * m_View.orbitVertical + m_View.orbitY;
    // f is the share of white in the sun's colour: it rises from 6:00 to 9:00, stays 1 until 15:00
    // and falls to 0 at 18:00.
    float f = 0;
    if (m_nSegment == 2) f = std::sin(m_fFraction * kPi / 2);
    else if (m_nSegment == 5) f = std::cos(m_fFraction * kPi / 2);
    else if (m_nSegment == 3 || m_nSegment == 4) f = 1;
    sunColor = hgeColorRGB(0.918f, 0.882f, 0.745f, 1.0f) * (1 - f) + white * f;
    // s is 0 at 6:00 and 18:00, 1 at noon and negative at night, when the glow's colour is held at
    // black.
    const float s = std::sin((h - 6) / 6 * kPi / 2);
    sunlightColor = s > 0 ? hgeColorRGB(s, s, s, 1) : hgeColorRGB(0, 0, 0, 1);
    // The sun is smallest when highest: scale 0.7 at noon against 1 at 6:00 and 18:00, while its
    // glow goes from 3 to 6.
    sunScale = 1 - 0.3f * std::sin((h - 6) / 12 * kPi);
    sunGlowScale = 3 + 3 * (1 - s);
    const float q = h > 12 ? (h - 18) / 6 : (6 - h) / 6;
    // m is 0 at 6:00 and 18:00 and 1 at midnight, so the moon fades in as it climbs. It is 1 at
    // noon too, when the moon is at the lowest point of its orbit.
    const float m = std::fabs(std::sin(q * kPi / 2));
    moonColor = hgeColorRGB(1, 1, 1, 0.1255f) * (1 - m) + white * m;
    moonGlowColor = hgeColorRGB(1, 1, 1, m * 0.5f);
    moonScale = 0.9f - 0.2f * std::sin((h + 6) / 12 * kPi);
    moonGlowScale = 0.4f * std::sin((h + 6) / 12 * kPi) + 0.5f;

    // Must be copied before the storm tint, which overwrites m_Colors in place.
    m_ClearPlant[0] = m_Colors[kFarPlant];
    m_ClearPlant[1] = m_Colors[kNearPlant];
    ApplyStormTint();
}

void CFieldSky::ApplyStormTint() {
    // With a mix of 0.3 and a full storm t is 0.3, so a red of 0.8 against a storm red of 0
    // becomes 0.56.
    const float t = m_fStormMix * storm;
    for (int i : {kSkyTop, kSkyBottom, kFarObject, kNearObject}) {
        hgeColorRGB& c = m_Colors[i];
        c.r = c.r * (1 - t) + m_fStormR * t;
        c.g = c.g * (1 - t) + m_fStormG * t;
        c.b = c.b * (1 - t) + m_fStormB * t;
        c.a = c.a * (1 - t) + 1;
        Clamp(c);
    }
    for (int i : {kFarPlant, kNearPlant}) {
        hgeColorRGB& c = m_Colors[i];
        c.r = c.r * (1 - t) + m_fStormR * t;
        c.g = c.g * (1 - t) + m_fStormG * t;
        c.b = c.b * (1 - t) + m_fStormB * t;
        c.a = c.a * (1 - t) + t;
        Clamp(c);
    }
    // Only alpha fades here. The multiplication relies on SetHour having just assigned fresh
    // colours.
    sunColor.a *= 1 - m_fSunMix * storm;
    sunlightColor.a *= 1 - m_fSunMix * storm;
    moonColor.a *= 1 - m_fMoonMix * storm;
    moonGlowColor.a *= 1 - m_fMoonMix * storm;
}

bool CFieldSky::IsNight(float h) const {
    if (h < 0) h = m_fHour;
    const float start = g_LevelSettings.time_night_start;
    const float end = start + g_LevelSettings.time_night_duration;
    // A night from 21 lasting 9 hours ends at 30, past midnight: 23 passes the first test, and 2
    // passes the second as 26. The limits themselves do not count as night.
    return (start < h && h < end) || (start < h + 24 && h + 24 < end);
}

float CFieldSky::GetDaylight(float h) const {
    if (h < 0) h = m_fHour;
    if (IsNight(h)) return 0;
    const float start = g_LevelSettings.time_night_start;
    const float end = start + g_LevelSettings.time_night_duration;
    // The hour after the night's end rises from 0 to 1, the hour before its
    // start falls from 1 to 0; both ends of the night itself are dark.
    const float sinceEnd = std::fmod(std::fmod(h - end, 24.0f) + 24.0f, 24.0f);
    if (sinceEnd < 1.0f) return sinceEnd;
    const float toStart = std::fmod(std::fmod(start - h, 24.0f) + 24.0f, 24.0f);
    if (toStart < 1.0f) return toStart;
    return 1;
}

void CFieldSky::Render() {
    if (m_pSkyQuad) {
        m_pSkyQuad->SetColor(m_Colors[kSkyTop].GetHWColor(), 0);
        m_pSkyQuad->SetColor(m_Colors[kSkyTop].GetHWColor(), 1);
        m_pSkyQuad->SetColor(m_Colors[kSkyBottom].GetHWColor(), 2);
        m_pSkyQuad->SetColor(m_Colors[kSkyBottom].GetHWColor(), 3);
        m_pSkyQuad->Render(0, 0);
    }
    // The same segments as in SetHour; by day the brightness values are left over from the last
    // night hour.
    if (m_pStar && (m_nSegment >= 6 || m_nSegment < 2)) {
        for (const Star& s : m_Stars) {
            float b = s.brightness < 0 ? 0 : (s.brightness > 1 ? 1 : s.brightness);
            m_pStar->SetColor(ARGB(static_cast<int>(b * 255), 255, 255, 255));
            m_pStar->RenderEx(s.x, s.y, 0, s.size);
        }
    }
    if (m_pGlow) {
        m_pGlow->SetColor(sunlightColor.GetHWColor());
        m_pGlow->RenderEx(sunX, sunY, 0, sunGlowScale);
    }
    if (m_pSun) {
        m_pSun->SetColor(sunColor.GetHWColor());
        m_pSun->RenderEx(sunX, sunY, 0, sunScale);
    }
    // The sun and moon share one glow sprite, so its colour is set again before this second draw.
    if (m_pGlow) {
        m_pGlow->SetColor(moonGlowColor.GetHWColor());
        m_pGlow->RenderEx(moonX, moonY, 0, moonGlowScale);
    }
    if (m_pMoon) {
        m_pMoon->SetColor(moonColor.GetHWColor());
        m_pMoon->RenderEx(moonX, moonY, 0, moonScale);
    }
    if (m_pBackground) {
        m_pBackground->SetColor(m_Colors[kFarObject].GetHWColor(), 0);
        m_pBackground->SetColor(m_Colors[kFarObject].GetHWColor(), 1);
        m_pBackground->SetColor(m_Colors[kNearObject].GetHWColor(), 2);
        m_pBackground->SetColor(m_Colors[kNearObject].GetHWColor(), 3);
        m_pBackground->Render(0, m_View.rangeBottom);
        // The sprite is shared through the resource manager and BackgroundSprite, so the tint is
        // taken off after drawing.
        m_pBackground->SetColor(0xFFFFFFFF);
    }
}
