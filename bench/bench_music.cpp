// What the music costs while the game runs: the heap held by the nine pieces
// once the game has loaded them all (as after a visit to every zone), and
// while one of them plays; and the time the mixer takes to decode and mix a
// second of music. The pieces should cost no more than a few megabytes while
// one plays (target: under 4 MB), and decoding a small share of one core.
//
//   bench_music [seconds mixed, default 60]
#include "Audio.h"
#include "BenchSupport.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

const char* const kPieces[] = {"data/music/title.ogg", "data/music/story.ogg", "data/music/zone1.ogg",
                               "data/music/zone2.ogg", "data/music/zone3.ogg", "data/music/zone4.ogg",
                               "data/music/zone5.ogg", "data/music/zone6.ogg", "data/music/zone7.ogg"};

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;
    bench::Engine engine("bench_music");
    if (!engine.Started()) return 1;

    const double before = HeapMb();
    std::vector<HSTREAM> streams;
    for (const char* p : kPieces) {
        const HSTREAM s = hge->Stream_Load(p);
        if (!s) {
            std::fprintf(stderr, "bench_music: %s does not load\n", p);
            return 1;
        }
        streams.push_back(s);
    }
    const double loaded = HeapMb();
    const HCHANNEL ch = hge->Stream_Play(streams[2], true, 100);
    const double playing = HeapMb();
    std::printf("nine pieces loaded: %.2f MB; while one plays (%.0f s long): %.2f MB (target: under 4 MB)\n",
                loaded - before, hge->Channel_GetLength(ch), playing - before);
    hge->Channel_Stop(ch);

    // Decoding and mixing one piece, as the device's thread does.
    DWORD size = 0;
    void* data = hge->Resource_Load(kPieces[2], &size);
    CAudio audio;
    auto clip = audio.Decode(data, size);
    hge->Resource_Free(data);
    if (!clip) return 1;
    audio.Mixer().Play(clip, CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, true);
    std::vector<int16_t> block(1024 * 2);
    const size_t blocks = size_t(seconds * CVoiceMixer::kRate / 1024);
    const double t0 = bench::NowMs();
    for (size_t i = 0; i < blocks; ++i) audio.Mixer().MixInto(block.data(), 1024);
    const double ms = bench::NowMs() - t0;
    std::printf("decoding and mixing: %.2f ms a second of music (%.2f%% of one core)\n", ms / seconds,
                ms / seconds / 10.0);
    for (HSTREAM s : streams) hge->Stream_Free(s);
    return playing - before < 4.0 ? 0 : 1;
}
