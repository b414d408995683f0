// The engine interface: the one object through which the game reaches the
// window, the frame loop, drawing, sound, input, the timer, the random
// generator, profile-style ini files and resource packs.
//
// The game obtains it once with hgeCreate(HGE_VERSION) and releases it at
// exit. Everything below is implemented by our own platform layer on SDL2,
// SDL2_image, SDL2_mixer and libzip (Engine.cpp and its siblings); no other
// part of the program includes SDL.
#pragma once

#include <cstdint>

#define HGE_VERSION 0x180

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;

// Handles are small integers; 0 is "none". A handle whose object is gone is
// harmless: every call taking it does nothing and answers a neutral value.
typedef uint32_t HTEXTURE;
typedef uint32_t HTARGET;
typedef uint32_t HEFFECT;
typedef uint32_t HSTREAM;
typedef uint32_t HCHANNEL;
typedef void* HWND;

typedef bool (*hgeCallback)();

// Colour helpers: colours are packed 32-bit ARGB.
#define ARGB(a, r, g, b) ((DWORD(a) << 24) + (DWORD(r) << 16) + (DWORD(g) << 8) + DWORD(b))
#define GETA(col) (((col) >> 24) & 0xFF)
#define GETR(col) (((col) >> 16) & 0xFF)
#define GETG(col) (((col) >> 8) & 0xFF)
#define GETB(col) ((col) & 0xFF)
#define SETA(col, a) (((col) & 0x00FFFFFF) + (DWORD(a) << 24))
#define SETR(col, r) (((col) & 0xFF00FFFF) + (DWORD(r) << 16))
#define SETG(col, g) (((col) & 0xFFFF00FF) + (DWORD(g) << 8))
#define SETB(col, b) (((col) & 0xFFFFFF00) + DWORD(b))

// Blend modes. Bit 0: vertex colour is added to (1) or multiplied with (0)
// the texel. Bit 1: alpha blend (1) or additive (0). Bit 2: z write.
#define BLEND_COLORADD 1
#define BLEND_COLORMUL 0
#define BLEND_ALPHABLEND 2
#define BLEND_ALPHAADD 0
#define BLEND_ZWRITE 4
#define BLEND_NOZWRITE 0
#define BLEND_DEFAULT (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE)
#define BLEND_DEFAULT_Z (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)

enum hgeBoolState {
    HGE_WINDOWED = 1,    // windowed (true) or desktop full screen, letterboxed; may change while running
    HGE_ZBUFFER = 2,     // accepted, unused: drawing is in submission order
    HGE_TEXTUREFILTER = 3,
    HGE_USESOUND = 4,
    HGE_DONTSUSPEND = 5, // keep running frames while the window has no focus
    HGE_HIDEMOUSE = 6,   // hide the system cursor over the window
    HGE_SHOWSPLASH = 7,  // accepted, no splash is ever shown
};

enum hgeFuncState {
    HGE_FRAMEFUNC = 8,
    HGE_RENDERFUNC = 9,
    HGE_FOCUSLOSTFUNC = 10,
    HGE_FOCUSGAINFUNC = 11,
    HGE_GFXRESTOREFUNC = 12,
    HGE_EXITFUNC = 13,
};

enum hgeIntState {
    HGE_SCREENWIDTH = 17,
    HGE_SCREENHEIGHT = 18,
    HGE_SCREENBPP = 19,
    HGE_SAMPLERATE = 20,
    HGE_FXVOLUME = 21,     // 0..100, applies to playing effects at once
    HGE_MUSVOLUME = 22,
    HGE_STREAMVOLUME = 23, // 0..100, applies to playing streams at once
    HGE_FPS = 24,
    HGE_ICON = 25,         // resource id of the window icon; the platform layer supplies the picture
};

enum hgeStringState {
    HGE_TITLE = 27,
    HGE_INIFILE = 28, // full path of the file the Ini_ functions work on
    HGE_LOGFILE = 29, // bare file name; the log is kept in the per-user folder
};

enum hgeHwndState {
    HGE_HWND = 26,
    HGE_HWNDPARENT = 27,
};

