// The mixing core behind the engine's channels, driven without a device:
// fades of music and sounds, pitch of ambient loops and stale channel handles
// all rest on it.
#include "Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Drives CVoiceMixer directly: a test starts voices with Play, steers them through the handles it
// returns, pulls frames through Mix and compares the samples with worked-out values. The mixer's
// time advances by the frames pulled, not by a clock, so at this rate one frame is a millisecond
// and a slide of 0.512 s needs 512 frames. Voices left running add into later blocks of the same
// test, so the order of Play, Mix and Stop calls is part of each expectation.
constexpr int kRate = 1000; // a slow rate keeps the sample counts readable

// Samples are interleaved left then right, so a clip of n frames holds 2n samples. A constant
// level keeps the output independent of the play position, which leaves volume, pan and group as
// the things that change it.
std::shared_ptr<CAudioClip> Constant(size_t frames, int16_t left, int16_t right)
{
    auto clip = std::make_shared<CAudioClip>();
    for (size_t i = 0; i < frames; ++i) {
        clip->samples.push_back(left);
        clip->samples.push_back(right);
    }
    return clip;
}

// gtest builds a new fixture for each test, so mixer, buffer and tone start afresh and no voice
// carries over from one test to the next.
class VoiceMixerTest : public ::testing::Test {
protected:
    // Mixes `frames` frames and answers the last frame.
    std::pair<int, int> Mix(size_t frames)
    {
        // The whole block stays in buffer after the call, which SoundingFrames and the
        // interpolation test read. At least one frame must be asked for, since the return indexes
        // back from the end.
        buffer.assign(frames * 2, 0);
        mixer.MixInto(buffer.data(), frames);
        return {buffer[frames * 2 - 2], buffer[frames * 2 - 1]};
    }
    int Left(size_t frames) { return Mix(frames).first; }

    // Frames with sound until the output falls silent, mixed one block at a time.
    size_t SoundingFrames(size_t limit)
    {
        // Runs through the whole limit and counts nonzero left samples, so the clip must have no
        // zeros on the left and the limit must outlast it.
        size_t count = 0;
        for (size_t done = 0; done < limit; done += 10) {
            Mix(10);
            for (size_t f = 0; f < 10; ++f)
                count += buffer[f * 2] != 0;
        }
        return count;
    }

    CVoiceMixer mixer{kRate};
    std::vector<int16_t> buffer;
    // One second of sound at 10000, so each percent of volume is worth 100 in the output: volume
    // 50 reads as 5000.
    std::shared_ptr<CAudioClip> tone = Constant(1000, 10000, 10000);
};

} // namespace

TEST_F(VoiceMixerTest, SlideReachesItsVolumeAndEnds)
{
    const uint32_t ch = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, true);
    ASSERT_NE(ch, 0u);
    EXPECT_EQ(Left(64), 10000);

    mixer.SlideTo(ch, 0.512f, 50, -101, -1);
    EXPECT_TRUE(mixer.IsSliding(ch));
    // 256 of the slide's 512 frames take the volume from 100 to about 75. The later 1 + 320 frames
    // bring the total to 577, past the end.
    Mix(256);
    EXPECT_NEAR(Left(1), 7500, 10); // half way
    Mix(320);
    EXPECT_FALSE(mixer.IsSliding(ch));
    EXPECT_EQ(Left(64), 5000);
    EXPECT_TRUE(mixer.IsPlaying(ch));
}

TEST_F(VoiceMixerTest, FadeToMinusTwoStopsTheChannel)
{
    const uint32_t ch = mixer.Play(tone, CVoiceMixer::GROUP_STREAM, 80, 0, 1.0f, true);
    mixer.SlideTo(ch, 0.2f, -2, -101, -1);
    // The fade lasts 200 frames: at 100 the voice still plays, at 250 it is gone. The tone loops,
    // so it can't have ended by running out.
    Mix(100);
    EXPECT_TRUE(mixer.IsPlaying(ch));
    Mix(150);
    EXPECT_FALSE(mixer.IsPlaying(ch));
    EXPECT_EQ(Left(10), 0);

    // Time 0 applies at once: the fade-out stops at once.
    const uint32_t now = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 80, 0, 1.0f, true);
    mixer.SlideTo(now, 0.0f, -2, -101, -1);
    EXPECT_FALSE(mixer.IsPlaying(now));
}

