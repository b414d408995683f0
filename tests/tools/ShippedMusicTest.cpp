// The music and ambiences the data build ships, played from game.paq through
// the game's own decoder and mixer without an audio device: each piece is as
// long as it should be, never silent, joins its loop without a jump in level,
// does not repeat itself within the loop, and no two sound alike; and every
// OGG of the pack (the music, the ambiences, the tunes) holds together on one
// speaker: its two channels do not cancel in a mono mix. Pictures of each
// piece's level and of how its sections return are kept in artefacts/music.
#include "Audio.h"
#include "PngShot.h"
#include "RealGame.h"
#include "StereoPhase.h"
#include "hgeresource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>
#include <zip.h>

extern hgeResourceManager* g_pResources;

namespace {

struct Shipped {
    const char* resource; // the name the game asks for
    const char* file;
    bool music; // a piece of music, else an ambience (a sound effect)
};

const Shipped kShipped[] = {
    {"streamMusicTitle", "data/music/title.ogg", true},
    {"streamMusicStory", "data/music/story.ogg", true},
    {"streamMusicPlay1", "data/music/zone1.ogg", true},
    {"streamMusicPlay2", "data/music/zone2.ogg", true},
    {"streamMusicPlay3", "data/music/zone3.ogg", true},
    {"streamMusicPlay4", "data/music/zone4.ogg", true},
    {"streamMusicPlay5", "data/music/zone5.ogg", true},
    {"streamMusicPlay6", "data/music/zone6.ogg", true},
    {"streamMusicPlay7", "data/music/zone7.ogg", true},
    {"soundAmbientDay", "data/sounds/ambient_day.ogg", false},
    {"soundAmbientNight", "data/sounds/ambient_night.ogg", false},
    {"soundSound.AmbientMenu", "data/sounds/ambient_menu.ogg", false},
};

constexpr int kRate = CVoiceMixer::kRate;
constexpr size_t kWindow = kRate / 20; // 50 ms of level
constexpr size_t kFft = 4096;

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                const auto x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
}

// One played piece: its mono mix over a loop and a half, and what is
// measured of it.
struct Played {
    double seconds = 0;                         // of one loop
    std::vector<float> mono;                    // -1..1
    std::vector<double> levelDb;                // of each 50 ms
    std::vector<std::array<double, 12>> chroma; // of each second, normalised

    double Rms(size_t from, size_t to) const {
        double s = 0;
        for (size_t i = from; i < to; ++i) s += double(mono[i]) * mono[i];
        return std::sqrt(s / double(to - from));
    }
    static double Db(double rms) { return 20 * std::log10(std::max(rms, 1e-6)); }
};

Played Play(CAudio& audio, const void* data, uint32_t size) {
    Played p;
    const auto clip = audio.Decode(data, size);
    if (!clip || !clip->ogg) return p;
    p.seconds = clip->Seconds(kRate);
    CVoiceMixer& mixer = audio.Mixer();
    const uint32_t ch = mixer.Play(clip, CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, true);
    const size_t frames = static_cast<size_t>(p.seconds * 1.5 * kRate);
    std::vector<int16_t> block(2048 * 2);
    p.mono.reserve(frames);
    for (size_t done = 0; done < frames; done += 2048) {
        const size_t n = std::min<size_t>(2048, frames - done);
        mixer.MixInto(block.data(), n);
        for (size_t i = 0; i < n; ++i)
            p.mono.push_back(static_cast<float>((block[i * 2] + block[i * 2 + 1]) / 65536.0));
    }
    mixer.Stop(ch);
    const size_t loop = static_cast<size_t>(std::llround(p.seconds * kRate));
    for (size_t i = 0; i + kWindow <= loop; i += kWindow) p.levelDb.push_back(Played::Db(p.Rms(i, i + kWindow)));
    // Pitch classes of each second, from the spectrum between 65 Hz and 2 kHz.
    std::vector<std::complex<double>> buf(kFft);
    for (size_t start = 0; start + kRate <= loop; start += kRate) {
        std::array<double, 12> c{};
        for (size_t f = start; f + kFft <= start + kRate; f += kFft / 2) {
            for (size_t i = 0; i < kFft; ++i)
                buf[i] = p.mono[f + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFft));
            Fft(buf);
            for (size_t k = 1; k < kFft / 2; ++k) {
                const double hz = double(k) * kRate / kFft;
                if (hz < 65 || hz > 2000) continue;
                const int pc = static_cast<int>(std::lround(12 * std::log2(hz / 440.0))) % 12;
                c[static_cast<size_t>((pc + 12) % 12)] += std::abs(buf[k]);
            }
        }
        double norm = 0;
        for (double v : c) norm += v * v;
        for (double& v : c) v /= std::sqrt(std::max(norm, 1e-12));
        p.chroma.push_back(c);
    }
    return p;
}