// Key codes: the Windows virtual-key numbering. Mouse buttons are keys too.
enum {
    HGEK_LBUTTON = 0x01, HGEK_RBUTTON = 0x02, HGEK_MBUTTON = 0x04,
    HGEK_ESCAPE = 0x1B, HGEK_BACKSPACE = 0x08, HGEK_TAB = 0x09, HGEK_ENTER = 0x0D,
    HGEK_SPACE = 0x20, HGEK_SHIFT = 0x10, HGEK_CTRL = 0x11, HGEK_ALT = 0x12,
    HGEK_LWIN = 0x5B, HGEK_RWIN = 0x5C, HGEK_APPS = 0x5D, HGEK_PAUSE = 0x13,
    HGEK_CAPSLOCK = 0x14, HGEK_NUMLOCK = 0x90, HGEK_SCROLLLOCK = 0x91,
    HGEK_PGUP = 0x21, HGEK_PGDN = 0x22, HGEK_HOME = 0x24, HGEK_END = 0x23,
    HGEK_INSERT = 0x2D, HGEK_DELETE = 0x2E,
    HGEK_LEFT = 0x25, HGEK_UP = 0x26, HGEK_RIGHT = 0x27, HGEK_DOWN = 0x28,
    HGEK_0 = 0x30, HGEK_1, HGEK_2, HGEK_3, HGEK_4, HGEK_5, HGEK_6, HGEK_7, HGEK_8, HGEK_9,
    HGEK_A = 0x41, HGEK_B, HGEK_C, HGEK_D, HGEK_E, HGEK_F, HGEK_G, HGEK_H, HGEK_I, HGEK_J,
    HGEK_K, HGEK_L, HGEK_M, HGEK_N, HGEK_O, HGEK_P, HGEK_Q, HGEK_R, HGEK_S, HGEK_T,
    HGEK_U, HGEK_V, HGEK_W, HGEK_X, HGEK_Y, HGEK_Z,
    HGEK_GRAVE = 0xC0, HGEK_MINUS = 0xBD, HGEK_EQUALS = 0xBB, HGEK_BACKSLASH = 0xDC,
    HGEK_LBRACKET = 0xDB, HGEK_RBRACKET = 0xDD, HGEK_SEMICOLON = 0xBA, HGEK_APOSTROPHE = 0xDE,
    HGEK_COMMA = 0xBC, HGEK_PERIOD = 0xBE, HGEK_SLASH = 0xBF,
    HGEK_NUMPAD0 = 0x60, HGEK_NUMPAD1, HGEK_NUMPAD2, HGEK_NUMPAD3, HGEK_NUMPAD4,
    HGEK_NUMPAD5, HGEK_NUMPAD6, HGEK_NUMPAD7, HGEK_NUMPAD8, HGEK_NUMPAD9,
    HGEK_MULTIPLY = 0x6A, HGEK_DIVIDE = 0x6F, HGEK_ADD = 0x6B, HGEK_SUBTRACT = 0x6D, HGEK_DECIMAL = 0x6E,
    HGEK_F1 = 0x70, HGEK_F2, HGEK_F3, HGEK_F4, HGEK_F5, HGEK_F6, HGEK_F7, HGEK_F8,
    HGEK_F9, HGEK_F10, HGEK_F11, HGEK_F12,
};

struct hgeVertex {
    float x, y; // screen position
    float z;    // 0..1, kept for callers; drawing is in submission order
    DWORD col;  // ARGB
    float tx, ty; // texture coordinates 0..1 (beyond 1 the texture repeats)
};

struct hgeTriple {
    hgeVertex v[3];
    HTEXTURE tex;
    int blend;
};

struct hgeQuad {
    hgeVertex v[4]; // top left, top right, bottom right, bottom left
    HTEXTURE tex;
    int blend;
};

class HGE {
public:
    virtual ~HGE() = default;

    virtual void Release() = 0;

    // ---- System
    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    virtual bool System_Start() = 0; // runs the loop until the frame callback answers true or the window closes
    virtual const char* System_GetErrorMessage() = 0;
    virtual void System_Log(const char* format, ...) = 0; // one line into the engine log file
    virtual bool System_Launch(const char* url) = 0;
    virtual void System_Snapshot(const char* filename = nullptr) = 0; // BMP of the last rendered frame

