// The options dialog built from the shipped window.ini and resources on the
// real engine, headless: drawn, clicked and dragged by script input; the
// engine states, the settings, the profile and what is saved are checked.
#include <gtest/gtest.h>

#include "Platform.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "../gui/WidgetTestUtil.h"
#include "gui/ConfirmWindow.h"
#include "gui/Dialog.h"
#include "gui/GuiButton.h"
#include "gui/GuiCheckBox.h"
#include "gui/GuiSlider.h"
#include "gui/GuiText.h"
#include "gui/OptionsWindow.h"
#include "gui/WindowStack.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"

using namespace widgettest;

namespace {

const DWORD kBack = 0xFF404040;

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gui.Ok());
        profiles = std::make_unique<CProfileList>(gui.eng.UserDir());
        profile = profiles->AddProfile("Ann");
        ASSERT_NE(profile, nullptr);
        savedMusic = g_Settings.MusicVol;
        savedSound = g_Settings.SoundVol;
        g_Settings.MusicVol = 100;
        g_Settings.SoundVol = 100;
        hge->System_SetStateBool(HGE_WINDOWED, true);
        CDialog::SetDimColor(0x66000000);
    }
    void TearDown() override {
        CDialog::SetDimColor(0);
        g_Settings.MusicVol = savedMusic;
        g_Settings.SoundVol = savedSound;
    }
    template <class T>
    T* Ctrl(CWindow& w, int id) {
        return dynamic_cast<T*>(w.GetGui()->GetCtrl(id));
    }
    // Runs the stack for n frames of 1/60 s outside the engine loop.
    void Step(CWindowStack& stack, int n) {
        for (int i = 0; i < n; i++) stack.Update(1.0f / 60.0f);
    }

    ShippedGui gui;
    std::unique_ptr<CProfileList> profiles;
    CProfile* profile = nullptr;
    int savedMusic = 100, savedSound = 100;
};

TEST_F(OptionsTest, MenuFormBuiltFromShippedData) {
    COptionsWindow opts(COptionsWindow::FORM_MENU, nullptr, nullptr, profiles.get());
    // Placed by "Window.Options" (x 200, y 120) and its keys.
    EXPECT_EQ(opts.GetX(), 200);
    EXPECT_EQ(opts.GetY(), 120);
    for (int id : {0, 1, 4, 6, 7, 8, 9, 10, 11, 12}) EXPECT_NE(opts.GetGui()->GetCtrl(id), nullptr) << id;
    EXPECT_EQ(opts.GetGui()->GetCtrl(13), nullptr);
    EXPECT_EQ(opts.GetRestartQuestion(), nullptr);
    auto* music = Ctrl<CGuiSlider>(opts, 11);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsVertical());
    EXPECT_EQ(music->GetMin(), 0);
    EXPECT_EQ(music->GetMax(), 100);
    EXPECT_FLOAT_EQ(music->rect.x1, 470);
    EXPECT_FLOAT_EQ(music->rect.y1, 232);
    EXPECT_FLOAT_EQ(music->rect.y2 - music->rect.y1, 160) << "turned upright: the bar's length is its height";
    auto* done = Ctrl<CGuiButton>(opts, 1);
    ASSERT_NE(done, nullptr) << "made from Button.Done";
    EXPECT_FLOAT_EQ(done->rect.x1, 350) << "placed by Button.OK";
    auto* title = Ctrl<CGuiText>(opts, 4);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetText(), "Options");
    EXPECT_EQ(title->GetAlign() & 3, CGuiText::ALIGN_CENTER);
}

