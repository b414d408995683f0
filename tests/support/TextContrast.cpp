/*
 * Estimates how well text stands out from its backing in a picture, without knowing either colour.
 * Measure turns a rectangle into luminances, splits them into a dark and a light group, takes the
 * smaller as the text and compares the medians of both. LoadPng supplies pixels in the packed ARGB
 * form that Measure reads.
 */
#include "TextContrast.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace textcontrast {

namespace {

// Undoes the sRGB curve for the lowest byte only, so Luminance can pass shifted pixels without
// masking; alpha plays no part.
double Linear(uint32_t c) {
    const double v = double(c & 0xFF) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t p) { return 0.2126 * Linear(p >> 16) + 0.7152 * Linear(p >> 8) + 0.0722 * Linear(p); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    // A partial sort is enough, done on a copy. For an even count the upper middle is taken: 3 for
    // {1, 2, 3, 4}.
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace

Result Measure(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1) {
    Result r;
    std::vector<double> lum;
    const int h = w > 0 ? int(px.size() / size_t(w)) : 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); y++)
        for (int x = std::max(0, x0); x < std::min(w, x1); x++)
            lum.push_back(Luminance(px[size_t(y) * size_t(w) + size_t(x)]));
    if (lum.size() < 2) return r;
    // Otsu's threshold over 256 bins of the luminance.
    const int kBins = 256;
    std::vector<double> hist(kBins, 0);
    // A luminance of 1 would land in bin 256, so it is held to 255.
    for (double l : lum) hist[size_t(std::min(kBins - 1, int(l * kBins)))] += 1;
    double total = double(lum.size()), sumAll = 0;
    for (int i = 0; i < kBins; i++) sumAll += i * hist[size_t(i)];
    double wB = 0, sumB = 0, best = -1;
    int split = 0;
    for (int i = 0; i < kBins; i++) {
        wB += hist[size_t(i)];
        // With one side empty a mean would divide by zero. Skipping the sum loses nothing: the bin
        // is empty, or no split remains.
        if (wB == 0 || wB == total) continue;
        sumB += i * hist[size_t(i)];
        const double mB = sumB / wB, mF = (sumAll - sumB) / (total - wB);
        const double between = wB * (total - wB) * (mB - mF) * (mB - mF);
        // Equal splits keep the first: with pixels only in bins 10 and 200, split is 10.
        if (between > best) {
            best = between;
            split = i;
        }
    }
    std::vector<double> dark, light;
    for (double l : lum) (int(l * kBins) <= split ? dark : light).push_back(l);
    const bool textDark = dark.size() < light.size();
    std::vector<double>& text = textDark ? dark : light;
    const std::vector<double>& back = textDark ? light : dark;
    // An even area, all in one bin, ends here with one group empty.
    if (text.empty() || back.empty()) return r;
    // The text's core: its quarter furthest from the backing.
    std::sort(text.begin(), text.end());
    if (!textDark) std::reverse(text.begin(), text.end());
    // At least one pixel stays: 40 text pixels leave 10, 3 leave 1. This drops the blended edges,
    // which would lower the contrast.
    text.erase(text.begin() + std::ptrdiff_t(std::max<size_t>(1, text.size() / 4)), text.end());
    r.textL = Median(text);
    r.backL = Median(back);
    // Counts the whole text group, not just the core left above.
    r.textPixels = lum.size() - back.size();
    // Black on white gives 1.05 / 0.05 = 21, equal colours 1.
    r.ratio = (std::max(r.textL, r.backL) + 0.05) / (std::min(r.textL, r.backL) + 0.05);
    return r;
}

bool LoadPng(const std::string& path, std::vector<uint32_t>* px, int* w, int* h) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    *w = s->w;
    *h = s->h;
    px->resize(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; y++) {
        // Rows are found by pitch, since a surface may pad them beyond w pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, px->begin() + std::ptrdiff_t(y) * s->w);
    }
    SDL_FreeSurface(s);
    return true;
}

} // namespace textcontrast
