/*
 * Draws the main menu in three layers, each with its own GUI: sky, clouds and tree at the back,
 * rays over them, and the buttons and borders on top. Button presses and dialog results arrive
 * through one event map; its handlers call the game manager or push one of the four dialogs built
 * here onto the shared stack. The current profile decides the welcome text, the three feature
 * locks and whether the buttons react at all. Once a screen switch is pending, m_bActive goes
 * false and the buttons stop taking input while the scenery keeps moving.
 */
#include "screens/menu/MainMenuWindow.h"

#include <cstdio>

#include "app/Game.h"
#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/GuiPicture.h"
#include "gui/GuiText.h"
#include "gui/OptionsWindow.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"
#include "screens/menu/CreditsWindow.h"
#include "screens/menu/HelpWindow.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MenuLockButton.h"
#include "screens/menu/PlayersWindow.h"

namespace {
// Gives null when the resource manager or the string table is missing, so callers need a fallback
// for the text.
const char* CommonString(const char* key) {
    if (!g_pResources) return nullptr;
    hgeStringTable* t = g_pResources->GetStringTable("strCommon");
    return t ? t->GetString(key) : nullptr;
}
} // namespace

// A null game is allowed: the handlers that need it return early and the features stay locked. The
// stack is required, because the dialog buttons push onto it without a check.
CMainMenuWindow::CMainMenuWindow(CWindowStack* stack, CGame* game)
    : m_pStack(stack), m_pGame(game), m_pBackGui(std::make_unique<hgeGUI>()), m_pRayGui(std::make_unique<hgeGUI>()) {
    SetSectionName(kSection);
    const char* sec = kSection;

    // The background: the sky, the clouds (far to near) and the big tree; the rays in front.
    if (CControlCreator* pic = Creator(CT_PICTURE)) {
        if (hgeGUIObject* o = pic->Create(ID_BACKGROUND, "MM.Background")) m_pBackGui->AddCtrl(o);
        for (int id : {int(ID_CLOUDS_FIRST) + 2, int(ID_CLOUDS_FIRST) + 1, int(ID_CLOUDS_FIRST)}) m_pBackGui->AddCtrl(new CMenuCloudLayer(id));
        // The tree has the same id as the sky, so a lookup by that id finds the sky, which was
        // added first. Drawing follows the order of adding, which puts the tree in front of the
        // clouds.
        if (hgeGUIObject* o = pic->Create(ID_BACKGROUND, "MM.BigTree")) m_pBackGui->AddCtrl(o);
    } else {
        // The cloud layers do not come from the picture creator, so they are made even without
        // one.
        for (int id : {int(ID_CLOUDS_FIRST) + 2, int(ID_CLOUDS_FIRST) + 1, int(ID_CLOUDS_FIRST)}) m_pBackGui->AddCtrl(new CMenuCloudLayer(id));
    }
    for (int k = 0; k < kRayLayers; k++) m_pRayGui->AddCtrl(new CMenuRayLayer(ID_RAYS_FIRST + k));

    {
        // Each scope sets this window's event map as the listener of one creator, so the buttons
        // made inside the braces report here. Both kinds of button need their own scope.
        CCreatorListenerScope buttons(Creator(CT_BUTTON), &m_Events);
        CCreatorListenerScope locks(Creator(CT_MENU_LOCK_BUTTON), &m_Events);
        CControlCreator* b = Creator(CT_BUTTON);
        CControlCreator* l = Creator(CT_MENU_LOCK_BUTTON);
        CreateAndAddCtrl(ID_PLAY_STORY, sec, "Button.MM.PlayStory", b);
        CreateAndAddCtrl(ID_ENCYCLOPEDIA, sec, "Button.MM.Encyclopedia", l);
        CreateAndAddCtrl(ID_FREE_GARDENING, sec, "Button.MM.FreeGardening", l);
        CreateAndAddCtrl(ID_TREE_DESIGNER, sec, "Button.MM.TreeDesigner", l);
        CreateAndAddCtrl(ID_OPTIONS, sec, "Button.MM.Options", b);
        CreateAndAddCtrl(ID_HELP, sec, "Button.MM.Help", b);
        CreateAndAddCtrl(ID_CREDITS, sec, "Button.MM.Credits", b);
        CreateAndAddCtrl(ID_QUIT, sec, "Button.MM.Quit", b);
        CreateAndAddCtrl(ID_CHANGE_PLAYER, sec, "Button.MM.ChangePlayer", b);
    }
    // One sound, looked up once, serves all three lock buttons; it is null without a sound
    // manager.
    CSound* lockOver = g_pSoundManager ? g_pSoundManager->Find(kSoundLockOver) : nullptr;
    for (int id : {int(ID_ENCYCLOPEDIA), int(ID_FREE_GARDENING), int(ID_TREE_DESIGNER)})
        if (auto* lb = GetCtrl<CMenuLockButton>(id)) lb->SetLockOverSound(lockOver);

    if (CControlCreator* t = Creator(CT_TEXT)) {
        AddCtrl(sec, "MM.PlayerName", t->Create(ID_PLAYER_NAME, "Window.MM.PlayerName"));
        CenterText(ID_PLAYER_NAME);
    }
    CControlCreator* pic = Creator(CT_PICTURE);
    CreateAndAddCtrl(ID_TITLE, sec, "MM.Title", pic);
    CreateAndAddCtrl(ID_BORDER_LEFT, sec, "MM.BorderSide", pic);
    if (pic) {
        if (auto* right = dynamic_cast<CGuiPicture*>(pic->Create(ID_BORDER_RIGHT, "MM.BorderSide"))) {
            // The right border is the left one's picture mirrored. A scale of -1 draws it leftward
            // from its anchor, so the anchor goes to the right edge of the screen: on a screen 800
            // wide, a picture 60 wide anchored at its left side would cover 740 to 800.
            right->SetScale(-1, 1);
            m_pGui->AddCtrl(right);
            m_pGui->MoveCtrl(ID_BORDER_RIGHT, float(kScreenWidth), 0);
        }
    }
    CreateAndAddCtrl(ID_BORDER_TOP, sec, "MM.BorderTop", pic);
    CreateAndAddCtrl(ID_BORDER_BOTTOM, sec, "MM.BorderBottom", pic);

    m_Events.Bind(ID_PLAY_STORY, GUI_EVENT_PRESS, &CMainMenuWindow::OnPlayStory);
    m_Events.Bind(ID_ENCYCLOPEDIA, GUI_EVENT_PRESS, &CMainMenuWindow::OnEncyclopedia);
    m_Events.Bind(ID_FREE_GARDENING, GUI_EVENT_PRESS, &CMainMenuWindow::OnFreeGardening);
    m_Events.Bind(ID_TREE_DESIGNER, GUI_EVENT_PRESS, &CMainMenuWindow::OnTreeDesigner);
    m_Events.Bind(ID_OPTIONS, GUI_EVENT_PRESS, &CMainMenuWindow::OnOptions);
    m_Events.Bind(ID_HELP, GUI_EVENT_PRESS, &CMainMenuWindow::OnHelp);
    m_Events.Bind(ID_CREDITS, GUI_EVENT_PRESS, &CMainMenuWindow::OnCredits);
    m_Events.Bind(ID_QUIT, GUI_EVENT_PRESS, &CMainMenuWindow::OnQuit);
    m_Events.Bind(ID_CHANGE_PLAYER, GUI_EVENT_PRESS, &CMainMenuWindow::OnChangePlayer);
    m_Events.Bind(GUI_WINDOW_ID, CPlayersWindow::RESULT_CHOSEN, &CMainMenuWindow::OnPlayerChosen);
    m_Events.Bind(GUI_WINDOW_ID, CPlayersWindow::RESULT_DELETED, &CMainMenuWindow::OnPlayerDeleted);
    // A plain window never polls its key map: Escape in the menu does nothing.
    BindKey(HGEK_ESCAPE, &CMainMenuWindow::OnQuit);

    m_pOptions = std::make_unique<COptionsWindow>(COptionsWindow::FORM_MENU, stack, game);
    m_pPlayers = std::make_unique<CPlayersWindow>(stack, game);
    m_pHelp = std::make_unique<CHelpWindow>();
    // Without a game the credits fall back to the default tuning.
    m_pCredits = std::make_unique<CCreditsWindow>(game ? &game->GetTuning() : nullptr);
    // The dialogs share one listener and report under the same window id, so only the result code
    // tells their reports apart. The two codes bound above are the players window's.
    for (CWindow* w : {static_cast<CWindow*>(m_pOptions.get()), static_cast<CWindow*>(m_pPlayers.get()),
                       static_cast<CWindow*>(m_pHelp.get()), static_cast<CWindow*>(m_pCredits.get())})
        w->SetOwnerListener(&m_Events);

    // The settings sections count from 1 and the arrays from 0: layer 0 reads
    // "Window.MM.Clouds.1". They are read once here, and Refresh builds the layers from them.
    for (int k = 0; k < kCloudLayers; k++) {
        char name[40];
        snprintf(name, sizeof(name), "Window.MM.Clouds.%d", k + 1);
        m_Clouds[k].Read(name);
    }
    for (int k = 0; k < kRayLayers; k++) {
        char name[40];
        snprintf(name, sizeof(name), "Window.MM.Rays.%d", k + 1);
        m_Rays[k].Read(name);
    }
    SetPosFromIni(kSection);
}

