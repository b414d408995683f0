// The sprite grid, the cell fit, the radio group and tab panel, the tween,
// pictures (plain, pulsing, clipped) and the particle widget.
#include <gtest/gtest.h>

#include <cmath>

#include "GuiCoreTestUtil.h"
#include "gui/GuiClipPicture.h"
#include "gui/GuiParticles.h"
#include "gui/GuiPicture.h"
#include "gui/GuiPulsePicture.h"
#include "gui/GuiRadioGroup.h"
#include "gui/GuiSpriteCellButton.h"
#include "gui/GuiSpriteGrid.h"
#include "gui/GuiTabPanel.h"
#include "gui/GuiTween.h"
#include "gui/Window.h"

using guitest::EngineSwap;
using guitest::Events;
using guitest::MakeSound;
using guitest::Recorder;

namespace {

// Texture 0 makes an untextured sprite, so only its size counts. The widgets are given pointers to
// these sprites, so each test keeps them as locals that live as long as the widget.
hgeSprite Box(float w, float h) { return hgeSprite(0, 0, 0, w, h); }

// The gap of 5 is counted after every cell, the last one included: the width is 4 * (20 + 5) =
// 100, not 95. The hit test in SelectionByClick works with the same step of 25.
TEST(WidgetGrid, FillAndCapacity) {
    hgeSprite pic = Box(10, 10);
    CGuiSpriteGrid g(1, 3, 4, 20, 20, nullptr, nullptr, nullptr, 2, 2, 5);
    EXPECT_EQ(g.GetCapacity(), 12);
    EXPECT_FLOAT_EQ(g.rect.x2, 4 * 25);
    EXPECT_FLOAT_EQ(g.rect.y2, 3 * 25);
    // Index -1 appends. Fifteen cells are offered to a grid of twelve, so the last three are
    // dropped and cell 11 keeps the twelfth value, 100 + 11.
    for (int i = 0; i < 15; i++) g.SetCell(&pic, 100 + i, -1, nullptr, nullptr);
    EXPECT_EQ(g.GetCount(), 12);
    EXPECT_EQ(g.GetCellValue(11), 111);
    // The colour sources are stored even when no cell changes.
    hgeColorHSV col(0.5f, 1, 1, 1);
    // Index 40 lies outside the grid, so the value 7 lands nowhere, yet Refresh afterwards paints
    // cell 0 from this call's colour source.
    g.SetCell(&pic, 7, 40, &col, nullptr);
    g.Refresh();
    EXPECT_EQ(g.GetCell(0).colour, col.GetHWColor());
    // An explicit index inside the grid overwrites that cell, here one that was already filled
    // with 103.
    g.SetCell(&pic, 55, 3, nullptr, nullptr);
    EXPECT_EQ(g.GetCellValue(3), 55);
    g.ClearCells();
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(g.GetCellValue(3), -1);
    EXPECT_EQ(g.GetCell(3).picture, nullptr);
    // More than 30 cells are never made.
    CGuiSpriteGrid big(2, 6, 6, 10, 10, nullptr, nullptr, nullptr, 0, 0, 0);
    // The request is for 6 * 6 = 36 cells, so the cap decides and not the rows and columns.
    EXPECT_EQ(big.GetCapacity(), 30);
}

TEST(WidgetGrid, SelectionByClick) {
    EngineSwap swap;
    hgeSprite pic = Box(10, 10);
    // Made with new because the GUI container deletes its controls when it is destroyed. The
    // container is declared after the picture, the recorder and the bound integer, so it goes
    // first and the grid's pointers stay valid until then.
    CGuiSpriteGrid* g = new CGuiSpriteGrid(1, 3, 4, 20, 20, nullptr, nullptr, nullptr, 2, 2, 5);
    for (int i = 0; i < 6; i++) g->SetCell(&pic, i, -1, nullptr, nullptr);
    Recorder rec;
    int bound = -1;
    g->pListener = &rec;
    g->pBoundIndex = &bound;
    CSound* sound = MakeSound(4);
    g->pSelectSound = sound;
    hgeGUI gui;
    gui.AddCtrl(g);
    // One click takes three frames: the mouse arrives without a button, so that the container
    // knows the control under it, then the press, then the release. The press frame sets both
    // lDown and lHeld.
    auto click = [&](float x, float y) {
        hgeGUIInput in;
        in.mx = x;
        in.my = y;
        gui.UpdateInput(0.02f, in);
        in.lDown = in.lHeld = true;
        gui.UpdateInput(0.02f, in);
        in.lDown = in.lHeld = false;
        in.lUp = true;
        gui.UpdateInput(0.02f, in);
    };
    click(30, 30); // row 1, column 1: cell 5
    EXPECT_EQ(g->GetSelected(), 5);
    EXPECT_EQ(bound, 5);
    // Code 4 reports the changed selection and comes before code 0, the press. A listener that
    // reads the selection on code 0 therefore finds the new one.
    EXPECT_EQ(rec.Take(), (Events{"1:4", "1:0"}));
    EXPECT_EQ(swap.engine.plays[4], 1);
    click(30, 30);
    EXPECT_EQ(rec.Take(), (Events{"1:0"})) << "the same cell: only the press";
    // A cell beyond the filled ones deselects; the bound integer keeps its value.
    click(80, 55);
    // With a step of 25, (80, 55) is column 3 of row 2, cell 2 * 4 + 3 = 11, while only cells 0 to
    // 5 are filled. The deselection is reported like a change but plays no sound.
    EXPECT_EQ(g->GetSelected(), -1);
    EXPECT_EQ(bound, 5);
    EXPECT_EQ(g->GetMarkedCell(), 5) << "the selection sprite stays on the owner's choice";
    EXPECT_EQ(rec.Take(), (Events{"1:4", "1:0"}));
    EXPECT_EQ(swap.engine.plays[4], 1);
    // Held and dragged outside the grid: no cell.
    g->MouseMove(-10, 5);
    // Dividing -10 by 25 and truncating gives column 0, so a negative position has to be rejected
    // by itself or the first cell would count as hit.
    EXPECT_EQ(g->GetCellUnderMouse(), -1);
    g->MouseMove(500, 5);
    EXPECT_EQ(g->GetCellUnderMouse(), -1);
    // Reset takes the selection from the bound integer.
    bound = 2;
    // A click writes the bound integer from the selection; Reset goes the other way, so an owner
    // who changes the integer calls Reset to show it.
    g->Reset();
    EXPECT_EQ(g->GetSelected(), 2);
    delete sound;
}

TEST(WidgetGrid, CellFitsItsFrame) {
    hgeSprite frame = Box(40, 40), small = Box(20, 10), wide = Box(64, 16), tall = Box(16, 128);
    CGuiSpriteCell cell;
    // The margin is taken off on both sides, which leaves 40 - 2 * 4 = 32 for the picture. The
    // wide one gets 32 / 64 = 0.5 and the tall one 32 / 128 = 0.25; the small one would get 32 /
    // 20 = 1.6 and is held at 1.
    cell.marginX = cell.marginY = 4;
    cell.SetFrame(&frame);
    cell.SetPicture(&small);
    EXPECT_FLOAT_EQ(cell.scale, 1) << "a smaller picture keeps its scale";
    cell.SetPicture(&wide);
    EXPECT_FLOAT_EQ(cell.scale, 0.5f);
    cell.SetPicture(&tall);
    EXPECT_FLOAT_EQ(cell.scale, 0.25f) << "the larger side decides: proportions kept";
    // The centre is half of the picture's own width of 16, before scaling.
    EXPECT_FLOAT_EQ(cell.pictureCx, 8);
    EXPECT_FLOAT_EQ(cell.frameCy, 20);
    cell.SetPicture(&small);
    EXPECT_FLOAT_EQ(cell.scale, 1) << "a small picture after a large one is drawn at its own size again";
    EXPECT_FLOAT_EQ(cell.pictureCx, 10);
}

TEST(WidgetGrid, CellButtonKeepsItsIndexInTheList) {
    hgeSprite frame = Box(40, 40), a = Box(10, 10), b = Box(12, 12);
    SSpriteListEntry list[2] = {{0, &a}, {1, &b}};
    int index = 1;
    // The button keeps the address of the index and reads it again for each ChosenPicture, so the
    // owner may change it at any time. Values outside the list are clamped to its ends: 57 gives
    // entry 1, -3 gives entry 0.
    CGuiSpriteCellButton button(3, &frame, nullptr, nullptr, 2, 2, list, 2, &index, nullptr);
    EXPECT_EQ(button.ChosenPicture(), &b);
    index = 57; // from a plant file
    EXPECT_EQ(button.ChosenPicture(), &b);
    index = -3;
    EXPECT_EQ(button.ChosenPicture(), &a);
    button.bPressed = true;
    button.Update(0.05f);
    EXPECT_FLOAT_EQ(button.GetGlowFade(), 0.5f);
    // Reset drops the glow at once instead of letting it fade out.
    button.Reset();
    EXPECT_FLOAT_EQ(button.GetGlowFade(), 0);
}

// A page that counts its updates and draws.
class Page : public CWindow {
public:
    // The base class's Update is not called, so the count shows just whether the group passed the
    // call on.
    bool Update(float) override {
        updates++;
        return false;
    }
    int updates = 0;
};

TEST(WidgetGrid, RadioGroupAndTabPanel) {
    Recorder owner;
    CGuiTabPanel panel;
    CGuiRadioGroup& g = panel.Group();
    Page* pages[3];
    for (Page*& p : pages) {
        p = new Page;
        p->SetOwnerListener(&owner);
        g.Add(p);
    }
    EXPECT_EQ(g.GetSelectedIndex(), 0) << "the first page added";
    g.Select(2);
    // One event in all, although three pages were added before with the listener already set: the
    // selection made by the first Add is silent, and the switch reports once, not once for each
    // page.
    EXPECT_EQ(owner.Take(), (Events{"-1:1"}));
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_FALSE(pages[0]->IsActive());
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_TRUE(pages[2]->IsActive());
    // Selecting the selected page again shows it again but tells nobody.
    pages[2]->SetVisible(false);
    g.Select(2);
    EXPECT_TRUE(pages[2]->IsVisible());
    EXPECT_TRUE(owner.Take().empty());
    g.Select(3);
    EXPECT_EQ(g.GetSelectedIndex(), 2) << "outside the pages: ignored";
    // Only the selected page is updated with the panel.
    panel.Update(0.1f);
    EXPECT_EQ(pages[2]->updates, 1);
    EXPECT_EQ(pages[0]->updates, 0);
    // Twenty pages at most; the rest are not taken.
    for (int i = 0; i < 25; i++) g.Add(new Page);
    // 3 + 25 = 28 pages are offered, so the last valid index is 19.
    EXPECT_EQ(g.GetCount(), 20);
    g.Select(19);
    EXPECT_EQ(g.GetSelectedIndex(), 19);
    panel.ClearTabs();
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(g.GetSelectedIndex(), -1);
    // An update with no page selected must not reach for a page.
    EXPECT_FALSE(g.Update(0.1f));
}

TEST(WidgetGrid, TweenTimeline) {
    hgeGUIObject target;
    target.rect.Set(100, 200, 150, 220);
    CGuiTween tw(9, &target);
    EXPECT_FALSE(tw.bEnabled) << "never in the way of its target's clicks";
    // The from values are offsets to the target's own place: 200 - 100 = 100 is where it starts.
    tw.fFromY = -100;
    tw.fDelay = 0.5f;
    tw.fDuration = 1.0f;
    tw.colFrom = hgeColorRGB(1, 1, 1, 0);
    // Start has to show a hidden target, or the tween would run unseen.
    target.bVisible = false;
    tw.Start();
    EXPECT_TRUE(target.bVisible);
    EXPECT_FLOAT_EQ(target.rect.y1, 100) << "at the from offset during the delay";
    EXPECT_EQ(target.color >> 24, 0u);
    tw.Update(0.4f);
    EXPECT_FLOAT_EQ(target.rect.y1, 100);
    tw.Update(0.6f); // half way
    // 0.4 + 0.6 = 1.0 s, less the delay of 0.5, is half of the duration: 100 + 0.5 * 100 = 150.
    // The alpha is 0.5 * 255 = 127.5, cut to 127.
    EXPECT_FLOAT_EQ(target.rect.y1, 150);
    EXPECT_FLOAT_EQ(target.rect.y2 - target.rect.y1, 20);
    EXPECT_EQ(target.color >> 24, 127u);
    EXPECT_TRUE(tw.IsPlaying());
    tw.Update(0.5f);
    EXPECT_FLOAT_EQ(target.rect.y1, 200);
    EXPECT_EQ(target.color, 0xFFFFFFFFu);
    EXPECT_FALSE(tw.IsPlaying());
    // Colours beyond 0..1 are clamped; a duration of 0 ends at once.
    tw.colTo = hgeColorRGB(2, 2, 2, 2);
    tw.fDuration = 0;
    tw.fDelay = 0;
    tw.Start();
    // No Update has run: Start itself sets the end state, as a progress divided by a duration of 0
    // has no meaning. Unclamped, 2 * 255 would not fit a colour byte.
    EXPECT_EQ(target.color, 0xFFFFFFFFu);
    EXPECT_FALSE(tw.IsPlaying());
}

TEST(WidgetGrid, PictureLayout) {
    hgeSprite spr = Box(40, 20);
    spr.SetHotSpot(20, 10);
    CGuiPicture p(1, &spr);
    EXPECT_TRUE(p.bStatic);
    EXPECT_FALSE(p.bEnabled);
    p.rect.Set(100, 100, 140, 120);
    p.SetScale(2, 0); // ys 0: as xs
    EXPECT_FLOAT_EQ(p.rect.x2, 180);
    EXPECT_FLOAT_EQ(p.rect.y2, 140);
    float x, y;
    p.GetPosition(&x, &y);
    // The corner plus the scaled hot spot: 100 + 20 * 2 = 140 and 100 + 10 * 2 = 120.
    EXPECT_FLOAT_EQ(x, 140) << "the hot spot is drawn where it puts the corner at the rectangle's";
    EXPECT_FLOAT_EQ(y, 120);
    // With use hot spot the position is the hot spot: centred on the placed point.
    p.SetUseHotSpot(true);
    // The rectangle shrinks to a point in this mode, while its corner stays at 100.
    EXPECT_FLOAT_EQ(p.rect.x2, p.rect.x1);
    p.GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 100);
    // Tint x control colour.
    p.SetTint(0x80FFFFFF);
    p.SetColor(0xFF808080);
    // Multiplied channel by channel with 0xFF as one: alpha 0x80 * 0xFF and colour 0xFF * 0x80
    // both give 0x80.
    EXPECT_EQ(p.GetDrawColor(), 0x80808080u);
    // No sprite: 0 x 0, still placeable; an enabled picture reports.
    CGuiPicture none(2, nullptr);
    EXPECT_FALSE(none.HasSprite());
    EXPECT_FLOAT_EQ(none.rect.x2 - none.rect.x1, 0);
    Recorder r;
    none.pListener = &r;
    none.MouseLButton(true);
    none.MouseLButton(false);
    EXPECT_EQ(r.Take(), (Events{"2:0", "2:1"}));
}

