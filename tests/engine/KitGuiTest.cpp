// The GUI container's mouse and key rules, fed with scripted input frames:
// the controls of every window rely on exactly these calls.
#include "hgegui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// A control that writes what it is told into g_log and answers as set.
class Probe : public hgeGUIObject {
public:
    Probe(int _id, float x1, float y1, float x2, float y2)
    {
        id = _id;
        rect.Set(x1, y1, x2, y2);
    }
    std::string Name() const { return std::string(1, char('A' + id - 1)); }
    void Focus(bool f) override { g_log.push_back(Name() + (f ? ":focus" : ":blur")); }
    void MouseOver(bool o) override { g_log.push_back(Name() + (o ? ":over" : ":leave")); }
    bool MouseMove(float x, float y) override
    {
        if (logMoves) g_log.push_back(Name() + ":move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        return answerMove;
    }
    bool MouseLButton(bool d) override
    {
        g_log.push_back(Name() + (d ? ":down" : ":up"));
        return d ? answerDown : answerUp;
    }
    bool MouseRButton(bool d) override
    {
        g_log.push_back(Name() + (d ? ":rdown" : ":rup"));
        return false;
    }
    bool MouseWheel(int n) override
    {
        g_log.push_back(Name() + ":wheel " + std::to_string(n));
        return true;
    }
    bool KeyClick(int key, int chr) override
    {
        g_log.push_back(Name() + ":key " + std::to_string(key) + "/" + std::to_string(chr));
        return false;
    }

    bool logMoves = false;
    bool answerDown = false, answerUp = false, answerMove = false;
};

// One frame of input: the mouse at (x, y) and what the left button did.
struct Frame {
    float x, y;
    char left; // 'd' went down, 'u' went up, 'h' held, 'c' down and up in this frame, '-' nothing
    int wheel = 0;
    int key = 0, chr = 0;
};

hgeGUIInput ToInput(const Frame& f)
{
    hgeGUIInput in;
    in.mx = f.x;
    in.my = f.y;
    in.lDown = f.left == 'd' || f.left == 'c';
    in.lUp = f.left == 'u' || f.left == 'c';
    in.lHeld = f.left == 'd' || f.left == 'h';
    in.wheel = f.wheel;
    in.key = f.key;
    in.chr = f.chr;
    return in;
}

std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& e : v) s += (s.empty() ? "" : " | ") + e;
    return s;
}

struct TwoControls {
    // Two controls: A (id 1) at (0,0)-(100,100), B (id 2) at (50,50)-(150,150), B added last.
    hgeGUI gui;
    Probe* a;
    Probe* b;
    TwoControls()
    {
        a = new Probe(1, 0, 0, 100, 100);
        b = new Probe(2, 50, 50, 150, 150);
        gui.AddCtrl(a);
        gui.AddCtrl(b);
        g_log.clear();
    }
    std::vector<int> Run(const std::vector<Frame>& frames)
    {
        std::vector<int> ids;
        for (const Frame& f : frames) ids.push_back(gui.UpdateInput(0.016f, ToInput(f)));
        return ids;
    }
};

struct MouseCase {
    const char* name;
    void (*prepare)(TwoControls&);
    std::vector<Frame> frames;
    const char* expected;
};

void Nothing(TwoControls&) {}