    virtual void System_SetStateBool(hgeBoolState state, bool value) = 0;
    virtual void System_SetStateFunc(hgeFuncState state, hgeCallback value) = 0;
    virtual void System_SetStateHwnd(hgeHwndState state, HWND value) = 0;
    virtual void System_SetStateInt(hgeIntState state, int value) = 0;
    virtual void System_SetStateString(hgeStringState state, const char* value) = 0;
    virtual bool System_GetStateBool(hgeBoolState state) = 0;
    virtual hgeCallback System_GetStateFunc(hgeFuncState state) = 0;
    virtual HWND System_GetStateHwnd(hgeHwndState state) = 0;
    virtual int System_GetStateInt(hgeIntState state) = 0;
    virtual const char* System_GetStateString(hgeStringState state) = 0;

    // The game's diagnostic lines: dropped, unless the run was started with --trace.
    virtual void System_Trace(const char* line) = 0;

    // ---- Resources
    virtual bool Resource_AttachPack(const char* filename, const char* password = nullptr) = 0;
    virtual void Resource_RemovePack(const char* filename) = 0;
    virtual void Resource_RemoveAllPacks() = 0;
    // A block from an attached pack, else from the program's folder (an absolute
    // path only from disk). Null when absent. Free with Resource_Free.
    virtual void* Resource_Load(const char* filename, DWORD* size = nullptr) = 0;
    virtual void Resource_Free(void* res) = 0;
    // Gives a block back as Resource_Free does, but one read from a pack is
    // kept: the next Resource_Load of that name takes it without reading and
    // inflating the entry again (a file read to be checked, then to be used).
    virtual void Resource_Keep(void* res) = 0;
    // Program folder + name (absolute paths unchanged), with "\" made "/".
    virtual const char* Resource_MakePath(const char* filename = nullptr) = 0;
    // First match of a wildcard pattern ("folder/*.jpg"), then one more for each
    // call with null; null at the end. Bare names, no "." or "..".
    virtual const char* Resource_EnumFiles(const char* wildcard = nullptr) = 0;
    virtual const char* Resource_EnumFolders(const char* wildcard = nullptr) = 0;

    // ---- Profile-style ini file named by HGE_INIFILE
    virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
    virtual int Ini_GetInt(const char* section, const char* name, int def_val) = 0;
    virtual void Ini_SetFloat(const char* section, const char* name, float value) = 0;
    virtual float Ini_GetFloat(const char* section, const char* name, float def_val) = 0;
    virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
    virtual const char* Ini_GetString(const char* section, const char* name, const char* def_val) = 0;

    // ---- Random generator (see Random.h for the algorithm)
    virtual void Random_Seed(int seed = 0) = 0; // 0 seeds from the clock
    virtual int Random_Int(int min, int max) = 0; // both bounds included
    virtual float Random_Float(float min, float max) = 0; // [min, max)

    // ---- Timer
    virtual float Timer_GetTime() = 0;
    virtual float Timer_GetDelta() = 0; // seconds of the last frame
    virtual int Timer_GetFPS() = 0;

