/*
 * Runs the dialog that asks for a player's name, either for the first player, who cannot cancel,
 * or for a further one. The constructor builds the controls, and SetMode then picks the buttons
 * and keys that apply. Every change of the text passes through UpdateOkButtons, which keeps
 * confirming locked while there is no name. A confirmed name hides the window and is reported
 * through Report; the caller reads the text with GetName.
 */
#include "screens/menu/NameInputWindow.h"

#include <cstring>

#include "app/Globals.h"
#include "app/Utils.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/GuiEditBox.h"
#include "gui/GuiText.h"

CGetNameWindow::CGetNameWindow() {
    SetSectionName(kSection);
    const char* sec = kSection;
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Small", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_TITLE, sec, "Window.Text.Title", Creator(CT_TEXT));
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        // Both confirm buttons use the same "Button.Done" but are added under different keys;
        // SetMode shows one of them at a time.
        if (CControlCreator* b = Creator(CT_BUTTON)) {
            AddCtrl(sec, "Button.OK", b->Create(ID_OK, "Button.Done"));
            AddCtrl(sec, "Button.OK2", b->Create(ID_OK2, "Button.Done"));
            CreateAndAddCtrl(ID_CANCEL, sec, "Button.Cancel", b);
        }
    }
    CreateAndAddCtrl(ID_INPUT_BACK, sec, "Image.InputBack", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_BOTTLES, sec, "Image.Bottles", Creator(CT_PICTURE));
    {
        CCreatorListenerScope scope(Creator(CT_EDIT_BOX), &m_Events);
        CreateAndAddCtrl(ID_NAME, sec, "Window.Input.Name", Creator(CT_EDIT_BOX));
    }
    if (auto* t = GetCtrl<CGuiText>(ID_TITLE)) {
        const char* text = GetText("Title");
        t->SetText("%s", text ? text : "");
    }
    CenterText(ID_TITLE);
    CenterText(ID_NAME);

    m_Events.Bind(ID_NAME, GUI_EVENT_PRESS, &CGetNameWindow::OnNameChanged);
    m_Events.Bind(ID_OK, GUI_EVENT_PRESS, &CGetNameWindow::OnOk);
    m_Events.Bind(ID_OK2, GUI_EVENT_PRESS, &CGetNameWindow::OnOk);
    m_Events.Bind(ID_CANCEL, GUI_EVENT_PRESS, &CGetNameWindow::OnClose);
    // This needs the buttons created above, since it shows and enables them by id.
    SetMode(MODE_NEW_PLAYER);
    SetPosFromIni(kSection);
}

void CGetNameWindow::SetMode(int mode) {
    // Any value other than the first-player mode counts as a new player.
    m_nMode = mode == MODE_FIRST_PLAYER ? MODE_FIRST_PLAYER : MODE_NEW_PLAYER;
    bool first = m_nMode == MODE_FIRST_PLAYER;
    for (auto [id, on] : {std::pair{int(ID_OK), first}, std::pair{int(ID_OK2), !first}, std::pair{int(ID_CANCEL), !first}}) {
        m_pGui->ShowCtrl(id, on);
        m_pGui->EnableCtrl(id, on);
    }
    // The first player gets no Cancel button, so Escape is left without a handler too.
    BindKey(HGEK_ESCAPE, first ? nullptr : &CGetNameWindow::OnClose);
    BindKey(HGEK_ENTER, &CGetNameWindow::OnOk);
    m_nResult = RESULT_NAME;
}

void CGetNameWindow::SetName(const char* text) {
    // The text goes through "%s" so that a percent sign in a name is not read as a format.
    if (auto* e = GetCtrl<CGuiEditBox>(ID_NAME)) e->SetText("%s", text ? text : "");
    UpdateOkButtons();
}

const char* CGetNameWindow::GetName() const {
    auto* e = GetCtrl<CGuiEditBox>(ID_NAME);
    return e ? e->GetText() : "";
}

void CGetNameWindow::FocusName() {
    if (m_pGui->GetCtrl(ID_NAME)) m_pGui->SetFocus(ID_NAME);
}

void CGetNameWindow::UpdateOkButtons() {
    bool empty = !HasName();
    // Both buttons are updated, even the hidden one, so the lock is right after a change of mode.
    // Clearing the pressed flag keeps a button from staying down once it locks.
    for (int id : {int(ID_OK), int(ID_OK2)})
        if (auto* b = GetCtrl<CGuiControl>(id)) {
            b->bLocked = empty;
            if (empty) b->bPressed = false;
        }
}

void CGetNameWindow::OnEnter() {
    Show(true, true);
    FocusName();
    UpdateOkButtons();
}

void CGetNameWindow::OnUpdate(float dt) {
    (void)dt;
    // Focus is pulled back on each update, so typing goes to the name again after another control
    // was used.
    if (m_pGui->GetFocus() != ID_NAME) FocusName();
}

void CGetNameWindow::OnNameChanged() {
    auto* e = GetCtrl<CGuiEditBox>(ID_NAME);
    if (e && e->GetText()[0]) {
        char first = e->GetText()[0];
        char upper = first;
        CharToUpperCP1251(upper);
        // Only a changed letter is written back: "anna" becomes "Anna", while "Anna" is left
        // alone. The caret is saved and restored around the replacement, so typing in the middle
        // of the name goes on at the same place.
        if (upper != first) {
            char buf[CGuiEditBox::kMaxLength + 1];
            snprintf(buf, sizeof(buf), "%s", e->GetText());
            buf[0] = upper;
            int caret = e->GetCaret();
            e->SetText("%s", buf);
            e->SetCaret(caret);
        }
    }
    UpdateOkButtons();
}

void CGetNameWindow::OnOk() {
    // Enter is bound straight to this handler and does not pass through the locked button, so the
    // name is checked here as well.
    if (!HasName()) {
        FocusName();
        return;
    }
    // The window hides first, so it is already closing when the result is handled.
    Show(false, true);
    Report(m_nResult);
}

// Unlike OnOk, cancelling makes no Report call of its own.
void CGetNameWindow::OnClose() { Show(false, true); }
