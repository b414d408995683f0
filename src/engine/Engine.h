// CEngine: our implementation of the engine interface (hge.h) on SDL2. One
// object per process, made by hgeCreate and deleted by the last Release.
//
// It owns the window, the renderer, the persistent 800 x 600 screen target
// the game draws into, every texture and render target (each texture keeps a
// CPU copy, so locking and device loss work), the records of the frame on
// screen and of the frame being drawn (a frame the same as the one on screen
// is neither drawn nor presented), the input state latched once per frame,
// the frame loop with its timer and its cap at the display's rate, and the
// headless script runner.
// Resources, ini files, the random generator and sound are forwarded to
// CResourcePacks, CProfileIni, CRandom and CAudio.
//
// The code is split by area: Engine.cpp (states, loop, log, snapshot,
// forwarding), EngineGraphics.cpp (textures, targets, batching, drawing) and
// EngineInput.cpp (events, keys, characters, mouse).
#pragma once

#include "hge.h"

#include "Audio.h"
#include "FrameRecord.h"
#include "Pack.h"
#include "ProfileIni.h"
#include "Random.h"
#include "ScriptRunner.h"
#include "PictureBlit.h"
#include "StillLayers.h"
#include "TexelFit.h"
#include "X11WindowWatch.h"

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Key names and code page helpers, shared with the script runner and tests.
const char* Engine_KeyName(int key);          // "Enter", "A", "F1", ...; "?" for unknown codes
int Engine_KeyFromName(const std::string& n);  // the code of a name (ignoring case), 0 when unknown
int Engine_KeyFromSDL(SDL_Keycode sym, SDL_Scancode scan); // virtual-key code, 0 when unmapped
int Engine_UnicodeToCp1251(uint32_t cp);       // byte 1..255, 0 when the code page has no such character
// Converts UTF-8 text to code page 1251; characters the code page lacks are
// dropped. Returns false when any character was dropped or the text is not UTF-8.
bool Engine_Utf8ToCp1251(const char* utf8, std::string* out);

class CEngine final : public HGE, public IScriptSink {
public:
    CEngine();
    ~CEngine() override;

    static CEngine* Instance() { return s_pInstance; }
    static CEngine* Create();

    // ---- HGE
    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override { return m_szError.c_str(); }
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool System_Launch(const char* url) override;
    void System_Snapshot(const char* filename = nullptr) override;

    void System_SetStateBool(hgeBoolState state, bool value) override;
    void System_SetStateFunc(hgeFuncState state, hgeCallback value) override;
    void System_SetStateHwnd(hgeHwndState state, HWND value) override;
    void System_SetStateInt(hgeIntState state, int value) override;
    void System_SetStateString(hgeStringState state, const char* value) override;
    bool System_GetStateBool(hgeBoolState state) override;
    hgeCallback System_GetStateFunc(hgeFuncState state) override;
    HWND System_GetStateHwnd(hgeHwndState state) override;
    int System_GetStateInt(hgeIntState state) override;
    const char* System_GetStateString(hgeStringState state) override;
    void System_Trace(const char* line) override;

    bool Resource_AttachPack(const char* filename, const char* password = nullptr) override;
    void Resource_RemovePack(const char* filename) override;
    void Resource_RemoveAllPacks() override;
    void* Resource_Load(const char* filename, DWORD* size = nullptr) override;
    void Resource_Free(void* res) override;
    void Resource_Keep(void* res) override;
    const char* Resource_MakePath(const char* filename = nullptr) override;
    const char* Resource_EnumFiles(const char* wildcard = nullptr) override;
    const char* Resource_EnumFolders(const char* wildcard = nullptr) override;

    void Ini_SetInt(const char* section, const char* name, int value) override;
    int Ini_GetInt(const char* section, const char* name, int def_val) override;
    void Ini_SetFloat(const char* section, const char* name, float value) override;
    float Ini_GetFloat(const char* section, const char* name, float def_val) override;
    void Ini_SetString(const char* section, const char* name, const char* value) override;
    const char* Ini_GetString(const char* section, const char* name, const char* def_val) override;

    void Random_Seed(int seed = 0) override { m_Random.Seed(seed); }
    int Random_Int(int min, int max) override { return m_Random.Int(min, max); }
    float Random_Float(float min, float max) override { return m_Random.Float(min, max); }

    float Timer_GetTime() override;
    float Timer_GetDelta() override { return m_fDelta; }
    int Timer_GetFPS() override { return m_nFps; }

