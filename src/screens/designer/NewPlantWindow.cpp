/*
 * Stores a finished design in the plant library unless it is already there, and shows the outcome.
 * SetRecord does the lookup and the append, then hands the library's own entry to ShowPlant, which
 * sets the name, the visible messages and the place of the bottles picture. The new-or-known
 * result is kept in m_bNew until OnOk turns it into the code for the owner, so SetRecord has to
 * run before the dialog is confirmed.
 */
#include "screens/designer/NewPlantWindow.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "gui/GuiText.h"
#include "plants/DNATable.h"

namespace {

// The "dx,dy" under key in the section, false when there is none.
bool ReadOffset(const char* section, const char* key, float* dx, float* dy) {
    std::string v = g_Settings.GetString(section, key, "");
    // Both numbers must parse: "12" alone returns false although dx has already been written, so
    // callers use the offsets on true only.
    return sscanf(v.c_str(), "%f,%f", dx, dy) == 2;
}
} // namespace

CNewPlantWindow::CNewPlantWindow() {
    SetSectionName(kSection);
    const char* sec = kSection;
    CControlCreator* txt = Creator(CT_TEXT);
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Medium", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_BOTTLES, sec, "Image.Bottles", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_TITLE, sec, "Window.Text.Title_3", txt);
    CreateAndAddCtrl(ID_NAME, sec, "Window.Text.PlantName", txt);
    CreateAndAddCtrl(ID_SECTION, sec, "Window.Text.PlantSection", txt);
    CreateAndAddCtrl(ID_MODE, sec, "Window.Text.PlantMode", txt);
    CreateAndAddCtrl(ID_MESSAGE_NEW, sec, "Window.Text.PlantMessageNew", txt);
    CreateAndAddCtrl(ID_MESSAGE_OLD, sec, "Window.Text.PlantMessageOld", txt);
    const struct { int id; const char* text; } texts[] = {
        {ID_TITLE, "Title"}, {ID_SECTION, "section"}, {ID_MODE, "mode"}, {ID_MESSAGE_NEW, "formatNew"},
        {ID_MESSAGE_OLD, "formatExist"}};
    for (const auto& t : texts)
        if (auto* g = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(t.id))) {
            const char* s = GetText(t.text);
            // The text goes in as an argument, so a percent sign in it is not taken for a format.
            g->SetText("%s", s ? s : "");
        }
    for (int id : {ID_SECTION, ID_MODE})
        if (hgeGUIObject* o = m_pGui->GetCtrl(id)) o->bVisible = false;
    {
        // The OK button is created while m_Events is the button creator's listener; the scope ends
        // with this block.
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        CreateAndAddCtrl(ID_OK, sec, "Button.OK", Creator(CT_BUTTON));
    }
    m_Events.Bind(ID_OK, GUI_EVENT_PRESS, &CNewPlantWindow::OnOk);
    SetPosFromIni(sec);
}

CNewPlantWindow::~CNewPlantWindow() = default;

void CNewPlantWindow::SetRecord(const CDNARecord* record) {
    CDNATable* lib = pLibrary ? pLibrary : g_pDNATable;
    // An early return here leaves the dialog and m_nShown as they were.
    if (!record || !lib) return;
    uint32_t hash = lib->Hash(*record);
    int found = lib->FindByHash(hash);
    // The library never finds a hash of 0: such a design is looked for by
    // its genes, so saving it twice does not store it twice.
    for (int i = 0; hash == 0 && found < 0 && i <= lib->GetMaxIndex(); i++)
        if (const CDNARecord* r = lib->Get(i); r && r->genes == record->genes) found = i;
    bool isNew = found < 0;
    if (isNew) {
        int i = lib->Append(record, 1);
        if (i < 0) {
            // A full library stores nothing: the design stays unsaved and no
            // other plant is touched or shown as new.
            m_nShown = -1;
            ShowPlant(false, nullptr);
            return;
        }
        // Stamped on the stored entry, since the caller's record is const.
        lib->Get(i)->discoveryTime = int64_t(time(nullptr));
        found = i;
    }
    m_nShown = found;
    ShowPlant(isNew, lib->Get(found));
}

void CNewPlantWindow::ShowPlant(bool isNew, const CDNARecord* record) {
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_NAME))) {
        char name[64];
        // At most 59 characters are read and copied, which fits the 64-byte buffer with its
        // terminator.
        snprintf(name, sizeof(name), "%.*s", 59, record ? record->name : "");
        t->SetText("%s", name);
    }
    m_bNew = isNew;
    // With no record and isNew false, as after a refused append, neither message is visible.
    if (hgeGUIObject* o = m_pGui->GetCtrl(ID_MESSAGE_OLD)) o->bVisible = !isNew && record;
    for (int id : {ID_MESSAGE_NEW, ID_SECTION, ID_MODE})
        if (hgeGUIObject* o = m_pGui->GetCtrl(id)) o->bVisible = isNew;
    float dx = 0, dy = 0;
    // The offset is relative to the window's corner. Without a readable entry the picture stays
    // where it is.
    if (ReadOffset(kSection, isNew ? "Image.BottlesNew" : "Image.Bottles", &dx, &dy))
        m_pGui->MoveCtrl(ID_BOTTLES, m_fX + dx, m_fY + dy);
}

void CNewPlantWindow::OnOk() {
    // Closed before reporting, so the owner handles the code with this dialog already inactive.
    SetActive(false);
    Report(m_bNew ? RESULT_NEW : RESULT_EXISTING);
}
