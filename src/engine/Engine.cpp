// CEngine, system side: creation and release, states, start-up and
// shut-down, the frame loop, the log, snapshots, and the calls forwarded to
// packs, the ini file and sound.
#include "Engine.h"

#include "GameIcon.h"
#include "Platform.h"

#include <SDL_image.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <vector>

CEngine* CEngine::s_instance = nullptr;
uint32_t CEngine::s_texBaseNext = 0;
uint32_t CEngine::s_targetBaseNext = 0;
uint32_t CEngine::s_soundNext = 1;

HGE* hgeCreate(int ver)
{
    if (ver != HGE_VERSION)
        return nullptr;
    return CEngine::Create();
}

HGE* hgeGetInstance() { return CEngine::Instance(); }

CEngine* CEngine::Create()
{
    if (!s_instance)
        s_instance = new CEngine();
    ++s_instance->m_refs;
    return s_instance;
}

CEngine::CEngine() : m_audio(std::make_unique<CAudio>()) { m_packs.SetProgramFolder(Platform_DataFolder()); }

CEngine::~CEngine()
{
    System_Shutdown();
    if (s_instance == this)
        s_instance = nullptr;
}

void CEngine::Release()
{
    if (--m_refs <= 0)
        delete this;
}

// ---------------------------------------------------------------- states

namespace {

int Clamp100(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }

// The window icon, the program's own leaf (GameIcon.h).
SDL_Surface* MakeIcon()
{
    const int n = 32;
    const std::vector<uint32_t> leaf = GameIcon_Draw(n);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    for (int y = 0; y < n; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, leaf.data() + size_t(y) * n, n * 4);
    return s;
}

// A write-only SDL stream that grows a block in memory, so SDL's image savers
// encode there and the file is then written safely in one go. Seeking is
// needed: the BMP saver goes back to fill in the header.
struct MemoryOut {
    std::vector<unsigned char> bytes;
    size_t pos = 0;
};

MemoryOut* Out(SDL_RWops* rw) { return static_cast<MemoryOut*>(rw->hidden.unknown.data1); }

Sint64 MemSize(SDL_RWops* rw) { return Sint64(Out(rw)->bytes.size()); }

Sint64 MemSeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    MemoryOut* m = Out(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(m->pos) : Sint64(m->bytes.size());
    Sint64 at = base + offset;
    if (at < 0)
        return SDL_SetError("seek before the start");
    m->pos = size_t(at);
    return at;
}

size_t MemRead(SDL_RWops*, void*, size_t, size_t)
{
    SDL_SetError("write-only stream");
    return 0;
}

size_t MemWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num)
{
    if (size == 0 || num == 0)
        return 0;
    if (num > SIZE_MAX / size)
        return 0;
    MemoryOut* m = Out(rw);
    const size_t n = size * num;
    if (m->pos + n > m->bytes.size())
        m->bytes.resize(m->pos + n);
    std::memcpy(m->bytes.data() + m->pos, ptr, n);
    m->pos += n;
    return num;
}

int MemClose(SDL_RWops* rw)
{
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* OpenMemoryOut(MemoryOut* out)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->size = MemSize;
    rw->seek = MemSeek;
    rw->read = MemRead;
    rw->write = MemWrite;
    rw->close = MemClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    return rw;
}

} // namespace