TEST(WidgetGrid, PulsePicture) {
    CGuiPulsePicture p(1, nullptr);
    p.SetPeriod(2);
    p.SetAlphaRange(0.2f, 1.0f);
    p.SetAmplitude(0, 4);
    p.Reset();
    // Reset leaves the low end of the range until the first Update, although the wave itself
    // begins in the middle, at 0.6.
    EXPECT_FLOAT_EQ(p.GetAlphaFactor(), 0.2f);
    // A sine around 0.6 with a swing of 0.4, sampled every quarter of the 2 s period: top, middle,
    // bottom, middle.
    const float expected[] = {1.0f, 0.6f, 0.2f, 0.6f};
    for (float e : expected) {
        p.Update(0.25f);
        p.Update(0.25f);
        EXPECT_NEAR(p.GetAlphaFactor(), e, 1e-5);
    }
    EXPECT_NEAR(p.GetOffsetY(), 0, 1e-4);
    // A quarter period past the full turn, where the sine is 1 and the offset is the whole
    // amplitude of 4.
    p.Update(0.5f);
    EXPECT_NEAR(p.GetOffsetY(), 4, 1e-4);
}

TEST(WidgetGrid, ClipPictureScrollsAndRestarts) {
    SClipPictureDesc d;
    d.stripX1 = 0;
    d.stripY1 = 0;
    d.stripX2 = 200;
    d.stripY2 = 1000;
    d.viewX1 = 0;
    d.viewY1 = -100; // the strip enters the window from below
    d.viewX2 = 200;
    d.viewY2 = 200;
    // A negative start time is a wait. Only the time past zero moves the view: -0.5 + 0.4 + 0.2 =
    // 0.1 s, or 10 pixels at speed 100.
    d.startTime = -0.5f;
    d.speedY = 100;
    d.limitY = 300;
    CGuiClipPicture c(1, d);
    EXPECT_FLOAT_EQ(c.rect.y2, 300);
    EXPECT_FLOAT_EQ(c.GetTopOffset(), 100);
    // The view is 300 high, but its first 100 pixels lie above the strip. They become the top
    // offset, and the sprite covers the remaining 200.
    EXPECT_FLOAT_EQ(c.GetSprite().GetHeight(), 200) << "clamped to the strip";
    c.Update(0.4f);
    EXPECT_FLOAT_EQ(c.Current().viewY1, -100) << "still waiting";
    c.Update(0.2f); // 0.1 s of movement
    EXPECT_FLOAT_EQ(c.Current().viewY1, -90);
    // 0.1 s and 29 steps of 0.1 s make 3 s, or 300 pixels of travel, which puts the view at about
    // 200. The bound is loose because the summed floats are not exact.
    for (int i = 0; i < 29; i++) c.Update(0.1f);
    EXPECT_LT(c.Current().viewY1, 200.5f);
    c.Update(0.1f); // beyond the limit: starts over
    EXPECT_FLOAT_EQ(c.Current().viewY1, -100);
    EXPECT_TRUE(c.bEnabled);
    // Both speeds 0: it disables itself.
    d.speedY = 0;
    d.startTime = 0;
    CGuiClipPicture still(2, d);
    still.Update(0.1f);
    EXPECT_FALSE(still.bEnabled);
}

