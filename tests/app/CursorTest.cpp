// The cursor holder: what it draws and updates, in which order, and the
// hide, show and attach rules the screens and the tool cursor rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeEngine.h"
#include "app/Cursor.h"
#include "app/Globals.h"

namespace {

class TraceCursor : public ICursor {
public:
    TraceCursor(const char* name, std::vector<std::string>* trace) : m_name(name), m_trace(trace) {}
    void Render() override { m_trace->push_back(m_name + ".Render"); }
    void Update(float) override { m_trace->push_back(m_name + ".Update"); }

private:
    std::string m_name;
    std::vector<std::string>* m_trace;
};

// Counts how often the mouse position is asked for.
class MouseEngine : public CFakeEngine {
public:
    bool Input_IsMouseOver() override { return over; }
    void Input_GetMousePos(float* x, float* y) override {
        reads++;
        *x = 10;
        *y = 20;
    }
    bool over = false;
    int reads = 0;
};

using Trace = std::vector<std::string>;

TEST(CursorTest, AttachedFirstThenCurrentAndTheHideShowRules) {
    CFakeEngineScope scope;
    std::vector<std::string> trace;
    TraceCursor tool("tool", &trace), part("part", &trace);
    CCursor cursor;
    EXPECT_EQ(cursor.GetCurrent(), cursor.GetDefault()); // the default cursor at first
    EXPECT_EQ(cursor.GetAttached(), nullptr);

    cursor.SetCurrent(&tool);
    cursor.Attach(&part);
    cursor.Update(0.1f);
    cursor.Render();
    EXPECT_EQ(trace, (Trace{"part.Update", "tool.Update", "part.Render", "tool.Render"}));
    trace.clear();

    // Hidden: only the attached object is left.
    cursor.Hide();
    EXPECT_EQ(cursor.GetCurrent(), nullptr);
    cursor.Update(0.1f);
    cursor.Render();
    EXPECT_EQ(trace, (Trace{"part.Update", "part.Render"}));
    trace.clear();

    // Nothing at all: nothing is drawn or updated.
    cursor.Attach(nullptr);
    cursor.Update(0.1f);
    cursor.Render();
    EXPECT_TRUE(trace.empty());

    // Showing the default cursor makes it current and opaque white again.
    cursor.GetDefault()->SetColor(0x80FF0000);
    cursor.ShowDefault();
    EXPECT_EQ(cursor.GetCurrent(), cursor.GetDefault());
    EXPECT_EQ(cursor.GetDefault()->GetColor(), 0xFFFFFFFFu);
}

TEST(CursorTest, TheDefaultCursorDrawsOnlyWithTheMouseOverTheWindow) {
    MouseEngine engine;
    HGE* saved = hge;
    hge = &engine;
    {
        CCursor cursor;
        cursor.Render();
        EXPECT_EQ(engine.reads, 0); // outside the window: nothing, not even the position
        engine.over = true;
        cursor.Render();
        EXPECT_EQ(engine.reads, 1);
    }
    hge = saved;
}

} // namespace
