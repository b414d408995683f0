// Sliders: the value-to-position mapping, dragging through the GUI
// container, bound values with a linked control, the stretch picture and
// the colour slider's gradient.
#include <gtest/gtest.h>

#include <cmath>

#include "GuiCoreTestUtil.h"
#include "gui/GuiColorSlider.h"
#include "gui/GuiSlider.h"
#include "gui/GuiStretchSliderEx.h"
#include "gui/GuiValueSlider.h"
#include "hgegui.h"

using guitest::Events;
using guitest::Recorder;

namespace {

// Untextured sprites of the given sizes (no engine needed to build them).
hgeSprite Box(float w, float h) { return hgeSprite(0, 0, 0, w, h); }

TEST(WidgetSlider, MappingTable) {
    hgeSprite back = Box(200, 10), head = Box(20, 20);
    CGuiSlider s(1, &back, &head, nullptr, 10, 0);
    EXPECT_FLOAT_EQ(s.rect.x2, 200);
    EXPECT_FLOAT_EQ(s.rect.y2, 20) << "the larger of the two heights";
    EXPECT_FLOAT_EQ(s.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(s.GetHeadPos(), 100);
    struct Case {
        float v, pos;
    } cases[] = {{0, 20}, {1, 180}, {0.25f, 60}, {-3, 20}, {7, 180}};
    for (const Case& c : cases) {
        s.SetValue(c.v);
        EXPECT_FLOAT_EQ(s.GetHeadPos(), c.pos) << c.v;
    }
    EXPECT_FLOAT_EQ(s.PosToValue(s.ValueToPos(0.7f)), 0.7f);
    // A range of its own; SetRange alone does not move the head.
    s.SetValue(0.5f);
    s.SetRange(0, 100);
    EXPECT_FLOAT_EQ(s.GetHeadPos(), 100) << "not moved yet";
    s.SetValue(75);
    EXPECT_FLOAT_EQ(s.GetHeadPos(), 140);
    // Vertical: width and height swap, the mapping runs along y.
    s.SetVertical(true);
    EXPECT_FLOAT_EQ(s.rect.x2 - s.rect.x1, 20);
    EXPECT_FLOAT_EQ(s.rect.y2 - s.rect.y1, 200);
    EXPECT_FLOAT_EQ(s.PosToValue(180), 100);
    // An empty range or no room to travel divides by nothing.
    s.SetRange(5, 5);
    s.SetValue(5);
    EXPECT_FLOAT_EQ(s.GetHeadPos(), 20);
    hgeSprite shortBack = Box(40, 10);
    CGuiSlider tight(2, &shortBack, &head, nullptr, 10, 0);
    EXPECT_FLOAT_EQ(tight.PosToValue(25), 0);
}

struct SliderFixture {
    SliderFixture() : back(Box(200, 10)), head(Box(20, 20)) {
        slider = new CGuiSlider(4, &back, &head, nullptr, 10, 0);
        slider->rect.Set(50, 50, 250, 70);
        slider->pListener = &rec;
        gui.AddCtrl(slider);
    }
    void Frame(float x, float y, bool down, bool held, bool up) {
        hgeGUIInput in;
        in.mx = x;
        in.my = y;
        in.lDown = down;
        in.lHeld = held;
        in.lUp = up;
        gui.UpdateInput(0.02f, in);
    }
    hgeSprite back, head;
    hgeGUI gui;
    CGuiSlider* slider;
    Recorder rec;
};

TEST(WidgetSlider, DragReportsAndClamps) {
    SliderFixture f;
    f.slider->SetValue(0);
    // A press left of the first head position: (id, 0), then from the next
    // frame the minimum and (id, 1), although the value was the minimum.
    f.Frame(55, 60, false, false, false);
    f.Frame(55, 60, true, true, false);
    EXPECT_EQ(f.rec.Take(), (Events{"4:0"}));
    f.Frame(55, 60, false, true, false);
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 0);
    EXPECT_EQ(f.rec.Take(), (Events{"4:1"}));
    // Dragged to the middle, then held beyond the end: the maximum, and
    // (id, 1) every frame.
    f.Frame(150, 60, false, true, false);
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 0.5f);
    f.Frame(400, 90, false, true, false);
    f.Frame(400, 90, false, true, false);
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 1);
    EXPECT_EQ(f.rec.Take(), (Events{"4:1", "4:1", "4:1"}));
    f.Frame(400, 90, false, false, true);
    EXPECT_FALSE(f.slider->IsDragging());
    // Without the button held nothing moves.
    f.Frame(100, 60, false, false, false);
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 1);
    EXPECT_TRUE(f.rec.Take().empty());
}

