// The device side of the sound: a real SDL audio device (the disk driver,
// which writes what it plays to a file), the silent fallback when no device
// opens, and the decoding of sound data into the mixer's format.
#include "Audio.h"
#include "HeadlessEngine.h"
#include "OggWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // An unset variable leaves m_old without a value, which the destructor tells apart from a
    // variable that was set to an empty text.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // need not survive a change to the environment.
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// SDL lists the drivers it was built with even before its audio is initialised, so a test can ask
// this before it opens a device.
bool HasAudioDriver(const char* name)
{
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (std::strcmp(SDL_GetAudioDriver(i), name) == 0)
            return true;
    return false;
}

// Builds interleaved stereo at 44100 Hz with the same sample on both sides. The amplitude of 8000
// is what the peak limits of the disk test are measured against.
std::shared_ptr<CAudioClip> Tone(int frames)
{
    auto clip = std::make_shared<CAudioClip>();
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(std::lrint(8000.0 * std::sin(i * 2.0 * M_PI * 440.0 / 44100.0)));
        clip->samples.push_back(v);
        clip->samples.push_back(v);
    }
    return clip;
}

// WAV fields are little-endian whatever the host is: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A 16-bit mono WAV file in memory holding a constant level.
std::vector<uint8_t> MonoWav(int rate, int frames, int16_t level)
{
    std::vector<uint8_t> w;
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk with
    // its header, 8 for the data header, then the samples.
    Put32(w, 36 + dataBytes);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(w, 16);
    Put16(w, 1); // PCM
    Put16(w, 1); // mono
    Put32(w, static_cast<uint32_t>(rate));
    // Bytes per second, followed by the bytes per frame (2) and the bits per sample (16). All
    // three must agree for 16-bit mono.
    Put32(w, static_cast<uint32_t>(rate) * 2);
    Put16(w, 2);
    Put16(w, 16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    Put32(w, dataBytes);
    for (int i = 0; i < frames; ++i)
        Put16(w, static_cast<uint16_t>(level));
    return w;
}

// A file that can't be measured, such as one not created yet, counts as empty, so the caller can
// poll with it.
uintmax_t FileBytes(const char* path)
{
    std::error_code e;
    const uintmax_t n = std::filesystem::file_size(path, e);
    return e ? 0 : n;
}

// The frame count has a slack of 64 for the resampler. The level is read in the middle, away from
// the ends, and on both sides because mono must reach each of them. A null clip ends only this
// helper, not the calling test.
void ExpectLevelClip(const std::shared_ptr<CAudioClip>& clip, size_t frames, int level)
{
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(static_cast<double>(clip->Frames()), static_cast<double>(frames), 64.0);
    const size_t mid = clip->Frames() / 2;
    EXPECT_NEAR(clip->samples[mid * 2], level, 200);
    EXPECT_NEAR(clip->samples[mid * 2 + 1], level, 200);
}

} // namespace

TEST(AudioDevice, DiskDevicePlaysTheMixer)
{
    // SDL picks its driver when audio is initialised, so changing the variable afterwards would
    // have no effect.
    if (SDL_WasInit(SDL_INIT_AUDIO))
        GTEST_SKIP() << "audio already opened in this process; the driver cannot be chosen";
    if (!HasAudioDriver("disk"))
        GTEST_SKIP() << "SDL has no disk audio driver";

    TempFolder folder;
    const std::string pathText = folder.File("disk.raw");
    const char* path = pathText.c_str();
    std::vector<int16_t> written;
    {
        // Both variables are set before the device opens. They are declared ahead of the audio
        // object, so they are restored only after it is destroyed.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        CAudio audio;
        ASSERT_TRUE(audio.Open()) << SDL_GetError();
        EXPECT_TRUE(audio.IsOpen());

        // Decoding through the open device gives the mixer's format.
        const auto wav = MonoWav(22050, 2205, 6000);
        // 2205 frames at 22050 Hz last 0.1 s, which makes 4410 frames at 44100 Hz.
        ExpectLevelClip(audio.Decode(wav.data(), static_cast<uint32_t>(wav.size())), 4410, 6000);

        // OGG stays compressed, device or not, and plays at its own rate.
        std::vector<float> sine(11025);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] = static_cast<float>(0.5 * std::sin(i * 2.0 * M_PI * 440.0 / 22050.0));
        std::vector<uint8_t> ogg;
        ASSERT_TRUE(OggVorbis_Encode(sine.data(), sine.size(), 1, 22050, 0.4f, ogg));
        const auto clip = audio.Decode(ogg.data(), static_cast<uint32_t>(ogg.size()));
        ASSERT_NE(clip, nullptr) << "OGG decode";
        ASSERT_NE(clip->ogg, nullptr);
        // 11025 samples at the stream's own 22050 Hz give 0.5 s. Counting them at the 44100 passed
        // in would give 0.25.
        EXPECT_DOUBLE_EQ(clip->Seconds(44100), 0.5);
        {
            // A separate mixer, pulled by hand, keeps this sound out of the device's file. Half of
            // full scale is about 16384, and the wide margin allows for the lossy codec.
            CVoiceMixer mixer;
            mixer.Play(clip, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, false);
            std::vector<int16_t> out(2 * 11025);
            mixer.MixInto(out.data(), 11025);
            int oggPeak = 0;
            for (int16_t v : out)
                oggPeak = std::max(oggPeak, std::abs(static_cast<int>(v)));
            EXPECT_NEAR(oggPeak, 16384, 2500);
        }

        // The tone loops, so it can't run out during the wait, however long that takes.
        const uint32_t ch = audio.Mixer().Play(Tone(44100), CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, true);
        ASSERT_NE(ch, 0u);
        // The device's thread writes as it plays: until it has written what
        // is checked below, however long a busy machine makes that take.
        for (Uint32 end = SDL_GetTicks() + 60000;
             FileBytes(path) <= 2u * 2 * 4410 && !SDL_TICKS_PASSED(SDL_GetTicks(), end);)
            SDL_Delay(20);
        EXPECT_TRUE(audio.Mixer().IsPlaying(ch));
        audio.Close();
        EXPECT_FALSE(audio.IsOpen());
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    // Two bytes make one sample; an odd last byte is dropped.
    written.resize(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);

    ASSERT_GT(written.size(), 2u * 4410) << "at least 0.05 s reached the device";
    // Taking the peak makes any silence written before the tone harmless.
    int peak = 0;
    for (int16_t s : written)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 7000);
    EXPECT_LE(peak, 8000);
}

