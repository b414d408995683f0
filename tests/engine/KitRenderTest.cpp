// The kit on the real engine, headless: the resource manager on scripts and
// the game data, fonts, sprites, animations and particles, checked through
// their state and the pixels they draw.
#include "HeadlessEngine.h"
#include "PixelTest.h"
#include "hgeanim.h"
#include "hgefont.h"
#include "hgewrappedtext.h"
#include "hgeparticle.h"
#include "hgeresource.h"
#include "hgesprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pixeltest;

// The inked row bands (text lines) between rows y0 and y1.
std::vector<Box> Lines(const Picture& p, int x0, int y0, int x1, int y1)
{
    std::vector<Box> lines;
    bool in = false;
    int start = 0;
    for (int y = y0; y <= y1; ++y) {
        bool ink = false;
        // The loop takes one row more than the range, y == y1, which is not read and counts as
        // blank. This closes a band that reaches the bottom edge; without it such a line would be
        // lost.
        if (y < y1)
            for (int x = x0; x < x1 && !ink; ++x) ink = p.Ink(x, y);
        if (ink && !in) { in = true; start = y; }
        if (!ink && in) {
            in = false;
            // The band's rows are start up to but not including y: with ink in rows 10 to 14 it
            // closes at y = 15. InkBox then narrows it to the inked columns. Two text lines count
            // separately only if a blank row lies between them, so the tests use letters without
            // descenders.
            lines.push_back(InkBox(p, x0, start, x1, y));
        }
    }
    return lines;
}

// Shared ground for the kit's tests: small textures with known pixels and scripts written to disk,
// so that a test can compare exact places and colours. The boxes of InkBox name the last inked
// pixel in x2 and y2, hence the + 1 wherever a test works out a width.
class KitRender : public pixeltest::PixelTest {
protected:
    HGE* Hge() { return engine->Get(); }

