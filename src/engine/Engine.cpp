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
#include <cerrno>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Keeps one reference-counted engine object and drives the game through it. States may be set
// before start-up, when most are just stored; System_Initiate then builds the window, renderer and
// sound from them, and System_Start needs that done and a frame function set. Each turn of the
// loop reads input, checks for a close, advances the timer, calls the game's frame and render
// functions, does the end-of-frame work and sleeps off spare time. Requests to close set flags
// that the loop picks up at one point. System_Shutdown undoes start-up, even one that got only
// half way.
CEngine* CEngine::s_pInstance = nullptr;
uint32_t CEngine::s_texBaseNext = 0;
uint32_t CEngine::s_targetBaseNext = 0;
// Effects and streams draw their handles from this one counter. It starts at 1 because 0 is what
// Effect_Load and Stream_Load return on failure.
uint32_t CEngine::s_soundNext = 1;

// Refuses a caller built against another interface version with null. Each success adds a
// reference that the caller gives back through Release.
HGE* hgeCreate(int ver)
{
    if (ver != HGE_VERSION)
        return nullptr;
    return CEngine::Create();
}

HGE* hgeGetInstance() { return CEngine::Instance(); }

// The object is made on the first call and shared afterwards. Two calls followed by one Release
// leave the count at 1, and the engine stays alive.
CEngine* CEngine::Create()
{
    if (!s_pInstance)
        s_pInstance = new CEngine();
    ++s_pInstance->m_nRefs;
    return s_pInstance;
}

// The audio object exists from here on, though no device is opened before System_Initiate. Volume
// states can therefore reach the mixer before the engine has started.
CEngine::CEngine() : m_pAudio(std::make_unique<CAudio>())
{
    m_Packs.SetProgramFolder(Platform_DataFolder());
}

CEngine::~CEngine()
{
    // Shut-down comes before the log is closed because it may still write a line. It returns at
    // once if the game has already shut the engine down.
    System_Shutdown();
    if (m_nLogFd >= 0)
        close(m_nLogFd);
    // Lets a later Create build a new engine instead of handing out the deleted one.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

// The last reference deletes the object, so a caller must not use its pointer after giving its own
// reference back.
void CEngine::Release()
{
    if (--m_nRefs <= 0)
        delete this;
}

// ---------------------------------------------------------------- states

namespace {

// Brings a volume into 0..100: -5 becomes 0, 130 becomes 100, and 70 stays.
int Clamp100(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }

// The window icon, the program's own leaf (GameIcon.h).
SDL_Surface* MakeIcon()
{
    const int n = 32;
    const std::vector<uint32_t> leaf = GameIcon_Draw(n);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    // Copied row by row because SDL may pad a surface row: pitch can be larger than the 32 * 4 =
    // 128 bytes of pixels.
    for (int y = 0; y < n; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, leaf.data() + size_t(y) * n, n * 4);
    // The caller owns the surface and frees it once the window has its icon.
    return s;
}

// A write-only SDL stream that grows a block in memory, so SDL's image savers
// encode there and the file is then written safely in one go. Seeking is
// needed: the BMP saver goes back to fill in the header.
struct MemoryOut {
    std::vector<unsigned char> bytes;
    // Next write position. A seek may put it past the end of bytes; the following write then grows
    // the block, and the gap is filled with zeros.
    size_t pos = 0;
};

// Valid just for streams made by OpenMemoryOut, which stores the MemoryOut pointer in this field.
MemoryOut* Out(SDL_RWops* rw) { return static_cast<MemoryOut*>(rw->hidden.unknown.data1); }

Sint64 MemSize(SDL_RWops* rw) { return Sint64(Out(rw)->bytes.size()); }

// Works from the start, the current position or, for any other whence, the end: with 100 bytes
// held, an offset of -10 from the end gives 90. A target below zero sets the SDL error, returns -1
// and leaves the position as it was.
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

// Follows SDL's convention of returning the number of items written, not bytes. 0 means that
// nothing was written.
size_t MemWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num)
{
    if (size == 0 || num == 0)
        return 0;
    // Dividing first keeps size * num below from wrapping round to a small number, which would
    // make the block too short for the copy.
    if (num > SIZE_MAX / size)
        return 0;
    MemoryOut* m = Out(rw);
    const size_t n = size * num;
    // Grows the block just when the write runs past its end. Rewriting 4 bytes at position 2 of a
    // 1000-byte image leaves the size at 1000.
    if (m->pos + n > m->bytes.size())
        m->bytes.resize(m->pos + n);
    std::memcpy(m->bytes.data() + m->pos, ptr, n);
    m->pos += n;
    return num;
}

// Frees the SDL stream alone. The MemoryOut belongs to whoever opened it, so the encoded bytes can
// still be read after the saver has closed the stream.
int MemClose(SDL_RWops* rw)
{
    SDL_FreeRW(rw);
    return 0;
}

// The stream keeps a bare pointer to out, so out must outlive it. Null when SDL cannot allocate
// the stream.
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
        // Before there is a window the value is merely stored, and CreateWindowAndRenderer acts on
        // it. ApplyWindowed may set the member back to true when full screen cannot be had, so the
        // state read later can differ from the one asked for.
        if (m_bWindowed != value) {
            m_bWindowed = value;
            if (m_pWindow && !Platform_Options().headless)
                ApplyWindowed();
        }
        break;
    case HGE_ZBUFFER: m_bZBuffer = value; break;
    case HGE_TEXTUREFILTER:
        StopRecording();
        TexturesChanged();
        m_bTextureFilter = value;
        // SDL keeps the scale mode in each texture, so textures that already exist have to be
        // switched one by one.
        for (auto& t : m_textures)
            if (t && t->sdl)
                SDL_SetTextureScaleMode(t->sdl, value ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        break;
    // Setting this neither opens nor closes the device; System_Initiate reads it when it decides
    // whether to open one.
    case HGE_USESOUND: m_bUseSound = value; break;
    case HGE_DONTSUSPEND: m_bDontSuspend = value; break;
    case HGE_HIDEMOUSE:
        m_bHideMouse = value;
        // Before start-up the choice is stored, and System_Initiate applies it once the video
        // system is up.
        if (m_bInitiated)
            SDL_ShowCursor(value ? SDL_DISABLE : SDL_ENABLE);
        break;
    case HGE_SHOWSPLASH: m_bShowSplash = value; break;
    }
}

