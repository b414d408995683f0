// musictool SCORE OUT.ogg: plays one score of the game's music on the sound
// font the data build uses and writes it as the build would, printing its
// length, its sections and its level; for whoever writes the scores.
#include "OggWriter.h"
#include "Score.h"
#include "ScoreRenderer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: musictool SCORE OUT.ogg\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "musictool: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    CScore score;
    if (!score.Parse(text.str(), argv[1])) {
        std::fprintf(stderr, "%s\n", score.Error().c_str());
        return 1;
    }
    CScoreRenderer renderer;
    std::vector<float> stereo;
    if (!renderer.Render(score, VG_SOUNDFONT, stereo)) {
        std::fprintf(stderr, "musictool: %s\n", renderer.Error().c_str());
        return 1;
    }
    std::vector<uint8_t> ogg;
    if (!OggVorbis_Encode(stereo.data(), stereo.size() / 2, 2, CScoreRenderer::kRate, 0.1f, ogg)) {
        std::fprintf(stderr, "musictool: the encoder refused the sound\n");
        return 1;
    }
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    float peak = 0;
    for (float v : stereo) peak = std::max(peak, std::fabs(v));
    std::printf("%s: %.1f s, %zu notes, %zu bytes, peak %.2f\n", argv[1], score.Length(), score.Notes().size(),
                ogg.size(), peak);
    for (const auto& s : score.SectionStarts()) std::printf("  %6.1f s  %s\n", s.second, s.first.c_str());
    return 0;
}
