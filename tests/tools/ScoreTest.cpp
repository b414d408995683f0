// The music's scores: what a score text turns into (notes, chords played by
// patterns, phrases moved, drums), the mistakes it is refused for with the
// line named, and the rendering: the same score gives the same bytes, what
// sounds past the end of a loop is heard at its start, and the two channels
// stay in phase whatever the reverb and the chorus.
#include "Score.h"
#include "OggWriter.h"
#include "ScoreRenderer.h"
#include "StereoPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A score of two instruments and one section around the given lines.
std::string Score(const std::string& body, const std::string& form = "form s", int bars = 2) {
    return "tempo 120\nbar 4\nhuman 0 0\ninst lead 73\ninst harp 46 oct 1\ninst kit drums\n" + body +
           "\nsection s bars " + std::to_string(bars) + "\n" + form + "\n";
}

std::vector<int> Keys(const CScore& s, int channel) {
    std::vector<int> keys;
    for (const CScoreNote& n : s.Notes())
        if (n.channel == channel) keys.push_back(n.key);
    return keys;
}

} // namespace

TEST(Score, NotesChordsPatternsAndPhrasesBecomeTheirKeys) {
    CScore s;
    const std::string text = "tempo 120\nbar 4\nhuman 0 0\n"
                             "inst lead 73 vel 90\ninst harp 46\ninst kit drums\n"
                             "phrase up | c4/4 d4 e4 f#4 |\n"
                             "pattern arp step 1 base c3 : 1 2 3 4\n"
                             "pattern pad step 4 base e3 close : [1 2 3]\n"
                             "drums beat step 1 : kick x.x. | hat .xXx\n"
                             "section a bars 2\n"
                             "  chords | C | Am/E G7 |\n"
                             "  lead $up $up+12\n"
                             "  harp arp\n"
                             "section b bars 1\n"
                             "  chords | F |\n"
                             "  lead | [c5 e5]/4 - bb4/8 r/8 !40 b4/4 |\n"
                             "  harp pad\n"
                             "  kit beat\n"
                             "form a b\n";
    ASSERT_TRUE(s.Parse(text, "t")) << s.Error();
    EXPECT_DOUBLE_EQ(s.Length(), 6.0) << "three bars of four quarter notes at 120";
    // lead: the phrase, then up an octave; then a chord held, a flat, a rest.
    EXPECT_EQ(Keys(s, 0), (std::vector<int>{60, 62, 64, 66, 72, 74, 76, 78, 72, 76, 70, 71}));
    // harp: C from C3 (48), then A minor from A3 (its bass E aside) and G7
    // from G3, each tone counted up from its root; then F folded into the
    // octave above E3.
    const std::vector<int> harp = Keys(s, 1);
    ASSERT_EQ(harp.size(), 11u);
    EXPECT_EQ(std::vector<int>(harp.begin(), harp.begin() + 8), (std::vector<int>{48, 52, 55, 60, 57, 60, 62, 65}));
    std::vector<int> pad(harp.begin() + 8, harp.end());
    std::sort(pad.begin(), pad.end());
    EXPECT_EQ(pad, (std::vector<int>{53, 57, 60})) << "F A C within E3..E4";
    // kit on channel 10 (9 counting from 0): kick, hat, kick and hat (accent), hat.
    EXPECT_EQ(Keys(s, 9), (std::vector<int>{36, 42, 36, 42, 42}));

    // Timing and velocities of the second section's lead.
    std::vector<CScoreNote> lead;
    for (const CScoreNote& n : s.Notes())
        if (n.channel == 0 && n.time >= 4.0) lead.push_back(n);
    ASSERT_EQ(lead.size(), 4u);
    EXPECT_DOUBLE_EQ(lead[0].time, 4.0);
    EXPECT_NEAR(lead[0].length, 1.0 * 0.95, 1e-9) << "a quarter held for another, at the legato";
    EXPECT_DOUBLE_EQ(lead[2].time, 6.0 - 1.0);
    EXPECT_EQ(lead[2].velocity, 90);
    EXPECT_EQ(lead[3].velocity, 40);
    EXPECT_DOUBLE_EQ(lead[3].time, 5.5);
}