bool CEngine::System_GetStateBool(hgeBoolState state)
{
    switch (state) {
    case HGE_WINDOWED: return m_bWindowed;
    case HGE_ZBUFFER: return m_bZBuffer;
    case HGE_TEXTUREFILTER: return m_bTextureFilter;
    case HGE_USESOUND: return m_bUseSound;
    case HGE_DONTSUSPEND: return m_bDontSuspend;
    case HGE_HIDEMOUSE: return m_bHideMouse;
    case HGE_SHOWSPLASH: return m_bShowSplash;
    }
    return false;
}

// The function states are numbered upwards from HGE_FRAMEFUNC, so the difference is the index into
// m_Callbacks. A state outside the table is ignored.
void CEngine::System_SetStateFunc(hgeFuncState state, hgeCallback value)
{
    const int i = int(state) - HGE_FRAMEFUNC;
    if (i >= 0 && i < kCallbacks)
        m_Callbacks[i] = value;
}

hgeCallback CEngine::System_GetStateFunc(hgeFuncState state)
{
    return Callback(state);
}

// A window from outside is not taken: the engine draws into the one it creates itself.
void CEngine::System_SetStateHwnd(hgeHwndState, HWND) {}

HWND CEngine::System_GetStateHwnd(hgeHwndState state)
{
    // The value is the SDL_Window pointer in an HWND's clothing, not a native window handle. It is
    // null while no window exists.
    return state == HGE_HWND ? static_cast<HWND>(m_pWindow) : nullptr;
}

