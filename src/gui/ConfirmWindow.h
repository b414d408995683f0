// CConfirmWindow: the game's yes/no question, a fading dialog with a
// background, a title and an information text. Its owner adds the yes
// button (id 1) and the no button (id 3), sets the two result codes and its
// own listener, and pushes it on its window stack; the answer comes back as
// (-1, OK result) or (-1, Cancel result). Enter answers yes, Escape no.
// Every confirm dialog takes its position from "Window.Confirm" and its
// layout from its own section. Created and deleted by its owner.
#pragma once

#include <cstdarg>

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"

class CConfirmWindow : public CDialog {
public:
    static constexpr const char* kDefaultSection = "Window.Confirm";
    enum { ID_BACKGROUND = 0, ID_YES = 1, ID_NO = 3, ID_TITLE = 4, ID_INFO = 5 };

    // A null or empty section means "Window.Confirm".
    explicit CConfirmWindow(const char* section = nullptr);

    // The formatted text (at most 255 characters) of the title or the
    // information; a null format changes nothing.
    void SetTitle(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Yes: inactive (still shown) and (-1, OK result) to the owner; a dialog
    // whose OK result is -1 has nobody acting on the answer, so it also fades out.
    void OnOk();
    // No: inactive, fading out, and (-1, Cancel result) to the owner.
    void OnCancel();

    // The owner's helper: a four-frame button (control type 15) made from
    // `name` with this dialog's event map as its listener, placed by
    // placeKey in this dialog's section. Answers the control, or null when
    // its sprite is missing.
    hgeGUIObject* AddButton(int id, const char* name, const char* placeKey);

    CEventMap<CConfirmWindow>& Events() { return m_Events; }
    const char* GetTitleText() const;
    const char* GetInfoText() const;

    int nOkResult = -1;
    int nCancelResult = -1;

private:
    void SetTextOf(int id, const char* text);
    // The text of control id, formatted printf-style.
    void SetTextOfV(int id, const char* format, va_list args);

    CEventMap<CConfirmWindow> m_Events{this};
};