TEST(Score, MistakesAreRefusedWithTheirLine) {
    struct Case {
        std::string body; // lines after the instruments; a section s of 2 bars follows
        std::string form;
        std::string says;
    };
    const Case cases[] = {
        {"section t bars 1\n  lead | c4/4 d4 e4 | f4/4 |", "form t", "not on a bar"},
        {"section t bars 1\n  lead c4/1 d4/4", "form t", "past the section"},
        {"section t bars 1\n  lead | c4/3 |", "form t", "duration"},
        {"section t bars 1\n  lead | h4/4 |", "form t", "no note"},
        {"section t bars 1\n  flute | c4/1 |", "form t", "no instrument 'flute'"},
        {"section t bars 1\n  lead $nothing", "form t", "no phrase"},
        {"phrase p | $p |\nsection t bars 1\n  lead $p", "form t", "uses itself"},
        {"pattern p : 1 2\nsection t bars 2\n  chords | C |\n  harp p", "form t", "chords name 1 bars"},
        {"pattern p : 1 2\nsection t bars 1\n  chords | Cxyz |\n  harp p", "form t", "unknown kind"},
        {"pattern p : 1 2\nsection t bars 1\n  harp p", "form t", "without chords"},
        {"drums d : kick x.\nsection t bars 1\n  harp d", "form t", "no drum kit"},
        {"drums d : bell x.", "form s", "no drum"},
        {"inst lead 12", "form s", "new NAME"},
        {"inst horn 200", "form s", "0..127"},
        {"", "form nowhere", "no section 'nowhere'"},
        {"tempo 1000", "form s", "tempo"},
    };
    for (const Case& c : cases) {
        CScore s;
        EXPECT_FALSE(s.Parse(Score(c.body, c.form), "bad")) << c.body;
        EXPECT_NE(s.Error().find(c.says), std::string::npos) << c.body << "\n  said: " << s.Error();
        EXPECT_EQ(s.Error().rfind("bad:", 0), 0u) << s.Error();
    }
    // The line is the one of the fault.
    CScore s;
    EXPECT_FALSE(
        s.Parse("tempo 100\ninst a 1\nsection s bars 1\n  a | c4/1 |\n  a | c4/4 c4/2 c4/4 c4/4 |\nform s\n", "x"));
    EXPECT_EQ(s.Error().rfind("x:5:", 0), 0u) << s.Error();
}

TEST(Score, TheLoopEndsWhereItStartsAndRendersTheSame) {
    // A held chord across the end of a two-bar loop, and a "#" that is a sharp.
    const std::string text = "tempo 120\nbar 4\ninst pad 48 legato 2.0\ninst pluck 46 # a comment\n"
                             "section s bars 2\n"
                             "  pad | r/1 | r/2 [c4 e4 g4]/2 |\n"
                             "  pluck | r/2 f#4/4 r/4 | r/1 |\n"
                             "form s\n";
    CScore score;
    ASSERT_TRUE(score.Parse(text, "loop")) << score.Error();
    CScoreRenderer renderer;
    std::vector<float> a, b;
    ASSERT_TRUE(renderer.Render(score, VG_SOUNDFONT, a)) << renderer.Error();
    ASSERT_TRUE(renderer.Render(score, VG_SOUNDFONT, b));
    ASSERT_EQ(a.size(), size_t(4 * CScoreRenderer::kRate * 2)) << "exactly the score's four seconds";
    EXPECT_EQ(a, b) << "the same score, the same samples";
    std::vector<uint8_t> oggA, oggB;
    ASSERT_TRUE(OggVorbis_Encode(a.data(), a.size() / 2, 2, CScoreRenderer::kRate, 0.1f, oggA));
    ASSERT_TRUE(OggVorbis_Encode(b.data(), b.size() / 2, 2, CScoreRenderer::kRate, 0.1f, oggB));
    EXPECT_EQ(oggA, oggB) << "the same samples, the same file";

    // The chord struck at 3 s rings on into the loop's start: the first
    // tenth of a second is far from silent, and it meets the end smoothly.
    auto rms = [&](size_t from, size_t to) {
        double s = 0;
        for (size_t i = from * 2; i < to * 2; ++i) s += double(a[i]) * a[i];
        return std::sqrt(s / double((to - from) * 2));
    };
    const size_t n = a.size() / 2, tenth = CScoreRenderer::kRate / 10;
    EXPECT_GT(rms(0, tenth), 0.3 * rms(n - tenth, n));
    EXPECT_LT(std::fabs(a[0] - a[(n - 1) * 2]), 0.05f);
    float peak = 0;
    for (float v : a) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
}

