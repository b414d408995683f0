#include "hgegui.h"

#include <algorithm>

hgeGUI::~hgeGUI()
{
    // An update running further up the stack (a handler deleted the
    // container) stops at once.
    if (aliveFlag) *aliveFlag = false;
    std::vector<hgeGUIObject*> doomed;
    doomed.swap(ctrls);
    ctrlOver = ctrlLock = ctrlFocus = nullptr;
    for (hgeGUIObject* c : doomed) delete c;
}

void hgeGUI::AddCtrl(hgeGUIObject* ctrl)
{
    if (!ctrl) return;
    ctrl->gui = this;
    ctrls.push_back(ctrl);
}

void hgeGUI::DelCtrl(int id)
{
    auto it = std::find_if(ctrls.begin(), ctrls.end(), [id](const hgeGUIObject* c) { return c->id == id; });
    if (it == ctrls.end()) return;
    hgeGUIObject* c = *it;
    ctrls.erase(it);
    if (ctrlOver == c) ctrlOver = nullptr;
    if (ctrlLock == c) ctrlLock = nullptr;
    if (ctrlFocus == c) ctrlFocus = nullptr;
    delete c;
}

hgeGUIObject* hgeGUI::GetCtrl(int id) const
{
    for (hgeGUIObject* c : ctrls)
        if (c->id == id) return c;
    return nullptr;
}

bool hgeGUI::Owns(const hgeGUIObject* ctrl) const
{
    return ctrl && std::find(ctrls.begin(), ctrls.end(), ctrl) != ctrls.end();
}

void hgeGUI::MoveCtrl(int id, float x, float y)
{
    if (hgeGUIObject* c = GetCtrl(id)) {
        float w = c->rect.x2 - c->rect.x1, h = c->rect.y2 - c->rect.y1;
        c->rect.Set(x, y, x + w, y + h);
    }
}

void hgeGUI::ShowCtrl(int id, bool bVisible)
{
    if (hgeGUIObject* c = GetCtrl(id)) c->bVisible = bVisible;
}

void hgeGUI::EnableCtrl(int id, bool bEnabled)
{
    if (hgeGUIObject* c = GetCtrl(id)) c->bEnabled = bEnabled;
}

void hgeGUI::SetColor(DWORD color)
{
    for (size_t i = 0; i < ctrls.size(); ++i) ctrls[i]->SetColor(color);
}

void hgeGUI::Reset()
{
    // The focused control hears that it lost the focus (an edit box stops
    // editing), then every control is reset.
    hgeGUIObject* focused = ctrlFocus;
    ctrlFocus = nullptr;
    if (focused && Owns(focused)) {
        AliveScope scope(*this);
        focused->Focus(false);
        if (!scope.alive) return;
    }
    for (size_t i = 0; i < ctrls.size(); ++i) ctrls[i]->Reset();
    ctrlOver = ctrlLock = ctrlFocus = nullptr;
}

void hgeGUI::Move(float dx, float dy)
{
    for (hgeGUIObject* c : ctrls) c->rect.Set(c->rect.x1 + dx, c->rect.y1 + dy, c->rect.x2 + dx, c->rect.y2 + dy);
}

void hgeGUI::SetFocus(int id)
{
    FocusOn(id != 0 ? GetCtrl(id) : nullptr);
}

void hgeGUI::FocusOn(hgeGUIObject* next)
{
    hgeGUIObject* prev = ctrlFocus;
    if (next == prev) return;
    ctrlFocus = next;
    if (prev && Owns(prev)) {
        AliveScope scope(*this);
        prev->Focus(false);
        if (!scope.alive) return;
    }
    // The old control's handler may have moved the focus on already.
    if (next && ctrlFocus == next) next->Focus(true);
}

int hgeGUI::GetFocus() const
{
    return ctrlFocus ? ctrlFocus->id : 0;
}

void hgeGUI::Enter()
{
    for (size_t i = 0; i < ctrls.size(); ++i) ctrls[i]->Enter();
}

void hgeGUI::Leave()
{
    for (size_t i = 0; i < ctrls.size(); ++i) ctrls[i]->Leave();
}

hgeGUIObject* hgeGUI::FindAt(float x, float y) const
{
    for (auto it = ctrls.rbegin(); it != ctrls.rend(); ++it) {
        hgeGUIObject* c = *it;
        if (c->bEnabled && c->rect.TestPoint(x, y)) return c;
    }
    return nullptr;
}