void CEngine::System_SetStateBool(hgeBoolState state, bool value)
{
    switch (state) {
    case HGE_WINDOWED:
        if (m_windowed != value) {
            m_windowed = value;
            if (m_window && !Platform_Options().headless)
                ApplyWindowed();
        }
        break;
    case HGE_ZBUFFER: m_zbuffer = value; break;
    case HGE_TEXTUREFILTER:
        StopRecording();
        TexturesChanged();
        m_textureFilter = value;
        for (auto& t : m_textures)
            if (t && t->sdl)
                SDL_SetTextureScaleMode(t->sdl, value ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        break;
    case HGE_USESOUND: m_useSound = value; break;
    case HGE_DONTSUSPEND: m_dontSuspend = value; break;
    case HGE_HIDEMOUSE:
        m_hideMouse = value;
        if (m_initiated)
            SDL_ShowCursor(value ? SDL_DISABLE : SDL_ENABLE);
        break;
    case HGE_SHOWSPLASH: m_showSplash = value; break;
    }
}

bool CEngine::System_GetStateBool(hgeBoolState state)
{
    switch (state) {
    case HGE_WINDOWED: return m_windowed;
    case HGE_ZBUFFER: return m_zbuffer;
    case HGE_TEXTUREFILTER: return m_textureFilter;
    case HGE_USESOUND: return m_useSound;
    case HGE_DONTSUSPEND: return m_dontSuspend;
    case HGE_HIDEMOUSE: return m_hideMouse;
    case HGE_SHOWSPLASH: return m_showSplash;
    }
    return false;
}

void CEngine::System_SetStateFunc(hgeFuncState state, hgeCallback value)
{
    int i = int(state) - HGE_FRAMEFUNC;
    if (i >= 0 && i < 6)
        m_funcs[i] = value;
}

hgeCallback CEngine::System_GetStateFunc(hgeFuncState state)
{
    int i = int(state) - HGE_FRAMEFUNC;
    return (i >= 0 && i < 6) ? m_funcs[i] : nullptr;
}

void CEngine::System_SetStateHwnd(hgeHwndState, HWND) {}

HWND CEngine::System_GetStateHwnd(hgeHwndState state)
{
    return state == HGE_HWND ? static_cast<HWND>(m_window) : nullptr;
}

void CEngine::System_SetStateInt(hgeIntState state, int value)
{
    switch (state) {
    case HGE_SCREENWIDTH:
        if (!m_initiated && value > 0)
            m_screenW = value;
        break;
    case HGE_SCREENHEIGHT:
        if (!m_initiated && value > 0)
            m_screenH = value;
        break;
    case HGE_SCREENBPP: m_bpp = value; break;
    case HGE_SAMPLERATE: m_sampleRate = value; break;
    case HGE_FXVOLUME:
        m_fxVolume = Clamp100(value);
        m_audio->Mixer().SetGroupVolume(CVoiceMixer::GROUP_EFFECT, m_fxVolume);
        break;
    case HGE_MUSVOLUME: m_musVolume = Clamp100(value); break;
    case HGE_STREAMVOLUME:
        m_streamVolume = Clamp100(value);
        m_audio->Mixer().SetGroupVolume(CVoiceMixer::GROUP_STREAM, m_streamVolume);
        break;
    case HGE_FPS:
        m_fpsLimit = value;
        if (m_renderer && !Platform_Options().headless)
            SDL_RenderSetVSync(m_renderer, value > 0 ? 0 : 1);
        break;
    case HGE_ICON:
        m_icon = value;
        if (m_window && value) {
            if (SDL_Surface* icon = MakeIcon()) {
                SDL_SetWindowIcon(m_window, icon);
                SDL_FreeSurface(icon);
            }
        }
        break;
    }
}

int CEngine::System_GetStateInt(hgeIntState state)
{
    switch (state) {
    case HGE_SCREENWIDTH: return m_screenW;
    case HGE_SCREENHEIGHT: return m_screenH;
    case HGE_SCREENBPP: return m_bpp;
    case HGE_SAMPLERATE: return m_sampleRate;
    case HGE_FXVOLUME: return m_fxVolume;
    case HGE_MUSVOLUME: return m_musVolume;
    case HGE_STREAMVOLUME: return m_streamVolume;
    case HGE_FPS: return m_fpsLimit;
    case HGE_ICON: return m_icon;
    }
    return 0;
}

void CEngine::System_SetStateString(hgeStringState state, const char* value)
{
    std::string v = value ? value : "";
    switch (state) {
    case HGE_TITLE:
        m_title = v;
        if (m_window)
            SDL_SetWindowTitle(m_window, m_title.c_str());
        break;
    case HGE_INIFILE:
        m_iniFile = v;
        m_ini.SetPath(v);
        break;
    case HGE_LOGFILE: {
        // A bare file name in the per-user folder: any folder part is dropped.
        size_t slash = v.find_last_of("/\\");
        if (slash != std::string::npos)
            v = v.substr(slash + 1);
        if (v == "." || v == "..")
            v.clear();
        m_logFile = v;
        if (!m_logFile.empty()) {
            // A new log for every run. It starts with what was logged before
            // it was named: the settings are read, and may report a broken
            // ini file, before the entry function names the log.
            if (FILE* f = std::fopen(LogPath().c_str(), "w")) {
                for (const std::string& line : m_earlyLog) {
                    std::fputs(line.c_str(), f);
                    std::fputc('\n', f);
                }
                std::fclose(f);
            }
            m_earlyLog.clear();
        }
        break;
    }
    }
}

const char* CEngine::System_GetStateString(hgeStringState state)
{
    switch (state) {
    case HGE_TITLE: return m_title.c_str();
    case HGE_INIFILE: return m_iniFile.c_str(); // never null: "" when unset
    case HGE_LOGFILE: return m_logFile.c_str();
    }
    return "";
}

// ---------------------------------------------------------------- log

std::string CEngine::LogPath() const { return Platform_UserDataFolder() + "/" + m_logFile; }

namespace {

// One call, one line: a line end the caller put at the end is dropped, one
// inside (a file name may hold one) becomes a blank.
void OneLine(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'))
        text[--n] = '\0';
    for (size_t i = 0; i < n; ++i)
        if (text[i] == '\n' || text[i] == '\r')
            text[i] = ' ';
}

} // namespace

void CEngine::System_Log(const char* format, ...)
{
    char buf[4096];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof(buf), format ? format : "", ap);
    va_end(ap);
    OneLine(buf);
    if (!m_logFile.empty()) {
        if (FILE* f = std::fopen(LogPath().c_str(), "a")) {
            std::fputs(buf, f);
            std::fputc('\n', f);
            std::fclose(f);
        }
    } else if (m_earlyLog.size() < kEarlyLogLines) {
        m_earlyLog.emplace_back(buf);
    }
    if (Platform_Options().trace)
        std::fprintf(stderr, "%s\n", buf);
}

