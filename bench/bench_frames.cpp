// What the whole program costs the machine, screen by screen: the real game
// (GameMain) headless at 60 frames a second of game time, with Mesa's
// software rasteriser on one thread, through the main screens a player sees:
// the main menu, the story map, level 1 with ten grown plants, the same level
// paused under its options, in a storm with insects and magic, the
// encyclopedia and the tree designer. For each it prints the process CPU
// time of all threads a frame, the share of frames that were drawn and
// presented, whether that CPU time holds 60 frames a second on one core (at
// most 16.7 ms), and that time as a ratio to a reference: raw SDL drawing
// one full-screen, linear-filtered, blended texture and presenting it, on
// the game's renderer. A loaded machine slows both sides alike only when
// they run close together: each screen is measured in blocks, each block
// after a reference of its own, and the ratio is the median of the blocks'
// ratios. The floor beside it is raw SDL drawing the very frame the screen
// shows last (its record, as the engine drew it) and presenting it: what the
// drawing alone costs, without the game.
//
// A scale line follows: the level frame with 0, 5, 10 and 20 grown plants
// (five: the holes of the other five hidden; twenty: ten more plants grown
// beside the holes' own), to show the cost grows with what is drawn.
//
// Targets (references): the storm at most 2.5, the level at most 2.2, the
// main menu at most 1.2, the story map at most 1.0, each still screen
// (paused level, encyclopedia, designer) at most 0.1. The last line is the
// level's ratio.
//
//   bench_frames [frames per screen, default 360] [--shots DIR] [--layers]
//
// With --shots each screen's last measured frame is written as DIR/NAME.png.
// With --layers each screen's last frame is printed command by command (as
// the engine's batches left it), each with what it draws and what it costs
// drawn alone by raw SDL, in references.
#include "BenchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Engine.h"
#include "FrameRecord.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/hazards/StormEvent.h"
#include "gameplay/panel/ControlPanel.h"
#include "gui/WindowStack.h"
#include "plants/Plant.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"
#include "scene/SceneNode.h"
#include "screens/menu/MainMenuScreen.h"
#include <memory>
#include <utility>

int GameMain();

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Raw SDL on the game's own renderer, frame after frame, presented: one
// 800 x 600 texture, linear filtering, alpha blending, copied over the whole
// window (the reference), or a frame's record replayed (the floor). Process
// CPU a frame, or a negative value when SDL could not draw.
class RawFrames {
public:
    // Before the game's renderer goes.
    void Drop() {
        if (m_pTexture) SDL_DestroyTexture(m_pTexture);
        m_pTexture = nullptr;
    }
    double ReferenceMs(SDL_Renderer* r, int frames) {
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
        return Run(r, frames, [&] { SDL_RenderCopy(r, m_pTexture, nullptr, nullptr); });
    }
    double ReplayMs(SDL_Renderer* r, const CFrameRecord& record, int frames) {
        if (!r || record.Empty()) return -1;
        return Run(r, frames, [&] { record.Replay(r); });
    }
    // Each command of the record drawn alone, what it is and its cost
    // beside the reference's.
    void PrintLayers(SDL_Renderer* r, const CFrameRecord& record, double refMs, int frames) {
        if (!r || record.Empty() || refMs <= 0) return;
        const int kTimes = 8;
        double total = 0;
        for (size_t k = 0; k < record.Commands(); k++) {
            const CFrameRecord::View c = record.At(k);
            int w = 0, h = 0;
            if (c.tex) SDL_QueryTexture(c.tex, nullptr, nullptr, &w, &h);
            double area = 0;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int i = 0; i + 2 < c.count; i += 3) {
                const SDL_FPoint &a = c.v[c.indices[i]].position, &b = c.v[c.indices[i + 1]].position,
                                 &d = c.v[c.indices[i + 2]].position;
                area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
                for (const SDL_FPoint* p : {&a, &b, &d})
                    x0 = std::min(x0, p->x), y0 = std::min(y0, p->y), x1 = std::max(x1, p->x), y1 = std::max(y1, p->y);
            }
            if (c.clipping) {
                x0 = std::max(x0, float(c.clip.x)), y0 = std::max(y0, float(c.clip.y));
                x1 = std::min(x1, float(c.clip.x + c.clip.w)), y1 = std::min(y1, float(c.clip.y + c.clip.h));
            }
            const double ms = Run(r, frames,
                                  [&] {
                                      for (int i = 0; i < kTimes; i++) record.ReplayCommand(r, k);
                                  }) /
                              kTimes;
            total += ms;
            // In the frame: the frame without it, against the whole frame.
            double whole = 0, without = 0;
            for (int rep = 0; rep < 3; rep++) {
                whole += Run(r, frames, [&] { record.Replay(r); });
                without += Run(r, frames, [&] {
                    for (size_t j = 0; j < record.Commands(); j++)
                        if (j != k) record.ReplayCommand(r, j);
                });
            }
            const double inFrame = (whole - without) / 3;
            const char* mode = c.mode == SDL_BLENDMODE_NONE    ? "none"
                               : c.mode == SDL_BLENDMODE_BLEND ? "blend"
                               : c.mode == SDL_BLENDMODE_ADD   ? "add"
                                                               : "other";
            if (c.clear)
                std::printf("  %3zu clear %08X%s  %.3f refs, in the frame %.3f\n", k, c.argb,
                            c.clipping ? " (clipped)" : "", ms / refMs, inFrame / refMs);
            else
                std::printf(
                    "  %3zu %4dx%-4d %-5s %-7s %5d triangles %7.0f px in %4.0f,%4.0f-%4.0f,%4.0f  %.3f refs, in "
                    "the frame %.3f\n",
                    k, w, h, mode, c.scale == SDL_ScaleModeNearest ? "nearest" : "linear", c.count / 3, area, x0, y0,
                    x1, y1, ms / refMs, inFrame / refMs);
        }
        std::printf("  the commands alone: %.2f references\n", total / refMs);
    }

