// CFreeGardenMapScreen: the free-gardening map, where the player picks one
// of the open free-gardening levels. It hosts a CMapWindow in free-gardening
// mode, plays "MusicStory" in music slot 1 and turns the window's reports
// into the game manager's operations. It saves the player's game whenever it
// is left. One of the game manager's screens.
#pragma once

#include <memory>

#include "app/Screen.h"
#include "gui/EventMap.h"

class CWindowStack;
class CMapWindow;

class CFreeGardenMapScreen : public CScreen {
public:
    explicit CFreeGardenMapScreen(CGame* game);
    ~CFreeGardenMapScreen() override;

    void Enter() override;
    void Leave() override;
    bool Update(float dt) override;
    void Render() override;
    void OnEnter() override;
    void OnFadeOutStart() override;
    void Load() override;
    void Unload() override;

    CMapWindow* GetWindow() const { return m_pWindow.get(); }
    CWindowStack* GetStack() const { return m_pStack.get(); }

private:
    void OnLevelChosen();
    void OnBack();

    CEventMap<CFreeGardenMapScreen> m_Events{this};
    std::unique_ptr<CWindowStack> m_pStack;
    std::unique_ptr<CMapWindow> m_pWindow;
};
