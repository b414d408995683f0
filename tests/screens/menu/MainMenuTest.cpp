// The main menu through the real program (GameMain headless): on a new
// installation the logos and the loading screen pass, the menu shows with
// every feature locked and asks for the first player's name; the typed name
// creates the first profile on disk; the options, help and credits dialogs
// open and close; the players dialog lists the player and deletes one
// through the game manager (a table of cases); Quit ends the program with status 0.
// Without a sound device the title music still plays, unheard.
// Also the menu's parts on the real engine: the clouds' placement and
// respawn, the rays' free slots, the lock button and the name dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "GuiTestSupport.h"
#include "HeadlessEngine.h"
#include "RealGame.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/IniRegistry.h"
#include "app/Music.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/ConfirmWindow.h"
#include "gui/ControlFactory.h"
#include "gui/GuiButton.h"
#include "gui/GuiControl.h"
#include "gui/GuiEditBox.h"
#include "gui/GuiText.h"
#include "gui/GuiTextListBox.h"
#include "gui/OptionsWindow.h"
#include "gui/Window.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"
#include "screens/menu/CreditsWindow.h"
#include "screens/menu/HelpWindow.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MainMenuWindow.h"
#include "screens/menu/MenuCloudLayer.h"
#include "screens/menu/MenuLockButton.h"
#include "screens/menu/MenuRayLayer.h"
#include "screens/menu/NameInputWindow.h"
#include "screens/menu/PlayersWindow.h"

