// Sound effects and music: what reaches the engine's channels (a recording
// engine checks the exact calls: muffle timeline, fades, loops, slots), and
// a run on the real engine's mixer with SDL's dummy and disk drivers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AppTestUtil.h"
#include "FakeEngine.h"
#include "app/Music.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "hgeresource.h"

#include <cstring>

using namespace apptest;

namespace {

// Records the sound calls as text; channels are numbered from 100.
class RecordingEngine : public CFakeEngine {
public:
    HEFFECT Effect_Load(const char*, DWORD) override { return ++handles; }
    HSTREAM Stream_Load(const char*, DWORD) override { return ++handles; }
    HCHANNEL Effect_PlayEx(HEFFECT e, int vol, int pan, float pitch, bool loop) override {
        HCHANNEL ch = ++channels;
        Note("EffectPlay " + N(e) + " vol " + N(vol) + " pan " + N(pan) + " pitch " + F(pitch) + (loop ? " loop" : ""));
        playing.push_back(ch);
        return ch;
    }
    HCHANNEL Stream_Play(HSTREAM s, bool loop, int vol) override {
        HCHANNEL ch = ++channels;
        Note("StreamPlay " + N(s) + " vol " + N(vol) + (loop ? " loop" : "") + " -> " + N(ch));
        playing.push_back(ch);
        return ch;
    }
    void Channel_SlideTo(HCHANNEL ch, float t, int vol, int pan, float pitch) override {
        Note("Slide " + N(ch) + " " + F(t) + " vol " + N(vol) + (pan == -101 && pitch == -1 ? "" : " CHANGES PAN/PITCH"));
    }
    void Channel_SetVolume(HCHANNEL ch, int vol) override { Note("SetVolume " + N(ch) + " " + N(vol)); }
    void Channel_SetPitch(HCHANNEL ch, float p) override { Note("SetPitch " + N(ch) + " " + F(p)); }
    void Channel_Stop(HCHANNEL ch) override {
        Note("Stop " + N(ch));
        playing.erase(std::remove(playing.begin(), playing.end(), ch), playing.end());
    }
    bool Channel_IsPlaying(HCHANNEL ch) override { return std::find(playing.begin(), playing.end(), ch) != playing.end(); }

    std::vector<std::string> Take() { std::vector<std::string> t; t.swap(calls); return t; }
    // The log lines since the last call.
    void System_Trace(const char* line) override { log += std::string(line) + "\n"; }
    std::string TakeLog() {
        std::string t;
        t.swap(log);
        return t;
    }
    std::string log;
    std::vector<std::string> calls;
    std::vector<HCHANNEL> playing;
    uint32_t handles = 0;
    uint32_t channels = 99;

private:
    void Note(const std::string& s) { calls.push_back(s); }
    static std::string N(long v) { return std::to_string(v); }
    static std::string F(float v) {
        char b[32];
        snprintf(b, sizeof b, "%g", v);
        return b;
    }
};

using Calls = std::vector<std::string>;

class SoundMusicTest : public ::testing::Test {
protected:
    SoundMusicTest() {
        saved = hge;
        hge = &engine;
        WriteFileText(dir.File("fx.wav"), "RIFF");
        WriteFileText(dir.File("sound.ini"),
                  "[Sound.Muffler]\nmuffle_volume = 40\nmuffle_time = 3\n"
                  "[Sound.Plain]\nvolume = 70\npan = -20\npitch = 1.5\nfader_time = 0.3\n"
                  "[Sound.Loop2]\nloop = 2\n[Sound.Loop1]\nloop = 1\n"
                  "[Sound.Missing]\nsound = noSuchEffect\n"
                  "[Sound.MissingMuffler]\nsound = noSuchEffect\nmuffle_volume = 40\nmuffle_time = 3\n"
                  "[Sound.Loud]\nvolume = 2147483647\n[Sound.Silent]\nvolume = -2147483647\n"
                  "[Sound.FullMuffle]\nmuffle_volume = 100\nmuffle_time = 2\n"
                  "[Sound.TimelessMuffle]\nmuffle_volume = 40\n");
        WriteFileText(dir.File("music.ini"), "[MusicA]\nvolume = 80\nfader_time = 1\n[MusicB]\nloop = 2\n[MusicC]\nloop = 0\n");
        g_Settings.Registry().SetFilesForTest({{"sound", dir.File("sound.ini")}, {"music", dir.File("music.ini")}});
        g_Settings.Registry().Load("");
        g_pMusicManager = &music;
    }
    ~SoundMusicTest() override {
        g_pMusicManager = nullptr;
        g_Settings.Registry().SetFilesForTest({});
        hge = saved;
    }

    HGE* saved;
    RecordingEngine engine;
    TempFolder dir;
    CMusicManager music;

