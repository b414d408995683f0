// CIntroTextWindow: the game's intro and outro on black. Texts of "strIntro"
// ("<intro>.Text.1", ...) and pictures of the ini sections
// "<intro>.Image.1", ... play one after another, each fading in, staying and
// fading out, each with an optional voice; a picture may carry a particle
// emitter. A key skips ahead. Without a button the window closes when the
// last text starts to fade out; the game intro's agree button (id 1, added
// by the intro screen) fades in with the mouse cursor from the last text's
// start and closes the window when pressed. Owned by the intro screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/EventMap.h"
#include "screens/intro/IntroWindowBase.h"

class CMusic;
class CSceneNode;

// One text or picture of the schedule, in seconds.
struct CIntroItem {
    float timer = -1;   // negative until it starts
    float alpha = 0;    // 0..1
    bool started = false;
    bool stopped = false; // its node was stopped after its time
    float delay = 0, fadeIn = 0, fadeOut = 0, display = 0;
    float total = 0;    // fadeIn + fadeOut + display, less half the particles' life
    std::unique_ptr<CMusic> voice; // may be null
    std::unique_ptr<CSceneNode> node;
};

class CIntroTextWindow : public CIntroWindowBase {
public:
    static constexpr int kMaxItems = 40;
    static constexpr int ID_AGREE = 1;
    enum { LIST_TEXTS = 0, LIST_PICTURES = 1 };

    CIntroTextWindow();
    ~CIntroTextWindow() override;

    bool Update(float dt) override;
    void Render() override;
    void Load(const CIntroParams& params) override;
    void Start() override;

    // Adds the agree button "Button.IAgree" (id 1), placed by its key in the
    // section, with the press sound "Sound.IntroOkPress". False without its sprite.
    bool AddAgreeButton(const char* section);
    bool HasButton() const;

    // For tests.
    const std::vector<CIntroItem>& Items(int list) const { return m_Items[list == 0 ? 0 : 1]; }
    float GetClock() const { return m_fClock; }
    float GetSpeed() const { return m_fSpeed; }
    float GetTextEnd() const { return m_fTextEnd; }
    float GetLastTextStart() const { return m_fLastTextStart; }
    float GetButtonAlpha() const { return m_fButtonAlpha; }
    bool IsRunning() const { return m_bRunning; }
    // The skip a key would make now.
    float SkipTime() const;

private:
    void Clear();
    void OnAgree();
    void Advance(float s);
    void Skip(float t);
    void ReadTimes(CIntroItem& item, const char* section, bool text);

    CEventMap<CIntroTextWindow> m_Events{this};
    std::vector<CIntroItem> m_Items[2];
    float m_fClock = 0;
    float m_fSpeed = 1.0f;
    float m_fTextEnd = 0;
    float m_fLastTextStart = 0;
    bool m_bRunning = false;
    bool m_bEnded = false;     // the clock has reached the text end
    float m_fButtonAlpha = 0;
    float m_fButtonFadeSpeed = 0;
    float m_fButtonFadeRate = 1;
    std::string m_szIntro;
};
