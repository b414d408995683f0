// The game's music: nine pieces, each a score of tools/music/scores played on
// the General MIDI sound font and written as an OGG Vorbis loop (the title,
// the story and its maps, and one piece for each zone's gardens). The pieces
// render side by side, each on its own synthesizer.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "DataGen.h"
#include "OggWriter.h"
#include "Score.h"
#include "ScoreRenderer.h"

namespace {

struct Piece {
    const char* score; // file of the scores folder
    const char* path;  // where the game reads it
};

const Piece kPieces[] = {
    {"title.txt", "data/music/title.ogg"}, {"story.txt", "data/music/story.ogg"}, {"zone1.txt", "data/music/zone1.ogg"},
    {"zone2.txt", "data/music/zone2.ogg"}, {"zone3.txt", "data/music/zone3.ogg"}, {"zone4.txt", "data/music/zone4.ogg"},
    {"zone5.txt", "data/music/zone5.ogg"}, {"zone6.txt", "data/music/zone6.ogg"}, {"zone7.txt", "data/music/zone7.ogg"},
};

// Vorbis quality of the music: about 80 kbit/s for stereo at 44.1 kHz,
// which keeps nine pieces of two minutes near ten megabytes.
constexpr float kQuality = 0.1f;

struct Result {
    std::vector<uint8_t> ogg;
    std::string error;
};

void RenderPiece(const Piece& piece, Result& out) {
    const std::string file = std::string(VG_SCORES_DIR) + "/" + piece.score;
    std::ifstream in(file);
    if (!in) {
        out.error = "cannot read " + file;
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    CScore score;
    if (!score.Parse(text.str(), piece.score)) {
        out.error = score.Error();
        return;
    }
    CScoreRenderer renderer;
    std::vector<float> stereo;
    if (!renderer.Render(score, VG_SOUNDFONT, stereo)) {
        out.error = std::string(piece.score) + ": " + renderer.Error();
        return;
    }
    if (!OggVorbis_Encode(stereo.data(), stereo.size() / 2, 2, CScoreRenderer::kRate, kQuality, out.ogg))
        out.error = std::string(piece.score) + ": the Vorbis encoder refused it";
}

} // namespace

VG_DATAGEN(music) {
    constexpr size_t kCount = sizeof(kPieces) / sizeof(kPieces[0]);
    std::vector<Result> results(kCount);
    // Each synthesizer holds its own copy of the sound font (150 MB): a few
    // at a time keep the build's memory in bounds.
    const size_t jobs = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 5);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (size_t j = 0; j < std::min(jobs, kCount); ++j)
        workers.emplace_back([&] {
            for (size_t i = next++; i < kCount; i = next++) RenderPiece(kPieces[i], results[i]);
        });
    for (std::thread& w : workers) w.join();
    bool ok = true;
    for (size_t i = 0; i < kCount; ++i) {
        if (!results[i].error.empty()) {
            std::fprintf(stderr, "vg_datagen: music: %s\n", results[i].error.c_str());
            ok = false;
            continue;
        }
        ok = ctx.WriteFile(kPieces[i].path, results[i].ogg.data(), results[i].ogg.size()) && ok;
    }
    return ok;
}