void CEngine::System_Trace(const char* line)
{
    if (!Platform_Options().trace || !line)
        return;
    std::string text = line;
    OneLine(text.data());
    std::fprintf(stderr, "%s\n", text.c_str());
}

void CEngine::Fail(const std::string& message)
{
    m_error = message;
    if (!m_initiated)
        Platform_SetExitStatus(1); // the engine could not start: the run did not succeed
    std::fprintf(stderr, "verdigrove: %s\n", message.c_str());
    System_Log("%s", message.c_str());
}

bool CEngine::System_Launch(const char* url)
{
    if (!url || Platform_Options().headless || !m_initiated)
        return false;
    return SDL_OpenURL(url) == 0;
}

// ---------------------------------------------------------------- start-up

bool CEngine::CreateWindowAndRenderer()
{
    const PlatformOptions& o = Platform_Options();
    // Always made as a window: full screen is entered afterwards the one way
    // that also works without a window manager (ApplyWindowed).
    m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_screenW, m_screenH,
                                o.headless ? SDL_WINDOW_HIDDEN : 0);
    if (!m_window) {
        Fail(std::string("cannot create the window: ") + SDL_GetError());
        return false;
    }

    // Real frames never go through SDL's software renderer: it is far too
    // slow. Headless runs use OpenGL ES 2 (or OpenGL) on Mesa.
    const Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.headless ? 0 : SDL_RENDERER_PRESENTVSYNC);
    std::vector<int> candidates;
    if (o.headless) {
        for (const char* want : {"opengles2", "opengl"}) {
            for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
                SDL_RendererInfo info;
                if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, want) == 0)
                    candidates.push_back(i);
            }
        }
    } else {
        candidates.push_back(-1);
    }
    std::string errors;
    for (int index : candidates) {
        m_renderer = SDL_CreateRenderer(m_window, index, rflags);
        if (m_renderer) {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(m_renderer, &info);
            if ((info.flags & SDL_RENDERER_SOFTWARE) || std::strcmp(info.name, "software") == 0) {
                SDL_DestroyRenderer(m_renderer);
                m_renderer = nullptr;
                errors += " only the software renderer is available;";
                continue;
            }
            break;
        }
        errors += std::string(" ") + SDL_GetError() + ";";
    }
    if (!m_renderer) {
        Fail("cannot create a renderer (OpenGL ES 2 or OpenGL):" + (errors.empty() ? std::string(" no driver") : errors));
        return false;
    }
    if (m_fpsLimit > 0 && !o.headless)
        SDL_RenderSetVSync(m_renderer, 0);
    ReadDisplayRate();
    if (!m_windowed && !o.headless)
        ApplyWindowed();
    if (m_icon) {
        if (SDL_Surface* icon = MakeIcon()) {
            SDL_SetWindowIcon(m_window, icon);
            SDL_FreeSurface(icon);
        }
    }
    return true;
}

