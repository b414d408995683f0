// The shared interface sounds: soft tones with short envelopes, generated so
// that the pack needs no recorded audio.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataGen.h"

namespace {

const int kRate = 44100;
const double kPi = 3.14159265358979323846;

struct Note {
    double start;  // seconds
    double length; // seconds
    double freq;   // Hz
    double gain;   // 0..1
};

// Sums the notes into one mono buffer; each note has a quick attack, an
// exponential decay and a soft second harmonic, and ends at silence.
std::vector<int16_t> Render(const std::vector<Note>& notes, double total) {
    size_t frames = size_t(total * kRate);
    std::vector<double> mix(frames, 0.0);
    for (const Note& n : notes) {
        size_t first = size_t(n.start * kRate);
        size_t count = size_t(n.length * kRate);
        for (size_t i = 0; i < count && first + i < frames; i++) {
            double t = double(i) / kRate;
            double attack = std::min(1.0, t / 0.005);
            double release = std::min(1.0, (n.length - t) / 0.02);
            double env = attack * release * std::exp(-3.0 * t / n.length);
            double s = std::sin(2 * kPi * n.freq * t) + 0.25 * std::sin(4 * kPi * n.freq * t);
            mix[first + i] += n.gain * env * s;
        }
    }
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; i++) {
        double v = std::max(-1.0, std::min(1.0, mix[i] * 0.8));
        out[i] = int16_t(std::lround(v * 32000.0));
    }
    return out;
}

bool Write(DataGenContext& ctx, const char* path, const std::vector<Note>& notes, double total) {
    std::vector<int16_t> s = Render(notes, total);
    return ctx.WriteWAV(path, s.data(), s.size(), kRate, 1);
}

// Frequency of a note counted in semitones from A4.
double Tone(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

} // namespace

VG_DATAGEN(sounds) {
    bool ok = true;
    ok &= Write(ctx, "data/sounds/button_over.wav", {{0, 0.08, Tone(12), 0.5}}, 0.09);
    ok &= Write(ctx, "data/sounds/button_press.wav", {{0, 0.06, Tone(7), 0.6}, {0.05, 0.08, Tone(14), 0.6}}, 0.14);
    ok &= Write(ctx, "data/sounds/button_locked.wav", {{0, 0.15, Tone(-12), 0.6}, {0, 0.15, Tone(-11), 0.3}}, 0.16);
    ok &= Write(ctx, "data/sounds/map_play.wav",
                {{0, 0.2, Tone(3), 0.5}, {0.12, 0.2, Tone(7), 0.5}, {0.24, 0.3, Tone(10), 0.5}}, 0.55);
    ok &= Write(ctx, "data/sounds/intro_ok.wav", {{0, 0.12, Tone(10), 0.5}, {0.1, 0.15, Tone(15), 0.5}}, 0.26);
    return ok;
}
