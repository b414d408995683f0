// CMainMenuWindow: the one window of the main menu ("Window.MainScreen"):
// the title, the welcome line with the player's name, the ten buttons and
// the animated background (clouds drifting behind a big tree, light rays
// pulsing in front of it). It owns the menu's dialogs (options, help,
// credits, players with its name input), which it pushes on the menu's
// window stack. Every button that leaves the menu calls one game-manager
// operation. Built and owned by the main menu screen.
#pragma once

#include <memory>

#include "gui/EventMap.h"
#include "gui/KeyHandler.h"
#include "gui/Window.h"
#include "screens/menu/MenuCloudLayer.h"
#include "screens/menu/MenuRayLayer.h"

class CWindowStack;
class CGame;
class COptionsWindow;
class CPlayersWindow;
class CHelpWindow;
class CCreditsWindow;

class CMainMenuWindow : public CWindow {
public:
    static constexpr const char* kSection = "Window.MainScreen";
    static constexpr int kCloudLayers = 3;
    static constexpr int kRayLayers = 4;
    enum {
        ID_BACKGROUND = 1, ID_PLAY_STORY = 2, ID_ENCYCLOPEDIA = 3, ID_FREE_GARDENING = 4, ID_TREE_DESIGNER = 5,
        ID_OPTIONS = 6, ID_HELP = 7, ID_CREDITS = 8, ID_QUIT = 9, ID_CHANGE_PLAYER = 10, ID_PLAYER_NAME = 11,
        ID_TITLE = 13, ID_BORDER_LEFT = 14, ID_BORDER_RIGHT = 15, ID_BORDER_TOP = 16, ID_BORDER_BOTTOM = 17,
        ID_CLOUDS_FIRST = 18, ID_RAYS_FIRST = 22
    };

    CMainMenuWindow(CWindowStack* stack, CGame* game);
    ~CMainMenuWindow() override;

    // Resets the main controls; active exactly when there is a current player.
    void Enter() override;
    void Leave() override {}
    bool Update(float dt) override;
    void Render() override;

    // Shown at once, the welcome line and the locks, the clouds and rays rebuilt.
    void Refresh();
    void UpdateWelcome();
    void UpdateLocks();
    void SetLocks(bool freeGarden, bool treeDesigner, bool encyclopedia);
    // Without a current player the name input opens for the first player.
    void AskFirstPlayerName();

    COptionsWindow* GetOptions() const { return m_pOptions.get(); }
    CPlayersWindow* GetPlayers() const { return m_pPlayers.get(); }
    CHelpWindow* GetHelp() const { return m_pHelp.get(); }
    CCreditsWindow* GetCredits() const { return m_pCredits.get(); }
    hgeGUI* GetBackgroundGui() const { return m_pBackGui.get(); }
    hgeGUI* GetRayGui() const { return m_pRayGui.get(); }
    CEventMap<CMainMenuWindow>& Events() { return m_Events; }

    // The button handlers.
    void OnPlayStory();
    void OnEncyclopedia();
    void OnFreeGardening();
    void OnTreeDesigner();
    void OnOptions();
    void OnHelp();
    void OnCredits();
    void OnQuit();
    void OnChangePlayer();
    void OnPlayerChosen();
    void OnPlayerDeleted();

private:
    // After a button that leaves the menu: inactive while the switch it asked
    // for is under way (a screen that is not part of the game keeps the menu).
    void LeaveIfSwitching();

    CEventMap<CMainMenuWindow> m_Events{this};
    CWindowStack* m_pStack;
    CGame* m_pGame;
    std::unique_ptr<hgeGUI> m_pBackGui;
    std::unique_ptr<hgeGUI> m_pRayGui;
    std::unique_ptr<COptionsWindow> m_pOptions;
    std::unique_ptr<CPlayersWindow> m_pPlayers;
    std::unique_ptr<CHelpWindow> m_pHelp;
    std::unique_ptr<CCreditsWindow> m_pCredits;
    CMenuCloudParams m_Clouds[kCloudLayers];
    CMenuRayParams m_Rays[kRayLayers];
};
