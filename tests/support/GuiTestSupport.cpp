// Helpers shared by the GUI tests (see GuiTestSupport.h).
#include "GuiTestSupport.h"

#include "app/Globals.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"
#include "hgeresource.h"

namespace guisupport {

void Recorder::OnEvent(int id, int code) { events.push_back(std::to_string(id) + ":" + std::to_string(code)); }

Events Recorder::Take() {
    Events t;
    // Swapping with an empty vector hands over the whole record without copying strings.
    t.swap(events);
    return t;
}

void DeleteGuiGlobals() {
    // Deleting a null pointer does nothing, so this also works when only some globals were set up,
    // or twice in a row.
    delete g_pControlFactory;
    g_pControlFactory = nullptr;
    delete g_pSoundManager;
    g_pSoundManager = nullptr;
    delete g_pResources;
    g_pResources = nullptr;
}

} // namespace guisupport