void CEngine::ApplyWindowed()
{
    // Full screen is the desktop's own mode with the picture scaled to fit
    // (Present). A window manager that knows full-screen windows gets asked
    // for one; without a window manager nobody would answer that request and
    // SDL would believe in a size the window never got, so the window is
    // first made borderless and given the whole display by hand.
    if (!m_windowed) {
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(m_window);
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
            System_Log("cannot find the display for full screen (%s); running in a window", SDL_GetError());
            m_windowed = true;
        } else {
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
            SDL_SetWindowSize(m_window, bounds.w, bounds.h);
            if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                System_Log("cannot switch to full screen: %s; running in a window", SDL_GetError());
                m_windowed = true;
            }
        }
    }
    if (m_windowed) {
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(m_window, 0);
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_screenW, m_screenH);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    m_nPointerRefreshes = kPointerRefreshes;
}

bool CEngine::System_Initiate()
{
    if (m_initiated)
        return true;
    m_error.clear();
    const PlatformOptions& o = Platform_Options();

    SDL_SetMainReady();
    if (!o.videoDriver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, o.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    else if (o.headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (!o.audioDriver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, o.audioDriver.c_str(), SDL_HINT_OVERRIDE);
    else if (o.headless)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Choosing a render driver switches SDL's own batching off unless asked for.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
    // The signals that end the game are the game's own (Platform_CatchEndSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!o.headless)
        m_xWatch.TakeErrors();

    const char* headlessHint = "; --headless runs the game without a window";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("cannot start the video system: ") + SDL_GetError() + (o.headless ? "" : headlessHint));
        SDL_Quit();
        return false;
    }
    m_sdlUp = true;
    if (!o.headless && o.videoDriver.empty()) {
        // With no display SDL falls back to drivers that draw nowhere: the
        // game would run on, unseen and impossible to quit.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            Fail(std::string("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one, "
                             "only SDL's \"") + driver + "\" video driver started)" + headlessHint);
            SDL_Quit();
            m_sdlUp = false;
            return false;
        }
    }
    if (!CreateWindowAndRenderer() || !CreateScreenTarget()) {
        if (m_error.empty())
            Fail(std::string("cannot create the screen: ") + SDL_GetError());
        std::string keep = m_error;
        System_Shutdown();
        m_error = keep;
        return false;
    }
    if (!o.headless)
        m_xWatch.Watch(m_window);
    m_imgUp = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != 0;

    // Sound never stops the game from starting: without a device it runs silent.
    if (m_useSound && !m_audio->Open())
        System_Log("no sound device (%s); running without sound", SDL_GetError());

    SDL_StartTextInput();
    SDL_ShowCursor(m_hideMouse ? SDL_DISABLE : SDL_ENABLE);
    if (!o.headless) {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        WindowToScreen(float(mx), float(my), &m_mouseX, &m_mouseY);
        m_mouseOver = SDL_GetMouseFocus() == m_window;
    } else {
        m_mouseOver = true;
    }
    m_startCounter = SDL_GetPerformanceCounter();
    m_time = 0;
    m_delta = 0;
    m_focused = true;
    m_initiated = true;

    SDL_RendererInfo info;
    SDL_GetRendererInfo(m_renderer, &info);
    System_Log("engine started: video %s, renderer %s, sound %s", SDL_GetCurrentVideoDriver(), info.name,
               m_audio->IsOpen() ? "on" : "off");
    return true;
}

void CEngine::System_Shutdown()
{
    if (!m_sdlUp && !m_initiated)
        return;
    DestroyAllGraphics();
    // With the window gone, SDL would wait for ever for the X server to say
    // it was unmapped: its video goes with the process, which ends now.
    const bool videoLeft = m_xWatch.Lost();
    if (videoLeft)
        System_Log("the window is gone: the video system is left to the end of the process");
    if (m_renderer && !videoLeft)
        SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    if (m_window && !videoLeft)
        SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_audio->Mixer().StopAll();
    m_audio->Close();
    if (m_imgUp)
        IMG_Quit();
    m_imgUp = false;
    if (!videoLeft)
        SDL_Quit();
    m_xWatch.Forget();
    m_sdlUp = false;
    m_initiated = false;
    ClearHeldInput();
    m_injected.clear();
    m_presses.clear();
}

