#include "gameplay/tutorial/TutorialWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Cursor.h"
#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialArrow.h"
#include "gameplay/tutorial/TutorialControlTarget.h"
#include "gameplay/tutorial/TutorialHoleTarget.h"
#include "gameplay/tutorial/TutorialHost.h"
#include "gui/ControlFactory.h"
#include "gui/GuiPicture.h"
#include "gui/GuiTypewriterText.h"
#include "gui/GuiUtil.h"
#include "hgeresource.h"

namespace {

const char* const kSection = "Window.Tutorial";

hgeSprite* Sprite(const char* name) { return g_pResources ? g_pResources->GetSprite(name) : nullptr; }

float Round(float v) { return std::floor(v + 0.5f); }

} // namespace

CTutorialWindow::CTutorialWindow(CTutorial& tutorial) : m_Tutorial(tutorial) {
    SetSectionName(kSection);
    SetPosFromIni();
    SetDimFactor(0); // a hint never darkens the level
    const char* sec = GetSectionName();

    CreateAndAddCtrl(ID_BUBBLE, sec, "Gameplay.Tutorial.Window", Creator(CT_PICTURE));
    auto* character = new CGuiPicture(ID_CHARACTER, Sprite("sprCharacterSmall.1"));
    AddCtrl(sec, "Window.Tutorial.Character", character);
    // The arrow after the character: an arrow that leaves the bubble on the
    // character's side is drawn over the character, not hidden behind it.
    AddCtrlAt(new CTutorialArrow(ID_ARROW, Sprite("sprTutorialArrow"), Sprite("sprTutorialArrowHighlight")), 0, 0);
    CreateAndAddCtrl(ID_TEXT, sec, "Window.Tutorial.Text", Creator(CT_TYPEWRITER_TEXT));
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        if (hgeGUIObject* ok = CreateAndAddCtrl(ID_OK, sec, "Window.Tutorial.btnOK", Creator(CT_BUTTON))) {
            ok->bVisible = false;
            ok->bEnabled = false;
        }
    }
    AddCtrlAt(new CTutorialControlTarget(ID_CONTROL_TARGET, &m_Events), 0, 0);
    AddCtrlAt(new CTutorialHoleTarget(ID_HOLE_TARGET, &m_Events), 0, 0);

    m_Params.marginLeft = g_Settings.GetFloat(sec, "margin_left", 0);
    m_Params.marginRight = g_Settings.GetFloat(sec, "margin_right", 0);
    m_Params.marginTop = g_Settings.GetFloat(sec, "margin_top", 0);
    m_Params.marginBottom = g_Settings.GetFloat(sec, "margin_bottom", 0);
    m_fBubbleX = g_Settings.GetFloat(sec, "bubble_rect.x", 0);
    m_fBubbleY = g_Settings.GetFloat(sec, "bubble_rect.y", 0);
    m_Params.bubbleW = g_Settings.GetFloat(sec, "bubble_rect.w", 0);
    m_Params.bubbleH = g_Settings.GetFloat(sec, "bubble_rect.h", 0);
    m_Params.arrowMargin = g_Settings.GetFloat(sec, "arrow_margin", 0);
    m_fBubbleMaxWait = g_Settings.GetFloat(sec, "timer_bubble_max", 0);
    m_fArrowMaxWait = g_Settings.GetFloat(sec, "timer_arrow_max", 0);
    m_fTextMaxWait = g_Settings.GetFloat(sec, "timer_text_max", 0);
    m_fArrowShowMax = g_Settings.GetFloat(sec, "timer_arrow_show_max", 0);
    m_fButtonMargin = g_Settings.GetFloat(sec, "button_margin", 0);
    if (m_Params.bubbleW <= 0 || m_Params.bubbleH <= 0)
        Log(2, "Tutorial -- Window.Tutorial has no bubble_rect size: hints are laid out as points");

    m_Params.topClearance = m_fBubbleY - (character->rect.y1 - m_fY);
    m_Params.outLeft = std::max(0.0f, m_fBubbleX - (character->rect.x1 - m_fX));
    m_Params.outTop = std::max(0.0f, m_fBubbleY - (character->rect.y1 - m_fY));
    m_Params.outRight = std::max(0.0f, (character->rect.x2 - m_fX) - (m_fBubbleX + m_Params.bubbleW));
    m_Params.outBottom = std::max(0.0f, (character->rect.y2 - m_fY) - (m_fBubbleY + m_Params.bubbleH));
    if (CTutorialArrow* arrow = GetArrow()) m_Params.arrowLength = arrow->GetWidth();
    if (auto* text = GetCtrl<CGuiTypewriterText>(ID_TEXT)) m_fTextHeight = text->rect.y2 - text->rect.y1;

    m_Events.Bind(ID_CONTROL_TARGET, GUI_EVENT_PRESS, &CTutorialWindow::Acknowledge);
    m_Events.Bind(ID_HOLE_TARGET, GUI_EVENT_PRESS, &CTutorialWindow::Acknowledge);
    m_Events.Bind(ID_OK, GUI_EVENT_PRESS, &CTutorialWindow::Acknowledge);
    SetFadeSpeeds(3.0f, 5.0f);
}