// A control that counts its resets.
struct Counter : hgeGUIObject {
    void Reset() override { resets++; }
    int resets = 0;
};

TEST(WidgetSlider, ValueSliderWritesTheOwnersFloat) {
    hgeSprite back = Box(200, 10), head = Box(20, 20);
    CGuiValueSlider s(5, &back, &head, nullptr, 10, 0);
    EXPECT_FLOAT_EQ(s.GetValue(), 0) << "before Bind: the minimum";
    s.SetValue(0.3f); // nothing to write
    float owned = 4.0f;
    s.Bind(&owned);
    EXPECT_FLOAT_EQ(owned, 1) << "Bind clamps into the range";
    EXPECT_FLOAT_EQ(s.GetHeadPos(), 180);
    Counter linked;
    s.pLinked = &linked;
    s.MouseLButton(true);
    s.MouseMove(100, 0);
    s.MouseMove(60, 0);
    EXPECT_FLOAT_EQ(owned, 0.25f);
    EXPECT_EQ(linked.resets, 2) << "refreshed after every drag step";
    owned = 0.75f;
    s.Reset();
    EXPECT_FLOAT_EQ(s.GetHeadPos(), 140);
}

TEST(WidgetSlider, StretchPictureFollowsTheHead) {
    hgeSprite back = Box(200, 10), head = Box(20, 20), pic = Box(200, 8);
    // The initial position in the middle of 0..1's travel (20 .. 180).
    CGuiStretchSliderEx s(6, &back, &head, nullptr, 10, 100, &pic);
    s.SetRange(0, 1);
    s.SetAlphaRange(0.2f, 1.0f);
    EXPECT_FLOAT_EQ(s.GetLargestDistance(), 80);
    float v = 0.5f;
    s.Bind(&v);
    EXPECT_FLOAT_EQ(s.GetStretchPic()->GetWidth(), 0);
    EXPECT_EQ(s.dwPicColor >> 24, DWORD(0.2f * 255)) << "alpha low at the initial position";
    s.SetValue(0); // head left of the start: turned by pi
    EXPECT_FLOAT_EQ(s.GetPicAngle(), float(M_PI));
    EXPECT_FLOAT_EQ(s.GetStretchPic()->GetWidth(), 80);
    EXPECT_EQ(s.dwPicColor >> 24, 255u) << "alpha high at the farther end";
    s.SetValue(0.75f);
    EXPECT_FLOAT_EQ(s.GetPicAngle(), 0);
    EXPECT_FLOAT_EQ(s.GetStretchPic()->GetWidth(), 40);
    EXPECT_EQ(s.dwPicColor >> 24, DWORD(0.6f * 255));
    EXPECT_FLOAT_EQ(v, 0.75f);
    // Never longer than the picture's own texture area.
    hgeSprite shortPic = Box(30, 8);
    CGuiStretchSliderEx t(7, &back, &head, nullptr, 10, 20, &shortPic);
    float w = 1;
    t.Bind(&w);
    EXPECT_FLOAT_EQ(t.GetStretchPic()->GetWidth(), 30);
}

TEST(WidgetSlider, ColorSliderGradient) {
    hgeSprite back = Box(200, 10), head = Box(20, 20);
    CGuiColorSlider s(8, &back, &head, nullptr, 10, 0, nullptr, 5, 2);
    ASSERT_NE(s.GetGradient(), nullptr);
    EXPECT_FLOAT_EQ(s.GetGradient()->GetWidth(), 190) << "the slider less the spacings";
    EXPECT_FLOAT_EQ(s.GetGradient()->GetHeight(), 16);
    hgeColorHSV src(0.3f, 0.5f, 0.6f, 1.0f);
    s.pColorSource = &src;
    hgeColorHSV c1, c2;
    s.SetGradientMode(1);
    s.GradientColors(&c1, &c2);
    EXPECT_FLOAT_EQ(c1.v, 0);
    EXPECT_FLOAT_EQ(c1.s, 1);
    EXPECT_FLOAT_EQ(c2.v, 1);
    EXPECT_FLOAT_EQ(c2.h, 0.3f);
    s.SetGradientMode(2);
    s.GradientColors(&c1, &c2);
    EXPECT_FLOAT_EQ(c1.s, 0);
    EXPECT_FLOAT_EQ(c2.s, 1);
    EXPECT_FLOAT_EQ(c1.v, 0.6f);
    s.SetGradientMode(0);
    s.GradientColors(&c1, &c2);
    EXPECT_FLOAT_EQ(c1.s, 0.5f);
    EXPECT_FLOAT_EQ(c2.s, 0.5f);
}

} // namespace
