// Helpers of the widget and dialog tests: the real engine headless with the
// shipped game data (game.paq: window.ini, the resource script, the sounds)
// set up as the game sets it up, and a listener that records what it hears.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "HeadlessEngine.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"
#include "hgeresource.h"

namespace widgettest {

using guisupport::Events;
using guisupport::Recorder;

// The engine started headless (800 x 600) as `hge`, the pack attached, every
// data ini file, the resource manager on "data/verdigrove.res", the two
// default button sounds and the control factory.
class ShippedGui {
public:
    ShippedGui() {
        m_pSaved = hge;
        if (!eng.Ok()) return;
        hge = eng.Get();
        if (!hge->Resource_AttachPack("game.paq")) return;
        g_Settings.Registry().SetFilesForTest({});
        g_Settings.Registry().Load("");
        g_pResources = new hgeResourceManager("data/verdigrove.res");
        g_pSoundManager = new CSoundManager;
        g_pSoundManager->Create("Sound.defaultButtonOver");
        g_pSoundManager->Create("Sound.defaultButtonPress");
        g_pControlFactory = new CControlFactory;
        m_bOk = true;
    }
    ~ShippedGui() {
        guisupport::DeleteGuiGlobals();
        g_Settings.Registry().UnloadAll();
        g_Settings.Registry().SetFilesForTest({});
        if (eng.Ok()) hge->Resource_RemovePack("game.paq");
        hge = m_pSaved;
    }
    ShippedGui(const ShippedGui&) = delete;
    ShippedGui& operator=(const ShippedGui&) = delete;

    bool Ok() const { return m_bOk; }
    hgeFont* Font(const char* name = "defaultFont") const { return g_pResources->GetFont(name); }

    HeadlessEngine eng;

private:
    HGE* m_pSaved = nullptr;
    bool m_bOk = false;
};

} // namespace widgettest
