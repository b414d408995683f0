/*
 * Shows the credits as two pictures that scroll upward one behind the other, between a top and a
 * bottom mask. The constructor works out each picture's view and speed from the tuning and hands
 * them to a clip picture. After that the window only switches the masks: off on entry, on when the
 * fade-in is over, and off again when it hides.
 */
#include "screens/menu/CreditsWindow.h"

#include <cstdio>

#include "app/Game.h"
#include "app/Globals.h"
#include "gui/ControlFactory.h"
#include "gui/GuiClipPicture.h"
#include "hgeresource.h"

CCreditsWindow::CCreditsWindow(const CGameTuning* tuning) {
    SetSectionName(kSection);
    const char* sec = kSection;
    CGameTuning defaults;
    const CGameTuning& t = tuning ? *tuning : defaults;

    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Large", Creator(CT_PICTURE));
    // The offset is the top of the view measured in the picture's own height, so a negative value
    // starts the view above the picture. With a start of 400 and a first picture 600 high, the
    // views begin at -400 and -1000, and the second picture follows 600 pixels behind.
    float offset = -t.creditsScrollStartY;
    for (int i = 0; i < 2; i++) {
        char name[64];
        snprintf(name, sizeof(name), "spr%s.%d", sec, i);
        hgeSprite* spr = CControlFactory::FindSprite(name);
        SClipPictureDesc d;
        // Without a sprite the size stays 0: the view has no width and the next picture's offset
        // does not move.
        float w = 0, h = 0;
        if (spr) {
            float tx, ty;
            spr->GetTextureRect(&tx, &ty, &w, &h);
            d.tex = spr->GetTexture();
            d.stripX1 = tx;
            d.stripY1 = ty;
            d.stripX2 = tx + w;
            d.stripY2 = ty + h;
        }
        d.viewX1 = 0;
        d.viewY1 = offset;
        d.viewX2 = w;
        d.viewY2 = offset + t.creditsScrollHeight;
        d.startTime = -t.creditsScrollDelay;
        d.speedX = 0;
        d.speedY = t.creditsScrollVy;
        d.limitX = 0;
        d.limitY = t.creditsScrollMaxDy;
        AddCtrl(sec, "Window.Credits.Scroller", new CGuiClipPicture(i == 0 ? ID_STRIP0 : ID_STRIP1, d));
        // The second picture enters after the first.
        offset -= h;
    }
    CreateAndAddCtrl(ID_TOP, sec, "Window.Credits.Top", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_BOTTOM, sec, "Window.Credits.Btm", Creator(CT_PICTURE));
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        if (CControlCreator* b = Creator(CT_BUTTON)) AddCtrl(sec, "Button.OK", b->Create(ID_THANKS, "Button.ThankYou"));
    }
    m_Events.Bind(ID_THANKS, GUI_EVENT_PRESS, &CCreditsWindow::OnClose);
    BindKey(HGEK_ESCAPE, &CCreditsWindow::OnClose);
    BindKey(HGEK_ENTER, &CCreditsWindow::OnClose);
    SetPosFromIni(kSection);
}

void CCreditsWindow::ShowMasks(bool show) {
    m_pGui->ShowCtrl(ID_TOP, show);
    m_pGui->ShowCtrl(ID_BOTTOM, show);
}

void CCreditsWindow::OnEnter() {
    Show(true, true);
    ShowMasks(false);
}

void CCreditsWindow::OnShown() { ShowMasks(true); }

void CCreditsWindow::OnHide() { ShowMasks(false); }

void CCreditsWindow::OnClose() { Show(false, true); }