bool CTutorialWindow::AnswerPoint(float* x, float* y) const {
    const hgeRect* r = nullptr;
    if (m_bOkMode) {
        if (hgeGUIObject* ok = m_pGui->GetCtrl(ID_OK)) r = &ok->rect;
    } else if (m_nHole >= 1) {
        auto* target = GetCtrl<CTutorialHoleTarget>(ID_HOLE_TARGET);
        ITutorialHost* host = m_Tutorial.GetHost();
        return target && host && HolePoint(*host, m_nHole, target->rect, x, y);
    } else if (hgeGUIObject* c = GetTargetControl()) {
        r = &c->rect;
    }
    if (!r) return false;
    *x = (r->x1 + r->x2) / 2;
    *y = (r->y1 + r->y2) / 2;
    return true;
}

bool CTutorialWindow::HolePoint(ITutorialHost& host, int hole, const hgeRect& t, float* x, float* y) {
    // The point nearest the plant's foot, a little above it: the trunk
    // stands there however the plant sways or grows on while the hint
    // shows. A point with room around it on every side wins over one on
    // the edge of what the hole takes.
    float fx = (t.x1 + t.x2) / 2, fy = t.y2 - std::min(20.0f, (t.y2 - t.y1) / 2);
    if (host.GetTutorialHoleFoot(hole, &fx, &fy)) fy -= 4;
    auto takes = [&](float px, float py, float room) {
        if (host.TutorialHoleAt(px, py) != hole) return false;
        return room <= 0 || (host.TutorialHoleAt(px - room, py) == hole && host.TutorialHoleAt(px + room, py) == hole &&
                             host.TutorialHoleAt(px, py - room) == hole && host.TutorialHoleAt(px, py + room) == hole);
    };
    for (float room : {4.0f, 2.0f, 0.0f}) {
        float best = -1;
        for (float py = t.y1; py <= t.y2; py += 2)
            for (float px = t.x1; px <= t.x2; px += 2) {
                const float d = (px - fx) * (px - fx) + (py - fy) * (py - fy);
                if ((best < 0 || d < best) && takes(px, py, room)) {
                    best = d;
                    *x = px;
                    *y = py;
                }
            }
        if (best >= 0) return true;
    }
    return false;
}

CTutorialArrow* CTutorialWindow::GetArrow() const { return GetCtrl<CTutorialArrow>(ID_ARROW); }

hgeGUIObject* CTutorialWindow::GetTargetControl() const {
    auto* t = GetCtrl<CTutorialControlTarget>(ID_CONTROL_TARGET);
    return t ? t->GetTarget() : nullptr;
}

