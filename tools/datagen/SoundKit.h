// What the generated sounds are made of: a repeatable random source, filters,
// a stereo buffer that can wrap round (for loops), and the writers of the
// finished sound as WAV (short effects) or OGG Vorbis (long loops).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct DataGenContext;

namespace soundkit {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// The same numbers on every build.
class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed ? seed : 1) {}
    uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    double Uniform() { return (Next() >> 8) / 16777216.0; } // 0..1
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    double Noise() { return Uniform() * 2 - 1; }

private:
    uint32_t m_state;
};

// A state-variable filter: low-, band- and high-pass of one input at once.
struct Filter {
    double low = 0, band = 0;
    double Run(double in, double hz, double q, int mode) // mode 0 low, 1 band, 2 high
    {
        const double f = 2 * std::sin(kPi * std::fmin(hz, kRate / 6.0) / kRate);
        const double high = in - low - band / q;
        band += f * high;
        low += f * band;
        return mode == 0 ? low : mode == 1 ? band : high;
    }
};

// Stereo float frames; Add wraps round when the buffer is a loop.
struct Buffer {
    explicit Buffer(double seconds, bool loop) : frames(static_cast<size_t>(seconds * kRate)), loop(loop) {
        data.assign(frames * 2, 0.0f);
    }
    void Add(long frame, double left, double right) {
        if (loop) {
            const long n = static_cast<long>(frames);
            frame = ((frame % n) + n) % n;
        } else if (frame < 0 || frame >= static_cast<long>(frames)) {
            return;
        }
        data[static_cast<size_t>(frame) * 2] += static_cast<float>(left);
        data[static_cast<size_t>(frame) * 2 + 1] += static_cast<float>(right);
    }
    // A mono sample placed between the two sides (pan -1..1, equal power).
    void AddPanned(long frame, double v, double pan) {
        const double a = (pan + 1) * kPi / 4;
        Add(frame, v * std::cos(a), v * std::sin(a));
    }
    size_t frames;
    bool loop;
    std::vector<float> data;
};

// Scales the buffer so that its highest sample is `peak`.
void Normalize(Buffer& b, double peak);

// A short fade in at the start and out at the end (not for loops).
void FadeEnds(Buffer& b, double inSeconds, double outSeconds);

// Writers: OGG Vorbis of both channels, or a mono 16-bit WAV of the mix.
bool WriteOgg(const DataGenContext& ctx, const std::string& path, const Buffer& b, float quality);
bool WriteMonoWav(const DataGenContext& ctx, const std::string& path, const Buffer& b);

} // namespace soundkit