private:
    template <class Draw>
    double Run(SDL_Renderer* r, int frames, Draw draw) {
        SDL_Texture* before = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        // The offscreen driver's present does not wait for the picture: one
        // pixel read back makes sure each frame is really drawn, as a
        // display's present does.
        auto frame = [&] {
            draw();
            SDL_RenderPresent(r);
            uint32_t pixel = 0;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        };
        for (int i = 0; i < 5; i++) frame();
        const double c0 = ProcessCpuMs();
        for (int i = 0; i < frames; i++) frame();
        const double ms = (ProcessCpuMs() - c0) / frames;
        SDL_SetRenderTarget(r, before);
        SDL_RenderSetClipRect(r, nullptr);
        return ms;
    }

    SDL_Texture* m_pTexture = nullptr;
};

void PressKey(int key) {
    CEngine::Instance()->ScriptKey(key, true);
    CEngine::Instance()->ScriptKey(key, false);
}

// Ten more plants, as the holes' own, grown beside them and swaying as they
// do: the level with twenty plants. Owned by the field, drawn while shown.
class CExtraPlants : public CSceneNode {
public:
    explicit CExtraPlants(CField* f) : m_pField(f) {
        depth = 1e6f; // drawn after the holes
        for (int n = 1; n <= CField::kHoles; n++) {
            CFieldHole* h = f->GetHole(n);
            if (!h || !h->GetPlant()) continue;
            auto p = std::make_unique<CPlant>();
            p->SetDNAIndex(h->GetPlant()->GetIndex());
            p->Generate(200 + n, false);
            for (int i = 0; i < 600; i++) p->Update(1.0f / 30.0f);
            m_Plants.push_back({h, std::move(p)});
        }
    }
    void Update(float dt) override {
        for (auto& [h, p] : m_Plants) p->Update(dt);
    }
    void Render() override {
        if (!shown) return;
        hge->Gfx_SetTransform();
        for (auto& [h, p] : m_Plants) p->Render(h->x + 45, h->y - 8, h->hscale * g_LevelSettings.plants_scale);
    }
    bool shown = false;

private:
    CField* m_pField;
    std::vector<std::pair<CFieldHole*, std::unique_ptr<CPlant>>> m_Plants;
};

// Holes 6 to 10 hidden or shown again.
void ShowLastFive(CField* f, bool shown) {
    for (int n = 6; n <= CField::kHoles; n++)
        if (CFieldHole* h = f->GetHole(n)) h->visible = shown;
}

struct Measured {
    Measured(const char* n, double t) : name(n), target(t) {}
    const char* name;
    double target; // in references; 0: none
    std::vector<double> cpuMs, refMs, ratio;
    double drawn = 0;
    double floorMs = -1;
    const char* still = ""; // how the last frame used the still picture
    bool done = false;
    double Cpu() const { return Median(cpuMs); }
    double Ref() const { return Median(refMs); }
    double Ratio() const { return Median(ratio); }
};

