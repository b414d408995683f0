// List boxes: selection by click and by hovering, the wheel, the events and
// the text list's bar, fed through the GUI container with scripted frames.
#include <gtest/gtest.h>

#include <string>

#include "GuiCoreTestUtil.h"
#include "gui/GuiListBox.h"
#include "gui/GuiTextListBox.h"
#include "hgegui.h"

using guitest::EngineSwap;
using guitest::Events;
using guitest::MakeSound;
using guitest::Recorder;

namespace {

struct ListFixture {
    // 5 rows of 20 pixels, 100 wide, at (0, 0), with n items.
    explicit ListFixture(int n, int rows = 5) {
        CGuiTextListBox::Desc d;
        d.rows = rows;
        d.itemHeight = 20;
        box = new CGuiTextListBox(3, d);
        box->rect.Set(0, 0, 100, 20.0f * float(rows));
        box->pListener = &rec;
        for (int i = 0; i < n; i++) box->AddText(uint32_t(100 + i), ("item " + std::to_string(i)).c_str());
        gui.AddCtrl(box);
    }
    void Frame(float x, float y, bool down = false, bool up = false, int wheel = 0) {
        hgeGUIInput in;
        in.mx = x;
        in.my = y;
        in.lDown = down;
        in.lHeld = down;
        in.lUp = up;
        in.wheel = wheel;
        gui.UpdateInput(0.02f, in);
    }
    void Click(float x, float y) {
        Frame(x, y);
        Frame(x, y, true);
        Frame(x, y, false, true);
    }
    hgeGUI gui;
    CGuiTextListBox* box;
    Recorder rec;
};

TEST(WidgetList, ClickSelectsAndReports) {
    EngineSwap swap;
    ListFixture f(3);
    CSound* press = MakeSound(9);
    f.box->pPressSound = press;
    f.Click(10, 25);
    EXPECT_EQ(f.box->GetSelected(), 1);
    EXPECT_EQ(f.rec.Take(), (Events{"3:1", "3:0"}));
    EXPECT_EQ(swap.engine.plays[9], 1);
    // The same row again: no change reported, the press is.
    f.Click(10, 30);
    EXPECT_EQ(f.rec.Take(), (Events{"3:0"}));
    // Below the last item: nothing selected, still (id, 0), no sound.
    f.Click(10, 75);
    EXPECT_EQ(f.box->GetSelected(), 1);
    EXPECT_EQ(f.rec.Take(), (Events{"3:0"}));
    EXPECT_EQ(swap.engine.plays[9], 2);
    EXPECT_EQ(f.box->GetItem(1)->value, 101u);
    EXPECT_EQ(f.box->GetItem(3), nullptr);
    EXPECT_EQ(f.box->GetItem(-1), nullptr);
    delete press;
}

TEST(WidgetList, SelectRules) {
    EngineSwap swap;
    ListFixture f(3);
    f.box->Select(3); // beyond the count: ignored
    EXPECT_EQ(f.box->GetSelected(), -1);
    EXPECT_TRUE(f.rec.Take().empty());
    f.box->Select(2);
    f.box->Select(-1);
    f.box->Select(-1);
    EXPECT_EQ(f.rec.Take(), (Events{"3:1", "3:1"}));
    // Clear leaves the selected index at 0 although the list is empty: a
    // refill that selects its first row reports nothing, while the next
    // Select (-1) reports a change. No bar is drawn for the empty list.
    f.box->Select(1);
    f.box->Clear();
    EXPECT_EQ(f.box->GetCount(), 0);
    EXPECT_EQ(f.box->GetSelected(), 0);
    EXPECT_FALSE(f.box->SelectionVisible());
    f.rec.Take();
    f.box->AddText(1, "again");
    f.box->SelectItem(0);
    EXPECT_TRUE(f.rec.Take().empty());
    f.box->Clear();
    f.box->Select(-1);
    EXPECT_EQ(f.rec.Take(), (Events{"3:1"}));
}

TEST(WidgetList, WheelScrollsWithinTheList) {
    EngineSwap swap;
    struct Case {
        int items, rows, wheel, top;
    } cases[] = {{3, 5, -1, 0}, {12, 10, -1, 1}, {12, 10, -5, 2}, {12, 10, 3, 0}};
    for (const Case& c : cases) {
        ListFixture f(c.items, c.rows);
        f.Frame(10, 10);
        f.Frame(10, 10, false, false, c.wheel);
        EXPECT_EQ(f.box->GetTop(), c.top) << c.items << " items, wheel " << c.wheel;
    }
    // After scrolling, the row under the mouse counts from the top index.
    ListFixture f(12, 10);
    f.Frame(10, 10, false, false, -2);
    f.Click(10, 5);
    EXPECT_EQ(f.box->GetSelected(), 2);
    EXPECT_FLOAT_EQ(f.box->GetBarTargetY(), 0) << "the bar stands behind the selected item's row";
    f.Frame(10, 10, false, false, 1);
    EXPECT_FLOAT_EQ(f.box->GetBarY(), 20) << "the bar follows the item when the rows move";
}

TEST(WidgetList, HoverModeAndMouseOutside) {
    EngineSwap swap;
    ListFixture f(4);
    f.box->nHoverMode = 1;
    f.Frame(10, 45);
    EXPECT_EQ(f.box->GetSelected(), 2);
    f.Frame(10, 65);
    EXPECT_EQ(f.box->GetSelected(), 3);
    EXPECT_EQ(f.rec.Take(), (Events{"3:1", "3:1"}));
    // Leaving the box clears the selection and reports it.
    f.Frame(300, 300);
    EXPECT_EQ(f.box->GetSelected(), -1);
    EXPECT_EQ(f.rec.Take(), (Events{"3:1"}));
    // Held and dragged above the box: no row, never a negative one.
    EXPECT_TRUE(f.box->MouseMove(10, -30));
    EXPECT_EQ(f.box->GetRowUnderMouse(), -1);
    EXPECT_EQ(f.box->GetSelected(), -1);
}

TEST(WidgetList, BarGlidesToTheSelection) {
    EngineSwap swap;
    ListFixture f(5);
    f.box->Select(0);
    EXPECT_FLOAT_EQ(f.box->GetBarY(), 0) << "from no selection the bar jumps";
    f.box->Select(3);
    EXPECT_FLOAT_EQ(f.box->GetBarTargetY(), 60);
    EXPECT_FLOAT_EQ(f.box->GetBarY(), 0);
    f.box->Update(0.01f); // half of the distance
    EXPECT_FLOAT_EQ(f.box->GetBarY(), 30);
    f.box->Update(0.1f); // min (1, 5): the rest
    EXPECT_FLOAT_EQ(f.box->GetBarY(), 60);
    f.box->SelectItem(1);
    EXPECT_FLOAT_EQ(f.box->GetBarY(), 20) << "SelectItem moves the bar at once";
    // A text longer than 63 characters is cut.
    f.box->AddText(7, std::string(90, 'z').c_str());
    auto* item = dynamic_cast<CGuiTextListItem*>(f.box->GetItem(5));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->GetText()).size(), 63u);
    // An item height below 1 is raised to 1 (rows are counted by division).
    f.box->SetItemHeight(0);
    EXPECT_FLOAT_EQ(f.box->GetItemHeight(), 1);
}

} // namespace
