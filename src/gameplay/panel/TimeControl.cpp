/*
 * Turns two numbers, the hour of day and the hours left, into a dial angle and the fill of seven
 * lamps. The constructor builds the controls from ini keys; after that SetHour and SetRemaining
 * push new values into them, and CDayIndicator draws its fill by cutting its texture. Button
 * events go through the event map to OnPressed and OnReleased, which pass them to the owner under
 * the window's own id. Controls are looked up by id on use, and one that is absent is skipped.
 */
#include "gameplay/panel/TimeControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/ControlFactory.h"
#include "gui/GuiButton.h"
#include "gui/GuiControl.h"
#include "gui/GuiParticles.h"
#include "hgesprite.h"

// Draws only the lower part of the lamp. With a texture 40 high and progress 0.25, cut is 30: the
// strip starts 30 lower in the texture and is drawn 30 lower on screen, so its bottom edge stays
// in place.
void CDayIndicator::Render() {
    if (!HasSprite() || progress <= 0) return;
    hgeSprite& s = GetSprite();
    float tx, ty, w, h;
    s.GetTextureRect(&tx, &ty, &w, &h);
    float p = std::clamp(progress, 0.0f, 1.0f);
    // Opacity grows with the fill, from 0.7 to the whole of the control's own alpha: at progress
    // 0.5 and alpha 255 the factor is 0.85, which gives 216.
    DWORD a = DWORD(std::clamp((0.7f + 0.3f * p) * float(color >> 24), 0.0f, 255.0f));
    float x, y;
    GetPosition(&x, &y);
    float hx, hy;
    s.GetHotSpot(&hx, &hy);
    float cut = (1 - p) * h;
    s.SetTextureRect(tx, ty + cut, w, h - cut);
    s.SetHotSpot(hx, hy);
    s.SetColor(SETA(0xFFFFFFFF, a));
    s.Render(x, y + cut);
    // The full rectangle has to be put back, since the next call reads it from this sprite and
    // would otherwise cut an already cut strip.
    s.SetTextureRect(tx, ty, w, h);
    s.SetHotSpot(hx, hy);
}

CTimeControl::CTimeControl(int id) : m_nId(id) {
    SetSectionName(kSection);
    const char* sec = kSection;
    CControlCreator* pic = Creator(CT_PICTURE);
    CreateAndAddCtrl(ID_BACK, sec, "Gameplay.ControlPanel.Time.Back", pic);
    CreateAndAddCtrl(ID_DIAL, sec, "Gameplay.ControlPanel.Time.SunMoon", pic);
    if (auto* d = GetCtrl<CGuiPicture>(ID_DIAL)) d->SetUseHotSpot(true);
    CreateAndAddCtrl(ID_TOP, sec, "Gameplay.ControlPanel.Time.Top", pic);
    hgeSprite* lit = CControlFactory::FindSprite("sprGameplay.ControlPanel.Time.DayActive");
    // Each day gets two controls at the same ini position, the passed lamp and the lit part above
    // it in number: day 3 has ids 7 and 107. The passed lamps take ids 5 to 11 and so stay clear
    // of the particle ids 13 and 14.
    for (int d = 1; d <= 7; d++) {
        char key[48];
        snprintf(key, sizeof(key), "Gameplay.ControlPanel.Time.Day.%d", d);
        if (pic)
            if (auto* lamp = dynamic_cast<CGuiPicture*>(pic->Create(ID_LAMP_BASE + d - 1, "Gameplay.ControlPanel.Time.DayPassed"))) {
                lamp->SetUseHotSpot(true);
                AddCtrl(sec, key, lamp);
            }
        auto* ind = new CDayIndicator(ID_LIT_BASE + d - 1, lit);
        ind->SetUseHotSpot(true);
        AddCtrl(sec, key, ind);
    }
    {
        CControlCreator* b = Creator(CT_BUTTON);
        CCreatorListenerScope scope(b, &m_Events);
        // Both flags are needed, because the owner is told of the start and the end of a hold as
        // two separate events.
        if (auto* btn = dynamic_cast<CGuiControl*>(CreateAndAddCtrl(ID_BUTTON, sec, "Gameplay.ControlPanel.Time.Button", b))) {
            btn->bFireOnPress = true;
            btn->bFireOnRelease = true;
        }
    }
    // Both effects are optional: without the resource no control is made and the Fire methods do
    // nothing. This one needs no ini position, as FirePlusDay moves it onto a lamp.
    if (CControlFactory::FindParticles("parGameplay.PlusDay"))
        AddCtrlAt(new CGuiParticles(ID_PLUS_DAY_PAR, CControlFactory::FindParticles("parGameplay.PlusDay")), 0, 0);
    if (hgeParticleSystem* p = CControlFactory::FindParticles("parGameplay.TimeControl"))
        AddCtrl(sec, "Gameplay.ControlPanel.Time.ButtonPar", new CGuiParticles(ID_TIME_CONTROL_PAR, p));
    m_Events.Bind(ID_BUTTON, GUI_EVENT_PRESS, &CTimeControl::OnPressed);
    m_Events.Bind(ID_BUTTON, GUI_EVENT_RELEASE, &CTimeControl::OnReleased);
    SetPosFromIni(kSection);
}