void CEngine::System_SetStateInt(hgeIntState state, int value)
{
    switch (state) {
    case HGE_SCREENWIDTH:
        // The window and the screen target are built with this size, so it is fixed once the
        // engine has started. Zero and negative sizes are ignored.
        if (!m_bInitiated && value > 0)
            m_screenW = value;
        break;
    case HGE_SCREENHEIGHT:
        if (!m_bInitiated && value > 0)
            m_screenH = value;
        break;
    case HGE_SCREENBPP: m_nBpp = value; break;
    case HGE_SAMPLERATE: m_nSampleRate = value; break;
    case HGE_FXVOLUME:
        m_nFxVolume = Clamp100(value);
        m_pAudio->Mixer().SetGroupVolume(CVoiceMixer::GROUP_EFFECT, m_nFxVolume);
        break;
    // The mixer has an effect group and a stream group but none for this volume, so here it is
    // clamped and stored without being passed on.
    case HGE_MUSVOLUME: m_nMusVolume = Clamp100(value); break;
    case HGE_STREAMVOLUME:
        m_nStreamVolume = Clamp100(value);
        m_pAudio->Mixer().SetGroupVolume(CVoiceMixer::GROUP_STREAM, m_nStreamVolume);
        break;
    case HGE_FPS:
        // A limit above 0 turns vertical sync off and leaves the pacing to the sleep in
        // KeepToFrameRate; otherwise sync is turned on. Without a renderer the value waits for
        // CreateWindowAndRenderer.
        m_nFpsLimit = value;
        if (m_renderer && !Platform_Options().headless)
            SDL_RenderSetVSync(m_renderer, value > 0 ? 0 : 1);
        break;
    case HGE_ICON:
        m_nIcon = value;
        // A value of 0 is stored but does not take away an icon the window already has.
        if (m_pWindow && value) {
            if (SDL_Surface* icon = MakeIcon()) {
                SDL_SetWindowIcon(m_pWindow, icon);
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
    case HGE_SCREENBPP: return m_nBpp;
    case HGE_SAMPLERATE: return m_nSampleRate;
    case HGE_FXVOLUME: return m_nFxVolume;
    case HGE_MUSVOLUME: return m_nMusVolume;
    case HGE_STREAMVOLUME: return m_nStreamVolume;
    case HGE_FPS: return m_nFpsLimit;
    case HGE_ICON: return m_nIcon;
    }
    return 0;
}

void CEngine::System_SetStateString(hgeStringState state, const char* value)
{
    // Null counts as an empty string, which for the ini file and the log means that none is in
    // use.
    std::string v = value ? value : "";
    switch (state) {
    case HGE_TITLE:
        m_szTitle = v;
        if (m_pWindow)
            SDL_SetWindowTitle(m_pWindow, m_szTitle.c_str());
        break;
    case HGE_INIFILE:
        m_szIniFile = v;
        m_Ini.SetPath(v);
        break;
    case HGE_LOGFILE: {
        // A bare file name in the per-user folder: any folder part is dropped.
        size_t slash = v.find_last_of("/\\");
        if (slash != std::string::npos)
            v = v.substr(slash + 1);
        // These two name folders, not files, so they are treated as no log name at all.
        if (v == "." || v == "..")
            v.clear();
        m_szLogFile = v;
        OpenLog();
        break;
    }
    }
}

// The pointer leads into the engine's own string and is good until that state is set again.
const char* CEngine::System_GetStateString(hgeStringState state)
{
    switch (state) {
    case HGE_TITLE: return m_szTitle.c_str();
    case HGE_INIFILE: return m_szIniFile.c_str(); // never null: "" when unset
    case HGE_LOGFILE: return m_szLogFile.c_str();
    }
    return "";
}

// ---------------------------------------------------------------- log

std::string CEngine::LogPath() const
{
    return Platform_UserDataFolder() + "/" + m_szLogFile;
}

// Closes the previous log first, so the name can be changed during a run. With an empty name it
// stops there, and lines already held in m_EarlyLog wait for a later name.
void CEngine::OpenLog()
{
    if (m_nLogFd >= 0)
        close(m_nLogFd);
    m_nLogFd = -1;
    m_bLogToStderr = false;
    if (m_szLogFile.empty())
        return;
    // A new log for every run. The per-user folder is the players' to copy
    // and share: a log name that is a link, a pipe or another name of a
    // player's file is left as it is, and the log goes to standard error.
    std::string why;
    m_nLogFd = Platform_OpenUserLog(m_szLogFile, &why);
    if (m_nLogFd < 0) {
        m_bLogToStderr = true;
        std::fprintf(stderr, "verdigrove: the log %s %s: it is left as it is, and the log goes to standard error\n",
                     LogPath().c_str(), why.c_str());
    }
    // It starts with what was logged before it was named: the settings are
    // read, and may report a broken ini file, before the entry function
    // names the log.
    for (const std::string& line : m_EarlyLog)
        WriteLogLine(line.c_str());
    // Emptied so that naming another log later does not write the early lines a second time.
    m_EarlyLog.clear();
}

void CEngine::WriteLogLine(const char* line)
{
    if (m_nLogFd < 0) {
        // With tracing on, System_Log prints each line to standard error itself, so printing it
        // here as well would show it twice.
        if (m_bLogToStderr && !Platform_Options().trace)
            std::fprintf(stderr, "%s\n", line);
        return;
    }
    std::string text = line;
    text += '\n';
    const char* p = text.data();
    size_t left = text.size();
    // write may take just a part of the text: if it accepts 60 of 100 bytes, the next turn offers
    // the remaining 40. A call interrupted by a signal is simply repeated.
    while (left > 0) {
        const ssize_t n = write(m_nLogFd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a full disk loses log lines, never the game
        p += n;
        left -= size_t(n);
    }
}

namespace {

// One call, one line: a line end the caller put at the end is dropped, one
// inside (a file name may hold one) becomes a blank.
void OneLine(char* text)
{
    // Edits in place and never lengthens the text: "a\nb\r\n" loses its last two characters and
    // becomes "a b".
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'))
        text[--n] = '\0';
    for (size_t i = 0; i < n; ++i)
        if (text[i] == '\n' || text[i] == '\r')
            text[i] = ' ';
}

} // namespace

// A message longer than 4095 characters is cut to fit the buffer, and a null format logs an empty
// line.
void CEngine::System_Log(const char* format, ...)
{
    char buf[4096];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof(buf), format ? format : "", ap);
    va_end(ap);
    OneLine(buf);
    // Until the log has a name, lines are kept in memory for OpenLog to write. Once kEarlyLogLines
    // are held, further ones are dropped, though tracing still shows them.
    if (!m_szLogFile.empty())
        WriteLogLine(buf);
    else if (m_EarlyLog.size() < kEarlyLogLines)
        m_EarlyLog.emplace_back(buf);
    if (Platform_Options().trace)
        std::fprintf(stderr, "%s\n", buf);
}

// Takes a finished line, not a format, so percent signs in it are plain text. It goes to standard
// error and not into the log file.
void CEngine::System_Trace(const char* line)
{
    if (!Platform_Options().trace || !line)
        return;
    std::string text = line;
    // Trailing line ends are cut by writing zeros into the buffer while the string's size stays
    // the same. The print below therefore goes through c_str and stops at the first zero.
    OneLine(text.data());
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Stores the reason in m_szError, then reports it on standard error and in the log. The exit
// status is touched just while the engine is not yet initiated; later failures leave it to their
// caller, as PrepareRun does.
void CEngine::Fail(const std::string& message)
{
    m_szError = message;
    if (!m_bInitiated)
        Platform_SetExitStatus(1); // the engine could not start: the run did not succeed
    std::fprintf(stderr, "verdigrove: %s\n", message.c_str());
    // Passed as an argument, not as the format, so a percent sign in a driver's message is printed
    // as it stands.
    System_Log("%s", message.c_str());
}

// Refused before start-up and in headless runs. True says that SDL handed the address on, not that
// a page was opened.
bool CEngine::System_Launch(const char* url)
{
    if (!url || Platform_Options().headless || !m_bInitiated)
        return false;
    return SDL_OpenURL(url) == 0;
}

// ---------------------------------------------------------------- start-up

bool CEngine::CreateWindowAndRenderer()
{
    const PlatformOptions& o = Platform_Options();
    // Always made as a window: full screen is entered afterwards the one way
    // that also works without a window manager (ApplyWindowed).
    m_pWindow = SDL_CreateWindow(m_szTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_screenW,
                                 m_screenH, o.headless ? SDL_WINDOW_HIDDEN : 0);
    if (!m_pWindow) {
        Fail(std::string("cannot create the window: ") + SDL_GetError());
        return false;
    }

    // Real frames never go through SDL's software renderer: it is far too
    // slow. Headless runs use OpenGL ES 2 (or OpenGL) on Mesa.
    const Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.headless ? 0 : SDL_RENDERER_PRESENTVSYNC);
    // Driver indexes to try, in order. The outer loop runs over the names, so opengles2 comes
    // before opengl whatever SDL's own order is: with opengl at index 0 and opengles2 at 1 the
    // list is 1, 0. A run with a window has the single entry -1, which lets SDL choose.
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
        m_renderer = SDL_CreateRenderer(m_pWindow, index, rflags);
        if (m_renderer) {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(m_renderer, &info);
            // A software renderer is destroyed and noted as an error, and the next candidate is
            // tried. With a window there is no next one, so start-up fails.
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
    // The window already made is left as it is: System_Initiate calls System_Shutdown when this
    // function returns false.
    if (!m_renderer) {
        Fail("cannot create a renderer (OpenGL ES 2 or OpenGL):" + (errors.empty() ? std::string(" no driver") : errors));
        return false;
    }
    // The renderer was created with vertical sync on. A frame limit set before start-up turns it
    // off here, as HGE_FPS does later.
    if (m_nFpsLimit > 0 && !o.headless)
        SDL_RenderSetVSync(m_renderer, 0);
    ReadDisplayRate();
    if (!m_bWindowed && !o.headless)
        ApplyWindowed();
    if (m_nIcon) {
        if (SDL_Surface* icon = MakeIcon()) {
            SDL_SetWindowIcon(m_pWindow, icon);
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
    if (!m_bWindowed) {
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(m_pWindow);
        // Either failure sets m_bWindowed to true, which sends control into the windowed branch
        // below instead of leaving a half-made full screen.
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
            System_Log("cannot find the display for full screen (%s); running in a window", SDL_GetError());
            m_bWindowed = true;
        } else {
            SDL_SetWindowBordered(m_pWindow, SDL_FALSE);
            SDL_SetWindowPosition(m_pWindow, bounds.x, bounds.y);
            SDL_SetWindowSize(m_pWindow, bounds.w, bounds.h);
            if (SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                System_Log("cannot switch to full screen: %s; running in a window", SDL_GetError());
                m_bWindowed = true;
            }
        }
    }
    // Tested again rather than joined with an else, because a failed switch to full screen also
    // ends up here. The border, size and centred position are then put back.
    if (m_bWindowed) {
        if (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(m_pWindow, 0);
        SDL_SetWindowBordered(m_pWindow, SDL_TRUE);
        SDL_SetWindowSize(m_pWindow, m_screenW, m_screenH);
        SDL_SetWindowPosition(m_pWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // The window may settle only some frames later, so ReadInput rereads the pointer for this many
    // frames.
    m_nPointerRefreshes = kPointerRefreshes;
}

// Calling it again on a running engine changes nothing. After a failure everything opened so far
// has been closed, so it may be tried again, and m_szError holds the reason.
bool CEngine::System_Initiate()
{
    if (m_bInitiated)
        return true;
    m_szError.clear();
    const PlatformOptions& o = Platform_Options();

    // Needed before SDL_Init in a program that does not enter through SDL's own main.
    SDL_SetMainReady();
    // Hints must be set before SDL_Init, which picks the driver. An explicit driver option wins
    // over the headless default, and the override priority also beats SDL's environment variables.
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
        m_XWatch.TakeErrors();

    const char* headlessHint = "; --headless runs the game without a window";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("cannot start the video system: ") + SDL_GetError() + (o.headless ? "" : headlessHint));
        SDL_Quit();
        return false;
    }
    // Set long before m_bInitiated, so that System_Shutdown also cleans up when a later step of
    // start-up fails.
    m_bSdlUp = true;
    // The test is for a fallback nobody asked for: a headless run, or a driver named in the
    // options, may use one that shows nothing.
    if (!o.headless && o.videoDriver.empty()) {
        // With no display SDL falls back to drivers that draw nowhere: the
        // game would run on, unseen and impossible to quit.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            Fail(std::string("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one, "
                             "only SDL's \"") + driver + "\" video driver started)" + headlessHint);
            SDL_Quit();
            m_bSdlUp = false;
            return false;
        }
    }
    // The order matters: the screen target is made just when a renderer exists. The second step
    // may fail without a message of its own, which the test for an empty m_szError covers.
    if (!CreateWindowAndRenderer() || !CreateScreenTarget()) {
        if (m_szError.empty())
            Fail(std::string("cannot create the screen: ") + SDL_GetError());
        // The error is copied before the clean-up and put back after it, so the caller still
        // learns why the start failed.
        std::string keep = m_szError;
        System_Shutdown();
        m_szError = keep;
        return false;
    }
    if (!o.headless)
        m_XWatch.Watch(m_pWindow);
    // True when at least one of the two formats came up, so that shut-down knows whether IMG_Quit
    // is owed.
    m_bImgUp = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != 0;

    // Sound never stops the game from starting: without a device it runs silent.
    if (m_bUseSound && !m_pAudio->Open())
        System_Log("no sound device (%s); running without sound", SDL_GetError());

    SDL_StartTextInput();
    SDL_ShowCursor(m_bHideMouse ? SDL_DISABLE : SDL_ENABLE);
    if (!o.headless) {
        // A pointer that is already over the window sends no motion event, so its position is
        // fetched once and converted to screen coordinates.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        WindowToScreen(float(mx), float(my), &m_fMouseX, &m_fMouseY);
        m_bMouseOver = SDL_GetMouseFocus() == m_pWindow;
    } else {
        m_bMouseOver = true;
    }
    // Zero point of Timer_GetTime. Starting the engine again starts its time again.
    m_nStartCounter = SDL_GetPerformanceCounter();
    m_fTime = 0;
    m_fDelta = 0;
    m_bFocused = true;
    m_bInitiated = true;

    SDL_RendererInfo info;
    SDL_GetRendererInfo(m_renderer, &info);
    System_Log("engine started: video %s, renderer %s, sound %s", SDL_GetCurrentVideoDriver(), info.name,
               m_pAudio->IsOpen() ? "on" : "off");
    return true;
}

// Either flag is enough to go on, so this serves a half-finished start as well as a running
// engine; with both clear it does nothing. Both end up false, and System_Initiate may be called
// again.
void CEngine::System_Shutdown()
{
    if (!m_bSdlUp && !m_bInitiated)
        return;
    // SDL textures belong to their renderer, so the graphics go before it is destroyed.
    DestroyAllGraphics();
    // With the window gone, SDL would wait for ever for the X server to say
    // it was unmapped: its video goes with the process, which ends now.
    const bool videoLeft = m_XWatch.Lost();
    if (videoLeft)
        System_Log("the window is gone: the video system is left to the end of the process");
    m_blit.Close();
    if (m_renderer && !videoLeft)
        SDL_DestroyRenderer(m_renderer);
    // Cleared even when the renderer itself was left alone, so nothing can use it after shut-down.
    m_renderer = nullptr;
    if (m_pWindow && !videoLeft)
        SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    m_pAudio->Mixer().StopAll();
    m_pAudio->Close();
    if (m_bImgUp)
        IMG_Quit();
    m_bImgUp = false;
    // SDL_Quit would also close the video system, the very step that must not run when the window
    // was taken away.
    if (!videoLeft)
        SDL_Quit();
    m_XWatch.Forget();
    m_bSdlUp = false;
    m_bInitiated = false;
    ClearHeldInput();
    m_Injected.clear();
    m_Presses.clear();
}

// ---------------------------------------------------------------- loop

void CEngine::ReadDisplayRate()
{
    // Set first, so the default stands when there is no window, the mode cannot be read or the
    // rate is too low; SDL reports 0 for an unknown rate. KeepToFrameRate divides by this number,
    // so it must not be zero.
    m_nDisplayRate = kDefaultDisplayRate;
    SDL_DisplayMode mode;
    const int display = m_pWindow ? SDL_GetWindowDisplayIndex(m_pWindow) : -1;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= kLowestDisplayRate)
        m_nDisplayRate = mode.refresh_rate;
}

// Null for a state outside the table as well as for one that was never set, so one test at the
// call covers both.
hgeCallback CEngine::Callback(hgeFuncState state) const
{
    const int i = int(state) - HGE_FRAMEFUNC;
    return i >= 0 && i < kCallbacks ? m_Callbacks[i] : nullptr;
}

// The game's exit function can refuse by returning false. Without such a function a close is
// always accepted.
bool CEngine::RequestClose()
{
    hgeCallback exitFunc = Callback(HGE_EXITFUNC);
    return !exitFunc || exitFunc();
}

// Records a yes and does not stop anything itself; the loop acts on it in CloseAsked, after the
// waiting events have been handled.
void CEngine::AskToClose()
{
    if (RequestClose())
        m_bCloseAccepted = true;
}

void CEngine::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT: AskToClose(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
    case SDL_SYSWMEVENT: m_XWatch.Notice(e); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: RestoreGraphics(e.type == SDL_RENDER_DEVICE_RESET); break;
    default: TakeInputEvent(e); break;
    }
}

