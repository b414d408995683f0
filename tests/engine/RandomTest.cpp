// The engine's generator must repeat exactly on every machine: crossings,
// plant shapes, names and icons are all drawn from it.
#include "Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Tests the generator by comparing draws with fixed values, with a second generator given the same
// seed, and with the bounds asked for. Draw takes raw values in order and moves the caller's
// generator on, so a test seeds again before it compares the same stretch. Apart from the clock
// seeds at the end, the seeds are fixed and every run sees the same draws. The clock sequence is
// static, so the last test sets it back to 0.
std::vector<uint32_t> Draw(CRandom& r, int n)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(r.Next());
    return out;
}

} // namespace

TEST(Random, GoldenSequenceForSeedOne)
{
    CRandom r;
    r.Seed(1);
    const std::vector<uint32_t> golden = {0x54352d7fu, 0x6ac20236u, 0x0768dd4cu, 0x75560a43u, 0x4065d452u, 0x99b2e260u};
    EXPECT_EQ(Draw(r, 6), golden);
}

TEST(Random, ReseedingRepeatsIncludingNegativeSeeds)
{
    CRandom r;
    for (int seed : {1, 6, -1, INT_MIN, 123456789}) {
        r.Seed(seed);
        const auto first = Draw(r, 20);
        r.Next();
        r.Seed(seed);
        EXPECT_EQ(Draw(r, 20), first) << "seed " << seed;
    }
    // A fixed value for -1 pins how a negative seed becomes the starting state, which the repeat
    // check above cannot show.
    r.Seed(-1);
    EXPECT_EQ(r.Next(), 0x64c7a822u);
    r.Seed(1);
    const auto one = Draw(r, 4);
    r.Seed(2);
    EXPECT_NE(Draw(r, 4), one);
}

TEST(Random, IntIncludesBothBoundsAndSwaps)
{
    CRandom r;
    r.Seed(1);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 200; ++i) {
        const int v = r.Int(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        sawMin |= v == -2;
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);

    EXPECT_EQ(r.Int(7, 7), 7);
    EXPECT_EQ(r.Int(INT_MIN, INT_MIN), INT_MIN);

    for (int i = 0; i < 100; ++i) {
        const int v = r.Int(10, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 10);
    }

    // The same draws as the documented mapping min + next % (max - min + 1).
    CRandom a, b;
    // With equal seeds the two stay in step only if Int takes exactly one raw draw per call. A raw
    // 13 would give 1 + 13 % 6 = 2.
    a.Seed(9);
    b.Seed(9);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(a.Int(1, 6), 1 + static_cast<int>(b.Next() % 6));
}

TEST(Random, FullRangeIntIsTheRawDrawShifted)
{
    CRandom a, b;
    a.Seed(3);
    b.Seed(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        const int v = a.Int(INT_MIN, INT_MAX);
        // Here max - min + 1 is 2^32, which wraps to 0 in 32 bits and cannot serve as a modulus.
        // The sum is made in 64 bits because a raw draw can exceed INT_MAX.
        ASSERT_EQ(static_cast<int64_t>(v), static_cast<int64_t>(INT_MIN) + static_cast<int64_t>(b.Next()));
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(Random, FloatStaysInHalfOpenRange)
{
    CRandom r;
    r.Seed(5);
    // Each starts at the opposite end, so the draws pull them apart.
    float lo = 2.0f, hi = 1.0f;
    for (int i = 0; i < 2000; ++i) {
        const float v = r.Float(1.0f, 2.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LT(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1.01f);
    EXPECT_GT(hi, 1.99f);
    for (int i = 0; i < 200; ++i) {
        const float v = r.Float(-5.0f, -4.0f);
        ASSERT_GE(v, -5.0f);
        ASSERT_LT(v, -4.0f);
    }
    EXPECT_EQ(r.Float(3.0f, 3.0f), 3.0f);
}

// The level bot replays a run's clock seeds: with a clock sequence set, the
// seeds "from the clock" of every generator come from it, repeat with the
// same sequence seed, differ with another, and 0 gives the clock back.
TEST(Random, ClockSequenceReplacesTheClockAndRepeats)
{
    // Setting the sequence restarts it, so a gets its first seed and b its second.
    auto clockSeeded = [](uint32_t sequence) {
        CRandom::SetClockSequence(sequence);
        CRandom a, b;
        a.Seed(0);
        b.Seed(0);
        std::vector<uint32_t> out = Draw(a, 3);
        for (uint32_t v : Draw(b, 3))
            out.push_back(v);
        return out;
    };
    const auto first = clockSeeded(77);
    EXPECT_EQ(clockSeeded(77), first);
    EXPECT_NE(clockSeeded(78), first);
    const auto again = clockSeeded(77);
    EXPECT_NE(std::vector<uint32_t>(again.begin(), again.begin() + 3),
              std::vector<uint32_t>(again.begin() + 3, again.end()))
        << "two generators seeded one after the other get different seeds";
    CRandom::SetClockSequence(0);
    CRandom c;
    c.Seed(0);
    EXPECT_NE(Draw(c, 3), std::vector<uint32_t>(first.begin(), first.begin() + 3)) << "the clock again";
}
