// Windows, dialogs and the window stack: placement from window.ini, the fade
// timeline with its input gate and dim layer, and the stack's lifecycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GuiCoreTestUtil.h"
#include "HeadlessEngine.h"
#include "app/Fader.h"
#include "app/Settings.h"
#include "gui/Dialog.h"
#include "gui/GuiControl.h"
#include "gui/GuiText.h"
#include "gui/KeyHandler.h"
#include "gui/WindowStack.h"

using namespace guitest;

namespace {

// An ini fixture as the game's window.ini for the test's life.
class IniFixture {
public:
    explicit IniFixture(const std::string& text) {
        std::ofstream(dir.Path() + "/window.ini", std::ios::binary) << text;
        g_Settings.Registry().SetFilesForTest({{"window", dir.Path() + "/window.ini"}});
        g_Settings.Registry().Load("");
    }
    ~IniFixture() { g_Settings.Registry().SetFilesForTest({}); }
    TempFolder dir;
};

hgeGUIObject* Box(int id, float w = 10, float h = 10) {
    hgeGUIObject* o = new hgeGUIObject;
    o->id = id;
    o->rect.Set(0, 0, w, h);
    return o;
}

TEST(GuiCoreWindow, PlacementFromIni) {
    EngineSwap swap; // reads the fixture from disk
    IniFixture ini("[Window.Test]\nx=100\ny=50\n"
                   "A=10,20\nB=\",10,,20\"\nC=\"\"\nD=5\nE=-3.5,7\nF=abc,4\n");
    CWindow w;
    w.SetSectionName("Window.Test");
    w.SetPosFromIni();
    EXPECT_EQ(w.GetX(), 100);
    EXPECT_EQ(w.GetY(), 50);

    struct Case {
        const char* key;
        float x, y;
    };
    const Case cases[] = {{"A", 110, 70}, {"B", 110, 70}, {"C", 100, 50},   {"D", 105, 50},
                          {"E", 96.5f, 57}, {"F", 100, 54}, {"Missing", 100, 50}};
    int id = 1;
    for (const Case& c : cases) {
        w.AddCtrl("Window.Test", c.key, Box(id, 30, 8));
        hgeGUIObject* o = w.GetGui()->GetCtrl(id++);
        EXPECT_FLOAT_EQ(o->rect.x1, c.x) << c.key;
        EXPECT_FLOAT_EQ(o->rect.y1, c.y) << c.key;
        EXPECT_FLOAT_EQ(o->rect.x2 - o->rect.x1, 30) << "the size stays";
    }
    w.AddCtrl("Window.Test", "A", nullptr); // nothing added
    EXPECT_EQ(w.GetGui()->GetCtrlCount(), 7u);

    // Moving keeps every offset, and later controls place from the new origin.
    w.MoveTo(0, 0);
    w.MoveTo(200, 300);
    EXPECT_FLOAT_EQ(w.GetGui()->GetCtrl(1)->rect.x1, 210);
    EXPECT_FLOAT_EQ(w.GetGui()->GetCtrl(1)->rect.y1, 320);
    w.AddCtrlAt(Box(20), 1, 2);
    EXPECT_FLOAT_EQ(w.GetGui()->GetCtrl(20)->rect.x1, 201);

    // A window without a section name is not moved.
    CWindow unnamed;
    unnamed.MoveTo(7, 8);
    unnamed.SetPosFromIni(nullptr);
    EXPECT_EQ(unnamed.GetX(), 7);

    // A second control with an id already used is placed by its own key.
    w.AddCtrl("Window.Test", "D", Box(1));
    EXPECT_FLOAT_EQ(w.GetGui()->GetCtrl(1)->rect.x1, 210) << "the first one stays where it was";

    // Section names are cut to 39 characters.
    CWindow longName;
    longName.SetSectionName(std::string(60, 'x').c_str());
    EXPECT_EQ(std::string(longName.GetSectionName()).size(), 39u);
}

// What a window's constructor uses: keys bound to its own handlers (the
// window owns the handler it made), controls looked up as their own type,
// texts centred without losing their vertical placement.
TEST(GuiCoreWindow, KeysTypedLookupsAndCentredText) {
    EngineSwap swap;
    struct KeyWindow : CWindow {
        KeyWindow() {
            BindKey(HGEK_ENTER, &KeyWindow::OnOk);
            BindKey(HGEK_ESCAPE, &KeyWindow::OnOk);
            BindKey(HGEK_ESCAPE, static_cast<void (KeyWindow::*)()>(nullptr));
        }
        void OnOk() { oks++; }
        int oks = 0;
    };
    KeyWindow w;
    ASSERT_NE(w.GetKeyHandler(), nullptr);
    EXPECT_TRUE(w.GetKeyHandler()->Dispatch(HGEK_ENTER));
    EXPECT_FALSE(w.GetKeyHandler()->Dispatch(HGEK_ESCAPE));
    EXPECT_EQ(w.oks, 1);

    auto* text = new CGuiText(1);
    text->SetAlign(CGuiText::ALIGN_RIGHT | CGuiText::ALIGN_BOTTOM);
    w.AddCtrlAt(text, 0, 0);
    w.AddCtrlAt(Box(2), 0, 0);
    EXPECT_EQ(w.GetCtrl<CGuiText>(1), text);
    EXPECT_EQ(w.GetCtrl<CGuiText>(2), nullptr);
    EXPECT_EQ(w.GetCtrl<CGuiText>(3), nullptr);
    w.CenterText(1);
    w.CenterText(2);
    EXPECT_EQ(text->GetAlign(), CGuiText::ALIGN_CENTER | CGuiText::ALIGN_BOTTOM);
}

TEST(GuiCoreWindow, ShowFlagsOfWindowAndDialog) {
    CWindow w;
    w.Show(false, true); // FadeOut on a plain window: at once
    EXPECT_FALSE(w.IsVisible());
    EXPECT_TRUE(w.IsClosed());
    EXPECT_FALSE(w.IsActive());
    w.SetActive(true);
    EXPECT_TRUE(w.Show(true, false));
    EXPECT_FALSE(w.IsClosed()) << "CWindow::SetShown (true) clears closed";

    CDialog d;
    EXPECT_FALSE(d.IsVisible());
    EXPECT_FALSE(d.IsActive());
    d.SetClosed(true);
    d.SetShown(true);
    EXPECT_TRUE(d.IsClosed()) << "CDialog::SetShown (true) leaves closed alone";
    EXPECT_EQ(d.GetAlpha(), 1.0f);
    EXPECT_TRUE(d.IsSettled());
}

class CountingKeys : public CKeyHandlerBase {
public:
    void Process() override { processed++; }
    bool Dispatch(int) override { return false; }
    int processed = 0;
};

class TestDialog : public CDialog {
public:
    TestDialog() {
        SetSectionName("Window.Test");
        m_pKeyHandler = &keys;
    }
    ~TestDialog() override { m_pKeyHandler = nullptr; }
    void OnShown() override { shown++; }
    void OnHide() override { hidden++; }
    void OnLeave() override { left++; }
    CountingKeys keys;
    int shown = 0, hidden = 0, left = 0;
};

TEST(GuiCoreDialog, FadeTimelineGatesInputAndDims) {
    EngineSwap swap;
    CDialog::SetDimColor(0x66000000);
    TestDialog d;
    d.GetGui()->AddCtrl(Box(1));
    d.SetActive(true);
    d.Enter(); // fades in from 0
    EXPECT_TRUE(d.IsVisible());
    EXPECT_FALSE(d.IsSettled());
    EXPECT_EQ(d.GetGui()->GetCtrl(1)->color, 0x00FFFFFFu);

    for (int i = 0; i < 3; i++) d.Update(0.05f);
    EXPECT_EQ(d.keys.processed, 0) << "no keys while fading";
    EXPECT_EQ(d.GetGui()->GetCtrl(1)->color >> 24, 191u);
    d.Update(0.05f); // 0.2 s: settled
    EXPECT_TRUE(d.IsSettled());
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(d.GetGui()->GetCtrl(1)->color, 0xFFFFFFFFu);
    EXPECT_EQ(d.DimLayerColor(), 0x66000000u);
    d.Update(0.05f);
    EXPECT_EQ(d.keys.processed, 1);
    EXPECT_EQ(d.shown, 1) << "OnShown once";

    // The dim layer follows the alpha and the factor, capped at 255.
    d.SetDimFactor(0.5f);
    EXPECT_EQ(d.DimLayerColor(), 0x33000000u);
    d.SetDimFactor(4.0f);
    EXPECT_EQ(d.DimLayerColor(), 0xFF000000u) << "no spill into the colour bytes";
    d.SetDimFactor(1.0f);

    // Fade out: inactive at once, OnHide once, no input, closed at alpha 0.
    d.Show(false, true);
    EXPECT_FALSE(d.IsActive());
    EXPECT_EQ(d.hidden, 1);
    d.Update(0.1f);
    EXPECT_FALSE(d.IsClosed());
    EXPECT_TRUE(d.IsVisible());
    d.Update(0.1f);
    EXPECT_TRUE(d.IsClosed());
    EXPECT_FALSE(d.IsVisible());
    EXPECT_EQ(d.keys.processed, 1);
    EXPECT_EQ(d.hidden, 1);
    EXPECT_EQ(GETA(d.DimLayerColor()), 0u);

    // Entered while still visible: the fade goes on from the current alpha.
    TestDialog e;
    e.SetActive(true);
    e.Enter();
    e.Update(0.1f);
    e.FadeOut();
    e.Update(0.06f);
    float a = e.GetAlpha();
    e.Enter();
    EXPECT_FLOAT_EQ(e.GetAlpha(), a);
    EXPECT_TRUE(e.IsFadingIn());

    // Hidden, not closed, fading out at 0: closes on its next update.
    TestDialog never;
    never.Update(0.0f);
    EXPECT_TRUE(never.IsClosed());
    CDialog::SetDimColor(0);
}

TEST(GuiCoreDialog, KeysNotReadAfterAClickStartedTheFadeOut) {
    EngineSwap swap;
    TestDialog d;
    d.SetActive(true);
    d.SetShown(true);
    // A control whose update closes the dialog, as a clicked "No" would.
    struct Closer : hgeGUIObject {
        void Update(float) override { owner->Show(false, true); }
        CDialog* owner = nullptr;
    };
    Closer* c = new Closer;
    c->id = 1;
    c->owner = &d;
    d.GetGui()->AddCtrl(c);
    d.Update(0.01f);
    EXPECT_EQ(d.keys.processed, 0);
}

TEST(GuiCoreDialog, EditModeOutlinesTheDraggedControl) {
    EngineSwap swap;
    struct Dragging : CDialog {
        void Drag(int id, float dx, float dy) {
            m_nDragId = id;
            m_fDragDx = dx;
            m_fDragDy = dy;
        }
    } d;
    d.GetGui()->AddCtrl(Box(3, 20, 10));
    d.SetShown(true);
    d.Drag(3, -5, -5);
    swap.engine.mx = 100;
    swap.engine.my = 200;
    d.Update(0.01f);
    EXPECT_FLOAT_EQ(d.GetGui()->GetCtrl(3)->rect.x1, 95);
    EXPECT_FLOAT_EQ(d.GetGui()->GetCtrl(3)->rect.y1, 195);
    d.Render();
    EXPECT_TRUE(swap.engine.lines.empty()) << "only in edit mode";
    d.SetEditMode(true);
    d.Render();
    EXPECT_EQ(swap.engine.lines.size(), 4u);
    d.ClearDrag();
    swap.engine.lines.clear();
    d.Render();
    EXPECT_TRUE(swap.engine.lines.empty());
}

// ---- window stack

std::vector<std::string> g_calls;

class LogWindow : public CWindow {
public:
    explicit LogWindow(const char* n) : name(n) {}
    void Enter() override { g_calls.push_back(name + ":enter"); }
    void Leave() override { g_calls.push_back(name + ":leave"); }
    void Reset() override { g_calls.push_back(name + ":reset"); }
    bool Update(float) override {
        g_calls.push_back(name + ":update");
        if (onUpdate) {
            auto f = onUpdate;
            onUpdate = nullptr;
            f();
        }
        return false;
    }
    std::string name;
    std::function<void()> onUpdate;
};

std::vector<std::string> TakeCalls() {
    std::vector<std::string> t;
    t.swap(g_calls);
    return t;
}

using Calls = std::vector<std::string>;

TEST(GuiCoreStack, PushPopAndReactivation) {
    EngineSwap swap;
    CWindowStack stack;
    LogWindow a("a"), b("b"), c("c");
    stack.Push(&a);
    stack.Push(&b);
    EXPECT_EQ(TakeCalls(), (Calls{"a:enter", "a:leave", "b:enter"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    stack.Push(&b); // already on top
    stack.Push(&a); // already in the list
    stack.Push(nullptr);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(stack.Count(), 2u);

    // The window below is still updated; a window pushed during the update
    // is first updated in the next frame.
    b.onUpdate = [&] { stack.Push(&c); };
    stack.Update(0.01f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:update", "b:update", "b:leave", "c:enter"}));

    // The top closes: popped in the same frame, the one below entered again.
    c.SetClosed(true);
    stack.Update(0.01f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:update", "b:update", "c:update", "c:leave", "b:enter"}));
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(stack.Contains(&c));

    // A closed window below an open one stays until it becomes the top.
    a.SetClosed(true);
    stack.Update(0.01f);
    EXPECT_TRUE(stack.Contains(&a));
    TakeCalls();
    b.SetClosed(true);
    stack.Update(0.01f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:update", "b:update", "b:leave", "a:leave"}));
    EXPECT_EQ(stack.Count(), 0u);

    stack.Push(&a);
    stack.Push(&b);
    TakeCalls();
    stack.CloseAll();
    EXPECT_EQ(TakeCalls(), (Calls{"b:leave", "b:reset", "a:leave", "a:reset"}));
    EXPECT_TRUE(a.IsClosed());
    stack.CloseAll(); // empty: nothing happens
    EXPECT_TRUE(TakeCalls().empty());
}

TEST(GuiCoreStack, DialogFadesOutAndWindowBelowIsEntered) {
    EngineSwap swap;
    CWindowStack stack;
    LogWindow panel("panel");
    TestDialog d;
    stack.Push(&panel);
    stack.Push(&d);
    EXPECT_TRUE(d.IsActive());
    EXPECT_FALSE(panel.IsActive());
    for (int i = 0; i < 5; i++) stack.Update(0.05f);
    EXPECT_TRUE(d.IsSettled());
    TakeCalls();
    d.Show(false, true);
    for (int i = 0; i < 4; i++) stack.Update(0.05f);
    EXPECT_EQ(stack.Count(), 1u);
    EXPECT_EQ(d.left, 1);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_EQ(TakeCalls().back(), "panel:enter");
}

TEST(GuiCoreStack, ReplaceAfterFade) {
    EngineSwap swap;
    CWindowStack stack;
    LogWindow a("a"), b("b"), c("c");
    stack.Push(&a);
    TakeCalls();

    // Time 0 from inside a window's update: switched after the loop, fader untouched.
    a.onUpdate = [&] { stack.ReplaceAfterFade(&b, 0); };
    stack.Update(0.01f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:update", "a:leave", "a:reset", "b:enter"}));
    EXPECT_EQ(stack.GetFader().GetState(), int(CFader::IDLE));
    EXPECT_EQ(stack.Top(), &b);

    // -1: fFaderTime for both fades; the old window keeps updating meanwhile.
    g_Settings.fFaderTime = 0.25f;
    stack.ReplaceAfterFade(&c, -1);
    EXPECT_FLOAT_EQ(stack.GetFadeTime(), 0.25f);
    stack.Update(0.1f);
    stack.ReplaceAfterFade(&a, -1); // changes only the pending window
    stack.Update(0.1f);
    EXPECT_EQ(stack.Top(), &b);
    EXPECT_EQ(TakeCalls(), (Calls{"b:update", "b:update"}));
    stack.Update(0.1f); // black
    EXPECT_EQ(TakeCalls(), (Calls{"b:update", "b:leave", "b:reset", "a:enter"}));
    EXPECT_EQ(stack.GetFader().GetState(), int(CFader::FROM_BLACK));
    for (int i = 0; i < 3; i++) stack.Update(0.1f);
    EXPECT_EQ(stack.GetFader().GetState(), int(CFader::IDLE));
    EXPECT_EQ(stack.Top(), &a);

    // CloseAll during a fade to black fades back instead of staying black.
    stack.ReplaceAfterFade(&b, 0.2f);
    stack.Update(0.1f);
    stack.CloseAll();
    EXPECT_EQ(stack.GetPending(), nullptr);
    for (int i = 0; i < 5; i++) stack.Update(0.1f);
    EXPECT_EQ(stack.GetFader().GetAlpha(), 0.0f);
    EXPECT_EQ(stack.Count(), 0u);
}

} // namespace