namespace {

int GameMainEntry() { return GameMain(); }

// The menu's buttons and the dialogs' buttons the runs click, where the
// game's data puts them.
struct MenuPlaces {
    CPlace options, help, helpNext, credits, changePlayer, quit, deletePlayer;
    std::vector<CPlace> playerRows;
    std::string missing;
};

MenuPlaces ReadMenuPlaces() {
    MenuPlaces m;
    CDataPlaces places;
    const char* menu = "Window.MainScreen";
    m.options = places.Control(menu, "Button.MM.Options");
    m.help = places.Control(menu, "Button.MM.Help");
    m.credits = places.Control(menu, "Button.MM.Credits");
    m.changePlayer = places.Control(menu, "Button.MM.ChangePlayer");
    m.quit = places.Control(menu, "Button.MM.Quit");
    m.helpNext = places.Control("Window.Help", "Button.Next");
    m.deletePlayer = places.Control("Window.Players", "Button.DeletePlayer");
    for (int row = 0; row < 3; row++)
        m.playerRows.push_back(places.ListRow("Window.Players", "Window.Players.List", "Window.Players.List", row));
    m.missing = places.Missing();
    return m;
}

struct MenuRun {
    bool menuShown = false;
    DWORD buttonPixel = 0, skyPixel = 0;
    // When the name was first asked for.
    bool nameAsked = false, firstPlayerMode = false, menuInactiveWhileAsking = false, allLockedWhileAsking = false;
    std::string offeredName, welcomeFirst;
    // After the name was entered.
    bool profileMade = false, menuActiveAfterName = false;
    std::string profileName, welcome;
    int profileNumber = -1;
    bool optionsOpened = false, optionsClosed = false;
    bool playersListed = false;
    int listCount = -1;
    // Help and credits.
    int helpLast = -1, helpShownAt = -1;
    bool helpPrevLockedFirst = false, helpNextWent = false;
    bool masksHiddenWhileFading = false, masksShownAfter = false, creditsOpened = false;
    std::string listFirst;
    bool quitAsked = false;
    int frames = 0;
};

bool Locked(CMainMenuWindow* w, int id) {
    auto* c = dynamic_cast<CGuiControl*>(w->GetGui()->GetCtrl(id));
    return c && c->bLocked;
}

std::string TextOf(CMainMenuWindow* w, int id) {
    auto* t = dynamic_cast<CGuiText*>(w->GetGui()->GetCtrl(id));
    return t ? t->GetText() : "";
}

TEST(MainMenu, NewInstallationAsksTheNameMakesTheProfileAndQuits) {
    TempFolder user;
    g_Settings.Registry().SetFilesForTest({});
    // The logos are skipped by keys; the offered name is taken away with
    // Backspace and a lower-case name typed (its first letter turns upper
    // case); then the options, the players and Quit.
    const MenuPlaces m = ReadMenuPlaces();
    ASSERT_EQ(m.missing, "") << "not found in the game's data";
    // clang-format off
    std::vector<std::string> script = {
        "wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
        "wait 4",
        "key Backspace", "key Backspace", "key Backspace", "key Backspace", "key Backspace", "key Backspace",
        "type ada", "wait 0.2", "key Enter", "wait 1.0",
        Click(m.options), "wait 1.0", "key Escape", "wait 1.0",
        Click(m.help), "wait 1.0", Click(m.helpNext), "wait 0.5", "key Escape", "wait 1.0",
        Click(m.credits), "wait 1.0", "key Escape", "wait 1.0",
        Click(m.changePlayer), "wait 1.0", "key Escape", "wait 1.0",
        Click(m.quit), "wait 2",
    };
    // clang-format on
    MenuRun r;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
            r.frames++;
            auto* menu = dynamic_cast<CMainMenuScreen*>(g_pGame->GetMainMenuScreen());
            if (!menu || g_pGame->GetSwitcher()->GetCurrent() != menu || !menu->GetWindow()) return false;
            CMainMenuWindow* w = menu->GetWindow();
            CWindow* top = menu->GetStack()->Top();
            CPlayersWindow* players = w->GetPlayers();
            if (!r.nameAsked && top == players->GetNameWindow()) {
                r.nameAsked = true;
                r.firstPlayerMode = players->GetNameWindow()->GetMode() == CGetNameWindow::MODE_FIRST_PLAYER;
                r.offeredName = players->GetNameWindow()->GetName();
                r.menuInactiveWhileAsking = !w->IsActive();
                r.allLockedWhileAsking = Locked(w, CMainMenuWindow::ID_ENCYCLOPEDIA) &&
                                         Locked(w, CMainMenuWindow::ID_FREE_GARDENING) &&
                                         Locked(w, CMainMenuWindow::ID_TREE_DESIGNER);
                r.welcomeFirst = TextOf(w, CMainMenuWindow::ID_PLAYER_NAME);
                // The menu is drawn behind the dialog, which has only begun to fade in.
                h->Gfx_ReadPixels(0, 60, 190, 1, 1, &r.buttonPixel);
                h->Gfx_ReadPixels(0, 760, 40, 1, 1, &r.skyPixel);
                r.menuShown = true;
            }
            if (r.nameAsked && !r.profileMade && g_pGame->GetCurrentProfile() && top == w) {
                r.profileMade = true;
                r.profileName = g_pGame->GetCurrentProfile()->GetName();
                r.profileNumber = g_pGame->GetProfileList()->GetCurrentNumber();
                r.welcome = TextOf(w, CMainMenuWindow::ID_PLAYER_NAME);
                r.menuActiveAfterName = w->IsActive();
            }
            if (top == w->GetOptions()) r.optionsOpened = true;
            if (r.optionsOpened && top == w) r.optionsClosed = true;
            if (top == w->GetHelp()) {
                CHelpWindow* help = w->GetHelp();
                if (r.helpLast < 0) {
                    r.helpLast = help->GetLast();
                    r.helpShownAt = help->GetCurrent();
                    auto* prev = dynamic_cast<CGuiControl*>(help->GetGui()->GetCtrl(CHelpWindow::ID_PREV));
                    r.helpPrevLockedFirst = prev && prev->bLocked;
                }
                if (help->GetCurrent() == 1) r.helpNextWent = true;
            }
            if (top == w->GetCredits()) {
                CCreditsWindow* c = w->GetCredits();
                bool masks = c->GetGui()->GetCtrl(CCreditsWindow::ID_TOP)->bVisible;
                if (!r.creditsOpened) r.masksHiddenWhileFading = !masks && c->GetAlpha() < 1;
                r.creditsOpened = true;
                if (c->IsSettled() && c->GetAlpha() >= 1 && masks) r.masksShownAfter = true;
            }
            if (top == players && !r.playersListed) {
                r.playersListed = true;
                if (auto* list = dynamic_cast<CGuiTextListBox*>(players->GetGui()->GetCtrl(CPlayersWindow::ID_LIST))) {
                    r.listCount = list->GetCount();
                    if (auto* item = dynamic_cast<CGuiTextListItem*>(list->GetItem(0))) r.listFirst = item->GetText();
                }
            }
            CScreenSwitcher* sw = g_pGame->GetSwitcher();
            if (sw->IsSwitchPending() && !sw->GetNext()) r.quitAsked = true;
            return false;
        },
        40.0f);
    g_Settings.Registry().SetFilesForTest({});

    EXPECT_EQ(status, 0);
    EXPECT_LT(r.frames, 40 * 60) << "the program did not end by itself";
    EXPECT_TRUE(r.quitAsked);

    ASSERT_TRUE(r.menuShown);
    // The Play Story button's green face and the dusk sky.
    EXPECT_GT((r.buttonPixel >> 8) & 0xFF, (r.buttonPixel >> 16) & 0xFF) << ColorText(r.buttonPixel);
    EXPECT_GT(r.skyPixel & 0xFF, (r.skyPixel >> 8) & 0xFF) << ColorText(r.skyPixel);

    ASSERT_TRUE(r.nameAsked);
    EXPECT_TRUE(r.firstPlayerMode);
    EXPECT_EQ(r.offeredName, "Player");
    EXPECT_TRUE(r.menuInactiveWhileAsking);
    EXPECT_TRUE(r.allLockedWhileAsking);
    EXPECT_EQ(r.welcomeFirst, "Welcome to Verdigrove!");

    ASSERT_TRUE(r.profileMade);
    EXPECT_EQ(r.profileName, "Ada");
    EXPECT_EQ(r.profileNumber, 1);
    EXPECT_EQ(r.welcome, "Welcome to the grove, Ada!");
    EXPECT_TRUE(r.menuActiveAfterName);

    EXPECT_TRUE(r.optionsOpened);
    EXPECT_TRUE(r.optionsClosed);
    EXPECT_EQ(r.helpLast, 7); // eight slides
    EXPECT_EQ(r.helpShownAt, 0);
    EXPECT_TRUE(r.helpPrevLockedFirst);
    EXPECT_TRUE(r.helpNextWent);
    EXPECT_TRUE(r.creditsOpened);
    EXPECT_TRUE(r.masksHiddenWhileFading);
    EXPECT_TRUE(r.masksShownAfter);
    EXPECT_TRUE(r.playersListed);
    EXPECT_EQ(r.listCount, 1);
    EXPECT_EQ(r.listFirst, "Ada");

    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::exists(fs::path(user.Path()) / "profiles.dat"));
    EXPECT_EQ(fs::file_size(fs::path(user.Path()) / "profiles.dat"), 404u);
    EXPECT_TRUE(fs::is_directory(fs::path(user.Path()) / "player1"));
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

} // namespace