TEST_F(VoiceMixerTest, SlideRulesKeepReplaceAndCancel)
{
    const uint32_t ch = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, -40, 1.5f, true);

    // Time 0 applies at once; -1 and -101 keep.
    mixer.SlideTo(ch, 0.0f, 20, -101, -1);
    EXPECT_FALSE(mixer.IsSliding(ch));
    auto [l, r] = Mix(64);
    EXPECT_EQ(l, 2000);
    EXPECT_EQ(r, 1200); // pan -40 kept: the right side at 60 %

    // Volume -1 keeps the volume while the pan slides.
    mixer.SlideTo(ch, 0.1f, -1, 0, -1);
    // 200 frames outlast the 100-frame pan slide, so the next block is read with the pan settled
    // at 0 and both sides equal.
    Mix(200);
    std::tie(l, r) = Mix(10);
    EXPECT_EQ(l, 2000);
    EXPECT_EQ(r, 2000);

    // A new slide replaces a running one, starting from where it got to.
    mixer.SlideTo(ch, 1.0f, 100, -101, -1);
    // The slide runs from 20 to 100 over 1000 frames, so after 512 it stands at 20 + 80 * 0.512,
    // about 61.
    Mix(512); // about half way: near 60
    mixer.SlideTo(ch, 0.128f, 0, -101, -1);
    Mix(64);
    EXPECT_NEAR(Left(1), 3050, 20); // half way from 61 to 0
    Mix(128);
    EXPECT_EQ(Left(10), 0);
    EXPECT_TRUE(mixer.IsPlaying(ch)) << "only -2 stops";

    // SetVolume ends a running volume slide, fade-out included.
    mixer.SlideTo(ch, 0.5f, -2, -101, -1);
    Mix(64);
    mixer.SetVolume(ch, 70);
    EXPECT_FALSE(mixer.IsSliding(ch));
    // Twice the length of the cancelled fade, so a stop still pending from it would have shown by
    // now.
    Mix(1000);
    EXPECT_TRUE(mixer.IsPlaying(ch));
    EXPECT_EQ(Left(10), 7000);
}

TEST_F(VoiceMixerTest, PitchTwoHalvesTheLength)
{
    mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, false);
    EXPECT_EQ(SoundingFrames(3000), 1000u);
    const uint32_t fast = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 2.0f, false);
    // The length is that of the clip at its own speed, 1000 frames or 1 s, although at pitch 2 it
    // sounds for only 500 frames.
    EXPECT_FLOAT_EQ(mixer.GetLength(fast), 1.0f);
    EXPECT_EQ(SoundingFrames(3000), 500u);
    EXPECT_FALSE(mixer.IsPlaying(fast));

    // Pitch can change live on a loop.
    const uint32_t loop = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, true);
    Mix(100);
    mixer.SetPitch(loop, 4.0f);
    // 100 frames at pitch 1 and then 100 at pitch 4 put the position at 100 + 400 = 500 frames, or
    // 0.5 s. 200 more reach 1300, which wraps to 300.
    Mix(100);
    EXPECT_NEAR(mixer.GetPos(loop), 0.5f, 0.001f);
    Mix(200); // 800 frames further: wrapped round
    EXPECT_NEAR(mixer.GetPos(loop), 0.3f, 0.001f);
    EXPECT_TRUE(mixer.IsPlaying(loop));
}

TEST_F(VoiceMixerTest, SlowPitchInterpolatesBetweenSamples)
{
    auto ramp = std::make_shared<CAudioClip>();
    for (int16_t v : {0, 1000, 2000, 3000}) {
        ramp->samples.push_back(v);
        ramp->samples.push_back(v);
    }
    mixer.Play(ramp, CVoiceMixer::GROUP_EFFECT, 100, 0, 0.5f, false);
    // At pitch 0.5 each output frame moves half a source frame, so the seventh lands exactly on
    // the last sample, 3000. The even buffer indices are the left side.
    Mix(7);
    const std::vector<int16_t> left = {buffer[0], buffer[2], buffer[4], buffer[6], buffer[8], buffer[10], buffer[12]};
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000}));
}

TEST_F(VoiceMixerTest, StaleHandlesAreInert)
{
    const uint32_t old = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, true);
    mixer.Stop(old);
    const uint32_t fresh = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 40, 0, 1.0f, true);
    ASSERT_NE(fresh, old);
    // The low byte of a handle is its slot. The rest must differ between uses of a slot, or the
    // calls on the old handle below would reach the new voice.
    ASSERT_EQ(fresh & 0xFF, old & 0xFF) << "the slot is reused";

    mixer.SetVolume(old, 100);
    mixer.SetPitch(old, 3.0f);
    mixer.SlideTo(old, 0.0f, -2, -101, -1);
    mixer.Pause(old);
    mixer.Stop(old);
    EXPECT_FALSE(mixer.IsPlaying(old));
    EXPECT_FALSE(mixer.IsSliding(old));
    EXPECT_TRUE(mixer.IsPlaying(fresh));
    // 40 % of 10000 shows that the old handle's volume, fade, pause and stop did not reach the new
    // voice; the position of 10 frames below shows the same for its pitch.
    EXPECT_EQ(Left(10), 4000);
    EXPECT_NEAR(mixer.GetPos(fresh), 0.01f, 1e-6f);

    // A one-shot that ran out leaves its handle inert too.
    mixer.StopAll();
    const uint32_t shot = mixer.Play(Constant(5, 100, 100), CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, false);
    Mix(10);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    const uint32_t next = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, true);
    mixer.Stop(shot);
    EXPECT_TRUE(mixer.IsPlaying(next));
    // Play answers 0 when it refuses a clip, so 0 must never count as a playing voice.
    EXPECT_FALSE(mixer.IsPlaying(0));
}