    // An 8 x 8 texture of four 4 x 4 quadrants: red, green / blue, white.
    HTEXTURE Quadrants()
    {
        // The pixels are stored row by row, so (x, y) is at y * 8 + x.
        std::vector<DWORD> px(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                px[size_t(y * 8 + x)] = y < 4 ? (x < 4 ? 0xFFFF0000 : 0xFF00FF00) : (x < 4 ? 0xFF0000FF : 0xFFFFFFFF);
        return engine->MakeTexture(8, 8, px);
    }

    // Each call overwrites the same file, so a test has one script at a time.
    std::string WriteScript(const std::string& text)
    {
        std::string path = engine->UserDir() + "/kit_test.res";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. Binary mode keeps each line end a single byte on
        // Windows too.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

};

const char* const kTestScript =
    "; kit test script\n"                       // 1
    "[Texture texKitTest]\n"                    // 2
    "file = data/textures/cursor.png\n"         // 3
    "group = 5\n"                               // 4
    "[Sprite sprKitTest]\n"                     // 5
    "texture = TEXKITTEST\n"                    // 6
    "rect = 0,0,32,32\n"                        // 7
    "group = 5\n"                               // 8
    "[Sprite sprKitPlain]\n"                    // 9
    "rect = 0,0,10,10\n"                        // 10
    "color = FF00FF00\n"                        // 11
    "group = 6\n"                               // 12
    "[Animation aniKitTest]\n"                  // 13
    "texture = texKitTest\n"                    // 14
    "rect = 0,0,8,8\n"                          // 15
    "frames = 3\n"                              // 16
    "fps = 10\n"                                // 17
    "mode = pingpong+loop\n"                    // 18
    "group = 5\n"                               // 19
    "this line has no equals sign\n"            // 20
    "[Sprite sprKitBad]\n"                      // 21
    "rect = 1,2,3\n"                            // 22
    "wobble = 3\n"                              // 23
    "group = 6\n"                               // 24
    "[Particle parKitTest]\n"                   // 25
    "sprite = sprKitPlain\n"                    // 26
    "emission = 50\n"                           // 27
    "color_start = -1,-1,0,0\n"                 // 28
    "direction = 90\n"                          // 29
    "group = 6\n"                               // 30
    "[Font fntKit]\n"                           // 31
    "file = data/fonts/DejaVuSans.ttf\n"        // 32
    "size = 12\n"                               // 33
    "group = 7\n"                               // 34
    "[StringTable strKit]\n"                    // 35
    "file = data/strings/kit_test.txt\n"        // 36
    "group = 7\n"                               // 37
    "[Gizmo thing]\n"                           // 38
    "file = x\n"                                // 39
    "[Texture texForever]\n"                    // 40
    "file = data/textures/cursor.png\n";        // 41

TEST_F(KitRender, ResourceScriptEnumerationAndMalformedLines)
{
    hgeResourceManager res(WriteScript(kTestScript).c_str());
    // Ten headers, nine resources: the Gizmo is of an unknown type and does not count, while
    // sprKitBad does count in spite of its two bad lines.
    ASSERT_EQ(res.GetResourceTotal(), 9);

    // Each bad line is reported once, with its line number, and skipped.
    const std::vector<std::string> msgs = res.GetScriptMessages();
    ASSERT_EQ(msgs.size(), 4u);
    EXPECT_NE(msgs[0].find(":20:"), std::string::npos) << msgs[0];
    EXPECT_NE(msgs[1].find(":22:"), std::string::npos) << msgs[1];
    EXPECT_NE(msgs[2].find(":23:"), std::string::npos) << msgs[2];
    EXPECT_NE(msgs[3].find(":38:"), std::string::npos) << msgs[3];

    struct GroupCase {
        int group;
        std::vector<std::string> names;
    };
    for (const GroupCase& g : {GroupCase{5, {"texKitTest", "sprKitTest", "aniKitTest"}},
                               GroupCase{6, {"sprKitPlain", "sprKitBad", "parKitTest"}},
                               GroupCase{7, {"fntKit", "strKit"}}, GroupCase{0, {"texForever"}}, GroupCase{99, {}}}) {
        // This must stop the test on failure, because the loop below relies on the count being
        // right. The names are expected in the order of the script within each group.
        ASSERT_EQ(res.GetResourceCount(g.group), int(g.names.size())) << "group " << g.group;
        for (size_t i = 0; i < g.names.size(); ++i) {
            EXPECT_STREQ(res.GetResourceName(g.group, int(i)), g.names[i].c_str());
            EXPECT_TRUE(res.LoadResource(g.group, int(i))) << g.names[i];
        }
        // One past the last index gives null and a negative index fails to load. For the empty
        // group 99 the first of these is index 0.
        EXPECT_EQ(res.GetResourceName(g.group, int(g.names.size())), nullptr);
        EXPECT_FALSE(res.LoadResource(g.group, -1));
    }
    EXPECT_TRUE(res.Precache(0));
    // Loading all the groups and precaching must add nothing to the messages gathered when the
    // script was read.
    EXPECT_EQ(res.GetScriptMessages().size(), 4u);

    // Names ignore case; the wrong type or an unknown name gives none.
    EXPECT_NE(res.GetSprite("SPRKITTEST"), nullptr);
    // Two spellings give the same pointer: callers share one object for a name instead of getting
    // a new one with each request.
    EXPECT_EQ(res.GetSprite("sprKitTest"), res.GetSprite("sprkittest"));
    EXPECT_EQ(res.GetFont("sprKitTest"), nullptr);
    EXPECT_EQ(res.GetSprite("nothing"), nullptr);
    EXPECT_EQ(res.GetTexture("thing"), 0u);
    EXPECT_NE(res.GetSprite("aniKitTest"), nullptr); // an animation is a sprite too
    EXPECT_EQ(res.GetAnimation("aniKitTest")->GetMode(), HGEANIM_PINGPONG | HGEANIM_LOOP);
    // The bad rect line was skipped: the sprite keeps its default size.
    EXPECT_FLOAT_EQ(res.GetSprite("sprKitBad")->GetWidth(), 0);

    hgeStringTable* st = res.GetStringTable("strKit");
    ASSERT_NE(st, nullptr);
    EXPECT_STREQ(st->GetString("KIT.hello"), "Hello, garden");
    // The bytes are Windows-1251, one byte for each letter, which is also what the fonts are asked
    // to draw.
    EXPECT_STREQ(st->GetString("kit.cyrillic"), "\xC6\xE5\xEB\xF2\xFB\xE9 \xF1\xE0\xE4");
    EXPECT_STREQ(st->GetString("kit.escaped"), "two\nlines");
}

// Blend and animation modes are words joined by '+', ' ' or '|', applied in
// order, or a plain number; a bad value is reported and the default kept.
TEST_F(KitRender, BlendAndModeWordsInTheScript)
{
    // When bad is set, want is the default that must remain and the script must have produced a
    // message for the value.
    struct FlagCase {
        const char* value;
        int want;
        bool bad;
    };
    // Words act from left to right and a later one can undo an earlier one:
    // "coloradd+zwrite+default" ends at the plain default, and "alphaadd alphablend" ends at
    // alphablend. One unknown word spoils the whole value, and a lone separator holds no word at
    // all, so both are reported. A number is accepted up to a limit: 5 passes, 8 does not.
    const FlagCase blends[] = {
        {"alphaadd+coloradd", BLEND_ALPHAADD | BLEND_COLORADD, false},
        {"COLORADD | zwrite", BLEND_DEFAULT_Z | BLEND_COLORADD, false},
        {"coloradd+zwrite+default", BLEND_DEFAULT, false},
        {"alphaadd alphablend", BLEND_ALPHABLEND, false},
        {"5", 5, false},
        {"8", BLEND_DEFAULT, true},
        {"alphablend+sparkle", BLEND_DEFAULT, true},
        {"+", BLEND_DEFAULT, true},
    };
    // The starting value is forward and looping, so "reverse+noloop" has to clear the loop to end
    // at plain reverse, and in "loop+noloop" the last word decides. An empty value is reported
    // like an unknown word.
    const FlagCase modes[] = {
        {"reverse+noloop", HGEANIM_REV, false},
        {"pingpong loop", HGEANIM_PINGPONG | HGEANIM_LOOP, false},
        {"Reverse|forward|loop", HGEANIM_FWD | HGEANIM_LOOP, false},
        {"loop+noloop", HGEANIM_FWD, false},
        {"3", 3, false},
        {"backwards", HGEANIM_FWD | HGEANIM_LOOP, true},
        {"", HGEANIM_FWD | HGEANIM_LOOP, true},
    };
    std::string script;
    size_t bad = 0;
    for (size_t i = 0; i < std::size(blends); ++i) {
        // The index in the name ties each resource to its row in the table, so the checks below
        // can find it again.
        script += "[Sprite sprBlend" + std::to_string(i) + "]\nrect = 0,0,4,4\nblend = " + blends[i].value + "\n";
        bad += blends[i].bad;
    }
    for (size_t i = 0; i < std::size(modes); ++i) {
        script += "[Animation aniMode" + std::to_string(i) + "]\nrect = 0,0,4,4\nmode = " + modes[i].value + "\n";
        bad += modes[i].bad;
    }
    hgeResourceManager res(WriteScript(script).c_str());
    for (size_t i = 0; i < std::size(blends); ++i) {
        hgeSprite* spr = res.GetSprite(("sprBlend" + std::to_string(i)).c_str());
        ASSERT_NE(spr, nullptr) << blends[i].value;
        EXPECT_EQ(spr->GetBlendMode(), blends[i].want) << blends[i].value;
    }
    for (size_t i = 0; i < std::size(modes); ++i) {
        hgeAnimation* anim = res.GetAnimation(("aniMode" + std::to_string(i)).c_str());
        ASSERT_NE(anim, nullptr) << modes[i].value;
        EXPECT_EQ(anim->GetMode(), modes[i].want) << modes[i].value;
    }
    // Three bad blends and two bad modes make five messages. Comparing the total also catches a
    // good value that was reported, or a bad one reported twice.
    EXPECT_EQ(res.GetScriptMessages().size(), bad);
}

TEST_F(KitRender, ResourceObjectsSurvivePurgeAndDrawAgain)
{
    hgeResourceManager res(WriteScript(kTestScript).c_str());
    hgeSprite* spr = res.GetSprite("sprKitTest");
    hgeAnimation* anim = res.GetAnimation("aniKitTest");
    ASSERT_NE(spr, nullptr);
    ASSERT_NE(anim, nullptr);
    hgeSprite copy(*spr); // a caller's own copy keeps the link too
    // The two handles are kept so that the test can ask the engine later whether these very
    // textures still exist: the width is 32 while one does and 0 once it is freed.
    HTEXTURE before = res.GetTexture("texKitTest");
    HTEXTURE forever = res.GetTexture("texForever");
    ASSERT_NE(before, 0u);
    EXPECT_EQ(Hge()->Texture_GetWidth(before), 32);

    // The cursor's body: the picture's pixel (4, 11) is leaf green.
    auto drawn = [&](hgeSprite* s) {
        // Drawn at (100, 100) with no hot spot set, the picture's pixel (4, 11) lands on (104,
        // 111). On a black screen the green test fails, so a sprite that draws nothing is noticed.
        Picture p = Draw([&] { s->Render(100, 100); });
        DWORD c = p.At(104, 111);
        return GETG(c) > 100 && GETG(c) > GETR(c);
    };
    EXPECT_TRUE(drawn(spr));

    // Group 5 holds the texture as well as the sprite and the animation made from it. The purge
    // takes the texture away but must leave the two objects at their addresses, since callers keep
    // pointers to them.
    res.Purge(5);
    EXPECT_EQ(Hge()->Texture_GetWidth(before), 0) << "purge must free the texture";
    res.Purge(0); // group 0 is never purged
    EXPECT_EQ(Hge()->Texture_GetWidth(forever), 32);

    EXPECT_EQ(res.GetSprite("sprKitTest"), spr);
    EXPECT_EQ(res.GetAnimation("aniKitTest"), anim);
    EXPECT_TRUE(drawn(spr)) << "the sprite must draw again after its texture's group was purged";
    // The texture came back with the previous drawing, so it is purged again to make the copy
    // bring it back by itself.
    res.Purge(5);
    EXPECT_TRUE(drawn(&copy));
    EXPECT_NE(res.GetTexture("texKitTest"), 0u);
    // The sprite from the manager must also reach a live texture, though it was the copy that drew
    // last.
    EXPECT_EQ(Hge()->Texture_GetWidth(spr->GetTexture()), 32);
}

TEST_F(KitRender, GameScriptLoadsCleanlyWithCursorAndFonts)
{
    hgeResourceManager res("data/verdigrove.res");
    // A message of any kind about the game's own script fails the test, with its text as the
    // explanation.
    for (const std::string& m : res.GetScriptMessages()) ADD_FAILURE() << m;
    hgeSprite* cursor = res.GetSprite("cursor");
    ASSERT_NE(cursor, nullptr);
    float hx, hy;
    // With the hot spot at (1, 1), Render(600, 400) puts the picture's top left corner at (599,
    // 399) and its pixel (1, 1) on the mouse point. The pixel checks at the end depend on this.
    cursor->GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, 1);
    EXPECT_FLOAT_EQ(hy, 1);
    bool found = false;
    for (int i = 0; i < res.GetResourceCount(0); ++i) found = found || std::string(res.GetResourceName(0, i)) == "cursor";
    EXPECT_TRUE(found) << "the cursor belongs to group 0, which is never purged";

    // Every resource the script names loads (groups in use are small numbers).
    int counted = 0;
    // The loop reaches groups 0 to 99. A resource in a group outside that range would not be
    // loaded here, and the comparison of counted with the total reveals it.
    for (int g = 0; g < 100; ++g)
        for (int i = 0; i < res.GetResourceCount(g); ++i, ++counted)
            EXPECT_TRUE(res.LoadResource(g, i)) << res.GetResourceName(g, i) << " of group " << g;
    EXPECT_EQ(counted, res.GetResourceTotal());
    // Sounds and music come through the engine's loaders.
    EXPECT_NE(res.GetEffect("soundSound.defaultButtonOver"), 0u);
    EXPECT_NE(res.GetStream("streamMusicTitle"), 0u);
    // The name exists but belongs to a stream, so asking for it as an effect gives 0.
    EXPECT_EQ(res.GetEffect("streamMusicTitle"), 0u);

    // The cursor's tip lies on the mouse point; above and left of it nothing.
    Picture p = Draw([&] { cursor->Render(600, 400); });
    // Either of two pixels will do, with a low threshold, because the very tip may be faint. The
    // empty boxes that follow use a threshold of 2, so even a weak edge above or left of the mouse
    // point fails.
    EXPECT_TRUE(p.Ink(601, 401, 8) || p.Ink(602, 402, 8));
    EXPECT_TRUE(InkBox(p, 0, 0, kW, 400, 2).Empty());
    EXPECT_TRUE(InkBox(p, 0, 0, 600, kH, 2).Empty());
    Box b = InkBox(p, 0, 0, kW, kH, 2);
    EXPECT_LE(b.x2, 600 + 31);
    EXPECT_LE(b.y2, 400 + 31);
}

TEST_F(KitRender, EveryDataFontDrawsLatinAndCyrillicInItsBox)
{
    hgeResourceManager res("data/verdigrove.res");
    const char* const fonts[] = {"defaultFont", "trajan_pro_21_bold", "goudy24", "book_antiqua_12_num", "french_script_37"};
    const char* const text = "Verdigrove 42 \xC6\xE5\xEB\xF2\xFB\xE9 \xF1\xE0\xE4"; // "... Желтый сад"
    for (const char* name : fonts) {
        SCOPED_TRACE(name);
        hgeFont* font = res.GetFont(name);
        ASSERT_NE(font, nullptr);
        // The string holds bytes above 0x7F, which are negative where char is signed. They go to
        // GetSprite as they are and are cast only for the message.
        for (const char* c = text; *c; ++c) {
            hgeSprite* g = font->GetSprite(*c);
            ASSERT_NE(g, nullptr) << "no glyph for byte " << int((unsigned char)*c);
            // A space must have a glyph too, but its picture may have no width.
            if (*c != ' ') {
                EXPECT_GT(g->GetWidth(), 0);
            }
        }
        const float w = font->GetStringWidth(text);
        const float h = font->GetHeight();
        EXPECT_GT(w, 60);
        font->SetColor(0xFFFFFFFF);
        Picture p = Draw([&] { font->Render(50, 50, HGETEXT_LEFT, text); });
        Box ink = InkBox(p, 0, 0, kW, kH);
        ASSERT_FALSE(ink.Empty());
        // Inside the text's box (a few pixels of slack for overhanging glyphs)...
        EXPECT_GE(ink.x1, 50 - 4);
        EXPECT_LE(ink.x2, int(50 + w + 4));
        EXPECT_GE(ink.y1, 50);
        EXPECT_LE(ink.y2, int(50 + h + 1));
        // ...and spread over most of it.
        EXPECT_GT(ink.x2 - ink.x1, int(w * 0.85f));
        EXPECT_GT(ink.y2 - ink.y1, int(h * 0.4f));
        // The Cyrillic half is drawn too: ink right of the Latin part.
        const float latin = font->GetStringWidth("Verdigrove 42 ");
        // The search starts two pixels after the measured width of the Latin part, its trailing
        // space included, so an overhanging Latin letter is not taken for Cyrillic.
        EXPECT_FALSE(InkBox(p, int(50 + latin + 2), 50, int(50 + w), int(50 + h)).Empty());
    }
}

class KitFont : public KitRender {
protected:
    // The base set-up comes first because loading the font and drawing with it need the running
    // engine. Each test gets a font of its own, so scale, proportion and tracking set in one do
    // not reach the next. If the font fails to load, the test body is not run.
    void SetUp() override
    {
        KitRender::SetUp();
        font = std::make_unique<hgeFont>("data/fonts/DejaVuSans.ttf", 20);
        ASSERT_TRUE(font->IsLoaded());
        font->SetColor(0xFFFFFFFF);
    }
    std::unique_ptr<hgeFont> font;
};

TEST_F(KitFont, StringWidthFollowsScaleProportionAndTracking)
{
    const float w = font->GetStringWidth("Hello");
    EXPECT_GT(w, 30);
    EXPECT_FLOAT_EQ(font->GetStringWidth("Hello\nHi"), w); // the widest line
    EXPECT_FLOAT_EQ(font->GetStringWidth("Hi\nHello"), w);
    // With false, the longer second line does not count, so the result falls below the width of
    // "Hello".
    EXPECT_LT(font->GetStringWidth("Hi\nHello", false), w);
    EXPECT_FLOAT_EQ(font->GetStringWidth(""), 0);

    font->SetScale(2);
    EXPECT_NEAR(font->GetStringWidth("Hello"), 2 * w, 1e-3);
    font->SetProportion(0.5f);
    // Scale 2 and proportion 0.5 multiply to 1, which brings the width back to the unscaled one.
    EXPECT_NEAR(font->GetStringWidth("Hello"), w, 1e-3);
    font->SetScale(1);
    font->SetProportion(1);
    font->SetTracking(3);
    // Five letters have four gaps, so tracking of 3 adds 12; nothing is added after the last
    // letter.
    EXPECT_NEAR(font->GetStringWidth("Hello"), w + 4 * 3, 1e-3); // between the five letters

    // Each letter advances pre + width + post.
    float sum = 0;
    // Tracking is still 3 here, yet the sum must equal the width without it: the three measures
    // belong to the glyph alone.
    for (char c : std::string("Hello")) sum += font->GetPreWidth(c) + font->GetSprite(c)->GetWidth() + font->GetPostWidth(c);
    EXPECT_NEAR(sum, w, 1e-3);

    // The caret is a thin bar of the line's height, drawn where the edit box
    // puts it: right after the text.
    hgeSprite* caret = font->GetSprite('\x80');
    ASSERT_NE(caret, nullptr);
    EXPECT_LE(caret->GetWidth(), 3);
    EXPECT_FLOAT_EQ(font->GetStringWidth("\x80"), caret->GetWidth());
    // The tracking is taken off again so that w, measured without it, is where the drawn text
    // ends.
    font->SetTracking(0);
    Picture p = Draw([&] {
        font->Render(100, 100, HGETEXT_LEFT, "Hello");
        font->Render(100 + w, 100, HGETEXT_LEFT, "\x80");
    });
    // The search begins at the end of the text, so the letters of "Hello" stay out of the box and
    // what is found is the caret.
    Box bar = InkBox(p, int(100 + w), 0, kW, kH);
    ASSERT_FALSE(bar.Empty());
    // Text is placed on whole pixels, so the caret's first column is 100 + w rounded to the
    // nearest one.
    EXPECT_EQ(bar.x1, int(100 + w + 0.5f));
    EXPECT_LE(bar.x2 - bar.x1, 2);
    EXPECT_GE(bar.y1, 100);
    EXPECT_LE(bar.y1, 102);
    EXPECT_LE(bar.y2, int(100 + font->GetHeight()));
    EXPECT_GE(bar.y2, int(100 + font->GetHeight()) - 3);
}

// A font given a mark draws it for 0x80 in place of the caret: from a font
// of its own (the dingbats' floral heart), or from the main font; a mark no
// font has leaves the caret.
TEST_F(KitFont, MarkTakesThePlaceOfTheCaret)
{
    struct Case {
        const char* name;
        unsigned mark;
        const char* markFile;
        bool drawn;
    };
    // The last two cases are different kinds of failure. No font has 0x10FFF0. The main font does
    // have 0x2767, as the second case shows, but when a mark file is named and lacks the mark, the
    // main font is not tried and the caret stays.
    const Case cases[] = {
        {"dingbat of its own font", 0xA7, "data/fonts/D050000L.otf", true},
        {"from the main font", 0x2767, nullptr, true},
        {"missing everywhere", 0x10FFF0, nullptr, false},
        {"missing from its own font", 0x2767, "data/fonts/D050000L.otf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hgeFont marked("data/fonts/DejaVuSans.ttf", 20, false, nullptr, c.mark, c.markFile);
        ASSERT_TRUE(marked.IsLoaded());
        marked.SetColor(0xFFFFFFFF);
        hgeSprite* glyph = marked.GetSprite('\x80');
        ASSERT_NE(glyph, nullptr);
        if (!c.drawn) {
            // Width tells the two apart: the caret is at most 3 pixels wide, an ornament more than
            // 8. The drawing checks below are for ornaments, so this case ends here.
            EXPECT_LE(glyph->GetWidth(), 3) << "the caret bar";
            continue;
        }
        EXPECT_GT(glyph->GetWidth(), 8);
        Picture p = Draw([&] { marked.Render(100, 100, HGETEXT_LEFT, "\x80"); });
        Box ink = InkBox(p, 0, 0, kW, kH);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.x2 - ink.x1, 8) << "an ornament, not a bar";
        EXPECT_GE(ink.y2 - ink.y1, 6);
        // It stands on the line of the text: inside the line's height.
        EXPECT_GE(ink.y1, 100 - 2);
        EXPECT_LE(ink.y2, int(100 + marked.GetHeight()) + 2);
    }
}

TEST_F(KitFont, UnscaledTextLandsOnWholePixels)
{
    // Centred and boxed texts start half-way between pixels; drawn there as
    // they are, every stem would be smeared over two columns.
    Picture whole = Draw([&] { font->Render(101, 51, HGETEXT_LEFT, "Hill lamp"); });
    Picture half = Draw([&] { font->Render(100.5f, 50.5f, HGETEXT_LEFT, "Hill lamp"); });
    EXPECT_TRUE(whole.px == half.px);
    Picture low = Draw([&] { font->Render(101.3f, 50.8f, HGETEXT_LEFT, "Hill lamp"); });
    EXPECT_TRUE(whole.px == low.px);
    // The stem of an 'l' is fully inked, not two half-grey columns.
    Box b = InkBox(whole, 0, 0, kW, kH, 250);
    EXPECT_FALSE(b.Empty());
}

TEST_F(KitFont, ScaledTextDrawsAtItsMeasuredWidth)
{
    font->SetScale(2);
    font->SetTracking(2);
    // The width is measured after scale and tracking are set, so it includes both and can be
    // compared with the drawn ink directly.
    const float w = font->GetStringWidth("HHHH");
    Picture p = Draw([&] { font->Render(100, 100, HGETEXT_LEFT, "HHHH"); });
    Box b = InkBox(p, 0, 0, kW, kH);
    ASSERT_FALSE(b.Empty());
    // 'H' has small side bearings: the ink spans the measured width closely.
    EXPECT_NEAR(b.x2 + 1 - b.x1, w, 12);
    // A capital is roughly 0.7 of the line height, doubled here by the scale. The tolerance of
    // half a line height allows for the font's proportions but not for text left at scale 1.
    EXPECT_NEAR(b.y2 - b.y1, font->GetHeight() * 2 * 0.7f, font->GetHeight() * 0.5f);
}

TEST_F(KitFont, PrintfbWrapsGreedilyAndAligns)
{
    // The box is derived from the font's own measures and not from fixed pixels, so the wrapping
    // stays the same if the glyph widths change a little.
    const float wLine = font->GetStringWidth("aaa bbb");
    const float wLast = font->GetStringWidth("ccc");
    const float boxW = wLine + 2; // "aaa bbb" fits, "aaa bbb ccc" does not
    const float x = 100, y = 100, boxH = 200;
    const float hgt = font->GetHeight();

    struct Case {
        int align;
        float lastLeft;  // where the second line starts
        float lastRight; // where it ends
    };
    // The second line, "ccc", is the one checked, because it is much narrower than the box and its
    // place depends on the alignment. Centred, the free space of boxW - wLast is halved on each
    // side.
    const Case cases[] = {
        {HGETEXT_LEFT | HGETEXT_TOP, x, x + wLast},
        {HGETEXT_RIGHT | HGETEXT_TOP, x + boxW - wLast, x + boxW},
        {HGETEXT_CENTER | HGETEXT_TOP, x + (boxW - wLast) / 2, x + (boxW + wLast) / 2},
        {HGETEXT_CENTER | HGETEXT_TOP | 16, x + (boxW - wLast) / 2, x + (boxW + wLast) / 2}, // unknown bits ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Picture p = Draw([&] { font->printfb(x, y, boxW, boxH, c.align, "%s %s %s", "aaa", "bbb", "ccc"); });
        std::vector<Box> lines = Lines(p, 0, 0, kW, kH);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[1].x1, c.lastLeft, 4);
        EXPECT_NEAR(lines[1].x2 + 1, c.lastRight, 4);
        // The first line must be as wide as "aaa bbb", which shows that a line takes as many words
        // as fit before it breaks.
        EXPECT_NEAR(lines[0].x2 + 1 - lines[0].x1, wLine, 5);
        EXPECT_GE(lines[0].y1, int(y));
        EXPECT_LT(lines[0].y1, int(y + hgt / 2));
    }