CTutorialLayout CTutorialWindow::LayOut(const hgeRect& t, const CTutorialLayoutParams& p) {
    const float w = p.bubbleW, h = p.bubbleH;
    const float gap = 2.0f * p.arrowMargin + p.arrowLength;
    const float cx = (t.x1 + t.x2) / 2.0f, cy = (t.y1 + t.y2) / 2.0f;
    // The bubble held inside the screen's margins.
    auto clamp = [&](CTutorialLayout& out, float x, float y) {
        x = Round(x);
        y = Round(y);
        if (x < p.marginLeft) x = p.marginLeft;
        if (x + w > float(kScreenWidth) - p.marginRight) x = float(kScreenWidth) - p.marginRight - w;
        if (y < p.marginTop + p.topClearance) y = p.marginTop + p.topClearance;
        if (y + h > float(kScreenHeight) - p.marginBottom) y = float(kScreenHeight) - p.marginBottom - h;
        out.x = x;
        out.y = y;
    };
    // The bubble on one side, the gap between it and the target; kept
    // further off by what of the character stands out towards the target.
    auto place = [&](CTutorialLayout::Side side, bool keeperOff) {
        CTutorialLayout out;
        out.side = side;
        const float k = keeperOff ? 1.0f : 0.0f;
        switch (side) {
        case CTutorialLayout::ABOVE:
            clamp(out, cx - w / 2, t.y1 - gap - h - k * p.outBottom);
            break;
        case CTutorialLayout::BELOW:
            clamp(out, cx - w / 2, t.y2 + gap + k * p.outTop);
            break;
        case CTutorialLayout::LEFT:
            clamp(out, t.x1 - gap - w - k * p.outRight, cy - h / 2);
            break;
        case CTutorialLayout::RIGHT:
            clamp(out, t.x2 + gap + k * p.outLeft, cy - h / 2);
            break;
        }
        return out;
    };
    // The window's whole picture (the bubble and the character) off the target.
    auto clear = [&](const CTutorialLayout& l) {
        return l.x - p.outLeft >= t.x2 || l.x + w + p.outRight <= t.x1 || l.y - p.outTop >= t.y2 ||
               l.y + h + p.outBottom <= t.y1;
    };
    // ... and on the screen.
    auto onScreen = [&](const CTutorialLayout& l) {
        return l.x - p.outLeft >= 0 && l.y - p.outTop >= 0 && l.x + w + p.outRight <= float(kScreenWidth) &&
               l.y + h + p.outBottom <= float(kScreenHeight);
    };
    // The bubble still faces its target across the gap: held inside the
    // screen, a bubble aside of a target near the screen's edge may come to
    // lie so far along it that its arrow would cross a neighbour first.
    auto facing = [&](const CTutorialLayout& l) {
        return l.side == CTutorialLayout::ABOVE || l.side == CTutorialLayout::BELOW ? l.x <= cx && cx <= l.x + w
                                                                                    : l.y <= cy && cy <= l.y + h;
    };

    // The side with the most room; a later side wins only with strictly more.
    CTutorialLayout::Side best = t.y1 >= float(kScreenHeight) - t.y2 ? CTutorialLayout::ABOVE : CTutorialLayout::BELOW;
    float room = best == CTutorialLayout::ABOVE ? t.y1 : float(kScreenHeight) - t.y2;
    if (t.x1 > room) {
        best = CTutorialLayout::LEFT;
        room = t.x1;
    }
    if (float(kScreenWidth) - t.x2 > room) best = CTutorialLayout::RIGHT;

    CTutorialLayout out = place(best, false);
    if (clear(out) && onScreen(out) && facing(out)) {
        // The arrow's centre on the line between the two centres, as far
        // from the bubble's as the bubble's half size and the arrow's
        // margin allow against the target's.
        const bool vertical = best == CTutorialLayout::ABOVE || best == CTutorialLayout::BELOW;
        const float bubbleSize = vertical ? h : w, targetSize = vertical ? t.y2 - t.y1 : t.x2 - t.x1;
        const float r =
            ((bubbleSize + p.arrowLength) / 2 + p.arrowMargin) / (p.arrowMargin + (targetSize + p.arrowLength) / 2);
        const float bx = out.x + w / 2, by = out.y + h / 2, dx = cx - bx, dy = cy - by;
        out.angle = std::atan2(dy, dx);
        out.pointX = bx + dx * r / (1 + r);
        out.pointY = by + dy * r / (1 + r);
        return out;
    }

    // There the character would cover the target or stand off the screen,
    // or the bubble, held inside the screen, has slid off the target's face
    // so far that its arrow would end on a neighbour (a tool beside the one
    // meant): the bubble keeps the character off the target too, and where
    // it still lies over its target or off its face, the roomiest side
    // where it is clear of it and faces it, else the roomiest where it is
    // clear of it.
    out = place(best, true);
    if (!clear(out) || !facing(out)) {
        struct Room {
            CTutorialLayout::Side side;
            float room;
        } rooms[4] = {{CTutorialLayout::BELOW, float(kScreenHeight) - t.y2},
                      {CTutorialLayout::ABOVE, t.y1},
                      {CTutorialLayout::LEFT, t.x1},
                      {CTutorialLayout::RIGHT, float(kScreenWidth) - t.x2}};
        std::stable_sort(std::begin(rooms), std::end(rooms), [](const Room& a, const Room& b) { return a.room > b.room; });
        bool found = false;
        for (bool needFacing : {true, false})
            for (const Room& r : rooms)
                if (CTutorialLayout l = place(r.side, true); !found && clear(l) && (facing(l) || !needFacing)) {
                    out = l;
                    found = true;
                }
    }

    // The arrow on the line from the bubble's centre to the target's, its tip
    // "arrow_margin" short of where that line enters the target (past it for
    // a negative margin, but not past the target's centre).
    const float bx = out.x + w / 2, by = out.y + h / 2;
    const float dx = cx - bx, dy = cy - by, len = std::hypot(dx, dy);
    out.angle = std::atan2(dy, dx);
    if (len < 1e-3f) {
        out.pointX = bx;
        out.pointY = by;
        return out;
    }
    const float ux = dx / len, uy = dy / len;
    // Where the line enters the target: the latest of its entries into the
    // two slabs that make the rectangle.
    float enter = 0;
    if (std::fabs(ux) > 1e-6f) enter = std::max(enter, ((ux > 0 ? t.x1 : t.x2) - bx) / ux);
    if (std::fabs(uy) > 1e-6f) enter = std::max(enter, ((uy > 0 ? t.y1 : t.y2) - by) / uy);
    const float tip = std::min(enter - p.arrowMargin, len);
    const float centre = tip - p.arrowLength / 2;
    out.pointX = bx + ux * centre;
    out.pointY = by + uy * centre;
    return out;
}