    HEFFECT Effect_Load(const char* filename, DWORD size = 0) override;
    void Effect_Free(HEFFECT eff) override;
    HCHANNEL Effect_Play(HEFFECT eff) override;
    HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f, bool loop = false) override;
    HSTREAM Stream_Load(const char* filename, DWORD size = 0) override;
    void Stream_Free(HSTREAM stream) override;
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) override;
    void Channel_SetPanning(HCHANNEL chn, int pan) override;
    void Channel_SetVolume(HCHANNEL chn, int volume) override;
    void Channel_SetPitch(HCHANNEL chn, float pitch) override;
    void Channel_Pause(HCHANNEL chn) override;
    void Channel_Resume(HCHANNEL chn) override;
    void Channel_Stop(HCHANNEL chn) override;
    void Channel_PauseAll() override;
    void Channel_ResumeAll() override;
    void Channel_StopAll() override;
    bool Channel_IsPlaying(HCHANNEL chn) override;
    float Channel_GetLength(HCHANNEL chn) override;
    float Channel_GetPos(HCHANNEL chn) override;
    void Channel_SetPos(HCHANNEL chn, float seconds) override;
    void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan = -101, float pitch = -1) override;
    bool Channel_IsSliding(HCHANNEL channel) override;

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    int Input_GetMouseWheel() override { return m_nWheel; }
    bool Input_IsMouseOver() override { return m_bMouseOver; }
    bool Input_KeyDown(int key) override;
    bool Input_KeyUp(int key) override;
    bool Input_GetKeyState(int key) override;
    const char* Input_GetKeyName(int key) override { return Engine_KeyName(key); }
    int Input_GetKey() override { return m_nFrameKey; }
    int Input_GetChar() override { return m_nFrameChar; }

    bool Gfx_BeginScene(HTARGET target = 0) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(DWORD color) override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) override;
    void Gfx_RenderTriple(const hgeTriple* triple) override;
    void Gfx_RenderQuad(const hgeQuad* quad) override;
    void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) override;
    void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0, float hscale = 0, float vscale = 0) override;

    HTARGET Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(HTARGET target) override;
    HTEXTURE Target_GetTexture(HTARGET target) override;

    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) override;
    void Texture_Free(HTEXTURE tex) override;
    int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) override;
    int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) override;
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0, int height = 0) override;
    void Texture_Unlock(HTEXTURE tex) override;

    bool Gfx_ReadPixels(HTARGET target, int x, int y, int width, int height, DWORD* out) override;
    void Gfx_SimulateDeviceLoss() override;

    // ---- IScriptSink: the script runner's input goes the same way as events.
    void ScriptMouseMove(float x, float y) override;
    void ScriptKey(int key, bool down) override;
    void ScriptChar(int chr) override;
    void ScriptShot(const std::string& name) override;
    void ScriptQuit() override;

    // For the benchmark and tools: the SDL objects (null before Initiate).
    SDL_Renderer* Renderer() const { return m_renderer; }
    SDL_Window* Window() const { return m_pWindow; }
    // Pictures presented since the engine was made. A frame that would draw
    // what the screen shows already is neither drawn nor presented.
    uint64_t PresentedFrames() const { return m_presented; }
    // The record of the frame on screen (empty before the first whole one).
    const CFrameRecord& ShownFrame() const { return m_shown; }
    // How that frame was drawn: through the picture of its still layers, or
    // as it is.
    const CFrameRecord& DrawnFrame() const { return m_stills.Again(m_shown); }
    const CStillLayers& StillLayers() const { return m_stills; }
    // The still picture copied onto the window by GL where the renderer
    // allows it (the default), or drawn as a picture.
    void UsePictureBlit(bool on);