// ---------------------------------------------------------------- loop

void CEngine::ReadDisplayRate()
{
    m_displayRate = kDefaultDisplayRate;
    SDL_DisplayMode mode;
    const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : -1;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= kLowestDisplayRate)
        m_displayRate = mode.refresh_rate;
}

namespace {

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
    }
}

} // namespace

bool CEngine::RequestClose()
{
    hgeCallback exitFunc = m_funcs[HGE_EXITFUNC - HGE_FRAMEFUNC];
    return !exitFunc || exitFunc();
}

void CEngine::HandleEvent(const SDL_Event& e, bool* quit)
{
    switch (e.type) {
    case SDL_QUIT:
        if (RequestClose())
            *quit = true;
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (RequestClose())
                *quit = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!m_focused) {
                m_focused = true;
                if (hgeCallback f = m_funcs[HGE_FOCUSGAINFUNC - HGE_FRAMEFUNC])
                    f();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m_focused) {
                m_focused = false;
                ClearHeldInput();
                if (hgeCallback f = m_funcs[HGE_FOCUSLOSTFUNC - HGE_FRAMEFUNC])
                    f();
            }
            break;
        case SDL_WINDOWEVENT_ENTER: m_mouseOver = true; break;
        case SDL_WINDOWEVENT_LEAVE: m_mouseOver = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // The window (uncovered, shown again, resized or on another
            // display) needs its picture again, even when the next frame
            // draws nothing new.
            m_presentUntil = SDL_GetTicks64() + kPresentAfterWindowEventMs;
            if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ReadDisplayRate();
            // Between window and full screen no motion may come although
            // the pointer now stands elsewhere in the picture.
            if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                m_nPointerRefreshes = kPointerRefreshes;
            break;
        }
        return;
    case SDL_SYSWMEVENT: m_xWatch.Notice(e); return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        System_Log("graphics device %s; restoring", e.type == SDL_RENDER_DEVICE_RESET ? "reset" : "targets reset");
        RebuildGraphics(e.type == SDL_RENDER_DEVICE_RESET);
        if (hgeCallback f = m_funcs[HGE_GFXRESTOREFUNC - HGE_FRAMEFUNC])
            f();
        return;
    default:
        break;
    }
    InputEvent ev{};
    switch (e.type) {
    case SDL_MOUSEMOTION:
        ev.kind = InputEvent::MOVE;
        WindowToScreen(float(e.motion.x), float(e.motion.y), &ev.x, &ev.y);
        ApplyInputEvent(ev);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A button's place is not the pointer's: SDL gives it the place of
        // its last motion, measured against the window as it was then. After
        // the window went full screen or back under a still pointer, that is
        // a place the pointer left (RefreshPointer has the one it stands at).
        int key = e.button.button == SDL_BUTTON_LEFT ? HGEK_LBUTTON
                  : e.button.button == SDL_BUTTON_RIGHT ? HGEK_RBUTTON
                  : e.button.button == SDL_BUTTON_MIDDLE ? HGEK_MBUTTON : 0;
        if (key) {
            ev.kind = InputEvent::KEY;
            ev.key = key;
            ev.down = e.type == SDL_MOUSEBUTTONDOWN;
            ApplyInputEvent(ev);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        ev.kind = InputEvent::WHEEL;
        ev.key = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        ApplyInputEvent(ev);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev.kind = InputEvent::KEY;
        ev.key = Engine_KeyFromSDL(e.key.keysym.sym, e.key.keysym.scancode);
        ev.down = e.type == SDL_KEYDOWN;
        ev.repeat = e.key.repeat != 0;
        if (ev.key)
            ApplyInputEvent(ev);
        break;
    case SDL_TEXTINPUT: {
        std::string text;
        Engine_Utf8ToCp1251(e.text.text, &text); // characters outside the code page are dropped
        for (unsigned char c : text) {
            if (c >= 32) {
                ev.kind = InputEvent::CHAR;
                ev.key = c;
                ApplyInputEvent(ev);
            }
        }
        break;
    }
    default:
        break;
    }
}

float CEngine::Timer_GetTime()
{
    if (!m_initiated)
        return 0;
    if (Platform_Options().fixedStep)
        return float(m_time);
    return float(double(SDL_GetPerformanceCounter() - m_startCounter) / double(SDL_GetPerformanceFrequency()));
}

