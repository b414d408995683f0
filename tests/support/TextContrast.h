// The contrast of a text against its backing, measured on a picture as a
// reader sees it: the pixels of a box split into the two tones they gather
// in (Otsu's threshold on their luminance), the fewer of them the text; the
// contrast ratio (the WCAG one, 1 to 21) of the text's core, the quarter of
// its pixels furthest from the backing, against the backing's middle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace textcontrast {

struct Result {
    double ratio = 1;            // (lighter + 0.05) / (darker + 0.05)
    double textL = 0, backL = 0; // relative luminances, 0..1
    size_t textPixels = 0;       // how many pixels the text took
};

// px: w x h pixels 0xAARRGGBB (the alpha is not read), row by row; the box
// x0..x1, y0..y1 with the ends excluded.
Result Measure(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1);

// The pixels of a PNG of w x h; false when it cannot be read.
bool LoadPng(const std::string& path, std::vector<uint32_t>* px, int* w, int* h);

} // namespace textcontrast
