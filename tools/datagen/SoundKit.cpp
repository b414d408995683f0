// Sound-making helpers of the data tools; see SoundKit.h.
#include "SoundKit.h"

#include "DataGen.h"
#include "OggWriter.h"

#include <algorithm>

namespace soundkit {

// One factor scales both channels, so the stereo balance stays: a loudest sample of 0.5 and a peak
// of 0.9 give 1.8.
void Normalize(Buffer& b, double peak) {
    float most = 0;
    for (float v : b.data) most = std::max(most, std::fabs(v));
    // A silent buffer stays as it is; the division below would fail on it.
    if (most <= 0) return;
    const float g = static_cast<float>(peak / most);
    for (float& v : b.data) v *= g;
}

void FadeEnds(Buffer& b, double inSeconds, double outSeconds) {
    const size_t in = static_cast<size_t>(inSeconds * kRate), out = static_cast<size_t>(outSeconds * kRate);
    for (size_t i = 0; i < b.frames; ++i) {
        double g = 1;
        if (i < in) g = double(i) / double(in);
        // The last frame reaches 0, and where the two fades overlap the lower gain wins. A fade of
        // zero frames never gets to its division.
        if (b.frames - i <= out) g = std::min(g, double(b.frames - i - 1) / double(out));
        b.data[i * 2] = static_cast<float>(b.data[i * 2] * g);
        b.data[i * 2 + 1] = static_cast<float>(b.data[i * 2 + 1] * g);
    }
}

bool WriteOgg(const DataGenContext& ctx, const std::string& path, const Buffer& b, float quality) {
    std::vector<uint8_t> ogg;
    if (!OggVorbis_Encode(b.data.data(), b.frames, 2, kRate, quality, ogg)) return false;
    return ctx.WriteFile(path, ogg.data(), ogg.size());
}

bool WriteMonoWav(const DataGenContext& ctx, const std::string& path, const Buffer& b) {
    std::vector<int16_t> pcm(b.frames);
    for (size_t i = 0; i < b.frames; ++i) {
        const double v = std::clamp((double(b.data[i * 2]) + b.data[i * 2 + 1]) * 0.5, -1.0, 1.0);
        // After the clamp, 32000 keeps the mean of both sides within 16 bits.
        pcm[i] = static_cast<int16_t>(std::lround(v * 32000.0));
    }
    return ctx.WriteWAV(path, pcm.data(), pcm.size(), kRate, 1);
}

} // namespace soundkit
