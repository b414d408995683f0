// A tiny engine for unit tests of game code that needs only the random
// generator and the resource loader: Random_* run the engine's own generator
// (CRandom) and count the draws, Resource_Load reads files from disk (paths
// relative to the working folder); every other call does nothing.
// CFakeEngineScope points the game's global `hge` at one for a test's life.
#pragma once

#include <cstdarg>
#include <cstdio>

#include <string>

#include "Random.h"
#include "hge.h"

// The integer and float draws share one generator, so a sequence repeats only with the same seed
// and the same order of calls. The stubs answer with false, 0 or null, which means code under test
// must cope with an engine where nothing succeeds.
class CFakeEngine : public HGE {
public:
    // Nothing is deleted here because CFakeEngineScope holds the engine as a plain member, which
    // ends with the scope.
    void Release() override {}

    void Random_Seed(int seed) override;
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;

    // The block comes from malloc and belongs to the caller, who gives it back through
    // Resource_Free. Null means the file could not be opened or read in full.
    void* Resource_Load(const char* filename, DWORD* size) override;
    void Resource_Free(void* res) override;
    // Frees the block at once, so the pointer must not be used after this call.
    void Resource_Keep(void* res) override { Resource_Free(res); }
    // The result points into m_path and holds only until the next call; copy it to keep it. The
    // name comes back unchanged, with no folder put in front.
    const char* Resource_MakePath(const char* filename) override;
    bool Resource_AttachPack(const char*, const char*) override { return false; }

    // Neither counter is ever reset, not even by Random_Seed, so a test that measures one step
    // should compare the values before and after it.
    int draws = 0;  // Random_Int and Random_Float calls so far
    int seeds = 0;  // Random_Seed calls so far
    // Also 0 before the first seeding; seeds tells that apart from a real seed of 0.
    int lastSeed = 0;
    // Public, so a test can seed or draw from it directly without changing the counters above.
    CRandom random;

