/*
 * Implements the base of the windows: a container of controls with a position, shown, active and
 * closed flags, and a listener that receives results. Controls are created through the control
 * factory, handed to the container and placed relative to the window's corner with offsets from
 * the settings. MoveTo later shifts them together with that corner. Texts are looked up under the
 * window's section name, so SetSectionName has to come before GetText and before SetPosFromIni
 * without a section.
 */
#include "gui/Window.h"

#include <cstring>
#include <string>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/GuiListener.h"
#include "gui/GuiText.h"
#include "hgeresource.h"
#include "hgestrings.h"

CWindow::CWindow() : m_pGui(new hgeGUI) {}

CWindow::~CWindow() {
    // Cleared first, so that the pointer does not outlive the handler that m_pOwnKeys may delete
    // next.
    m_pKeyHandler = nullptr;
    m_pOwnKeys.reset();
    delete m_pGui;
    m_pGui = nullptr;
}

void CWindow::Reset() { m_pGui->Reset(); }

void CWindow::ReleaseMouse() {
    m_pGui->LeaveMouse();
    for (size_t i = 0; i < m_pGui->GetCtrlCount(); ++i)
        if (auto* c = dynamic_cast<CGuiControl*>(m_pGui->GetCtrlAt(i))) c->DropMouse();
}

// An inactive window freezes its controls but is still drawn while visible.
bool CWindow::Update(float dt) {
    if (m_bActive) m_pGui->Update(dt);
    return false;
}

void CWindow::Render() {
    if (m_bVisible) m_pGui->Render();
}

void CWindow::FadeIn() { m_bVisible = true; }

void CWindow::FadeOut() {
    m_bVisible = false;
    m_bClosed = true;
}

bool CWindow::SetShown(bool bShow) {
    m_bVisible = bShow;
    if (bShow) m_bClosed = false;
    return !bShow;
}

bool CWindow::Show(bool bShow, bool bFade) {
    if (!bFade) SetShown(bShow);
    else if (bShow) FadeIn();
    else FadeOut();
    // Showing never activates: hiding clears the flag, and a window that was inactive stays so
    // after Show(true, ...).
    m_bActive = m_bActive && bShow;
    return m_bActive;
}

// Move shifts by a distance, so the old position is taken off first: from 10, 5 to 30, 5 the
// controls move by -10, -5 and then by 30, 5.
void CWindow::MoveTo(float x, float y) {
    m_pGui->Move(-m_fX, -m_fY);
    m_pGui->Move(x, y);
    m_fX = x;
    m_fY = y;
}

void CWindow::SetPosFromIni(const char* section) {
    // A null section means the window's own; without a name the window stays where it is.
    if (!section) section = m_szSection;
    if (!section[0]) return;
    MoveTo(g_Settings.GetFloat(section, "x", 0.0f), g_Settings.GetFloat(section, "y", 0.0f));
}

namespace {

// The leading decimal number of a text ("-3.5" -3.5, "12px" 12), 0 without one.
float LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    float sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1.0f : 1.0f;
    // scale is 0 before the point and then the weight of the next digit: "2.75" adds up as 2 + 7 x
    // 0.1 + 5 x 0.01. A second point ends the number.
    double v = 0, scale = 0;
    for (; i < text.size(); i++) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            if (scale == 0) v = v * 10 + (c - '0');
            else {
                v += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
    }
    return sign * float(v);
}

// The "dx,dy" of key in section: split at commas, empty pieces dropped, the
// first two read as numbers; what is missing counts as 0.
void ReadPlacement(const char* section, const char* key, float* dx, float* dy) {
    std::string value = (section && key) ? g_Settings.GetString(section, key, "") : "";
    float d[2] = {0, 0};
    int n = 0;
    size_t pos = 0;
    while (n < 2) {
        size_t comma = value.find(',', pos);
        std::string piece = value.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // Dropped pieces move later ones forward: "12,,30" gives 12 and 30, while ",5" gives dx 5
        // and dy 0.
        if (!piece.empty()) d[n++] = LeadingNumber(piece);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    *dx = d[0];
    *dy = d[1];
}

void MoveCorner(hgeGUIObject* ctrl, float x, float y) {
    float w = ctrl->rect.x2 - ctrl->rect.x1, h = ctrl->rect.y2 - ctrl->rect.y1;
    ctrl->rect.Set(x, y, x + w, y + h);
}

} // namespace

void CWindow::AddCtrlAt(hgeGUIObject* ctrl, float dx, float dy) {
    if (!ctrl) return;
    m_pGui->AddCtrl(ctrl);
    MoveCorner(ctrl, m_fX + dx, m_fY + dy);
}

// Finds the control by id, so it suits windows whose ids are unique; AddCtrl places the pointer it
// was given.
void CWindow::PlaceCtrl(int id, const char* section, const char* key) {
    hgeGUIObject* ctrl = m_pGui->GetCtrl(id);
    if (!ctrl) return;
    float dx, dy;
    ReadPlacement(section, key, &dx, &dy);
    MoveCorner(ctrl, m_fX + dx, m_fY + dy);
}

void CWindow::AddCtrl(const char* section, const char* key, hgeGUIObject* ctrl) {
    if (!ctrl) return;
    m_pGui->AddCtrl(ctrl);
    // The control itself is placed: windows that reuse an id still place
    // each control by its own key.
    float dx, dy;
    ReadPlacement(section, key, &dx, &dy);
    MoveCorner(ctrl, m_fX + dx, m_fY + dy);
}

hgeGUIObject* CWindow::CreateAndAddCtrl(int id, const char* section, const char* name, CControlCreator* creator) {
    if (!creator || !name) return nullptr;
    hgeGUIObject* ctrl = creator->Create(id, name);
    // The name serves twice, as the control's look section and as its placement key. A null
    // control is skipped by AddCtrl and returned as null.
    AddCtrl(section, name, ctrl);
    return ctrl;
}

const char* CWindow::GetText(const char* key) const {
    if (!g_pResources || !key) return nullptr;
    hgeStringTable* table = g_pResources->GetStringTable("strCommon");
    if (!table) return nullptr;
    // In the section "Window.Options" the key "InGameTitle" is looked up as
    // "Window.Options.InGameTitle".
    std::string joined = std::string(m_szSection) + "." + key;
    return table->GetString(joined.c_str());
}

void CWindow::SetSectionName(const char* name) {
    std::strncpy(m_szSection, name ? name : "", kMaxSection);
    // strncpy writes no terminator when the name fills the field.
    m_szSection[kMaxSection] = '\0';
}

void CWindow::Report(int result) {
    if (m_pOwnerListener) m_pOwnerListener->OnEvent(GUI_WINDOW_ID, result);
}

CControlCreator* CWindow::Creator(int type) { return g_pControlFactory ? g_pControlFactory->GetCreator(type) : nullptr; }

void CWindow::CenterText(int id) {
    const int horizontal = CGuiText::ALIGN_RIGHT | CGuiText::ALIGN_CENTER;
    // Both horizontal bits are cleared before centring; the other alignment bits survive.
    if (auto* t = GetCtrl<CGuiText>(id)) t->SetAlign((t->GetAlign() & ~horizontal) | CGuiText::ALIGN_CENTER);
}
