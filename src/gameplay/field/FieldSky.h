// CFieldSky: the field's world by the hour of day: the sky gradient, the
// zone's background, a sun and a moon on their orbit, twinkling stars at
// night, and the six ambient colours the field tints plants and decorations
// with, all keyframed from the scene record's view block; a storm darkens
// everything towards the storm tint. Owned by the field, which sets its hour
// every frame. The stars draw from a generator of the sky's own (seeded
// with 1 on every restore), so their pattern is the same on every level and
// their twinkling never disturbs the engine generator's seeded sequences.
#pragma once

#include <memory>

#include "Random.h"
#include "records/SceneRecord.h"
#include "hgecolor.h"

class hgeSprite;

class CFieldSky {
public:
    static constexpr int kStars = 100;
    // The current colours, in this order.
    enum { kFarPlant, kNearPlant, kSkyTop, kSkyBottom, kFarObject, kNearObject, kColors };

    CFieldSky();
    ~CFieldSky();

    // Copies the view block and finds the sprites of its picture set.
    void Restore(const CFieldView& view);
    // Colours, stars, sun and moon for the hour, then the storm tint.
    void SetHour(float hour);
    // 0 at night, 1 by day, rising over the hour after the night's end and
    // falling over the hour before its start; hour -1: the current hour.
    float GetDaylight(float hour = -1) const;
    bool IsNight(float hour = -1) const;
    // The back layers: sky, stars, sun, moon, background (field space).
    void Render();

    // The storm tint in use: the settings' until a scene record replaces it.
    void SetStormTint(float r, float g, float b, float mix, float sunMix, float moonMix);
    void ResetStormTint();

    float Hour() const { return m_fHour; }
    const hgeColorRGB& Color(int i) const { return m_Colors[i]; }
    // The far (kFarPlant) or near (kNearPlant) plant colour without the
    // storm's darkening, for plants under an umbrella.
    const hgeColorRGB& ClearPlantColor(int i) const { return m_ClearPlant[i == kNearPlant ? 1 : 0]; }
    const CFieldView& View() const { return m_View; }
    CFieldView& View() { return m_View; }
    hgeSprite* GrassSprite() const { return m_pGrass; }
    hgeSprite* HoleSprite() const { return m_pHole; }
    hgeSprite* BackgroundSprite() const { return m_pBackground; }

    struct Star {
        float x, y, size, brightness;
    };
    const Star& GetStar(int i) const { return m_Stars[i]; }
    float sunX = 0, sunY = 0, sunScale = 1, sunGlowScale = 1;
    float moonX = 0, moonY = 0, moonScale = 1, moonGlowScale = 1;
    hgeColorRGB sunColor, sunlightColor, moonColor, moonGlowColor;

    float storm = 0; // 0..1, set every frame by the field events

private:
    void ApplyStormTint();

    hgeColorRGB m_Colors[kColors];
    hgeColorRGB m_ClearPlant[2];
    hgeSprite* m_pGrass = nullptr;
    hgeSprite* m_pHole = nullptr;
    CFieldView m_View;
    std::unique_ptr<hgeSprite> m_pSkyQuad;
    hgeSprite* m_pBackground = nullptr;
    hgeSprite* m_pSun = nullptr;
    hgeSprite* m_pMoon = nullptr;
    hgeSprite* m_pGlow = nullptr;
    hgeSprite* m_pStar = nullptr;
    float m_fHour = 12;
    int m_nSegment = 4;
    float m_fFraction = 0;
    Star m_Stars[kStars] = {};
    float m_fStormR = 0, m_fStormG = 0, m_fStormB = 0, m_fStormMix = 0.3f, m_fSunMix = 0.5f, m_fMoonMix = 0.5f;
    CRandom m_Random;
};
