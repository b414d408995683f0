// ITutorialHost: what the tutorial needs of the level it teaches -- the
// control panel, its controls (also the virtual ids 41 to 43), the field's
// holes and the tool cursor for the hint window, and the few questions about
// the field the course of hints asks (CTutorialCourse). The level screen
// gives the tutorial one host for each level it enters; the tutorial never
// owns it.
#pragma once

class CWindow;
class hgeGUIObject;
struct hgeRect;

// What the tool cursor carries: the tool's kind (the tool buttons' kinds,
// 0 for none), a seed, pollen.
struct CTutorialHand {
    int tool = 0;
    bool seed = false, pollen = false;
};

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
    // Where hole n stands on the screen: the foot of its plant. False without one.
    virtual bool GetTutorialHoleFoot(int hole, float* x, float* y) = 0;
    // A hinted hole: highlighted and taking the mouse (also while the rest of
    // the field is locked), or back to normal.
    virtual void SetTutorialHole(int hole, bool on) = 0;
    // The hole under the point with the control panel's pick radius, whether
    // or not the field takes the mouse now; 0 for none.
    virtual int TutorialHoleAt(float x, float y) = 0;
    // The tool cursor holds a tool or a seed.
    virtual bool CursorHoldsSomething() = 0;
    // What it holds.
    virtual CTutorialHand GetHand() = 0;
    // The tool cursor becomes the current cursor.
    virtual void ShowToolCursor() = 0;
    // The tool cursor puts back what it holds.
    virtual void DropHeld() = 0;
    // The panel's tools, seed slots and ripe-seed markers take input or not.
    virtual void EnablePanelControls(bool on) = 0;

    // ---- For the course of hints.
    // The front-most visible empty hole (CField::FindEmptyHole), 0 for none.
    virtual int FindEmptyHole() = 0;
    // A hole whose plant is thirsty now, 0 for none.
    virtual int FindThirstyHole() = 0;
    // Hole n is shown and holds no plant.
    virtual bool IsHoleEmpty(int hole) = 0;
    // Hole n is shown and holds a living plant.
    virtual bool HoleLives(int hole) = 0;
    // Hole n holds a plant that is thirsty now.
    virtual bool IsHoleThirsty(int hole) = 0;
    // The plant library index of the plant in the hole, -1 for none.
    virtual int HolePlant(int hole) = 0;
    // The 0-based seed slot holding a seed that grows in no hole, -1 for none.
    virtual int FindUnplantedSeedSlot() = 0;
    // Some visible hole is still empty.
    virtual bool HasEmptyHole() = 0;
    // The hole whose plant is furthest below the level's ideal value, 0 for none.
    virtual int FindLowestValueHole() = 0;
    // A thirst on the hole after so many seconds.
    virtual void ScheduleThirst(int hole, float seconds) = 0;

protected:
    ~ITutorialHost() = default;
};