TEST(WidgetGrid, ParticlesFollowTheControl) {
    EngineSwap swap;
    hgeSprite dot = Box(2, 2);
    hgeParticleSystemInfo info;
    info.sprite = &dot;
    info.nEmission = 50;
    info.fLifetime = 1;
    hgeParticleSystem ps(&info);
    CGuiParticles w(7, &ps);
    // In HGE a lifetime of -1 means that the system emits until it is stopped.
    w.SetLifeTime(-1);
    EXPECT_FLOAT_EQ(w.GetSystem()->info.fLifetime, -1);
    w.rect.Set(30, 40, 30, 40);
    w.Fire();
    float tx, ty;
    w.GetSystem()->GetTransposition(&tx, &ty);
    EXPECT_FLOAT_EQ(tx, 30);
    w.rect.Set(60, 80, 60, 80);
    // Update reads the rectangle again, so moving the control is enough to move the effect; no
    // second Fire is needed.
    w.Update(0.1f);
    w.GetSystem()->GetTransposition(&tx, &ty);
    EXPECT_FLOAT_EQ(tx, 60);
    EXPECT_FLOAT_EQ(ty, 80);
    EXPECT_TRUE(w.GetSystem()->IsEmitting());
    w.Reset(); // Stop: emission ends, live particles die
    EXPECT_FALSE(w.GetSystem()->IsEmitting());
    EXPECT_EQ(w.GetSystem()->GetParticlesAlive(), 0);
    // Without a system it stays silent.
    CGuiParticles none(8, nullptr);
    none.Fire();
    none.Update(0.1f);
    none.Render();
    EXPECT_EQ(none.GetSystem(), nullptr);
}

} // namespace