namespace {

const float kPi = 3.14159265f;

// The menu's parts on the real engine (its random generator), without data.
class MenuParts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_engine.Ok());
        m_saved = hge;
        hge = m_engine.Get();
    }
    void TearDown() override { hge = m_saved; }
    HeadlessEngine m_engine;
    HGE* m_saved = nullptr;
};

TEST_F(MenuParts, CountsFromTheDataHaveAnUpperBound) {
    TempFolder dir;
    const std::string ini = dir.Path() + "/window.ini";
    FILE* f = fopen(ini.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("[Window.MM.Clouds.Huge]\nnumber=2147483647\n[Window.MM.Rays.Huge]\nnumber=2147483647\nslots=5\n", f);
    fclose(f);
    g_Settings.Registry().SetFilesForTest({{"window", ini}});
    g_Settings.Registry().Load("");
    CMenuCloudParams clouds;
    clouds.Read("Window.MM.Clouds.Huge");
    CMenuRayParams rays;
    rays.Read("Window.MM.Rays.Huge");
    g_Settings.Registry().SetFilesForTest({});
    EXPECT_EQ(clouds.number, CMenuCloudParams::kMaxNumber);
    EXPECT_EQ(rays.number, CMenuRayParams::kMaxNumber);
    CMenuCloudLayer cloudLayer(18);
    cloudLayer.Build(clouds);
    EXPECT_EQ(int(cloudLayer.Clouds().size()), CMenuCloudParams::kMaxNumber);
    // Parameters set in code are held to the same bound.
    rays.number = 1 << 30;
    CMenuRayLayer rayLayer(19);
    rayLayer.Build(rays);
    EXPECT_EQ(int(rayLayer.Rays().size()), CMenuRayParams::kMaxNumber);
}

TEST_F(MenuParts, CloudsSpreadAlongTheArcAndRespawnAtTheStart) {
    CMenuCloudParams defaults;
    defaults.Read("Window.MM.Clouds.Missing");
    EXPECT_EQ(defaults.number, 5);
    EXPECT_FLOAT_EQ(defaults.radius, 1200.0f); // "r" 0 + centre y 1500 - 300
    EXPECT_FLOAT_EQ(defaults.angSpeed, 0.0f);  // "v" 0: the clouds stand still
    EXPECT_STREQ(defaults.spriteBase, "sprWindow.MM.Clouds.Missing");

    CMenuCloudParams p;
    p.number = 5;
    p.radiusRange = 0;
    p.angRange = 0;
    p.scaleRange = 0;
    CMenuCloudLayer layer(18);
    layer.Build(p);
    ASSERT_EQ(layer.Clouds().size(), 5u);
    for (int i = 0; i < 5; i++) {
        float a = kPi / 4 + (kPi / 2) / 6 * float(i + 1);
        EXPECT_NEAR(layer.Clouds()[size_t(i)]->x, 400 + std::cos(a) * 1200, 0.01f) << i;
        EXPECT_NEAR(layer.Clouds()[size_t(i)]->y, 1500 - std::sin(a) * 1200, 0.01f) << i;
    }
    layer.Update(1.0f); // no speed: nothing moves
    EXPECT_NEAR(layer.Clouds()[0]->x, 400 + std::cos(kPi / 4 + kPi / 12) * 1200, 0.01f);

    // With a speed the last cloud passes 3 pi / 4 first and starts over at pi / 4.
    p.angSpeed = kPi / 12 + 0.01f;
    layer.Build(p);
    layer.Update(1.0f);
    EXPECT_NEAR(layer.Clouds()[4]->x, 400 + std::cos(kPi / 4) * 1200, 0.01f);
    EXPECT_NEAR(layer.Clouds()[4]->y, 1500 - std::sin(kPi / 4) * 1200, 0.01f);
    // Left of the middle a cloud takes the end colours (opaque black by default).
    EXPECT_LT(layer.Clouds()[3]->x, 0.0f);
    EXPECT_EQ(layer.Clouds()[3]->corner[0], 0xFF000000u);
}

TEST_F(MenuParts, RaysTakeFreeSlotsAndWaitWhenNoneIsFree) {
    CMenuRayParams defaults;
    defaults.Read("Window.MM.Rays.Missing");
    EXPECT_EQ(defaults.number, 0);
    EXPECT_GE(defaults.slots, 1); // never a division by no slots

    CMenuRayParams p;
    p.number = 4;
    p.slots = 8;
    CMenuRayLayer layer(22);
    layer.Build(p);
    std::vector<int> slots;
    for (const auto& r : layer.Rays()) {
        EXPECT_GE(r->slot, 0);
        EXPECT_LT(r->slot, 8);
        EXPECT_LE(r->age, 0.0f); // staggered starts
        for (int s : slots) EXPECT_NE(s, r->slot);
        slots.push_back(r->slot);
    }

    // Two slots for three rays: one ray cannot find a free one.
    p.number = 3;
    p.slots = 2;
    layer.Build(p);
    int clashing = 0;
    for (size_t i = 0; i < 3; i++)
        for (size_t j = i + 1; j < 3; j++) clashing += layer.Rays()[i]->slot == layer.Rays()[j]->slot;
    EXPECT_GE(clashing, 1);
    EXPECT_FALSE(layer.Spawn(2, false) && layer.Spawn(1, false) && layer.Spawn(0, false));

    // Half way through its life a ray shows the end colour in full.
    p.number = 1;
    p.slots = 1;
    p.lifetimeMin = p.lifetimeMax = 2.0f;
    layer.Build(p);
    CMenuRay* r = layer.Rays()[0].get();
    r->age = 0;
    layer.Update(1.0f);
    EXPECT_EQ(r->color, p.colEnd.GetHWColor());
    layer.Update(1.5f); // past its life: a new one begins at age 0
    EXPECT_FLOAT_EQ(r->age, 0.0f);
}

TEST_F(MenuParts, TheLockStarPulsesThenPausesAndWaitsForTheMouse) {
    hgeSprite frame(0, 0, 0, 212, 46);
    CGuiButton::Desc desc;
    desc.pSprite = &frame;
    CMenuLockButton b(3, desc, &frame, &frame, &frame);
    b.SetLocked(true);
    b.bOver = true;
    b.Update(0.36f); // timer from -0.01 to 0.35: the middle of the 0.7 s pulse
    EXPECT_NEAR(b.GetStarScale(), 1.0f, 1e-3f);
    EXPECT_NEAR(b.GetTooltipAlpha(), 1.0f, 1e-6f);
    b.Update(0.4f); // the pulse is over: a pause of 4 to 8 s
    EXPECT_LE(b.GetStarTimer(), -4.0f);
    EXPECT_GE(b.GetStarTimer(), -8.0f);
    b.bOver = false;
    b.Update(0.1f); // the mouse left during the pause: the next pulse waits for it
    EXPECT_FLOAT_EQ(b.GetStarTimer(), -0.01f);
    EXPECT_NEAR(b.GetTooltipAlpha(), 0.5f, 1e-5f);
    b.SetLocked(false);
    EXPECT_FALSE(b.bLocked);
}

// The lock button's creator takes the control's sprite and the three lock
// sprites by name; its hit radius and its two sounds are fixed, whatever the
// control's section says.
TEST_F(MenuParts, LockButtonsHaveAFixedHitRadiusAndTheDefaultSounds) {
    TempFolder dir;
    std::ofstream(dir.Path() + "/window.ini", std::ios::binary)
        << "[Button.Lock]\nhit_radius = 2\nsound_over = Sound.Custom\nsound_press = Sound.Custom\n";
    std::ofstream(dir.Path() + "/test.res", std::ios::binary)
        << "[Sprite sprButton.Lock]\nrect = 0,0,212,46\n[Sprite sprMM.KeyLock]\nrect = 0,0,20,20\n"
           "[Sprite sprMM.LockTooltip]\nrect = 0,0,60,20\n[Sprite sprMM.LockStar]\nrect = 0,0,16,16\n";
    g_Settings.Registry().SetFilesForTest({{"window", dir.Path() + "/window.ini"}});
    g_Settings.Registry().Load("");
    g_pResources = new hgeResourceManager((dir.Path() + "/test.res").c_str());
    g_pSoundManager = new CSoundManager;
    CSound* over = new CSound;
    CSound* press = new CSound;
    CSound* custom = new CSound;
    g_pSoundManager->Register(over, "Sound.defaultButtonOver");
    g_pSoundManager->Register(press, "Sound.defaultButtonPress");
    g_pSoundManager->Register(custom, "Sound.Custom");
    g_pControlFactory = new CControlFactory;
    InstallMenuLockButtonCreator(*g_pControlFactory);

    CControlCreator* creator = g_pControlFactory->GetCreator(CT_MENU_LOCK_BUTTON);
    ASSERT_NE(creator, nullptr);
    std::unique_ptr<hgeGUIObject> made(creator->Create(3, "Button.Lock"));
    auto* b = dynamic_cast<CMenuLockButton*>(made.get());
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->rect.x2 - b->rect.x1, 212);
    EXPECT_FLOAT_EQ(b->rect.y2 - b->rect.y1, 46);
    EXPECT_EQ(b->GetOverSound(), over);
    EXPECT_EQ(b->GetPressSound(), press);
    // Without its own sprite no button is made.
    EXPECT_EQ(creator->Create(4, "Button.Other"), nullptr);
    made.reset();

    guisupport::DeleteGuiGlobals();
    g_Settings.Registry().SetFilesForTest({});
}

} // namespace

