// CHelpWindow: the main menu's help dialog ("Window.Help"): numbered help
// slides, each a picture with a title, with Prev and Next buttons and a
// Done button. Built and owned by the main menu window; it reports nothing.
#pragma once

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"

class hgeSprite;

class CHelpWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.Help";
    static constexpr int kMaxSlides = 10;
    enum { ID_BACKGROUND = 0, ID_DONE = 1, ID_TITLE = 4, ID_BOTTLES = 7, ID_PREV = 9, ID_NEXT = 10, ID_SLIDE = 11 };

    CHelpWindow();

    // Fades in on the first slide.
    void OnEnter() override;
    void OnClose();
    void OnPrev();
    void OnNext();
    void ShowSlide(int c);

    int GetLast() const { return m_nLast; }
    int GetCurrent() const { return m_nCurrent; }
    CEventMap<CHelpWindow>& Events() { return m_Events; }

private:
    CEventMap<CHelpWindow> m_Events{this};
    hgeSprite* m_pSlides[kMaxSlides] = {};      // the resource manager's
    const char* m_pTitles[kMaxSlides] = {};     // the string table's
    int m_nLast = -1;
    int m_nCurrent = 0;
};
