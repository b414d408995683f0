// Helpers of the widget and dialog tests: the real engine headless with the
// shipped game data (game.paq: window.ini, the resource script, the sounds)
// set up as the game sets it up, and a listener that records what it hears.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessEngine.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"
#include "gui/GuiListener.h"
#include "hgeresource.h"

namespace widgettest {

class Recorder : public IGuiListener {
public:
    void OnEvent(int id, int code) override { events.push_back(std::to_string(id) + ":" + std::to_string(code)); }
    std::vector<std::string> Take() {
        std::vector<std::string> t;
        t.swap(events);
        return t;
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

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
        delete g_pControlFactory;
        g_pControlFactory = nullptr;
        delete g_pSoundManager;
        g_pSoundManager = nullptr;
        delete g_pResources;
        g_pResources = nullptr;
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
