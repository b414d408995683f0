// CWindow: a named group of controls placed together on the screen. It holds
// the name of its window.ini section (which also prefixes its texts in the
// string table "strCommon"), an hgeGUI container that owns its controls, a
// position, its visible/active/closed flags, an optional key handler and an
// owner listener told of its results with id -1. Windows are created and deleted by their screen or owner window and
// driven by a CWindowStack (Enter, Leave, Update, Render).
//
// Layout: the window's section gives its position (keys "x", "y") and, under
// each control's name, the control's offset from the window as "dx,dy".
//
// What every window's constructor needs is here too: the control factory's
// creators (Creator), controls looked up by id as their own type
// (GetCtrl<T>), centred texts (CenterText) and key bindings (BindKey), whose
// key handler the window makes on the first binding and deletes with itself.
#pragma once

#include <cstddef>
#include <memory>

#include "gui/KeyHandler.h"
#include "hge.h"
#include "hgegui.h"

class CControlCreator;
class IGuiListener;

class CWindow {
public:
    static constexpr size_t kMaxSection = 39;

    CWindow();
    virtual ~CWindow(); // deletes the container and with it every control
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Resets the container (every control's Reset; focus and mouse lock cleared).
    virtual void Reset();
    // The window stops taking input under the mouse (its stack covers it with
    // another window): no control stays lit or held.
    void ReleaseMouse();
    virtual void Enter() {}
    virtual void Leave() {}
    // When active, the container's update. Answers false.
    virtual bool Update(float dt);
    // When visible, the container's render.
    virtual void Render();
    virtual void SetEditMode(bool bEdit) { m_bEditMode = bEdit; }
    // visible = true at once.
    virtual void FadeIn();
    // visible = false and closed = true at once.
    virtual void FadeOut();
    // visible = show; showing also clears closed. Answers !show.
    virtual bool SetShown(bool bShow);

    // Without fade SetShown, with fade FadeIn/FadeOut; the window then stays
    // active only if it was active and is now shown. Answers the active flag.
    bool Show(bool bShow, bool bFade);
    // Moves every control with the window so each keeps its offset.
    void MoveTo(float x, float y);
    // MoveTo ("x", "y") of the section (the window's own name when null);
    // nothing when that name is empty.
    void SetPosFromIni(const char* section = nullptr);
    // Adds the control (when not null) with its top-left corner at (x + dx, y + dy).
    void AddCtrlAt(hgeGUIObject* ctrl, float dx, float dy);
    // Moves the control to the window position plus the "dx,dy" under key in
    // section (the window position when the key is missing or empty; a
    // missing second number counts as 0).
    void PlaceCtrl(int id, const char* section, const char* key);
    // Adds the control (when not null) and places it by key.
    void AddCtrl(const char* section, const char* key, hgeGUIObject* ctrl);
    // AddCtrl (section, name, creator->Create (id, name)); a creator that
    // makes no control adds nothing. Answers the control (or null).
    hgeGUIObject* CreateAndAddCtrl(int id, const char* section, const char* name, CControlCreator* creator);
    // "strCommon" text "<section>.<key>", null when the table has none.
    const char* GetText(const char* key) const;

    // The control factory's creator of a control type; null without a factory.
    static CControlCreator* Creator(int type);
    // The control of this id when it is a T; null when there is none or it is another kind.
    template <class T>
    T* GetCtrl(int id) const {
        return dynamic_cast<T*>(m_pGui->GetCtrl(id));
    }
    // A text control (or edit box) drawn centred on its box; its vertical
    // placement stays. Nothing for another kind of control.
    void CenterText(int id);

    // The section name is cut to 39 characters.
    void SetSectionName(const char* name);
    const char* GetSectionName() const { return m_szSection; }

    hgeGUI* GetGui() const { return m_pGui; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    bool IsActive() const { return m_bActive; }
    bool IsClosed() const { return m_bClosed; }
    bool IsVisible() const { return m_bVisible; }
    bool IsEditMode() const { return m_bEditMode; }
    void SetActive(bool b) { m_bActive = b; }
    void SetClosed(bool b) { m_bClosed = b; }
    void SetVisible(bool b) { m_bVisible = b; }

    IGuiListener* GetOwnerListener() const { return m_pOwnerListener; }
    void SetOwnerListener(IGuiListener* listener) { m_pOwnerListener = listener; }
    CKeyHandlerBase* GetKeyHandler() const { return m_pKeyHandler; }

    // Tells the owner listener (-1, result), when one is set.
    void Report(int result);

protected:
    // Binds a key to a handler of the derived window (see CKeyHandler): a
    // null handler unbinds it. The first binding makes the window's key
    // handler, which the window owns from then on.
    template <class Owner>
    void BindKey(int key, void (Owner::*handler)()) {
        auto* keys = dynamic_cast<CKeyHandler<Owner>*>(m_pKeyHandler);
        if (!keys) {
            auto made = std::make_unique<CKeyHandler<Owner>>(static_cast<Owner*>(this));
            keys = made.get();
            m_pOwnKeys = std::move(made);
            m_pKeyHandler = keys;
        }
        keys->Bind(key, handler);
    }

    bool m_bActive = true;
    bool m_bClosed = false;
    bool m_bEditMode = false;
    bool m_bVisible = true;
    float m_fX = 0, m_fY = 0;
    char m_szSection[kMaxSection + 1] = {};
    CKeyHandlerBase* m_pKeyHandler = nullptr; // the one Update asks; made by BindKey, or set by the subclass
    std::unique_ptr<CKeyHandlerBase> m_pOwnKeys; // the one BindKey made
    IGuiListener* m_pOwnerListener = nullptr;
    hgeGUI* m_pGui;
};
