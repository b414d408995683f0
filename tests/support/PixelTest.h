// A fixture for pixel tests on the real engine, headless: one engine and one
// 800 x 600 render target per test suite (game.paq attached), a call that
// draws into the target on black and reads it back, and the ink measures the
// render tests check the pictures with. Test suites derive from PixelTest.
#pragma once

#include "HeadlessEngine.h"
#include "hge.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pixeltest {

const int kW = 800, kH = 600;

// A read-back of the whole target, row by row.
struct Picture {
    std::vector<DWORD> px;
    DWORD At(int x, int y) const { return (x < 0 || y < 0 || x >= kW || y >= kH) ? 0 : px[size_t(y) * kW + size_t(x)]; }
    // Text and shapes are drawn light on black.
    bool Ink(int x, int y, DWORD threshold = 80) const
    {
        DWORD c = At(x, y);
        return GETR(c) > threshold || GETG(c) > threshold || GETB(c) > threshold;
    }
};

struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1; // inclusive ink bounds
    bool Empty() const { return x2 < 0; }
    float CentreX() const { return (x1 + x2 + 1) / 2.0f; }
};

// The bounds of the ink within x0..x1, y0..y1 (ends excluded).
Box InkBox(const Picture& p, int x0 = 0, int y0 = 0, int x1 = kW, int y1 = kH, DWORD threshold = 80);

class PixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_TRUE(engine->Ok()) << "the headless engine did not start"; }

    // Clears the target to black, runs draw in a scene on it and reads it back.
    Picture Draw(const std::function<void()>& draw);

    static HeadlessEngine* engine;
    static HTARGET target;
};

} // namespace pixeltest
