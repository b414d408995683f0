// IGuiListener: the one way a control tells anyone what happened to it, and
// the way a window reports its result to its owner (id -1, a result code).
// Whoever holds a listener pointer never owns it.
//
// Event codes the controls send:
//   0  fired on a press (the left button went down on it), a toggle button
//      clicked; every press on a list box or sprite grid; a press on a slider
//      (dragging starts); an edit made in an edit box
//   1  fired on a release (the button came up after a press on it); a changed
//      list selection; a changed slider value; editing begun or ended
//   2  the mouse entered the control (every CGuiControl)
//   3  the mouse left the control (every CGuiControl)
//   4  the selected cell of a sprite grid changed
#pragma once

enum {
    GUI_EVENT_PRESS = 0,
    GUI_EVENT_RELEASE = 1,
    GUI_EVENT_ENTER = 2,
    GUI_EVENT_LEAVE = 3,
    GUI_EVENT_CELL = 4,
};

// The id a window reports its results with.
constexpr int GUI_WINDOW_ID = -1;

// What a radio group tells the owner listener of the page it newly selects,
// as (GUI_WINDOW_ID, GUI_RESULT_PAGE_SELECTED).
constexpr int GUI_RESULT_PAGE_SELECTED = 1;

class IGuiListener {
public:
    // The notification.
    virtual void OnEvent(int id, int code) = 0;
    // Called by CEventMap for a pair without a binding; does nothing here.
    virtual void OnUnhandledEvent(int id, int code) { (void)id; (void)code; }

protected:
    ~IGuiListener() = default;
};
