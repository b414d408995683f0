// CMapClouds: the clouds drifting leftwards over the maps (id 16 of
// "Window.Map"). Its parameters come from "Window.Map" (clouds_num,
// clouds_speed_min/max, clouds_alpha, clouds_y1/y2) and its pictures are the
// sprites "sprMap.Cloud.1", "sprMap.Cloud.2", ... up to the first missing
// one. The first clouds take their heights in the band clouds_y1..clouds_y2;
// a cloud that comes back takes one in the layer's rectangle, which the map
// window moves to its origin. Owned by the map window's container.
#pragma once

#include <vector>

#include "hgegui.h"

class hgeSprite;

class CMapClouds : public hgeGUIObject {
public:
    explicit CMapClouds(int id);

    // Places every cloud anew (random sprite, speed, height and x).
    void Place();
    void Update(float dt) override;
    void Render() override;

    struct Cloud {
        hgeSprite* sprite = nullptr;
        float speed = 0, x = 0, y = 0;
    };
    const std::vector<Cloud>& GetClouds() const { return m_Clouds; }

private:
    void Respawn(Cloud& c, bool anywhere);

    std::vector<hgeSprite*> m_Sprites;
    std::vector<Cloud> m_Clouds;
    float m_fSpeedMin, m_fSpeedMax;
    DWORD m_dwColor;
};
