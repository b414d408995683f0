// CKeyHandler: binds keyboard keys (the engine's key codes, HGEK_ENTER 13,
// HGEK_ESCAPE 27, ...) to member handlers of the dialog that owns it; -1
// binds every key without a binding of its own. Process, called once a
// frame by CDialog::Update while the dialog is active and fully shown, runs
// at most one handler: the one of the key that went down this frame.
//
// A window binds its keys with CWindow::BindKey, which makes the window's
// key handler on the first binding; the window deletes it with itself.
#pragma once

#include <map>

#include "hge.h"

class CKeyHandlerBase {
public:
    // Takes the shared engine handle (hgeCreate with HGE_VERSION).
    CKeyHandlerBase();
    // Releases the handle.
    virtual ~CKeyHandlerBase();
    CKeyHandlerBase(const CKeyHandlerBase&) = delete;
    CKeyHandlerBase& operator=(const CKeyHandlerBase&) = delete;

    // Asks the engine for this frame's key (Input_GetKey) and runs Dispatch.
    virtual void Process();
    // Runs the handler of this key (or the catch-all); 0 means no key, which
    // runs nothing. Answers whether a handler ran.
    virtual bool Dispatch(int key) = 0;

protected:
    static HGE* s_pHGE; // shared by every key handler
    static int s_nRefs;
};

template <class Owner>
class CKeyHandler : public CKeyHandlerBase {
public:
    using Handler = void (Owner::*)();
    static constexpr int kAnyKey = -1;

    explicit CKeyHandler(Owner* owner) : m_pOwner(owner) {}
    ~CKeyHandler() override { m_Bindings.clear(); }

    // Binding a key again replaces the earlier handler; kAnyKey is the catch-all.
    void Bind(int key, Handler handler) { m_Bindings[key] = handler; }

    bool Dispatch(int key) override {
        if (key == 0) return false;
        auto it = m_Bindings.find(key);
        if (it == m_Bindings.end()) it = m_Bindings.find(kAnyKey);
        if (it == m_Bindings.end() || !it->second || !m_pOwner) return false;
        (m_pOwner->*(it->second))();
        return true;
    }

private:
    std::map<int, Handler> m_Bindings;
    Owner* m_pOwner;
};
