// CGetNameWindow: the dialog of "Window.GetName" that asks for a player's
// name. In first-player mode (the very first start, no profile yet) it
// offers only OK and cannot be escaped; in new-player mode it offers OK and
// Cancel. OK with a name fades it out and reports RESULT_NAME to its owner
// (MenuCode, ScreenCodes.h); an empty name cannot be confirmed. The name
// offered (SetName) stands in the box, and typing adds to it at the caret.
// Typing always goes to the name, whose first letter is made upper case.
// Owned by the players dialog.
#pragma once

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"
#include "screens/ScreenCodes.h"

class CGetNameWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.GetName";
    enum { ID_BACKGROUND = 0, ID_OK = 1, ID_OK2 = 2, ID_CANCEL = 3, ID_TITLE = 4, ID_INPUT_BACK = 6,
           ID_BOTTLES = 7, ID_NAME = 9 };
    enum EMode { MODE_FIRST_PLAYER = 0, MODE_NEW_PLAYER = 1 };
    enum { RESULT_NAME = MenuCode::kNameEntered };

    CGetNameWindow();

    void OnEnter() override;
    void OnUpdate(float dt) override;

    // Puts the text into the edit box.
    void SetName(const char* text);
    // The edit box's text ("" without one).
    const char* GetName() const;
    // The name is not empty.
    bool HasName() const { return GetName()[0] != '\0'; }
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    int GetResultCode() const { return m_nResult; }

    void OnOk();
    void OnClose();
    void OnNameChanged();

    CEventMap<CGetNameWindow>& Events() { return m_Events; }

private:
    void UpdateOkButtons();
    void FocusName();

    CEventMap<CGetNameWindow> m_Events{this};
    int m_nResult = RESULT_NAME;
    int m_nMode = MODE_NEW_PLAYER;
};
