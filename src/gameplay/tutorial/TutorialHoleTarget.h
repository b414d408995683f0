// CTutorialHoleTarget: the clickable overlay of a hint at a hole of the field
// (id 10 of the hint window). It tests the mouse itself each frame with the
// field's hole search (through the tutorial's host): the mouse is over it
// exactly when the search answers its hole, and a left press then switches
// the hole's hint off and reports (10, 0). Owned by the hint window's container.
#pragma once

#include "hgegui.h"

class IGuiListener;
class ITutorialHost;

class CTutorialHoleTarget : public hgeGUIObject {
public:
    CTutorialHoleTarget(int id, IGuiListener* listener);

    void Update(float dt) override;
    // The hit test and the press of this frame's click (Update runs it too):
    // the level runs it before its panel acts on the click, so a click that
    // changes the hole (a cut that clears its plant, a seed that fills it)
    // is seen on the hole it was given to.
    void TestMouse();
    void Render() override {}
    // The container's own mouse calls are not used: the hole decides.
    bool MouseLButton(bool) override { return false; }

    // The hole 1..10 (0 for none) and the rectangle it covers.
    void SetTarget(ITutorialHost* host, int hole, const hgeRect& r);
    int GetHole() const { return m_nHole; }
    bool IsOver() const { return m_bOver; }
    // The press itself (also used by the hit test).
    void Press();

private:
    ITutorialHost* m_pHost = nullptr;
    int m_nHole = 0;
    bool m_bOver = false;
    IGuiListener* m_pListener;
};