TEST(KitGui, MouseScripts)
{
    const MouseCase cases[] = {
        {"over and leave, also when the mouse leaves every control", Nothing,
         {{20, 20, '-'}, {120, 120, '-'}, {200, 200, '-'}},
         "A:over | A:leave | B:over | B:leave"},
        {"the topmost (last added) control wins where they overlap", Nothing,
         {{75, 75, 'd'}, {75, 75, 'u'}},
         "B:over | B:focus | B:down | B:up"},
        {"press inside, release outside still reaches the pressed control", Nothing,
         {{20, 20, 'd'}, {20, 20, 'h'}, {300, 300, 'h'}, {300, 300, 'u'}},
         "A:over | A:focus | A:down | A:leave | A:up"},
        {"while the lock is held no other control lights up", Nothing,
         {{20, 20, 'd'}, {120, 120, 'h'}, {120, 120, 'u'}, {121, 121, '-'}},
         "A:over | A:focus | A:down | A:leave | A:up | B:over"},
        {"a hidden but enabled control still takes a click",
         [](TwoControls& s) { s.gui.ShowCtrl(1, false); },
         {{20, 20, 'c'}},
         "A:over | A:focus | A:down | A:up"},
        {"a disabled control takes nothing; the one below it does",
         [](TwoControls& s) { s.gui.EnableCtrl(2, false); },
         {{75, 75, 'd'}, {75, 75, 'u'}, {120, 120, 'c'}},
         "A:over | A:focus | A:down | A:up | A:leave"},
        {"an enabled static control (a picture with a listener) takes the mouse but not the focus",
         [](TwoControls& s) { s.b->bStatic = true; },
         {{20, 20, 'c'}, {120, 120, 'c'}, {120, 120, '-', 0, 0x41, 'a'}},
         "A:over | A:focus | A:down | A:up | A:leave | B:over | B:down | B:up | A:key 65/97"},
        {"release without a press goes to the control under the mouse", Nothing,
         {{20, 20, 'u'}},
         "A:over | A:up"},
        {"the focus moves with the presses", Nothing,
         {{20, 20, 'c'}, {120, 120, 'c'}},
         "A:over | A:focus | A:down | A:up | A:leave | B:over | A:blur | B:focus | B:down | B:up"},
        {"keys go to the focused control wherever the mouse is; the wheel to the one under the mouse", Nothing,
         {{20, 20, 'c'}, {120, 120, '-', 2, 0x41, 'a'}, {300, 300, '-', 1, 0, 0}},
         "A:over | A:focus | A:down | A:up | A:leave | B:over | B:wheel 2 | A:key 65/97 | B:leave"},
        {"while the lock is held the wheel stays with the locked control", Nothing,
         {{20, 20, 'd'}, {300, 300, 'h', -1}},
         "A:over | A:focus | A:down | A:leave | A:wheel -1"},
        {"without a focus keys go nowhere", Nothing,
         {{120, 120, '-', -1, 0x0D, 0}},
         "B:over | B:wheel -1"},
    };
    for (const MouseCase& c : cases) {
        TwoControls s;
        c.prepare(s);
        s.Run(c.frames);
        EXPECT_EQ(Join(g_log), c.expected) << c.name;
    }
}

TEST(KitGui, UpdateAnswersTheIdOfAControlThatAnsweredTrue)
{
    TwoControls s;
    s.b->answerUp = true;   // B fires on release
    s.a->answerMove = true; // a MouseMove answer never counts as a hit
    std::vector<int> ids = s.Run({{20, 20, '-'}, {120, 120, 'd'}, {120, 120, 'h'}, {300, 300, 'u'}, {20, 20, 'c'}});
    EXPECT_EQ(ids, (std::vector<int>{0, 0, 0, 2, 0}));
}

TEST(KitGui, MouseMoveIsRelativeAndSkippedInAFrameWhoseButtonCallAnsweredTrue)
{
    TwoControls s;
    s.a->logMoves = true;
    s.a->answerDown = true;
    s.Run({{10, 20, '-'}, {15, 25, 'd'}, {30, 40, 'h'}, {250, 260, 'h'}, {250, 260, 'u'}, {250, 260, '-'}});
    // The press acts where the pointer is now: the move comes before it, and
    // as the press answered true no move follows it. While locked the moves
    // follow the mouse outside the rectangle too; once released, A is no
    // longer under it.
    EXPECT_EQ(Join(g_log),
              "A:over | A:move 10,20 | A:move 15,25 | A:focus | A:down | A:move 30,40 | A:leave | A:move 250,260 | A:up");
}

