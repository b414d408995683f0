// CSceneSwingObject: a decoration sprite (a branch, a liana) swinging to and
// fro between two angles, each swing taking a new random period between the
// shortest and the longest. It never swings while a period bound is 0.
#pragma once

#include "scene/SceneNode.h"

class CFieldSky;
class hgeSprite;

class CSceneSwingObject : public CSceneNode {
public:
    // Reads spr, t_start, t_period_min, t_period_max, rot_min and rot_max.
    CSceneSwingObject(const char* section, CFieldSky* sky);

    // Clock at t_start, a fresh period, then one update of 0.
    void Start() override;
    void Update(float dt) override;
    // At the swing angle, scale 1 (the placed rotation and scale are not used).
    void Render() override;

    float Angle() const { return m_fAngle; }
    float Period() const { return m_fPeriod; }
    float Clock() const { return m_fClock; }

private:
    hgeSprite* m_pSprite = nullptr; // a resource, not owned
    float m_fClock = 0;
    float m_fStart = 0;
    float m_fPeriod = 0;
    float m_fPeriodMin = 0;
    float m_fPeriodMax = 0;
    float m_fAngle = 0;
    float m_fRotMin = 0;
    float m_fRotMax = 0;
};
