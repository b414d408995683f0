// The frame-time figures of the end-of-run report and the level benchmark.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/FrameTimes.h"

TEST(FrameTimes, MeanAndNearestRankPercentiles) {
    struct Case {
        std::vector<double> times;
        double p, mean, percentile;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; i--) hundred.push_back(i); // in no order the figures rely on
    const Case cases[] = {
        {{}, 99, 0, 0},                 // no frames: nothing to report, no division by zero
        {{2.5}, 99, 2.5, 2.5},          // one frame is every percentile
        {{1, 3}, 50, 2, 1},             // half the frames do not exceed the first
        {{1, 3}, 51, 2, 3},
        {hundred, 99, 50.5, 99},        // the 99th of 100 frames
        {hundred, 100, 50.5, 100},      // the slowest
        {hundred, 0, 50.5, 1},          // below range: the fastest
        {hundred, 250, 50.5, 100},      // above range: the slowest
        {{4, 4, 4, 40}, 99, 13, 40},    // one slow frame in four shows at the 99th
    };
    for (const Case& c : cases) {
        CFrameTimes t;
        for (double v : c.times) t.Add(v);
        EXPECT_EQ(t.Count(), c.times.size());
        EXPECT_DOUBLE_EQ(t.Mean(), c.mean) << c.times.size() << " frames";
        EXPECT_DOUBLE_EQ(t.Percentile(c.p), c.percentile) << c.times.size() << " frames, p " << c.p;
    }
    CFrameTimes t;
    t.Add(5);
    t.Clear();
    EXPECT_EQ(t.Count(), 0u);
    EXPECT_EQ(t.Mean(), 0);
}

TEST(FrameTimes, AnHourLongRunKeepsABoundedEvenSpreadOfItsFrames) {
    // Four hours at 60 frames a second; one frame in a hundred, scattered,
    // is slow.
    const size_t n = 4 * 3600 * 60;
    CFrameTimes t;
    double sum = 0;
    for (size_t i = 0; i < n; i++) {
        const uint32_t h = uint32_t(i) * 2654435761u;
        const double ms = (h >> 8) % 100 == 0 ? 40.0 : 1.0 + double((h >> 16) % 10) / 10;
        sum += ms;
        t.Add(ms);
    }
    EXPECT_EQ(t.Count(), n);
    EXPECT_LE(t.Kept(), CFrameTimes::kMaxKept);
    EXPECT_GE(t.Kept(), CFrameTimes::kMaxKept / 2);
    EXPECT_NEAR(t.Mean(), sum / double(n), 1e-9);
    // The slow hundredth is where the 99th percentile of the whole run is.
    EXPECT_LT(t.Percentile(98), 2.0);
    EXPECT_DOUBLE_EQ(t.Percentile(99.5), 40.0);
    t.Clear();
    EXPECT_EQ(t.Kept(), 0u);
    t.Add(3);
    EXPECT_DOUBLE_EQ(t.Percentile(50), 3.0);
}

TEST(FrameTimes, ThreadCpuClockAdvancesWithWork) {
    const double start = ThreadCpuMs();
    volatile double x = 0;
    for (int i = 0; i < 5000000; i++) x = x + 1e-9 * i;
    EXPECT_GT(ThreadCpuMs(), start);
}
