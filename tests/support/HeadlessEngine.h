// Test helpers for the real engine running headless (offscreen video driver,
// OpenGL ES 2 or OpenGL on Mesa, dummy audio): the platform options of a headless run, an engine fixture for pixel tests, and
// a runner that plays a script through the real loop of a game entry.
#pragma once

#include "Platform.h"
#include "TestFiles.h"
#include "hge.h"

#include <functional>
#include <string>
#include <vector>

// Sets the platform options of a headless run (fixed step dt, the given user
// folder) for its lifetime and puts the previous options back afterwards.
class HeadlessOptions {
public:
    explicit HeadlessOptions(const std::string& userDir, float dt = 1.0f / 60.0f);
    ~HeadlessOptions();
    PlatformOptions& Get() { return Platform_Options(); }

private:
    PlatformOptions m_saved;
};

// The engine, created and started headless with an 800 x 600 screen in a
// fresh user folder; shut down and released at the end.
class HeadlessEngine {
public:
    // start = false: the engine is created and the options set, Initiate is left to the test.
    explicit HeadlessEngine(float dt = 1.0f / 60.0f, bool start = true);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    bool Ok() const { return m_ok; }
    HGE* Get() const { return m_hge; }
    HGE* operator->() const { return m_hge; }
    const std::string& UserDir() const { return m_user.Path(); }
    PlatformOptions& Options() { return m_options.Get(); }

    // Runs the real loop (System_Start) with these callbacks; the loop also
    // stops after maxFrames frames. Frames count from 1. Returns the frames run.
    int RunFrames(int maxFrames, std::function<bool(int frame)> frame, std::function<void()> render = {});

    // One pixel of a target (0 = the screen), 0 when it cannot be read.
    DWORD Pixel(HTARGET target, int x, int y);
    // A texture of w x h ARGB pixels (row by row).
    HTEXTURE MakeTexture(int w, int h, const std::vector<DWORD>& pixels);

private:
    TempFolder m_user;
    HeadlessOptions m_options;
    HGE* m_hge = nullptr;
    bool m_ok = false;
};

// An axis-aligned quad with one colour and the given texture rectangle.
hgeQuad MakeQuad(float x0, float y0, float x1, float y1, HTEXTURE tex, int blend, DWORD col, float u0 = 0, float v0 = 0,
                 float u1 = 1, float v1 = 1);

// Colours equal within tol in each of the four channels (alpha too unless ignoreAlpha).
bool ColorNear(DWORD a, DWORD b, int tol, bool ignoreAlpha = false);
std::string ColorText(DWORD c);

// Runs a game entry (GameMain) headless through the real loop with a script,
// in the given user folder, and answers the run's exit status
// (Platform_ExitStatus). onFrame is called after every frame (true stops).
// The script's "shot NAME" pictures go to shotsDir when it is given; the
// game's pack and data are read from programFolder when it is given.
int RunGameHeadless(int (*entry)(), const std::vector<std::string>& script, const std::string& userDir,
                    std::function<bool(HGE*, int)> onFrame = {}, float maxSeconds = 0, float dt = 1.0f / 60.0f,
                    const std::string& shotsDir = "", const std::string& programFolder = "");