bool CEngine::System_Start()
{
    if (!m_initiated) {
        Fail("System_Start: the engine is not running (System_Initiate failed or was not called)");
        return false;
    }
    hgeCallback frameFunc = m_funcs[0];
    if (!frameFunc) {
        Fail("System_Start: no frame function");
        return false;
    }
    PlatformOptions& o = Platform_Options();
    Platform_SetExitStatus(0);
    m_scriptActive = false;
    if (!o.scriptLines.empty()) {
        std::string error;
        if (!m_script.Parse(o.scriptLines, &error)) {
            Fail(error);
            Platform_SetExitStatus(2);
            return false;
        }
        m_scriptActive = true;
    }

    m_running = true;
    m_quitRequested = false;
    m_fps = 0;
    m_fpsFrames = 0;
    m_fpsTime = 0;
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    int frame = 0;
    for (;;) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        BeginInputFrame();
        bool quit = false;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            HandleEvent(e, &quit);
        // A window that moved or changed size under a pointer that stands
        // still gets no motion, or one measured against its old place.
        if (m_nPointerRefreshes > 0) {
            --m_nPointerRefreshes;
            RefreshPointer();
        }
        for (const InputEvent& ev : m_injected)
            ApplyInputEvent(ev);
        m_injected.clear();
        if (m_quitRequested) {
            m_quitRequested = false;
            if (RequestClose())
                quit = true;
        }
        // A signal to end is a close, whatever the game shows.
        if (const int signal = Platform_TakeEndSignal()) {
            System_Log("%s: ending as for a close", SignalName(signal));
            if (RequestClose())
                quit = true;
        }
        // A window that is gone cannot be kept open: the game ends as when
        // its window is closed, saving what leaving its screen saves.
        if (m_xWatch.Lost()) {
            System_Log("the X server took the window away; ending as for a close");
            quit = true;
        }
        if (quit)
            break;

        // Without focus the game stands still (unless told otherwise); the
        // pause does not count as frame time.
        if (!m_focused && !m_dontSuspend && !o.headless) {
            if (PresentWanted() && m_scenes.empty())
                Present();
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        // One queued key press a frame; a paused game takes none, so none is lost.
        TakeQueuedPress();

        const uint64_t now = SDL_GetPerformanceCounter();
        if (o.fixedStep)
            m_delta = o.dt;
        else
            m_delta = float(double(now - last) / freq);
        last = now;
        m_time += m_delta;
        ++m_fpsFrames;
        m_fpsTime += m_delta;
        if (m_fpsTime >= 1.0) {
            m_fps = int(std::lround(m_fpsFrames / m_fpsTime));
            m_fpsFrames = 0;
            m_fpsTime = 0;
        }

        if (frameFunc())
            break;
        const uint64_t presented = m_presented;
        if (hgeCallback renderFunc = m_funcs[1])
            renderFunc();
        if (m_presented == presented && PresentWanted() && m_scenes.empty())
            Present();
        m_audio->AdvanceSilently(m_delta);
        ++frame;
        if (o.onFrame && o.onFrame(this, frame))
            break;
        if (m_scriptActive)
            m_script.Step(*this, m_delta);
        if (o.maxSeconds > 0 && m_time > double(o.maxSeconds)) {
            std::fprintf(stderr, "verdigrove: stopped after %.3f s of frames (--max-seconds %g)\n", m_time, double(o.maxSeconds));
            System_Log("stopped by --max-seconds after %.3f s", m_time);
            Platform_SetExitStatus(3);
            break;
        }
        // At most the display's rate (or the one asked for): a frame that
        // presented nothing, or a present that does not wait for the
        // display, must not make the loop spin.
        if (!o.headless) {
            const double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
            const double period = 1.0 / (m_fpsLimit > 0 ? m_fpsLimit : m_displayRate);
            if (spent < period)
                std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
        }
    }
    m_running = false;
    m_scriptActive = false;
    return true;
}

// ---------------------------------------------------------------- snapshots