bool CTimeControl::Update(float dt) {
    m_pGui->Update(dt);
    return false;
}

void CTimeControl::OnPressed() {
    if (IGuiListener* l = GetOwnerListener()) l->OnEvent(m_nId, GUI_EVENT_PRESS);
}

void CTimeControl::OnReleased() {
    if (IGuiListener* l = GetOwnerListener()) l->OnEvent(m_nId, GUI_EVENT_RELEASE);
}

// Noon is angle 0 and a day is one full turn backwards: hour 6 gives a quarter turn, hour 18 minus
// a quarter, hour 0 half a turn.
void CTimeControl::SetHour(float hour) {
    m_fHour = hour;
    if (auto* d = GetCtrl<CGuiPicture>(ID_DIAL)) d->SetAngle((0.5f - hour / 24.0f) * 6.2831853f);
}

float CTimeControl::GetDialRotation() const {
    auto* d = GetCtrl<CGuiPicture>(ID_DIAL);
    return d ? d->GetAngle() : (0.5f - m_fHour / 24.0f) * 6.2831853f;
}

// Lamps fill from the first on. With 60 hours, d is 2 and f is 0.5: lamps 0 and 1 are full, lamp 2
// is half lit, the others are dark. From 168 hours up all seven are full; a negative value counts
// as 0.
void CTimeControl::SetRemaining(float hours) {
    m_fRemaining = std::max(0.0f, hours);
    int d = int(std::floor(m_fRemaining / 24));
    float f = (m_fRemaining - 24.0f * float(d)) / 24.0f;
    for (int k = 0; k < 7; k++)
        if (auto* lamp = GetCtrl<CDayIndicator>(ID_LIT_BASE + k)) lamp->progress = d < k ? 0 : d == k ? f : 1;
}

float CTimeControl::GetLampProgress(int k) const {
    auto* lamp = GetCtrl<CDayIndicator>(ID_LIT_BASE + k);
    return lamp ? lamp->progress : 0;
}

// Picks the lamp now being filled, from the hours last given to SetRemaining: 60 hours give lamp
// 2. The limit of 6 keeps 168 hours or more on the last lamp.
void CTimeControl::FirePlusDay() {
    auto* par = GetCtrl<CGuiParticles>(ID_PLUS_DAY_PAR);
    int k = std::min(6, int(m_fRemaining / 24));
    auto* lamp = GetCtrl<CDayIndicator>(ID_LIT_BASE + k);
    if (!par || !lamp) return;
    par->rect = lamp->rect;
    par->Fire();
}

void CTimeControl::FireTimeControl() {
    if (auto* par = GetCtrl<CGuiParticles>(ID_TIME_CONTROL_PAR)) par->Fire();
}

CGuiButton* CTimeControl::GetSpeedUpButton() const { return GetCtrl<CGuiButton>(ID_BUTTON); }

bool CTimeControl::IsSpeedUpPressed() const {
    CGuiButton* b = GetSpeedUpButton();
    return b && b->bPressed;
}

// Writes only the button's flag; the owner gets no event from here.
void CTimeControl::SetSpeedUpPressed(bool pressed) {
    if (CGuiButton* b = GetSpeedUpButton()) b->bPressed = pressed;
}
