// The game's short tunes (a level won or lost, the map's moments, an ideal or
// magic plant, a bonus) on real instruments: the sections of the jingles
// score, rendered at once and cut apart, each with its ringing, into the
// OGG Vorbis sound named after its section.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "DataGen.h"
#include "Score.h"
#include "ScoreRenderer.h"
#include "SoundKit.h"

using namespace soundkit;

namespace {

constexpr double kRing = 1.0;     // seconds after its section a tune may ring on
constexpr double kSilentDb = -42; // below its peak: where its ringing counts as over

} // namespace

VG_DATAGEN(jingles) {
    const std::string file = std::string(VG_SCORES_DIR) + "/jingles.txt";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    CScore score;
    if (!in || !score.Parse(text.str(), "jingles.txt")) {
        std::fprintf(stderr, "vg_datagen: jingles: %s\n", in ? score.Error().c_str() : ("cannot read " + file).c_str());
        return false;
    }
    CScoreRenderer renderer;
    std::vector<float> all;
    if (!renderer.Render(score, VG_SOUNDFONT, all, false)) {
        std::fprintf(stderr, "vg_datagen: jingles: %s\n", renderer.Error().c_str());
        return false;
    }
    const size_t frames = all.size() / 2;
    const auto& starts = score.SectionStarts();
    bool ok = true;
    for (size_t s = 0; s + 1 < starts.size(); ++s) {
        if (starts[s].first == "rest") continue;
        const size_t from = static_cast<size_t>(starts[s].second * kRate);
        size_t to = std::min(frames, static_cast<size_t>((starts[s + 1].second + kRing) * kRate));
        // Up to where it has died away.
        float peak = 0;
        for (size_t i = from * 2; i < to * 2; ++i) peak = std::max(peak, std::fabs(all[i]));
        const double floor = peak * std::pow(10.0, kSilentDb / 20.0);
        size_t last = from;
        for (size_t i = from; i < to; ++i)
            if (std::fabs(all[i * 2]) > floor || std::fabs(all[i * 2 + 1]) > floor) last = i;
        to = std::min(to, last + kRate / 20);
        Buffer b(double(to - from) / kRate, false);
        std::copy(all.begin() + static_cast<std::ptrdiff_t>(from * 2),
                  all.begin() + static_cast<std::ptrdiff_t>(from * 2 + b.frames * 2), b.data.begin());
        FadeEnds(b, 0.0, 0.05);
        Normalize(b, 0.6);
        ok = WriteOgg(ctx, "data/sounds/" + starts[s].first + ".ogg", b, 0.3f) && ok;
    }
    return ok;
}
