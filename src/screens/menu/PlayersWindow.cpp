/*
 * Keeps the list of players in step with the profile list and turns button presses and the results
 * of two sub-dialogs into profile changes. Both sub-dialogs are built once in the constructor,
 * pushed on the window stack when needed, and report back through the same event map as the
 * buttons. Refill stores each profile's number in its list row, and the other methods read the
 * selection back through it, so it has to run after a change to the profiles. Deleting takes two
 * steps that share the current profile as their state: the request makes the selected player
 * current, and the confirmation deletes whoever is current.
 */
#include "screens/menu/PlayersWindow.h"

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Utils.h"
#include "gui/ConfirmWindow.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/GuiText.h"
#include "gui/GuiTextListBox.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"
#include "screens/menu/NameInputWindow.h"

namespace {

// Locking also drops a press in progress, so a button locked while held down does not stay
// pressed. An id without a control, or a control of another type, fails the cast and is ignored.
void LockButton(hgeGUIObject* o, bool locked) {
    if (auto* b = dynamic_cast<CGuiControl*>(o)) {
        b->bLocked = locked;
        if (locked) b->bPressed = false;
    }
}
} // namespace

// Both pointers may be null: without a game there is no profile list, and the methods that use the
// list, the game or the stack test for that first.
CPlayersWindow::CPlayersWindow(CWindowStack* stack, CGame* game)
    : m_pStack(stack), m_pGame(game),
      m_pProfiles(game ? game->GetProfileList() : nullptr) {
    SetSectionName(kSection);
    const char* sec = kSection;
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Medium", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_LIST_BACK, sec, "Image.ListBack", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_BOTTLES, sec, "Image.Bottles", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_TITLE, sec, "Window.Text.Title", Creator(CT_TEXT));
    {
        CCreatorListenerScope scope(Creator(CT_TEXT_LIST_BOX), &m_Events);
        CreateAndAddCtrl(ID_LIST, sec, "Window.Players.List", Creator(CT_TEXT_LIST_BOX));
    }
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        if (CControlCreator* b = Creator(CT_BUTTON)) {
            CreateAndAddCtrl(ID_NEW, sec, "Button.NewPlayer", b);
            CreateAndAddCtrl(ID_DELETE, sec, "Button.DeletePlayer", b);
            AddCtrl(sec, "Button.OK", b->Create(ID_DONE, "Button.Done"));
        }
    }
    if (auto* t = GetCtrl<CGuiText>(ID_TITLE)) {
        const char* text = GetText("Title");
        t->SetText("%s", text ? text : "");
    }
    CenterText(ID_TITLE);

    m_pGetName = std::make_unique<CGetNameWindow>();
    // The name dialog's result arrives in this window's event map as an event of GUI_WINDOW_ID,
    // which is why RESULT_NAME is bound under that id below.
    m_pGetName->SetOwnerListener(&m_Events);
    m_pConfirm = std::make_unique<CConfirmWindow>("Window.ConfirmDeleteProfile");
    m_pConfirm->SetOwnerListener(&m_Events);
    // Only the confirming answer has a binding in this window's map; the cancel result of -1
    // matches none, so declining changes no profile.
    m_pConfirm->nOkResult = RESULT_DELETE_CONFIRMED;
    m_pConfirm->nCancelResult = -1;
    m_pConfirm->AddButton(CConfirmWindow::ID_YES, "Button.Yes", "Button.OK");
    m_pConfirm->AddButton(CConfirmWindow::ID_NO, "Button.No", "Button.Cancel");
    m_pConfirm->CreateAndAddCtrl(6, m_pConfirm->GetSectionName(), "Image.Bottles", Creator(CT_PICTURE));

    m_Events.Bind(ID_DONE, GUI_EVENT_PRESS, &CPlayersWindow::OnDone);
    m_Events.Bind(ID_NEW, GUI_EVENT_PRESS, &CPlayersWindow::OnNewPlayer);
    m_Events.Bind(ID_DELETE, GUI_EVENT_PRESS, &CPlayersWindow::OnDeletePlayer);
    m_Events.Bind(ID_LIST, GUI_EVENT_RELEASE, &CPlayersWindow::OnListChanged);
    m_Events.Bind(GUI_WINDOW_ID, CGetNameWindow::RESULT_NAME, &CPlayersWindow::OnNameEntered);
    m_Events.Bind(GUI_WINDOW_ID, RESULT_DELETE_CONFIRMED, &CPlayersWindow::OnDeleteConfirmed);
    BindKey(HGEK_ENTER, &CPlayersWindow::OnDone);
    BindKey(HGEK_ESCAPE, &CPlayersWindow::OnDone);
    SetPosFromIni(kSection);
}

CPlayersWindow::~CPlayersWindow() = default;

// The number comes from the row's value, which Refill sets, not from the row index; 0 stands for
// no list or no selected row, as profile numbers start at 1.
int CPlayersWindow::SelectedNumber() const {
    auto* list = GetCtrl<CGuiTextListBox>(ID_LIST);
    if (!list) return 0;
    CGuiListItem* item = list->GetItem(list->GetSelected());
    return item ? int(item->value) : 0;
}

