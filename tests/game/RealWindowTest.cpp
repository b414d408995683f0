// The game program in a real window on an X server of the test's own (Xvfb,
// no window manager), played with real X input events from xdotool as a new
// player plays it: Escape past the logos, the name typed into the new-player
// dialog and taken with its button, Play Story, the story intro passed with
// Space and agreed to, level 1 on the map, the zone intro passed, the level
// start window closed with Enter, the level's Menu button, Quit to the main
// menu and Quit there. The window opens at 800 x 600 and the program ends
// with status 0. The paused level, a still picture the game no longer
// presents by itself, is covered by another window and uncovered: the
// window shows it again.
//
// Every stage is waited for on the X screen itself: the window must show what
// the same program shows headless at that stage (a headless run of the same
// steps, at the same places, running beside it), on every pixel that stands
// still there. The places clicked come from the game's own data (window.ini,
// intro.ini, the resource script's sprite sizes, the map layout). The
// window's picture at each stage is kept in artefacts/xwindow.
#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "LevelRunSupport.h"
#include "PngShot.h"
#include "ProgramRun.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "WindowPlayer.h"
#include "XServer.h"
#include "app/Globals.h"
#include "app/IniRegistry.h"
#include "app/Settings.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "records/GameData.h"
#include "records/SaveData.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const int kScreenW = 1024, kScreenH = 768; // the X screen, larger than the window
const int kW = 800, kH = 600;              // the game's picture and its window
const char* const kName = "Rowan Ash";     // typed with a capital, a space and a capital: shift and space as real keys
const int kStageLimit = 90;                 // seconds for a stage to show (a busy machine)

struct Point {
    float x = 0, y = 0;
};
struct Rect {
    int x = 0, y = 0, w = kW, h = kH;
    bool Whole() const { return x == 0 && y == 0 && w == kW && h == kH; }
    Point Centre() const { return {x + w / 2.0f, y + h / 2.0f}; }
};

// Where the game puts what the player clicks, read as the game reads it: a
// window's corner, a control's place in it and its sprite's size.
struct Layout {
    Rect nameOk, playStory, agree, levelOne, levelMenu, levelQuit, menuQuit;
    Rect nameBox, nameDialog, startWindow; // the name dialog's edit box, the dialog, the level start window
    Rect menuOptions, fullScreenBox; // the main menu's Options, its dialog's full-screen box
    std::string why;
};

Layout ReadLayout()
{
    Layout l;
    HeadlessEngine eng;
    if (!eng.Ok() || !eng->Resource_AttachPack("game.paq")) {
        l.why = "the headless engine or game.paq did not start";
        return l;
    }
    HGE* saved = hge;
    hge = eng.Get();
    CIniRegistry& ini = g_Settings.Registry();
    ini.SetFilesForTest({});
    ini.Load("");
    auto res = std::make_unique<hgeResourceManager>("data/verdigrove.res");
    auto number = [&ini](const char* section, const char* key) {
        const CIniKey* k = ini.FindKey(section, key);
        return k ? k->fValue : 0.0f;
    };
    auto place = [&](const char* window, const char* key, Point* corner) {
        const CIniKey* k = ini.FindKey(window, key);
        float dx = 0, dy = 0;
        if (!k || std::sscanf(k->value.c_str(), "%f , %f", &dx, &dy) != 2)
            l.why += std::string(" [") + window + "] " + key + ";";
        corner->x = number(window, "x") + dx;
        corner->y = number(window, "y") + dy;
    };
    auto control = [&](const char* window, const char* key, const std::string& sprite) {
        Point p;
        place(window, key, &p);
        Rect r{int(p.x), int(p.y), 0, 0};
        if (hgeSprite* s = res->GetSprite(sprite.c_str())) {
            r.w = int(s->GetWidth());
            r.h = int(s->GetHeight());
        } else {
            l.why += " sprite " + sprite + ";";
        }
        return r;
    };
    l.nameOk = control("Window.GetName", "Button.OK", "sprButton.Done");
    l.playStory = control("Window.MainScreen", "Button.MM.PlayStory", "sprButton.MM.PlayStory");
    l.menuQuit = control("Window.MainScreen", "Button.MM.Quit", "sprButton.MM.Quit");
    l.agree = control("Intro.GameIntro", "Button.IAgree", "sprButton.IAgree");
    l.levelMenu = control("Gameplay.ControlPanel", "Gameplay.ControlPanel.Button.Menu",
                         "sprGameplay.ControlPanel.Button.Menu");
    l.levelQuit = control("Window.Options", "Button.Quit", "sprButton.Quit");
    l.nameDialog = control("Window.GetName", "Window.Background.Small", "sprWindow.Background.Small");
    l.startWindow = control("Window.StartLevel", "Window.Background.Large", "sprWindow.Background.Large");
    l.menuOptions = control("Window.MainScreen", "Button.MM.Options", "sprButton.MM.Options");
    l.fullScreenBox = control("Window.Options", "CheckBox.FullScreen", "sprCheckbox");
    Point box;
    place("Window.GetName", "Window.Input.Name", &box);
    l.nameBox = {int(box.x), int(box.y), int(number("Window.Input.Name", "w")), int(number("Window.Input.Name", "h"))};

    // The map layout gives the level buttons' top-left corners.
    auto data = std::make_unique<CGameData>();
    if (!data->Load((std::string(VG_BIN_DIR) + "/../stage/data/gamedata.dat").c_str()) || data->LevelCount() < 1)
        l.why += " gamedata.dat;";
    const int w = int(number("Window.Map.FieldButton", "w")), h = int(number("Window.Map.FieldButton", "h"));
    l.levelOne = {int(number("Window.Map", "x") + data->Map()->buttonX[0]),
                  int(number("Window.Map", "y") + data->Map()->buttonY[0]), w, h};

    res.reset();
    ini.UnloadAll();
    ini.SetFilesForTest({});
    hge->Resource_RemovePack("game.paq");
    hge = saved;
    return l;
}