CMainMenuWindow::~CMainMenuWindow() = default;

void CMainMenuWindow::Enter() {
    m_pGui->Reset();
    // Without a current profile the buttons stay inactive, so no feature can be started before
    // there is a player.
    m_bActive = m_pGame && m_pGame->GetCurrentProfile() != nullptr;
}

bool CMainMenuWindow::Update(float dt) {
    m_pBackGui->Update(dt);
    m_pRayGui->Update(dt);
    // Only the controls depend on m_bActive; clouds and rays move on while the menu is inactive or
    // fading.
    if (m_bActive) m_pGui->Update(dt);
    return false;
}

void CMainMenuWindow::Render() {
    m_pBackGui->Render();
    m_pRayGui->Render();
    if (m_bVisible) m_pGui->Render();
}

// Called after the window is pushed. The layers are looked up by id and cast, so one that is
// missing is simply passed over.
void CMainMenuWindow::Refresh() {
    Show(true, false);
    UpdateWelcome();
    UpdateLocks();
    for (int k = 0; k < kCloudLayers; k++)
        if (auto* l = dynamic_cast<CMenuCloudLayer*>(m_pBackGui->GetCtrl(ID_CLOUDS_FIRST + k))) l->Build(m_Clouds[k]);
    for (int k = 0; k < kRayLayers; k++)
        if (auto* l = dynamic_cast<CMenuRayLayer*>(m_pRayGui->GetCtrl(ID_RAYS_FIRST + k))) l->Build(m_Rays[k]);
}

