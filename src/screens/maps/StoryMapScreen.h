// CStoryMapScreen: the story's map, where the player picks the level to play
// (the highest reached one, or any earlier one to look at it again) or
// starts the story anew. It hosts a CMapWindow in story mode and the
// "Window.ConfirmNewGame" question on its window stack, plays "MusicStory"
// in music slot 1 and turns the window's reports into the game manager's
// operations. It saves the player's game whenever it is left. One of the
// game manager's screens.
#pragma once

#include <cstdint>
#include <memory>

#include "app/Screen.h"
#include "gui/EventMap.h"

class CWindowStack;
class CMapWindow;
class CConfirmWindow;

class CStoryMapScreen : public CScreen {
public:
    explicit CStoryMapScreen(CGame* game);
    ~CStoryMapScreen() override;

    void Enter() override;
    void Leave() override;
    bool Update(float dt) override;
    void Render() override;
    void OnEnter() override;
    void OnFadeOutStart() override;
    void Load() override;
    void Unload() override;

    // Set by the game manager when a zone intro follows: the music runs on.
    void SetKeepMusic(bool keep) { m_bKeepMusic = keep ? 1 : 0; }
    bool GetKeepMusic() const { return m_bKeepMusic != 0; }
    // Set when a level follows directly, and by Back: Unload frees group 7 too.
    void SetPurge(bool purge) { m_bPurge = purge ? 1 : 0; }
    bool GetPurge() const { return m_bPurge != 0; }

    CMapWindow* GetWindow() const { return m_pWindow.get(); }
    CWindowStack* GetStack() const { return m_pStack.get(); }
    CConfirmWindow* GetConfirm() const { return m_pConfirm.get(); }

private:
    void OnNewGameAsked();
    void OnNewGameConfirmed();
    void OnLevelChosen();
    void OnBack();

    CEventMap<CStoryMapScreen> m_Events{this};
    std::unique_ptr<CWindowStack> m_pStack;
    std::unique_ptr<CMapWindow> m_pWindow;
    std::unique_ptr<CConfirmWindow> m_pConfirm;
    uint8_t m_bKeepMusic = 0;
    uint8_t m_bPurge = 0;
};