// One stage of the way: what is pressed again and again until it shows (to
// pass logos and intros), what the player does once it shows, and the parts
// of the picture that must agree closely (the control clicked, the typed
// name, a dialog that must be there or gone).
struct Stage {
    const char* name;
    const char* repeatKey = nullptr; // script key name; the X key name below
    const char* repeatXKey = nullptr;
    double settle = 1;               // seconds the headless run waits before its pictures
    enum { CLICK, TYPE, KEY } act = CLICK;
    Rect at;                         // CLICK: the control
    const char* text = nullptr;      // TYPE: the text; KEY: script key name
    const char* xKey = nullptr;      // KEY: X key name
    std::vector<Rect> parts;         // shown as headless, besides the control clicked
    std::vector<Rect> changed;       // nearer this stage's pictures than the last stage's (moving scenery behind)
    bool exposed = false;            // then covered by another window and uncovered: shown again
    // Clouds of its own drift over the screen in each run, from a seed of the
    // clock: the control clicked may lie under a cloud in one picture and not
    // in the other. The whole picture must agree, and the window waits as
    // long as the headless run does before it is taken as shown.
    bool cloudy = false;
};

std::vector<Stage> Stages(const Layout& l)
{
    const Rect none{0, 0, 0, 0};
    return {
        {"menu", "Escape", "Escape", 2, Stage::TYPE, none, kName, nullptr, {l.nameBox}, {}},
        {"name_typed", nullptr, nullptr, 1, Stage::CLICK, l.nameOk, nullptr, nullptr, {l.nameBox}, {}},
        // The name dialog is gone.
        {"menu_welcome", nullptr, nullptr, 1.5, Stage::CLICK, l.playStory, nullptr, nullptr, {}, {l.nameDialog}},
        {"story_intro", "Space", "space", 3, Stage::CLICK, l.agree, nullptr, nullptr, {}, {}},
        {"map", nullptr, nullptr, 4, Stage::CLICK, l.levelOne, nullptr, nullptr, {}, {}, false, true},
        {"level_start", "Space", "space", 5, Stage::KEY, none, "Enter", "Return", {l.startWindow}, {}},
        {"level", nullptr, nullptr, 3, Stage::CLICK, l.levelMenu, nullptr, nullptr, {}, {}},
        {"level_menu", nullptr, nullptr, 1.5, Stage::CLICK, l.levelQuit, nullptr, nullptr, {}, {}, true},
        {"back_at_menu", nullptr, nullptr, 3, Stage::CLICK, l.menuQuit, nullptr, nullptr, {}, {}},
    };
}

std::string Num(float v)
{
    std::ostringstream o;
    o << int(v);
    return o.str();
}

const int kRefShots = 4;
std::string RefName(const Stage& st, int k) { return std::string(st.name) + "_" + std::to_string(k); }

// The headless run's script: the same steps, pictures of each stage 0.6 s
// apart (what stands still in them is what the window must show).
std::vector<std::string> Script(const std::vector<Stage>& stages)
{
    std::vector<std::string> s;
    for (const Stage& st : stages) {
        for (int i = 0; st.repeatKey && i < 8; i++) {
            s.push_back(std::string("key ") + st.repeatKey);
            s.push_back("wait 0.5");
        }
        s.push_back("wait " + std::to_string(st.settle));
        for (int k = 0; k < kRefShots; k++) {
            if (k)
                s.push_back("wait 0.6");
            s.push_back("shot " + RefName(st, k));
        }
        if (st.act == Stage::CLICK)
            s.push_back("click " + Num(st.at.Centre().x) + " " + Num(st.at.Centre().y));
        else if (st.act == Stage::TYPE)
            s.push_back(std::string("type ") + st.text);
        else
            s.push_back(std::string("key ") + st.text);
    }
    s.push_back("wait 5");
    s.push_back("quit"); // only reached when the last click did not end the game
    return s;
}

using Frame = std::vector<uint32_t>; // 800 x 600, 0xRRGGBB

bool LoadPng(const std::string& path, Frame* out)
{
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw)
        return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s)
        return false;
    const bool ok = s->w == kW && s->h == kH;
    if (ok) {
        out->resize(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kW; ++x)
                (*out)[size_t(y) * kW + x] = row[x] & 0xFFFFFF;
        }
    }
    SDL_FreeSurface(s);
    return ok;
}

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

// The share of the region's still pixels (the same in every reference
// picture) that the window shows as the references do; 1 when nothing in
// the region stands still. A whole picture with less than a third standing
// still cannot be told: 0.
double Agreement(const Frame& window, const std::vector<Frame>& refs, const Rect& r)
{
    size_t still = 0, same = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const size_t i = size_t(y) * kW + x;
            bool moves = false;
            for (size_t k = 1; k < refs.size() && !moves; ++k)
                moves = !Near(refs[0][i], refs[k][i], 4);
            if (moves)
                continue;
            ++still;
            if (Near(window[i], refs[0][i], 12))
                ++same;
        }
    if (r.Whole() && still < size_t(kW) * kH / 3)
        return 0;
    return still < 50 ? 1 : double(same) / double(still);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool WriteFrame(const std::string& path, const Frame& f)
{
    std::vector<DWORD> argb(f.size());
    for (size_t i = 0; i < f.size(); ++i)
        argb[i] = 0xFF000000 | f[i];
    return WritePngShot(path, kW, kH, argb);
}

// The game as a child process, ended at the end of the test if still there.
struct Child {
    pid_t pid = -1;
    int status = -1; // exit status once it ended by itself
    bool Running()
    {
        if (pid <= 0)
            return false;
        int w = 0;
        if (waitpid(pid, &w, WNOHANG) != pid)
            return true;
        status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
        pid = -1;
        return false;
    }
    ~Child() { Stop(pid); }
};

// A new player in a real window: the game as a child process on the X
// server, with a headless run of the same stages beside it whose pictures
// each stage of the window must show. Stages plays a list of stages with
// real X input (Play); the window's picture of each stage goes to the
// artefacts.
struct NewPlayerInAWindow {
    XServer& x;
    const std::string xdo;
    const std::string artefacts;
    TempFolder refUser, refShots, user, errors;
    ProgramRun ref;
    std::future<ProgramResult> refDone;
    Child game;
    std::string window;
    int wx = 0, wy = 0;        // the window's place on the screen
    std::vector<Frame> before; // the last stage's pictures
    int played = 0;