void CMainMenuWindow::UpdateWelcome() {
    auto* text = GetCtrl<CGuiText>(ID_PLAYER_NAME);
    if (!text) return;
    CProfile* p = m_pGame ? m_pGame->GetCurrentProfile() : nullptr;
    const char* name = p ? p->GetName() : "";
    // No profile and an empty name are treated alike: both show the first-time welcome.
    if (!name[0]) {
        const char* first = CommonString("MM.WelcomeFirst");
        text->SetText("%s", first ? first : "");
        return;
    }
    const char* format = CommonString("MM.Welcome");
    if (!format) {
        text->SetText("%s", "");
        return;
    }
    // The text's one "%s" takes the name; the name itself is never read as a format.
    std::string shown;
    // Only the first "%s" is replaced, and "%%" becomes one percent sign. The format "Hi %s, 100%%
    // %s" with the name "A%sB" gives "Hi A%sB, 100% %s": the inserted name is not scanned again,
    // and the second "%s" is copied as it stands. A lone percent sign at the end is copied too.
    bool used = false;
    for (const char* c = format; *c; c++) {
        if (c[0] == '%' && c[1] == 's' && !used) {
            shown += name;
            used = true;
            c++;
        } else if (c[0] == '%' && c[1] == '%') {
            shown += '%';
            c++;
        } else {
            shown += *c;
        }
    }
    text->SetText("%s", shown.c_str());
}

