// ITutorialHost: what the tutorial's hint window needs of the level it
// teaches -- the control panel, its controls (also the virtual ids 41 to 43),
// the field's holes and the tool cursor. The level screen gives the tutorial
// one host for each level it enters; the tutorial never owns it.
#pragma once

class CWindow;
class hgeGUIObject;
struct hgeRect;

class ITutorialHost {
public:
    // The control panel: the hint window keeps it taking input while shown.
    virtual CWindow* GetTutorialPanel() = 0;
    // A control of the panel by id, also 41 (the seed info panel's text), 42
    // (the speed-up button) and 43 (the time control's clock); null when none.
    virtual hgeGUIObject* FindTutorialControl(int id) = 0;
    // The screen rectangle of hole n (1..10): its plant's bounds moved to the
    // hole, or for an empty hole the hole's own rectangle. False without one.
    virtual bool GetTutorialHoleRect(int hole, hgeRect* rect) = 0;
    // A hinted hole: highlighted and taking the mouse (also while the rest of
    // the field is locked), or back to normal.
    virtual void SetTutorialHole(int hole, bool on) = 0;
    // The hole under the point with the control panel's pick radius, whether
    // or not the field takes the mouse now; 0 for none.
    virtual int TutorialHoleAt(float x, float y) = 0;
    // The tool cursor holds a tool or a seed.
    virtual bool CursorHoldsSomething() = 0;
    // The tool cursor becomes the current cursor.
    virtual void ShowToolCursor() = 0;
    // The tool cursor puts back what it holds.
    virtual void DropHeld() = 0;
    // The panel's tools, seed slots and ripe-seed markers take input or not.
    virtual void EnablePanelControls(bool on) = 0;

protected:
    ~ITutorialHost() = default;
};