    // Sounds and music of the test's sections with an effect or stream handle
    // (no resource manager here: the real one is tested below).
    void LoadSlot(const char* section, int slot) {
        CMusic* m = new CMusic;
        m->Load(section);
        m->SetStream(++engine.handles);
        music.SetSlot(m, slot);
    }
    void LoadSound(CSound& s, const char* section) {
        s.Load(section);
        if (strncmp(section, "Sound.Missing", 13) != 0) s.SetEffect(++engine.handles);
    }
};

TEST_F(SoundMusicTest, MuffleTimeline) {
    LoadSlot("MusicA", 0);
    music.Play(0, -1); // its own fade time, 1 s
    HCHANNEL ch = music.GetSlot(0)->GetChannel();
    EXPECT_EQ(engine.Take(), (Calls{"StreamPlay " + std::to_string(music.GetSlot(0)->GetStream()) + " vol 1 loop -> 100",
                                    "Slide 100 1 vol 80"}));
    EXPECT_EQ(ch, 100u);

    CSound s;
    LoadSound(s, "Sound.Muffler");
    s.Play(); // lowers the music to 40 % over 3 / 6 s
    Calls calls = engine.Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "Slide 100 0.5 vol 32");
    music.Update(1.0f);
    music.Update(1.5f);
    EXPECT_TRUE(engine.Take().empty());
    EXPECT_FLOAT_EQ(music.GetMuffleFactor(), 0.4f);
    music.Update(0.5f); // 3 s after the sound: back to full over 0.5 s
    EXPECT_EQ(engine.Take(), (Calls{"Slide 100 0.5 vol 80"}));
    EXPECT_EQ(music.GetMuffleTimer(), 0.0f);
    EXPECT_EQ(music.GetMuffleFactor(), 1.0f);
    music.Update(1.0f);
    EXPECT_TRUE(engine.Take().empty());

    // A second muffle restarts the timer with its own time and factor.
    s.Play();
    music.Update(2.0f);
    music.Muffle(0.5f, 1.2f);
    EXPECT_EQ(engine.Take().back(), "Slide 100 0.2 vol 40");
    music.Update(1.0f);
    EXPECT_TRUE(engine.Take().empty());
    // A music that starts during a muffle comes in lowered.
    LoadSlot("MusicB", 1);
    music.Play(1, 2.0f);
    calls = engine.Take();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], "Slide 103 2 vol 100");
    EXPECT_EQ(calls[2], "Slide 103 0.2 vol 50");
    // A change of screen: full volume at once.
    music.Muffle(1.0f, 0.0f);
    EXPECT_EQ(engine.Take(), (Calls{"SetVolume 103 100"}));
    music.Update(5.0f);
    EXPECT_TRUE(engine.Take().empty());
}

TEST_F(SoundMusicTest, SlotsPlayStopAndTheirChannels) {
    LoadSlot("MusicA", 0);
    LoadSlot("MusicB", 1);
    music.Stop(-1, 1.0f); // no current music: nothing
    EXPECT_TRUE(engine.Take().empty());
    music.Play(0, 0.5f);
    engine.Take();
    music.Play(0, 0.5f); // already current: not even restarted
    EXPECT_TRUE(engine.Take().empty());
    music.Play(1, 0.5f); // the old one is not stopped here
    EXPECT_EQ(engine.Take().size(), 2u);
    EXPECT_EQ(music.GetCurrentSlot(), 1);
    // Stopping a slot that is not current fades it out and keeps the current one.
    music.Stop(0, 0.25f);
    EXPECT_EQ(engine.Take(), (Calls{"Slide 100 0.25 vol -2"}));
    EXPECT_EQ(music.GetCurrentSlot(), 1);
    music.Muffle(0.5f, 0.6f);
    EXPECT_EQ(engine.Take(), (Calls{"Slide 101 0.1 vol 50"})); // still reachable
    music.Stop(-1, -1); // its own fade time (fFaderMusicTime: 0 here)
    EXPECT_EQ(engine.Take(), (Calls{"Slide 101 0 vol -2"}));
    EXPECT_EQ(music.GetCurrentSlot(), -1);

    // Play keeps its channel, so that the music can be stopped.
    CMusic m;
    m.Load("MusicC");
    m.SetStream(++engine.handles);
    EXPECT_FALSE(m.IsLoop());
    m.Play();
    HCHANNEL ch = m.GetChannel();
    EXPECT_NE(ch, 0u);
    m.Stop();
    EXPECT_EQ(engine.Take().back(), "Stop " + std::to_string(ch));
    // loop = 2 loops a music.
    EXPECT_TRUE(music.GetSlot(1)->IsLoop());
    // Replacing a slot stops its old music.
    music.Play(1, 0.1f);
    HCHANNEL old = music.GetSlot(1)->GetChannel();
    engine.Take();
    LoadSlot("MusicA", 1);
    EXPECT_EQ(engine.Take(), (Calls{"Stop " + std::to_string(old)}));
}

