// OGG Vorbis sound played by the engine without an audio device: decoded as
// it plays, at the speed its rate and pitch ask for, joining its loop
// without a jump, and music read from its file whenever it starts.
#include "OggDecoder.h"
#include "Audio.h"
#include "HeadlessEngine.h"
#include "OggWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// `seconds` of a sine in each channel (left f Hz at 0.5, right 2f Hz at
// 0.25), encoded as OGG Vorbis.
std::vector<uint8_t> SineOgg(int rate, int channels, double seconds, double f = 441.0)
{
    const size_t frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<float> pcm;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        pcm.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * f * t)));
        if (channels == 2)
            pcm.push_back(static_cast<float>(0.25 * std::sin(2 * M_PI * 2 * f * t)));
    }
    std::vector<uint8_t> ogg;
    EXPECT_TRUE(OggVorbis_Encode(pcm.data(), frames, channels, rate, 0.5f, ogg));
    return ogg;
}

struct Mixed {
    std::vector<int16_t> samples; // L R
    size_t Frames() const { return samples.size() / 2; }
    double Rms(int channel, size_t from, size_t to) const
    {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += double(samples[i * 2 + channel]) * samples[i * 2 + channel];
        return std::sqrt(sum / double(to - from)) / 32767.0;
    }
    // Frequency from the upward zero crossings.
    double Hz(int channel, size_t from, size_t to, int rate) const
    {
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i)
            crossings += samples[(i - 1) * 2 + channel] < 0 && samples[i * 2 + channel] >= 0;
        return crossings * double(rate) / double(to - from);
    }
    int MaxStep(int channel, size_t from, size_t to) const
    {
        int most = 0;
        for (size_t i = from + 1; i < to; ++i)
            most = std::max(most, std::abs(samples[i * 2 + channel] - samples[(i - 1) * 2 + channel]));
        return most;
    }
};

Mixed MixFor(CVoiceMixer& mixer, double seconds)
{
    Mixed m;
    const size_t frames = static_cast<size_t>(seconds * mixer.Rate());
    m.samples.resize(frames * 2);
    for (size_t done = 0; done < frames; done += 1024)
        mixer.MixInto(m.samples.data() + done * 2, std::min<size_t>(1024, frames - done));
    return m;
}

std::shared_ptr<CAudioClip> Decode(CAudio& audio, const std::vector<uint8_t>& data)
{
    return audio.Decode(data.data(), static_cast<uint32_t>(data.size()));
}

} // namespace

TEST(OggDecoder, PlaysWithoutADeviceAndLoopsWithoutAJump)
{
    CAudio audio; // never opened: no device
    const auto clip = Decode(audio, SineOgg(44100, 2, 1.0));
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->ogg, nullptr) << "kept compressed";
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_DOUBLE_EQ(clip->Seconds(44100), 1.0);

    CVoiceMixer& mixer = audio.Mixer();
    const uint32_t loop = mixer.Play(clip, CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, true);
    ASSERT_NE(loop, 0u);
    EXPECT_FLOAT_EQ(mixer.GetLength(loop), 1.0f);
    const Mixed m = MixFor(mixer, 2.5);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // The signal as it was encoded, in both passes.
    for (size_t from : {size_t(2000), size_t(46000), size_t(90000)}) {
        EXPECT_NEAR(m.Rms(0, from, from + 20000), 0.5 / std::sqrt(2.0), 0.02) << from;
        EXPECT_NEAR(m.Rms(1, from, from + 20000), 0.25 / std::sqrt(2.0), 0.02) << from;
        EXPECT_NEAR(m.Hz(0, from, from + 20000, 44100), 441.0, 5.0) << from;
        EXPECT_NEAR(m.Hz(1, from, from + 20000, 44100), 882.0, 10.0) << from;
    }
    // Across the loop points the wave goes on as it does anywhere else.
    const int usual = m.MaxStep(0, 10000, 30000);
    for (size_t join : {size_t(44100), size_t(88200)}) {
        EXPECT_LE(m.MaxStep(0, join - 200, join + 200), usual * 11 / 10 + 200) << join;
        EXPECT_NEAR(m.Rms(0, join - 400, join), m.Rms(0, join, join + 400), 0.03) << join;
    }
}