void CEngine::HandleWindowEvent(const SDL_WindowEvent& w)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: AskToClose(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: GainFocus(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: LoseFocus(); break;
    case SDL_WINDOWEVENT_ENTER: m_bMouseOver = true; break;
    case SDL_WINDOWEVENT_LEAVE: m_bMouseOver = false; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: WindowChanged(w.event); break;
    default: break;
    }
}

void CEngine::GainFocus()
{
    // A repeated event is ignored, so the game hears of each change of focus once.
    if (m_bFocused)
        return;
    m_bFocused = true;
    if (hgeCallback f = Callback(HGE_FOCUSGAINFUNC))
        f();
}

void CEngine::LoseFocus()
{
    if (!m_bFocused)
        return;
    m_bFocused = false;
    // Keys and buttons let go while another window has the focus are not reported here. Without
    // this they would seem held down after the return.
    ClearHeldInput();
    if (hgeCallback f = Callback(HGE_FOCUSLOSTFUNC))
        f();
}

void CEngine::WindowChanged(Uint8 event)
{
    // The window (uncovered, shown again, resized or on another display)
    // needs its picture again, even when the next frame draws nothing new.
    m_nPresentUntil = SDL_GetTicks64() + kPresentAfterWindowEventMs;
    // The window may now stand on a display with another refresh rate, which KeepToFrameRate uses
    // as its limit.
    if (event == SDL_WINDOWEVENT_MOVED || event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
        event == SDL_WINDOWEVENT_SIZE_CHANGED)
        ReadDisplayRate();
    // Between window and full screen no motion may come although the pointer
    // now stands elsewhere in the picture.
    if (event == SDL_WINDOWEVENT_MOVED || event == SDL_WINDOWEVENT_SIZE_CHANGED)
        m_nPointerRefreshes = kPointerRefreshes;
}

