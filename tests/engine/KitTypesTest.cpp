// The kit's small types, string tables, animation frames and the mesh
// grid: the parts that need no running engine.
#include "hgeanim.h"
#include "hgecolor.h"
#include "hgedistort.h"
#include "hgerect.h"
#include "hgestrings.h"
#include "hgevector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Exercises the kit's value types and containers with no engine running: the tests build objects
// on the stack, drive them through a few calls and compare with results worked out by hand.
// Nothing is shared between tests, so they can run alone or in any order. Inside a test the order
// matters, since later checks read the state that earlier calls left in the object, as with the
// mesh, whose displacement set once is read back against several reference points.
TEST(KitTypes, RectKeepsMirroredCornersAndTestsHalfOpen)
{
    hgeRect r(10, 10, 20, 20);
    EXPECT_TRUE(r.TestPoint(10, 10));
    EXPECT_FALSE(r.TestPoint(20, 15)); // right edge outside
    hgeRect mirrored(20, 0, 10, 10);   // a picture drawn with a negative scale
    EXPECT_FLOAT_EQ(mirrored.x1, 20);
    EXPECT_FALSE(mirrored.TestPoint(15, 5));

    EXPECT_TRUE(r.Intersect(hgeRect(19, 19, 30, 30)));
    // The first rectangle ends at x = 20 and this one begins there. With the right edge left out,
    // no point belongs to both.
    EXPECT_FALSE(r.Intersect(hgeRect(20, 10, 30, 20))); // touching only

    // A new rectangle holds no point, so the first one sets all four edges. If it began as a point
    // at the origin, y1 would end at 0, not 7.
    hgeRect e;
    e.Encapsulate(5, 7);
    e.Encapsulate(-1, 9);
    EXPECT_FLOAT_EQ(e.x1, -1);
    EXPECT_FLOAT_EQ(e.x2, 5);
    EXPECT_FLOAT_EQ(e.y1, 7);
    EXPECT_FLOAT_EQ(e.y2, 9);
}

TEST(KitTypes, VectorAngleAndRotate)
{
    hgeVector v(0, 1);
    EXPECT_NEAR(v.Angle(), 3.14159265f / 2, 1e-6);
    v.Rotate(3.14159265f / 2);
    EXPECT_NEAR(v.x, -1, 1e-6);
    EXPECT_NEAR(v.y, 0, 1e-6);
    hgeVector a(1, 0), b(0, 3);
    EXPECT_NEAR(a.Angle(&b), 3.14159265f / 2, 1e-6);
    // Dividing by a length of zero would give NaN, which equals nothing, so the zero vector has to
    // come back unchanged.
    hgeVector zero;
    zero.Normalize();
    EXPECT_EQ(zero, hgeVector(0, 0));
}

TEST(KitTypes, ColorPackingTruncatesClampsAndSurvivesHsv)
{
    // 0.5 * 255 is 127.5, cut to 127 (0x7F); rounding would give 0x80.
    EXPECT_EQ(hgeColorRGB(1, 0.5f, 0, 1).GetHWColor(), 0xFFFF7F00u);
    EXPECT_EQ(hgeColorRGB(2, -1, 0.999f, 1.5f).GetHWColor(), 0xFFFF00FEu); // clamped, no bleeding into alpha
    EXPECT_EQ(hgeColorRGB(0x80402010).GetHWColor(), 0x80402010u);

    // Black and white have no hue of their own, the pure colours sit on the wheel's corners, and
    // the alphas differ. The way back must be exact: a channel returning as 122.999 must not drop
    // to 122.
    for (DWORD c : {0xFF000000u, 0xFFFFFFFFu, 0xFF3A7BC8u, 0x80FF0000u, 0xC000FF00u, 0xFF0000FFu, 0x12C8B432u}) {
        hgeColorHSV hsv(c);
        EXPECT_EQ(hsv.GetHWColor(), c) << std::hex << c;
    }
    hgeColorHSV red(0xFFFF0000);
    EXPECT_FLOAT_EQ(red.h, 0);
    EXPECT_FLOAT_EQ(red.s, 1);
    hgeColorHSV wrapped(1.0f + 1.0f / 3.0f, 1, 1, 1); // a hue past 1 goes round the wheel: green
    EXPECT_EQ(wrapped.GetHWColor(), 0xFF00FF00u);
}

TEST(KitStrings, ParsesEntriesEscapesAndSkipsBadLines)
{
    const std::string text =
        "; comment\n"
        "Plant.Magic.1 = \"First\\nzone\" ; trailing comment\n"
        "quote=\"say \\\"hi\\\" \\\\ \\t end\"\r\n"
        "cyr = \"\\xC6\\xE5\\xEB\"\n"
        "broken = \"no end\n"
        "noquote = text\n"
        "   \n"
        "bad.escape = \"\\q\"\n"
        "later = \"one\"\n"
        "LATER = \"two\"\n";
    hgeStringTable t;
    // False means that some line was skipped, not that the table is empty: the good lines before
    // and after a bad one are kept.
    EXPECT_FALSE(t.LoadFromText(text.data(), text.size(), "test.txt"));
    ASSERT_NE(t.GetString("plant.magic.1"), nullptr); // keys ignore case
    EXPECT_STREQ(t.GetString("Plant.Magic.1"), "First\nzone");
    EXPECT_STREQ(t.GetString("quote"), "say \"hi\" \\ \t end");
    EXPECT_STREQ(t.GetString("cyr"), "\xC6\xE5\xEB");
    EXPECT_STREQ(t.GetString("later"), "two");
    EXPECT_EQ(t.GetString("broken"), nullptr);
    EXPECT_EQ(t.GetString("noquote"), nullptr);
    EXPECT_EQ(t.GetString("bad.escape"), nullptr);
    EXPECT_EQ(t.GetString("missing"), nullptr);
    EXPECT_EQ(t.GetString(nullptr), nullptr);
    // Four remain: plant.magic.1, quote, cyr and later. LATER replaced the value of later and
    // added no entry.
    EXPECT_EQ(t.GetCount(), 4u);
}