TEST_F(SoundMusicTest, SoundKeysFadesAndPitch) {
    CSound plain;
    LoadSound(plain, "Sound.Plain");
    plain.Play();
    EXPECT_EQ(engine.Take(), (Calls{"EffectPlay " + std::to_string(plain.GetEffect()) + " vol 70 pan -20 pitch 1.5"}));
    plain.FadeOut(-1); // its fader_time
    plain.FadeOut(2);
    EXPECT_EQ(engine.Take(), (Calls{"Slide 100 0.3 vol -2", "Slide 100 2 vol -2"}));
    plain.SetPitch(0.5f);
    EXPECT_EQ(engine.Take(), (Calls{"SetPitch 100 0.5"}));
    // FadeIn restarts a channel that has ended, at volume 1, then slides up.
    plain.Stop();
    engine.Take();
    plain.FadeIn(-1);
    EXPECT_EQ(engine.Take(), (Calls{"EffectPlay " + std::to_string(plain.GetEffect()) + " vol 1 pan -20 pitch 0.5",
                                    "Slide 101 0.3 vol 70"}));
    plain.FadeIn(1);
    EXPECT_EQ(engine.Take(), (Calls{"Slide 101 1 vol 70"})); // still playing: no new channel

    // Without fader_time the sound takes fFaderSoundTime.
    float savedTime = g_Settings.fFaderSoundTime;
    g_Settings.fFaderSoundTime = 0.7f;
    CSound loop2, loop1;
    LoadSound(loop2, "Sound.Loop2");
    LoadSound(loop1, "Sound.Loop1");
    g_Settings.fFaderSoundTime = savedTime;
    EXPECT_FLOAT_EQ(loop2.GetFadeTime(), 0.7f);
    EXPECT_FALSE(loop2.IsLoop()); // only 1 loops a sound
    EXPECT_TRUE(loop1.IsLoop());
    loop2.FadeOut(-1); // not playing: nothing
    EXPECT_TRUE(engine.Take().empty());

    // A sound whose effect is missing does nothing at all.
    CSound missing;
    LoadSound(missing, "Sound.Missing");
    EXPECT_EQ(missing.GetEffect(), 0u);
    missing.Play();
    missing.FadeIn(1);
    missing.FadeOut(1);
    missing.Stop();
    EXPECT_TRUE(engine.Take().empty());
    // Nor does it muffle the music: nothing is heard in its place.
    LoadSlot("MusicA", 0);
    music.Play(0, -1);
    engine.Take();
    CSound missingMuffler;
    LoadSound(missingMuffler, "Sound.MissingMuffler");
    missingMuffler.Play();
    EXPECT_TRUE(engine.Take().empty());
    EXPECT_EQ(music.GetMuffleFactor(), 1.0f);
    // Volumes from the data are held to 0..100.
    CSound loud, silent;
    LoadSound(loud, "Sound.Loud");
    LoadSound(silent, "Sound.Silent");
    EXPECT_EQ(loud.GetVolume(), 100);
    EXPECT_EQ(silent.GetVolume(), 0);
    loud.Play();
    EXPECT_EQ(engine.Take(), (Calls{"EffectPlay " + std::to_string(loud.GetEffect()) + " vol 100 pan 0 pitch 1"}));
    // A section that gives only some keys: the defaults for the rest, and
    // nothing said; a missing section: the defaults, and the section named
    // once in the trace.
    engine.TakeLog();
    CSound muffler;
    LoadSound(muffler, "Sound.Muffler");
    EXPECT_EQ(muffler.GetVolume(), 100);
    EXPECT_FLOAT_EQ(muffler.GetPitch(), 1.0f);
    EXPECT_FALSE(muffler.IsLoop());
    EXPECT_FLOAT_EQ(muffler.GetMuffleFactor(), 0.4f);
    EXPECT_EQ(engine.TakeLog().find("Missing"), std::string::npos);
    CSound none;
    {
        TraceCapture trace;
        LoadSound(none, "Sound.NoSuchSection");
        EXPECT_EQ(trace.Text(), "Missing ini section: [Sound.NoSuchSection]\n");
    }
    EXPECT_EQ(none.GetVolume(), 100);
    EXPECT_FLOAT_EQ(none.GetPitch(), 1.0f);
    EXPECT_FLOAT_EQ(none.GetMuffleFactor(), 1.0f);
    engine.TakeLog();
    // A muffle needs both a factor below 1 and a time.
    for (const char* section : {"Sound.FullMuffle", "Sound.TimelessMuffle"}) {
        CSound quiet;
        LoadSound(quiet, section);
        engine.Take();
        quiet.Play();
        EXPECT_EQ(engine.Take().size(), 1u) << section; // the effect only
        EXPECT_EQ(music.GetMuffleTimer(), 0.0f) << section;
        EXPECT_EQ(music.GetMuffleFactor(), 1.0f) << section;
    }
    engine.Take();
}