void CEngine::RestoreGraphics(bool deviceReset)
{
    System_Log("graphics device %s; restoring", deviceReset ? "reset" : "targets reset");
    // The engine rebuilds its own graphics before the game's restore function runs, so that
    // function can already draw.
    RebuildGraphics(deviceReset);
    if (hgeCallback f = Callback(HGE_GFXRESTOREFUNC))
        f();
}

// With a fixed step this is the sum of the frame times and stands still within a frame. Otherwise
// it is the real clock, which also counts the time spent waiting without focus; m_fTime leaves
// that out.
float CEngine::Timer_GetTime()
{
    if (!m_bInitiated)
        return 0;
    if (Platform_Options().fixedStep)
        return float(m_fTime);
    return float(double(SDL_GetPerformanceCounter() - m_nStartCounter) / double(SDL_GetPerformanceFrequency()));
}

// False means that the run could not begin; once the loop has started the result is true, however
// it ended. The engine stays initiated afterwards.
bool CEngine::System_Start()
{
    if (!PrepareRun())
        return false;
    uint64_t last = SDL_GetPerformanceCounter();
    for (int frame = 1;;) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        ReadInput();
        if (CloseAsked())
            break;
        if (WaitWhileUnfocused()) {
            // The pause does not count as frame time.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        // One queued key press a frame; a paused game takes none, so none is lost.
        TakeQueuedPress();
        AdvanceTimer(&last);
        // When the frame function ends the game, EndOfFrame is skipped and that frame gets no
        // number. The numbers passed on run 1, 2, 3 and so on, and turns spent waiting without
        // focus are not counted.
        if (RunGameFrame() || EndOfFrame(frame++))
            break;
        KeepToFrameRate(frameStart);
    }
    m_bRunning = false;
    m_bScriptActive = false;
    return true;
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

// Clears what an earlier run left behind, so System_Start can be called more than once. Returns
// false, with the reason reported, if the loop must not start.
bool CEngine::PrepareRun()
{
    if (!m_bInitiated) {
        Fail("System_Start: the engine is not running (System_Initiate failed or was not called)");
        return false;
    }
    if (!Callback(HGE_FRAMEFUNC)) {
        Fail("System_Start: no frame function");
        return false;
    }
    const PlatformOptions& o = Platform_Options();
    // Replaces the status left by an earlier failed start. A script that cannot be parsed sets it
    // to 2 below.
    Platform_SetExitStatus(0);
    m_bScriptActive = false;
    if (!o.scriptLines.empty()) {
        std::string error;
        if (!m_Script.Parse(o.scriptLines, &error)) {
            Fail(error);
            Platform_SetExitStatus(2);
            return false;
        }
        m_bScriptActive = true;
    }
    m_bRunning = true;
    m_bQuitRequested = false;
    m_bCloseAccepted = false;
    m_nFps = 0;
    m_nFpsFrames = 0;
    m_fFpsTime = 0;
    return true;
}

void CEngine::ReadInput()
{
    BeginInputFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    // A window that moved or changed size under a pointer that stands still
    // gets no motion, or one measured against its old place.
    if (m_nPointerRefreshes > 0) {
        --m_nPointerRefreshes;
        RefreshPointer();
    }
    // Injected events come after the real ones, so where both touch the same key or the pointer,
    // the injected one has the last word.
    for (const InputEvent& ev : m_Injected)
        ApplyInputEvent(ev);
    m_Injected.clear();
}

bool CEngine::CloseAsked()
{
    // Each request is cleared as it is read, so a close the game refuses is not asked about again
    // in the next frame.
    bool close = m_bCloseAccepted;
    m_bCloseAccepted = false;
    if (m_bQuitRequested) {
        m_bQuitRequested = false;
        // RequestClose stands on the left so that the exit function is called even when a close is
        // already accepted. A refusal here does not undo that earlier yes.
        close = RequestClose() || close;
    }
    // A signal to end is a close, whatever the game shows.
    if (const int signal = Platform_TakeEndSignal()) {
        System_Log("%s: ending as for a close", SignalName(signal));
        close = RequestClose() || close;
    }
    // A window that is gone cannot be kept open: the game ends as when its
    // window is closed, saving what leaving its screen saves.
    if (m_XWatch.Lost()) {
        System_Log("the X server took the window away; ending as for a close");
        close = true;
    }
    return close;
}

bool CEngine::WaitWhileUnfocused()
{
    // Without focus the game stands still (unless told otherwise).
    if (m_bFocused || m_bDontSuspend || Platform_Options().headless)
        return false;
    if (PresentWanted() && m_scenes.empty())
        Present();
    // A null event leaves whatever arrives in the queue for ReadInput to handle. The limit of 100
    // ms brings the loop round about ten times a second, so an end signal is noticed while the
    // game is paused.
    SDL_WaitEventTimeout(nullptr, 100);
    return true;
}

void CEngine::AdvanceTimer(uint64_t* last)
{
    const PlatformOptions& o = Platform_Options();
    const uint64_t now = SDL_GetPerformanceCounter();
    // A fixed step ignores the clock, so each frame advances the game by the same amount however
    // long it took.
    if (o.fixedStep)
        m_fDelta = o.dt;
    else
        m_fDelta = float(double(now - *last) / double(SDL_GetPerformanceFrequency()));
    *last = now;
    m_fTime += m_fDelta;
    ++m_nFpsFrames;
    m_fFpsTime += m_fDelta;
    // The rate is an average renewed about once a second: 61 frames in 1.016 s give 60.04, shown
    // as 60. Dividing by the real sum matters because the last frame usually runs past the full
    // second.
    if (m_fFpsTime >= 1.0) {
        m_nFps = int(std::lround(m_nFpsFrames / m_fFpsTime));
        m_nFpsFrames = 0;
        m_fFpsTime = 0;
    }
}

// True from the game's frame function ends the loop at once, before anything is drawn for that
// frame.
bool CEngine::RunGameFrame()
{
    if (Callback(HGE_FRAMEFUNC)())
        return true;
    // Compared after the render function: an unchanged number means that it presented nothing, and
    // the window may still need its picture.
    const uint64_t presented = m_presented;
    if (hgeCallback renderFunc = Callback(HGE_RENDERFUNC))
        renderFunc();
    // A window that lost its picture gets it again, drawn or not.
    if (m_presented == presented && PresentWanted() && m_scenes.empty())
        Present();
    return false;
}

bool CEngine::EndOfFrame(int frame)
{
    const PlatformOptions& o = Platform_Options();
    // Uses the frame's own time, so with a fixed step unheard sounds end in step with the game and
    // not with the clock.
    m_pAudio->AdvanceSilently(m_fDelta);
    if (o.onFrame && o.onFrame(this, frame))
        return true;
    if (m_bScriptActive)
        m_Script.Step(*this, m_fDelta);
    // Counts frame time, not real time, so pauses without focus do not use it up. 0 or less means
    // no limit, and reaching the limit ends the run with status 3.
    if (o.maxSeconds > 0 && m_fTime > double(o.maxSeconds)) {
        std::fprintf(stderr, "verdigrove: stopped after %.3f s of frames (--max-seconds %g)\n", m_fTime,
                     double(o.maxSeconds));
        System_Log("stopped by --max-seconds after %.3f s", m_fTime);
        Platform_SetExitStatus(3);
        return true;
    }
    return false;
}

void CEngine::KeepToFrameRate(uint64_t frameStart)
{
    // At most the display's rate (or the one asked for): a frame that
    // presented nothing, or a present that does not wait for the display,
    // must not make the loop spin.
    if (Platform_Options().headless)
        return;
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    // With a limit of 50 the period is 0.02 s, so a frame that took 0.012 s sleeps about 0.008 s.
    // A frame that ran over does not sleep, and the lost time is not made up later.
    const double period = 1.0 / (m_nFpsLimit > 0 ? m_nFpsLimit : m_nDisplayRate);
    if (spent < period)
        std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
}

// ---------------------------------------------------------------- snapshots

bool CEngine::WriteScreenImage(const std::string& path, bool png)
{
    if (!m_screen)
        return false;
    std::vector<uint32_t> px(size_t(m_screenW) * m_screenH);
    if (!Gfx_ReadPixels(0, 0, 0, m_screenW, m_screenH, px.data()))
        return false;
    // The surface borrows the pixels in px without copying them, so px must live until the surface
    // is freed. Each pixel takes 4 bytes, hence the row length of width * 4.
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
    // The last argument tells the savers to close the stream themselves, so it is not freed here.
    // The bytes stay in encoded, which outlives it.
    int rc = !rw ? -1 : png ? IMG_SavePNG_RW(rgb, rw, 1) : SDL_SaveBMP_RW(rgb, rw, 1);
    SDL_FreeSurface(rgb);
    // The file is touched only after the encoding has succeeded, so a failed encoding leaves an
    // older picture of that name as it was.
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
        // Takes the first number whose file cannot be found: with shot000.bmp and shot001.bmp
        // present the picture becomes shot002.bmp. When all thousand are taken, no snapshot is
        // made.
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
    // Without a folder the shot is reported and left out, and the script runs on.
    if (dir.empty()) {
        std::fprintf(stderr, "verdigrove: shot %s skipped: no --shots folder\n", name.c_str());
        return;
    }
    WriteScreenImage(dir + "/" + name + ".png", true);
}

void CEngine::ScriptQuit()
{
    // Takes effect in CloseAsked on the next turn of the loop, where the game's exit function may
    // still refuse.
    m_bQuitRequested = true;
}

// ---------------------------------------------------------------- resources and ini

bool CEngine::Resource_AttachPack(const char* filename, const char* password)
{
    return filename && m_Packs.AttachPack(filename, password);
}
void CEngine::Resource_RemovePack(const char* filename)
{
    if (filename)
        m_Packs.RemovePack(filename);
}
void CEngine::Resource_RemoveAllPacks()
{
    m_Packs.RemoveAllPacks();
}

void* CEngine::Resource_Load(const char* filename, DWORD* size)
{
    uint32_t n = 0;
    void* p = filename ? m_Packs.Load(filename, &n) : nullptr;
    // The size is written on failure too, as 0, so the caller never reads a stale value.
    if (size)
        *size = p ? n : 0;
    return p;
}
void CEngine::Resource_Free(void* res)
{
    if (res)
        m_Packs.Free(res);
}
void CEngine::Resource_Keep(void* res)
{
    if (res)
        m_Packs.Keep(res);
}
const char* CEngine::Resource_MakePath(const char* filename)
{
    return m_Packs.MakePath(filename ? filename : "");
}
const char* CEngine::Resource_EnumFiles(const char* wildcard)
{
    return m_Packs.EnumFiles(wildcard);
}
const char* CEngine::Resource_EnumFolders(const char* wildcard)
{
    return m_Packs.EnumFolders(wildcard);
}

// Without an ini file name, or with a null section or name, the Ini setters do nothing and the
// getters return the caller's default.
void CEngine::Ini_SetInt(const char* section, const char* name, int value)
{
    if (!m_szIniFile.empty() && section && name)
        m_Ini.SetInt(section, name, value);
}
int CEngine::Ini_GetInt(const char* section, const char* name, int def_val)
{
    if (m_szIniFile.empty() || !section || !name)
        return def_val;
    return m_Ini.GetInt(section, name, def_val);
}
void CEngine::Ini_SetFloat(const char* section, const char* name, float value)
{
    if (!m_szIniFile.empty() && section && name)
        m_Ini.SetFloat(section, name, value);
}
float CEngine::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    if (m_szIniFile.empty() || !section || !name)
        return def_val;
    return m_Ini.GetFloat(section, name, def_val);
}
void CEngine::Ini_SetString(const char* section, const char* name, const char* value)
{
    if (!m_szIniFile.empty() && section && name)
        m_Ini.SetString(section, name, value ? value : "");
}
// The result is copied into one string shared by all calls, so a returned pointer is good just
// until the next Ini_GetString. A null default gives an empty string, never null.
const char* CEngine::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    if (m_szIniFile.empty() || !section || !name)
        m_szStringResult = def_val ? def_val : "";
    else
        m_szStringResult = m_Ini.GetString(section, name, def_val ? def_val : "");
    return m_szStringResult.c_str();
}

