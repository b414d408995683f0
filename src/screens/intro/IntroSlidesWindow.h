// CIntroSlidesWindow: a zone character tells a zone's intro or finish. On
// black it shows the character's background, a sun glow behind the text box,
// the portrait drawn through a rippling 16 x 16 distortion mesh whose grey
// colour-add shimmer fades as the ripple calms, two particle emitters, and up
// to ten texts of "strIntro" ("<intro>.1", "<intro>.2", ...) that fade in,
// stay and fade out one after another; a key ends a pause or hurries a text
// out. It closes itself after a last pause. Owned by the intro screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Sound.h"
#include "screens/intro/IntroWindowBase.h"

class CSceneNode;
class CSceneSpriteGroup;
class CSceneText;
class CSceneMesh;
class CSceneEllipseParticles;

// The timing of the slide texts (section "Intro.Character", read by the game
// manager's tuning step), in seconds.
struct CIntroSlideTimes {
    float startPause = 1, finishPause = 1, pause = 1, showTime = 1, displayTime = 1;
};

class CIntroSlidesWindow : public CIntroWindowBase {
public:
    static constexpr int kMaxTexts = 10;
    static constexpr int kMeshGrid = 16;

    CIntroSlidesWindow();
    ~CIntroSlidesWindow() override;

    bool Update(float dt) override;
    void Render() override;
    // Shown at once, without a fade.
    void OnEnter() override { Show(true, false); }
    void Load(const CIntroParams& params) override;
    void Start() override;

    void SetTimes(const CIntroSlideTimes& times) { m_Times = times; }

    // For tests and the screen.
    int GetCharacter() const { return m_nCharacter; }
    int GetTextCount() const { return int(m_Texts.size()); }
    int GetTextIndex() const { return m_nText; }
    float GetTextAlpha() const { return m_fTextAlpha; }
    float GetTextTimer() const { return m_fTextTimer; }
    float GetClock() const { return m_fClock; }
    float GetRippleAmp() const { return m_fRippleAmp; }
    float GetShimmerAmp() const { return m_fShimmerAmp; }
    const char* GetShownText() const;
    CSceneMesh* GetPortrait() const { return m_pPortrait.get(); }
    bool IsFinishing() const { return m_bFinishing; }

    // The displacement and grey level of mesh node (col, row) at a clock with
    // a ripple amplitude and shimmer amplitude (the portrait's wave).
    static void Wave(int col, int row, float clock, float amp, float dispX, float dispY, float colorSpeed,
                     float shimmer, float* dx, float* dy, int* grey);

private:
    void DeleteNodes();
    void ShowText(int index);

    std::string m_szPlayer;
    int m_nCharacter = 1;
    std::string m_szCharSection;
    std::vector<std::string> m_Texts; // the formats of "strIntro"
    int m_nText = 0;

    // Drawn in this order.
    std::unique_ptr<CSceneSpriteGroup> m_pBack;
    std::unique_ptr<CSceneSpriteGroup> m_pGlow;
    std::unique_ptr<CSceneText> m_pText;
    std::unique_ptr<CSceneMesh> m_pPortrait;
    std::unique_ptr<CSceneEllipseParticles> m_pEmitter[2];
    float m_fEmitterX[2] = {}, m_fEmitterY[2] = {};

    CIntroSlideTimes m_Times;
    float m_fClock = -1;      // -1 until Start
    float m_fFinishTimer = 0;
    bool m_bFinishing = false; // the last pause after the last text runs
    float m_fBackAlpha = 0;
    float m_fMeshFade = 0;
    float m_fTextTimer = 0;
    float m_fTextAlpha = 0;
    float m_fTextSpeed = 1;

    float m_fRippleAmp = 8.0f;
    float m_fShimmerAmp = 25.0f;
    float m_fShimmerMin = 5.0f, m_fShimmerMax = 25.0f, m_fShimmerSpeed = 2.0f;
    float m_fDispX = 0, m_fDispY = 0;

    CSound m_Sound; // "Sound.IntroCharacterStart"
};
