// The loading screen: after the logos it shows a progress bar while the
// resource groups every screen needs, the data ini files and the shared
// interface sounds are loaded (all inside the frame in which its fade-in
// ends), then, once a short minimum time has passed since it was entered,
// hands over to the game manager's Init, which goes on to the main menu.
// One of the game manager's screens; used once a run.
#pragma once

#include <memory>

#include "app/Screen.h"

class CResourceLoaderView;

class CLoadingScreen : public CScreen {
public:
    static constexpr float kMinTime = 0.35f; // from Enter to the game's Init

    explicit CLoadingScreen(CGame* game);
    ~CLoadingScreen() override;

    void Load() override;
    void Unload() override;
    void Enter() override;
    void OnFadeInDone() override;
    bool Update(float dt) override;
    void Render() override;

    // Counts and runs every loading step (see the .cpp).
    void LoadAll();

    CResourceLoaderView* GetView() const { return m_pView.get(); }
    float GetDelay() const { return m_fDelay; }
    bool IsInitDone() const { return m_bInitDone; }

private:
    std::unique_ptr<CResourceLoaderView> m_pView;
    float m_fDelay = 0.0f;
    bool m_bInitDone = false;
};