namespace {

// Counts the results a dialog reports to its owner.
struct ResultRecorder : IGuiListener {
    std::vector<int> results;
    void OnEvent(int id, int code) override {
        if (id == GUI_WINDOW_ID) results.push_back(code);
    }
};

class NameDialog : public MenuParts {
protected:
    void SetUp() override {
        MenuParts::SetUp();
        m_savedFactory = g_pControlFactory;
        g_pControlFactory = new CControlFactory;
    }
    void TearDown() override {
        delete g_pControlFactory;
        g_pControlFactory = m_savedFactory;
        MenuParts::TearDown();
    }
    CControlFactory* m_savedFactory = nullptr;
};

TEST_F(NameDialog, ModesEmptyNamesAndTheUpperCaseFirstLetter) {
    CGetNameWindow dlg;
    ResultRecorder owner;
    dlg.SetOwnerListener(&owner);
    auto* edit = dynamic_cast<CGuiEditBox*>(dlg.GetGui()->GetCtrl(CGetNameWindow::ID_NAME));
    ASSERT_NE(edit, nullptr);

    struct Case {
        int mode;
        bool escapeCloses;
    } cases[] = {{CGetNameWindow::MODE_FIRST_PLAYER, false}, {CGetNameWindow::MODE_NEW_PLAYER, true}};
    for (const Case& c : cases) {
        dlg.SetMode(c.mode);
        dlg.Show(true, false);
        dlg.SetClosed(false);
        ASSERT_NE(dlg.GetKeyHandler(), nullptr);
        dlg.GetKeyHandler()->Dispatch(HGEK_ESCAPE);
        EXPECT_EQ(!dlg.IsFadingIn(), c.escapeCloses) << c.mode;
    }

    // An empty name cannot be confirmed (no button art here: Enter works without it).
    dlg.SetMode(CGetNameWindow::MODE_FIRST_PLAYER);
    dlg.Show(true, false);
    dlg.SetName("");
    dlg.GetKeyHandler()->Dispatch(HGEK_ENTER);
    EXPECT_TRUE(owner.results.empty());
    EXPECT_TRUE(dlg.IsFadingIn());

    // Typing: the first letter turns upper case at once, Latin and Cyrillic (code page 1251).
    for (auto [typed, shown] : {std::pair{'a', 'A'}, std::pair{char(0xE0), char(0xC0)}, std::pair{char(0xB8), char(0xA8)}}) {
        dlg.SetName("");
        edit->KeyClick(0, typed);
        ASSERT_EQ(strlen(dlg.GetName()), 1u);
        EXPECT_EQ(dlg.GetName()[0], shown) << int(static_cast<unsigned char>(typed));
    }
    dlg.GetKeyHandler()->Dispatch(HGEK_ENTER);
    ASSERT_EQ(owner.results.size(), 1u);
    EXPECT_EQ(owner.results[0], CGetNameWindow::RESULT_NAME);
}

// The name offered stands in the box; keys edit it at the caret, which
// starts at its end. Only the empty name is refused.
TEST(NameDialogKeys, EditTheOfferedNameAndOnlyAnEmptyNameIsRefused) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    CGetNameWindow dlg;
    ResultRecorder owner;
    dlg.SetOwnerListener(&owner);
    dlg.SetMode(CGetNameWindow::MODE_NEW_PLAYER);
    auto* edit = dynamic_cast<CGuiEditBox*>(dlg.GetGui()->GetCtrl(CGetNameWindow::ID_NAME));
    ASSERT_NE(edit, nullptr);

