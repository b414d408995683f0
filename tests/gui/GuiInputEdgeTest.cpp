// The container and the controls at the edges of input: a press in the frame
// the pointer jumped, handlers that delete their own control or container,
// a window covered by a dialog, and what a list, a cell, a tween and a reset
// leave behind.
#include <gtest/gtest.h>

#include <functional>

#include "GuiCoreTestUtil.h"
#include "gui/GuiButton.h"
#include "gui/GuiListBox.h"
#include "gui/GuiSpriteGrid.h"
#include "gui/GuiTween.h"
#include "gui/Window.h"
#include "gui/WindowStack.h"

using guitest::EngineSwap;
using guitest::Recorder;

namespace {

hgeSprite Box(float w, float h) { return hgeSprite(0, 0, 0, w, h); }

class Row : public CGuiListItem {
public:
    void Render(float, float, bool) override {}
};

hgeGUIInput At(float x, float y) {
    hgeGUIInput in;
    in.mx = x;
    in.my = y;
    return in;
}

hgeGUIInput PressAt(float x, float y) {
    hgeGUIInput in = At(x, y);
    in.lDown = in.lHeld = true;
    return in;
}

// A list of five 10-pixel rows and a grid of 3 x 1 cells of 20 pixels, both
// at (0, 0): the pointer rests on the first row or cell, then jumps to the
// third one and presses in the same frame.
TEST(GuiInputEdge, APressActsOnWhatIsUnderThePointerNow) {
    struct Case {
        const char* name;
        std::function<hgeGUIObject*()> make;
        std::function<int(hgeGUIObject*)> selected;
        float firstY, thirdY;
    };
    static hgeSprite pic = Box(8, 8);
    const Case cases[] = {
        {"list box",
         [] {
             auto* l = new CGuiListBox(1);
             l->SetItemHeight(10);
             l->rect.Set(0, 0, 100, 0);
             l->SetRows(5);
             for (int i = 0; i < 5; i++) l->AddItem(new Row);
             return l;
         },
         [](hgeGUIObject* o) { return static_cast<CGuiListBox*>(o)->GetSelected(); }, 5, 25},
        {"sprite grid",
         [] {
             auto* g = new CGuiSpriteGrid(1, 3, 1, 20, 20, nullptr, nullptr, nullptr, 0, 0, 0);
             for (int i = 0; i < 3; i++) g->SetCell(&pic, i, -1, nullptr, nullptr);
             return g;
         },
         [](hgeGUIObject* o) { return static_cast<CGuiSpriteGrid*>(o)->GetSelected(); }, 5, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hgeGUI gui;
        hgeGUIObject* o = c.make();
        gui.AddCtrl(o);
        gui.UpdateInput(0.01f, At(5, c.firstY));
        gui.UpdateInput(0.01f, PressAt(5, c.thirdY));
        EXPECT_EQ(c.selected(o), 2);
    }
}

// Runs a handler from inside the container's update, as a listener would.
class HandlerControl : public hgeGUIObject {
public:
    HandlerControl(int _id, std::function<void()> onPress) : m_onPress(std::move(onPress)) {
        id = _id;
        rect.Set(0, 0, 50, 50);
    }
    ~HandlerControl() override { id = -1; }
    bool MouseLButton(bool bDown) override {
        if (bDown) m_onPress();
        return bDown;
    }

private:
    std::function<void()> m_onPress;
};

TEST(GuiInputEdge, AHandlerMayDeleteItsControlOrItsContainer) {
    {
        hgeGUI gui;
        gui.AddCtrl(new HandlerControl(7, [&gui] { gui.DelCtrl(7); }));
        gui.UpdateInput(0.01f, At(10, 10));
        EXPECT_EQ(gui.UpdateInput(0.01f, PressAt(10, 10)), 7) << "the id is the one the control had";
        EXPECT_EQ(gui.GetCtrl(7), nullptr);
    }
    auto* gui = new hgeGUI;
    gui->AddCtrl(new HandlerControl(8, [&gui] {
        // The handler's own closure goes with its control: take what it
        // needs before the delete.
        hgeGUI** slot = &gui;
        delete *slot;
        *slot = nullptr;
    }));
    gui->AddCtrl(new HandlerControl(9, [] {})); // still read by the update after the handler, were it alive
    gui->GetCtrl(9)->rect.Set(100, 100, 120, 120);
    hgeGUI* g = gui;
    g->UpdateInput(0.01f, At(10, 10));
    hgeGUIInput in = PressAt(10, 10);
    in.wheel = 1;
    in.key = HGEK_ENTER;
    EXPECT_EQ(g->UpdateInput(0.01f, in), 8);
    EXPECT_EQ(gui, nullptr);
}

class FocusRecorder : public hgeGUIObject {
public:
    FocusRecorder() {
        id = 3;
        rect.Set(0, 0, 50, 50);
    }
    void Focus(bool bFocused) override { calls.push_back(bFocused); }
    std::vector<bool> calls;
};

TEST(GuiInputEdge, AResetTellsTheFocusedControlItLostTheFocus) {
    CWindow w;
    auto* c = new FocusRecorder;
    w.AddCtrlAt(c, 0, 0);
    w.GetGui()->UpdateInput(0.01f, PressAt(10, 10));
    ASSERT_EQ(c->calls, std::vector<bool>({true}));
    w.Reset();
    EXPECT_EQ(c->calls, std::vector<bool>({true, false}));
    EXPECT_EQ(w.GetGui()->GetFocus(), 0);
}

// The menu's button opened a dialog on its press: the button beneath is
// neither held nor lit while the dialog is up, and takes the mouse afresh
// when the dialog has gone.
TEST(GuiInputEdge, TheButtonUnderAPushedDialogIsNeitherHeldNorLit) {
    EngineSwap swap;
    hgeSprite frames = Box(40, 83);
    CGuiButton::Desc desc;
    desc.pSprite = &frames;
    CWindow menu, dialog;
    auto* b = new CGuiButton(1, desc);
    menu.AddCtrlAt(b, 0, 0);
    CWindowStack stack;
    stack.Push(&menu);
    menu.GetGui()->UpdateInput(0.05f, At(10, 10));
    menu.GetGui()->UpdateInput(0.05f, PressAt(10, 10));
    ASSERT_TRUE(b->bPressed);
    ASSERT_TRUE(b->bOver);
    ASSERT_GT(b->GetOverFade(), 0);
    stack.Push(&dialog);
    EXPECT_FALSE(b->bPressed);
    EXPECT_FALSE(b->bOver);
    EXPECT_EQ(b->GetOverFade(), 0);
    dialog.SetClosed(true);
    stack.Update(0.01f);
    Recorder r;
    b->pListener = &r;
    menu.GetGui()->UpdateInput(0.05f, At(10, 10));
    EXPECT_TRUE(b->bOver) << "the mouse is over it again";
    EXPECT_EQ(r.Take(), guitest::Events({"1:2"}));
}

TEST(GuiInputEdge, WhatAListACellAndATweenLeaveBehind) {
    // A cleared list keeps selection 0 and says nothing about it: a new
    // first row comes selected.
    CGuiListBox list(1);
    Recorder r;
    list.pListener = &r;
    list.AddItem(new Row);
    list.AddItem(new Row);
    list.Select(1);
    r.Take();
    list.Clear();
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_TRUE(r.Take().empty());
    list.AddItem(new Row);
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_TRUE(r.Take().empty());

    // A cell fits each picture anew: after a large one a small one is back at 1.
    hgeSprite frame = Box(40, 40), large = Box(128, 64), small = Box(20, 10);
    CGuiSpriteCell cell;
    cell.SetFrame(&frame);
    cell.SetPicture(&large);
    EXPECT_FLOAT_EQ(cell.scale, 40.0f / 128);
    cell.SetPicture(&small);
    EXPECT_FLOAT_EQ(cell.scale, 1);

    // A tween leaves its target alone until it is started.
    hgeGUIObject target;
    target.rect.Set(100, 200, 150, 220);
    target.color = 0xFF112233;
    CGuiTween tw(9, &target);
    tw.fFromY = -100;
    tw.colFrom = hgeColorRGB(1, 1, 1, 0);
    tw.Update(0.5f);
    EXPECT_FLOAT_EQ(target.rect.y1, 200);
    EXPECT_EQ(target.color, 0xFF112233u);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Start();
    EXPECT_FLOAT_EQ(target.rect.y1, 100);
    EXPECT_TRUE(tw.IsPlaying());
}

} // namespace
