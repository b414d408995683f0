/*
 * Runs the book as a small state machine over one title page and two content pages. The content
 * pages take turns on an inner stack, while the title page is updated and drawn by the book
 * itself. Page reports and button presses arrive through one event map, and their handlers open
 * the target page, fade the current one and leave the target pending. Update pushes the pending
 * page once the stack shows neither content page. Both content pages share the book's history and
 * zone names, and Back restores a page from the last history entry.
 */
#include "screens/encyclopedia/EncyclWindow.h"

#include <cstdio>

#include "app/Game.h"
#include "app/Globals.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "saves/Profile.h"
#include "screens/encyclopedia/EncyclListPage.h"
#include "screens/encyclopedia/EncyclPlantPage.h"

namespace {

const char* const kSection = "Encycl";


void ShowCtrl(hgeGUIObject* o, bool show) {
    if (o) o->bVisible = o->bEnabled = show;
}

// Passes over null and controls of other classes. Locking also drops a press already begun, so the
// button does not stay held down.
void Lock(hgeGUIObject* o, bool locked) {
    if (auto* b = dynamic_cast<CGuiControl*>(o)) {
        b->bLocked = locked;
        if (locked) b->bPressed = false;
    }
}

} // namespace

CEncyclWindow::CEncyclWindow(CWindowStack* hostStack) : m_pBookStack(std::make_unique<CWindowStack>()) {
    (void)hostStack;
    SetSectionName(kSection);
    // Seven zone names; a missing one reads as its number, so every zone
    // keeps its own name whatever the string table lacks.
    hgeStringTable* table = g_pResources ? g_pResources->GetStringTable("strCommon") : nullptr;
    for (int z = 1; z <= kZones; z++) {
        char key[32];
        // Zone z goes to index z - 1: zone 3 reads "ZoneName.3" and lands at index 2.
        snprintf(key, sizeof(key), "%s.%d", "ZoneName", z);
        const char* name = table ? table->GetString(key) : nullptr;
        m_ZoneNames.push_back(name ? name : std::to_string(z));
    }
    m_pMainPage = std::make_unique<CEncyclMainPage>();
    m_pListPage = std::make_unique<CEncyclListPage>(&m_History, &m_ZoneNames);
    m_pPlantPage = std::make_unique<CEncyclPlantPage>(&m_History, &m_ZoneNames);
    m_pListPage->SetOwnerListener(&m_Events);
    m_pPlantPage->SetOwnerListener(&m_Events);

    CreateAndAddCtrl(ID_BOOK_BACK, kSection, "Encycl.Back", Creator(CT_PICTURE));
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        CControlCreator* b = Creator(CT_BUTTON);
        CreateAndAddCtrl(ID_BACK, kSection, "Encycl.Button.Back", b);
        CreateAndAddCtrl(ID_CONTENTS, kSection, "Encycl.Button.Contents", b);
        CreateAndAddCtrl(ID_DONE, kSection, "Encycl.Button.Done", b);
        CreateAndAddCtrl(ID_PICK, kSection, "Encycl.PlantScreen.PickButton", b);
        CreateAndAddCtrl(ID_CANCEL, kSection, "Encycl.PlantScreen.CancelButton", b);
    }
    m_Events.Bind(ID_BACK, GUI_EVENT_PRESS, &CEncyclWindow::OnBack);
    m_Events.Bind(ID_CONTENTS, GUI_EVENT_PRESS, &CEncyclWindow::OnContents);
    m_Events.Bind(ID_DONE, GUI_EVENT_PRESS, &CEncyclWindow::OnDone);
    m_Events.Bind(ID_PICK, GUI_EVENT_PRESS, &CEncyclWindow::OnPick);
    m_Events.Bind(ID_CANCEL, GUI_EVENT_PRESS, &CEncyclWindow::OnDone);
    // Both content pages report under the same window id, so only the result code tells their
    // reports apart; the codes must differ between the pages.
    m_Events.Bind(GUI_WINDOW_ID, CEncyclListPage::RESULT_PLANT_CHOSEN, &CEncyclWindow::OnOpenPlant);
    m_Events.Bind(GUI_WINDOW_ID, CEncyclListPage::RESULT_LIST_CHOSEN, &CEncyclWindow::OnListAgain);
    m_Events.Bind(GUI_WINDOW_ID, CEncyclListPage::RESULT_CONTENTS, &CEncyclWindow::OnContentsShown);
    m_Events.Bind(GUI_WINDOW_ID, CEncyclListPage::RESULT_PLANTS, &CEncyclWindow::OnPlantsShown);
    m_Events.Bind(GUI_WINDOW_ID, CEncyclPlantPage::RESULT_SHOWN, &CEncyclWindow::OnPlantPageShown);
    m_Events.Bind(GUI_WINDOW_ID, CEncyclPlantPage::RESULT_LEFT, &CEncyclWindow::OnPlantPageLeft);
    SetPosFromIni(kSection);
    SetPickMode(false);
}

