// A frame's record: when two records are the same drawing, when one is the
// whole picture, and that a clear an opaque full-screen picture covers is
// left out.
#include "FrameRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Stand-ins for textures: the record only keeps and compares the pointers.
SDL_Texture* const kTexA = reinterpret_cast<SDL_Texture*>(0x1000);
SDL_Texture* const kTexB = reinterpret_cast<SDL_Texture*>(0x2000);

// Triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2, so these indices suit
// vertices that go round the rectangle in order, as Quad gives them.
const int kQuad[6] = {0, 1, 2, 0, 2, 3};

// The corners run top left, top right, bottom right, bottom left, with texture coordinates from 0
// to 1, so the whole texture is stretched over the rectangle.
std::vector<SDL_Vertex> Quad(float x0, float y0, float x1, float y1, SDL_Color c = {255, 255, 255, 255})
{
    return {{{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {1, 0}}, {{x1, y1}, c, {1, 1}}, {{x0, y1}, c, {0, 1}}};
}

// One frame: a clear, then a quad, as the engine records a screen's frame.
struct Frame {
    uint32_t clear = 0xFF000000;
    SDL_Texture* tex = kTexA;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    bool clipped = false;
    SDL_Rect clip{10, 10, 20, 20};
    std::vector<SDL_Vertex> quad = Quad(10, 20, 110, 70);

    // The counts 4 and 6 are fixed, so a test may alter the vertices of quad but must keep four of
    // them. The clip rectangle goes in only when clipped is set; changing clip alone leaves the
    // record as it was.
    void RecordInto(CFrameRecord& r) const
    {
        r.AddClear(clear, nullptr);
        r.AddGeometry(tex, mode, scale, clipped ? &clip : nullptr, quad.data(), 4, kQuad, 6, false);
    }
};

} // namespace

TEST(FrameRecord, TheSameDrawingIsTheSameAndAnyDifferenceIsNot)
{
    const Frame base;
    CFrameRecord shown;
    base.RecordInto(shown);

    // A second record filled by the same calls has to match by content, since the two are separate
    // objects.
    CFrameRecord again;
    base.RecordInto(again);
    EXPECT_TRUE(again.SameAs(shown));

    // Each entry changes one thing in a fresh copy of base, so a failure names the one property
    // that the comparison overlooks.
    const struct {
        const char* what;
        std::function<void(Frame&)> change;
    } differences[] = {
        {"another clear colour", [](Frame& f) { f.clear = 0xFF000001; }},
        {"another texture", [](Frame& f) { f.tex = kTexB; }},
        {"another blend", [](Frame& f) { f.mode = SDL_BLENDMODE_ADD; }},
        {"another filtering", [](Frame& f) { f.scale = SDL_ScaleModeNearest; }},
        {"clipped", [](Frame& f) { f.clipped = true; }},
        {"moved by a hundredth of a pixel", [](Frame& f) { f.quad[2].position.x += 0.01f; }},
        {"another vertex colour", [](Frame& f) { f.quad[0].color.a = 254; }},
        {"another texture coordinate", [](Frame& f) { f.quad[1].tex_coord.y = 0.5f; }},
    };
    for (const auto& d : differences) {
        Frame f = base;
        d.change(f);
        CFrameRecord other;
        f.RecordInto(other);
        EXPECT_FALSE(other.SameAs(shown)) << d.what;
    }

    // Another clipping rectangle of a clipped frame, and one more quad.
    Frame clipped = base;
    clipped.clipped = true;
    CFrameRecord a, b;
    clipped.RecordInto(a);
    // The first record was given a pointer to this same rectangle. It must hold the old width of
    // 20 by value; had it kept the pointer, both records would now read 21 and compare equal.
    clipped.clip.w = 21;
    clipped.RecordInto(b);
    EXPECT_FALSE(a.SameAs(b)) << "another clipping rectangle";
    CFrameRecord longer;
    base.RecordInto(longer);
    // The first two entries equal those of the shown record, so a comparison that stopped at the
    // end of the shorter one would wrongly find them the same.
    longer.AddGeometry(kTexA, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear, nullptr, base.quad.data(), 4, kQuad, 6, false);
    EXPECT_FALSE(longer.SameAs(shown)) << "one more quad";

    EXPECT_TRUE(shown.Uses(kTexA));
    EXPECT_FALSE(shown.Uses(kTexB));
    // The clear has no texture, and asking for null must not match it.
    EXPECT_FALSE(shown.Uses(nullptr));
}

TEST(FrameRecord, ARecordThatBeginsByCoveringTheScreenIsTheWholePicture)
{
    // The full picture is 800 x 600 and the partial one covers its left half.
    const std::vector<SDL_Vertex> all = Quad(0, 0, 800, 600), part = Quad(0, 0, 400, 600);
    const SDL_Rect clip{0, 0, 100, 100};
    const struct {
        const char* what;
        std::function<void(CFrameRecord&)> record;
        bool whole;
        bool sameAsPictureAlone; // the same drawing as the covering picture on its own
    } cases[] = {
        {"a clear first", [&](CFrameRecord& r) { r.AddClear(0xFF000000, nullptr); }, true, false},
        {"a clipped clear first", [&](CFrameRecord& r) { r.AddClear(0xFF000000, &clip); }, false, false},
        {"a picture over part of the screen first",
         [&](CFrameRecord& r) {
             r.AddGeometry(kTexA, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, nullptr, part.data(), 4, kQuad, 6, false);
         },
         false, false},
        {"a clear, then an opaque picture over all of it: the clear is left out",
         [&](CFrameRecord& r) {
             r.AddClear(0xFF000000, nullptr);
             // No blending and a true last argument mark a picture that hides what lies under it.
             // The clear before it would be overwritten completely, so the record ends up equal to
             // the one holding the picture alone.
             r.AddGeometry(kTexA, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, nullptr, all.data(), 4, kQuad, 6, true);
         },
         true, true},
        {"a quad, then an opaque picture over all: both stay",
         [&](CFrameRecord& r) {
             // What comes first here is a quad over half the screen, not a clear. It is kept, so
             // the record does not begin by covering the screen and is not whole, although its
             // second picture covers everything.
             r.AddGeometry(kTexB, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, nullptr, part.data(), 4, kQuad, 6, false);
             r.AddGeometry(kTexA, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, nullptr, all.data(), 4, kQuad, 6, true);
         },
         false, false},
    };
    CFrameRecord alone;
    // This is the reference for the last column of the cases: the covering picture with nothing
    // before it, recorded with the same arguments as in the cases.
    alone.AddGeometry(kTexA, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, nullptr, all.data(), 4, kQuad, 6, true);
    EXPECT_TRUE(alone.Whole());
    for (const auto& c : cases) {
        CFrameRecord r;
        c.record(r);
        EXPECT_EQ(r.Whole(), c.whole) << c.what;
        EXPECT_EQ(r.SameAs(alone), c.sameAsPictureAlone) << c.what;
        // Clearing must reset the whole-picture state along with the entries, or a reused record
        // would still claim to cover the screen.
        r.Clear();
        EXPECT_TRUE(r.Empty());
        EXPECT_FALSE(r.Whole());
    }
}
