// The ARGB drawing surface the picture generators paint on: pixels row by
// row, shapes given by signed distances (negative inside) filled with soft
// (anti-aliased) edges, plus the colour and distance helpers they share.
// Each generator owns its canvases; the pixels go to DataGenContext::WritePNG
// or WriteJPEG as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int _w, int _h, uint32_t fill = 0) : w(_w), h(_h), px(size_t(_w) * size_t(_h), fill) {}

    // Blends colour c over the pixel with coverage a (0..1); pixels outside are left alone.
    void Blend(int x, int y, uint32_t c, float a);
    // Fills the shape given by sdf with a colour that may depend on the
    // position, within the box x0..x1, y0..y1 (a negative x1 or y1 means the
    // canvas' edge); the box is cut to the canvas.
    void Shape(const std::function<float(float, float)>& sdf, const std::function<uint32_t(float, float)>& col,
               int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
    // Shape in one colour.
    void Fill(const std::function<float(float, float)>& sdf, uint32_t c, int x0 = 0, int y0 = 0, int x1 = -1,
              int y1 = -1);
    // A soft round glow: colour c with alpha falling from the centre.
    void Glow(float cx, float cy, float r, uint32_t c, float strength);
};

// Each of the four channels from a to b; t is held to 0..1.
uint32_t Lerp(uint32_t a, uint32_t b, float t);

// The signed distance to a circle.
float Circle(float x, float y, float cx, float cy, float r);
