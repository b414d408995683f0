// Drawing helpers shared by the map and level picture generators: labels
// written with the game's own fonts through the engine (headless), labelled
// four-frame buttons, rounded boxes and a small repeatable noise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "DataGen.h"
#include "hge.h"
#include "hgefont.h"

namespace artkit {

constexpr float kPi = 3.14159265f;
extern const char* const kSerif;
extern const char* const kSans;
extern const char* const kScript;

float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r);
float Segment(float px, float py, float ax, float ay, float bx, float by);
// A repeatable noise in 0..1.
float Hash(int x, int y);

// Text through the engine's font code, drawn into a render target and read
// back; without a working engine it draws nothing.
class TextRenderer {
public:
    explicit TextRenderer(const DataGenContext& ctx);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    // The text at (x, cy) (centred on x for HGETEXT_CENTER), vertically
    // centred on cy, in colour col, with a soft shadow when shadow is not 0.
    void Draw(Canvas& cv, const char* fontFile, int size, const char* text, float x, float cy, uint32_t col,
              uint32_t shadow = 0, int align = HGETEXT_CENTER);
    bool Ok() const { return m_ok; }

private:
    hgeFont* Font(const char* file, int size);
    const DataGenContext& m_ctx;
    HGE* m_hge = nullptr;
    bool m_ok = false;
    std::vector<std::pair<std::string, std::unique_ptr<hgeFont>>> m_fonts;
};

// One four-frame button (normal, over, pressed, locked) of w x h at x0, y0,
// the frames stacked downwards with a one-pixel gap, its label on each.
void LabelButton(Canvas& cv, TextRenderer& tr, int x0, int y0, int w, int h, const char* label, int size);
// A four-frame round icon button of size s at x0, y0 with a glyph drawn by fn (frame, cx, cy).
void IconButton(Canvas& cv, int x0, int y0, int s, void (*glyph)(Canvas&, float, float, float));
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
// A noise burst (wind, water, rustle) low-passed by smooth (0..1), with an envelope over the length.
bool WriteNoise(const DataGenContext& ctx, const char* path, double length, double smooth, double gain, bool loop);
} // namespace artkit