    // ---- Sound: volumes 0..100, pan -100..100, pitch 1 = normal speed
    virtual HEFFECT Effect_Load(const char* filename, DWORD size = 0) = 0; // size > 0: filename is a memory block
    virtual void Effect_Free(HEFFECT eff) = 0;
    virtual HCHANNEL Effect_Play(HEFFECT eff) = 0;
    virtual HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f, bool loop = false) = 0;

    virtual HSTREAM Stream_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Stream_Free(HSTREAM stream) = 0;
    virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;

    virtual void Channel_SetPanning(HCHANNEL chn, int pan) = 0;
    virtual void Channel_SetVolume(HCHANNEL chn, int volume) = 0; // also ends a running volume slide
    virtual void Channel_SetPitch(HCHANNEL chn, float pitch) = 0;
    virtual void Channel_Pause(HCHANNEL chn) = 0;
    virtual void Channel_Resume(HCHANNEL chn) = 0;
    virtual void Channel_Stop(HCHANNEL chn) = 0;
    virtual void Channel_PauseAll() = 0;
    virtual void Channel_ResumeAll() = 0;
    virtual void Channel_StopAll() = 0;
    virtual bool Channel_IsPlaying(HCHANNEL chn) = 0; // a paused channel still counts as playing
    virtual float Channel_GetLength(HCHANNEL chn) = 0;
    virtual float Channel_GetPos(HCHANNEL chn) = 0;
    virtual void Channel_SetPos(HCHANNEL chn, float seconds) = 0;
    // Slide to the values over time seconds: volume -1 and pan -101 and pitch -1
    // keep the current value; volume -2 fades to silence and stops the channel.
    virtual void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan = -101, float pitch = -1) = 0;
    virtual bool Channel_IsSliding(HCHANNEL channel) = 0;

    // ---- Input: positions in 800 x 600 screen coordinates
    virtual void Input_GetMousePos(float* x, float* y) = 0;
    virtual void Input_SetMousePos(float x, float y) = 0;
    virtual int Input_GetMouseWheel() = 0; // notches this frame, positive away from the user
    virtual bool Input_IsMouseOver() = 0;
    virtual bool Input_KeyDown(int key) = 0; // went down this frame
    virtual bool Input_KeyUp(int key) = 0;   // went up this frame
    virtual bool Input_GetKeyState(int key) = 0; // held now
    virtual const char* Input_GetKeyName(int key) = 0;
    // Key presses (not mouse buttons) and typed characters are queued and come
    // one a frame, oldest first: the frame's key, 0 when none, with the
    // character it typed in code page 1251 (or a typed character alone), 0 when none.
    virtual int Input_GetKey() = 0;
    virtual int Input_GetChar() = 0;

    // ---- Graphics
    virtual bool Gfx_BeginScene(HTARGET target = 0) = 0; // 0 = the screen
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(DWORD color) = 0;
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) = 0;
    virtual void Gfx_RenderTriple(const hgeTriple* triple) = 0;
    virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
    virtual void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0; // all zeros: none
    // v' = R(rot) * S(hscale, vscale) * (v - (x, y)) + (x + dx, y + dy),
    // applied on the CPU to every later vertex of the scene; all zeros: none.
    // R(rot) turns as hgeVector::Rotate(-rot) does (the opposite way to a
    // sprite's RenderEx rotation), so a screen point goes back to the local
    // one by turning its offset with hgeVector::Rotate(+rot) and dividing by
    // the scales.
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0, float hscale = 0, float vscale = 0) = 0;

    virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0; // cleared to transparent black
    virtual void Target_Free(HTARGET target) = 0;
    virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

    virtual HTEXTURE Texture_Create(int width, int height) = 0; // transparent black
    virtual HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) = 0; // PNG, JPEG, BMP; 0 when missing
    virtual void Texture_Free(HTEXTURE tex) = 0;
    virtual int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) = 0;
    // ARGB pixels of the rectangle (all zeros: the whole texture), row stride =
    // texture width * 4, pointing at the rectangle's first pixel. Null when the
    // rectangle lies outside the texture.
    virtual DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0, int height = 0) = 0;
    virtual void Texture_Unlock(HTEXTURE tex) = 0;

    // ---- Our own additions for tools and tests
    // Reads back the current contents of a target (0 = the screen) as ARGB,
    // width * height pixels. False when nothing can be read.
    virtual bool Gfx_ReadPixels(HTARGET target, int x, int y, int width, int height, DWORD* out) = 0;
    // Pretends the graphics device was lost: target contents go, textures are
    // rebuilt from their CPU copies and the graphics-restore callback runs.
    virtual void Gfx_SimulateDeviceLoss() = 0;
};

// The one engine object: created by the first call, reference counted;
// Release drops one reference and the last one deletes it.
HGE* hgeCreate(int ver);

// The live engine object, or null; takes no reference. The kit objects use it,
// so that none of them needs the engine to be built or destroyed.
HGE* hgeGetInstance();