    // Vertical placement of the two-line block (height: one line step plus one line).
    const float block = hgt + hgt;
    struct VCase {
        int align;
        float top;
    };
    for (const VCase& v : {VCase{HGETEXT_BOTTOM, y + boxH - block}, VCase{HGETEXT_MIDDLE, y + (boxH - block) / 2}}) {
        SCOPED_TRACE(v.align);
        Picture p = Draw([&] { font->printfb(x, y, boxW, boxH, v.align, "aaa bbb ccc"); });
        std::vector<Box> lines = Lines(p, 0, 0, kW, kH);
        ASSERT_EQ(lines.size(), 2u);
        // x-height letters: their ink starts below the line's top and ends above its bottom.
        EXPECT_GT(lines[0].y1, int(v.top));
        EXPECT_LT(lines[0].y1, int(v.top + hgt * 0.6f));
        EXPECT_LE(lines[1].y2, int(v.top + block));
    }

    // "\n" breaks a line even when the box is wide; a word wider than the box stands alone.
    Picture p = Draw([&] { font->printfb(x, y, 600, boxH, HGETEXT_LEFT, "aaa\nbbb"); });
    EXPECT_EQ(Lines(p, 0, 0, kW, kH).size(), 2u);
    // The box is 5 pixels wide, less than the long word. That word is not split into letters, and
    // "b" goes to the second line, so there are two lines and not nine.
    p = Draw([&] { font->printfb(x, y, 5, boxH, HGETEXT_LEFT, "aaaaaaaa b"); });
    EXPECT_EQ(Lines(p, 0, 0, kW, kH).size(), 2u);
}

