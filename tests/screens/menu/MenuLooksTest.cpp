// How the menus look to a new player. Every dialog of the menu keeps its
// parts inside its own panel and its decoration off the other controls; and
// a first run through the real program leaves its screenshots in the build
// folder (build/test/shots/menus: the name asked for, the main menu, a
// locked button under the mouse, the players, options, help and credits
// dialogs) for a person to look at, with a few checks on what they show.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../gui/WidgetTestUtil.h"
#include "DataPlaces.h"
#include "ImageTestUtil.h"
#include "RealGame.h"
#include "gui/ConfirmWindow.h"
#include "gui/OptionsWindow.h"
#include "records/SaveData.h"
#include "gui/Window.h"
#include "saves/ProfileList.h"
#include "screens/menu/CreditsWindow.h"
#include "screens/menu/HelpWindow.h"
#include "screens/menu/NameInputWindow.h"
#include "screens/menu/PlayersWindow.h"

using namespace widgettest;

namespace {

struct Box {
    float x1, y1, x2, y2;
    bool Inside(const Box& o) const { return x1 >= o.x1 && y1 >= o.y1 && x2 <= o.x2 && y2 <= o.y2; }
    bool Meets(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

Box BoxOf(const hgeGUIObject* c) { return {c->rect.x1, c->rect.y1, c->rect.x2, c->rect.y2}; }

// Every control of the window lies within its background picture (id 0),
// and the bottles (bottlesId) meet no control but the background.
void ExpectTidy(CWindow& w, const char* name, int bottlesId) {
    const hgeGUIObject* back = w.GetGui()->GetCtrl(0);
    ASSERT_NE(back, nullptr) << name;
    const hgeGUIObject* bottles = bottlesId >= 0 ? w.GetGui()->GetCtrl(bottlesId) : nullptr;
    if (bottlesId >= 0) {
        EXPECT_NE(bottles, nullptr) << name << ": the bottles";
    }
    for (int id = 1; id < 32; id++) {
        const hgeGUIObject* c = w.GetGui()->GetCtrl(id);
        if (!c) continue;
        EXPECT_TRUE(BoxOf(c).Inside(BoxOf(back))) << name << ": control " << id << " sticks out of the panel";
        if (bottles && c != bottles) {
            EXPECT_FALSE(BoxOf(c).Meets(BoxOf(bottles))) << name << ": the bottles lie over control " << id;
        }
    }
}

TEST(MenuLooks, EveryDialogKeepsItsPartsInsideItsPanel) {
    ShippedGui gui;
    ASSERT_TRUE(gui.Ok());
    CProfileList profiles(gui.eng.UserDir());

    CPlayersWindow players(nullptr, nullptr);
    ExpectTidy(players, "players", CPlayersWindow::ID_BOTTLES);
    for (int mode : {CGetNameWindow::MODE_FIRST_PLAYER, CGetNameWindow::MODE_NEW_PLAYER}) {
        players.GetNameWindow()->SetMode(mode);
        ExpectTidy(*players.GetNameWindow(), "name input", CGetNameWindow::ID_BOTTLES);
    }
    ExpectTidy(*players.GetConfirm(), "deleting a player", 6);

    for (int form : {COptionsWindow::FORM_MENU, COptionsWindow::FORM_IN_GAME}) {
        COptionsWindow options(form, nullptr, nullptr, &profiles);
        ExpectTidy(options, "options", 8);
        if (options.GetRestartQuestion()) ExpectTidy(*options.GetRestartQuestion(), "restart question", 6);
    }
    CHelpWindow help;
    ExpectTidy(help, "help", 7);
    CCreditsWindow credits(nullptr);
    ExpectTidy(credits, "credits", -1);
}

// A screenshot as 0xRRGGBB pixels.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    // Pixels of the box (x0..x1, y0..y1) that pass the test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(int r, int g, int b)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                uint32_t p = At(x, y);
                if (test(int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p & 0xFF))) n++;
            }
        return n;
    }
};

bool LoadShot(const std::string& path, Shot* shot) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return false;
    shot->w = argb->w;
    shot->h = argb->h;
    shot->px.resize(size_t(argb->w) * size_t(argb->h));
    for (int y = 0; y < argb->h; y++) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; x++) shot->px[size_t(y) * size_t(argb->w) + size_t(x)] = row[x] & 0xFFFFFF;
    }
    SDL_FreeSurface(argb);
    return true;
}

bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 180; }
// The dialogs' green-black ink (23402E), not the brown soil or holes of a picture.
bool Ink(int r, int g, int b) { return r < 80 && g < 100 && b < 80 && g > r + 15; }
bool Amber(int r, int g, int b) { return r > 180 && g > 120 && g < 200 && b < 110; }

// The main menu's buttons: their face's left and right end, the top of the
// first and the distance from one to the next.
const int kButtonLeft = 44, kButtonRight = 256, kButtonTop = 176, kButtonStep = 50;

// Where the label of menu button `row` stands: the mean x of its light
// pixels on the face, or (locked) left of where the padlock stands.
float LabelCentre(const Shot& s, int row, bool locked = false) {
    const int y = kButtonTop + row * kButtonStep;
    double sum = 0;
    int n = 0;
    for (int py = y + 12; py < y + 36; py++)
        for (int px = kButtonLeft + 6; px < kButtonRight - (locked ? 42 : 6); px++) {
            const uint32_t p = s.At(px, py);
            if (Light(int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p & 0xFF))) {
                sum += px;
                n++;
            }
        }
    return n ? float(sum / n) : -1;
}

TEST(MenuLooks, ScreensOfANewPlayersFirstRun) {
    const std::filesystem::path shots = std::filesystem::path(VG_BIN_DIR) / ".." / "shots" / "menus";
    std::error_code ec;
    std::filesystem::remove_all(shots, ec);
    std::filesystem::create_directories(shots);
    TempFolder user;
    // The menu's and the dialogs' buttons where the game's data puts them.
    struct {
        CPlace freeGardening, changePlayer, options, help, helpNext, credits;
    } at;
    {
        CDataPlaces places;
        const char* menu = "Window.MainScreen";
        at.freeGardening = places.Control(menu, "Button.MM.FreeGardening");
        at.changePlayer = places.Control(menu, "Button.MM.ChangePlayer");
        at.options = places.Control(menu, "Button.MM.Options");
        at.help = places.Control(menu, "Button.MM.Help");
        at.credits = places.Control(menu, "Button.MM.Credits");
        at.helpNext = places.Control("Window.Help", "Button.Next");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    // clang-format off
    const std::vector<std::string> lines = {
        "wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
        "wait 4", "shot name_first", "type ann", "key Enter", "wait 1.5", "shot main_menu",
        Move(at.freeGardening), "wait 0.5", "shot locked_over",
        Click(at.changePlayer), "wait 1", "shot players", "key Escape", "wait 1",
        Click(at.options), "wait 1", "shot options", "key Escape", "wait 1",
        Click(at.help), "wait 1", "shot help_0",
        Click(at.helpNext), "wait 0.5", "shot help_1",
        Click(at.helpNext), "wait 0.5", "shot help_2",
        Click(at.helpNext), "wait 0.5", "shot help_3", "key Escape", "wait 1",
        Click(at.credits), "wait 3", "shot credits", "quit"};
    // clang-format on
    const std::string script = user.Path() + "/first-run.txt";
    {
        std::ofstream out(script);
        for (const std::string& line : lines) out << line << "\n";
    }
    const std::string cmd = std::string("'") + VG_BIN_DIR + "/verdigrove' --headless --script '" + script +
                            "' --shots '" + shots.string() + "' --user-dir '" + user.Path() +
                            "' --max-seconds 60 >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);

    std::map<std::string, Shot> seen;
    for (const char* name : {"name_first", "main_menu", "locked_over", "players", "options", "help_0", "help_1", "help_2",
                             "help_3", "credits"}) {
        Shot s;
        ASSERT_TRUE(LoadShot((shots / (std::string(name) + ".png")).string(), &s)) << name;
        ASSERT_EQ(s.w, 800);
        ASSERT_EQ(s.h, 600);
        seen[name] = std::move(s);
    }
    // Every menu button carries its label, the locked ones too, and their
    // padlocks stand at their right ends, off the words.
    const Shot& menu = seen["main_menu"];
    for (int row = 0; row < 8; row++) {
        const int y = 176 + row * 50;
        EXPECT_GT(menu.Count(60, y + 12, 200, y + 36, Light) + menu.Count(60, y + 12, 200, y + 36, [](int r, int g, int b) {
                      return r > 140 && g > 140 && b > 140 && r < 200;
                  }),
                  60)
            << "the label of menu button " << row;
        const bool locked = row >= 1 && row <= 3;
        EXPECT_EQ(menu.Count(222, y + 16, 244, y + 40, Amber) > 20, locked) << "a padlock on menu button " << row;
        EXPECT_EQ(menu.Count(90, y + 16, 200, y + 40, Amber), 0) << "no padlock over the label of menu button " << row;
    }
    // Labels are centred on their buttons; a locked one stands left of
    // centre, clear of its padlock.
    for (int row = 0; row < 8; row++) {
        const bool locked = row >= 1 && row <= 3;
        const float centre = (kButtonLeft + kButtonRight) / 2.0f, at = LabelCentre(menu, row, locked);
        if (locked) {
            EXPECT_LT(at, centre - 8) << "the label of locked menu button " << row;
        } else {
            EXPECT_NEAR(at, centre, 4) << "the label of menu button " << row;
        }
    }
    // The help slides and the options dialog say in words what they are about.
    for (const char* name : {"help_0", "help_1", "help_2", "help_3"})
        EXPECT_GT(seen[name].Count(210, 280, 590, 352, Ink), 400) << name << ": the slide's words";
    EXPECT_GT(seen["options"].Count(334, 214, 450, 240, Ink), 150) << "Full screen";
    EXPECT_GT(seen["options"].Count(334, 278, 450, 304, Ink), 150) << "Tutorial hints";
    EXPECT_GT(seen["options"].Count(446, 202, 586, 226, Ink), 150) << "Music and Sound";
    // The credits' masks are the panel itself: nothing shows where they end.
    const Shot& credits = seen["credits"];
    for (int y : {165, 405})
        for (int c = 0; c < 24; c += 8) {
            const int a = int(credits.At(176, y) >> c) & 0xFF, b = int(credits.At(184, y) >> c) & 0xFF;
            EXPECT_NEAR(a, b, 1) << "the mask's edge at y " << y;
        }
}

// A player who has opened free gardening, the encyclopedia and the tree
// designer: their buttons carry their labels in the middle, as every other.
TEST(MenuLooks, OpenFeatureButtonsCentreTheirLabels) {
    TempFolder user, shots;
    realgame::WriteStoryPlayer(user.Path(), 30);
    {
        auto save = std::make_unique<CSaveData>();
        ASSERT_TRUE(save->Load((user.Path() + "/player1/save.dat").c_str()));
        save->progress.freeGardeningLocked = save->progress.treeDesignerLocked = save->progress.encyclopediaLocked = 0;
        imagetest::WriteBytes(user.Path() + "/player1/save.dat", save.get(), sizeof(CSaveData));
    }
    const std::string script = user.Path() + "/menu.txt";
    std::ofstream(script) << "wait 0.3\nkey Escape\nwait 0.2\nkey Escape\nwait 0.2\nkey Escape\nwait 0.2\nkey Escape\n"
                             "wait 4\nmove 600 500\nwait 1\nshot main_menu_open\nquit\n";
    const std::string cmd = std::string("'") + VG_BIN_DIR + "/verdigrove' --headless --script '" + script +
                            "' --shots '" + shots.Path() + "' --user-dir '" + user.Path() +
                            "' --max-seconds 60 >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    Shot menu;
    ASSERT_TRUE(LoadShot(shots.Path() + "/main_menu_open.png", &menu));
    const std::filesystem::path keep = std::filesystem::path(VG_BIN_DIR) / ".." / "artefacts" / "menu";
    std::filesystem::create_directories(keep);
    std::filesystem::copy_file(shots.Path() + "/main_menu_open.png", keep / "main_menu_open.png",
                               std::filesystem::copy_options::overwrite_existing);
    for (int row = 0; row < 8; row++) {
        EXPECT_NEAR(LabelCentre(menu, row), (kButtonLeft + kButtonRight) / 2.0f, 4) << "menu button " << row;
        EXPECT_EQ(menu.Count(222, kButtonTop + row * kButtonStep + 16, 244, kButtonTop + row * kButtonStep + 40, Amber),
                  0)
            << "no padlock on menu button " << row;
    }
}

} // namespace
