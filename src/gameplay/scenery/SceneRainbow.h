// CSceneRainbow: an arc of 43 points drawn as a strip of the sprite, opening
// from its top outward as it grows. The field shows it while a magic plant
// grows and hides it when the last one goes. States: 0 hidden, 1 shown
// (growing towards full), 2 hiding (shrinking at 3 a second).
#pragma once

#include "scene/SceneNode.h"

class CFieldSky;
class hgeSprite;

class CSceneRainbow : public CSceneNode {
public:
    static constexpr int kPoints = 43;
    static constexpr float kRadius = 200.0f;
    static constexpr float kWidth = 200.0f;
    enum State { kHidden = 0, kShown = 1, kHiding = 2 };

    // Reads spr, timer_delay, show_speed, alpha_day and alpha_night.
    CSceneRainbow(const char* section, CFieldSky* sky);

    // Reset: hidden, no growth.
    void Start() override;
    // Hide: a shown rainbow starts to shrink.
    void Stop() override;
    void Update(float dt) override;
    void Render() override;

    // Shown; a hidden one takes the position, starts from nothing and waits
    // its delay first.
    void Show(float px, float py);
    void Hide() { Stop(); }
    void Reset() { Start(); }
    // Past the delay and straight to full: one update of 2 / show_speed.
    void Skip();

    struct Point {
        float x, y, width;
        DWORD color;
    };
    int GetState() const { return m_nState; }
    float Growth() const { return m_fGrowth; }
    float DelayLeft() const { return m_fDelay; }
    const Point& GetPoint(int i) const { return m_Points[i]; }

private:
    void Recalc();

    hgeSprite* m_pSprite = nullptr; // a resource, not owned
    float m_fTimerDelay = 0, m_fShowSpeed = 2.0f, m_fAlphaDay = 0.07f, m_fAlphaNight = 0.5f;
    CFieldSky* m_pSky;
    Point m_Points[kPoints] = {};
    float m_fGrowth = 0;
    float m_fDelay = 0;
    int m_nState = kHidden;
};
