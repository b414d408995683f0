// hgeGUIObject and hgeGUI: the control base and the container every window
// keeps its controls in. The container owns its controls, draws them in the
// order they were added and feeds them the mouse and keys once a frame:
//
// - Update(dt) on every control, in order.
// - The control under the mouse is the last added one that is enabled and
//   whose rectangle holds the mouse; visibility does not count (invisible
//   tab buttons stay clickable), nor does the static flag (an enabled
//   picture takes clicks). It gets MouseOver(true) when it
//   becomes the one under the mouse, the previous one MouseOver(false), also
//   when the mouse leaves every control. While a control holds the mouse
//   lock only it can be under the mouse.
// - Left button down: the control under the mouse takes the lock and, unless
//   it is static, the focus, then gets MouseLButton(true). Left button up: MouseLButton(false)
//   to the locked control wherever the mouse is (without a lock, to the one
//   under the mouse). The right button goes the same way with MouseRButton.
//   The lock ends when no button is held.
// - MouseMove(x, y) relative to the rectangle's top-left corner every frame
//   to the locked control or the one under the mouse, except in a frame in
//   which one of its button calls answered true.
// - MouseWheel(notches) to the locked control or the one under the mouse (a
//   list scrolls under the mouse whatever was clicked before);
//   KeyClick(key, chr) to the focused control.
// - Update answers the id of a control whose button, wheel or key call
//   answered true this frame, else 0 (what MouseMove answers is not counted).
//
// Focus changes call Focus(false) on the old control and Focus(true) on the
// new one; SetFocus may be called from inside a control's handler.
#pragma once

#include <cstddef>
#include <vector>

#include "hge.h"
#include "hgerect.h"

class hgeGUI;

// A control belongs to one container, which deletes it: controls are never
// copied (a copy would share the sprites, sounds and listener its original
// owns or points to).
class hgeGUIObject {
public:
    hgeGUIObject() = default;
    virtual ~hgeGUIObject() = default;
    hgeGUIObject(const hgeGUIObject&) = delete;
    hgeGUIObject& operator=(const hgeGUIObject&) = delete;

    virtual void Render() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void Reset() {}
    virtual bool IsDone() { return true; }
    virtual void Focus(bool bFocused) { (void)bFocused; }
    virtual void MouseOver(bool bOver) { (void)bOver; }
    virtual bool MouseMove(float x, float y) { (void)x; (void)y; return false; }
    virtual bool MouseLButton(bool bDown) { (void)bDown; return false; }
    virtual bool MouseRButton(bool bDown) { (void)bDown; return false; }
    virtual bool MouseWheel(int nNotches) { (void)nNotches; return false; }
    virtual bool KeyClick(int key, int chr) { (void)key; (void)chr; return false; }
    // Stores the colour; controls that tint parts of themselves override it.
    virtual void SetColor(DWORD _color) { color = _color; }

    int id = 0;
    bool bStatic = false;  // a press does not give it the focus (labels, pictures)
    bool bVisible = true;  // drawn by the container
    bool bEnabled = true;  // takes the mouse
    hgeRect rect;
    DWORD color = 0xFFFFFFFF;
    hgeGUI* gui = nullptr; // the container, set by AddCtrl
};

// What the container reads from the engine each frame; tests feed it directly.
struct hgeGUIInput {
    float mx = 0, my = 0;
    bool lDown = false, lUp = false, lHeld = false; // went down, went up, held now
    bool rDown = false, rUp = false, rHeld = false;
    int wheel = 0; // notches
    int key = 0;   // a key that went down this frame, 0 when none
    int chr = 0;   // a typed character (code page 1251), 0 when none
};

class hgeGUI {
public:
    hgeGUI() = default;
    ~hgeGUI();
    hgeGUI(const hgeGUI&) = delete;
    hgeGUI& operator=(const hgeGUI&) = delete;

    // Takes ownership; the control becomes the topmost one.
    void AddCtrl(hgeGUIObject* ctrl);
    // Deletes the first control with this id.
    void DelCtrl(int id);
    // The first control with this id, null when none.
    hgeGUIObject* GetCtrl(int id) const;

    // Moves the control's top-left corner to (x, y); its size stays.
    void MoveCtrl(int id, float x, float y);
    void ShowCtrl(int id, bool bVisible);
    void EnableCtrl(int id, bool bEnabled);
    // SetColor on every control.
    void SetColor(DWORD color);
    // The focused control's Focus (false), then Reset on every control;
    // focus, lock and mouse-over are forgotten.
    void Reset();
    // Shifts every control by (dx, dy).
    void Move(float dx, float dy);
    // 0, or an id no control has, clears the focus (GetFocus answers 0 for
    // none, and windows number their background picture 0).
    void SetFocus(int id);
    int GetFocus() const; // 0 when none
    void Enter();
    void Leave();

    // Reads the mouse and keys from the engine and runs UpdateInput.
    int Update(float dt);
    int UpdateInput(float dt, const hgeGUIInput& in);
    // Visible controls in the order they were added.
    void Render();

    size_t GetCtrlCount() const { return ctrls.size(); }
    // The i-th control in the order they were added; null past the end.
    hgeGUIObject* GetCtrlAt(size_t i) const { return i < ctrls.size() ? ctrls[i] : nullptr; }
    // The mouse is taken away (the container stops taking input): the
    // control under it and the held one are forgotten, without a message,
    // so that the next update starts afresh.
    void LeaveMouse() { ctrlOver = ctrlLock = nullptr; }

private:
    // UpdateInput's work; stops as soon as alive turns false.
    int Dispatch(float dt, const hgeGUIInput& in, const bool& alive);
    hgeGUIObject* FindAt(float x, float y) const;
    void FocusOn(hgeGUIObject* ctrl);
    bool Owns(const hgeGUIObject* ctrl) const;

    std::vector<hgeGUIObject*> ctrls;
    hgeGUIObject* ctrlOver = nullptr;
    hgeGUIObject* ctrlLock = nullptr;
    hgeGUIObject* ctrlFocus = nullptr;
    bool* aliveFlag = nullptr; // set while handlers run; the destructor clears what it points to

    // Lets a member function that calls handlers see whether one of them
    // deleted the container; nests.
    class AliveScope {
    public:
        explicit AliveScope(hgeGUI& gui) : m_rGui(gui), m_pOuter(gui.aliveFlag) { gui.aliveFlag = &alive; }
        ~AliveScope()
        {
            if (alive)
                m_rGui.aliveFlag = m_pOuter;
            else if (m_pOuter)
                *m_pOuter = false;
        }
        AliveScope(const AliveScope&) = delete;
        AliveScope& operator=(const AliveScope&) = delete;
        bool alive = true;

    private:
        hgeGUI& m_rGui;
        bool* m_pOuter;
    };
};
