// CCreditsWindow: the main menu's credits dialog ("Window.Credits"): two
// long pictures scroll upward through a window framed by a top and a bottom
// mask, and a thank-you button closes it. The masks appear once the fade-in
// has finished and go at once when it closes. Built and owned by the main
// menu window; it reports nothing.
#pragma once

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"

struct CGameTuning;

class CCreditsWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.Credits";
    enum { ID_BACKGROUND = 0, ID_THANKS = 1, ID_STRIP0 = 9, ID_STRIP1 = 10, ID_TOP = 12, ID_BOTTOM = 13 };

    // The scroll values from the game's tuning (their defaults without one).
    explicit CCreditsWindow(const CGameTuning* tuning);

    void OnEnter() override;
    void OnShown() override;
    void OnHide() override;
    void OnClose();

    CEventMap<CCreditsWindow>& Events() { return m_Events; }

private:
    void ShowMasks(bool show);

    CEventMap<CCreditsWindow> m_Events{this};
};