    struct Key {
        int key, chr;
    };
    const Key a{HGEK_A, 'a'}, n{HGEK_N, 'n'}, space{HGEK_SPACE, ' '}, back{HGEK_BACKSPACE, 8}, del{HGEK_DELETE, 0};
    const struct Case {
        const char* offered;
        std::vector<Key> keys;
        const char* name;
        bool accepted;
    } cases[] = {
        {"Player", {}, "Player", true},
        {"Player", {a}, "Playera", true},  // typing adds after the offered name
        {"Player", {back}, "Playe", true}, // Backspace takes one character
        {"Player", {del}, "Player", true}, // Delete at the end takes nothing
        {"Player", {back, back, back, back, back, back}, "", false},
        {"Player", {back, back, back, back, back, back, a, n, n}, "Ann", true},
        {"", {space, space}, "  ", true}, // spaces are a name
        {"", {space, a}, " a", true},
        {"", {}, "", false},
        {"", {a, back}, "", false},
    };
    for (const Case& c : cases) {
        owner.results.clear();
        dlg.Show(true, false);
        dlg.SetClosed(false);
        dlg.SetName(c.offered);
        for (const Key& k : c.keys) edit->KeyClick(k.key, k.chr);
        EXPECT_STREQ(dlg.GetName(), c.name) << c.offered << " + " << c.keys.size() << " keys";
        EXPECT_EQ(edit->GetCaret(), int(strlen(c.name))) << c.name;
        for (int id : {int(CGetNameWindow::ID_OK), int(CGetNameWindow::ID_OK2)}) {
            auto* b = dynamic_cast<CGuiControl*>(dlg.GetGui()->GetCtrl(id));
            ASSERT_NE(b, nullptr) << id;
            EXPECT_EQ(b->bLocked, !c.accepted) << "'" << c.name << "' button " << id;
        }
        dlg.GetKeyHandler()->Dispatch(HGEK_ENTER);
        EXPECT_EQ(owner.results, c.accepted ? std::vector<int>{CGetNameWindow::RESULT_NAME} : std::vector<int>{})
            << "'" << c.name << "'";
        EXPECT_EQ(dlg.IsFadingIn(), !c.accepted) << c.name;
    }
}

} // namespace