TEST_F(KitFont, AKeptTextIsWrappedAgainOnlyWhenItsTextBoxOrMeasuresChange)
{
    // The two extra pixels keep "aaa bbb" on one line in spite of rounding, while "ccc" has to go
    // to the next.
    const float boxW = font->GetStringWidth("aaa bbb") + 2;
    hgeWrappedText kept;
    const std::vector<std::string> two{"aaa bbb", "ccc"};
    for (int frame = 0; frame < 5; frame++)
        EXPECT_EQ(kept.Lines(*font, "aaa bbb ccc", boxW), two);
    EXPECT_EQ(kept.Wraps(), 1) << "five frames of the same text, one wrap";

    // Each change wraps once more, and the lines are what the font makes of
    // it then, as printfb would draw them.
    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* text;
        float w;
    };
    const std::unique_ptr<hgeFont> other = std::make_unique<hgeFont>("data/fonts/DejaVuSans.ttf", 20);
    // The last change swaps this pointer through its captured reference, so it must be read anew
    // in each round of the loop.
    const hgeFont* used = font.get();
    // The changes build on one another: the scale of 2 is still set when the proportion changes,
    // and so on. From the third entry on, text and box stay the same, so just the font or its
    // measures can cause the new wrap. The other font has the same file and size but still its
    // initial scale, proportion and tracking.
    const Change changes[] = {
        {"another text", [] {}, "aaa bbb", boxW},
        {"a narrower box", [] {}, "aaa bbb", boxW / 2},
        {"a larger scale", [&] { font->SetScale(2); }, "aaa bbb", boxW / 2},
        {"another proportion", [&] { font->SetProportion(0.5f); }, "aaa bbb", boxW / 2},
        {"more tracking", [&] { font->SetTracking(30); }, "aaa bbb", boxW / 2},
        {"another font", [&] { used = other.get(); }, "aaa bbb", boxW / 2},
    };
    int wraps = 1;
    for (const Change& c : changes) {
        c.apply();
        // The expected lines come straight from the font, which does not touch the kept text's
        // count. They are worked out after the change is applied, since the measures matter.
        const std::vector<std::string> want = used->WrapLines(c.text, c.w);
        EXPECT_EQ(kept.Lines(*used, c.text, c.w), want) << c.what;
        // The second call with the same arguments must return the same lines without wrapping
        // again; the count below grows by one for the two calls together.
        EXPECT_EQ(kept.Lines(*used, c.text, c.w), want) << c.what;
        EXPECT_EQ(kept.Wraps(), ++wraps) << c.what;
    }
}