void CTutorialWindow::Setup(const CTutorialRequest& req, const char* text) {
    ITutorialHost* host = m_Tutorial.GetHost();
    auto* control = GetCtrl<CTutorialControlTarget>(ID_CONTROL_TARGET);
    auto* holeTarget = GetCtrl<CTutorialHoleTarget>(ID_HOLE_TARGET);
    if (control) control->SetTarget(nullptr);
    if (holeTarget) holeTarget->SetTarget(host, 0, hgeRect(0, 0, 0, 0));
    m_nHole = 0;

    hgeRect target(0, 0, 0, 0);
    m_bHasTarget = false;
    if (req.hole >= 1) {
        m_bOkMode = req.ok != 0;
        if (host && host->GetTutorialHoleRect(req.hole, &target)) {
            m_bHasTarget = true;
            m_nHole = req.hole;
        }
    } else {
        m_bOkMode = req.control == 0 || req.ok != 0;
        hgeGUIObject* c = (host && req.control != 0) ? host->FindTutorialControl(req.control) : nullptr;
        if (c) {
            m_bHasTarget = true;
            target = c->rect;
        }
    }
    // A hint whose target does not exist is acknowledged by its OK button, so
    // that it can always be closed.
    if (!m_bHasTarget && !m_bOkMode) {
        Log(2, "Tutorial -- hint %d has no target here: it shows with its OK button", req.number);
        m_bOkMode = true;
    }

    char name[40];
    snprintf(name, sizeof name, "sprCharacterSmall.%d", req.zone);
    if (auto* character = GetCtrl<CGuiPicture>(ID_CHARACTER)) character->SetSprite(Sprite(name));
    if (hgeGUIObject* ok = m_pGui->GetCtrl(ID_OK)) {
        ok->bVisible = false;
        ok->bEnabled = false;
    }
    CTutorialArrow* arrow = GetArrow();
    float bx, by;
    CTutorialLayout lay;
    if (m_bHasTarget) {
        lay = LayOut(target, m_Params);
        bx = lay.x;
        by = lay.y;
    } else {
        bx = Round(400.0f - m_Params.bubbleW / 2.0f);
        by = Round(300.0f - m_Params.bubbleH / 2.0f);
    }
    MoveTo(bx - m_fBubbleX, by - m_fBubbleY);
    if (arrow) {
        arrow->bVisible = m_bHasTarget;
        if (m_bHasTarget) {
            arrow->SetAngle(lay.angle);
            m_pGui->MoveCtrl(ID_ARROW, lay.pointX - arrow->GetWidth() / 2, lay.pointY - arrow->GetHeight() / 2);
        }
    }
    // The overlay lies on the target (placed after the window has moved).
    if (m_bHasTarget) {
        if (m_nHole >= 1) {
            if (holeTarget) holeTarget->SetTarget(host, m_nHole, target);
        } else if (control) {
            control->SetTarget(host->FindTutorialControl(req.control));
        }
    }

    m_bAcknowledged = false;
    if (auto* t = GetCtrl<CGuiTypewriterText>(ID_TEXT)) {
        t->rect.y2 = t->rect.y1 + m_fTextHeight - (m_bOkMode ? m_fButtonMargin : 0.0f);
        t->SetText("%s", text ? text : "");
        t->Restart();
    }

    m_fBubbleScale = 0;
    m_fGrowTimer = kGrowTime;
    m_fBubbleWait = m_fBubbleMaxWait != 0 ? m_fBubbleMaxWait : -1;
    m_fArrowWait = m_fArrowMaxWait != 0 ? m_fArrowMaxWait : -1;
    m_fTextWait = m_fTextMaxWait > 0 ? m_fTextMaxWait : -1;
    m_fArrowFade = m_fArrowShowMax;
    if (auto* bubble = GetCtrl<CGuiPicture>(ID_BUBBLE)) bubble->SetScale(0, 0);
    if (auto* t = GetCtrl<CGuiTypewriterText>(ID_TEXT)) t->bEnabled = m_fTextWait <= 0;
}