void CPlayersWindow::Refill() {
    if (!m_pProfiles) return;
    std::vector<std::string> names = m_pProfiles->GetNames();
    auto* list = GetCtrl<CGuiTextListBox>(ID_LIST);
    int count = int(names.size());
    if (list) {
        list->Clear();
        // Rows count from 0 and profile numbers from 1, so the third name is row 2 with the value
        // 3.
        for (size_t i = 0; i < names.size(); i++) list->AddText(uint32_t(i + 1), names[i].c_str());
        int cur = m_pProfiles->GetCurrentNumber();
        // The same shift backwards: current player 3 selects row 2. With no current player (a
        // number below 1) the first row is selected.
        list->SelectItem(cur >= 1 ? cur - 1 : 0);
    }
    // A new player needs a free slot of the ten (and a row of the list to show it).
    int rows = list ? list->GetRows() : CProfileList::kSlots;
    // The smaller of the two limits decides: if the list had 8 rows, the button would lock at 8
    // players although slots remain. Without a list only the slot limit counts.
    LockButton(m_pGui->GetCtrl(ID_NEW), count >= CProfileList::kSlots || count >= rows);
    // The last remaining player cannot be deleted; OnDeletePlayer and OnDeleteConfirmed test the
    // same limit again.
    LockButton(m_pGui->GetCtrl(ID_DELETE), count < 2);
}

void CPlayersWindow::OnDone() {
    // Choosing the player who is current already keeps that player's game
    // as it is in memory (choosing again would read it back from disk).
    if (m_pProfiles) {
        int n = SelectedNumber();
        if (n > 0 && n != m_pProfiles->GetCurrentNumber()) m_pProfiles->SetCurrent(n);
    }
    Show(false, true);
    Report(RESULT_CHOSEN);
}

void CPlayersWindow::AskFirstPlayerName() { OnNewPlayer(); }

void CPlayersWindow::OnNewPlayer() {
    // The button's lock is not enough here, since AskFirstPlayerName calls this method directly.
    if (m_pProfiles && m_pProfiles->GetNames().size() >= size_t(CProfileList::kSlots)) return;
    const char* def = nullptr;
    if (g_pResources)
        if (hgeStringTable* t = g_pResources->GetStringTable("strCommon")) def = t->GetString("DefaultPlayerName");
    m_pGetName->SetName(def ? def : "Player");
    // Without a current profile there is nobody to go back to, so the dialog opens in the mode
    // that has no Cancel.
    bool hasCurrent = m_pProfiles && m_pProfiles->GetCurrent();
    m_pGetName->SetMode(hasCurrent ? CGetNameWindow::MODE_NEW_PLAYER : CGetNameWindow::MODE_FIRST_PLAYER);
    if (m_pStack) m_pStack->Push(m_pGetName.get());
}

void CPlayersWindow::OnDeletePlayer() {
    if (!m_pProfiles || m_pProfiles->GetNames().size() < 2) return;
    // The selected player becomes current, and the question names that player.
    m_pProfiles->SetCurrent(SelectedNumber());
    const CProfile* current = m_pProfiles->GetCurrent();
    const char* name = current ? current->GetName() : "";
    const char* title = m_pConfirm->GetText("Title");
    // Clears the title of an earlier question, so that no old player name remains when the section
    // has no title text.
    m_pConfirm->SetTitle("%s", "");
    if (title) {
        // The title is a format whose one argument is the name: anything
        // else in it is shown as it stands.
        std::string t = title;
        // Without a "%s" the result is npos, which the loop index never reaches, so the name is
        // simply left out.
        size_t p = t.find("%s");
        std::string shown;
        for (size_t i = 0; i < t.size(); i++) {
            // Both two-character cases advance the index once more to skip their second character.
            // With the name "Ann", "Delete %s?" becomes "Delete Ann?", and "100%%" becomes "100%".
            if (i == p) {
                shown += name;
                i++;
            } else if (t[i] == '%' && i + 1 < t.size() && t[i + 1] == '%') {
                shown += '%';
                i++;
            } else {
                shown += t[i];
            }
        }
        // The finished text is passed as an argument and not as the format, so a percent sign in a
        // player's name is shown literally.
        m_pConfirm->SetTitle("%s", shown.c_str());
    }
    if (m_pStack) m_pStack->Push(m_pConfirm.get());
}

void CPlayersWindow::OnListChanged() {
    auto* list = GetCtrl<CGuiTextListBox>(ID_LIST);
    // Puts the selection back on the first row when the list reports none, so that OnDone and
    // OnDeletePlayer have a player to work on.
    if (list && list->GetSelected() < 0 && list->GetCount() > 0) list->SelectItem(0);
}

void CPlayersWindow::OnNameEntered() {
    if (!m_pProfiles) return;
    // The owner hears of a new player only if the profile was really added; otherwise the list is
    // just rebuilt.
    if (m_pProfiles->AddProfile(m_pGetName->GetName())) {
        Refill();
        Report(RESULT_CHOSEN);
    } else {
        Log(0, "Players -- no free profile slot: no player was created");
        Refill();
    }
}

void CPlayersWindow::OnDeleteConfirmed() {
    m_pConfirm->Show(false, true);
    // The number is that of the current player, whom OnDeletePlayer set from the selection before
    // asking. It is 0 without a current profile, which skips the deletion.
    int n = m_pProfiles && m_pProfiles->GetCurrent() ? m_pProfiles->GetCurrentNumber() : 0;
    if (n > 0 && m_pGame && m_pProfiles->GetNames().size() >= 2) {
        // The game manager deletes the current player and loads the game of
        // the player who is current afterwards.
        if (m_pGame->DeleteProfile(n)) {
            Refill();
            Report(RESULT_DELETED);
            return;
        }
    }
    // Reached when nothing was deleted: the list is rebuilt from the profiles as they now are, and
    // the owner gets no report.
    Refill();
}