TEST_F(OptionsTest, ClickedAndDraggedByScript) {
    Recorder owner;
    CWindowStack stack;
    COptionsWindow opts(COptionsWindow::FORM_MENU, &stack, nullptr, profiles.get());
    opts.SetOwnerListener(&owner);
    stack.Push(&opts);

    auto* fullscreen = Ctrl<CGuiCheckBox>(opts, 9);
    auto* tutorial = Ctrl<CGuiCheckBox>(opts, 10);
    auto* music = Ctrl<CGuiSlider>(opts, 11);
    ASSERT_TRUE(fullscreen && tutorial && music);
    EXPECT_FALSE(fullscreen->bChecked) << "windowed: the full-screen box is unchecked";
    EXPECT_TRUE(tutorial->bChecked) << "the profile shows hints";
    EXPECT_FLOAT_EQ(music->GetValue(), 0) << "full volume at the top";

    auto* sound = Ctrl<CGuiSlider>(opts, 12);
    ASSERT_TRUE(sound);
    // Where the window put its controls (from its window.ini section): the
    // middle of a box, or a place `down` pixels down a slider's track.
    auto at = [](const hgeGUIObject* c, float down = -1) {
        const float x = (c->rect.x1 + c->rect.x2) / 2, y = down < 0 ? (c->rect.y1 + c->rect.y2) / 2 : c->rect.y1 + down;
        return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y));
    };
    gui.eng.Options().scriptLines = {
        "wait 0.3",                // faded in
        "click " + at(fullscreen), // the full-screen box
        "wait 0.1",
        "click " + at(tutorial), // the tutorial box: hints off
        "wait 0.1",
        "move " + at(music, 134), // the music slider, low on its bar
        "down",
        "wait 0.1",
        "move " + at(music, 224), // dragged below its end
        "wait 0.1",
        "up",
        "move " + at(sound, 104), // the sound slider
        "down",
        "wait 0.1",
        "up",
        "wait 0.1",
        "key Escape",
        "wait 0.5",
    };
    bool fullscreenSeen = false;
    int musicAtBottom = -1;
    DWORD face = 0, tick = 0, unticked = 0, after = 0;
    int frame = 0;
    gui.eng.RunFrames(
        150,
        [&](int f) {
            frame = f;
            stack.Update(1.0f / 60.0f);
            if (!hge->System_GetStateBool(HGE_WINDOWED)) fullscreenSeen = true;
            if (f == 50) musicAtBottom = g_Settings.MusicVol;
            return false;
        },
        [&] {
            hge->Gfx_BeginScene();
            hge->Gfx_Clear(kBack);
            stack.Render();
            hge->Gfx_EndScene();
            if (frame == 40) {
                face = gui.eng.Pixel(0, 400, 180);
                tick = gui.eng.Pixel(0, int(fullscreen->rect.x1) + 10, int(fullscreen->rect.y1) + 17);
                unticked = gui.eng.Pixel(0, int(tutorial->rect.x1) + 10, int(tutorial->rect.y1) + 17);
            }
            if (frame == 145) after = gui.eng.Pixel(0, 400, 180);
            if (frame == 40 && getenv("VG_SHOT")) hge->System_Snapshot(getenv("VG_SHOT"));
        });

    EXPECT_TRUE(fullscreenSeen) << "checking the box switched to full screen at once";
    EXPECT_FALSE(hge->System_GetStateBool(HGE_WINDOWED));
    EXPECT_EQ(musicAtBottom, 0) << "dragged to the bottom: music off";
    EXPECT_EQ(g_Settings.MusicVol, 0);
    EXPECT_EQ(hge->System_GetStateInt(HGE_STREAMVOLUME), 0);
    // 104 pixels down the bar: value (104 - 11) / 138 x 100 = 67.4.
    EXPECT_EQ(g_Settings.SoundVol, 32);
    EXPECT_EQ(hge->System_GetStateInt(HGE_FXVOLUME), 32);
    // Escape closed it: the choice went into the profile, 46 reached the owner.
    EXPECT_EQ(owner.events, (Events{"-1:46"}));
    EXPECT_EQ(profile->Progress().showTutorial, 0);
    EXPECT_EQ(stack.Count(), 0u);

    // The panel's face, the full-screen box ticked (green), the other not.
    EXPECT_TRUE(ColorNear(face, 0xFFF1EFDF, 12, true)) << ColorText(face);
    EXPECT_TRUE(ColorNear(tick, 0xFF2E8A52, 40, true)) << ColorText(tick);
    EXPECT_FALSE(ColorNear(unticked, 0xFF2E8A52, 40, true)) << ColorText(unticked);
    EXPECT_TRUE(ColorNear(after, kBack, 2, true)) << "faded out and gone: " << ColorText(after);

    // What is saved at exit: the volumes and the screen mode, into this
    // test's own user folder.
    const std::string savedUserDir = Platform_Options().userDir;
    Platform_Options().userDir = gui.eng.UserDir();
    g_Settings.FindFolders();
    g_Settings.Save();
    const std::string text = ReadFileText(g_Settings.SettingsFile());
    EXPECT_NE(text.find("MusicVol=0"), std::string::npos) << text;
    EXPECT_NE(text.find("SoundVol=32"), std::string::npos) << text;
    EXPECT_NE(text.find("Fullscreen=1"), std::string::npos) << text;
    hge->System_SetStateBool(HGE_WINDOWED, true);
    Platform_Options().userDir = savedUserDir;
    g_Settings.FindFolders();
}

