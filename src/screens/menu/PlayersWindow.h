// CPlayersWindow: the dialog of "Window.Players" that lists the stored
// player profiles and lets the player pick one, create one (through its
// name dialog) or delete the selected one after a confirmation
// ("Window.ConfirmDeleteProfile"). It reports RESULT_CHOSEN to its owner
// when a player was chosen or created and RESULT_DELETED when one was
// deleted (MenuCode, ScreenCodes.h). Built and owned by the
// main menu window; it owns its name dialog and its confirmation.
#pragma once

#include <memory>

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"
#include "screens/ScreenCodes.h"

class CWindowStack;
class CGame;
class CProfileList;
class CGetNameWindow;
class CConfirmWindow;

class CPlayersWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.Players";
    enum { ID_BACKGROUND = 0, ID_DONE = 1, ID_TITLE = 4, ID_BOTTLES = 6, ID_NEW = 9, ID_DELETE = 10,
           ID_LIST_BACK = 12, ID_LIST = 13 };
    enum {
        RESULT_CHOSEN = MenuCode::kPlayerChosen,
        RESULT_DELETED = MenuCode::kPlayerDeleted,
        RESULT_DELETE_CONFIRMED = MenuCode::kDeleteConfirmed
    };

    CPlayersWindow(CWindowStack* stack, CGame* game);
    ~CPlayersWindow() override;

    // The list from the profile list, the selection on the current player.
    void Refill();
    // The New Player action: the name dialog with the default name.
    void AskFirstPlayerName();

    CGetNameWindow* GetNameWindow() const { return m_pGetName.get(); }
    CConfirmWindow* GetConfirm() const { return m_pConfirm.get(); }
    CEventMap<CPlayersWindow>& Events() { return m_Events; }

    void OnDone();
    void OnNewPlayer();
    void OnDeletePlayer();
    void OnListChanged();
    void OnNameEntered();
    void OnDeleteConfirmed();

private:
    // The list's selected profile number (0 when nothing is selected).
    int SelectedNumber() const;

    CEventMap<CPlayersWindow> m_Events{this};
    CWindowStack* m_pStack;
    CGame* m_pGame;
    CProfileList* m_pProfiles;
    std::unique_ptr<CGetNameWindow> m_pGetName;
    std::unique_ptr<CConfirmWindow> m_pConfirm;
};
