#include "gui/ConfirmWindow.h"

#include <cstdarg>

#include "app/Globals.h"
#include "gui/ControlFactory.h"
#include "gui/GuiText.h"
#include "gui/GuiUtil.h"
#include "app/Settings.h"

namespace {
CControlCreator* Creator(int type) { return g_pControlFactory ? g_pControlFactory->GetCreator(type) : nullptr; }
} // namespace

CConfirmWindow::CConfirmWindow(const char* section) : m_pKeys(new CKeyHandler<CConfirmWindow>(this)) {
    SetSectionName(section && section[0] ? section : kDefaultSection);
    const char* sec = GetSectionName();

    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Small", Creator(CT_PICTURE));

    std::string titleLook = g_Settings.GetString(sec, "title", "Window.Text.Title");
    std::string infoLook = g_Settings.GetString(sec, "info", "Window.Text.Info");
    if (CControlCreator* text = Creator(CT_TEXT)) {
        AddCtrl(sec, "Window.Text.Title", text->Create(ID_TITLE, titleLook.c_str()));
        AddCtrl(sec, "Window.Text.Info", text->Create(ID_INFO, infoLook.c_str()));
    }
    for (int id : {int(ID_TITLE), int(ID_INFO)}) {
        if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(id)))
            t->SetAlign((t->GetAlign() & ~0x03) | CGuiText::ALIGN_CENTER);
    }

    m_Events.Bind(ID_YES, GUI_EVENT_PRESS, &CConfirmWindow::OnOk);
    m_Events.Bind(ID_NO, GUI_EVENT_PRESS, &CConfirmWindow::OnCancel);
    m_pKeys->Bind(HGEK_ENTER, &CConfirmWindow::OnOk);
    m_pKeys->Bind(HGEK_ESCAPE, &CConfirmWindow::OnCancel);
    m_pKeyHandler = m_pKeys;

    // Every confirm dialog stands where "Window.Confirm" puts it.
    SetPosFromIni(kDefaultSection);
}

CConfirmWindow::~CConfirmWindow() {
    m_pKeyHandler = nullptr;
    delete m_pKeys;
}

hgeGUIObject* CConfirmWindow::AddButton(int id, const char* name, const char* placeKey) {
    CControlCreator* creator = Creator(CT_BUTTON);
    if (!creator) return nullptr;
    CCreatorListenerScope scope(creator, &m_Events);
    hgeGUIObject* ctrl = creator->Create(id, name);
    AddCtrl(GetSectionName(), placeKey, ctrl);
    if (ctrl) ctrl->SetColor(ControlColor());
    return ctrl;
}

void CConfirmWindow::SetTextOf(int id, const char* text) {
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(id))) t->SetText("%s", text);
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
    auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_TITLE));
    return t ? t->GetText() : "";
}

const char* CConfirmWindow::GetInfoText() const {
    auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_INFO));
    return t ? t->GetText() : "";
}

void CConfirmWindow::OnOk() {
    SetActive(false);
    if (nOkResult == -1) Show(false, true);
    Report(nOkResult);
}

void CConfirmWindow::OnCancel() {
    SetActive(false);
    Show(false, true);
    Report(nCancelResult);
}
