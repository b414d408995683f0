// Drawing helpers shared by the picture generators: labelled four-frame
// buttons (texts through the one TextRenderer), rounded boxes, segments and a
// small repeatable noise; and the tones and noises of the sound generators.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "DataGen.h"
#include "TextRenderer.h"

namespace artkit {

constexpr float kPi = 3.14159265f;
extern const char* const kSerif;
extern const char* const kSans;
extern const char* const kScript;

float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r);
float Segment(float px, float py, float ax, float ay, float bx, float by);
// A repeatable noise in 0..1.
float Hash(int x, int y);

// The texts: the data generators' one text renderer.
using ::TextRenderer;

// One four-frame button (normal, over, pressed, locked) of w x h at x0, y0,
// the frames stacked downwards with a one-pixel gap, its label on each.
void LabelButton(Canvas& cv, TextRenderer& tr, int x0, int y0, int w, int h, const char* label, int size);
// A four-frame round icon button of size s at x0, y0 with a glyph drawn by fn (frame, cx, cy).
void IconButton(Canvas& cv, int x0, int y0, int s, void (*glyph)(Canvas&, float, float, float));
// A four-frame rounded button of w x h at x0, y0 with a glyph drawn by fn (cx, cy, h / 2).
void IconButtonWide(Canvas& cv, int x0, int y0, int w, int h, void (*glyph)(Canvas&, float, float, float));
// Colours of one four-frame button: top and bottom of the face per frame
// (normal, over, pressed, locked), the rim and the label's ink per frame.
struct ButtonStyle {
    uint32_t top[4], bottom[4], ink[4];
    uint32_t rim;
    const char* font;
    int size;
};
// A w x h button at x0 with its four frames stacked downwards one pixel apart.
void DrawButton(Canvas& cv, TextRenderer& text, int x0, int w, int h, const char* label, const ButtonStyle& style);
// A tool of the control panel, 48 x 48 at (ox, oy), by the tool buttons'
// kinds: 1 watering can, 2 spray, 3 umbrella, 4 book, 5 pollen brush, 6 shears.
void ToolPicture(Canvas& cv, int ox, int oy, int kind);
// A cream dialog panel with a green frame filling the canvas.
void Panel(Canvas& c);

bool Write(const DataGenContext& ctx, const char* path, const Canvas& c);

} // namespace artkit

namespace artkit {
// A soft tone: start and length in seconds, frequency in Hz, gain 0..1.
struct Tone {
    double start, length, freq, gain;
};
// Frequency of a note counted in semitones from A4.
double Semitone(int semitones);
// The tones mixed into a mono 44.1 kHz WAV of total seconds (quick attack,
// exponential decay, a soft second harmonic).
bool WriteTones(const DataGenContext& ctx, const char* path, const std::vector<Tone>& tones, double total);
} // namespace artkit