TEST(KitGui, ContainerOperations)
{
    TwoControls s;
    EXPECT_EQ(s.gui.GetCtrl(2), s.b);
    EXPECT_EQ(s.gui.GetCtrl(7), nullptr);
    EXPECT_EQ(s.a->gui, &s.gui);

    s.gui.MoveCtrl(1, 300, 400);
    EXPECT_FLOAT_EQ(s.a->rect.x1, 300);
    EXPECT_FLOAT_EQ(s.a->rect.y2, 500);
    s.gui.Move(-10, 5);
    EXPECT_FLOAT_EQ(s.a->rect.x1, 290);
    EXPECT_FLOAT_EQ(s.b->rect.y1, 55);

    s.gui.SetColor(0x80FFFFFF);
    EXPECT_EQ(s.a->color, 0x80FFFFFFu);
    EXPECT_EQ(s.b->color, 0x80FFFFFFu);

    s.gui.SetFocus(2);
    EXPECT_EQ(s.gui.GetFocus(), 2);
    s.gui.SetFocus(-1); // no such control: the focus is cleared
    EXPECT_EQ(s.gui.GetFocus(), 0);
    EXPECT_EQ(Join(g_log), "B:focus | B:blur");
    // 0 clears it too, also when a control (a window's background picture) has id 0.
    Probe* background = new Probe(0, 0, 0, 800, 600);
    s.gui.AddCtrl(background);
    s.gui.SetFocus(1);
    s.gui.SetFocus(0);
    EXPECT_EQ(s.gui.GetFocus(), 0);
    EXPECT_EQ(Join(g_log), "B:focus | B:blur | A:focus | A:blur");
    s.gui.DelCtrl(0);

    // Deleting the focused, hovered control leaves nothing dangling.
    s.Run({{100, 100, 'c'}});
    EXPECT_EQ(s.gui.GetFocus(), 2);
    s.gui.DelCtrl(2);
    EXPECT_EQ(s.gui.GetFocus(), 0);
    EXPECT_EQ(s.gui.GetCtrlCount(), 1u);
    s.Run({{100, 100, '-', 1, 13, 0}});
}

// A control that moves the focus from inside its own handler, as the edit
// box does on a press and on Enter.
class FocusGrabber : public Probe {
public:
    using Probe::Probe;
    bool MouseLButton(bool d) override
    {
        Probe::MouseLButton(d);
        if (d) gui->SetFocus(id);
        return false;
    }
    bool KeyClick(int key, int chr) override
    {
        Probe::KeyClick(key, chr);
        if (key == 13) gui->SetFocus(0);
        return false;
    }
};

TEST(KitGui, FocusMayBeChangedFromInsideAHandler)
{
    hgeGUI gui;
    gui.AddCtrl(new FocusGrabber(1, 0, 0, 100, 100));
    g_log.clear();
    gui.UpdateInput(0.016f, ToInput({20, 20, 'c'}));
    gui.UpdateInput(0.016f, ToInput({20, 20, '-', 0, 13, 0}));
    EXPECT_EQ(gui.GetFocus(), 0);
    EXPECT_EQ(Join(g_log), "A:over | A:focus | A:down | A:up | A:key 13/0 | A:blur");
}

TEST(KitGui, ControlBaseDefaults)
{
    hgeGUIObject o;
    EXPECT_TRUE(o.IsDone());
    EXPECT_FALSE(o.MouseLButton(true));
    EXPECT_FALSE(o.MouseRButton(true));
    EXPECT_FALSE(o.MouseMove(1, 1));
    EXPECT_FALSE(o.MouseWheel(1));
    EXPECT_FALSE(o.KeyClick(13, 0));
    EXPECT_TRUE(o.bVisible);
    EXPECT_TRUE(o.bEnabled);
    EXPECT_FALSE(o.bStatic);
    EXPECT_EQ(o.color, 0xFFFFFFFFu);
}

} // namespace
