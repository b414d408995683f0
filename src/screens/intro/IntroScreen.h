// CIntroScreen: the screen every story scene plays on -- the game intro
// before the first story map, each zone's intro before its first level, each
// zone's finish and the game outro. The game manager names the scene
// (CGame::GetIntroName) and the screen after it; this screen picks the window
// that tells it (zone scenes "ZoneIntro.N" and "ZoneFinish.N" in character
// slides, the others in timed texts), runs it after the scene's delay, starts
// the story music (music slot 1) at the scene's moment and tells the game
// manager once the window has closed. One of the game manager's screens.
#pragma once

#include <cstdint>
#include <memory>

#include "app/Screen.h"

class CIntroSlidesWindow;
class CIntroTextWindow;
class CIntroWindowBase;

class CIntroScreen : public CScreen {
public:
    static constexpr int kMusicSlot = 1;
    static constexpr int kGroup = 8;       // freed when the screen unloads
    static constexpr int kMapGroup = 7;    // freed too after the game outro

    explicit CIntroScreen(CGame* game);
    ~CIntroScreen() override;

    bool Update(float dt) override;
    void Render() override;
    void OnLeave() override;
    void OnEnter() override;
    void OnFadeOutStart() override;
    void Load() override;
    void Unload() override;

    // Set by the game manager before a zone finish and the game intro: the
    // music runs on into the story map.
    void SetKeepMusic(bool keep) { m_bKeepMusic = keep ? 1 : 0; }
    bool GetKeepMusic() const { return m_bKeepMusic != 0; }
    // Set before the game outro: Unload also frees the maps' resource group.
    void SetPurgeMapGroup(bool purge) { m_bPurge = purge ? 1 : 0; }
    bool GetPurgeMapGroup() const { return m_bPurge != 0; }

    CIntroWindowBase* GetActiveWindow() const { return m_pActive; }
    CIntroSlidesWindow* GetSlidesWindow() const { return m_pSlides.get(); }
    CIntroTextWindow* GetTextWindow() const { return m_pText.get(); }
    float GetDelay() const { return m_fDelay; }
    float GetMusicDelay() const { return m_fMusicDelay; }

private:
    std::unique_ptr<CIntroSlidesWindow> m_pSlides;
    std::unique_ptr<CIntroTextWindow> m_pText;
    CIntroWindowBase* m_pActive = nullptr;
    float m_fDelay = 0;
    float m_fMusicDelay = 0;
    uint8_t m_bKeepMusic = 0;
    uint8_t m_bPurge = 0;
};