// A computer without sound: the menu's title music is still decoded and
// played, silently, at the pace of the frames, and the log says why it is
// not heard.
TEST(MainMenu, WithoutASoundDeviceTheTitleMusicStillPlays) {
    TempFolder user;
    g_Settings.Registry().SetFilesForTest({});
    HeadlessOptions options(user.Path(), 1.0f / 30.0f);
    PlatformOptions& o = options.Get();
    o.audioDriver = "no-such-audio-driver";
    o.scriptLines = {"wait 0.3",   "key Escape", "wait 0.2",   "key Escape", "wait 0.2",
                     "key Escape", "wait 0.2",   "key Escape", "wait 10",    "quit"};
    o.maxSeconds = 60;
    float length = 0, firstPos = -1, lastPos = -1;
    int playing = 0;
    o.onFrame = [&](HGE* h, int) {
        CMusicManager* music = g_pGame ? g_pGame->GetMusicManager() : nullptr;
        if (!music || music->GetCurrentSlot() != 0 || !music->GetSlot(0)) return false;
        const HCHANNEL ch = music->GetSlot(0)->GetChannel();
        if (!h->Channel_IsPlaying(ch)) return false;
        length = h->Channel_GetLength(ch);
        lastPos = h->Channel_GetPos(ch);
        if (firstPos < 0) firstPos = lastPos;
        playing++;
        return false;
    };
    EXPECT_EQ(GameMain(), 0);
    EXPECT_GE(length, 90.0f) << "the whole title piece, decoded as it plays";
    ASSERT_GT(playing, 100);
    EXPECT_NEAR(lastPos - firstPos, (playing - 1) / 30.0f, 0.05f) << "it plays on with the frames";
    EXPECT_NE(ReadFileText(user.File("verdigrove.log")).find("no sound device"), std::string::npos);
}

