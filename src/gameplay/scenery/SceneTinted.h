// CSceneTinted: a decoration sprite lit by the sky: its top edge takes the
// sky's far object colour and its bottom edge a mix of the far and the near
// object colours by where the sprite's foot lies in the sky's colour range,
// so tall scenery darkens and brightens with the hour like the plants do.
#pragma once

#include "scene/SceneNode.h"

class CFieldSky;
class hgeSprite;

class CSceneTinted : public CSceneNode {
public:
    // Reads "spr" from the section; the sky is not owned.
    CSceneTinted(const char* section, CFieldSky* sky);

    void Start() override { UpdateColors(); }
    void Update(float dt) override;
    void Render() override;
    // (x - hot spot x, y - hot spot y, w, h) of the sprite; zeros without one.
    void GetRect(float* outX, float* outY, float* outW, float* outH) override;

    DWORD TopColor() const { return m_dwTop; }
    DWORD BottomColor() const { return m_dwBottom; }
    hgeSprite* GetSprite() const { return m_pSprite; }

private:
    void UpdateColors();

    hgeSprite* m_pSprite = nullptr; // a resource, not owned
    DWORD m_dwTop = 0xFFFFFFFF;
    DWORD m_dwBottom = 0xFFFFFFFF;
    CFieldSky* m_pSky;
};