TEST_F(KitFont, AtlasSurvivesALostDevice)
{
    // The font is already loaded at this point, so its glyph pictures have to be there again after
    // the loss. Ink of the full measured width shows that no letter went missing.
    Hge()->Gfx_SimulateDeviceLoss();
    Picture p = Draw([&] { font->Render(100, 100, HGETEXT_LEFT, "Garden"); });
    Box b = InkBox(p, 0, 0, kW, kH);
    ASSERT_FALSE(b.Empty());
    EXPECT_NEAR(b.x2 + 1 - b.x1, font->GetStringWidth("Garden"), 5);
}

TEST_F(KitFont, RenderAlignsEachLineOnX)
{
    const float w = font->GetStringWidth("mmmm");
    // For right alignment x is the end of the text and not its start. Both lines must end at 400,
    // the short one too, so each line is shifted by its own width and not by that of the widest.
    Picture p = Draw([&] { font->Render(400, 100, HGETEXT_RIGHT, "mmmm\nm"); });
    std::vector<Box> lines = Lines(p, 0, 0, kW, kH);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x2 + 1, 400, 3);
    EXPECT_NEAR(lines[1].x2 + 1, 400, 3);
    EXPECT_NEAR(lines[0].x1, 400 - w, 3);
    p = Draw([&] { font->printf(400, 100, HGETEXT_CENTER, "%s", "mmmm"); });
    Box b = InkBox(p, 0, 0, kW, kH);
    // The middle of the ink is the mean of its first column and the column after its last, hence
    // the + 1.
    EXPECT_NEAR((b.x1 + b.x2 + 1) / 2.0f, 400, 2);
}

