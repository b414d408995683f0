// The pictures of the tutorial's hint window: the speech bubble, the arrow
// and its glow, and the OK button with a check mark (four frames: normal,
// over, pressed, locked). The characters' medallions are GenIntro's.
#include "DataGen.h"
#include "ArtKit.h"
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using artkit::RoundRect;
using artkit::Segment;


} // namespace

VG_DATAGEN(tutorial) {
    bool ok = true;
    // The bubble: a cream speech bubble with a green rim, 340 x 110.
    Canvas bubble(340, 110);
    bubble.Shape([](float x, float y) { return RoundRect(x, y, 2, 2, 338, 108, 22); },
                 [](float, float y) { return Lerp(0xFF2F5D48, 0xFF1E3F31, y / 110); });
    bubble.Shape([](float x, float y) { return RoundRect(x, y, 6, 6, 334, 104, 18); },
                 [](float, float y) { return Lerp(0xFFFBF7E8, 0xFFEDEBD2, y / 110); });
    bubble.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 11, 11, 329, 99, 14)) - 0.6f; }, 0x5056866C);
    ok = ctx.WritePNG("data/textures/tutorial_bubble.png", bubble.w, bubble.h, bubble.px.data()) && ok;

    // The arrow, pointing right, 56 x 28, and its glow on the right half of one picture.
    Canvas arrow(112, 28);
    auto arrowShape = [](float x, float y) {
        float tri = std::max({x - 54, 34 - x, std::fabs(y - 14) - (54 - x) * 0.62f});
        float shaft = std::max(std::fabs(y - 14) - 5, std::max(4 - x, x - 40));
        return std::min(tri, shaft);
    };
    arrow.Shape(arrowShape, [](float x, float) { return Lerp(0xFFFFD36A, 0xFFFF9A3A, x / 56); }, 0, 0, 56, 28);
    for (int y = 0; y < 28; y++)
        for (int x = 0; x < 56; x++) {
            float d = arrowShape(float(x) + 0.5f, float(y) + 0.5f);
            if (d < 6) arrow.Blend(56 + x, y, 0xFFFFF2C0, std::clamp(1 - (d + 1) / 7, 0.0f, 1.0f));
        }
    ok = ctx.WritePNG("data/textures/tutorial_arrow.png", arrow.w, arrow.h, arrow.px.data()) && ok;

    // The OK button: 72 x 30, four frames stacked with one pixel between.
    Canvas button(72, 4 * 31);
    const uint32_t top[4] = {0xFF5E9E78, 0xFF79BC93, 0xFF3F7A58, 0xFF9AA39E};
    const uint32_t bottom[4] = {0xFF336C4E, 0xFF468A63, 0xFF2A5A40, 0xFF7D8580};
    for (int f = 0; f < 4; f++) {
        float y0 = float(f * 31);
        button.Fill([y0](float x, float y) { return RoundRect(x, y, 1, y0 + 1, 71, y0 + 29, 12); }, 0xFF1D3A2C, 0, int(y0), 72, int(y0) + 30);
        button.Shape([y0](float x, float y) { return RoundRect(x, y, 3, y0 + 3, 69, y0 + 27, 10); },
                     [&, y0](float, float y) { return Lerp(top[f], bottom[f], (y - y0) / 30); }, 0, int(y0), 72, int(y0) + 30);
        float p = f == 2 ? 1.0f : 0.0f;
        button.Fill([y0, p](float x, float y) {
            return std::min(Segment(x, y, 26, y0 + 15 + p, 33, y0 + 22 + p), Segment(x, y, 33, y0 + 22 + p, 47, y0 + 8 + p)) - 2.4f;
        }, 0xFFF7F3DF, 0, int(y0), 72, int(y0) + 30);
    }
    ok = ctx.WritePNG("data/textures/tutorial_ok.png", button.w, button.h, button.px.data()) && ok;
    return ok;
}
