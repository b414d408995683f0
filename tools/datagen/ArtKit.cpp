/*
 * Draws four-frame buttons, a framed panel and small tool pictures into a canvas, and mixes lists
 * of tones into sound files. Shapes are distance functions, negative inside and positive outside:
 * Fill paints them in one colour, Shape in a colour worked out per point, and the absolute value
 * less a half width turns an edge into a line. Paint goes on from back to front, so the order of
 * the calls decides what stays visible. Nothing is kept between calls: pictures build up in the
 * caller's canvas, and the two writing functions hand finished pixels or samples to the
 * DataGenContext and return its answer.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artkit {

const char* const kSerif = "data/fonts/P052-Bold.otf";
const char* const kSans = "data/fonts/DejaVuSans.ttf";
const char* const kScript = "data/fonts/DancingScript-Regular.otf";

// Signed distance to a rectangle with corners of radius r: the point is clamped to the rectangle
// shrunk by r, and r is taken off the distance left. For x 0..100 and r 10, a point at x 105
// halfway down clamps to 90 and gives 15 - 10 = 5. Everywhere within the shrunk core the result is
// a flat -r, not the true depth. Both sides must be at least 2r long, or the bounds given to clamp
// cross.
float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return std::hypot(x - cx, y - cy) - r;
}

// Distance from a point to the segment a-b, so callers subtract half the stroke width to get a
// line with round ends. t is the projection onto the segment, held to 0..1 so that points beyond
// an end measure to that end: for (0,0)-(10,0) the point (13,4) has t 1.3, cut to 1, and distance
// 5. The ends must differ, as the squared length is the divisor.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - ax - vx * t, py - ay - vy * t);
}

// Repeatable noise from 0 to 1, both included: the same x and y give the same value. The
// arithmetic is unsigned so that negative coordinates and overflow wrap in a defined way; the low
// 16 bits of the mix become the result.
float Hash(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

void LabelButton(Canvas& cv, TextRenderer& tr, int x0, int y0i, int w, int h, const char* label, int size) {
    const uint32_t top[4] = {0xFF5E9E78, 0xFF7DC497, 0xFF3F7A58, 0xFF8C948F};
    const uint32_t bottom[4] = {0xFF2F684B, 0xFF468A63, 0xFF2A5A40, 0xFF6D7570};
    const uint32_t ink[4] = {0xFFF7F3DF, 0xFFFFFFF4, 0xFFE4E9D6, 0xFFCFCFCF};
    for (int f = 0; f < 4; ++f) {
        // One row is left free between frames: with h 30 they start 0, 31, 62 and 93 rows below
        // y0i.
        int iy = y0i + f * (h + 1);
        float y0 = float(iy), fx0 = float(x0), fw = float(w), fh = float(h);
        // The cap keeps the radius within half the height of the outermost shape, which is inset
        // by 1; the inner shapes lose at least as much radius as inset, so they fit too.
        float r = std::min(12.0f, fh / 2 - 1);
        cv.Fill([&](float x, float y) { return RoundRect(x, y, fx0 + 1, y0 + 1, fx0 + fw - 1, y0 + fh - 1, r); },
                0xFF1D3A2C, x0, iy, x0 + w, iy + h);
        cv.Shape([&](float x, float y) { return RoundRect(x, y, fx0 + 3, y0 + 3, fx0 + fw - 3, y0 + fh - 3, r - 2); },
                 [&](float, float y) { return Lerp(top[f], bottom[f], (y - y0) / fh); }, x0, iy, x0 + w, iy + h);
        cv.Fill([&](float x, float y) {
                    // A hairline one pixel wide along the edge. The radius must stay above 0.5,
                    // because the flat core of RoundRect is -r and would otherwise count as part
                    // of the line and fill the whole face; hence the minimum of 1.
                    return std::fabs(RoundRect(x, y, fx0 + 6, y0 + 6, fx0 + fw - 6, y0 + fh - 6, std::max(1.0f, r - 5))) - 0.5f;
                },
                0x50F7F3DF, x0, iy, x0 + w, iy + h);
        // The label gets a canvas of its own, the size of one frame, so long text is cut at the
        // frame and cannot run into the next one.
        Canvas text(w, h);
        float press = f == 2 ? 1.0f : 0.0f;
        tr.Draw(text, kSerif, size, label, float(w) / 2 + press, float(h) / 2 + press, ink[f], 0x90102018);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t p = text.px[size_t(y) * size_t(w) + size_t(x)];
                // The text's alpha is passed on as the blend amount while the colour itself is
                // made opaque, so it counts once: 0x80F7F3DF becomes 0xFFF7F3DF at 128/255, about
                // 0.5.
                cv.Blend(x0 + x, iy + y, p | 0xFF000000, float(p >> 24) / 255.0f);
            }
    }
}

// Like LabelButton, but the strip starts at the canvas's top row and font, size and colours come
// from the style, with one rim colour for all four frames. The corner radii are fixed at 10 and 8,
// so w and h must be at least 22.
void DrawButton(Canvas& cv, TextRenderer& text, int x0, int w, int h, const char* label, const ButtonStyle& st) {
    for (int f = 0; f < 4; ++f) {
        float y0 = float(f * (h + 1)), fx0 = float(x0), fw = float(w), fh = float(h);
        int iy0 = int(y0);
        cv.Fill([&](float x, float y) { return RoundRect(x, y, fx0 + 1, y0 + 1, fx0 + fw - 1, y0 + fh - 1, 10); }, st.rim,
                x0, iy0, x0 + w, iy0 + h);
        cv.Shape([&](float x, float y) { return RoundRect(x, y, fx0 + 3, y0 + 3, fx0 + fw - 3, y0 + fh - 3, 8); },
                 [&](float, float y) { return Lerp(st.top[f], st.bottom[f], (y - y0) / fh); }, x0, iy0, x0 + w, iy0 + h);
        Canvas lab(w, h);
        float press = f == 2 ? 1.0f : 0.0f;
        text.Draw(lab, st.font, st.size, label, float(w) / 2 + press, float(h) / 2 + press, st.ink[f]);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t p = lab.px[size_t(y) * size_t(w) + size_t(x)];
                cv.Blend(x0 + x, iy0 + y, p | 0xFF000000, float(p >> 24) / 255.0f);
            }
    }
}

// Round buttons in a strip s wide and 4s + 3 high. The glyph is called last, on top of the face,
// with the centre and outer radius of the frame; it draws straight into the shared canvas and has
// to keep within that radius itself.
void IconButton(Canvas& cv, int x0, int y0, int s, void (*glyph)(Canvas&, float, float, float)) {
    const uint32_t rim[4] = {0xFF1D3A2C, 0xFF27503C, 0xFF15301F, 0xFF505650};
    const uint32_t top[4] = {0xFF6FAE86, 0xFF8ED3A6, 0xFF4A8563, 0xFF98A09A};
    const uint32_t bottom[4] = {0xFF2F684B, 0xFF468A63, 0xFF2A5A40, 0xFF6D7570};
    for (int f = 0; f < 4; ++f) {
        float cx = float(x0) + float(s) / 2, cy = float(y0 + f * (s + 1)) + float(s) / 2, r = float(s) / 2 - 1;
        int bx = x0, by = y0 + f * (s + 1);
        cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy, r); }, rim[f], bx, by, bx + s, by + s);
        cv.Shape([&](float x, float y) { return Circle(x, y, cx, cy, r - 2.5f); },
                 [&](float, float y) { return Lerp(top[f], bottom[f], (y - cy + r) / (2 * r)); }, bx, by, bx + s, by + s);
        glyph(cv, cx + (f == 2 ? 1.0f : 0.0f), cy + (f == 2 ? 1.0f : 0.0f), r);
    }
}

// The radius of half the height makes the ends half circles, so w must not be less than h. The
// glyph is given h / 2 here, one more than IconButton gives for the same size: 16 against 15 at 32
// pixels.
void IconButtonWide(Canvas& cv, int x0, int y0, int w, int h, void (*glyph)(Canvas&, float, float, float)) {
    const uint32_t rim[4] = {0xFF1D3A2C, 0xFF27503C, 0xFF15301F, 0xFF505650};
    const uint32_t top[4] = {0xFF6FAE86, 0xFF8ED3A6, 0xFF4A8563, 0xFF98A09A};
    const uint32_t bottom[4] = {0xFF2F684B, 0xFF468A63, 0xFF2A5A40, 0xFF6D7570};
    for (int f = 0; f < 4; ++f) {
        int by = y0 + f * (h + 1);
        float fx = float(x0), fy = float(by), fw = float(w), fh = float(h);
        cv.Fill([&](float x, float y) { return RoundRect(x, y, fx + 1, fy + 1, fx + fw - 1, fy + fh - 1, fh / 2 - 1); }, rim[f], x0, by, x0 + w, by + h);
        cv.Shape([&](float x, float y) { return RoundRect(x, y, fx + 3, fy + 3, fx + fw - 3, fy + fh - 3, fh / 2 - 3); },
                 [&](float, float y) { return Lerp(top[f], bottom[f], (y - fy) / fh); }, x0, by, x0 + w, by + h);
        glyph(cv, fx + fw / 2 + (f == 2 ? 1.0f : 0.0f), fy + fh / 2 + (f == 2 ? 1.0f : 0.0f), fh / 2);
    }
}

// Fills the whole canvas: a dark frame, a light sheet inset by 7 and a faint line inset by 12. The
// innermost corners need 12 + 8 pixels from each edge, so the canvas must be at least 40 by 40.
void Panel(Canvas& c) {
    float fw = float(c.w), fh = float(c.h);
    c.Shape([&](float x, float y) { return RoundRect(x, y, 1, 1, fw - 1, fh - 1, 16); },
            [&](float, float y) { return Lerp(0xFF2F5D48, 0xFF1E3F31, y / fh); });
    c.Shape([&](float x, float y) { return RoundRect(x, y, 7, 7, fw - 7, fh - 7, 11); },
            [&](float, float y) { return Lerp(0xFFF4F1E2, 0xFFE2E6CF, y / fh); });
    c.Fill([&](float x, float y) { return std::fabs(RoundRect(x, y, 12, 12, fw - 12, fh - 12, 8)) - 0.6f; }, 0x6056866C);
}

bool Write(const DataGenContext& ctx, const char* path, const Canvas& c) {
    return ctx.WritePNG(path, c.w, c.h, c.px.data());
}

} // namespace artkit

namespace artkit {

// Equal-tempered pitch counted from A at 440 Hz: 12 gives 880, -9 gives middle C at about 261.6.
double Semitone(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

// Tones are added together, so they may overlap and come in any order; whatever runs past total is
// cut off. Start times must not be negative, since they are turned into unsigned frame numbers.
bool WriteTones(const DataGenContext& ctx, const char* path, const std::vector<Tone>& tones, double total) {
    const int rate = 44100;
    size_t frames = size_t(total * rate);
    std::vector<double> mix(frames, 0.0);
    for (const Tone& n : tones) {
        size_t first = size_t(n.start * rate), count = size_t(n.length * rate);
        for (size_t i = 0; i < count && first + i < frames; i++) {
            double t = double(i) / rate;
            // A 5 ms rise and a 20 ms fall to zero prevent clicks at both ends, over a decay that
            // reaches e^-3, about 5%, at the end. In tones under 25 ms the two ramps overlap and
            // full level is never reached.
            double env = std::min(1.0, t / 0.005) * std::min(1.0, (n.length - t) / 0.02) * std::exp(-3.0 * t / n.length);
            mix[first + i] += n.gain * env * (std::sin(2 * 3.14159265358979 * n.freq * t) +
                                              0.25 * std::sin(4 * 3.14159265358979 * n.freq * t));
        }
    }
    std::vector<int16_t> out(frames);
    // The clamp keeps loud sums from wrapping round in 16 bits: a mix of 1.0 becomes 25600, and
    // from 1.25 upwards it stays at 32000.
    for (size_t i = 0; i < frames; i++) out[i] = int16_t(std::lround(std::clamp(mix[i] * 0.8, -1.0, 1.0) * 32000.0));
    return ctx.WriteWAV(path, out.data(), out.size(), rate, 1);
}

} // namespace artkit

namespace artkit {

// Paints one picture into the 48 by 48 cell whose top left corner is ox, oy, with coordinates
// taken from its centre. A kind outside 1 to 6 leaves the canvas as it was.
void ToolPicture(Canvas& cv, int ox, int oy, int kind) {
    float x0 = float(ox), y0 = float(oy), cx = x0 + 24, cy = y0 + 24;
    switch (kind) {
    case 1: // watering can
        cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - 14, cy - 6, cx + 8, cy + 14, 4); }, 0xFF4F90B8, ox,
                oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return Segment(x, y, cx + 6, cy + 4, cx + 20, cy - 10) - 2.5f; }, 0xFF4F90B8,
                ox, oy, ox + 48, oy + 48);
        // Adding 99 below cy - 6 pushes those points far outside the shape, which leaves only the
        // upper arc of the ring as the handle.
        cv.Fill(
            [&](float x, float y) { return std::fabs(Circle(x, y, cx - 3, cy - 8, 8)) - 2 + (y > cy - 6 ? 99 : 0); },
            0xFF2F6A90, ox, oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return Circle(x, y, cx + 20, cy - 11, 3.5f); }, 0xFF2F6A90, ox, oy, ox + 48,
                oy + 48);
        break;
    case 2: // spray
        cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - 7, cy - 6, cx + 7, cy + 18, 3); }, 0xFFD8C040, ox,
                oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - 4, cy - 14, cx + 4, cy - 6, 1); }, 0xFF605040, ox,
                oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return Segment(x, y, cx + 2, cy - 12, cx + 12, cy - 14) - 1.5f; }, 0xFF605040,
                ox, oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy + 6, 4); }, 0xFFC04030, ox, oy, ox + 48, oy + 48);
        break;
    case 3: // umbrella
        // The larger of two distances is the overlap of the shapes, here a disc and everything
        // above cy + 2: a dome with a flat lower edge.
        cv.Fill([&](float x, float y) { return std::max(Circle(x, y, cx, cy + 2, 18), y - (cy + 2)); }, 0xFFC04A6A, ox,
                oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return Segment(x, y, cx, cy - 16, cx, cy + 16) - 1.5f; }, 0xFF503028, ox, oy,
                ox + 48, oy + 48);
        // The lower half of a ring whose left side is at cx, where the shaft ends, so the two join
        // into a hook.
        cv.Fill([&](float x,
                    float y) { return std::fabs(Circle(x, y, cx + 4, cy + 16, 4)) - 1.5f + (y < cy + 16 ? 99 : 0); },
                0xFF503028, ox, oy, ox + 48, oy + 48);
        break;
    case 4: // book
        cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - 16, cy - 14, cx + 16, cy + 14, 3); }, 0xFF6A3A20,
                ox, oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - 13, cy - 11, cx + 13, cy + 11, 2); }, 0xFFF4EAD0,
                ox, oy, ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return Segment(x, y, cx, cy - 11, cx, cy + 11) - 0.8f; }, 0xFF6A3A20, ox, oy,
                ox + 48, oy + 48);
        cv.Fill([&](float x, float y) { return Circle(x, y, cx - 6, cy - 2, 3.5f); }, 0xFF5E9E78, ox, oy, ox + 48,
                oy + 48);
        break;
    case 5: // brush for pollen
        cv.Fill([&](float x, float y) { return Segment(x, y, cx - 12, cy + 16, cx + 6, cy - 6) - 2.5f; }, 0xFF8A5A30,
                ox, oy, ox + 48, oy + 48);
        cv.Fill(
            [&](float x, float y) {
                // The sine moves the edge between radius 6 and 10 in seven tufts. The factor must
                // be a whole number, or the outline would break where atan2 jumps from pi to -pi.
                return Circle(x, y, cx + 9, cy - 9, 8) + 2 * std::sin(std::atan2(y - cy + 9, x - cx - 9) * 7);
            },
            0xFFF2D36B, ox, oy, ox + 48, oy + 48);
        break;
    case 6: // shears
        // Each pass draws one blade and the ring at its lower end, mirrored by s. The blades cross
        // close to cy, where the pivot drawn after the loop covers them.
        for (float s : {-1.0f, 1.0f}) {
            cv.Fill([&](float x, float y) { return Segment(x, y, cx - 4 * s, cy + 6, cx + 10 * s, cy - 16) - 2.2f; },
                    0xFFB8C0C8, ox, oy, ox + 48, oy + 48);
            cv.Fill([&](float x, float y) { return std::fabs(Circle(x, y, cx - 8 * s, cy + 12, 5)) - 1.8f; },
                    0xFFC04030, ox, oy, ox + 48, oy + 48);
        }
        cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy + 1, 2); }, 0xFF404850, ox, oy, ox + 48, oy + 48);
        break;
    default:
        break;
    }
}

} // namespace artkit
