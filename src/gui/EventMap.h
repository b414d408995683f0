// CEventMap: the listener a window or screen embeds. It maps an (id, code)
// pair to a member handler of its owner and calls it when the pair comes in.
// A pair without a binding goes to OnUnhandledEvent, which by default hands
// it to the owner's own OnUnhandledEvent (id, code) when the owner class has
// one, and otherwise does nothing.
//
// Usage, inside the owner class:
//     CEventMap<CMyDialog> m_Events{this};
//     m_Events.Bind(1, GUI_EVENT_PRESS, &CMyDialog::OnOk);
// and hand &m_Events to controls (or to a control creator) as their listener.
// The map lives and dies with its owner; it is never allocated alone.
#pragma once

#include <map>
#include <utility>

#include "gui/GuiListener.h"

template <class Owner>
class CEventMap : public IGuiListener {
public:
    using Handler = void (Owner::*)();

    explicit CEventMap(Owner* owner) : m_pOwner(owner) {}
    ~CEventMap() { m_Bindings.clear(); }
    CEventMap(const CEventMap&) = delete;
    CEventMap& operator=(const CEventMap&) = delete;

    // Binding a pair again replaces the earlier handler.
    void Bind(int id, int code, Handler handler) { m_Bindings[std::make_pair(id, code)] = handler; }
    // Forgets every binding.
    void Clear() { m_Bindings.clear(); }

    void OnEvent(int id, int code) override {
        auto it = m_Bindings.find(std::make_pair(id, code));
        if (it != m_Bindings.end()) {
            if (it->second && m_pOwner) (m_pOwner->*(it->second))();
            return;
        }
        OnUnhandledEvent(id, code);
    }

    void OnUnhandledEvent(int id, int code) override {
        if constexpr (requires(Owner* o) { o->OnUnhandledEvent(id, code); }) {
            if (m_pOwner) m_pOwner->OnUnhandledEvent(id, code);
        }
    }

    bool IsBound(int id, int code) const { return m_Bindings.count(std::make_pair(id, code)) != 0; }
    Owner* GetOwner() const { return m_pOwner; }

private:
    std::map<std::pair<int, int>, Handler> m_Bindings; // id first, then code
    Owner* m_pOwner;
};
