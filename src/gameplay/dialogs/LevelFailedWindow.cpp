/*
 * Builds the lost-level dialog once and then only swaps its reason text. The constructor creates
 * the controls and ties the OK button and Enter to OnOK; SetReason picks the text before the
 * window is shown, and OnOK reports the restart to the owner.
 */
#include "gameplay/dialogs/LevelFailedWindow.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "gui/GuiText.h"

namespace {
} // namespace

CLevelFailedWindow::CLevelFailedWindow() {
    SetSectionName(kSection);
    const char* sec = kSection;
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Small", Creator(CT_PICTURE));
    {
        CControlCreator* b = Creator(CT_BUTTON);
        CCreatorListenerScope scope(b, &m_Events);
        CreateAndAddCtrl(ID_OK, sec, "Button.OK", b);
    }
    CreateAndAddCtrl(ID_BOTTLES, sec, "Image.Bottles", Creator(CT_PICTURE));
    if (CControlCreator* text = Creator(CT_TEXT)) {
        AddCtrl(sec, "Window.Text.Title", text->Create(ID_TITLE, "Window.Text.Title"));
        if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_TITLE))) {
            t->SetAlign((t->GetAlign() & ~0x03) | CGuiText::ALIGN_CENTER);
            const char* title = GetText("Title");
            t->SetText("%s", title ? title : "");
        }
        AddCtrl(sec, "Window.Text.Info", text->Create(ID_INFO, "Window.Text.Info"));
        if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_INFO))) {
            float w = g_Settings.GetFloat(sec, "Window.Text.Info.w", 0);
            float h = g_Settings.GetFloat(sec, "Window.Text.Info.h", 0);
            // The position loaded for the text is taken as the middle of its box, so it is read
            // before the size is set. A centre of (200, 100) with a size of 300 by 80 puts the
            // corner at (50, 60).
            float cx = t->rect.x1, cy = t->rect.y1;
            t->SetWidth(w);
            t->SetHeight(h);
            t->SetPos(cx - w / 2, cy - h / 2);
            t->SetAlign(CGuiText::ALIGN_BOX | CGuiText::ALIGN_MIDDLE | CGuiText::ALIGN_CENTER);
            t->SetText("%s", "");
        }
    }
    m_Events.Bind(ID_OK, GUI_EVENT_PRESS, &CLevelFailedWindow::OnOK);
    BindKey(HGEK_ENTER, &CLevelFailedWindow::OnOK);
    SetPosFromIni(kSection);
}

CLevelFailedWindow::~CLevelFailedWindow() {
}

// An unknown reason clears the text, so the one from an earlier loss doesn't stay in the reused
// window.
void CLevelFailedWindow::SetReason(int reason) {
    const char* text = reason == REASON_TIME_OUT ? GetText("TimeOut") : reason == REASON_IDEAL_LOST ? GetText("IdealLost") : nullptr;
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_INFO))) t->SetText("%s", text ? text : "");
}

const char* CLevelFailedWindow::GetReasonText() const {
    auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_INFO));
    return t ? t->GetText() : "";
}

void CLevelFailedWindow::OnOK() {
    // m_bActive is cleared before the report, so pressing Enter and the button together restarts
    // only once.
    if (!m_bActive) return;
    m_bActive = false;
    Report(kResultRestart);
}