TEST_F(OptionsTest, EnterShowsCurrentValues) {
    CWindowStack stack;
    COptionsWindow opts(COptionsWindow::FORM_MENU, &stack, nullptr, profiles.get());
    profile->SetShowTutorial(false, false);
    g_Settings.MusicVol = 30;
    g_Settings.SoundVol = 75;
    hge->System_SetStateBool(HGE_WINDOWED, false);
    stack.Push(&opts);
    EXPECT_TRUE(Ctrl<CGuiCheckBox>(opts, 9)->bChecked);
    EXPECT_FALSE(Ctrl<CGuiCheckBox>(opts, 10)->bChecked);
    EXPECT_FLOAT_EQ(Ctrl<CGuiSlider>(opts, 11)->GetValue(), 70);
    EXPECT_FLOAT_EQ(Ctrl<CGuiSlider>(opts, 12)->GetValue(), 25);
    hge->System_SetStateBool(HGE_WINDOWED, true);
}

TEST_F(OptionsTest, InGameRestartQuitAndQuestion) {
    Recorder owner;
    CWindowStack stack;
    COptionsWindow opts(COptionsWindow::FORM_IN_GAME, &stack, nullptr, profiles.get());
    opts.SetOwnerListener(&owner);
    for (int id : {1, 13, 14}) EXPECT_NE(opts.GetGui()->GetCtrl(id), nullptr) << id;
    EXPECT_STREQ(Ctrl<CGuiText>(opts, 4)->GetText(), "Game paused");
    CConfirmWindow* question = opts.GetRestartQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->GetSectionName(), "Window.Confirm.RestartLevel");
    EXPECT_STREQ(question->GetTitleText(), "Restart level");
    EXPECT_NE(question->GetGui()->GetCtrl(1), nullptr);
    EXPECT_NE(question->GetGui()->GetCtrl(3), nullptr);
    EXPECT_NE(question->GetGui()->GetCtrl(6), nullptr) << "the bottles";
    // Its position comes from Window.Confirm.
    EXPECT_EQ(question->GetX(), 230);

    stack.Push(&opts);
    Step(stack, 20);
    // The player switches hints off, then asks to restart.
    auto* tutorial = Ctrl<CGuiCheckBox>(opts, 10);
    tutorial->MouseLButton(true);
    tutorial->MouseLButton(false);
    EXPECT_FALSE(opts.GetShowTutorial());
    opts.Events().OnEvent(14, 0);
    EXPECT_EQ(stack.Top(), question);
    EXPECT_TRUE(owner.Take().empty()) << "covered by the question, the dialog has not been left";
    EXPECT_EQ(profile->Progress().showTutorial, 1) << "nothing stored yet";
    Step(stack, 20);

    // No: the question fades out, the options stay open with the choice kept.
    question->Events().OnEvent(3, 0);
    Step(stack, 20);
    EXPECT_EQ(stack.Top(), &opts);
    EXPECT_TRUE(opts.IsVisible());
    EXPECT_FALSE(Ctrl<CGuiCheckBox>(opts, 10)->bChecked) << "the choice made before the question stands";
    EXPECT_TRUE(owner.Take().empty());

    // Yes this time: 29 reaches the owner through the options.
    opts.Events().OnEvent(14, 0);
    Step(stack, 20);
    question->Events().OnEvent(1, 0);
    EXPECT_EQ(owner.Take(), (Events{"-1:29"}));
    EXPECT_FALSE(question->IsActive());
    EXPECT_TRUE(question->IsVisible()) << "the owner acts on a yes";

    stack.CloseAll();
    EXPECT_EQ(owner.Take(), (Events{"-1:46"}));
    EXPECT_EQ(profile->Progress().showTutorial, 0);

    // Closed while under the question: the next opening reads the profile
    // afresh (here changed in the meantime).
    profile->SetShowTutorial(true, false);
    stack.Push(&opts);
    EXPECT_TRUE(opts.GetShowTutorial());
    EXPECT_TRUE(Ctrl<CGuiCheckBox>(opts, 10)->bChecked);
    Step(stack, 20);

    // Quit: inactive, 25.
    opts.Events().OnEvent(13, 0);
    EXPECT_FALSE(opts.IsActive());
    EXPECT_EQ(owner.Take(), (Events{"-1:25"}));
}

TEST_F(OptionsTest, NoProfileStillWorks) {
    Recorder owner;
    CWindowStack stack;
    COptionsWindow opts(COptionsWindow::FORM_MENU, &stack, nullptr, nullptr);
    opts.SetOwnerListener(&owner);
    stack.Push(&opts);
    Step(stack, 20);
    opts.Events().OnEvent(1, 0); // the close button
    Step(stack, 20);
    EXPECT_EQ(owner.Take(), (Events{"-1:46"}));
    EXPECT_EQ(stack.Count(), 0u);
}

} // namespace
