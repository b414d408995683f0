/*
 * Runs the real engine offscreen for tests, either bare for pixel checks or through a game's entry
 * function. Both ways replace the process-wide platform options first and restore them at the end.
 * Frame and render callbacks reach the engine's loop through two file-level function objects, so
 * they serve one loop at a time.
 */
#include "HeadlessEngine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Settings.h"

HeadlessOptions::HeadlessOptions(const std::string& userDir, float dt)
    : m_saved(Platform_Options())
{
    PlatformOptions& o = Platform_Options();
    // Starting from default options keeps settings of an enclosing run, such as its script or
    // frame hook, out of this one.
    o = PlatformOptions{};
    o.headless = true;
    o.fixedStep = true;
    o.dt = dt;
    o.userDir = userDir;
}

HeadlessOptions::~HeadlessOptions() { Platform_Options() = m_saved; }

namespace {

// The engine takes plain function pointers, which cannot carry captures, so the trampolines below
// call whatever is stored here.
std::function<bool()> g_frame;
std::function<void()> g_render;
// True ends the engine's loop, so a missing callback stops it instead of letting it spin.
bool FrameTrampoline() { return g_frame ? g_frame() : true; }
bool RenderTrampoline()
{
    if (g_render)
        g_render();
    return false;
}

} // namespace

HeadlessEngine::HeadlessEngine(float dt, bool start)
    : m_options(m_user.Path(), dt)
{
    m_hge = hgeCreate(HGE_VERSION);
    if (!m_hge)
        return;
    m_hge->System_SetStateBool(HGE_WINDOWED, true);
    m_hge->System_SetStateInt(HGE_SCREENWIDTH, 800);
    m_hge->System_SetStateInt(HGE_SCREENHEIGHT, 600);
    m_hge->System_SetStateInt(HGE_SCREENBPP, 32);
    m_hge->System_SetStateString(HGE_TITLE, "Verdigrove test");
    if (start)
        m_ok = m_hge->System_Initiate();
}

HeadlessEngine::~HeadlessEngine()
{
    if (m_hge) {
        // The members are destroyed after this body, so shutdown still sees the headless options
        // and the user folder.
        m_hge->System_Shutdown();
        m_hge->Release();
    }
    g_frame = nullptr;
    g_render = nullptr;
}

int HeadlessEngine::RunFrames(int maxFrames, std::function<bool(int)> frame, std::function<void()> render)
{
    int count = 0;
    // The lambda refers to locals of this call, which is why g_frame is cleared before returning.
    g_frame = [&]() {
        // The limit is tested before counting: with maxFrames 3 the fourth call stops the loop and
        // the result stays 3.
        if (count >= maxFrames)
            return true;
        ++count;
        return frame ? frame(count) : false;
    };
    g_render = render;
    m_hge->System_SetStateFunc(HGE_FRAMEFUNC, FrameTrampoline);
    m_hge->System_SetStateFunc(HGE_RENDERFUNC, RenderTrampoline);
    m_hge->System_Start();
    g_frame = nullptr;
    g_render = nullptr;
    return count;
}

DWORD HeadlessEngine::Pixel(HTARGET target, int x, int y)
{
    DWORD p = 0;
    if (!m_hge->Gfx_ReadPixels(target, x, y, 1, 1, &p))
        return 0;
    return p;
}

HTEXTURE HeadlessEngine::MakeTexture(int w, int h, const std::vector<DWORD>& pixels)
{
    HTEXTURE t = m_hge->Texture_Create(w, h);
    if (!t)
        return 0;
    DWORD* p = m_hge->Texture_Lock(t, false);
    if (!p)
        return t;
    // The shorter of the texture and the vector sets the end; texels beyond the given pixels are
    // not written.
    for (int i = 0; i < w * h && i < int(pixels.size()); ++i)
        p[i] = pixels[size_t(i)];
    m_hge->Texture_Unlock(t);
    return t;
}

hgeQuad MakeQuad(float x0, float y0, float x1, float y1, HTEXTURE tex, int blend, DWORD col, float u0, float v0, float u1, float v1)
{
    hgeQuad q{};
    q.v[0] = {x0, y0, 0.5f, col, u0, v0};
    q.v[1] = {x1, y0, 0.5f, col, u1, v0};
    q.v[2] = {x1, y1, 0.5f, col, u1, v1};
    q.v[3] = {x0, y1, 0.5f, col, u0, v1};
    q.tex = tex;
    q.blend = blend;
    return q;
}

bool ColorNear(DWORD a, DWORD b, int tol, bool ignoreAlpha)
{
    // Channels are compared from blue upwards; stopping at 24 leaves out alpha. With tol 4, 0x10
    // and 0x14 match, 0x10 and 0x15 do not.
    for (int shift = 0; shift < (ignoreAlpha ? 24 : 32); shift += 8) {
        int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tol)
            return false;
    }
    return true;
}

std::string ColorText(DWORD c)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%08X", unsigned(c));
    return buf;
}

int RunGameHeadless(int (*entry)(), const std::vector<std::string>& script, const std::string& userDir,
                    std::function<bool(HGE*, int)> onFrame, float maxSeconds, float dt, const std::string& shotsDir,
                    const std::string& programFolder) {
    HeadlessOptions options(userDir, dt);
    PlatformOptions& o = options.Get();
    o.scriptLines = script;
    o.shotsDir = shotsDir;
    o.programFolder = programFolder;
    o.maxSeconds = maxSeconds;
    o.onFrame = std::move(onFrame);
    // The status outlives a run, so an earlier run's code must not be reported for this one.
    Platform_SetExitStatus(0);
    // A game run again in this process: the last run's exit forgot the ini
    // files, which a new process finds in its settings object.
    if (g_Settings.Registry().Files().empty()) g_Settings.Registry().SetFilesForTest({});
    {
        TraceCapture trace;
        entry();
        KeepTracedLookups(userDir, trace.Missing());
    }
    return Platform_ExitStatus();
}
