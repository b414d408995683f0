// CEncyclScreen: the encyclopedia opened from the main menu: the book in
// browse mode on the screen's window stack; Done goes back to the main menu.
// One of the game manager's screens; its resources are group 4.
#pragma once

#include <memory>

#include "app/Screen.h"
#include "gui/EventMap.h"

class CWindowStack;
class CEncyclWindow;

class CEncyclScreen : public CScreen {
public:
    static constexpr int kGroup = 4;

    explicit CEncyclScreen(CGame* game);
    ~CEncyclScreen() override;

    bool Update(float dt) override;
    void Render() override;
    void OnEnter() override;
    void Load() override;
    void Unload() override;

    CWindowStack* GetStack() const { return m_pStack.get(); }
    CEncyclWindow* GetBook() const { return m_pBook.get(); }

private:
    void OnBookClosed();

    CEventMap<CEncyclScreen> m_Events{this};
    std::unique_ptr<CWindowStack> m_pStack;
    std::unique_ptr<CEncyclWindow> m_pBook;
};