// ---------------------------------------------------------------- sound

std::shared_ptr<CAudioClip> CEngine::LoadClip(const char* filename, DWORD size)
{
    if (!filename)
        return nullptr;
    // The first argument has two meanings. With size 0 it is a resource name to load; with any
    // other size it points to that many bytes of sound data in memory.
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
    std::shared_ptr<CAudioClip> clip = m_pAudio->Decode(data, n);
    // The block goes back whether or not decoding worked, so a clip must not point into it. For
    // data in memory block is null, which Resource_Free ignores.
    Resource_Free(block);
    return clip;
}

HEFFECT CEngine::Effect_Load(const char* filename, DWORD size)
{
    std::shared_ptr<CAudioClip> clip = LoadClip(filename, size);
    if (!clip)
        return 0;
    uint32_t h = s_soundNext++;
    m_Effects[h] = std::move(clip);
    return h;
}

void CEngine::Effect_Free(HEFFECT eff)
{
    auto it = m_Effects.find(eff);
    if (it == m_Effects.end())
        return;
    // Voices are found by the clip's address, so they are stopped while the map entry still holds
    // the clip.
    m_pAudio->Mixer().StopClip(it->second.get());
    m_Effects.erase(it);
}

HCHANNEL CEngine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff); }

HCHANNEL CEngine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop)
{
    auto it = m_Effects.find(eff);
    if (it == m_Effects.end())
        return 0;
    return m_pAudio->Mixer().Play(it->second, CVoiceMixer::GROUP_EFFECT, volume, pan, pitch, loop);
}