TEST_F(KitRender, AccentedLettersStandOnTheCommonBaseline)
{
    // Capitals with marks (Ё, Й) and tall signs reach above the font's
    // ascent; they must keep the baseline of plain letters and their marks
    // must not be cut. The Cyrillic of the script font comes from its
    // fallback, whose baseline must match too.
    hgeResourceManager res("data/verdigrove.res");
    const char* const fonts[] = {"defaultFont", "trajan_pro_21_bold", "goudy24", "book_antiqua_12_num", "french_script_37"};
    for (const char* name : fonts) {
        SCOPED_TRACE(name);
        hgeFont* font = res.GetFont(name);
        ASSERT_NE(font, nullptr);
        font->SetColor(0xFFFFFFFF);
        auto ink = [&](const char* text) {
            Picture p = Draw([&] { font->Render(100, 100, HGETEXT_LEFT, text); });
            // The high threshold leaves out the faint smoothed edges, which would shift the
            // measured baseline by a pixel.
            return InkBox(p, 0, 0, kW, kH, 100);
        };
        const Box plain = ink("\xC5"), yo = ink("\xA8"), short_i = ink("\xC9"); // Е, Ё, Й
        ASSERT_FALSE(plain.Empty());
        EXPECT_EQ(yo.y2, plain.y2) << "Ё sits on Е's baseline";
        EXPECT_NEAR(short_i.y2, plain.y2, 1) << "Й sits on Е's baseline"; // italic serifs may dip a pixel
        EXPECT_LE(yo.y1, plain.y1 - 2) << "Ё keeps its marks above the Е";
        // The two letters look alike but come from different parts of the font, or from its
        // fallback, so a difference at the bottom would mean differing baselines.
        EXPECT_NEAR(ink("\xEE").y2, ink("o").y2, 1) << "Cyrillic о sits on Latin o's baseline";
        // Glyph sprites share one height and hot spot, so a letter drawn on
        // its own (the wave texts) lines up like the font's own lines.
        float hx1, hy1, hx2, hy2;
        hgeSprite* e = font->GetSprite('\xC5');
        e->GetHotSpot(&hx1, &hy1);
        font->GetSprite('\xA8')->GetHotSpot(&hx2, &hy2);
        EXPECT_EQ(hy1, hy2);
        EXPECT_EQ(e->GetHeight(), font->GetSprite('\xA8')->GetHeight());
        // The shared glyph height may exceed the line height, because it has to make room for the
        // marks above the capitals.
        EXPECT_GE(e->GetHeight(), font->GetHeight());
        // The font adds the space before a letter when it draws a line. A sprite drawn by itself
        // does not have it, so the caller adds GetPreWidth to x; y stays the same because the hot
        // spot already accounts for the baseline.
        Picture alone = Draw([&] { e->Render(100 + font->GetPreWidth('\xC5'), 100); });
        EXPECT_EQ(InkBox(alone, 0, 0, kW, kH, 100).y2, plain.y2);
    }
}

