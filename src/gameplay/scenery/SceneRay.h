// CSceneRay: a sun ray that swells and brightens within a window of the day
// (from t_start for t_duration hours), strongest at 1/sqrt(2) of the window,
// in the sky's far object colour.
#pragma once

#include <memory>

#include "scene/SceneNode.h"

class CFieldSky;
class hgeSprite;

class CSceneRay : public CSceneNode {
public:
    // Reads spr (copied), color (only its alpha), alpha_min, alpha_max,
    // scale_min, scale_max, t_start and t_duration.
    CSceneRay(const char* section, CFieldSky* sky);
    ~CSceneRay() override;

    void Start() override { Recalc(); }
    void Update(float dt) override;
    // Nothing when there is no sprite or the alpha is 0.
    void Render() override;

    float Alpha() const { return m_fAlpha; }
    float Scale() const { return m_fScale; }

private:
    void Recalc();

    CFieldSky* m_pSky;
    std::unique_ptr<hgeSprite> m_pSprite;
    float m_fAlpha = 0, m_fAlphaMin = 0, m_fAlphaMax = 1;
    float m_fScale = 1, m_fScaleMin = 0.5f, m_fScaleMax = 1;
    float m_fStart = 9, m_fDuration = 6;
};
