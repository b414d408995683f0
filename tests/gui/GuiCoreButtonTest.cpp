// The control base's press/release machine, the buttons' looks and the
// colour swatches.
#include <gtest/gtest.h>

#include <memory>

#include "GuiCoreTestUtil.h"
#include "gui/ColorAnimSprite.h"
#include "gui/GuiButton.h"
#include "gui/GuiCheckBox.h"
#include "gui/GuiControl.h"
#include "gui/GuiImageButton.h"
#include "gui/GuiRadiusButton.h"

using namespace guitest;

namespace {

constexpr HEFFECT kOver = 11, kPress = 22;

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() : over(MakeSound(kOver)), press(MakeSound(kPress)) {}
    void Wire(CGuiControl& c) {
        c.pListener = &rec;
        c.SetOverSound(over.get());
        c.SetPressSound(press.get());
    }
    int Presses() { return swap.engine.plays[kPress]; }
    int Overs() { return swap.engine.plays[kOver]; }
    EngineSwap swap;
    Recorder rec;
    std::unique_ptr<CSound> over, press;
};

// One step of a mouse sequence: 'd' the button goes down on the control,
// 'u' it comes up (the container sends the release to the control holding
// the lock wherever the mouse is).
struct Seq {
    const char* name;
    bool onPress, onRelease, toggle, locked;
    const char* steps;
    Events events;
    int pressSounds;
    bool pressedAfter;
};

TEST_F(ButtonTest, PressReleaseToggleLockTable) {
    const Seq table[] = {
        {"fire on press", true, false, false, false, "du", {"7:0"}, 1, false},
        // The press sound plays only when a press fires.
        {"fire on release", false, true, false, false, "du", {"7:1"}, 0, false},
        {"release without a press", false, true, false, false, "u", {}, 0, false},
        {"press and release", true, true, false, false, "du", {"7:0", "7:1"}, 1, false},
        {"held press does not fire again", true, false, false, false, "ddu", {"7:0"}, 1, false},
        {"locked", true, true, false, true, "du", {}, 0, false},
        {"toggle", true, false, true, false, "dudu", {"7:0", "7:0"}, 2, false},
        {"toggle on", false, true, true, false, "du", {"7:0"}, 1, true},
        {"locked toggle", true, false, true, true, "du", {}, 0, false},
    };
    for (const Seq& s : table) {
        CGuiControl c(7);
        Wire(c);
        c.bFireOnPress = s.onPress;
        c.bFireOnRelease = s.onRelease;
        c.bToggle = s.toggle;
        c.bLocked = s.locked;
        swap.engine.plays.clear();
        for (const char* p = s.steps; *p; p++) c.MouseLButton(*p == 'd');
        EXPECT_EQ(rec.Take(), s.events) << s.name;
        EXPECT_EQ(Presses(), s.pressSounds) << s.name;
        EXPECT_EQ(c.bPressed, s.pressedAfter) << s.name;
    }

    // A disabled control does nothing at all.
    CGuiControl off(8);
    Wire(off);
    off.bEnabled = false;
    EXPECT_FALSE(off.MouseLButton(true));
    EXPECT_TRUE(rec.Take().empty());
}

TEST_F(ButtonTest, EnterLeaveAndOverSound) {
    CGuiControl c(4);
    Wire(c);
    c.MouseOver(true);
    c.MouseOver(false);
    EXPECT_EQ(rec.Take(), (Events{"4:2", "4:3"}));
    EXPECT_EQ(Overs(), 1);

    // Locked: the over flag follows the mouse, but no events and no sound.
    c.bLocked = true;
    c.MouseOver(true);
    EXPECT_TRUE(c.bOver);
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(Overs(), 1);

    // The tab button reports and sounds on every press even when locked.
    CGuiRadiusButton tab(5, 0, 0, 10, 10, 0, 0, 0, 1.0f);
    Wire(tab);
    tab.bLocked = true;
    tab.MouseOver(true);
    EXPECT_FALSE(tab.MouseLButton(true));
    EXPECT_EQ(rec.Take(), (Events{"5:2"}));
    EXPECT_EQ(Presses(), 1);
    tab.bLocked = false;
    EXPECT_TRUE(tab.MouseLButton(true));
    EXPECT_FALSE(tab.MouseLButton(false));
    EXPECT_EQ(rec.Take(), (Events{"5:0"}));
    EXPECT_EQ(Presses(), 2);
    EXPECT_FALSE(tab.bPressed) << "the tab button never touches its pressed flag";
}

TEST_F(ButtonTest, CheckBoxFlipsOnceAClick) {
    hgeSprite spr(0, 0, 0, 16, 16);
    CGuiCheckBox box(2, &spr);
    Wire(box);
    box.MouseLButton(true);
    EXPECT_TRUE(box.bChecked);
    EXPECT_EQ(Presses(), 1);
    box.MouseLButton(false);
    EXPECT_TRUE(box.bChecked);
    EXPECT_EQ(rec.Take(), (Events{"2:0"}));

    // Firing on release: flips on the release, silently (the press fires
    // nothing, so it sounds nothing).
    box.bFireOnPress = false;
    box.bFireOnRelease = true;
    box.MouseLButton(true);
    EXPECT_TRUE(box.bChecked);
    EXPECT_EQ(Presses(), 1);
    box.MouseLButton(false);
    EXPECT_FALSE(box.bChecked);
    EXPECT_EQ(Presses(), 1);
    EXPECT_EQ(rec.Take(), (Events{"2:1"}));

    // Firing on both: still one flip a click.
    box.bFireOnPress = true;
    box.MouseLButton(true);
    box.MouseLButton(false);
    EXPECT_TRUE(box.bChecked);
}