int hgeGUI::Update(float dt)
{
    hgeGUIInput in;
    if (HGE* hge = hgeGetInstance()) {
        hge->Input_GetMousePos(&in.mx, &in.my);
        in.lDown = hge->Input_KeyDown(HGEK_LBUTTON);
        in.lUp = hge->Input_KeyUp(HGEK_LBUTTON);
        in.lHeld = hge->Input_GetKeyState(HGEK_LBUTTON);
        in.rDown = hge->Input_KeyDown(HGEK_RBUTTON);
        in.rUp = hge->Input_KeyUp(HGEK_RBUTTON);
        in.rHeld = hge->Input_GetKeyState(HGEK_RBUTTON);
        in.wheel = hge->Input_GetMouseWheel();
        in.key = hge->Input_GetKey();
        in.chr = hge->Input_GetChar();
    } else {
        in.mx = in.my = -1e9f; // no engine: the mouse is nowhere
    }
    return UpdateInput(dt, in);
}

int hgeGUI::UpdateInput(float dt, const hgeGUIInput& in)
{
    AliveScope scope(*this);
    return Dispatch(dt, in, scope.alive);
}

int hgeGUI::Dispatch(float dt, const hgeGUIInput& in, const bool& alive)
{
    // Index loop: a control's Update may add controls. Any handler may delete
    // a control (Owns tells) or the whole container (alive tells); nothing
    // is read from either after that.
    for (size_t i = 0; i < ctrls.size(); ++i) {
        ctrls[i]->Update(dt);
        if (!alive) return 0;
    }

    int result = 0;
    // The id is taken before the call: the handler may delete the control.
    auto ask = [&result](hgeGUIObject* c, auto call) {
        int id = c->id;
        bool yes = call(c);
        if (yes && !result) result = id;
        return yes;
    };

    // Over and leave.
    hgeGUIObject* under;
    if (ctrlLock && Owns(ctrlLock))
        under = ctrlLock->rect.TestPoint(in.mx, in.my) ? ctrlLock : nullptr;
    else
        under = FindAt(in.mx, in.my);
    if (under != ctrlOver) {
        hgeGUIObject* prev = ctrlOver;
        ctrlOver = under;
        if (prev && Owns(prev)) prev->MouseOver(false);
        if (!alive) return result;
        if (under && Owns(under)) under->MouseOver(true);
        if (!alive) return result;
    }

    // A press acts on what is under the pointer now: when the pointer jumped
    // in the same frame, the control hears where it is before the press.
    if ((in.lDown || in.rDown) && ctrlOver && Owns(ctrlOver)) {
        ctrlOver->MouseMove(in.mx - ctrlOver->rect.x1, in.my - ctrlOver->rect.y1);
        if (!alive) return result;
    }

    hgeGUIObject* buttonAnswered = nullptr;

    // Left button.
    if (in.lDown && ctrlOver && Owns(ctrlOver)) {
        hgeGUIObject* c = ctrlOver;
        ctrlLock = c;
        if (!c->bStatic) FocusOn(c);
        if (!alive) return result;
        if (Owns(c) && ask(c, [](hgeGUIObject* o) { return o->MouseLButton(true); })) buttonAnswered = c;
        if (!alive) return result;
    }
    if (in.lUp) {
        hgeGUIObject* c = ctrlLock ? ctrlLock : ctrlOver;
        if (c && Owns(c) && ask(c, [](hgeGUIObject* o) { return o->MouseLButton(false); })) buttonAnswered = c;
        if (!alive) return result;
    }

    // Right button.
    if (in.rDown && ctrlOver && Owns(ctrlOver)) {
        hgeGUIObject* c = ctrlOver;
        ctrlLock = c;
        if (ask(c, [](hgeGUIObject* o) { return o->MouseRButton(true); })) buttonAnswered = c;
        if (!alive) return result;
    }
    if (in.rUp) {
        hgeGUIObject* c = ctrlLock ? ctrlLock : ctrlOver;
        if (c && Owns(c) && ask(c, [](hgeGUIObject* o) { return o->MouseRButton(false); })) buttonAnswered = c;
        if (!alive) return result;
    }

    if (!in.lHeld && !in.rHeld) ctrlLock = nullptr;

    // Mouse movement, relative to the control.
    hgeGUIObject* mover = (ctrlLock && Owns(ctrlLock)) ? ctrlLock : ctrlOver;
    if (mover && Owns(mover) && mover != buttonAnswered) {
        mover->MouseMove(in.mx - mover->rect.x1, in.my - mover->rect.y1);
        if (!alive) return result;
    }

    // Wheel and keys.
    if (in.wheel) {
        hgeGUIObject* c = (ctrlLock && Owns(ctrlLock)) ? ctrlLock : ctrlOver;
        if (c && Owns(c)) ask(c, [&in](hgeGUIObject* o) { return o->MouseWheel(in.wheel); });
        if (!alive) return result;
    }
    if ((in.key || in.chr) && ctrlFocus && Owns(ctrlFocus))
        ask(ctrlFocus, [&in](hgeGUIObject* o) { return o->KeyClick(in.key, in.chr); });

    return result;
}

void hgeGUI::Render()
{
    for (size_t i = 0; i < ctrls.size(); ++i)
        if (ctrls[i]->bVisible) ctrls[i]->Render();
}
