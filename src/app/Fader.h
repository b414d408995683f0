// The screen fader: a full-screen quad of the fader colour whose alpha runs
// to 1 (fading to black) or back to 0 (fading in). Owned by the screen
// switcher, drawn over the screen and the cursor.
#pragma once

#include "hge.h"

class hgeSprite;

class CFader {
public:
    enum State { IDLE = 0, TO_BLACK = 1, FROM_BLACK = 2 };

    // A width or height that is not above 0 becomes 800 or 600.
    CFader(int width, int height);
    ~CFader();
    CFader(const CFader&) = delete;
    CFader& operator=(const CFader&) = delete;

    // A time not above 0 keeps the stored time. The alpha is not touched, so a
    // fade runs on from wherever the last one stopped.
    void Start(bool toBlack, float time);
    // No fade any more, and nothing drawn: alpha 0, idle.
    void Stop();
    // True once, in the frame in which a fade-in reaches 0.
    bool Update(float dt);
    void Render();

    // The quad's colour: the fader colour with its alpha byte replaced by the
    // whole part of (colour alpha x alpha).
    DWORD QuadColor() const;

    int GetState() const { return m_nState; }
    float GetAlpha() const { return m_fAlpha; }
    float GetTime() const { return m_fTime; }

private:
    hgeSprite* m_pSprite;
    float m_fTime = 1.0f;
    float m_fAlpha = 0.0f;
    float m_fSpeed = 0.0f;
    int m_nState = IDLE;
    DWORD m_dwColor = 0xFF000000;
    int m_nBlend = BLEND_ALPHABLEND | BLEND_COLORMUL | BLEND_NOZWRITE;
};
