// The confirm dialog from the shipped data on the real engine, headless:
// keys during and after the fade-in, the result codes, the position rule and
// a dialog without its yes button.
#include <gtest/gtest.h>

#include "WidgetTestUtil.h"
#include "gui/ConfirmWindow.h"
#include "gui/GuiButton.h"
#include "gui/GuiText.h"
#include "gui/WindowStack.h"

using namespace widgettest;

namespace {

class ConfirmTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gui.Ok()); }
    ShippedGui gui;
};

TEST_F(ConfirmTest, BuiltFromItsSection) {
    CConfirmWindow dlg(nullptr);
    EXPECT_STREQ(dlg.GetSectionName(), "Window.Confirm");
    EXPECT_EQ(dlg.GetX(), 230);
    EXPECT_EQ(dlg.GetY(), 185);
    ASSERT_NE(dlg.GetGui()->GetCtrl(0), nullptr);
    auto* info = dynamic_cast<CGuiText*>(dlg.GetGui()->GetCtrl(5));
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->rect.x1, 270);
    EXPECT_FLOAT_EQ(info->rect.y1, 247);
    EXPECT_EQ(info->GetAlign() & 3, CGuiText::ALIGN_CENTER);
    // Texts: formats bounded to 255 characters; a null format changes nothing.
    dlg.SetTitle("Delete %s?", "Ann");
    EXPECT_STREQ(dlg.GetTitleText(), "Delete Ann?");
    dlg.SetTitle(nullptr);
    EXPECT_STREQ(dlg.GetTitleText(), "Delete Ann?");
    dlg.SetInfo("%s", std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(dlg.GetInfoText()).size(), 255u);
    // The layout of another section, the position of Window.Confirm.
    CConfirmWindow restart("Window.Confirm.RestartLevel");
    EXPECT_EQ(restart.GetX(), 230);
    restart.AddButton(1, "Button.Yes", "Button.OK");
    auto* yes = dynamic_cast<CGuiButton*>(restart.GetGui()->GetCtrl(1));
    ASSERT_NE(yes, nullptr);
    EXPECT_FLOAT_EQ(yes->rect.x1, 270);
    EXPECT_EQ(yes->pListener, &restart.Events());
}

TEST_F(ConfirmTest, KeysAndResults) {
    Recorder owner;
    CWindowStack stack;
    CConfirmWindow dlg("Window.Confirm");
    dlg.SetOwnerListener(&owner);
    dlg.nOkResult = 7;
    dlg.nCancelResult = 8;
    dlg.AddButton(1, "Button.Yes", "Button.OK");
    dlg.AddButton(3, "Button.No", "Button.Cancel");
    stack.Push(&dlg);

    gui.eng.Options().scriptLines = {"key Escape", "wait 0.3", "key Escape", "wait 0.3"};
    std::vector<std::string> early;
    bool inactiveVisible = false;
    gui.eng.RunFrames(60, [&](int f) {
        stack.Update(1.0f / 60.0f);
        if (f == 6) early = owner.events;
        if (!dlg.IsActive() && dlg.IsVisible()) inactiveVisible = true;
        return false;
    });
    EXPECT_TRUE(early.empty()) << "Escape during the fade-in is ignored";
    EXPECT_EQ(owner.Take(), (Events{"-1:8"})) << "after it Escape answers no";
    EXPECT_TRUE(inactiveVisible);
    EXPECT_EQ(stack.Count(), 0u) << "faded out and popped";

    // Enter answers yes: inactive at once, still shown until the owner acts.
    stack.Push(&dlg);
    gui.eng.Options().scriptLines = {"wait 0.3", "key Enter", "wait 0.5"};
    gui.eng.RunFrames(60, [&](int) {
        stack.Update(1.0f / 60.0f);
        return false;
    });
    EXPECT_EQ(owner.Take(), (Events{"-1:7"}));
    EXPECT_FALSE(dlg.IsActive());
    EXPECT_TRUE(dlg.IsVisible());
    EXPECT_EQ(stack.Top(), &dlg);
    stack.CloseAll();

    // The buttons: no (id 3) and yes (id 1) by their event map.
    dlg.Events().OnEvent(3, 0);
    dlg.Events().OnEvent(1, 0);
    EXPECT_EQ(owner.Take(), (Events{"-1:8", "-1:7"}));
}

TEST_F(ConfirmTest, WithoutYesButtonEnterStillAnswers) {
    Recorder owner;
    CWindowStack stack;
    CConfirmWindow dlg("Window.Confirm");
    dlg.SetOwnerListener(&owner);
    dlg.nOkResult = 5;
    EXPECT_EQ(dlg.AddButton(1, "Button.NoSuchSprite", "Button.OK"), nullptr);
    EXPECT_EQ(dlg.GetGui()->GetCtrl(1), nullptr);
    stack.Push(&dlg);
    gui.eng.Options().scriptLines = {"wait 0.3", "key Enter", "wait 0.1"};
    gui.eng.RunFrames(40, [&](int) {
        stack.Update(1.0f / 60.0f);
        return false;
    });
    EXPECT_EQ(owner.Take(), (Events{"-1:5"}));
}

TEST_F(ConfirmTest, OneButtonQuestionDoesNotStick) {
    // A dialog whose yes has nobody to act on it (OK result -1) closes itself.
    CWindowStack stack;
    CConfirmWindow dlg("Window.Confirm");
    stack.Push(&dlg);
    gui.eng.Options().scriptLines = {"wait 0.3", "key Enter", "wait 0.5"};
    gui.eng.RunFrames(60, [&](int) {
        stack.Update(1.0f / 60.0f);
        return false;
    });
    EXPECT_EQ(stack.Count(), 0u);
}

} // namespace

namespace {

// The restart question drawn from the shipped data over the options dialog's
// in-game form: the panel, its buttons and the texts show where window.ini
// puts them.
TEST_F(ConfirmTest, DrawnFromShippedData) {
    CWindowStack stack;
    CConfirmWindow dlg("Window.Confirm.RestartLevel");
    dlg.AddButton(1, "Button.Yes", "Button.OK");
    dlg.AddButton(3, "Button.No", "Button.Cancel");
    dlg.SetTitle("%s", "Restart level");
    dlg.SetInfo("%s", "Start this level again? The garden grown so far will be lost.");
    stack.Push(&dlg);
    DWORD face = 0, yes = 0, outside = 0;
    gui.eng.RunFrames(
        30, [&](int) {
            stack.Update(1.0f / 60.0f);
            return false;
        },
        [&] {
            hge->Gfx_BeginScene();
            hge->Gfx_Clear(0xFF000000);
            stack.Render();
            hge->Gfx_EndScene();
            face = gui.eng.Pixel(0, 250 + 150, 190 + 14);
            yes = gui.eng.Pixel(0, 290 + 8, 334 + 30);
            outside = gui.eng.Pixel(0, 100, 100);
            if (getenv("VG_SHOT")) hge->System_Snapshot(getenv("VG_SHOT"));
        });
    EXPECT_TRUE(ColorNear(face, 0xFFF3F0E1, 12, true)) << ColorText(face);
    EXPECT_TRUE(ColorNear(yes, 0xFF3A7556, 24, true)) << "the yes button's normal frame: " << ColorText(yes);
    EXPECT_TRUE(ColorNear(outside, 0xFF000000, 2, true)) << ColorText(outside);
}

} // namespace