double Similar(const std::array<double, 12>& a, const std::array<double, 12>& b) {
    double s = 0;
    for (size_t i = 0; i < 12; ++i) s += a[i] * b[i];
    return s;
}

constexpr size_t kPassage = 6; // seconds compared at once

// How alike the passages of kPassage seconds from second i and second j
// sound (1 the same pitch classes throughout).
double SimilarPassage(const std::vector<std::array<double, 12>>& c, size_t i, size_t j) {
    double s = 0;
    for (size_t k = 0; k < kPassage; ++k) s += Similar(c[(i + k) % c.size()], c[(j + k) % c.size()]);
    return s / kPassage;
}

// The level over time (top) and the passages that sound alike (below: a
// bright cell where the passage from second x sounds like the one from
// second y, so returning sections show as lines beside the diagonal).
void Picture(const std::string& path, const Played& p) {
    const int w = 900, top = 160, n = static_cast<int>(p.chroma.size()), cell = std::max(1, 600 / std::max(n, 1));
    const int h = top + n * cell + 10;
    std::vector<DWORD> px(size_t(w) * size_t(h), 0xFF101418);
    for (size_t i = 0; i < p.levelDb.size(); ++i) {
        const int x = static_cast<int>(i * size_t(w) / p.levelDb.size());
        const int y = std::clamp(static_cast<int>((-p.levelDb[i]) / 60.0 * top), 0, top - 1);
        for (int yy = y; yy < top; ++yy) px[size_t(yy) * w + size_t(x)] = 0xFF4FB06A;
    }
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            const double s = std::clamp((SimilarPassage(p.chroma, size_t(a), size_t(b)) - 0.5) * 2, 0.0, 1.0);
            const DWORD v = static_cast<DWORD>(s * 255);
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    px[size_t(top + 5 + b * cell + y) * w + size_t(a * cell + x)] =
                        0xFF000000 | (v << 16) | (v << 8) | v;
        }
    WritePngShot(path, w, h, px);
}

// Every OGG file in the pack: its name in the pack.
std::vector<std::string> PackOggs() {
    std::vector<std::string> names;
    int err = 0;
    zip_t* z = zip_open((std::string(VG_BIN_DIR) + "/game.paq").c_str(), ZIP_RDONLY, &err);
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const std::string name = zip_get_name(z, zip_uint64_t(i), 0);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0) names.push_back(name);
    }
    zip_close(z);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ShippedMusic, EveryOggOfThePackHoldsTogetherInMono) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    HGE* hge = data.Engine().Get();
    CAudio audio;
    const std::vector<std::string> files = PackOggs();
    for (const Shipped& s : kShipped)
        EXPECT_NE(std::find(files.begin(), files.end(), s.file), files.end()) << s.file << " is among them";
    constexpr size_t kPassageFrames = 5 * kRate;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        DWORD size = 0;
        void* bytes = hge->Resource_Load(file.c_str(), &size);
        ASSERT_NE(bytes, nullptr);
        const auto clip = audio.Decode(bytes, size);
        hge->Resource_Free(bytes);
        ASSERT_TRUE(clip && !clip->Empty());
        CVoiceMixer& mixer = audio.Mixer();
        const uint32_t ch = mixer.Play(clip, CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, false);
        const size_t frames = static_cast<size_t>(std::llround(clip->Seconds(kRate) * kRate));
        Stereo whole;
        std::vector<Stereo> passages(std::max<size_t>(1, frames / kPassageFrames));
        std::vector<int16_t> block(2048 * 2);
        for (size_t done = 0; done < frames; done += 2048) {
            const size_t n = std::min<size_t>(2048, frames - done);
            mixer.MixInto(block.data(), n);
            for (size_t i = 0; i < n; ++i) {
                const double l = block[i * 2] / 32768.0, r = block[i * 2 + 1] / 32768.0;
                whole.Add(l, r);
                passages[std::min(passages.size() - 1, (done + i) / kPassageFrames)].Add(l, r);
            }
        }
        mixer.Stop(ch);
        EXPECT_GE(whole.Correlation(), 0.0) << "left and right in phase";
        EXPECT_LE(whole.MonoLossDb(), 3.0) << "dB lost in a mono mix";
        for (size_t p = 0; p < passages.size(); ++p)
            EXPECT_LE(passages[p].MonoLossDb(), 3.0) << "dB lost in a mono mix of the 5 s from " << p * 5 << " s";
        RecordProperty(file + " correlation", std::to_string(whole.Correlation()));
        RecordProperty(file + " mono loss dB", std::to_string(whole.MonoLossDb()));
    }
}