TEST_F(SoundMusicTest, SoundManagerFindsAndRefusesWhenFull) {
    CSoundManager manager;
    CSound* first = manager.Create("Sound.Plain");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.Find("Sound.Plain"), first);
    EXPECT_EQ(manager.Find("sound.plain"), nullptr); // case counts
    EXPECT_EQ(manager.Find("Sound.Missing"), nullptr);
    for (int i = 1; i < CSoundManager::kMaxSounds; i++) ASSERT_NE(manager.Create("Sound.Loop1"), nullptr);
    EXPECT_EQ(manager.Count(), 32);
    EXPECT_EQ(manager.Create("Sound.Loop2"), nullptr);
    EXPECT_EQ(manager.Find("Sound.Loop2"), nullptr);
    EXPECT_EQ(manager.Count(), 32);
}

// The real engine: the shared sounds and the menu music of the game's pack
// play through its mixer; fades and slides run on it.
TEST(SoundMusicEngineTest, PackSoundsOnTheRealMixer) {
    TempFolder dir;
    std::string raw = dir.File("mixed.raw");
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    PlatformOptions saved = Platform_Options();
    Platform_Options().headless = true;
    Platform_Options().audioDriver = "disk";
    {
        EngineScope engine;
        hge->System_SetStateBool(HGE_WINDOWED, true);
        hge->System_SetStateBool(HGE_USESOUND, true);
        ASSERT_TRUE(hge->Resource_AttachPack("game.paq"));
        ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
        g_Settings.Registry().SetFilesForTest({});
        g_Settings.Registry().Load("sound");
        g_Settings.Registry().Load("music");
        {
            hgeResourceManager resources("data/verdigrove.res");
            g_pResources = &resources;
            CMusicManager music;
            g_pMusicManager = &music;
            CSoundManager sounds;
            for (const char* n : {"Sound.defaultButtonOver", "Sound.defaultButtonPress", "Sound.MMButtonLockOver",
                                  "Sound.MapPlayPress", "Sound.IntroOkPress"}) {
                CSound* s = sounds.Create(n);
                ASSERT_NE(s, nullptr);
                EXPECT_NE(s->GetEffect(), 0u) << n;
            }
            music.LoadSlot("MusicTitle", 0);
            music.LoadSlot("MusicStory", 1);
            ASSERT_NE(music.GetSlot(0)->GetStream(), 0u);
            ASSERT_NE(music.GetSlot(1)->GetStream(), 0u);

            music.Play(0, 0.2f);
            HCHANNEL ch = music.GetSlot(0)->GetChannel();
            EXPECT_TRUE(hge->Channel_IsPlaying(ch));
            EXPECT_TRUE(hge->Channel_IsSliding(ch));
            music.Muffle(1.0f, 0.0f); // full volume at once ends the slide
            EXPECT_FALSE(hge->Channel_IsSliding(ch));
            sounds.Find("Sound.MapPlayPress")->Play(); // muffles the music
            EXPECT_TRUE(hge->Channel_IsSliding(ch));
            EXPECT_FLOAT_EQ(music.GetMuffleFactor(), 0.5f);
            music.Update(1.6f);
            EXPECT_EQ(music.GetMuffleFactor(), 1.0f);
            EXPECT_TRUE(hge->Channel_IsSliding(ch)); // sliding back up

            // A fade-out stops the channel once the mixer has run through it
            // (the device's thread, as fast as a busy machine lets it).
            music.Stop(-1, 0.05f);
            for (int i = 0; i < 3000 && hge->Channel_IsPlaying(ch); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_FALSE(hge->Channel_IsPlaying(ch));
            g_pMusicManager = nullptr;
            g_pResources = nullptr;
        }
        g_Settings.Registry().SetFilesForTest({});
    }
    Platform_Options() = saved;
    // The disk driver wrote what was mixed: not only silence.
    std::string mixed = ReadFileText(raw);
    EXPECT_GT(mixed.size(), 1000u);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < mixed.size(); i += 2) {
        int16_t v = int16_t(uint8_t(mixed[i]) | (uint8_t(mixed[i + 1]) << 8));
        if (v > 1000 || v < -1000) loud++;
    }
    EXPECT_GT(loud, 100u);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
}

} // namespace