private:
    // ---- graphics records
    struct Texture {
        SDL_Texture* sdl = nullptr;
        SDL_Texture* silhouette = nullptr; // white with the texture's alpha (colour-add pass)
        int width = 0, height = 0;
        std::vector<uint32_t> pixels; // ARGB CPU copy (targets: filled when locked)
        HTARGET target = 0;           // owning render target, 0 for plain textures
        bool opaque = false;          // every texel's alpha is 255 (never for targets)
        // Per row, every texel of the row has alpha 255; empty when no long
        // enough run of such rows is worth a split (see SplitAtOpaqueRows).
        std::vector<uint8_t> opaqueRows;
        // The fits of the sprite rectangles drawn large enough, by rectangle
        // (see EmitFitted); dropped when the pixels change.
        std::unordered_map<uint64_t, CTexelFit> fits;
        bool locked = false;
        bool lockReadOnly = true;
        int lockX = 0, lockY = 0, lockW = 0, lockH = 0;
    };
    struct Target {
        HTEXTURE texture = 0;
        int width = 0, height = 0;
    };
    struct SceneState {
        HTARGET target = 0;
        bool clipping = false;
        SDL_Rect clip{0, 0, 0, 0};
        bool transform = false;
        float m[6] = {1, 0, 0, 1, 0, 0};
    };
    struct InputEvent {
        enum Kind { MOVE, KEY, CHAR, WHEEL } kind;
        float x = 0, y = 0;
        int key = 0;
        bool down = false;
        bool repeat = false;
    };

    // Engine.cpp
    void Fail(const std::string& message);
    bool CreateWindowAndRenderer();
    void ApplyWindowed();
    void ReadDisplayRate(); // the refresh rate of the window's display
    hgeCallback Callback(hgeFuncState state) const; // the game's callback, null when not set
    bool RequestClose();                            // the exit callback may refuse; true when the loop should end
    void AskToClose(); // a close request of the window system: RequestClose, taken at the frame's end
    std::string LogPath() const;
    // Opens the log named by HGE_LOGFILE anew (Platform_OpenUserLog) and
    // writes the early lines into it.
    void OpenLog();
    // One line into the log (or onto standard error when the log could not
    // be opened safely).
    void WriteLogLine(const char* line);
    bool WriteScreenImage(const std::string& path, bool png);

    // The frame loop's steps (System_Start), in their order. PrepareRun
    // checks the callbacks and the script and resets the run; false: no run.
    bool PrepareRun();
    void ReadInput();                  // SDL's events, the pointer read anew after a window change, the script's input
    bool CloseAsked();                 // a close accepted, the script's quit, a signal to end, the window gone
    bool WaitWhileUnfocused();         // true when the game stands still without the focus (no frame)
    void AdvanceTimer(uint64_t* last); // the frame's time step from the last frame's start
    bool RunGameFrame();               // the frame and render callbacks, the picture presented; true: the game ends
    bool EndOfFrame(int frame);        // sound, the test hook, the script, --max-seconds; true: the run stops
    void KeepToFrameRate(uint64_t frameStart); // at most the display's rate (or the one asked for)

    // One SDL event, by kind.
    void HandleEvent(const SDL_Event& e);
    void HandleWindowEvent(const SDL_WindowEvent& w);
    void GainFocus();
    void LoseFocus();                       // held keys and buttons are let go
    void WindowChanged(Uint8 event);        // uncovered, shown, moved or resized: its picture again
    void RestoreGraphics(bool deviceReset); // after the device or the targets were lost

    // EngineInput.cpp
    void TakeInputEvent(const SDL_Event& e); // mouse, wheel, keys and typed text
    void TypeText(const char* utf8);
    void BeginInputFrame();
    void ApplyInputEvent(const InputEvent& e);
    void WindowToScreen(float wx, float wy, float* sx, float* sy) const;
    // The pointer where it stands now, after the window moved or changed size
    // under it (no motion event comes then, or one against its old place).
    void RefreshPointer();
    void ClearFrameInput(); // this frame's presses and releases, key, character and wheel
    void ClearHeldInput();
    void ApplyKey(int key, bool down); // a key's or mouse button's press or release, now
    void QueuePress(int key, int chr, bool repeat);
    void TakeQueuedPress(); // the frame's key and character from the queue

    // EngineGraphics.cpp
    bool CreateScreenTarget();
    void DestroyAllGraphics();
    void RebuildGraphics(bool recreateTextures);
    Texture* FindTexture(HTEXTURE tex);
    HTEXTURE AddTexture(std::unique_ptr<Texture> t);
    Target* FindTarget(HTARGET t);
    SDL_Texture* TargetSDL(HTARGET t); // 0 = the screen
    void SetRenderTargetOf(const SceneState& s);
    void ApplyClip(const SceneState& s);
    void ClearSDLTexture(SDL_Texture* t, uint32_t argb);
    SDL_Texture* Silhouette(Texture& t);
    SDL_Texture* UploadTexture(int w, int h, const uint32_t* pixels);
    void Flush();
    void Emit(SDL_Texture* tex, int texW, int texH, SDL_BlendMode mode, const hgeVertex* v, int n, bool transformed,
              bool whiteColour, Texture* source = nullptr);
    // A recorded picture at its own size whose texture has a long run of
    // opaque rows: those rows are recorded unblended (they replace what is
    // under them), the rest blended, each under its own clipping. False when
    // the quad does not lend itself to it (nothing recorded).
    bool SplitAtOpaqueRows(const Texture& t, SDL_Texture* tex, const SDL_Vertex* o);
    // A blended or added quad of a texture's whole texels, large enough on
    // the screen, is queued as the pieces of its rectangle's texel fit: the
    // same pixels for less rasterising. False when the quad is better drawn
    // whole (nothing queued).
    bool EmitFitted(Texture& t, SDL_Texture* tex, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Vertex* o);
    void SetOpaqueRows(Texture& t);
    // The frame being recorded is drawn now, and the rest of it at once: a
    // texture it uses is about to change or go, or pixels are read back.
    void StopRecording();
    // The record is drawn over the picture the screen target holds (caught up
    // first) and dropped, with the record of the frame on screen: neither is
    // a whole frame any more. The renderer is left drawing into the target.
    void ReplayOntoScreen();
    // The end of a frame on the screen: drawn and presented unless it is the
    // picture on screen already.
    void FinishRecordedFrame();
    // The screen target gets the window's picture (drawn straight into the
    // window) when it lags behind it.
    void CatchUpScreen();
    // Before a texture's pixels change or it goes: the frames that used it
    // differ from now on, and the screen target must not lag behind a
    // picture that can no longer be drawn.
    void ChangingTexture(const Texture& t);
    void TexturesChanged() { ++m_generation; }
    // The window's drawing area is the picture's size (the renderer is left
    // drawing into the window).
    bool WindowAtPictureSize();
    // The first quad of a batch is upright and covers the whole screen.
    bool CoversScreen(const SDL_Vertex* v, const int* indices, int count) const;
    void PresentWindow(); // SDL's present, counted
    void SubmitPolygon(HTEXTURE tex, int blend, const hgeVertex* v, int n);
    void SubmitQuadSplit(HTEXTURE tex, int blend, const hgeVertex* v);
    SDL_Rect Letterbox(int outW, int outH) const;
    void Present();
    bool ReadSDLTexture(SDL_Texture* t, const SDL_Rect& r, uint32_t* out);

    static CEngine* s_pInstance;
    int m_nRefs = 0;

    // states
    bool m_bWindowed = true;
    bool m_bZBuffer = false;
    bool m_bTextureFilter = true;
    bool m_bUseSound = true;
    bool m_bDontSuspend = false;
    bool m_bHideMouse = true;
    bool m_bShowSplash = false;
    // The game's callbacks by state, HGE_FRAMEFUNC first; read through Callback.
    static constexpr int kCallbacks = HGE_EXITFUNC - HGE_FRAMEFUNC + 1;
    hgeCallback m_Callbacks[kCallbacks] = {};
    int m_screenW = 800, m_screenH = 600, m_nBpp = 32;
    int m_nSampleRate = 44100;
    int m_nFxVolume = 100, m_nMusVolume = 100, m_nStreamVolume = 100;
    int m_nFpsLimit = 0;
    // Frames a second at most when no limit is set: the display's rate, or
    // this when the display does not say (or says something implausible).
    static constexpr int kDefaultDisplayRate = 60, kLowestDisplayRate = 30;
    int m_nDisplayRate = kDefaultDisplayRate;
    int m_nIcon = 0;
    std::string m_szTitle = "Verdigrove";
    std::string m_szIniFile;
    std::string m_szLogFile;
    int m_nLogFd = -1;           // the open log; -1 none
    bool m_bLogToStderr = false; // the log could not be opened safely: its lines go to standard error
    static constexpr size_t kEarlyLogLines = 200;
    std::vector<std::string> m_EarlyLog; // logged before HGE_LOGFILE was set
    std::string m_szError;
    std::string m_szStringResult;

    // services
    CResourcePacks m_Packs;
    CProfileIni m_Ini;
    CRandom m_Random;
    std::unique_ptr<CAudio> m_pAudio;
    std::map<uint32_t, std::shared_ptr<CAudioClip>> m_Effects;
    // A stream loaded from a file of OGG Vorbis music is read again from that
    // file whenever it starts and held only while a channel plays it, so
    // the pieces not playing cost nothing; any other stream is kept.
    struct StreamEntry {
        std::string file;
        std::shared_ptr<CAudioClip> kept;
        std::weak_ptr<CAudioClip> live;
    };
    std::map<uint32_t, StreamEntry> m_Streams;
    std::shared_ptr<CAudioClip> LoadClip(const char* filename, DWORD size);

    // SDL
    bool m_bInitiated = false;
    bool m_bSdlUp = false;
    bool m_bImgUp = false;
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_screen = nullptr;
    bool m_bRunning = false;
    bool m_bFocused = true;
    CX11WindowWatch m_XWatch; // a window the X server took away ends the loop

    // graphics
    // Handles are base + index and never come back, not even from a later
    // engine in the same process, so a stale handle finds nothing.
    std::vector<std::unique_ptr<Texture>> m_textures; // index 0 unused
    std::vector<std::unique_ptr<Target>> m_targets;   // index 0 unused
    uint32_t m_texBase = 0, m_targetBase = 0;
    static uint32_t s_texBaseNext, s_targetBaseNext, s_soundNext;
    std::vector<SceneState> m_scenes;                 // open scenes, innermost last
    SceneState m_current;                             // state of the innermost scene
    SDL_Texture* m_batchTex = nullptr;
    SDL_BlendMode m_batchMode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode m_batchScale = SDL_ScaleModeLinear;
    std::vector<SDL_Vertex> m_verts;
    std::vector<int> m_indices;
    // A frame on the screen is recorded, not drawn, until it ends (or until
    // something needs the picture sooner); m_shown is the frame on screen.
    CFrameRecord m_record, m_shown;
    // What stays the same from frame to frame, drawn once; the frame on
    // screen is drawn through it.
    CStillLayers m_stills;
    CPictureBlit m_blit; // the still picture onto the window
    bool m_recording = false;
    uint64_t m_generation = 0;    // bumped whenever a texture's pixels or sampling change
    // The window lost its picture (exposed, resized, restored, moved): it is
    // presented at every frame for a while, until the window system has
    // settled on the window's new size.
    static constexpr uint64_t kPresentAfterWindowEventMs = 1000;
    uint64_t m_nPresentUntil = 0; // SDL ticks
    bool PresentWanted() const { return m_nPresentUntil != 0 && SDL_GetTicks64() < m_nPresentUntil; }
    bool m_screenBehind = false;  // the window shows m_shown, drawn into it; m_screen lags
    uint64_t m_presented = 0;

    // timer
    uint64_t m_nStartCounter = 0;
    double m_fTime = 0; // seconds since Initiate (fixed step: sum of steps)
    float m_fDelta = 0;
    int m_nFps = 0;
    int m_nFpsFrames = 0;
    double m_fFpsTime = 0;

    // input
    bool m_bHeld[256] = {};
    bool m_bDown[256] = {};
    bool m_bUp[256] = {};
    // Key presses and typed characters wait in one queue, oldest first, and
    // the game gets one a frame (Input_GetKey with Input_GetChar), so none is
    // lost however many arrive in one frame. A press takes the character SDL
    // sends right after it; a held key's repeat is queued only when nothing
    // else waits.
    struct KeyPress {
        int key = 0;  // virtual-key code, 0 for a character alone
        int chr = 0;  // code page 1251 character, 0 for none
        bool repeat = false;
    };
    static constexpr size_t kMaxQueuedPresses = 64; // beyond this a frozen game drops presses
    std::deque<KeyPress> m_Presses;
    // Changes of the mouse buttons that wait for a later frame, oldest first.
    std::deque<std::pair<int, bool>> m_PendingButtons;
    int m_nFrameKey = 0;
    bool m_bFrameKeyRepeat = false; // m_nFrameKey came from a repeat, not a press
    int m_nFrameChar = 0;
    int m_nWheel = 0;
    float m_fMouseX = 0, m_fMouseY = 0;
    bool m_bMouseOver = true;
    static constexpr int kPointerRefreshes = 30; // frames the pointer is read anew after a window change
    int m_nPointerRefreshes = 0;
    std::vector<InputEvent> m_Injected;
    bool m_bQuitRequested = false; // the script's quit
    bool m_bCloseAccepted = false; // a close request of the window system, accepted

    // headless runner
    CScriptRunner m_Script;
    bool m_bScriptActive = false;
};