// The screens in the order they are visited, the level's scale after them.
// The level comes last in the report, as its last line.
enum Screen { MENU, MAP, PAUSED, STORM, ENCYCLOPEDIA, DESIGNER, LEVEL, PLANTS0, PLANTS5, PLANTS20, SCREENS };

} // namespace

int main(int argc, char** argv) {
    int frames = 360;
    std::string shots;
    bool layers = false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--shots") && i + 1 < argc)
            shots = argv[++i];
        else if (!std::strcmp(argv[i], "--layers"))
            layers = true;
        else
            frames = std::max(30, std::atoi(argv[i]));
    }
    // Mesa's software rasteriser on one thread, before any context is made.
    setenv("LP_NUM_THREADS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    char dir[] = "/tmp/verdigrove-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    // Past the logos and the loading screen, a new player's name; the
    // frames below lead on from the main menu, and the wait only bounds the run.
    PlatformOptions& o = bench::HeadlessProgram(dir, 1500);

    Measured m[SCREENS] = {{"main menu", 1.2},
                           {"story map", 1.0},
                           {"paused level", 0.1},
                           {"storm, insects and magic", 2.5},
                           {"encyclopedia", 0.1},
                           {"tree designer", 0.1},
                           {"level, 10 grown plants", 2.2},
                           {"level, 0 grown plants", 0},
                           {"level, 5 grown plants", 0},
                           {"level, 20 grown plants", 0}};
    // Frames after a screen settled, before it is measured; the designer's
    // plant grows in for a few seconds after the designer opens.
    const int kSettle = 120, kSettleDesigner = 330;
    // Each screen in blocks, each after a reference of its own.
    const int kBlocks = 6, kReferenceFrames = 30;
    const int blockFrames = std::max(5, frames / kBlocks);
    int screen = -1; // being measured
    int wait = 0, count = 0, block = 0;
    double c0 = 0, refMs = 0;
    uint64_t p0 = 0, presented = 0;
    bool failed = false;
    enum Step {
        TO_MENU,
        TO_MAP,
        TO_LEVEL,
        START_WINDOW,
        GROW,
        FIVE,
        TWENTY,
        TO_PAUSE,
        UNPAUSE,
        TO_STORM,
        TO_BOOK,
        TO_DESIGNER,
        END
    };
    Step step = TO_MENU;
    int next = MENU; // the screen measured once the step's screen has settled
    int framesLeft = 60 * 600;
    CScreen* book = nullptr;        // the encyclopedia, once measured
    CExtraPlants* extras = nullptr; // owned by the field

    auto shot = [&](const char* name) {
        if (shots.empty()) return;
        std::vector<DWORD> px(800 * 600);
        std::string path = shots + "/" + name + ".png";
        for (char& c : path)
            if (c == ' ' || c == ',') c = '_';
        if (!hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data()) || !bench::SavePNG(path.c_str(), 800, 600, px))
            std::fprintf(stderr, "bench_frames: %s could not be written\n", path.c_str());
    };
    RawFrames raw;
    auto startBlock = [&]() {
        refMs = raw.ReferenceMs(CEngine::Instance()->Renderer(), kReferenceFrames);
        c0 = ProcessCpuMs();
        p0 = CEngine::Instance()->PresentedFrames();
        count = 0;
    };
    // Counts the frames of the screen being measured; true while it is.
    auto measuring = [&]() {
        if (screen < 0) return false;
        if (wait > 0) {
            if (--wait == 0) {
                block = 0;
                presented = 0;
                startBlock();
            }
            return true;
        }
        if (++count < blockFrames) return true;
        Measured& r = m[screen];
        const double cpu = (ProcessCpuMs() - c0) / count;
        presented += CEngine::Instance()->PresentedFrames() - p0;
        if (refMs > 0) {
            r.cpuMs.push_back(cpu);
            r.refMs.push_back(refMs);
            r.ratio.push_back(cpu / refMs);
        }
        if (++block < kBlocks) {
            startBlock();
            return true;
        }
        r.drawn = double(presented) / double(kBlocks * blockFrames);
        const CStillLayers& stills = CEngine::Instance()->StillLayers();
        r.still = !stills.Used()    ? ""
                  : stills.Copied() ? ", through its still picture (copied by GL)"
                                    : ", through its still picture (drawn)";
        r.floorMs = raw.ReplayMs(CEngine::Instance()->Renderer(), CEngine::Instance()->DrawnFrame(), kReferenceFrames);
        if (layers) {
            std::printf("bench_frames: %s, command by command (%s the picture of its still layers, %d made so far):\n",
                        r.name, CEngine::Instance()->StillLayers().Used() ? "through" : "without",
                        CEngine::Instance()->StillLayers().Bakes());
            raw.PrintLayers(CEngine::Instance()->Renderer(), CEngine::Instance()->DrawnFrame(),
                            raw.ReferenceMs(CEngine::Instance()->Renderer(), kReferenceFrames), 10);
        }
        r.done = !r.ratio.empty();
        shot(r.name);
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
            raw.Drop();
            return true;
        }
        if (measuring()) return false;
        CGameplayScreen* s = bench::CurrentLevel();
        switch (step) {
        case TO_MENU:
            if (CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                p && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent()) && bench::Settled()) {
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
            if (g_pGame->GetSwitcher()->GetCurrent() != g_pGame->GetMainMenuScreen() && bench::Settled()) {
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
            if (bench::LevelPlaying(s) && bench::Settled()) {
                s->GetField()->Clock().running = false;
                measure(PLANTS0);
                step = GROW;
            }
            break;
        case GROW:
            bench::GrowTenPlants(s);
            measure(LEVEL);
            step = FIVE;
            break;
        case FIVE:
            ShowLastFive(s->GetField(), false);
            measure(PLANTS5);
            step = TWENTY;
            break;
        case TWENTY:
            ShowLastFive(s->GetField(), true);
            {
                auto owned = std::make_unique<CExtraPlants>(s->GetField());
                extras = owned.get();
                s->GetField()->AddDecoration(std::move(owned));
            }
            extras->shown = true;
            measure(PLANTS20);
            step = TO_PAUSE;
            break;
        case TO_PAUSE:
            extras->shown = false;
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
            if (bench::CurrentLevel() || !bench::Settled()) break;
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
            raw.Drop();
            return true;
        }
        return false;
    };
    GameMain();
    o.onFrame = nullptr;
    std::filesystem::remove_all(dir);

    std::printf("bench_frames: process CPU of all threads a frame, Mesa's rasteriser on one thread (LP_NUM_THREADS=1), "
                "%d blocks of %d frames a screen, each after %d frames of the reference (raw SDL drawing one "
                "full-screen blended texture); medians of the blocks; floor: raw SDL drawing the screen's last frame\n",
                kBlocks, blockFrames, kReferenceFrames);
    auto line = [&](const Measured& r) {
        if (!r.done) {
            std::fprintf(stderr, "bench_frames: %s was not measured\n", r.name);
            failed = true;
            return;
        }
        char target[64] = "";
        if (r.target > 0)
            std::snprintf(target, sizeof target, ", target at most %.1f: %s", r.target,
                          r.Ratio() <= r.target ? "met" : "not met");
        char floor[64] = "";
        if (r.floorMs > 0 && r.drawn > 0) std::snprintf(floor, sizeof floor, ", floor %.2f", r.floorMs / r.Ref());
        std::printf("bench_frames: %-26s %6.2f ms a frame (%s 60 fps on one core), %5.1f %% of frames drawn, "
                    "reference %5.2f ms: %5.2f references (blocks %.2f to %.2f)%s%s%s\n",
                    r.name, r.Cpu(), r.Cpu() <= 1000.0 / 60.0 ? "holds" : "below", r.drawn * 100, r.Ref(), r.Ratio(),
                    *std::min_element(r.ratio.begin(), r.ratio.end()),
                    *std::max_element(r.ratio.begin(), r.ratio.end()), floor, target, r.still);
    };
    for (int k : {MENU, MAP, PAUSED, STORM, ENCYCLOPEDIA, DESIGNER}) line(m[k]);
    if (m[PLANTS0].done && m[PLANTS5].done && m[LEVEL].done && m[PLANTS20].done)
        std::printf("bench_frames: scale, the level with 0, 5, 10 and 20 grown plants: %.2f, %.2f, %.2f, %.2f "
                    "references (%.2f, %.2f, %.2f, %.2f ms)\n",
                    m[PLANTS0].Ratio(), m[PLANTS5].Ratio(), m[LEVEL].Ratio(), m[PLANTS20].Ratio(), m[PLANTS0].Cpu(),
                    m[PLANTS5].Cpu(), m[LEVEL].Cpu(), m[PLANTS20].Cpu());
    else
        failed = true;
    line(m[LEVEL]);
    if (failed || !m[LEVEL].done) return 1;
    std::printf("bench_frames: the level costs %.2f references\n", m[LEVEL].Ratio());
    return 0;
}