    NewPlayerInAWindow(XServer& server, const std::vector<Stage>& stages, const std::string& folder)
        : x(server), xdo("env DISPLAY=" + server.Display() + " xdotool "), artefacts(folder) {
        std::filesystem::remove_all(artefacts);
        std::filesystem::create_directories(artefacts);
        // The headless run of the same steps, beside the real one.
        WriteLines(refShots.File("script.txt"), Script(stages));
        ref.args = {"--headless", "--dt",          "0.0333333",  "--script",    refShots.File("script.txt"),
                    "--shots",    refShots.Path(), "--user-dir", refUser.Path()};
        ref.timeLimit = 300;
        refDone = std::async(std::launch::async, [this] { return RunProgram(ref); });
    }

    std::string GameErrors() {
        return "\nthe game's standard error:\n" + ReadFileText(errors.File("stderr.txt")) + "\nits log:\n" +
               ReadFileText(user.File("verdigrove.log"));
    }

    // The real run: a player who plays in a window, its window found.
    void Start() {
        WriteFileText(user.File("settings.ini"), "[Settings]\nFullscreen=0\n");
        game.pid = Spawn({"env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "DISPLAY=" + x.Display(),
                          "SDL_AUDIODRIVER=dummy", GameProgramPath(), "--trace", "--user-dir", user.Path()},
                         -1, errors.File("stderr.txt"));
        ASSERT_GT(game.pid, 0);
        // Its window, as soon as it is mapped.
        for (auto end = Clock::now() + std::chrono::seconds(60);
             window.empty() && Clock::now() < end && game.Running();) {
            std::istringstream ids(Shell(xdo + "search --onlyvisible --pid " + std::to_string(game.pid)));
            std::string id;
            if (ids >> id && id.find_first_not_of("0123456789") == std::string::npos)
                window = id;
            else
                Sleep(0.1);
        }
        ASSERT_FALSE(window.empty()) << "no window of the game showed" << GameErrors();
        std::map<std::string, int> geometry;
        {
            std::istringstream lines(Shell(xdo + "getwindowgeometry --shell " + window));
            std::string line;
            while (std::getline(lines, line))
                if (size_t eq = line.find('='); eq != std::string::npos)
                    geometry[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        }
        EXPECT_EQ(geometry["WIDTH"], kW);
        EXPECT_EQ(geometry["HEIGHT"], kH);
        wx = geometry["X"];
        wy = geometry["Y"];
        ASSERT_TRUE(wx >= 0 && wy >= 0 && wx + kW <= kScreenW && wy + kH <= kScreenH)
            << "the window is not all on the screen: " << wx << "," << wy;
        // Where the headless run's pointer starts; over the window, so that the
        // keys go to it (no window manager: the focus follows the pointer).
        Shell(xdo + "mousemove --window " + window + " 0 0");
    }

    // The window's picture now.
    bool Grab(Frame* f) {
        Frame screen;
        if (!x.Grab(&screen))
            return false;
        f->resize(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int xx = 0; xx < kW; ++xx)
                (*f)[size_t(y) * kW + xx] = screen[size_t(wy + y) * kScreenW + wx + xx];
        return true;
    }

    // A click of the real pointer at a place of the game's picture, the
    // button held down a tenth of a second as a person's finger holds it.
    void Click(float px, float py) {
        Shell(xdo + "mousemove --window " + window + " " + Num(px) + " " + Num(py) +
              " sleep 0.1 mousedown 1 sleep 0.1 mouseup 1");
    }

    void Play(const std::vector<Stage>& stages) {
        for (const Stage& st : stages) {
            ++played;
            char numbered[64];
            std::snprintf(numbered, sizeof numbered, "%02d_%s.png", played, st.name);
            const std::string shot = artefacts + "/" + numbered;

            // The window, until it shows the stage and holds still; meanwhile the
            // key that passes what comes before is pressed every half second, and
            // the headless run's pictures of the stage are read once it has them.
            std::vector<Frame> refs;
            Frame f, last;
            double whole = 0, part = 1;
            bool reached = false, matchedBefore = false;
            auto nextKey = Clock::now();
            const auto begun = Clock::now();
            auto end = Clock::now() + std::chrono::seconds(240);
            while (Clock::now() < end) {
                ASSERT_TRUE(game.Running())
                    << "the game ended before " << st.name << " (status " << game.status << ")" << GameErrors();
                if (st.repeatXKey && Clock::now() >= nextKey) {
                    Shell(xdo + "key " + st.repeatXKey);
                    nextKey = Clock::now() + std::chrono::milliseconds(500);
                }
                if (refs.empty()) {
                    const bool refEnded = refDone.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                    std::vector<Frame> r(kRefShots);
                    bool all = true;
                    for (int k = 0; k < kRefShots && all; k++)
                        all = LoadPng(refShots.File(RefName(st, k) + ".png"), &r[k]);
                    if (!all) {
                        ASSERT_FALSE(refEnded)
                            << "the headless run " << HowItEnded(ref, refDone.get()) << " before " << st.name;
                        Sleep(0.1);
                        continue;
                    }
                    refs = std::move(r);
                    end = Clock::now() + std::chrono::seconds(kStageLimit);
                }
                if (!Grab(&f)) {
                    Sleep(0.05);
                    continue;
                }
                whole = Agreement(f, refs, Rect{});
                part = 1;
                std::vector<Rect> parts = st.parts;
                if (st.act == Stage::CLICK && !st.cloudy) parts.push_back(st.at);
                for (const Rect& r : parts) part = std::min(part, Agreement(f, refs, r));
                for (const Rect& r : st.changed)
                    part = std::min(part, Agreement(f, refs, r) >= Agreement(f, before, r) + 0.3 ? 1.0 : 0.0);
                const bool settled = !st.cloudy || Clock::now() - begun >= std::chrono::duration<double>(st.settle);
                const bool matches = whole >= 0.9 && part >= 0.98 && settled;
                // Still: two matching pictures in a row that agree with each other
                // (no fade half done).
                if (matches && matchedBefore && Agreement(f, {last}, Rect{}) >= 0.99) {
                    reached = true;
                    break;
                }
                matchedBefore = matches;
                last = f;
                Sleep(0.15);
            }
            WriteFrame(shot, f);
            before = refs;
            if (refs.empty()) {
                const bool refEnded = refDone.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                FAIL() << "the headless run shows no " << st.name << " within 240 s"
                       << (refEnded ? "; it " + HowItEnded(ref, refDone.get()) : std::string("; it is still running"));
            }
            ASSERT_TRUE(reached) << "the window did not show " << st.name << " within " << kStageLimit
                                 << " s: agreement with the headless picture " << whole << " (the part " << part
                                 << "); the window's last picture is " << shot << GameErrors();

            if (st.exposed) {
                // Another window over the middle of the game's, then gone.
                const pid_t cover =
                    Spawn({"env", "DISPLAY=" + x.Display(), "xmessage", "-geometry",
                           "500x300+" + std::to_string(wx + 150) + "+" + std::to_string(wy + 150), "covering"});
                ASSERT_GT(cover, 0);
                bool covered = false;
                for (auto stop = Clock::now() + std::chrono::seconds(20); !covered && Clock::now() < stop;) {
                    Sleep(0.1);
                    covered = Grab(&f) && Agreement(f, refs, Rect{}) < 0.9;
                }
                Stop(cover);
                ASSERT_TRUE(covered) << "the covering window never showed over " << st.name;
                bool again = false;
                for (auto stop = Clock::now() + std::chrono::seconds(kStageLimit); !again && Clock::now() < stop;) {
                    Sleep(0.15);
                    again = Grab(&f) && Agreement(f, refs, Rect{}) >= 0.9 && Agreement(f, refs, st.at) >= 0.98;
                }
                std::snprintf(numbered, sizeof numbered, "%02d_%s_uncovered.png", played, st.name);
                WriteFrame(artefacts + "/" + numbered, f);
                ASSERT_TRUE(again) << "uncovered, the window does not show " << st.name << " again: agreement "
                                   << Agreement(f, refs, Rect{}) << "; its picture is " << artefacts << "/" << numbered
                                   << GameErrors();
            }

            // The player's move.
            if (st.act == Stage::CLICK)
                Click(st.at.Centre().x, st.at.Centre().y);
            else if (st.act == Stage::TYPE)
                Shell(xdo + "type '" + st.text + "'");
            else
                Shell(xdo + "key " + st.xKey);
        }
    }
};

TEST(RealWindow, ANewPlayerReachesLevelOneWithRealInputAndQuitsThroughTheMenu) {
    XServer x(false, kScreenW, kScreenH);
    if (x.ServerMissing()) GTEST_SKIP() << "no X server can run here: " << x.Why();
    ASSERT_TRUE(x.Ok()) << x.Why();
    ASSERT_NE(Shell("env DISPLAY=" + x.Display() + " xdotool version").find("xdotool"), std::string::npos)
        << "xdotool is missing (./scripts/deps.sh installs it)";

    const Layout layout = ReadLayout();
    ASSERT_TRUE(layout.why.empty()) << "not found in the game's data:" << layout.why;
    const std::vector<Stage> stages = Stages(layout);
    NewPlayerInAWindow run(x, stages, std::string(VG_BIN_DIR) + "/../artefacts/xwindow");
    run.Start();
    ASSERT_FALSE(HasFatalFailure());
    run.Play(stages);
    ASSERT_FALSE(HasFatalFailure());
    Child& game = run.game;
    TempFolder& user = run.user;
    auto gameErrors = [&run] { return run.GameErrors(); };

    // Quit in the main menu ends the program.
    for (auto end = Clock::now() + std::chrono::seconds(60); game.Running() && Clock::now() < end;)
        Sleep(0.05);
    ASSERT_FALSE(game.Running()) << "the game is still running after Quit" << gameErrors();
    EXPECT_EQ(game.status, 0) << gameErrors();

    // What the player left: the typed name in the players' file, the game
    // saved, a log of a real window and no missing resources.
    EXPECT_NE(ReadFileText(user.File("profiles.dat")).find(kName), std::string::npos)
        << "the players' file holds the typed name";
    EXPECT_TRUE(std::filesystem::exists(user.File("player1/save.dat")));
    const std::string log = ReadFileText(user.File("verdigrove.log"));
    EXPECT_NE(log.find("engine started: video x11"), std::string::npos) << log;
    EXPECT_EQ(MissingLookups(user.Path()), "");

    const ProgramResult r = run.refDone.get();
    EXPECT_EQ(r.status, 0) << "the headless run " << HowItEnded(run.ref, r);
}

// How the game on a level is made to end: its window taken away by another
// client (xdotool windowclose destroys it, which no window manager's close
// does), after being unmapped, while another window has the focus (the game
// waits for events then), after the window manager quit; or a signal to end,
// also while the window is unmapped.
struct CloseRow {
    const char* name;
    bool windowManager;
    enum How {
        CLOSE,
        UNMAP_THEN_CLOSE,
        UNFOCUSED_THEN_CLOSE,
        MANAGER_GONE_THEN_CLOSE,
        SIGNAL,
        UNMAPPED_THEN_SIGNAL
    } how;
    int signal = 0;
};

void PrintTo(const CloseRow& row, std::ostream* out) { *out << row.name; }

class CloseOnX : public ::testing::TestWithParam<CloseRow> {};

// The game ends as if its window had been closed: with status 0, at once
// (not waiting for ever for a window that is gone, nor ended by an X error
// with status 1), and with the level saved as leaving it saves it.
TEST_P(CloseOnX, TheGameOnALevelEndsAsForACloseAndSavesTheLevel) {
    const CloseRow& row = GetParam();
    XServer x(row.windowManager, kScreenW, kScreenH);
    if (x.ServerMissing())
        GTEST_SKIP() << "no X server can run here: " << x.Why();
    ASSERT_TRUE(x.Ok()) << x.Why();
    const std::string xdo = "env DISPLAY=" + x.Display() + " xdotool ";

    // A player whose story has reached level 2 goes there by script (the map,
    // the level's start window), a picture of it, then plays on.
    TempFolder user, shots, errors;
    realgame::WriteStoryPlayer(user.Path(), 2, false);
    WriteFileText(user.File("settings.ini"), "[Settings]\nFullscreen=0\n");
    std::vector<std::string> script;
    {
        CDataPlaces places;
        const CPlace playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        const CPlace levelTwo = places.MapLevel(2);
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
        script = {"wait 0.3", "key Escape", "wait 0.2", "key Escape",     "wait 0.2", "key Escape",
                  "wait 0.2", "key Escape", "wait 3",   Click(playStory), "wait 4",   Click(levelTwo),
                  "wait 4",   "key Enter",  "wait 3",   "shot in_level",  "wait 1000"};
    }
    WriteLines(shots.File("script.txt"), script);
    Child game;
    game.pid = Spawn({"env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "DISPLAY=" + x.Display(),
                      "SDL_AUDIODRIVER=dummy", GameProgramPath(), "--trace", "--script", shots.File("script.txt"),
                      "--shots", shots.Path(), "--user-dir", user.Path()},
                     -1, errors.File("stderr.txt"));
    ASSERT_GT(game.pid, 0);
    auto gameErrors = [&] {
        return "\nthe game's standard error:\n" + ReadFileText(errors.File("stderr.txt"));
    };
    for (auto end = Clock::now() + std::chrono::seconds(240);
         !std::filesystem::exists(shots.File("in_level.png")) && Clock::now() < end && game.Running();)
        Sleep(0.2);
    ASSERT_TRUE(std::filesystem::exists(shots.File("in_level.png"))) << "level 2 was not reached" << gameErrors();
    Sleep(1);

    std::istringstream ids(Shell(xdo + "search --onlyvisible --pid " + std::to_string(game.pid)));
    std::string window;
    ASSERT_TRUE(ids >> window && window.find_first_not_of("0123456789") == std::string::npos)
        << "no window of the game" << gameErrors();
    Child thief; // the window that takes the focus
    switch (row.how) {
    case CloseRow::UNMAP_THEN_CLOSE:
    case CloseRow::UNMAPPED_THEN_SIGNAL:
        Shell(xdo + "windowunmap --sync " + window);
        Sleep(1);
        break;
    case CloseRow::UNFOCUSED_THEN_CLOSE: {
        // Another window, away from the game's, takes the focus.
        thief.pid = Spawn(
            {"env", "DISPLAY=" + x.Display(), "xmessage", "-name", "focusthief", "-geometry", "200x80+0+0", "focus"});
        ASSERT_GT(thief.pid, 0);
        std::string other;
        for (auto end = Clock::now() + std::chrono::seconds(20); other.empty() && Clock::now() < end;) {
            std::istringstream found(Shell(xdo + "search --onlyvisible --classname focusthief"));
            if (!(found >> other) || other.find_first_not_of("0123456789") != std::string::npos) {
                other.clear();
                Sleep(0.1);
            }
        }
        ASSERT_FALSE(other.empty()) << "the other window never showed";
        Shell(xdo + (row.windowManager ? "windowactivate --sync " : "windowfocus --sync ") + other);
        Sleep(1);
        break;
    }
    case CloseRow::MANAGER_GONE_THEN_CLOSE:
        x.StopWindowManager();
        Sleep(1);
        break;
    default:
        break;
    }
    const bool bySignal = row.how == CloseRow::SIGNAL || row.how == CloseRow::UNMAPPED_THEN_SIGNAL;
    const auto asked = Clock::now();
    if (bySignal)
        kill(game.pid, row.signal);
    else
        Shell(xdo + "windowclose " + window);
    for (auto end = Clock::now() + std::chrono::seconds(60); game.Running() && Clock::now() < end;)
        Sleep(0.05);
    const double took = std::chrono::duration<double>(Clock::now() - asked).count();
    ASSERT_FALSE(game.Running()) << "the game runs on, " << took << " s after the end was asked" << gameErrors();
    EXPECT_EQ(game.status, 0) << "ended " << took << " s after the end was asked" << gameErrors();
    const std::string log = ReadFileText(user.File("verdigrove.log"));
    const std::string said = !bySignal               ? "the X server took the window away; ending as for a close"
                             : row.signal == SIGTERM ? "SIGTERM: ending as for a close"
                             : row.signal == SIGHUP  ? "SIGHUP: ending as for a close"
                                                     : "SIGINT: ending as for a close";
    EXPECT_NE(log.find(said), std::string::npos) << log;

    // The level was saved as leaving it saves it: played, with its clock.
    auto save = std::make_unique<CSaveData>();
    ASSERT_TRUE(save->Load(user.File("player1/save.dat").c_str())) << gameErrors();
    EXPECT_GT(save->storyLevels[1].elapsed, 0.01f) << "the time played on level 2";
    EXPECT_EQ(save->progress.storyLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(
    RealWindow, CloseOnX,
    ::testing::Values(CloseRow{"close", false, CloseRow::CLOSE},
                      CloseRow{"unmap_then_close", false, CloseRow::UNMAP_THEN_CLOSE},
                      CloseRow{"unfocused_then_close", false, CloseRow::UNFOCUSED_THEN_CLOSE},
                      CloseRow{"sigterm", false, CloseRow::SIGNAL, SIGTERM},
                      CloseRow{"sighup", false, CloseRow::SIGNAL, SIGHUP},
                      CloseRow{"sigint", false, CloseRow::SIGNAL, SIGINT},
                      CloseRow{"unmapped_then_sigterm", false, CloseRow::UNMAPPED_THEN_SIGNAL, SIGTERM},
                      CloseRow{"window_manager_close", true, CloseRow::CLOSE},
                      CloseRow{"window_manager_unmap_then_close", true, CloseRow::UNMAP_THEN_CLOSE},
                      CloseRow{"window_manager_unfocused_then_close", true, CloseRow::UNFOCUSED_THEN_CLOSE},
                      CloseRow{"window_manager_gone_then_close", true, CloseRow::MANAGER_GONE_THEN_CLOSE},
                      CloseRow{"window_manager_sigterm", true, CloseRow::SIGNAL, SIGTERM},
                      CloseRow{"window_manager_unmapped_then_sighup", true, CloseRow::UNMAPPED_THEN_SIGNAL, SIGHUP}),
    [](const ::testing::TestParamInfo<CloseRow>& info) { return std::string(info.param.name); });

// One row of the cursor test: the X screen, whether a window manager runs,
// and whether the player starts in full screen (as a new player does).
struct CursorRow {
    const char* name;
    int screenW, screenH;
    bool windowManager, startFullScreen;
    // How long the box's button is held (0: pressed and released at once).
    // The box changes the window as the button goes down; the release
    // comes once the window has changed.
    double hold = 0;
};

void CursorStaysUnderAStillPointer(const CursorRow& row) {
    const int sw = row.screenW, sh = row.screenH;
    XServer x(row.windowManager, sw, sh);
    if (x.ServerMissing())
        GTEST_SKIP() << "no X server can run here: " << x.Why();
    ASSERT_TRUE(x.Ok()) << x.Why();
    const std::string xdo = "env DISPLAY=" + x.Display() + " xdotool ";
    const Layout layout = ReadLayout();
    ASSERT_TRUE(layout.why.empty()) << "not found in the game's data:" << layout.why;

    // A player to the main menu's options by script; the rest by real input.
    TempFolder user, shots, errors;
    realgame::WriteStoryPlayer(user.Path(), 1);
    WriteFileText(user.File("settings.ini"),
                  std::string("[Settings]\nFullscreen=") + (row.startFullScreen ? "1" : "0") + "\n");
    WriteLines(shots.File("script.txt"),
               {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
                "wait 4", "click " + Num(layout.menuOptions.Centre().x) + " " + Num(layout.menuOptions.Centre().y),
                "wait 1.5", "shot options", "wait 1000"});
    Child game;
    game.pid = Spawn({"env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "DISPLAY=" + x.Display(),
                      "SDL_AUDIODRIVER=dummy", GameProgramPath(), "--script", shots.File("script.txt"), "--shots",
                      shots.Path(), "--user-dir", user.Path()},
                     -1, errors.File("stderr.txt"));
    ASSERT_GT(game.pid, 0);
    for (auto end = Clock::now() + std::chrono::seconds(240);
         !std::filesystem::exists(shots.File("options.png")) && Clock::now() < end && game.Running();)
        Sleep(0.2);
    ASSERT_TRUE(std::filesystem::exists(shots.File("options.png"))) << ReadFileText(errors.File("stderr.txt"));
    std::istringstream ids(Shell(xdo + "search --onlyvisible --pid " + std::to_string(game.pid)));
    std::string window;
    ASSERT_TRUE(ids >> window) << "no window of the game";

    // Where the picture lies on the screen now: the window's drawing area,
    // or the whole screen with the picture scaled to fit, its shape kept.
    auto picture = [&](bool fullScreen, float* ox, float* oy, float* scale) {
        if (fullScreen) {
            *scale = std::min(float(sw) / kW, float(sh) / kH);
            *ox = (sw - kW * *scale) / 2;
            *oy = (sh - kH * *scale) / 2;
            return;
        }
        // xwininfo, not xdotool: under a window manager xdotool counts the
        // frame's border twice.
        const std::string info = Shell("env DISPLAY=" + x.Display() + " xwininfo -id " + window);
        const size_t ax = info.find("Absolute upper-left X:"), ay = info.find("Absolute upper-left Y:");
        *ox = ax == std::string::npos ? 0 : float(std::atoi(info.c_str() + ax + 22));
        *oy = ay == std::string::npos ? 0 : float(std::atoi(info.c_str() + ay + 22));
        *scale = 1;
    };
    const std::string artefacts = std::string(VG_BIN_DIR) + "/../artefacts/xwindow_fullscreen/" + row.name;
    std::filesystem::create_directories(artefacts);
    bool fullScreen = row.startFullScreen;
    for (int change = 0; change < 2; ++change) {
        const char* what = fullScreen ? "window" : "full_screen";
        // The click on the box, with the pointer where the picture has it now.
        float ox, oy, scale;
        picture(fullScreen, &ox, &oy, &scale);
        const Point box = layout.fullScreenBox.Centre();
        Shell(xdo + "mousemove " + Num(ox + box.x * scale) + " " + Num(oy + box.y * scale) + " sleep 0.3 " +
              (row.hold > 0 ? "mousedown 1 sleep " + std::to_string(row.hold) + " mouseup 1" : "click 1"));
        fullScreen = !fullScreen;
        picture(fullScreen, &ox, &oy, &scale);
        Sleep(3); // the switch done, the pointer still

        std::vector<uint32_t> still, away;
        ASSERT_TRUE(x.Grab(&still));
        std::istringstream loc(Shell(xdo + "getmouselocation --shell"));
        std::map<std::string, int> at;
        for (std::string line; std::getline(loc, line);)
            if (size_t eq = line.find('='); eq != std::string::npos) at[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        Shell(xdo + "mousemove " + std::to_string(sw - 8) + " " + std::to_string(sh - 8));
        Sleep(1.5);
        ASSERT_TRUE(x.Grab(&away));
        // And back where it stood: what the cursor covers is the same in
        // both pictures of the pointer there, while the menu's drifting
        // clouds and fireflies have moved on.
        std::vector<uint32_t> back;
        Shell(xdo + "mousemove " + std::to_string(at["X"]) + " " + std::to_string(at["Y"]));
        Sleep(1.5);
        ASSERT_TRUE(x.Grab(&back));
        std::vector<DWORD> keep(size_t(sw) * sh);
        for (size_t i = 0; i < keep.size(); ++i)
            keep[i] = 0xFF000000 | still[i];
        WritePngShot(artefacts + "/" + what + ".png", sw, sh, keep);

        // The cursor: the densest patch near the pointer of what differs
        // once the pointer is away and comes back as it was with the pointer
        // back (a drifting cloud or a firefly changes in both), and the
        // arrow's tip the top-left-most pixel of that shape. A cursor drawn
        // elsewhere leaves no such patch here: where it stood, the picture
        // with the pointer back differs too.
        const int reach = 64, patch = 9;
        auto differs = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= sw || py >= sh) return false;
            const size_t i = size_t(py) * sw + px;
            return !Near(still[i], away[i], 24) && Near(still[i], back[i], 8);
        };
        int best = 0, denseX = 0, denseY = 0;
        for (int y = at["Y"] - reach; y < at["Y"] + reach; ++y)
            for (int xx = at["X"] - reach; xx < at["X"] + reach; ++xx) {
                int n = 0;
                for (int dy = 0; dy < patch; ++dy)
                    for (int dx = 0; dx < patch; ++dx)
                        n += differs(xx + dx, y + dy) ? 1 : 0;
                if (n > best) {
                    best = n;
                    denseX = xx;
                    denseY = y;
                }
            }
        int tipX = -1, tipY = -1;
        for (int y = denseY - 24; y < denseY + patch && tipX < 0; ++y)
            for (int xx = denseX - 24; xx < denseX + patch; ++xx)
                if (differs(xx, y)) {
                    tipX = xx;
                    tipY = y;
                    break;
                }
        EXPECT_GT(best, patch * patch / 2) << what << ": no cursor drawn near the pointer at " << at["X"] << ","
                                           << at["Y"];
        EXPECT_NEAR(tipX, at["X"], 4 * scale) << what << ": the cursor's tip and the pointer";
        EXPECT_NEAR(tipY, at["Y"], 4 * scale) << what << ": the cursor's tip and the pointer";
    }
}

// Full screen and back from the options dialog, clicked with the real
// pointer, which then stands still: the game draws its cursor under the
// pointer at once, where the picture now puts it, not where it was before the
// window changed. Where the cursor is drawn is read off the X screen: what
// changes around the pointer when it leaves and comes back as it was when it
// returns is the cursor (the menu's clouds and fireflies drift on meanwhile).
// A screen of another shape than the picture's has bars beside it in full
// screen, and a player starts there. A button held for a second (as a
// person may) is released long after the window changed: the release must
// not move the cursor.
void PrintTo(const CursorRow& row, std::ostream* out) { *out << row.name; }

class CursorOnX : public ::testing::TestWithParam<CursorRow> {};

TEST_P(CursorOnX, TheCursorStaysUnderAStillPointerWhenTheWindowGoesFullScreenAndBack) {
    CursorStaysUnderAStillPointer(GetParam());
}

INSTANTIATE_TEST_SUITE_P(RealWindow, CursorOnX,
                         ::testing::Values(CursorRow{"window_first", kScreenW, kScreenH, false, false},
                                           CursorRow{"wide_full_screen_first", 1920, 1080, false, true},
                                           CursorRow{"held_click", 1920, 1080, false, true, 1.0},
                                           CursorRow{"held_click_window_manager", 1920, 1080, true, true, 1.0}),
                         [](const ::testing::TestParamInfo<CursorRow>& info) { return std::string(info.param.name); });

// A new player plays level 1 in a real window with real X input through
// every hint of its course: up to the level as above, then each hint as it
// shows, answered with a click of the real pointer where it asks (its OK
// button, the control or the hole it points at; the game's trace says
// which, and when the hint closes), the ripe seed taken once it is ripe, the
// level left through its menu and the game through the main menu. Every
// hint must close at the first click, and the player's save keeps every
// hint of level 1 and the level's mark. The window's picture of every hint
// is kept in artefacts/xwindow_tutorial.
TEST(RealWindow, ANewPlayerFollowsEveryHintOfLevelOneWithRealInput) {
    XServer x(false, kScreenW, kScreenH);
    if (x.ServerMissing()) GTEST_SKIP() << "no X server can run here: " << x.Why();
    ASSERT_TRUE(x.Ok()) << x.Why();
    const Layout layout = ReadLayout();
    ASSERT_TRUE(layout.why.empty()) << "not found in the game's data:" << layout.why;
    // To the start of play: the stages up to the level start window's Enter.
    std::vector<Stage> stages = Stages(layout);
    while (!stages.empty() && std::string(stages.back().name) != "level_start") stages.pop_back();
    NewPlayerInAWindow run(x, stages, std::string(VG_BIN_DIR) + "/../artefacts/xwindow_tutorial");
    run.Start();
    ASSERT_FALSE(HasFatalFailure());
    run.Play(stages);
    ASSERT_FALSE(HasFatalFailure());

    // The hints, as the trace tells of them.
    struct Hint {
        int number = 0;
        float x = 0, y = 0;
        Clock::time_point shown;
        int clicks = 0;
    };
    std::vector<int> shownOrder;
    std::map<int, int> clicksOf;
    Hint open;   // on screen (number 0: none)
    Hint marker; // hint 10's marker, where the ripe seed is taken (number 0: none)
    bool courseDone = false;
    size_t readTo = 0;
    Clock::time_point lastClick = Clock::now(), markerClick = Clock::now();
    const auto end = Clock::now() + std::chrono::seconds(420);
    while (Clock::now() < end && run.game.Running()) {
        const std::string trace = ReadFileText(run.errors.File("stderr.txt"));
        size_t nl;
        while ((nl = trace.find('\n', readTo)) != std::string::npos) {
            const std::string line = trace.substr(readTo, nl - readTo);
            readTo = nl + 1;
            int n = 0, ax = 0, ay = 0;
            if (line.find("Tutorial -- hint ") != 0) {
                // not about a hint
            } else if (line.find(" closed") != std::string::npos) {
                std::sscanf(line.c_str(), "Tutorial -- hint %d", &n);
                if (open.number == n) {
                    clicksOf[n] = open.clicks;
                    if (n == 10) marker = open;
                    if (n == 11) marker = Hint{};
                    open = Hint{};
                }
            } else if (std::sscanf(line.c_str(), "Tutorial -- hint %d shows, answered by a click at %d,%d", &n, &ax,
                                   &ay) == 3) {
                open = Hint{n, float(ax), float(ay), Clock::now(), 0};
                shownOrder.push_back(n);
            } else {
                ADD_FAILURE() << "a hint without an answer: " << line;
            }
            if (line.find("Tutorial -- every hint of level 1 is seen") != std::string::npos) courseDone = true;
        }
        const double sinceShown = open.number ? std::chrono::duration<double>(Clock::now() - open.shown).count() : 0;
        const double sinceClick = std::chrono::duration<double>(Clock::now() - lastClick).count();
        // A person's pace: 1.5 to 2.5 s between one action and the next.
        const double pace = 1.5 + 0.25 * double(shownOrder.size() % 5);
        if (open.number && sinceShown > pace && sinceClick > pace && (open.clicks == 0 || sinceClick > 4)) {
            // Grown in and typed out: its picture, then the click it asks for
            // (again after a while, counted, should the first not answer it).
            if (open.clicks == 0) {
                Frame f;
                if (run.Grab(&f)) WriteFrame(run.artefacts + "/hint_" + std::to_string(open.number) + ".png", f);
            }
            run.Click(open.x, open.y);
            open.clicks++;
            lastClick = Clock::now();
        } else if (!open.number && marker.number && sinceClick > pace &&
                   std::chrono::duration<double>(Clock::now() - markerClick).count() > 2) {
            // The new seed, once ripe, is taken from its marker.
            run.Click(marker.x, marker.y);
            markerClick = lastClick = Clock::now();
        } else if (!open.number && courseDone && sinceClick > 3) {
            break;
        }
        Sleep(0.2);
    }
    std::string order;
    for (int n : shownOrder) order += std::to_string(n) + " ";
    EXPECT_TRUE(courseDone) << "the hints shown: " << order << run.GameErrors();
    for (const auto& [n, clicks] : clicksOf) EXPECT_EQ(clicks, 1) << "hint " << n << " closed at the first click";
    for (int n : {1, 2, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 32, 33})
        EXPECT_TRUE(clicksOf.count(n)) << "hint " << n << " was shown and answered; shown: " << order;

    // Out through the level's menu and the main menu's Quit.
    Shell(run.xdo + "key Escape");
    Sleep(2);
    run.Click(layout.levelQuit.Centre().x, layout.levelQuit.Centre().y);
    Sleep(4);
    run.Click(layout.menuQuit.Centre().x, layout.menuQuit.Centre().y);
    for (auto stop = Clock::now() + std::chrono::seconds(60); run.game.Running() && Clock::now() < stop;) Sleep(0.05);
    ASSERT_FALSE(run.game.Running()) << "the game is still running after Quit" << run.GameErrors();
    EXPECT_EQ(run.game.status, 0) << run.GameErrors();
    auto save = std::make_unique<CSaveData>();
    ASSERT_TRUE(save->Load(run.user.File("player1/save.dat").c_str()));
    for (int n : {1, 2, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 32, 33})
        EXPECT_TRUE(save->progress.tutorialShown[n]) << "hint " << n << " is marked seen in the save";
    EXPECT_EQ(save->progress.GetLevelMark(1), 1) << "level 1's course is marked done";
    run.refDone.get();
}

} // namespace

// A new player at a person's pace in a real window, with real X input
// (xdotool): the game in this test's own process, every action 1.5 to 2.5 s
// after the last, each click held a tenth of a second, and each chosen from
// what the screen shows then (xplay::CPerson). From the first start: the
// name, Play Story, the game intro, level 1 on the map, the zone intro, the
// start window, every hint of level 1's course answered where it points,
// and the level played on to its goal the way the level bot's paced player
// plays it, shears and all. Level 1 is won at the first try, every hint
// answered at the first click and none without a place to click. The
// window's picture of each hint is kept in artefacts/xwindow_person.
TEST(RealWindow, ANewPlayerAtAPersonsPaceWinsLevelOneAtTheFirstTry) {
    XServer x(false, kScreenW, kScreenH);
    if (x.ServerMissing()) GTEST_SKIP() << "no X server can run here: " << x.Why();
    ASSERT_TRUE(x.Ok()) << x.Why();
    TempFolder user;
    xplay::CPerson::Options options;
    options.shots = std::string(VG_BIN_DIR) + "/../artefacts/xwindow_person";
    std::filesystem::remove_all(options.shots);
    xplay::CPerson person(x, options);
    const int status = xplay::RunGameInWindow(
        x, user.Path(), [&](HGE*, int) { return person.Frame(); }, 540);
    EXPECT_EQ(status, 0) << person.Story();
    std::string order;
    for (int n : person.Hints()) order += std::to_string(n) + " ";
    EXPECT_TRUE(person.Won()) << "hints: " << order << "\n" << person.Story();
    EXPECT_FALSE(person.Lost());
    EXPECT_TRUE(person.Unanswerable().empty()) << "a hint with no place to click: " << person.Unanswerable().front();
    for (int n : {1, 2, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 32, 33})
        EXPECT_TRUE(person.HintClicks().count(n)) << "hint " << n << " shown; shown: " << order;
    for (const auto& [n, clicks] : person.HintClicks())
        EXPECT_EQ(clicks, 1) << "hint " << n << " answered at the first click";
    EXPECT_GE(person.ShortestGap(), 1.4) << person.Story();
    std::printf("level 1 won in %.1f of its %.0f hours (%.2f), %zu actions\n", double(person.HoursPlayed()),
                double(person.HoursLimit()), double(person.HoursPlayed() / std::max(1.0f, person.HoursLimit())),
                person.Actions().size());
    std::printf("%s", person.Story().c_str());
}
