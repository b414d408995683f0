/*
 * Builds a yes/no dialog and turns its answer into a result code for the owner. The constructor
 * makes the background and texts and binds the button ids and keys to OnOk and OnCancel; the
 * buttons come later through AddButton, which connects them to the same event map. A press and its
 * key thus end in the same handler, which changes the dialog's state first and reports last.
 */
#include "gui/ConfirmWindow.h"

#include <cstdarg>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "gui/GuiText.h"
#include "gui/GuiUtil.h"

CConfirmWindow::CConfirmWindow(const char* section) {
    SetSectionName(section && section[0] ? section : kDefaultSection);
    const char* sec = GetSectionName();

    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Small", Creator(CT_PICTURE));

    std::string titleLook = g_Settings.GetString(sec, "title", "Window.Text.Title");
    std::string infoLook = g_Settings.GetString(sec, "info", "Window.Text.Info");
    if (CControlCreator* text = Creator(CT_TEXT)) {
        // The look comes from the section named by the setting, while the place is still read
        // under the fixed key, so a dialog can restyle its title without renaming that key.
        AddCtrl(sec, "Window.Text.Title", text->Create(ID_TITLE, titleLook.c_str()));
        AddCtrl(sec, "Window.Text.Info", text->Create(ID_INFO, infoLook.c_str()));
    }
    CenterText(ID_TITLE);
    CenterText(ID_INFO);

    m_Events.Bind(ID_YES, GUI_EVENT_PRESS, &CConfirmWindow::OnOk);
    m_Events.Bind(ID_NO, GUI_EVENT_PRESS, &CConfirmWindow::OnCancel);
    BindKey(HGEK_ENTER, &CConfirmWindow::OnOk);
    BindKey(HGEK_ESCAPE, &CConfirmWindow::OnCancel);

    // Every confirm dialog stands where "Window.Confirm" puts it.
    SetPosFromIni(kDefaultSection);
}

hgeGUIObject* CConfirmWindow::AddButton(int id, const char* name, const char* placeKey) {
    CControlCreator* creator = Creator(CT_BUTTON);
    if (!creator) return nullptr;
    // The creator is shared, so its earlier listener is put back on return.
    CCreatorListenerScope scope(creator, &m_Events);
    hgeGUIObject* ctrl = creator->Create(id, name);
    AddCtrl(GetSectionName(), placeKey, ctrl);
    if (ctrl) ctrl->SetColor(ControlColor());
    return ctrl;
}

void CConfirmWindow::SetTextOf(int id, const char* text) {
    // The text is already formatted; passing it through "%s" keeps a percent sign in it from being
    // read as a format again.
    if (auto* t = GetCtrl<CGuiText>(id)) t->SetText("%s", text);
}

void CConfirmWindow::SetTextOfV(int id, const char* format, va_list args) {
    char buf[CGuiText::kTextSize];
    GuiFormatV(buf, sizeof(buf), format, args);
    SetTextOf(id, buf);
}

void CConfirmWindow::SetTitle(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    SetTextOfV(ID_TITLE, format, args);
    va_end(args);
}

void CConfirmWindow::SetInfo(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    SetTextOfV(ID_INFO, format, args);
    va_end(args);
}

const char* CConfirmWindow::GetTitleText() const {
    auto* t = GetCtrl<CGuiText>(ID_TITLE);
    return t ? t->GetText() : "";
}

const char* CConfirmWindow::GetInfoText() const {
    auto* t = GetCtrl<CGuiText>(ID_INFO);
    return t ? t->GetText() : "";
}

void CConfirmWindow::OnOk() {
    SetActive(false);
    // With any other result, such as 5, the dialog stays visible and the owner has to hide it.
    if (nOkResult == -1) Show(false, true);
    Report(nOkResult);
}

void CConfirmWindow::OnCancel() {
    SetActive(false);
    Show(false, true);
    Report(nCancelResult);
}