HSTREAM CEngine::Stream_Load(const char* filename, DWORD size)
{
    std::shared_ptr<CAudioClip> clip = LoadClip(filename, size);
    if (!clip)
        return 0;
    StreamEntry entry;
    // An OGG file loaded by name is decoded here just to prove that it works; the entry keeps its
    // name and a weak reference, and Stream_Play loads it again. PCM clips, and data from memory
    // that has no name to reload from, are kept whole.
    if (size == 0 && clip->ogg) {
        entry.file = filename;
        entry.live = clip; // gone with the clip: nothing plays it yet
    } else {
        entry.kept = std::move(clip);
    }
    uint32_t h = s_soundNext++;
    m_Streams[h] = std::move(entry);
    return h;
}

void CEngine::Stream_Free(HSTREAM stream)
{
    auto it = m_Streams.find(stream);
    if (it == m_Streams.end())
        return;
    // A clip that is not kept exists only while something still holds it. If the weak reference
    // has run out, there is nothing to stop.
    if (std::shared_ptr<CAudioClip> clip = it->second.kept ? it->second.kept : it->second.live.lock())
        m_pAudio->Mixer().StopClip(clip.get());
    m_Streams.erase(it);
}

HCHANNEL CEngine::Stream_Play(HSTREAM stream, bool loop, int volume)
{
    auto it = m_Streams.find(stream);
    if (it == m_Streams.end())
        return 0;
    StreamEntry& e = it->second;
    // If the stream is already playing, the same clip is shared and not loaded twice. Otherwise it
    // is read again from its file, and a file that can no longer be read gives 0.
    std::shared_ptr<CAudioClip> clip = e.kept ? e.kept : e.live.lock();
    if (!clip) {
        clip = LoadClip(e.file.c_str(), 0);
        if (!clip)
            return 0;
        e.live = clip;
    }
    // For a stream that is not kept, the reference handed over here is the engine's last strong
    // one. The clip's memory can go once the mixer lets go of it.
    return m_pAudio->Mixer().Play(std::move(clip), CVoiceMixer::GROUP_STREAM, volume, 0, 1.0f, loop);
}

