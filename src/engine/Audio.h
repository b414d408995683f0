// The engine's sound: effects and streams played by a voice mixer of our own
// (live volume, pan and pitch, slides over time, any number of streams at
// once, pause and resume all). WAV data is decoded into PCM once; OGG Vorbis
// stays compressed and each voice decodes it as it plays, so a long piece of
// music costs its file's size, with or without an audio device.
//
// Channel handles carry a generation: a handle of a finished or stopped voice
// is harmless. All calls are made on the game thread; the device's thread
// only pulls samples through MixInto, under the mixer's lock.
#pragma once

#include "OggDecoder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A sound a voice plays: 16-bit stereo PCM at the mixer's rate, or, when ogg
// is set, an OGG Vorbis file that every voice decodes as it plays.
struct CAudioClip {
    std::vector<int16_t> samples; // interleaved L R
    std::shared_ptr<const COggData> ogg;
    size_t Frames() const { return samples.size() / 2; } // PCM frames
    bool Empty() const { return ogg ? ogg->Frames() == 0 : samples.empty(); }
    double Seconds(int mixerRate) const
    {
        return ogg ? static_cast<double>(ogg->Frames()) / ogg->Rate() : static_cast<double>(Frames()) / mixerRate;
    }
};

class CVoiceMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kVoices = 64;

    enum Group { GROUP_EFFECT = 0, GROUP_STREAM = 1 };

    explicit CVoiceMixer(int rate = kRate);
    ~CVoiceMixer();

    // Starts a voice; 0 when every voice is busy or the clip is empty.
    uint32_t Play(std::shared_ptr<const CAudioClip> clip, Group group, int volume, int pan, float pitch, bool loop);

    void SetVolume(uint32_t ch, int volume); // ends a volume slide
    void SetPan(uint32_t ch, int pan);
    void SetPitch(uint32_t ch, float pitch);
    void Pause(uint32_t ch);
    void Resume(uint32_t ch);
    void Stop(uint32_t ch);
    void PauseAll();
    void ResumeAll();
    void StopAll();
    bool IsPlaying(uint32_t ch) const; // paused counts as playing
    bool IsSliding(uint32_t ch) const;
    float GetLength(uint32_t ch) const; // seconds
    float GetPos(uint32_t ch) const;
    void SetPos(uint32_t ch, float seconds);
    // volume -1 keeps, -2 fades to 0 and stops; pan -101 keeps; pitch -1 keeps.
    void SlideTo(uint32_t ch, float time, int volume, int pan, float pitch);

    void SetGroupVolume(Group group, int volume); // 0..100
    int GroupVolume(Group group) const;

    // The mixing core: adds `frames` stereo frames into out (cleared first),
    // stepping slides by frames / rate seconds. Safe to call without a device.
    void MixInto(int16_t* out, size_t frames);

    // Stops voices whose clip is this one (the clip is being freed).
    void StopClip(const CAudioClip* clip);

    int Rate() const { return m_nRate; }

private:
    // Pan is a balance: the far side falls linearly to silence at +-100, the
    // near side stays at full volume, so a centred sound plays at full level.
    // Slides, like the sound itself, stand still while a voice is paused.
    struct Voice;
    Voice* Find(uint32_t ch);
    const Voice* Find(uint32_t ch) const;
    void StopVoice(Voice& v);
    void StepSlide(Voice& v, float dt);
    void MixVoice(Voice& v, int32_t* acc, size_t frames);
    void MixDecodedVoice(Voice& v, int32_t* acc, size_t frames);
    void Gains(const Voice& v, float& left, float& right) const;
    static void AddFrame(int32_t* out, const int16_t* s, size_t i, size_t j, float frac, float gl, float gr);

    int m_nRate;
    int m_nGroupVolume[2] = {100, 100};
    std::vector<Voice> m_Voices;
    std::vector<int32_t> m_Acc; // accumulation buffer of MixInto
    mutable std::recursive_mutex m_Lock;
};

// The device side: opens SDL audio through SDL2_mixer (falls back to silence
// when no device opens, which never fails start-up), decodes effect and stream
// data into clips and feeds the mixer.
class CAudio {
public:
    CAudio();
    ~CAudio();

    bool Open(); // false: no device; the mixer still works, nothing is heard
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // WAV (and, with a device, what SDL2_mixer reads) decodes into PCM; OGG
    // Vorbis is checked and kept compressed. Null on failure.
    std::shared_ptr<CAudioClip> Decode(const void* data, uint32_t size);

    CVoiceMixer& Mixer() { return *m_pMixer; }

    // Without a device nothing pulls samples, so the engine calls this once a
    // frame with the frame time: voices then end, slides run and fade-outs
    // stop their channels as they would when heard. Does nothing while open.
    void AdvanceSilently(float seconds);

private:
    static void MixCallback(void* mixer, uint8_t* stream, int len);

    std::unique_ptr<CVoiceMixer> m_pMixer;
    bool m_bOpen = false;
    int m_nMixInitFlags = 0;        // what Mix_Init answered, undone by Close
    double m_fSilentFrames = 0;     // AdvanceSilently: part of a frame still owed
    std::vector<int16_t> m_Scratch; // AdvanceSilently: samples thrown away
};
