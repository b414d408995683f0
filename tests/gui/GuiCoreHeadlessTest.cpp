// A dialog with a four-frame button on the real engine, headless: drawn over
// a cleared screen with its dim layer, clicked by script input; the pixels
// and the events delivered are checked.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessEngine.h"
#include "app/Globals.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/GuiButton.h"
#include "gui/KeyHandler.h"
#include "gui/WindowStack.h"

namespace {

const DWORD kBack = 0xFF808080;
const DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

class ClickDialog : public CDialog {
public:
    ClickDialog(HTEXTURE tex) {
        hgeSprite spr(tex, 0, 0, 40, 20);
        CGuiButton::Desc desc;
        desc.pSprite = &spr;
        CGuiButton* b = new CGuiButton(1, desc);
        b->pListener = &events;
        AddCtrlAt(b, 100, 100);
        CGuiButton* late = new CGuiButton(2, desc);
        late->pListener = &events;
        late->bFireOnPress = false;
        late->bFireOnRelease = true;
        AddCtrlAt(late, 300, 100);
        events.Bind(1, GUI_EVENT_PRESS, &ClickDialog::OnPress);
        events.Bind(2, GUI_EVENT_RELEASE, &ClickDialog::OnRelease);
        keys = new CKeyHandler<ClickDialog>(this);
        keys->Bind(HGEK_ENTER, &ClickDialog::OnEnterKey);
        m_pKeyHandler = keys;
    }
    ~ClickDialog() override { delete keys; }
    void OnPress() { log.push_back("press1"); }
    void OnRelease() { log.push_back("release2"); }
    void OnEnterKey() { log.push_back("enter"); }
    void OnUnhandledEvent(int id, int code) { log.push_back("other " + std::to_string(id) + ":" + std::to_string(code)); }
    CEventMap<ClickDialog> events{this};
    CKeyHandler<ClickDialog>* keys;
    std::vector<std::string> log;
};

TEST(GuiCoreHeadless, DialogDrawnAndClickedByScript) {
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok()) << eng->System_GetErrorMessage();
    HGE* saved = hge;
    hge = eng.Get();

    // Four frames of 40 x 20 with one pixel between: red, green, blue, yellow.
    std::vector<DWORD> pixels(40 * 83, 0);
    const DWORD frames[4] = {kRed, kGreen, kBlue, kYellow};
    for (int k = 0; k < 4; k++)
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 40; x++) pixels[(k * 21 + y) * 40 + x] = frames[k];
    HTEXTURE tex = eng.MakeTexture(40, 83, pixels);
    ASSERT_NE(tex, 0u);

    CDialog::SetDimColor(0x66000000);
    {
        ClickDialog dlg(tex);
        CWindowStack stack;
        stack.Push(&dlg);

        // Frame numbers of the script's steps (a step after frame N is seen by frame N+1).
        eng.Options().scriptLines = {
            "click 110 110",  // frames 1-2: during the fade-in, ignored
            "key Enter",      // ignored too
            "wait 0.3",       // settled
            "move 110 110",   // over the first button
            "wait 0.2",
            "key Enter",
            "down",           // the first button: fires on the press
            "wait 0.1",
            "up",
            "move 305 105",
            "down",           // the second: fires on the release, even outside
            "move 500 500",
            "up",
            "wait 0.1",
        };
        std::vector<std::string> seenAtSettle;
        DWORD over = 0, pressed = 0, backDim = 0, hidden = 0;
        int frame = 0;
        eng.RunFrames(
            120,
            [&](int f) {
                frame = f;
                stack.Update(1.0f / 60.0f);
                if (f == 11) seenAtSettle = dlg.log; // still fading in (0.2 s)
                if (f == 70) dlg.Show(false, true);
                return false;
            },
            [&] {
                eng->Gfx_BeginScene();
                eng->Gfx_Clear(kBack);
                stack.Render();
                eng->Gfx_EndScene();
                // The frame in which Enter was handled: over the button, not pressed.
                if (!over && dlg.log.size() == 2) {
                    over = eng.Pixel(0, 120, 110);
                    backDim = eng.Pixel(0, 600, 400);
                }
                if (!pressed && dlg.log.size() == 3) pressed = eng.Pixel(0, 120, 110);
                if (frame == 100) hidden = eng.Pixel(0, 600, 400);
            });
        EXPECT_TRUE(seenAtSettle.empty()) << "clicks and keys during the fade are ignored";
        EXPECT_EQ(dlg.log, (std::vector<std::string>{"other 1:2", "enter", "press1", "other 1:3", "other 2:2", "other 2:3",
                                                     "release2"}));
        // Over: the green frame fully faded over the red one.
        EXPECT_TRUE(ColorNear(over, kGreen, 2, true)) << ColorText(over);
        EXPECT_TRUE(ColorNear(pressed, kBlue, 2, true)) << ColorText(pressed);
        // The dim layer: black at 0x66 over the grey.
        EXPECT_TRUE(ColorNear(backDim, 0xFF4C4C4C, 3, true)) << ColorText(backDim);
        EXPECT_TRUE(ColorNear(hidden, kBack, 2, true)) << "faded out and popped: " << ColorText(hidden);
        EXPECT_EQ(stack.Count(), 0u);
    }
    CDialog::SetDimColor(0);
    eng->Texture_Free(tex);
    hge = saved;
}

} // namespace