void CTutorialWindow::Enter() {
    CDialog::Enter();
    ITutorialHost* host = m_Tutorial.GetHost();
    if (host) {
        if (CWindow* panel = host->GetTutorialPanel()) panel->SetActive(true);
        if (hgeGUIObject* menu = host->FindTutorialControl(4)) menu->bEnabled = true;
        if (host->CursorHoldsSomething()) host->ShowToolCursor();
        if (m_bOkMode) host->DropHeld();
    }
    if (m_bSettled && m_bFadingIn) EnableOverlay();
    SetFadeSpeeds(3.0f, 5.0f);
    if (CTutorialArrow* arrow = GetArrow()) arrow->ResetMotion();
}

void CTutorialWindow::Leave() {
    CDialog::Leave();
    ITutorialHost* host = m_Tutorial.GetHost();
    if (host)
        if (CWindow* panel = host->GetTutorialPanel()) panel->SetActive(false);
    HideOverlays();
    if (IGuiListener* l = m_Tutorial.GetListener()) l->OnEvent(CTutorial::kWindowSender, CTutorial::RESULT_CLOSED);
    if (!m_bAcknowledged) {
        if (host) host->EnablePanelControls(false);
        if (g_pCursor) g_pCursor->ShowDefault();
    }
}

void CTutorialWindow::FadeIn() {
    CDialog::FadeIn();
    ApplyColor();
}