TEST(KitAnimation, SetFrameWrapsBothWays)
{
    hgeAnimation a(0, 4, 10.0f, 0, 0, 16, 16);
    // Negative frames count back from the end: -6 + 8 = 2, where the plain % of C++ would give -2.
    for (auto [set, want] : {std::pair{0, 0}, {3, 3}, {4, 0}, {9, 1}, {-1, 3}, {-6, 2}}) {
        a.SetFrame(set);
        EXPECT_EQ(a.GetFrame(), want) << set;
        float x, y, w, h;
        a.GetTextureRect(&x, &y, &w, &h);
        EXPECT_FLOAT_EQ(x, 16.0f * float(want)); // untextured: all frames in one row
        EXPECT_FLOAT_EQ(w, 16);
    }
}

TEST(KitAnimation, ModesStepAtTheFrameRate)
{
    struct Case {
        int mode;
        int steps;
        int frame;
        bool playing;
    };
    const Case cases[] = {
        {HGEANIM_FWD | HGEANIM_LOOP, 5, 1, true},
        {HGEANIM_FWD | HGEANIM_NOLOOP, 5, 3, false},
        {HGEANIM_REV | HGEANIM_LOOP, 1, 2, true},
        {HGEANIM_REV | HGEANIM_NOLOOP, 5, 0, false},
        {HGEANIM_PINGPONG | HGEANIM_LOOP, 4, 2, true},     // 0 1 2 3 2
        {HGEANIM_PINGPONG | HGEANIM_LOOP, 7, 1, true},     // ... 1 0 1
        {HGEANIM_PINGPONG | HGEANIM_NOLOOP, 9, 0, false},  // there and back once
    };
    for (const Case& c : cases) {
        hgeAnimation a(0, 4, 10.0f, 0, 0, 8, 8);
        a.SetMode(c.mode);
        a.Play();
        // Slightly more than the 0.1 s of one frame, so rounding cannot lose a step. Nine updates
        // add up to only 0.0009 s extra, far from a tenth step.
        for (int i = 0; i < c.steps; ++i) a.Update(0.1001f);
        EXPECT_EQ(a.GetFrame(), c.frame) << "mode " << c.mode;
        EXPECT_EQ(a.IsPlaying(), c.playing) << "mode " << c.mode;
    }
    hgeAnimation still(0, 4, 0.0f, 0, 0, 8, 8); // frame rate 0 never steps
    still.Play();
    still.Update(10);
    EXPECT_EQ(still.GetFrame(), 0);
    EXPECT_FLOAT_EQ(still.GetSpeed(), 0);
}

TEST(KitMesh, DisplacementReferences)
{
    // Three nodes a side make two cells a side, so the 100 x 60 texture gives cells of 50 x 30.
    // Node (1,1) rests at (50,30), which is also the centre: moved by (5,-2) it lies at (55,28)
    // from the top left.
    hgeDistortionMesh m(3, 3);
    m.SetTextureRect(0, 0, 100, 60);
    m.Clear(0xFF102030);
    m.SetDisplacement(1, 1, 5, -2, HGEDISP_NODE);
    float dx, dy;
    m.GetDisplacement(1, 1, &dx, &dy, HGEDISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 55);
    EXPECT_FLOAT_EQ(dy, 28);
    m.GetDisplacement(1, 1, &dx, &dy, HGEDISP_CENTER);
    EXPECT_FLOAT_EQ(dx, 5);
    EXPECT_FLOAT_EQ(dy, -2);
    // Node (2,0) rests at (100,0). Putting it on the centre (50,30) is a move of (-50,30) from its
    // own place.
    m.SetDisplacement(2, 0, 0, 0, HGEDISP_CENTER);
    m.GetDisplacement(2, 0, &dx, &dy, HGEDISP_NODE);
    EXPECT_FLOAT_EQ(dx, -50);
    EXPECT_FLOAT_EQ(dy, 30);
    m.SetColor(0, 2, 0x80FFFFFF);
    EXPECT_EQ(m.GetColor(0, 2), 0x80FFFFFFu);
    EXPECT_EQ(m.GetColor(1, 1), 0xFF102030u);
    m.SetDisplacement(9, 9, 1, 1, HGEDISP_NODE); // outside the grid: ignored
    m.Clear();
    m.GetDisplacement(1, 1, &dx, &dy, HGEDISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
}

} // namespace