TEST(OggDecoder, RateAndPitchSetTheSpeed)
{
    struct Case {
        int rate, channels;
        float pitch;
        double fileSeconds, playsFor, hz;
    };
    const Case cases[] = {
        {44100, 2, 1.0f, 1.0, 1.0, 441.0},
        {22050, 1, 1.0f, 1.0, 1.0, 441.0}, // a mono file at half the rate, on both sides
        {44100, 2, 2.0f, 1.0, 0.5, 882.0},
        {44100, 2, 0.5f, 0.5, 1.0, 220.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, pitch " +
                     std::to_string(c.pitch));
        CAudio audio;
        const auto clip = Decode(audio, SineOgg(c.rate, c.channels, c.fileSeconds));
        ASSERT_NE(clip, nullptr);
        CVoiceMixer& mixer = audio.Mixer();
        const uint32_t ch = mixer.Play(clip, CVoiceMixer::GROUP_EFFECT, 100, 0, c.pitch, false);
        ASSERT_NE(ch, 0u);
        const Mixed before = MixFor(mixer, c.playsFor - 0.05);
        EXPECT_TRUE(mixer.IsPlaying(ch));
        EXPECT_NEAR(before.Hz(0, 1000, before.Frames() - 1000, 44100), c.hz, c.hz * 0.02);
        EXPECT_NEAR(before.Rms(0, 1000, before.Frames() - 1000), 0.5 / std::sqrt(2.0), 0.02);
        if (c.channels == 1) {
            EXPECT_NEAR(before.Rms(1, 1000, before.Frames() - 1000), 0.5 / std::sqrt(2.0), 0.02);
        }
        MixFor(mixer, 0.1);
        EXPECT_FALSE(mixer.IsPlaying(ch)) << "a one-shot ends with its file";
    }
}

TEST(OggDecoder, PositionMovesTheDecoder)
{
    CAudio audio;
    // Half a second of 441 Hz, then half a second of 882 Hz.
    std::vector<float> pcm;
    for (int i = 0; i < 44100; ++i)
        pcm.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * (i < 22050 ? 441.0 : 882.0) * i / 44100.0)));
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(OggVorbis_Encode(pcm.data(), pcm.size(), 1, 44100, 0.5f, ogg));
    const auto clip = Decode(audio, ogg);
    ASSERT_NE(clip, nullptr);
    CVoiceMixer& mixer = audio.Mixer();
    const uint32_t ch = mixer.Play(clip, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, false);
    MixFor(mixer, 0.1);
    EXPECT_NEAR(mixer.GetPos(ch), 0.1, 0.01);
    mixer.SetPos(ch, 0.6f);
    EXPECT_NEAR(mixer.GetPos(ch), 0.6, 1e-4);
    const Mixed m = MixFor(mixer, 0.3);
    EXPECT_NEAR(m.Hz(0, 0, m.Frames(), 44100), 882.0, 10.0) << "the second half plays";
    MixFor(mixer, 0.15);
    EXPECT_FALSE(mixer.IsPlaying(ch));
}

TEST(OggDecoder, DataThatIsNoVorbisGivesNoClip)
{
    CAudio audio;
    const std::vector<uint8_t> good = SineOgg(44100, 2, 0.2);
    const std::vector<std::vector<uint8_t>> bad = {
        {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8},
        std::vector<uint8_t>(good.begin(), good.begin() + 60),              // cut inside the headers
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), // cut: no length to read
        {},
    };
    for (const auto& data : bad)
        EXPECT_EQ(audio.Decode(data.data(), static_cast<uint32_t>(data.size())), nullptr) << data.size() << " bytes";
    EXPECT_NE(audio.Decode(good.data(), static_cast<uint32_t>(good.size())), nullptr);
}

TEST(OggDecoder, MusicIsReadFromItsFileWhenItStarts)
{
    HeadlessEngine eng(0.02f, false);
    eng.Options().audioDriver = "no-such-audio-driver";
    ASSERT_TRUE(eng->System_Initiate());
    const std::string path = eng.UserDir() + "/piece.ogg";
    auto write = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(SineOgg(44100, 2, 0.5));
    const HSTREAM stream = eng->Stream_Load(path.c_str());
    ASSERT_NE(stream, 0u);
    HCHANNEL ch = eng->Stream_Play(stream, false, 100);
    ASSERT_NE(ch, 0u);
    EXPECT_FLOAT_EQ(eng->Channel_GetLength(ch), 0.5f);
    eng.RunFrames(30, [](int) { return false; }); // 0.6 s of frames, no device
    EXPECT_FALSE(eng->Channel_IsPlaying(ch)) << "the frames play it through without a device";

    // Nothing of it is kept while it is silent: the next start reads the file again.
    write(SineOgg(44100, 2, 2.0));
    ch = eng->Stream_Play(stream, true, 100);
    EXPECT_FLOAT_EQ(eng->Channel_GetLength(ch), 2.0f);
    eng->Stream_Free(stream);
    EXPECT_FALSE(eng->Channel_IsPlaying(ch)) << "freeing the stream stops its channel";

    // Sound effects in OGG play the same way.
    const HEFFECT fx = eng->Effect_Load(path.c_str());
    ASSERT_NE(fx, 0u);
    ch = eng->Effect_PlayEx(fx, 100, 0, 2.0f, false);
    EXPECT_TRUE(eng->Channel_IsPlaying(ch));
    eng.RunFrames(40, [](int) { return false; }); // 0.8 s: the 2 s sound at twice its speed is not over
    EXPECT_TRUE(eng->Channel_IsPlaying(ch));
    eng.RunFrames(15, [](int) { return false; });
    EXPECT_FALSE(eng->Channel_IsPlaying(ch));
    eng->Effect_Free(fx);
}
