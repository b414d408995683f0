// Helpers of the GUI core tests: an engine that counts the sounds played, a
// listener that records what it is told, and sounds with effect handles.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "GuiTestSupport.h"
#include "app/Globals.h"
#include "app/Sound.h"

namespace guitest {

class SoundCountingEngine : public CFakeEngine {
public:
    HCHANNEL Effect_PlayEx(HEFFECT e, int, int, float, bool) override {
        plays[e]++;
        return HCHANNEL(e);
    }
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD col, float) override {
        lines.push_back({x1, y1, x2, y2, float(col)});
    }
    void Input_GetMousePos(float* x, float* y) override {
        *x = mx;
        *y = my;
    }
    int Input_GetKey() override { return key; }
    std::map<HEFFECT, int> plays;
    std::vector<std::vector<float>> lines;
    float mx = 0, my = 0;
    int key = 0;
};

// Points `hge` at a counting engine for the test's life.
struct EngineSwap {
    EngineSwap() : saved(hge) { hge = &engine; }
    ~EngineSwap() { hge = saved; }
    SoundCountingEngine engine;
    HGE* saved;
};

using guisupport::Events;
using guisupport::Recorder;

// A sound that plays effect handle `effect` (so the engine can count it).
inline CSound* MakeSound(HEFFECT effect) {
    CSound* s = new CSound;
    s->SetEffect(effect);
    return s;
}

} // namespace guitest