bool CEngine::WriteScreenImage(const std::string& path, bool png)
{
    if (!m_screen)
        return false;
    std::vector<uint32_t> px(size_t(m_screenW) * m_screenH);
    if (!Gfx_ReadPixels(0, 0, 0, m_screenW, m_screenH, px.data()))
        return false;
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), m_screenW, m_screenH, 32, m_screenW * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!argb)
        return false;
    // What the player sees has no alpha.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_BGR24, 0);
    SDL_FreeSurface(argb);
    if (!rgb)
        return false;
    MemoryOut encoded;
    SDL_RWops* rw = OpenMemoryOut(&encoded);
    int rc = !rw ? -1 : png ? IMG_SavePNG_RW(rgb, rw, 1) : SDL_SaveBMP_RW(rgb, rw, 1);
    SDL_FreeSurface(rgb);
    if (rc != 0 || !Platform_WriteFileAtomic(path, encoded.bytes.data(), encoded.bytes.size())) {
        System_Log("cannot write %s", path.c_str());
        return false;
    }
    return true;
}

void CEngine::System_Snapshot(const char* filename)
{
    std::string path;
    if (filename && *filename) {
        path = filename;
    } else {
        const std::string dir = Platform_UserDataFolder();
        for (int i = 0; i < 1000; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "/shot%03d.bmp", i);
            struct stat st;
            if (stat((dir + name).c_str(), &st) != 0) {
                path = dir + name;
                break;
            }
        }
        if (path.empty())
            return;
    }
    WriteScreenImage(path, false);
}

void CEngine::ScriptShot(const std::string& name)
{
    const std::string& dir = Platform_Options().shotsDir;
    if (dir.empty()) {
        std::fprintf(stderr, "verdigrove: shot %s skipped: no --shots folder\n", name.c_str());
        return;
    }
    WriteScreenImage(dir + "/" + name + ".png", true);
}

void CEngine::ScriptQuit() { m_quitRequested = true; }

// ---------------------------------------------------------------- resources and ini

bool CEngine::Resource_AttachPack(const char* filename, const char* password)
{
    return filename && m_packs.AttachPack(filename, password);
}
void CEngine::Resource_RemovePack(const char* filename)
{
    if (filename)
        m_packs.RemovePack(filename);
}
void CEngine::Resource_RemoveAllPacks() { m_packs.RemoveAllPacks(); }

void* CEngine::Resource_Load(const char* filename, DWORD* size)
{
    uint32_t n = 0;
    void* p = filename ? m_packs.Load(filename, &n) : nullptr;
    if (size)
        *size = p ? n : 0;
    return p;
}
void CEngine::Resource_Free(void* res)
{
    if (res)
        m_packs.Free(res);
}
void CEngine::Resource_Keep(void* res)
{
    if (res)
        m_packs.Keep(res);
}
const char* CEngine::Resource_MakePath(const char* filename) { return m_packs.MakePath(filename ? filename : ""); }
const char* CEngine::Resource_EnumFiles(const char* wildcard) { return m_packs.EnumFiles(wildcard); }
const char* CEngine::Resource_EnumFolders(const char* wildcard) { return m_packs.EnumFolders(wildcard); }

void CEngine::Ini_SetInt(const char* section, const char* name, int value)
{
    if (!m_iniFile.empty() && section && name)
        m_ini.SetInt(section, name, value);
}
int CEngine::Ini_GetInt(const char* section, const char* name, int def_val)
{
    if (m_iniFile.empty() || !section || !name)
        return def_val;
    return m_ini.GetInt(section, name, def_val);
}
void CEngine::Ini_SetFloat(const char* section, const char* name, float value)
{
    if (!m_iniFile.empty() && section && name)
        m_ini.SetFloat(section, name, value);
}
float CEngine::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    if (m_iniFile.empty() || !section || !name)
        return def_val;
    return m_ini.GetFloat(section, name, def_val);
}
void CEngine::Ini_SetString(const char* section, const char* name, const char* value)
{
    if (!m_iniFile.empty() && section && name)
        m_ini.SetString(section, name, value ? value : "");
}
const char* CEngine::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    if (m_iniFile.empty() || !section || !name)
        m_stringResult = def_val ? def_val : "";
    else
        m_stringResult = m_ini.GetString(section, name, def_val ? def_val : "");
    return m_stringResult.c_str();
}

// ---------------------------------------------------------------- sound

std::shared_ptr<CAudioClip> CEngine::LoadClip(const char* filename, DWORD size)
{
    if (!filename)
        return nullptr;
    const void* data = filename;
    uint32_t n = size;
    void* block = nullptr;
    if (size == 0) {
        DWORD s = 0;
        block = Resource_Load(filename, &s);
        if (!block)
            return nullptr;
        data = block;
        n = s;
    }
    std::shared_ptr<CAudioClip> clip = m_audio->Decode(data, n);
    Resource_Free(block);
    return clip;
}