    bool System_Initiate() override { return false; }
    void System_Shutdown() override {}
    bool System_Start() override { return false; }
    const char* System_GetErrorMessage() override { return nullptr; }
    // The log line goes to System_Trace, where a test can catch it.
    void System_Log(const char* format, ...) override {
        // vsnprintf cuts a longer message to 1023 characters and still ends it with a null.
        char line[1024];
        va_list ap;
        va_start(ap, format);
        // A null format is replaced by an empty one, since vsnprintf may not be given null.
        vsnprintf(line, sizeof line, format ? format : "", ap);
        va_end(ap);
        // This is a virtual call: a subclass that overrides System_Trace receives the finished
        // text, while the version here drops it.
        System_Trace(line);
    }
    bool System_Launch(const char*) override { return false; }
    void System_Snapshot(const char*) override {}
    void System_SetStateBool(hgeBoolState, bool) override {}
    void System_SetStateFunc(hgeFuncState, hgeCallback) override {}
    void System_SetStateHwnd(hgeHwndState, HWND) override {}
    void System_SetStateInt(hgeIntState, int) override {}
    void System_SetStateString(hgeStringState, const char*) override {}
    bool System_GetStateBool(hgeBoolState) override { return false; }
    hgeCallback System_GetStateFunc(hgeFuncState) override { return nullptr; }
    HWND System_GetStateHwnd(hgeHwndState) override { return nullptr; }
    int System_GetStateInt(hgeIntState) override { return 0; }
    // Null, not an empty string, so the result must be tested before it is read as text.
    const char* System_GetStateString(hgeStringState) override { return nullptr; }
    void System_Trace(const char*) override {}
    void Resource_RemovePack(const char*) override {}
    void Resource_RemoveAllPacks() override {}
    const char* Resource_EnumFiles(const char*) override { return nullptr; }
    const char* Resource_EnumFolders(const char*) override { return nullptr; }
    void Ini_SetInt(const char*, const char*, int) override {}
    // The caller's default is ignored: this gives 0 whatever was passed, and the float and string
    // readers likewise give 0 and null.
    int Ini_GetInt(const char*, const char*, int) override { return 0; }
    void Ini_SetFloat(const char*, const char*, float) override {}
    float Ini_GetFloat(const char*, const char*, float) override { return 0.0f; }
    void Ini_SetString(const char*, const char*, const char*) override {}
    const char* Ini_GetString(const char*, const char*, const char*) override { return nullptr; }
    // The clock stands still. Anything advanced by this time or by the delta below makes no
    // progress, so a loop waiting on them would not end.
    float Timer_GetTime() override { return 0.0f; }
    float Timer_GetDelta() override { return 0.0f; }
    int Timer_GetFPS() override { return 0; }
    // A handle of 0 stands for no sound; the streams, targets and textures below answer the same
    // way.
    HEFFECT Effect_Load(const char*, DWORD) override { return 0; }
    void Effect_Free(HEFFECT) override {}
    HCHANNEL Effect_Play(HEFFECT) override { return 0; }
    HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return 0; }
    HSTREAM Stream_Load(const char*, DWORD) override { return 0; }
    void Stream_Free(HSTREAM) override {}
    HCHANNEL Stream_Play(HSTREAM, bool, int) override { return 0; }
    void Channel_SetPanning(HCHANNEL, int) override {}
    void Channel_SetVolume(HCHANNEL, int) override {}
    void Channel_SetPitch(HCHANNEL, float) override {}
    void Channel_Pause(HCHANNEL) override {}
    void Channel_Resume(HCHANNEL) override {}
    void Channel_Stop(HCHANNEL) override {}
    void Channel_PauseAll() override {}
    void Channel_ResumeAll() override {}
    void Channel_StopAll() override {}
    bool Channel_IsPlaying(HCHANNEL) override { return false; }
    float Channel_GetLength(HCHANNEL) override { return 0.0f; }
    float Channel_GetPos(HCHANNEL) override { return 0.0f; }
    void Channel_SetPos(HCHANNEL, float) override {}
    void Channel_SlideTo(HCHANNEL, float, int, int, float) override {}
    bool Channel_IsSliding(HCHANNEL) override { return false; }
    // Neither output is written, so the caller's variables keep the values they had before the
    // call.
    void Input_GetMousePos(float*, float*) override {}
    void Input_SetMousePos(float, float) override {}
    int Input_GetMouseWheel() override { return 0; }
    bool Input_IsMouseOver() override { return false; }
    bool Input_KeyDown(int) override { return false; }
    bool Input_KeyUp(int) override { return false; }
    bool Input_GetKeyState(int) override { return false; }
    const char* Input_GetKeyName(int) override { return nullptr; }
    int Input_GetKey() override { return 0; }
    int Input_GetChar() override { return 0; }
    bool Gfx_BeginScene(HTARGET) override { return false; }
    void Gfx_EndScene() override {}
    void Gfx_Clear(DWORD) override {}
    void Gfx_RenderLine(float, float, float, float, DWORD, float) override {}
    void Gfx_RenderTriple(const hgeTriple*) override {}
    void Gfx_RenderQuad(const hgeQuad*) override {}
    void Gfx_SetClipping(int, int, int, int) override {}
    void Gfx_SetTransform(float, float, float, float, float, float, float) override {}
    HTARGET Target_Create(int, int, bool) override { return 0; }
    void Target_Free(HTARGET) override {}
    HTEXTURE Target_GetTexture(HTARGET) override { return 0; }
    HTEXTURE Texture_Create(int, int) override { return 0; }
    HTEXTURE Texture_Load(const char*, DWORD, bool) override { return 0; }
    void Texture_Free(HTEXTURE) override {}
    // Sizes are 0 here and in the height below, so code that divides by them needs its own guard.
    int Texture_GetWidth(HTEXTURE, bool) override { return 0; }
    int Texture_GetHeight(HTEXTURE, bool) override { return 0; }
    // There is no pixel memory behind a texture, so the result must be checked before writing
    // through it.
    DWORD* Texture_Lock(HTEXTURE, bool, int, int, int, int) override { return nullptr; }
    void Texture_Unlock(HTEXTURE) override {}
    // Returns false and leaves the buffer untouched; its contents are whatever the caller put
    // there.
    bool Gfx_ReadPixels(HTARGET, int, int, int, int, DWORD*) override { return false; }
    void Gfx_SimulateDeviceLoss() override {}
private:
    // Storage behind the pointer that Resource_MakePath returns.
    std::string m_path;
};

// Sets `hge` to a fresh fake engine and puts the previous one back at the end.
class CFakeEngineScope {
public:
    // Scopes may be nested if they end in reverse order, as local variables do, because each one
    // restores the pointer it found.
    CFakeEngineScope();
    ~CFakeEngineScope();
    // The global points at this member, so the scope must outlive all use of it; the destructor
    // resets the pointer before the member is destroyed.
    CFakeEngine engine;

private:
    // Not owned, and null if no engine was set before.
    HGE* m_previous;
};
