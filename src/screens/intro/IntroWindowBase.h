// CIntroWindowBase: the dialog base of the two windows that tell a story
// scene on the intro screen (CIntroSlidesWindow, CIntroTextWindow). It adds
// Load (the intro's name and the player's name) and Start to the dialog's
// operations; a window reports that its scene is over by setting its closed
// flag, which the intro screen polls. Owned by the intro screen.
#pragma once

#include <string>

#include "gui/Dialog.h"

struct CIntroParams {
    std::string introName;  // "Intro.GameIntro", "ZoneIntro.3", ...
    std::string playerName; // the one argument of every text
};

class CIntroWindowBase : public CDialog {
public:
    CIntroWindowBase() = default;
    ~CIntroWindowBase() override = default;

    bool Update(float dt) override {
        (void)dt;
        return false;
    }
    void Render() override {}

    virtual void Load(const CIntroParams& params) { (void)params; }
    virtual void Start() {}
};

// The rate of a fade that takes `time` seconds: a fade of no time (or a
// negative one, which only bad data gives) is done in one step.
inline float IntroRate(float time) { return time > 0.0f ? 1.0f / time : 1.0e6f; }

// The last piece of an intro name split at '.', read as a decimal number
// ("ZoneIntro.3" is 3; a piece not starting with digits is 0).
int IntroNumber(const char* name);