HEFFECT CEngine::Effect_Load(const char* filename, DWORD size)
{
    std::shared_ptr<CAudioClip> clip = LoadClip(filename, size);
    if (!clip)
        return 0;
    uint32_t h = s_soundNext++;
    m_effects[h] = std::move(clip);
    return h;
}

void CEngine::Effect_Free(HEFFECT eff)
{
    auto it = m_effects.find(eff);
    if (it == m_effects.end())
        return;
    m_audio->Mixer().StopClip(it->second.get());
    m_effects.erase(it);
}

HCHANNEL CEngine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff); }

HCHANNEL CEngine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop)
{
    auto it = m_effects.find(eff);
    if (it == m_effects.end())
        return 0;
    return m_audio->Mixer().Play(it->second, CVoiceMixer::GROUP_EFFECT, volume, pan, pitch, loop);
}

HSTREAM CEngine::Stream_Load(const char* filename, DWORD size)
{
    std::shared_ptr<CAudioClip> clip = LoadClip(filename, size);
    if (!clip)
        return 0;
    StreamEntry entry;
    if (size == 0 && clip->ogg) {
        entry.file = filename;
        entry.live = clip; // gone with the clip: nothing plays it yet
    } else {
        entry.kept = std::move(clip);
    }
    uint32_t h = s_soundNext++;
    m_streams[h] = std::move(entry);
    return h;
}

void CEngine::Stream_Free(HSTREAM stream)
{
    auto it = m_streams.find(stream);
    if (it == m_streams.end())
        return;
    if (std::shared_ptr<CAudioClip> clip = it->second.kept ? it->second.kept : it->second.live.lock())
        m_audio->Mixer().StopClip(clip.get());
    m_streams.erase(it);
}

HCHANNEL CEngine::Stream_Play(HSTREAM stream, bool loop, int volume)
{
    auto it = m_streams.find(stream);
    if (it == m_streams.end())
        return 0;
    StreamEntry& e = it->second;
    std::shared_ptr<CAudioClip> clip = e.kept ? e.kept : e.live.lock();
    if (!clip) {
        clip = LoadClip(e.file.c_str(), 0);
        if (!clip)
            return 0;
        e.live = clip;
    }
    return m_audio->Mixer().Play(std::move(clip), CVoiceMixer::GROUP_STREAM, volume, 0, 1.0f, loop);
}

void CEngine::Channel_SetPanning(HCHANNEL chn, int pan) { m_audio->Mixer().SetPan(chn, pan); }
void CEngine::Channel_SetVolume(HCHANNEL chn, int volume) { m_audio->Mixer().SetVolume(chn, volume); }
void CEngine::Channel_SetPitch(HCHANNEL chn, float pitch) { m_audio->Mixer().SetPitch(chn, pitch); }
void CEngine::Channel_Pause(HCHANNEL chn) { m_audio->Mixer().Pause(chn); }
void CEngine::Channel_Resume(HCHANNEL chn) { m_audio->Mixer().Resume(chn); }
void CEngine::Channel_Stop(HCHANNEL chn) { m_audio->Mixer().Stop(chn); }
void CEngine::Channel_PauseAll() { m_audio->Mixer().PauseAll(); }
void CEngine::Channel_ResumeAll() { m_audio->Mixer().ResumeAll(); }
void CEngine::Channel_StopAll() { m_audio->Mixer().StopAll(); }
bool CEngine::Channel_IsPlaying(HCHANNEL chn) { return m_audio->Mixer().IsPlaying(chn); }
float CEngine::Channel_GetLength(HCHANNEL chn) { return m_audio->Mixer().GetLength(chn); }
float CEngine::Channel_GetPos(HCHANNEL chn) { return m_audio->Mixer().GetPos(chn); }
void CEngine::Channel_SetPos(HCHANNEL chn, float seconds) { m_audio->Mixer().SetPos(chn, seconds); }
void CEngine::Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan, float pitch)
{
    m_audio->Mixer().SlideTo(channel, time, volume, pan, pitch);
}
bool CEngine::Channel_IsSliding(HCHANNEL channel) { return m_audio->Mixer().IsSliding(channel); }