CEncyclWindow::~CEncyclWindow() {
    // The stack leaves its pages first (they report to the book's map), and
    // goes before them.
    m_pBookStack->CloseAll();
    m_pBookStack.reset();
    m_pMainPage.reset();
    m_pListPage.reset();
    m_pPlantPage.reset();
}

void CEncyclWindow::SetPickMode(bool pick) {
    m_bPickMode = pick;
    ShowCtrl(m_pGui->GetCtrl(ID_PICK), pick);
    ShowCtrl(m_pGui->GetCtrl(ID_CANCEL), pick);
    ShowCtrl(m_pGui->GetCtrl(ID_DONE), !pick);
    // Pick starts locked in both modes and opens up only when the plant page reports that it is
    // shown.
    Lock(m_pGui->GetCtrl(ID_PICK), true);
}

// Null means neither content page is on top, which Update takes as the sign that the old page has
// gone.
CDialog* CEncyclWindow::GetShownPage() const {
    CWindow* top = m_pBookStack->Top();
    if (top == m_pListPage.get()) return m_pListPage.get();
    if (top == m_pPlantPage.get()) return m_pPlantPage.get();
    return nullptr;
}

// Being on top is not enough: a page already marked closed does not count. The page must not be
// null.
bool CEncyclWindow::IsShown(const CDialog* page) const { return GetShownPage() == page && !page->IsClosed(); }

void CEncyclWindow::OnEnter() {
    m_nSelected = -1;
    SetShown(true);
    CProfile* profile = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
    m_pMainPage->SetInfo(profile ? profile->GetName() : "", m_pListPage->CountAll());
    Lock(m_pGui->GetCtrl(ID_PICK), true);
    m_pListPage->Open(CEncyclListPage::LIST_CONTENTS, -1, 0, true);
    // A switch left unfinished at the last closing must not be carried out now.
    m_pPending = nullptr;
    m_pBookStack->CloseAll();
    // This comes after CloseAll, because a plant page leaving the stack reports to
    // OnPlantPageLeft, which starts a fade of the title page; here it is simply put in view.
    m_pMainPage->SetClosed(false);
    m_pMainPage->SetShown(true);
    m_pBookStack->Push(m_pListPage.get());
    m_pPlantPage->SetShown(false);
}

bool CEncyclWindow::Update(float dt) {
    if (!m_bActive) return false;
    m_pGui->Update(dt);
    m_pMainPage->Update(dt);
    m_pBookStack->Update(dt);
    // The faded content page has left the stack: the pending page comes in.
    if (m_pPending && !GetShownPage()) {
        CDialog* next = m_pPending;
        // Cleared before the push, so that a new switch requested while the page enters is not
        // wiped out.
        m_pPending = nullptr;
        m_pBookStack->Push(next);
    }
    return false;
}

void CEncyclWindow::Render() {
    if (!m_bVisible) return;
    m_pGui->Render();
    m_pMainPage->Render();
    m_pBookStack->Render();
}

// A second call before the switch is done replaces the pending page, so the last request wins.
// With neither page on the stack nothing fades, and the next active Update pushes the page.
void CEncyclWindow::FadeContentOut(CDialog* next) {
    for (CDialog* page : {static_cast<CDialog*>(m_pListPage.get()), static_cast<CDialog*>(m_pPlantPage.get())})
        if (m_pBookStack->Contains(page)) page->Show(false, true);
    m_pPending = next;
}