TEST_F(ButtonTest, FourFrameButtonGeometryLookAndFade) {
    hgeSprite spr(0, 8, 4, 40, 20);
    CGuiButton::Desc desc;
    desc.fHitRadius = 1.5f;
    desc.pSprite = &spr;
    CGuiButton b(1, desc);
    EXPECT_FLOAT_EQ(b.rect.x2 - b.rect.x1, 60);
    EXPECT_FLOAT_EQ(b.rect.y2 - b.rect.y1, 30);
    EXPECT_FLOAT_EQ(b.GetDrawOffsetX(), 10);
    EXPECT_FLOAT_EQ(b.GetDrawOffsetY(), 5);
    for (int k = 0; k < 4; k++) {
        ASSERT_NE(b.GetFrame(k), nullptr);
        float x, y, w, h;
        b.GetFrame(k)->GetTextureRect(&x, &y, &w, &h);
        EXPECT_EQ(x, 8);
        EXPECT_EQ(y, 4 + k * 21) << "frames stacked with one pixel between";
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 20);
    }

    // The over frame cross-fades in 0.1 s; Reset drops it.
    b.bLocked = false;
    b.color = 0xFFFFFFFF;
    b.MouseOver(true);
    b.Update(0.05f);
    EXPECT_NEAR(b.GetOverFade(), 0.5f, 1e-5);
    b.Update(0.2f);
    EXPECT_EQ(b.GetOverFade(), 1.0f);
    b.Reset();
    EXPECT_EQ(b.GetOverFade(), 0.0f);
    EXPECT_FALSE(b.bOver);
}

TEST_F(ButtonTest, ImageAndRadiusButtonGeometry) {
    hgeSprite spr(0, 0, 0, 40, 20);
    spr.SetHotSpot(5, 5);
    CGuiImageButton img(1, &spr, 2.0f, 1.5f);
    EXPECT_FLOAT_EQ(img.rect.x2, 120);
    EXPECT_FLOAT_EQ(img.rect.y2, 60);
    EXPECT_FLOAT_EQ(img.GetDrawOffsetX(), 20);
    EXPECT_FLOAT_EQ(img.GetDrawOffsetY(), 10);
    float hx, hy;
    img.GetSprite()->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 0);
    EXPECT_EQ(hy, 0);

    // Without a picture: a clickable w x h area that draws nothing.
    CGuiImageButton empty(2, nullptr, 1.0f, 1.0f, 30, 10);
    EXPECT_FLOAT_EQ(empty.rect.x2, 30);
    EXPECT_FLOAT_EQ(empty.rect.y2, 10);

    // The tab button: selected frame right of the normal one, without a group the normal one.
    struct Group : IRadioSelection {
        int GetSelectedIndex() const override { return sel; }
        int sel = -1;
    } group;
    CGuiRadiusButton tab(3, 10, 20, 30, 10, 0, 50, 60, 2.0f);
    EXPECT_FLOAT_EQ(tab.rect.x2, 70);
    EXPECT_FLOAT_EQ(tab.rect.y2, 40);
    tab.pGroup = &group;
    tab.nIndex = 2;
    EXPECT_FALSE(tab.IsSelected());
    group.sel = 2;
    EXPECT_TRUE(tab.IsSelected());
}

TEST(GuiCoreSwatch, ColourModes) {
    hgeSprite spr(0, 0, 0, 10, 10);
    CColorAnimSprite c(&spr);
    EXPECT_EQ(c.GetSprite()->GetColor(0), 0u) << "corners start at colour 0";
    hgeColorHSV base(0.05f, 0.5f, 0.5f, 0.5f), second(0.1f, 0, 0, 0), third(0.1f, 0.1f, 0.1f, 0);

    c.nMode = 1;
    c.SetSources(&base, nullptr, nullptr);
    EXPECT_EQ(c.GetSprite()->GetColor(0), 0u) << "a missing source leaves the corners";
    c.SetSources(&base, &second, nullptr);
    hgeColorHSV left(c.GetSprite()->GetColor(0)), right(c.GetSprite()->GetColor(1));
    EXPECT_NEAR(left.h, 0.95f, 0.01f);
    EXPECT_NEAR(right.h, 0.15f, 0.01f);
    EXPECT_EQ(GETA(c.GetSprite()->GetColor(0)), 0xFFu) << "gradients are opaque";
    EXPECT_EQ(c.GetSprite()->GetColor(3), c.GetSprite()->GetColor(0));
    EXPECT_EQ(c.GetSprite()->GetColor(2), c.GetSprite()->GetColor(1));

    c.nMode = 2;
    c.SetSources(&base, nullptr, &third);
    hgeColorHSV top(c.GetSprite()->GetColor(0)), bottom(c.GetSprite()->GetColor(3));
    EXPECT_NEAR(top.v, 0.7f, 0.01f) << "k is 2 without a multiplier";
    EXPECT_NEAR(bottom.v, 0.5f, 0.01f);
    int k = 3;
    c.pMultiplier = &k;
    c.Apply();
    EXPECT_NEAR(hgeColorHSV(c.GetSprite()->GetColor(1)).v, 0.8f, 0.01f);

    c.nMode = 0; // flat, with the base colour's own alpha
    c.Apply();
    EXPECT_EQ(GETA(c.GetSprite()->GetColor(2)), 127u);
}

} // namespace