TEST(ShippedMusic, EveryPieceLoopsLongWithoutAJumpAndSoundsLikeItself) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    HGE* hge = data.Engine().Get();
    CAudio audio; // no device: what a machine without sound plays
    const std::string artefacts = std::string(VG_BIN_DIR) + "/../artefacts/music";
    std::filesystem::create_directories(artefacts);

    std::vector<Played> played;
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.file);
        EXPECT_NE(s.music ? g_pResources->GetStream(s.resource) : g_pResources->GetEffect(s.resource), 0u)
            << "the game finds " << s.resource;
        DWORD size = 0;
        void* bytes = hge->Resource_Load(s.file, &size);
        ASSERT_NE(bytes, nullptr);
        Played p = Play(audio, bytes, size);
        hge->Resource_Free(bytes);
        ASSERT_GT(p.seconds, 0) << "an OGG Vorbis file";

        if (s.music) {
            EXPECT_GE(p.seconds, 90.0);
            EXPECT_LE(p.seconds, 180.0);
        } else {
            EXPECT_GE(p.seconds, 30.0);
        }
        // Never silent: the whole, and every 5 s of it.
        const size_t loop = static_cast<size_t>(std::llround(p.seconds * kRate));
        EXPECT_GT(Played::Db(p.Rms(0, loop)), -35.0);
        for (size_t i = 0; i + 5 * kRate <= loop; i += 5 * kRate)
            EXPECT_GT(Played::Db(p.Rms(i, i + 5 * kRate)), -50.0) << "at " << i / kRate << " s";

        // The loop point: the level over half a second before it and after
        // it differ no more than they do anywhere else in the piece (a drum
        // on a downbeat is no jump; a piece cut off or restarting is).
        const size_t half = kRate / 2;
        auto across = [&](size_t at) {
            return std::fabs(Played::Db(p.Rms(at - half, at)) - Played::Db(p.Rms(at, at + half)));
        };
        std::vector<double> steps;
        for (size_t at = half; at + half <= loop; at += kRate / 10) steps.push_back(across(at));
        std::sort(steps.begin(), steps.end());
        const double usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(across(loop), std::max(3.0, usual))
            << "dB across the loop point (1% of points elsewhere differ more than " << usual << ")";
        double sampleStep = 0;
        for (size_t i = loop - 64; i < loop + 64; ++i)
            sampleStep = std::max(sampleStep, double(std::fabs(p.mono[i + 1] - p.mono[i])));
        EXPECT_LT(sampleStep, 0.25) << "no click at the loop point";

        // No shorter loop inside: at no lag from 2 s to half the piece does
        // its level come round the same.
        double closest = 1e9, closestLag = 0;
        const size_t n = p.levelDb.size();
        for (size_t lag = 40; lag <= n / 2; lag += 4) {
            double d = 0;
            for (size_t i = 0; i < n; ++i) d += std::fabs(p.levelDb[i] - p.levelDb[(i + lag) % n]);
            d /= double(n);
            if (d < closest) {
                closest = d;
                closestLag = double(lag) / 20;
            }
        }
        EXPECT_GT(closest, 1.0) << "mean dB apart at the closest lag, " << closestLag << " s";
        RecordProperty(std::string(s.file) + " closest repeat dB", std::to_string(closest));

        Picture(artefacts + "/" + std::filesystem::path(s.file).stem().string() + ".png", p);
        played.push_back(std::move(p));
    }

    // The pieces have harmonies of their own: spans at the same time into
    // two pieces mostly differ in their pitch classes (a piece shipped twice,
    // or twice from one score, would match throughout).
    for (size_t a = 0; a < played.size(); ++a)
        for (size_t b = a + 1; b < played.size(); ++b) {
            if (!kShipped[a].music || !kShipped[b].music) continue;
            const auto& ca = played[a].chroma;
            const auto& cb = played[b].chroma;
            std::vector<double> along;
            for (size_t i = 0; i < std::min(ca.size(), cb.size()); ++i) along.push_back(Similar(ca[i], cb[i]));
            std::sort(along.begin(), along.end());
            EXPECT_LT(along[along.size() / 2], 0.9) << kShipped[a].file << " and " << kShipped[b].file;
        }

    // Within each piece something comes back: a passage sounds very like one
    // at least 10 s away, yet passages 10 s or more apart are not all alike.
    for (size_t a = 0; a < played.size(); ++a) {
        if (!kShipped[a].music) continue;
        const auto& c = played[a].chroma;
        double best = 0, sum = 0;
        int count = 0;
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 10; j + 10 <= i + c.size(); ++j) {
                const double s = SimilarPassage(c, i, j);
                best = std::max(best, s);
                sum += s;
                ++count;
            }
        EXPECT_GT(best, 0.9) << kShipped[a].file << ": no part returns";
        EXPECT_LT(sum / count, 0.85) << kShipped[a].file << ": every part sounds alike";
    }
}