TEST(AudioDevice, NoDeviceMeansSilenceNotFailure)
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        GTEST_SKIP() << "audio already opened in this process";
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    CAudio audio;
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.IsOpen());

    // Everything else goes on: WAV still decodes, the mixer still runs.
    const auto wav = MonoWav(22050, 2205, -5000);
    const auto clip = audio.Decode(wav.data(), static_cast<uint32_t>(wav.size()));
    ExpectLevelClip(clip, 4410, -5000);
    const uint32_t ch = audio.Mixer().Play(clip, CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, false);
    EXPECT_TRUE(audio.Mixer().IsPlaying(ch));
    audio.Close();
}

TEST(AudioDevice, UndecodableDataGivesNoClip)
{
    CAudio audio;
    const char junk[] = "RIFF....WAVEnot really a sound";
    EXPECT_EQ(audio.Decode(junk, sizeof junk), nullptr);
    EXPECT_EQ(audio.Decode(nullptr, 10), nullptr);
    const auto wav = MonoWav(44100, 100, 1000);
    // 20 bytes hold the 12-byte RIFF header and the fmt chunk's 8-byte header, but none of the
    // format itself.
    EXPECT_EQ(audio.Decode(wav.data(), 20), nullptr) << "a cut-off header";
}

TEST(AudioDevice, WithoutADeviceChannelsStillEndWithTheFrames)
{
    // A machine without sound: nothing pulls samples, yet a finished sound
    // must stop counting as playing and a fade-out must stop its channel.
    HeadlessEngine eng(0.02f, false);
    eng.Options().audioDriver = "no-such-audio-driver";
    ASSERT_TRUE(eng->System_Initiate()) << "no sound never stops the start";
    const auto wav = MonoWav(44100, 4410, 3000); // 0.1 s
    HEFFECT eff = eng->Effect_Load(reinterpret_cast<const char*>(wav.data()), static_cast<DWORD>(wav.size()));
    ASSERT_NE(eff, 0u);
    const HCHANNEL once = eng->Effect_PlayEx(eff, 100, 0, 1.0f, false);
    const HCHANNEL loop = eng->Effect_PlayEx(eff, 100, 0, 1.0f, true);
    // This one loops as well, so only the slide can end it, not the end of the 0.1 s sound.
    const HCHANNEL fading = eng->Effect_PlayEx(eff, 100, 0, 1.0f, true);
    eng->Channel_SlideTo(fading, 0.15f, -2);
    std::vector<bool> onceAt, fadingAt;
    eng.RunFrames(12, [&](int) {
        onceAt.push_back(eng->Channel_IsPlaying(once));
        fadingAt.push_back(eng->Channel_IsPlaying(fading));
        return false;
    });
    // Checked first, because the lines below index into both lists. The chosen frames lie on
    // either side of 0.1 s and 0.15 s, not right on the moment of stopping.
    ASSERT_EQ(onceAt.size(), 12u);
    EXPECT_TRUE(onceAt[3]) << "0.06 s in";
    EXPECT_FALSE(onceAt[6]) << "0.12 s in: the 0.1 s sound is over";
    EXPECT_TRUE(fadingAt[5]) << "0.10 s into a 0.15 s fade";
    EXPECT_FALSE(fadingAt[9]) << "0.18 s: the fade has stopped it";
    EXPECT_TRUE(eng->Channel_IsPlaying(loop)) << "a loop goes on";
}
