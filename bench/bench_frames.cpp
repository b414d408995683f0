// What the whole program costs the machine, screen by screen: the real game
// (GameMain) headless at 60 frames a second of game time, with Mesa's
// software rasteriser on one thread, through the main screens a player sees:
// the main menu, the story map, level 1 with ten grown plants, the same level
// paused under its options, in a storm with insects and magic, the
// encyclopedia and the tree designer. For each it prints the process CPU
// time of all threads a frame, the share of frames that were drawn and
// presented, and that CPU time as a ratio to a reference measured in the
// same run: raw SDL drawing one full-screen, linear-filtered, blended
// texture and presenting it, on the game's renderer. The reference is taken
// just before and just after each screen, and the ratio uses their mean, so
// a machine busy with other work inflates both sides alike.
//
// Targets: the level and the menu at most 3 references, each still screen
// (paused level, encyclopedia, designer) at most 0.3; the map and the storm
// are measured without one. The last line is the level's ratio.
//
//   bench_frames [frames per screen, default 240] [--shots DIR]
//
// With --shots each screen's last measured frame is written as DIR/NAME.png.
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Engine.h"
#include "app/Fader.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/hazards/StormEvent.h"
#include "gameplay/panel/ControlPanel.h"
#include "gui/WindowStack.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"
#include "screens/menu/MainMenuScreen.h"

int GameMain();

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Raw SDL on the game's own renderer: one 800 x 600 texture, linear
// filtering, alpha blending, copied over the whole window and presented,
// frame after frame. Process CPU a frame, or a negative value when SDL
// could not draw.
class Reference {
public:
    // Before the game's renderer goes.
    void Drop() {
        if (m_pTexture) SDL_DestroyTexture(m_pTexture);
        m_pTexture = nullptr;
    }
    double FrameMs(SDL_Renderer* r, int frames) {
        if (!r) return -1;
        if (!m_pTexture) {
            m_pTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 800, 600);
            if (!m_pTexture) return -1;
            std::vector<uint32_t> px(800 * 600);
            uint32_t seed = 12345;
            for (uint32_t& p : px) {
                seed = seed * 1664525u + 1013904223u;
                p = 0xC0000000u | (seed >> 8);
            }
            SDL_UpdateTexture(m_pTexture, nullptr, px.data(), 800 * 4);
            SDL_SetTextureBlendMode(m_pTexture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(m_pTexture, SDL_ScaleModeLinear);
        }
        SDL_Texture* before = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        // The offscreen driver's present does not wait for the picture: one
        // pixel read back makes sure each frame is really drawn, as a
        // display's present does.
        auto frame = [&] {
            SDL_RenderCopy(r, m_pTexture, nullptr, nullptr);
            SDL_RenderPresent(r);
            uint32_t pixel = 0;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        };
        for (int i = 0; i < 10; i++) frame();
        const double c0 = ProcessCpuMs();
        for (int i = 0; i < frames; i++) frame();
        const double ms = (ProcessCpuMs() - c0) / frames;
        SDL_SetRenderTarget(r, before);
        return ms;
    }

private:
    SDL_Texture* m_pTexture = nullptr;
};

// No switch on the way and no fade running.
bool Settled() {
    CScreenSwitcher* s = g_pGame ? g_pGame->GetSwitcher() : nullptr;
    return s && s->GetCurrent() && !s->IsSwitchPending() && s->GetFader()->GetState() == CFader::IDLE &&
           s->GetFader()->GetAlpha() == 0;
}

void PressKey(int key) {
    CEngine::Instance()->ScriptKey(key, true);
    CEngine::Instance()->ScriptKey(key, false);
}

struct Measured {
    const char* name;
    const char* target; // in references; null: none
    double cpuMs = 0;
    double drawn = 0;
    double refMs = 0; // the reference, measured just before and just after the screen
    bool done = false;
};

// The screens in the order they are visited. The level comes last in the
// report, as its last line.
enum Screen { MENU, MAP, PAUSED, STORM, ENCYCLOPEDIA, DESIGNER, LEVEL, SCREENS };

} // namespace