// The channel calls go straight to the mixer, which exists from the constructor on, so they work
// with or without a sound device.
void CEngine::Channel_SetPanning(HCHANNEL chn, int pan)
{
    m_pAudio->Mixer().SetPan(chn, pan);
}
void CEngine::Channel_SetVolume(HCHANNEL chn, int volume)
{
    m_pAudio->Mixer().SetVolume(chn, volume);
}
void CEngine::Channel_SetPitch(HCHANNEL chn, float pitch)
{
    m_pAudio->Mixer().SetPitch(chn, pitch);
}
void CEngine::Channel_Pause(HCHANNEL chn)
{
    m_pAudio->Mixer().Pause(chn);
}
void CEngine::Channel_Resume(HCHANNEL chn)
{
    m_pAudio->Mixer().Resume(chn);
}
void CEngine::Channel_Stop(HCHANNEL chn)
{
    m_pAudio->Mixer().Stop(chn);
}
void CEngine::Channel_PauseAll()
{
    m_pAudio->Mixer().PauseAll();
}
void CEngine::Channel_ResumeAll()
{
    m_pAudio->Mixer().ResumeAll();
}
void CEngine::Channel_StopAll()
{
    m_pAudio->Mixer().StopAll();
}
bool CEngine::Channel_IsPlaying(HCHANNEL chn)
{
    return m_pAudio->Mixer().IsPlaying(chn);
}
float CEngine::Channel_GetLength(HCHANNEL chn)
{
    return m_pAudio->Mixer().GetLength(chn);
}
float CEngine::Channel_GetPos(HCHANNEL chn)
{
    return m_pAudio->Mixer().GetPos(chn);
}
void CEngine::Channel_SetPos(HCHANNEL chn, float seconds)
{
    m_pAudio->Mixer().SetPos(chn, seconds);
}
void CEngine::Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan, float pitch)
{
    m_pAudio->Mixer().SlideTo(channel, time, volume, pan, pitch);
}
bool CEngine::Channel_IsSliding(HCHANNEL channel)
{
    return m_pAudio->Mixer().IsSliding(channel);
}
