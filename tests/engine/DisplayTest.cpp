// The real window on a real X server (Xvfb, with and without a window
// manager): full screen fills the display with the 800 x 600 picture scaled
// to fit, bars beside it, and the pointer maps back into 800 x 600; switching
// to a window and back keeps both right, also for a pointer that does not move
// while the window changes under it. A still picture comes back after the
// window was covered, hidden or moved, and a still window keeps to the
// display's rate. Also: with no display at all a run that asked for a window
// ends at once and says why.
#include "Engine.h"
#include "HeadlessEngine.h"
#include "XServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

const int kDisplayW = 1920, kDisplayH = 1080;
const DWORD kPicture = 0xFF20A060; // what the game draws: one colour over its whole 800 x 600
// How long a check waits for the X server and the window manager: only a
// hang waits that long, however busy the machine.
const Uint32 kWaitMs = 60000;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the picture's colour shows on the screen (its bounding box), and
// whether anything outside that box is other than black.
Box PictureOn(const std::vector<uint32_t>& px, bool* othersBlack)
{
    int x0 = kDisplayW, y0 = kDisplayH, x1 = -1, y1 = -1;
    for (int y = 0; y < kDisplayH; ++y)
        for (int x = 0; x < kDisplayW; ++x)
            if (px[size_t(y) * kDisplayW + x] == (kPicture & 0xFFFFFF)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Box b{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    *othersBlack = true;
    for (int y = 0; y < kDisplayH; y += 7)
        for (int x = 0; x < kDisplayW; x += 7)
            if ((x < b.x || x >= b.x + b.w || y < b.y || y >= b.y + b.h) && px[size_t(y) * kDisplayW + x] != 0)
                *othersBlack = false;
    return b;
}

struct Step {
    const char* what;
    bool windowed;
};

uint64_t Presented() { return CEngine::Instance()->PresentedFrames(); }

// An X server of the test's own, with a window manager when the parameter
// says so, and the engine made (not yet started) to open its window there;
// it runs frames while it has no focus.
class OnX : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_x = std::make_unique<XServer>(GetParam(), kDisplayW, kDisplayH);
        if (m_x->ServerMissing())
            GTEST_SKIP() << "no X server can run here: " << m_x->Why();
        ASSERT_TRUE(m_x->Ok()) << m_x->Why();
        setenv("DISPLAY", m_x->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        m_eng = std::make_unique<HeadlessEngine>(1.0f / 60, false);
        m_eng->Options().headless = false;
        m_eng->Options().videoDriver = "x11";
        (*m_eng)->System_SetStateBool(HGE_DONTSUSPEND, true);
    }
    void TearDown() override
    {
        m_eng.reset(); // the window goes before its server
        m_x.reset();
    }
    std::unique_ptr<XServer> m_x;
    std::unique_ptr<HeadlessEngine> m_eng;
};

class FullScreenOnX : public OnX {};

TEST_P(FullScreenOnX, PictureFitsWithBarsAndThePointerMapsBack)
{
    XServer& x = *m_x;
    HeadlessEngine& eng = *m_eng;
    eng->System_SetStateBool(HGE_WINDOWED, false); // a new player's default
    ASSERT_TRUE(eng->System_Initiate()) << eng->System_GetErrorMessage();

    // Full screen, a window, full screen again: after each the picture and a
    // few pointer positions (in display pixels, relative to where the picture
    // shows) are checked.
    const Step steps[] = {{"full screen at start", false}, {"switched to a window", true}, {"back to full screen", false}};
    const struct {
        float fx, fy;    // point of the picture, as a fraction of its size, or outside it
        float gx, gy;    // where the game must see the pointer
    } points[] = {{0.5f, 0.5f, 400, 300}, {0.25f, 0.75f, 200, 450}, {0.0f, 0.0f, 0, 0}, {0.999f, 0.999f, 799.2f, 599.4f}};
    const float barPoint = -0.1f; // left of the picture: the bar in full screen

    // Each check waits (up to kWaitMs of real time, which only a hang
    // reaches) for the X server and the window manager to have done their
    // part, then asserts.
    size_t step = 0, point = 0;
    // 0 settle, 1 check picture, 2 move the pointer, 3 read it back, 4 park
    // it before the switch, 5 read the parked pointer after the switch
    int wait = 30, phase = 0;
    const float parkX = 0.25f, parkY = 0.75f; // where the pointer waits during a switch
    Uint32 deadline = 0;
    Box box;
    auto frame = [&](int) -> bool {
        SDL_Delay(10);
        if (--wait > 0)
            return false;
        wait = 1;
        const Step& s = steps[step];
        const bool fullScreen = !s.windowed;
        const size_t count = std::size(points) + (fullScreen ? 1 : 0);
        const bool late = deadline && SDL_TICKS_PASSED(SDL_GetTicks(), deadline);
        if (phase == 0) {
            phase = 1;
            deadline = SDL_GetTicks() + kWaitMs;
            return false;
        }
        if (phase == 1) {
            std::vector<uint32_t> px;
            const bool grabbed = x.Grab(&px);
            bool black = false;
            if (grabbed)
                box = PictureOn(px, &black);
            // 1920 x 1080 holds 800 x 600 at most 1.8 times: 1440 x 1080, bars of 240 at the sides.
            const bool fits = fullScreen ? box.x == 240 && box.y == 0 && box.w == 1440 && box.h == 1080 && black
                                         : box.w == 800 && box.h == 600 && box.x >= 0 && box.y >= 0 &&
                                               box.x + box.w <= kDisplayW && box.y + box.h <= kDisplayH;
            if (!(grabbed && fits) && !late)
                return false;
            EXPECT_TRUE(grabbed) << s.what;
            if (fullScreen) {
                EXPECT_EQ(box.x, 240) << s.what;
                EXPECT_EQ(box.y, 0) << s.what;
                EXPECT_EQ(box.w, 1440) << s.what;
                EXPECT_EQ(box.h, 1080) << s.what;
                EXPECT_TRUE(black) << s.what << ": the bars are black";
            } else {
                EXPECT_EQ(box.w, 800) << s.what;
                EXPECT_EQ(box.h, 600) << s.what;
                EXPECT_TRUE(fits) << s.what << ": the whole window is on the display, at " << box.x << "," << box.y;
            }
            point = 0;
            phase = step > 0 ? 5 : 2;
            deadline = SDL_GetTicks() + kWaitMs;
            return false;
        }
        if (phase == 5) {
            // The pointer has not moved, but the picture has: the game sees
            // it where it now stands over the picture.
            int px = 0, py = 0;
            SDL_GetGlobalMouseState(&px, &py);
            const float gx = std::clamp((px - box.x) * 800.0f / box.w, 0.0f, 799.9f),
                        gy = std::clamp((py - box.y) * 600.0f / box.h, 0.0f, 599.9f);
            float mx = -1, my = -1;
            eng->Input_GetMousePos(&mx, &my);
            if ((std::fabs(mx - gx) > 1 || std::fabs(my - gy) > 1) && !late)
                return false;
            EXPECT_NEAR(mx, gx, 1) << s.what << ": the pointer that stood still";
            EXPECT_NEAR(my, gy, 1) << s.what << ": the pointer that stood still";
            phase = 2;
        }
        if (phase == 2) {
            float fx = point < std::size(points) ? points[point].fx : barPoint;
            float fy = point < std::size(points) ? points[point].fy : 0.5f;
            SDL_WarpMouseGlobal(int(std::lround(box.x + fx * box.w)), int(std::lround(box.y + fy * box.h)));
            phase = 3;
            deadline = SDL_GetTicks() + kWaitMs;
            return false;
        }
        if (phase == 4) {
            float mx = -1, my = -1;
            eng->Input_GetMousePos(&mx, &my);
            if ((std::fabs(mx - parkX * 800) > 1 || std::fabs(my - parkY * 600) > 1) && !late)
                return false;
            ++step;
            eng->System_SetStateBool(HGE_WINDOWED, steps[step].windowed);
            phase = 0;
            wait = 30;
            deadline = 0;
            return false;
        }
        // phase 3: the pointer's move has arrived as an event.
        float gx = point < std::size(points) ? points[point].gx : 0;
        float gy = point < std::size(points) ? points[point].gy : 300;
        float mx = -1, my = -1;
        eng->Input_GetMousePos(&mx, &my);
        const float tol = fullScreen ? 0.8f : 0.5f; // a display pixel is 1/1.8 of a game pixel
        if ((std::fabs(mx - gx) > tol || std::fabs(my - gy) > tol) && !late)
            return false;
        EXPECT_NEAR(mx, gx, tol) << s.what << ", point " << point;
        EXPECT_NEAR(my, gy, tol) << s.what << ", point " << point;
        if (++point < count) {
            phase = 2;
            return false;
        }
        if (step + 1 == std::size(steps)) {
            ++step;
            return true;
        }
        // Park the pointer over the picture, away from its centre, and switch
        // once the game has seen it there.
        SDL_WarpMouseGlobal(int(std::lround(box.x + parkX * box.w)), int(std::lround(box.y + parkY * box.h)));
        phase = 4;
        deadline = SDL_GetTicks() + kWaitMs;
        return false;
    };
    const int frames = eng.RunFrames(20000, frame, [&] {
        eng->Gfx_BeginScene();
        eng->Gfx_Clear(kPicture);
        eng->Gfx_EndScene();
    });
    EXPECT_LT(frames, 20000) << "every step ran";
    EXPECT_EQ(step, std::size(steps));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FullScreenOnX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Openbox" : "None"; });

class WindowOnX : public OnX {};

// The window shows one still picture, drawn and presented once. Covered by
// another window, hidden (minimised where there is a window manager) or
// moved, it must show that picture again, whole, where it is now; then it
// stands still again, and the loop runs no faster than the display.
TEST_P(WindowOnX, ShowsItsStillPictureAgainAfterBeingCoveredHiddenOrMovedAndKeepsToTheDisplaysRate)
{
    const bool withWm = GetParam();
    XServer& x = *m_x;
    HeadlessEngine& eng = *m_eng;
    const std::string xdo = "env DISPLAY=" + x.Display() + " xdotool ";
    eng->System_SetStateBool(HGE_WINDOWED, true);
    eng->System_SetStateString(HGE_TITLE, "still-picture");
    ASSERT_TRUE(eng->System_Initiate()) << eng->System_GetErrorMessage();
    const DWORD kMarker = 0xFFE0C010; // a square of it at (100, 100) tells where the picture lies

    // Where the picture shows now: its box, whole and with its marker.
    auto shown = [&](Box* where) {
        std::vector<uint32_t> px;
        bool black = false;
        if (!x.Grab(&px))
            return false;
        const Box b = PictureOn(px, &black);
        if (where)
            *where = b;
        const int mx = b.x + 110, my = b.y + 110;
        return b.w == 800 && b.h == 600 && mx < kDisplayW && my < kDisplayH &&
               px[size_t(my) * kDisplayW + mx] == (kMarker & 0xFFFFFF);
    };
    std::string window;
    Box at;
    const struct Disturbance {
        const char* what;
        std::function<void()> away; // the picture is gone from the screen afterwards
        std::function<void()> back;
        bool moves;
    } disturbances[] = {
        {"covered by another window",
         [&] {
             Shell("env DISPLAY=" + x.Display() + " xmessage -geometry 500x400+" + std::to_string(at.x + 100) + "+" +
                   std::to_string(at.y + 50) + " covering >/dev/null 2>&1 & echo $! > " + eng.UserDir() + "/cover");
         },
         [&] { Shell("kill $(cat " + eng.UserDir() + "/cover)"); }, false},
        {withWm ? "minimised" : "hidden",
         [&] { Shell(xdo + (withWm ? "windowminimize --sync " : "windowunmap --sync ") + window); },
         [&] { Shell(xdo + (withWm ? "windowactivate --sync " : "windowmap --sync ") + window); }, false},
        {"moved", [] {}, [&] { Shell(xdo + "windowmove --sync " + window + " 300 200"); }, true},
    };

    size_t step = 0;
    int phase = 0; // 0 first picture, 1 disturbed, 2 shown again, 3 still again, 4 the rate
    Uint32 deadline = SDL_GetTicks() + kWaitMs, capStart = 0, quietSince = 0;
    uint64_t presentedBefore = 0;
    int capFrames = 0;
    const int kCapFrames = 60;
    auto frame = [&](int) -> bool {
        if (phase < 4)
            SDL_Delay(10);
        const bool late = SDL_TICKS_PASSED(SDL_GetTicks(), deadline);
        if (phase == 0) {
            if (window.empty()) {
                std::istringstream ids(Shell(xdo + "search --onlyvisible --name '^still-picture$'"));
                std::string id;
                if (ids >> id && id.find_first_not_of("0123456789") == std::string::npos)
                    window = id;
            }
            if (!window.empty() && shown(&at)) {
                phase = 1;
                disturbances[step].away();
                deadline = SDL_GetTicks() + kWaitMs;
            } else if (late) {
                ADD_FAILURE() << "the first picture never showed (window '" << window << "')";
                return true;
            }
            return false;
        }
        const Disturbance& d = disturbances[step];
        if (phase == 1) {
            // Gone (covered or hidden), or straight on for a move.
            if (!d.moves && shown(nullptr) && !late)
                return false;
            EXPECT_FALSE(!d.moves && shown(nullptr)) << d.what << ": the picture never went away";
            presentedBefore = Presented();
            d.back();
            phase = 2;
            deadline = SDL_GetTicks() + kWaitMs;
            return false;
        }
        if (phase == 2) {
            Box now;
            const bool ok = shown(&now) && (!d.moves || now.x != at.x || now.y != at.y);
            if (!ok && !late)
                return false;
            EXPECT_TRUE(ok) << d.what << ": the picture is not shown again, whole, where the window is (" << now.x
                            << "," << now.y << " " << now.w << "x" << now.h << ")";
            // A moved window keeps its pixels on this server; the others
            // are drawn again.
            if (!d.moves) {
                EXPECT_GT(Presented(), presentedBefore) << d.what << ": presented again";
            }
            at = now;
            phase = 3;
            presentedBefore = Presented();
            quietSince = SDL_GetTicks();
            deadline = SDL_GetTicks() + kWaitMs;
            return false;
        }
        if (phase == 3) {
            // The window system settles: its events are over once nothing
            // was presented for two seconds (the engine presents for a
            // second after each).
            if (Presented() != presentedBefore) {
                presentedBefore = Presented();
                quietSince = SDL_GetTicks();
            }
            const bool quiet = SDL_TICKS_PASSED(SDL_GetTicks(), quietSince + 2000);
            if (!quiet && !late)
                return false;
            EXPECT_TRUE(quiet) << d.what << ": the still picture is presented on and on";
            presentedBefore = Presented();
            phase = 4;
            capStart = SDL_GetTicks();
            capFrames = 0;
            deadline = SDL_GetTicks() + kWaitMs;
            return false;
        }
        // phase 4: still frames as fast as the loop lets them come, a second
        // of them at least: never more than the display's rate (a busy
        // machine only makes them fewer).
        if (capFrames < kCapFrames || !SDL_TICKS_PASSED(SDL_GetTicks(), capStart + 1000)) {
            ++capFrames;
            if (!late)
                return false;
        }
        const double seconds = double(SDL_GetTicks() - capStart) / 1000.0;
        EXPECT_EQ(Presented(), presentedBefore) << d.what << ": still again, nothing more is presented";
        EXPECT_GE(capFrames, kCapFrames) << d.what << ": the loop stands";
        EXPECT_LE(double(capFrames), 75 * seconds)
            << d.what << ": " << capFrames << " frames of a still picture in " << seconds << " s";
        if (++step == std::size(disturbances))
            return true;
        phase = 1;
        disturbances[step].away();
        deadline = SDL_GetTicks() + kWaitMs;
        return false;
    };
    eng.RunFrames(100000, frame, [&] {
        eng->Gfx_BeginScene();
        eng->Gfx_Clear(kPicture);
        hgeQuad q = MakeQuad(100, 100, 120, 120, 0, BLEND_DEFAULT, kMarker);
        eng->Gfx_RenderQuad(&q);
        eng->Gfx_EndScene();
    });
    EXPECT_EQ(step, std::size(disturbances)) << "every disturbance was tried";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WindowOnX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Openbox" : "None"; });

TEST(NoDisplay, AWindowedRunEndsWithStatusOneAndSaysWhy)
{
    TempFolder user;
    const std::string log = user.Path() + "/out.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + user.Path() + " '" +
                            std::string(VG_BIN_DIR) + "/verdigrove' --user-dir '" + user.Path() +
                            "' --max-seconds 2 >'" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream f(log);
    const std::string out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

} // namespace