void CMainMenuWindow::UpdateLocks() {
    // Everything starts locked, and this is what remains when there is no profile to ask.
    bool fg = true, td = true, en = true;
    if (CProfile* p = m_pGame ? m_pGame->GetCurrentProfile() : nullptr) p->GetFeatureLocks(fg, td, en);
    SetLocks(fg, td, en);
}

void CMainMenuWindow::SetLocks(bool freeGarden, bool treeDesigner, bool encyclopedia) {
    for (auto [id, locked] : {std::pair{int(ID_FREE_GARDENING), freeGarden}, std::pair{int(ID_TREE_DESIGNER), treeDesigner},
                              std::pair{int(ID_ENCYCLOPEDIA), encyclopedia}})
        if (auto* b = GetCtrl<CGuiControl>(id)) {
            b->bLocked = locked;
            // A button locked while held down must not keep its pressed state.
            if (locked) b->bPressed = false;
        }
}

void CMainMenuWindow::AskFirstPlayerName() {
    // A current profile means a player already exists and there is nothing to ask.
    if (m_pGame && m_pGame->GetCurrentProfile()) return;
    m_pPlayers->SetOwnerListener(&m_Events);
    m_pPlayers->AskFirstPlayerName();
}

void CMainMenuWindow::LeaveIfSwitching() {
    // The game manager's calls may or may not lead to a switch. Only a pending one turns the
    // buttons off, which prevents a second choice during the fade; otherwise the menu stays
    // usable.
    if (m_pGame && m_pGame->GetSwitcher()->IsSwitchPending()) m_bActive = false;
}

void CMainMenuWindow::OnPlayStory() {
    if (!m_pGame) return;
    m_pGame->SetGameMode(CGame::MODE_STORY);
    m_pGame->StartStory(false);
    LeaveIfSwitching();
}

void CMainMenuWindow::OnEncyclopedia() {
    if (!m_pGame) return;
    m_pGame->GoEncyclopedia();
    LeaveIfSwitching();
}

void CMainMenuWindow::OnFreeGardening() {
    CProfile* p = m_pGame ? m_pGame->GetCurrentProfile() : nullptr;
    // The condition is checked here as well as by the button's lock: at least one free level has
    // to be open.
    if (!p || p->Progress().freeLevelsOpen < 1) return;
    // The mode is set before the call, so the map is requested in free-gardening mode.
    m_pGame->SetGameMode(CGame::MODE_FREE_GARDENING);
    m_pGame->GoFreeGardenMap();
    // After this, m_bActive still being true means that no switch was begun, and the next line
    // relies on that.
    LeaveIfSwitching();
    if (m_bActive) m_pGame->SetGameMode(CGame::MODE_STORY); // nowhere to go: the menu stays in story mode
}

void CMainMenuWindow::OnTreeDesigner() {
    if (!m_pGame) return;
    m_pGame->GoTreeDesigner();
    LeaveIfSwitching();
}

void CMainMenuWindow::OnOptions() { m_pStack->Push(m_pOptions.get()); }

void CMainMenuWindow::OnHelp() { m_pStack->Push(m_pHelp.get()); }

void CMainMenuWindow::OnCredits() { m_pStack->Push(m_pCredits.get()); }

void CMainMenuWindow::OnQuit() {
    if (!m_pGame) return;
    m_pGame->Quit();
    // Quitting turns the buttons off at once, without asking the switcher.
    m_bActive = false;
}

void CMainMenuWindow::OnChangePlayer() {
    // The list is filled again before each showing, so it matches the profiles that exist now.
    m_pPlayers->Refill();
    m_pPlayers->SetOwnerListener(&m_Events);
    m_pStack->Push(m_pPlayers.get());
}

void CMainMenuWindow::OnPlayerChosen() {
    // The chosen player's game is loaded first, because the welcome text and the locks are both
    // read from the current profile.
    if (m_pGame) m_pGame->LoadProfileGame();
    UpdateWelcome();
    UpdateLocks();
}

void CMainMenuWindow::OnPlayerDeleted() {
    // If the deletion leaves no current profile, these two bring back the first-time welcome and
    // lock all three features.
    UpdateWelcome();
    UpdateLocks();
}