TEST_F(VoiceMixerTest, PauseCountsAsPlayingAndHoldsThePlace)
{
    const uint32_t ch = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, false);
    Mix(100);
    mixer.Pause(ch);
    EXPECT_TRUE(mixer.IsPlaying(ch));
    EXPECT_EQ(Left(500), 0);
    EXPECT_NEAR(mixer.GetPos(ch), 0.1f, 1e-6f);

    // A fade issued while paused takes effect after the resume.
    mixer.SlideTo(ch, 0.1f, -2, -101, -1);
    // The 100-frame fade does not advance during these 500 paused frames. After the resume 150
    // frames finish it, while the one-shot clip would still have had 750 left.
    Mix(500);
    EXPECT_TRUE(mixer.IsPlaying(ch));
    mixer.Resume(ch);
    Mix(150);
    EXPECT_FALSE(mixer.IsPlaying(ch));
}

TEST_F(VoiceMixerTest, PauseAllAndResumeAll)
{
    const uint32_t a = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 30, 0, 1.0f, true);
    const uint32_t b = mixer.Play(tone, CVoiceMixer::GROUP_STREAM, 20, 0, 1.0f, true);
    const uint32_t held = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 10, 0, 1.0f, true);
    mixer.Pause(held);
    // 30 % and 20 % of the tone add up to 5000; the held voice would bring another 1000.
    EXPECT_EQ(Left(10), 5000);

    mixer.PauseAll();
    EXPECT_EQ(Left(10), 0);
    EXPECT_TRUE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    mixer.ResumeAll();
    EXPECT_EQ(Left(10), 5000) << "a voice paused on its own stays paused";
    mixer.Resume(held);
    EXPECT_EQ(Left(10), 6000);
}

TEST_F(VoiceMixerTest, GroupVolumesApplyLive)
{
    const uint32_t fx = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, true);
    mixer.Play(Constant(1000, 1000, 1000), CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, true);
    EXPECT_EQ(Left(10), 11000);
    mixer.SetGroupVolume(CVoiceMixer::GROUP_EFFECT, 50);
    EXPECT_EQ(Left(10), 6000);
    mixer.SetGroupVolume(CVoiceMixer::GROUP_STREAM, 0);
    EXPECT_EQ(Left(10), 5000);
    // Group volumes are clamped to 100. The stream group is still at 0, so only the effect's 10000
    // is heard.
    mixer.SetGroupVolume(CVoiceMixer::GROUP_EFFECT, 250);
    EXPECT_EQ(mixer.GroupVolume(CVoiceMixer::GROUP_EFFECT), 100);
    EXPECT_EQ(Left(10), 10000);
    EXPECT_TRUE(mixer.IsPlaying(fx));
}

TEST_F(VoiceMixerTest, StreamsMixTogetherAndClip)
{
    // Two music streams overlap while one fades out and the next fades in.
    const uint32_t s1 = mixer.Play(Constant(1000, 3000, -3000), CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, true);
    const uint32_t s2 = mixer.Play(Constant(1000, 4000, -4000), CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, true);
    auto [l, r] = Mix(10);
    EXPECT_EQ(l, 7000);
    EXPECT_EQ(r, -7000);
    EXPECT_TRUE(mixer.IsPlaying(s1) && mixer.IsPlaying(s2));

    mixer.StopAll();
    mixer.Play(Constant(100, 30000, -30000), CVoiceMixer::GROUP_STREAM, 100, 0, 1.0f, true);
    mixer.Play(Constant(100, 30000, -30000), CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, true);
    // The sums are 60000 and -60000, and each side is held at its own 16-bit limit instead of
    // wrapping round.
    std::tie(l, r) = Mix(10);
    EXPECT_EQ(l, 32767);
    EXPECT_EQ(r, -32768);
}

TEST_F(VoiceMixerTest, PanAttenuatesTheFarSide)
{
    const uint32_t ch = mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 100, -100, 1.0f, true);
    auto [l, r] = Mix(10);
    EXPECT_EQ(l, 10000);
    EXPECT_EQ(r, 0);
    // A positive pan lowers the left side: 50 leaves it half its level and the right side full.
    mixer.SetPan(ch, 50);
    std::tie(l, r) = Mix(10);
    EXPECT_EQ(l, 5000);
    EXPECT_EQ(r, 10000);
}

TEST_F(VoiceMixerTest, RefusesEmptyClipsAndAFullMixer)
{
    EXPECT_EQ(mixer.Play(nullptr, CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, false), 0u);
    EXPECT_EQ(mixer.Play(std::make_shared<CAudioClip>(), CVoiceMixer::GROUP_EFFECT, 100, 0, 1.0f, false), 0u);
    // With every voice taken, Play refuses with 0 instead of cutting off one that is playing.
    for (int i = 0; i < CVoiceMixer::kVoices; ++i)
        ASSERT_NE(mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 1, 0, 1.0f, true), 0u);
    EXPECT_EQ(mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 1, 0, 1.0f, true), 0u);

    // Freeing a clip stops the voices that play it.
    mixer.StopClip(tone.get());
    EXPECT_EQ(Left(10), 0);
    EXPECT_NE(mixer.Play(tone, CVoiceMixer::GROUP_EFFECT, 1, 0, 1.0f, true), 0u);
}