namespace {

// Delete Player makes the selected player current; Yes deletes the current
// player, and the one before (or the first) becomes current; No keeps the
// selected player current. The list is rebuilt on the new current player.
struct DeleteCase {
    const char* label;
    std::vector<std::string> players;
    int current; // before
    int row;     // the row clicked before Delete
    bool yes;    // Yes, else No
    const char* title;
    std::vector<std::string> after;
    const char* currentAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.label; }

class PlayersDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(PlayersDelete, TheSelectedPlayerBecomesCurrentAndTheOneBeforeFollows) {
    const DeleteCase& c = GetParam();
    TempFolder user;
    {
        CProfileList list(user.Path());
        for (const std::string& name : c.players) ASSERT_NE(list.AddProfile(name.c_str()), nullptr);
        list.SetCurrent(c.current);
        ASSERT_TRUE(list.SaveList());
    }
    g_Settings.Registry().SetFilesForTest({});
    // Change Player, a click on the row, Delete, Yes (Enter) or No (Escape),
    // Done (Escape), then Quit.
    const MenuPlaces m = ReadMenuPlaces();
    ASSERT_EQ(m.missing, "") << "not found in the game's data";
    ASSERT_LT(size_t(c.row), m.playerRows.size());
    std::vector<std::string> script = {
        "wait 0.3", "key Escape",          "wait 0.2", "key Escape",
        "wait 0.2", "key Escape",          "wait 0.2", "key Escape",
        "wait 4",   Click(m.changePlayer), "wait 1.0", Click(m.playerRows[size_t(c.row)]),
        "wait 0.3", Click(m.deletePlayer), "wait 1.0", c.yes ? "key Enter" : "key Escape",
        "wait 1.0", "key Escape",          "wait 1.0", Click(m.quit),
        "wait 2",
    };
    bool confirmAsked = false, answered = false;
    std::string title, info = "<unread>", currentWhileAsking, welcomeAfter, currentAfter, selectedAfter;
    std::vector<std::string> namesAfter;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            auto* menu = dynamic_cast<CMainMenuScreen*>(g_pGame->GetMainMenuScreen());
            if (!menu || g_pGame->GetSwitcher()->GetCurrent() != menu || !menu->GetWindow()) return false;
            CMainMenuWindow* w = menu->GetWindow();
            CPlayersWindow* players = w->GetPlayers();
            CWindow* top = menu->GetStack()->Top();
            CProfileList* profiles = g_pGame->GetProfileList();
            if (top == players->GetConfirm() && !confirmAsked) {
                confirmAsked = true;
                title = players->GetConfirm()->GetTitleText();
                info = players->GetConfirm()->GetInfoText();
                if (CProfile* p = profiles->GetCurrent()) currentWhileAsking = p->GetName();
            }
            if (confirmAsked && !answered && top == players) {
                answered = true;
                namesAfter = profiles->GetNames();
                if (auto* list = dynamic_cast<CGuiTextListBox*>(players->GetGui()->GetCtrl(CPlayersWindow::ID_LIST)))
                    if (auto* item = dynamic_cast<CGuiTextListItem*>(list->GetItem(list->GetSelected())))
                        selectedAfter = item->GetText();
            }
            if (answered && top == w) {
                welcomeAfter = TextOf(w, CMainMenuWindow::ID_PLAYER_NAME);
                if (CProfile* p = g_pGame->GetCurrentProfile()) currentAfter = p->GetName();
            }
            return false;
        },
        40.0f);
    g_Settings.Registry().SetFilesForTest({});

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(confirmAsked);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(info, "") << "the question is its title alone";
    EXPECT_EQ(currentWhileAsking, c.players[size_t(c.row)]) << "Delete made the selected player current";
    ASSERT_TRUE(answered);
    EXPECT_EQ(namesAfter, c.after);
    EXPECT_EQ(selectedAfter, c.currentAfter) << "the rebuilt list selects the current player";
    EXPECT_EQ(currentAfter, c.currentAfter);
    EXPECT_EQ(welcomeAfter, std::string("Welcome to the grove, ") + c.currentAfter + "!");
    namespace fs = std::filesystem;
    for (size_t n = 1; n <= c.players.size(); n++)
        EXPECT_EQ(fs::is_directory(fs::path(user.Path()) / ("player" + std::to_string(n))), n <= c.after.size()) << n;
    {
        CProfileList list(user.Path());
        list.LoadList();
        EXPECT_EQ(list.GetNames(), c.after);
        EXPECT_EQ(list.GetCurrent() ? std::string(list.GetCurrent()->GetName()) : "", c.currentAfter);
    }
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

