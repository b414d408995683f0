// CWindow: a named group of controls placed together on the screen. It holds
// the name of its window.ini section (which also prefixes its texts in the
// string table "strCommon"), an hgeGUI container that owns its controls, a
// position, its visible/active/closed flags, an optional key handler (owned
// and deleted by the subclass) and an owner listener told of its results with
// id -1. Windows are created and deleted by their screen or owner window and
// driven by a CWindowStack (Enter, Leave, Update, Render).
//
// Layout: the window's section gives its position (keys "x", "y") and, under
// each control's name, the control's offset from the window as "dx,dy".
#pragma once

#include <cstddef>

#include "hge.h"
#include "hgegui.h"

class CKeyHandlerBase;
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
    bool m_bActive = true;
    bool m_bClosed = false;
    bool m_bEditMode = false;
    bool m_bVisible = true;
    float m_fX = 0, m_fY = 0;
    char m_szSection[kMaxSection + 1] = {};
    CKeyHandlerBase* m_pKeyHandler = nullptr; // the subclass owns and deletes it
    IGuiListener* m_pOwnerListener = nullptr;
    hgeGUI* m_pGui;
};
