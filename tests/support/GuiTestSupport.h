// Helpers shared by the GUI tests: a listener that records the events it is
// told, and the clean-up of the GUI globals a test set up (the control
// factory, the sound manager and the resource manager).
#pragma once

#include <string>
#include <vector>

#include "gui/GuiListener.h"

namespace guisupport {

using Events = std::vector<std::string>;

// Records every event as "id:code".
class Recorder : public IGuiListener {
public:
    void OnEvent(int id, int code) override;
    // The events recorded so far; the record starts empty again.
    Events Take();
    Events events;
};

// Deletes g_pControlFactory, g_pSoundManager and g_pResources (in that order)
// and sets them to null.
void DeleteGuiGlobals();

} // namespace guisupport