int main(int argc, char** argv) {
    int frames = 240;
    std::string shots;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--shots") && i + 1 < argc)
            shots = argv[++i];
        else
            frames = std::max(10, std::atoi(argv[i]));
    }
    // Mesa's software rasteriser on one thread, before any context is made.
    setenv("LP_NUM_THREADS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    char dir[] = "/tmp/verdigrove-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    // Past the logos and the loading screen, a new player's name; the
    // frames below lead on from the main menu, and the wait only bounds the run.
    PlatformOptions& o = bench::HeadlessProgram(dir, 900);

    Measured m[SCREENS] = {{"main menu", "at most 3"},
                           {"story map", nullptr},
                           {"paused level", "at most 0.3"},
                           {"storm, insects and magic", nullptr},
                           {"encyclopedia", "at most 0.3"},
                           {"tree designer", "at most 0.3"},
                           {"level, 10 grown plants", "at most 3"}};
    // Frames after a screen settled, before it is measured; the designer's
    // plant grows in for a few seconds after the designer opens.
    const int kSettle = 150, kSettleDesigner = 330;
    int screen = -1; // being measured
    int wait = 0, count = 0;
    double c0 = 0;
    uint64_t p0 = 0;
    bool failed = false;
    enum Step { TO_MENU, TO_MAP, TO_LEVEL, START_WINDOW, GROW, TO_PAUSE, UNPAUSE, TO_STORM, TO_BOOK, TO_DESIGNER, END };
    Step step = TO_MENU;
    int next = MENU; // the screen measured once the step's screen has settled
    int framesLeft = 60 * 300;
    CScreen* book = nullptr; // the encyclopedia, once measured

    auto shot = [&](const char* name) {
        if (shots.empty()) return;
        std::vector<DWORD> px(800 * 600);
        std::string path = shots + "/" + name + ".png";
        for (char& c : path)
            if (c == ' ' || c == ',') c = '_';
        if (!hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data()) || !bench::SavePNG(path.c_str(), 800, 600, px))
            std::fprintf(stderr, "bench_frames: %s could not be written\n", path.c_str());
    };
    // Counts the frames of the screen being measured; true when it is done.
    Reference reference;
    const int kReferenceFrames = 60;
    double refBefore = 0;
    auto measuring = [&]() {
        if (screen < 0) return false;
        if (wait > 0) {
            if (--wait == 0) {
                refBefore = reference.FrameMs(CEngine::Instance()->Renderer(), kReferenceFrames);
                c0 = ProcessCpuMs();
                p0 = CEngine::Instance()->PresentedFrames();
                count = 0;
            }
            return true;
        }
        if (++count < frames) return true;
        m[screen].cpuMs = (ProcessCpuMs() - c0) / count;
        m[screen].drawn = double(CEngine::Instance()->PresentedFrames() - p0) / count;
        m[screen].refMs = (refBefore + reference.FrameMs(CEngine::Instance()->Renderer(), kReferenceFrames)) / 2;
        m[screen].done = refBefore > 0 && m[screen].refMs > 0;
        shot(m[screen].name);
        screen = -1;
        return false;
    };
    auto measure = [&](int which) {
        screen = which;
        wait = which == DESIGNER ? kSettleDesigner : kSettle;
    };

    o.onFrame = [&](HGE*, int) {
        if (--framesLeft <= 0) {
            failed = true;
            reference.Drop();
            return true;
        }
        if (measuring()) return false;
        CGameplayScreen* s = bench::CurrentLevel();
        switch (step) {
        case TO_MENU:
            if (CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                p && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent()) && Settled()) {
                if (next == MENU) {
                    measure(MENU);
                    next = MAP;
                } else {
                    g_pGame->GoStoryMap();
                    step = TO_MAP;
                }
            }
            break;
        case TO_MAP:
            if (g_pGame->GetSwitcher()->GetCurrent() != g_pGame->GetMainMenuScreen() && Settled()) {
                if (next == MAP) {
                    measure(MAP);
                    next = LEVEL;
                } else {
                    bench::PrepareLevelOne(g_pGame->GetCurrentProfile());
                    step = TO_LEVEL;
                }
            }
            break;
        case TO_LEVEL:
            if (bench::CloseLevelStart(s)) step = START_WINDOW;
            break;
        case START_WINDOW:
            if (bench::LevelPlaying(s) && Settled()) step = GROW;
            break;
        case GROW:
            bench::GrowTenPlants(s);
            measure(LEVEL);
            step = TO_PAUSE;
            break;
        case TO_PAUSE:
            PressKey(HGEK_ESCAPE); // the level's options
            measure(PAUSED);
            step = UNPAUSE;
            break;
        case UNPAUSE:
            PressKey(HGEK_ESCAPE);
            step = TO_STORM;
            break;
        case TO_STORM:
            if (!s || s->GetStack()->Count() != 1 || s->GetStack()->GetPending()) break;
            bench::StormWithInsectsAndMagic(s);
            measure(STORM);
            step = TO_BOOK;
            break;
        case TO_BOOK:
            g_pGame->GoEncyclopedia();
            step = TO_DESIGNER;
            next = ENCYCLOPEDIA;
            break;
        case TO_DESIGNER:
            if (bench::CurrentLevel() || !Settled()) break;
            if (next == ENCYCLOPEDIA) {
                measure(ENCYCLOPEDIA);
                next = DESIGNER;
            } else if (next == DESIGNER) {
                book = g_pGame->GetSwitcher()->GetCurrent();
                g_pGame->GoTreeDesigner();
                next = -1;
            } else if (g_pGame->GetSwitcher()->GetCurrent() != book) {
                measure(DESIGNER);
                step = END;
            }
            break;
        case END:
            reference.Drop();
            return true;
        }
        return false;
    };
    GameMain();
    o.onFrame = nullptr;
    std::filesystem::remove_all(dir);

    std::printf("bench_frames: process CPU of all threads a frame, Mesa's rasteriser on one thread (LP_NUM_THREADS=1); "
                "the reference is raw SDL drawing one full-screen blended texture a frame\n");
    for (const Measured& r : m) {
        if (!r.done) {
            std::fprintf(stderr, "bench_frames: %s was not measured\n", r.name);
            failed = true;
            continue;
        }
        std::printf("bench_frames: %-26s %6.2f ms a frame, %5.1f %% of frames drawn, reference %5.2f ms: %5.2f "
                    "references%s%s%s\n",
                    r.name, r.cpuMs, r.drawn * 100, r.refMs, r.cpuMs / r.refMs, r.target ? " (target " : "",
                    r.target ? r.target : "", r.target ? ")" : "");
    }
    if (failed || !m[LEVEL].done) return 1;
    std::printf("bench_frames: the level costs %.2f references\n", m[LEVEL].cpuMs / m[LEVEL].refMs);
    return 0;
}