TEST_F(KitRender, SpritesDrawTheirTextureRectangles)
{
    HTEXTURE tex = Quadrants();
    ASSERT_NE(tex, 0u);
    hgeSprite quad(tex, 0, 0, 8, 8);
    auto near = [](DWORD got, DWORD want) { return ColorNear(got, want, 24, true); };

    struct Check {
        int x, y;
        DWORD col;
    };
    // Each case gets its own copy of the sprite to change and draw, then names points and the
    // colours expected there. The points lie away from the quadrants' borders, where filtering
    // mixes colours; black points lie outside the drawing.
    struct Case {
        const char* name;
        std::function<void(hgeSprite&)> draw;
        std::vector<Check> checks;
    };
    // Worked through for the hot spot case: 8 pixels at scale 10 make 80, and the hot spot at 4
    // moves the start back by 40, so the sprite covers 260 to 340. Then (280, 280) is in the red
    // quadrant and 255 is outside. In the repeating case a 16 pixel wide area at scale 5 covers
    // 100 to 180, and x = 150 is texture column 10, which wraps to column 2 and is red again.
    const Case cases[] = {
        {"stretched", [](hgeSprite& s) { s.RenderStretch(100, 100, 180, 180); },
         {{120, 120, 0xFFFF0000}, {160, 120, 0xFF00FF00}, {120, 160, 0xFF0000FF}, {160, 160, 0xFFFFFFFF}, {190, 120, 0xFF000000}}},
        {"hot spot and scale", [](hgeSprite& s) { s.SetHotSpot(4, 4); s.RenderEx(300, 300, 0, 10); },
         {{280, 280, 0xFFFF0000}, {320, 320, 0xFFFFFFFF}, {300 - 45, 300, 0xFF000000}}},
        {"vertical scale of its own", [](hgeSprite& s) { s.RenderEx(300, 300, 0, 10, 2); },
         {{320, 304, 0xFFFF0000}, {360, 312, 0xFFFFFFFF}, {320, 296, 0xFF000000}, {320, 318, 0xFF000000}}},
        {"turned a quarter clockwise", [](hgeSprite& s) { s.SetHotSpot(4, 4); s.RenderEx(300, 300, 3.14159265f / 2, 10); },
         {{320, 280, 0xFFFF0000}, {280, 280, 0xFF0000FF}, {320, 320, 0xFF00FF00}}},
        {"a negative horizontal scale mirrors about the hot spot (mirrored pictures)",
         [](hgeSprite& s) { s.RenderEx(300, 300, 0, -10, 10); },
         {{290, 310, 0xFFFF0000}, {230, 310, 0xFF00FF00}, {290, 370, 0xFF0000FF}, {310, 310, 0xFF000000}}},
        {"flipped", [](hgeSprite& s) { s.SetFlip(true, false); s.RenderStretch(100, 100, 180, 180); },
         {{120, 120, 0xFF00FF00}, {160, 160, 0xFF0000FF}}},
        {"four corners", [](hgeSprite& s) { s.Render4V(500, 100, 580, 100, 580, 180, 500, 180); },
         {{520, 120, 0xFFFF0000}, {560, 160, 0xFFFFFFFF}}},
        {"tinted", [](hgeSprite& s) { s.SetColor(0xFF808080); s.RenderStretch(100, 100, 180, 180); },
         {{160, 160, 0xFF808080}, {120, 120, 0xFF800000}}},
        {"a texture area stretched over the sprite's own size stays through a texture change",
         [](hgeSprite& s) { s.SetTextureRect(4, 0, 4, 4, false); s.SetTexture(s.GetTexture()); s.RenderStretch(100, 100, 180, 180); },
         {{110, 110, 0xFF00FF00}, {170, 170, 0xFF00FF00}, {110, 170, 0xFF00FF00}}},
        {"a rectangle beyond the texture repeats it", [](hgeSprite& s) { s.SetTextureRect(0, 0, 16, 8); s.RenderEx(100, 100, 0, 5); },
         {{110, 110, 0xFFFF0000}, {130, 110, 0xFF00FF00}, {150, 110, 0xFFFF0000}, {170, 110, 0xFF00FF00},
          {150, 130, 0xFF0000FF}, {170, 130, 0xFFFFFFFF}, {185, 110, 0xFF000000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy keeps the hot spot, flip, tint and texture area set by one case away from the
        // next.
        hgeSprite s(quad);
        Picture p = Draw([&] { c.draw(s); });
        for (const Check& k : c.checks)
            EXPECT_TRUE(near(p.At(k.x, k.y), k.col)) << "at " << k.x << "," << k.y << ": " << ColorText(p.At(k.x, k.y));
    }

    // Untextured sprites are plain coloured quads (the fader, the dim layer).
    hgeSprite plain(0, 0, 0, 40, 30);
    plain.SetColor(0xFFFF0000);
    plain.SetHotSpot(20, 15);
    hgeRect box;
    plain.GetBoundingBox(200, 200, &box);
    // The hot spot (20, 15) puts the left edge at 200 - 20 = 180 and the bottom at 200 + 15 = 215.
    // The bounding box gives edges, while the ink box gives the last inked pixels, so the values
    // below are 219 and 214.
    EXPECT_FLOAT_EQ(box.x1, 180);
    EXPECT_FLOAT_EQ(box.y2, 215);
    Picture p = Draw([&] { plain.Render(200, 200); });
    Box ink = InkBox(p, 0, 0, kW, kH);
    EXPECT_EQ(ink.x1, 180);
    EXPECT_EQ(ink.y1, 185);
    EXPECT_EQ(ink.x2, 219);
    EXPECT_EQ(ink.y2, 214);
    EXPECT_TRUE(near(p.At(200, 200), 0xFFFF0000));
    // The test made this texture, and the sprites using it do not take it over, so it is freed
    // here once the drawing is done.
    Hge()->Texture_Free(tex);
}

TEST_F(KitRender, AnimationFramesLieAcrossThenDownTheTexture)
{
    HTEXTURE tex = engine->MakeTexture(64, 32, std::vector<DWORD>(64 * 32, 0xFFFFFFFF));
    ASSERT_NE(tex, 0u);
    struct Case {
        float x0;
        int frame;
        float x, y;
    };
    // The texture is 64 wide and a frame 16, so a row starting at 0 holds four frames and frame 4
    // begins the second row. Starting at 32 it holds two, and the next row returns to 32, not to
    // 0. Frame -1 counts from the end: of six frames it is frame 5, in the third row and second
    // column, at (48, 32). That lies below the texture, but here just the rectangle is worked out
    // and nothing is drawn.
    for (const Case& c : {Case{0, 3, 48, 0}, Case{0, 4, 0, 16}, Case{0, 5, 16, 16}, Case{32, 1, 48, 0}, Case{32, 2, 32, 16},
                          Case{32, -1, 48, 32}}) {
        hgeAnimation a(tex, 4, 10, c.x0, 0, 16, 16);
        // The animation is built with four frames, so it needs six before frames 4 and 5 can be
        // chosen.
        a.SetFrames(6);
        a.SetFrame(c.frame);
        float x, y, w, h;
        a.GetTextureRect(&x, &y, &w, &h);
        EXPECT_FLOAT_EQ(x, c.x) << c.x0 << " frame " << c.frame;
        EXPECT_FLOAT_EQ(y, c.y) << c.x0 << " frame " << c.frame;
    }
    Hge()->Texture_Free(tex);
}

// The settings leave nothing to chance: the smallest and largest life and speed are equal and the
// spread is 0, so the tests can work out counts and places exactly.
class KitParticles : public KitRender {
protected:
    void SetUp() override
    {
        KitRender::SetUp();
        dot.SetColor(0xFF00FF00);
        dot.SetHotSpot(2, 2);
        // The settings hold the sprite's address and not a copy, so dot must live as long as the
        // particle systems made from them. Being a member of the fixture, it outlives the systems
        // local to a test.
        info.sprite = &dot;
        info.nEmission = 200;
        // A negative lifetime keeps the system emitting until it is stopped.
        info.fLifetime = -1;
        info.fParticleLifeMin = info.fParticleLifeMax = 0.5f;
        info.fDirection = 0; // up
        info.fSpread = 0;
        info.fSpeedMin = info.fSpeedMax = 100;
        info.fSizeStart = info.fSizeEnd = 1;
        info.colColorStart = hgeColorRGB(1, 1, 1, 1);
        info.colColorEnd = hgeColorRGB(1, 1, 1, 0);
    }
    hgeSprite dot{0, 0, 0, 4, 4};
    hgeParticleSystemInfo info;
};

TEST_F(KitParticles, EmitMoveAndDie)
{
    hgeParticleSystem ps(&info);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
    ps.FireAt(400, 300);
    for (int i = 0; i < 3; ++i) ps.Update(0.1f);
    const int alive = ps.GetParticlesAlive();
    // 200 particles a second give 20 in each update of 0.1 s, so 60 after three. None has reached
    // its life of 0.5 s yet, and the margin of two allows for rounding in the emission.
    EXPECT_GE(alive, 58);
    EXPECT_LE(alive, 60);
    float minY = 1e9f;
    for (int i = 0; i < alive; ++i) {
        const hgeParticle* p = ps.GetParticle(i);
        EXPECT_NEAR(p->vecLocation.x, 400, 1e-3);
        EXPECT_LE(p->vecLocation.y, 300 + 1e-3);
        if (p->vecLocation.y < minY) minY = p->vecLocation.y;
    }
    // Particles born in the first update start moving with the second, so the oldest has flown for
    // 0.2 s at speed 100: 20 pixels, up to y = 280.
    EXPECT_NEAR(minY, 300 - 100 * 0.2f, 1.0f); // the oldest flew up for two updates
    EXPECT_EQ(ps.GetParticle(alive), nullptr);

    // Stopped, the live ones finish their lives and no new ones come.
    ps.Stop();
    // The oldest particles reach about 0.5 s here while the youngest are at 0.3 s, so some are
    // still alive. The second step takes the youngest to 0.6 s, past the end of their lives.
    ps.Update(0.3f);
    EXPECT_GT(ps.GetParticlesAlive(), 0);
    ps.Update(0.3f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);

    // Stop with kill empties it at once.
    ps.Fire();
    ps.Update(0.1f);
    EXPECT_GT(ps.GetParticlesAlive(), 0);
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);

    // Moving with the particles drags them along.
    ps.FireAt(100, 100);
    ps.Update(0.1f);
    // With true as the last argument the live particles move by the same 50 pixels as the system.
    // They fly straight up, so x is exactly 150 and only y depends on time.
    ps.MoveTo(150, 100, true);
    EXPECT_NEAR(ps.GetParticle(0)->vecLocation.x, 150, 1e-3);
}

TEST_F(KitParticles, LifetimeLimitAndEndlessOverride)
{
    info.fLifetime = 0.25f;
    hgeParticleSystem ps(&info);
    ps.FireAt(0, 0);
    // Three updates make 0.3 s, which is past the lifetime of 0.25 s.
    for (int i = 0; i < 3; ++i) ps.Update(0.1f);
    EXPECT_FALSE(ps.IsEmitting());

    // A lifetime of -1 set after firing (the factory's life_time) runs without end.
    hgeParticleSystem endless(&info);
    endless.FireAt(0, 0);
    // The change is made in the system's own settings after firing, so the system must look at
    // them in each update instead of fixing the end of its run when fired. Thirty updates make 3
    // s, twelve times the original lifetime.
    endless.info.fLifetime = -1;
    for (int i = 0; i < 30; ++i) endless.Update(0.1f);
    EXPECT_TRUE(endless.IsEmitting());

    // One update now asks for 10000 particles; the surplus is dropped and the count stops at the
    // limit.
    info.nEmission = 100000;
    hgeParticleSystem full(&info);
    full.FireAt(0, 0);
    full.Update(0.1f);
    EXPECT_EQ(full.GetParticlesAlive(), MAX_PARTICLES);
}

TEST_F(KitParticles, StartRedBelowZeroTakesTheSpritesColour)
{
    info.colColorStart = hgeColorRGB(-1, 0, 0, 1);
    // At speed 0 the particles stay at (400, 300), which makes the drawn position below
    // predictable.
    info.fSpeedMin = info.fSpeedMax = 0;
    hgeParticleSystem ps(&info);
    ps.FireAt(400, 300);
    ps.Update(0.1f);
    ASSERT_GT(ps.GetParticlesAlive(), 0);
    const hgeParticle* p = ps.GetParticle(0);
    // The sprite is opaque green, so the particle starts as 0, 1, 0 although the settings give 0
    // for green. After a single update the particle is new and has not begun to fade.
    EXPECT_FLOAT_EQ(p->colColor.r, 0);
    EXPECT_FLOAT_EQ(p->colColor.g, 1);
    EXPECT_FLOAT_EQ(p->colColor.b, 0);
    EXPECT_FLOAT_EQ(p->colColor.a, 1);

    // Drawn with the sprite at the particle, scaled and offset; the sprite's own colour comes back.
    ps.SetScale(0.5f);
    ps.Transpose(10, 20);
    Picture pic = Draw([&] { ps.Render(); });
    // The scale applies before the offset: 400 * 0.5 + 10 = 210 and 300 * 0.5 + 20 = 170.
    DWORD c = pic.At(210, 170);
    EXPECT_TRUE(ColorNear(c, 0xFF00FF00, 40, true)) << ColorText(c);
    EXPECT_TRUE(InkBox(pic, 0, 0, kW, 160).Empty());
    // Drawing tints the shared sprite for each particle, so its colour has to be put back, or
    // whatever draws with the sprite next would take on the last particle's tint.
    EXPECT_EQ(dot.GetColor(), 0xFF00FF00u);
}

TEST_F(KitRender, ParticlePresetFromTheScript)
{
    hgeResourceManager res(WriteScript(kTestScript).c_str());
    hgeParticleSystem* preset = res.GetParticleSystem("parKitTest");
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->info.sprite, res.GetSprite("sprKitPlain"));
    EXPECT_EQ(preset->info.nEmission, 50);
    EXPECT_NEAR(preset->info.fDirection, 3.14159265f / 2, 1e-5); // degrees in the script
    // The manager's object serves as a pattern: the caller copies it and fires the copy, so
    // several effects can run from one preset without disturbing each other.
    hgeParticleSystem own(*preset);
    own.FireAt(10, 10);
    own.Update(0.1f);
    ASSERT_GT(own.GetParticlesAlive(), 0);
    // The script's start colour has an alpha of 0, yet the particle is opaque: with a negative red
    // the alpha is taken from the sprite as well.
    EXPECT_EQ(own.GetParticle(0)->colColor.GetHWColor(), 0xFF00FF00u); // the sprite's colour
    EXPECT_EQ(preset->GetParticlesAlive(), 0); // the preset itself never runs
}

} // namespace