TEST(Score, WrapTailLaysTheTailOverTheStart) {
    // Three frames of loop and a tail of four: the tail wraps round twice.
    std::vector<float> s = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60, 7, 70};
    Music_WrapTail(s, 3);
    EXPECT_EQ(s, (std::vector<float>{1 + 4 + 7, 10 + 40 + 70, 2 + 5, 20 + 50, 3 + 6, 30 + 60}));
}

namespace {

// How alike the two channels of interleaved frames are and the dB a mono
// mix loses.
struct Phase {
    double correlation, monoLossDb;
};

Phase PhaseOf(const std::vector<float>& stereo) {
    Stereo s;
    s.AddInterleaved(stereo);
    return {s.Correlation(), s.MonoLossDb()};
}

} // namespace

TEST(Score, TheChannelsStayInPhaseWhateverTheReverbAndChorus) {
    const struct {
        const char* what;
        const char* head; // reverb and instrument
    } cases[] = {
        {"the widest, fullest reverb", "reverb 0.95 0.3 1.0 1.0\ninst pad 48 rev 127\n"},
        {"a pad whose sound brings its own chorus", "reverb 0.9 0.25 1.0 0.8\ninst pad 94 rev 95\n"},
        {"the chorus turned full up", "reverb 0.6 0.4 0.8 0.6\ninst pad 73 rev 60 cho 127\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScore score;
        ASSERT_TRUE(score.Parse(std::string("tempo 120\nbar 4\n") + c.head +
                                    "section s bars 2\n  pad | [c4 e4 g4]/1 | [a3 c4 f4]/1 |\nform s\n",
                                "phase"))
            << score.Error();
        CScoreRenderer renderer;
        std::vector<float> stereo;
        ASSERT_TRUE(renderer.Render(score, VG_SOUNDFONT, stereo)) << renderer.Error();
        const Phase p = PhaseOf(stereo);
        EXPECT_GE(p.correlation, 0.0);
        EXPECT_LE(p.monoLossDb, 3.0);
    }
}

TEST(Score, AnEffectIsAddedNoWiderThanTwoUnrelatedChannels) {
    // Effect frames of middle m and side s: L = m + s, R = m - s.
    const struct {
        const char* what;
        double mid, side; // of the effect
        double keptSide;  // of the side added
    } cases[] = {
        {"narrower than unrelated: as it is", 1.0, 0.5, 0.5},
        {"as wide as unrelated: as it is", 1.0, 1.0, 1.0},
        {"wider: the side down to the middle", 1.0, 6.0, 1.0},
        {"only side: nothing heard in mono, nothing added", 0.0, 2.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> left = {0.5f, 0.5f, 0.5f, 0.5f}, right = left, effectLeft, effectRight;
        for (int i = 0; i < 4; ++i) {
            const double sign = i % 2 ? -1 : 1; // a sound that swings, not a constant
            effectLeft.push_back(static_cast<float>(sign * (c.mid + c.side)));
            effectRight.push_back(static_cast<float>(sign * (c.mid - c.side)));
        }
        Music_AddNarrowed(left, right, effectLeft, effectRight);
        for (size_t i = 0; i < 4; ++i) {
            const double sign = i % 2 ? -1 : 1;
            EXPECT_NEAR(left[i], 0.5 + sign * (c.mid + c.keptSide), 1e-5) << i;
            EXPECT_NEAR(right[i], 0.5 + sign * (c.mid - c.keptSide), 1e-5) << i;
        }
    }
}