void CTutorialWindow::OnShown() {
    if (!m_bOkMode) EnableOverlay();
}

void CTutorialWindow::EnableOverlay() {
    if (m_bOkMode || !m_bHasTarget) return;
    ITutorialHost* host = m_Tutorial.GetHost();
    if (m_nHole >= 1) {
        if (auto* t = GetCtrl<CTutorialHoleTarget>(ID_HOLE_TARGET)) t->bEnabled = true;
        if (host) host->SetTutorialHole(m_nHole, true);
    } else if (auto* t = GetCtrl<CTutorialControlTarget>(ID_CONTROL_TARGET)) {
        t->bEnabled = true;
        if (t->GetTarget()) t->GetTarget()->bEnabled = true;
    }
}

void CTutorialWindow::HideOverlays() {
    if (auto* t = GetCtrl<CTutorialControlTarget>(ID_CONTROL_TARGET)) t->bEnabled = false;
    if (auto* t = GetCtrl<CTutorialHoleTarget>(ID_HOLE_TARGET)) {
        if (t->bEnabled && m_nHole >= 1 && m_Tutorial.GetHost()) m_Tutorial.GetHost()->SetTutorialHole(m_nHole, false);
        t->bEnabled = false;
    }
}

void CTutorialWindow::CloseHint() {
    HideOverlays();
    FadeOut();
}

void CTutorialWindow::PollInput() {
    if (!m_bActive) return;
    if (auto* t = GetCtrl<CTutorialHoleTarget>(ID_HOLE_TARGET)) t->TestMouse();
}

void CTutorialWindow::Acknowledge() {
    if (m_bAcknowledged || !m_bActive) return;
    m_bAcknowledged = true;
    CloseHint();
}

bool CTutorialWindow::Update(float dt) {
    CDialog::Update(dt);
    if (!m_bVisible || !m_bActive) return false;

    // The bubble waits, then grows in with a small overshoot.
    auto* bubble = GetCtrl<CGuiPicture>(ID_BUBBLE);
    if (m_fBubbleWait > 0) {
        m_fBubbleWait = std::max(0.0f, m_fBubbleWait - dt);
        m_fBubbleScale = 0;
    } else if (m_fGrowTimer > 0) {
        m_fGrowTimer -= dt;
        float u = std::clamp(1.0f - m_fGrowTimer / kGrowTime, 0.0f, 1.0f);
        m_fBubbleScale = m_fGrowTimer > 0 ? u * std::exp(1.4f * (1.0f - u)) : 1.0f;
        if (m_fGrowTimer <= 0 && m_bOkMode)
            if (hgeGUIObject* ok = m_pGui->GetCtrl(ID_OK)) {
                ok->bVisible = true;
                ok->bEnabled = true;
            }
    }
    if (bubble) {
        bubble->SetScale(m_fBubbleScale, m_fBubbleScale);
        if (m_bSettled) bubble->SetColor(0xFFFFFFFF);
    }

    // The arrow waits invisible, then fades in.
    if (m_bSettled)
        if (CTutorialArrow* arrow = GetArrow()) {
            if (m_fArrowWait > 0) {
                m_fArrowWait -= dt;
                arrow->SetColor(0x00FFFFFF);
            } else if (m_fArrowFade > 0) {
                float a = 255.0f * (1.0f - m_fArrowFade / m_fArrowShowMax);
                arrow->SetColor(GuiWithAlpha(0xFFFFFFFF, DWORD(std::clamp(int(a), 0, 255))));
                m_fArrowFade -= dt;
            } else {
                arrow->SetColor(0xFFFFFFFF);
            }
        }

    // The text starts typing once its wait is over.
    if (m_fTextWait > 0) {
        m_fTextWait -= dt;
        if (m_fTextWait <= 0)
            if (auto* t = GetCtrl<CGuiTypewriterText>(ID_TEXT)) t->bEnabled = true;
    }
    return false;
}

void CTutorialWindow::Render() { CDialog::Render(); }
