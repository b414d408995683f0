// The logo screen: the first screen of every run. It shows the logo pictures
// "data/loader/logo1.jpg" .. "logo4.jpg" (those that exist) one after
// another, each fading in from black, staying a while and fading out, and
// then asks the game manager for the loading screen. A key that goes down
// shortens the current picture. One of the game manager's screens.
#pragma once

#include <memory>
#include <vector>

#include "app/Screen.h"

class CFader;
class hgeSprite;

class CLogoScreen : public CScreen {
public:
    static constexpr int kMaxLogos = 4;

    explicit CLogoScreen(CGame* game);
    ~CLogoScreen() override;

    void Load() override;
    void Unload() override;
    void Enter() override;
    void OnFadeInDone() override;
    bool Update(float dt) override;
    void Render() override;

    // Frees the logos of an earlier visit and loads the pictures that exist.
    void LoadLogos();
    // The screen's fader is fading to black and not at 0.
    bool IsFadingOut() const;

    int GetLogoCount() const { return int(m_Logos.size()); }
    int GetIndex() const { return m_nIndex; }
    float GetHoldTimer() const { return m_fHold; }
    const CFader* GetFader() const { return m_pFader.get(); }

private:
    void FreeLogos();

    std::unique_ptr<CFader> m_pFader;
    int m_nIndex = 0;
    float m_fHold = 0.0f;
    std::vector<std::unique_ptr<hgeSprite>> m_Logos; // each with its own texture
};