const DeleteCase kDeleteCases[] = {
    {"CurrentLast", {"Ada", "Bob"}, 2, 1, true, "Delete Bob?", {"Ada"}, "Ada"},
    {"LaterThanCurrent", {"Ada", "Bob", "Cid"}, 1, 2, true, "Delete Cid?", {"Ada", "Bob"}, "Bob"},
    {"FirstWhileLaterIsCurrent", {"Ada", "Bob", "Cid"}, 3, 0, true, "Delete Ada?", {"Bob", "Cid"}, "Bob"},
    {"NoKeepsTheSelectedCurrent", {"Ada", "Bob"}, 1, 1, false, "Delete Bob?", {"Ada", "Bob"}, "Bob"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlayersDelete, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.label);
                         });

} // namespace

namespace {

// The big tree in front of the menu's sky fills only the right of its
// 800 x 600 picture, and the menu draws only the box that shows: that box
// drawn as the menu draws it gives every pixel of the whole picture.
TEST(MenuLayers, TheBigTreeDrawsOnlyTheBoxThatShowsAndLooksAsTheWholePicture) {
    realgame::ShippedData data(true);
    ASSERT_TRUE(data.Ok());
    CControlCreator* pic = CWindow::Creator(CT_PICTURE);
    ASSERT_NE(pic, nullptr);
    std::unique_ptr<hgeGUIObject> tree(pic->Create(0, "MM.BigTree"));
    ASSERT_NE(tree, nullptr);
    HTEXTURE whole = g_pResources->GetTexture("texMMBigTree");
    hgeSprite* box = g_pResources->GetSprite("sprMM.BigTree");
    ASSERT_NE(whole, 0u);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(hge->Texture_GetWidth(whole), 800);
    ASSERT_EQ(hge->Texture_GetHeight(whole), 600);
    EXPECT_LT(box->GetWidth() * box->GetHeight(), 800 * 600 / 2) << "less than half the picture is drawn";

    auto draw = [&](const std::function<void()>& layer) {
        std::vector<DWORD> px(800 * 600);
        EXPECT_TRUE(hge->Gfx_BeginScene());
        hge->Gfx_Clear(0xFF402060);
        layer();
        hge->Gfx_EndScene();
        EXPECT_TRUE(hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data()));
        return px;
    };
    const std::vector<DWORD> menu = draw([&] { tree->Render(); });
    const std::vector<DWORD> all = draw([&] {
        hgeQuad q = MakeQuad(0, 0, 800, 600, whole, BLEND_DEFAULT, 0xFFFFFFFF);
        hge->Gfx_RenderQuad(&q);
    });
    int differ = 0;
    for (size_t i = 0; i < menu.size(); i++) differ += menu[i] != all[i];
    EXPECT_EQ(differ, 0) << "pixels that differ from the whole picture";
}

} // namespace
