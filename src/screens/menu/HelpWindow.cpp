/*
 * Pages through a row of pictures with titles. The constructor collects the slides that exist and
 * remembers the index of the last; OnEnter, OnPrev and OnNext choose an index and ShowSlide brings
 * picture, title and arrow buttons in line with it.
 */
#include "screens/menu/HelpWindow.h"

#include <cstdio>

#include "app/Globals.h"
#include "gui/ControlFactory.h"
#include "hgeresource.h"
#include "gui/GuiControl.h"
#include "gui/GuiPicture.h"
#include "gui/GuiText.h"

CHelpWindow::CHelpWindow() {
    SetSectionName(kSection);
    const char* sec = kSection;
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Large", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_TITLE, sec, "Window.Text.Title", Creator(CT_TEXT));
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        if (CControlCreator* b = Creator(CT_BUTTON)) {
            AddCtrl(sec, "Button.OK", b->Create(ID_DONE, "Button.Done"));
            CreateAndAddCtrl(ID_PREV, sec, "Button.Prev", b);
            CreateAndAddCtrl(ID_NEXT, sec, "Button.Next", b);
        }
    }
    CreateAndAddCtrl(ID_BOTTLES, sec, "Image.Bottles", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_SLIDE, sec, "Image.HelpSlide", Creator(CT_PICTURE));
    CenterText(ID_TITLE);

    // The slides: sprite i and title i, up to the first missing sprite; the
    // dialog shows at most ten, any further ones are left out.
    for (int i = 0; i < kMaxSlides; i++) {
        char name[64], key[16];
        snprintf(name, sizeof(name), "spr%s.%d", sec, i);
        hgeSprite* spr = g_pResources && g_pResources->Has(name) ? CControlFactory::FindSprite(name) : nullptr;
        // The numbering must have no gaps: with sprites 0, 1, 2 and 4 the loop ends at 3, m_nLast
        // is 2 and sprite 4 is not used. With no sprite at all m_nLast stays -1.
        if (!spr) break;
        snprintf(key, sizeof(key), "Title%d", i);
        m_pSlides[i] = spr;
        m_pTitles[i] = GetText(key);
        m_nLast = i;
    }

    m_Events.Bind(ID_DONE, GUI_EVENT_PRESS, &CHelpWindow::OnClose);
    m_Events.Bind(ID_PREV, GUI_EVENT_PRESS, &CHelpWindow::OnPrev);
    m_Events.Bind(ID_NEXT, GUI_EVENT_PRESS, &CHelpWindow::OnNext);
    BindKey(HGEK_ESCAPE, &CHelpWindow::OnClose);
    BindKey(HGEK_ENTER, &CHelpWindow::OnClose);
    SetPosFromIni(kSection);
}

void CHelpWindow::ShowSlide(int c) {
    // Holds the index to the arrays' bounds and leaves m_nCurrent alone; OnNext and OnPrev keep it
    // within the slides found.
    if (c < 0) c = 0;
    if (c >= kMaxSlides) c = kMaxSlides - 1;
    if (auto* pic = GetCtrl<CGuiPicture>(ID_SLIDE)) {
        pic->SetSprite(m_pSlides[c]);
    }
    // The arrows appear only from two slides up, as an m_nLast of 0 means a single slide.
    bool arrows = m_nLast > 0;
    m_pGui->ShowCtrl(ID_PREV, arrows);
    m_pGui->ShowCtrl(ID_NEXT, arrows);
    for (auto [id, locked] : {std::pair{int(ID_PREV), c == 0}, std::pair{int(ID_NEXT), c >= m_nLast}})
        if (auto* b = GetCtrl<CGuiControl>(id)) {
            b->bLocked = locked;
            // A button is usually locked by its own press, on reaching the first or last slide, so
            // its pressed state is cleared along with it.
            if (locked) b->bPressed = false;
        }
    if (auto* t = GetCtrl<CGuiText>(ID_TITLE)) {
        // A slide without its own title takes the dialog's general one. Passing it through "%s"
        // keeps a percent sign in the title from being read as a format.
        const char* title = m_pTitles[c] ? m_pTitles[c] : GetText("Title");
        t->SetText("%s", title ? title : "");
    }
}

void CHelpWindow::OnEnter() {
    Show(true, true);
    m_nCurrent = 0;
    ShowSlide(0);
}

void CHelpWindow::OnClose() { Show(false, true); }

void CHelpWindow::OnNext() {
    if (m_nCurrent < m_nLast) ShowSlide(++m_nCurrent);
}

void CHelpWindow::OnPrev() {
    if (m_nCurrent >= 1) ShowSlide(--m_nCurrent);
}