void CEncyclWindow::UpdateBack() { ShowCtrl(m_pGui->GetCtrl(ID_BACK), !m_History.IsEmpty()); }

void CEncyclWindow::OnOpenPlant() {
    int mode = m_pListPage->GetListType() == CEncyclListPage::LIST_FULL_INDEX ? CEncyclPlantPage::MODE_FULL_INDEX
                                                                              : CEncyclPlantPage::MODE_LIST;
    int plant = m_pListPage->GetSelectedPlant();
    // Leaves before anything has changed when no plant is selected.
    if (plant < 0) return;
    FadeContentOut(m_pPlantPage.get());
    m_pPlantPage->Open(mode, m_pListPage->GetZone(), plant);
    m_pMainPage->Show(false, true);
}

void CEncyclWindow::OnListAgain() {
    m_pListPage->Open(m_pListPage->GetListType(), m_pListPage->GetZone(), 0, false);
    // The list page is both the one leaving and the one pending: it fades out, then Update pushes
    // it again.
    FadeContentOut(m_pListPage.get());
}

void CEncyclWindow::OnContentsShown() {
    ShowCtrl(m_pGui->GetCtrl(ID_CONTENTS), false);
    UpdateBack();
}

void CEncyclWindow::OnPlantsShown() {
    ShowCtrl(m_pGui->GetCtrl(ID_CONTENTS), true);
    UpdateBack();
}

void CEncyclWindow::OnPlantPageShown() {
    // Pick stays unlocked from here until OnPlantPageLeft.
    Lock(m_pGui->GetCtrl(ID_PICK), false);
    m_pMainPage->Show(false, true);
}

void CEncyclWindow::OnPlantPageLeft() {
    Lock(m_pGui->GetCtrl(ID_PICK), true);
    m_pMainPage->SetClosed(false);
    m_pMainPage->Show(true, true);
}

// The current page is pushed onto the history before Open changes it, or Back would return to the
// wrong place. Already being on the contents list does nothing, and in the middle of a switch no
// entry is added.
void CEncyclWindow::OnContents() {
    if (IsShown(m_pListPage.get())) {
        if (m_pListPage->GetListType() == CEncyclListPage::LIST_CONTENTS) return;
        m_pListPage->PushHistory();
    } else if (IsShown(m_pPlantPage.get())) {
        m_pPlantPage->PushHistory();
    }
    FadeContentOut(m_pListPage.get());
    m_pListPage->Open(CEncyclListPage::LIST_CONTENTS, -1, 0, false);
}

// An entry holds the page kind in e[0], the mode or list type in e[1] and the zone in e[3]; e[2]
// serves only lists and e[4] only plants. For example, 1, 0, 0, 3, 42 opens plant 42 of zone 3 in
// MODE_LIST.
void CEncyclWindow::OnBack() {
    CEncyclHistory::Entry e;
    if (!m_History.Pop(&e)) return;
    bool plantEntry = e[0] == 1;
    // Worked out before Open, which may change the list type compared here.
    bool onScreen =
        plantEntry ? IsShown(m_pPlantPage.get()) : (IsShown(m_pListPage.get()) && m_pListPage->GetListType() == e[1]);
    CDialog* page;
    if (plantEntry) {
        m_pPlantPage->Open(e[1], e[3], e[4]);
        page = m_pPlantPage.get();
    } else {
        m_pListPage->Open(e[1], e[3], e[2], false);
        page = m_pListPage.get();
    }
    // The right page is already up, so it changes in place without a fade.
    if (onScreen) {
        if (!plantEntry) m_pListPage->ShowType(e[1]);
        UpdateBack();
    } else {
        FadeContentOut(page);
    }
}

void CEncyclWindow::Close(int plant) {
    SetActive(false);
    // Set before the report, since the host reads the selection when it hears of the closing.
    m_nSelected = plant;
    Report(RESULT_CLOSED);
}

void CEncyclWindow::OnDone() { Close(-1); }

void CEncyclWindow::OnPick() { Close(m_pPlantPage->GetPlant()); }
