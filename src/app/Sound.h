// Sound effects: a CSound is one section of "data/sound.ini" (the effect
// resource, loop, volume, pan, pitch, the music muffle it asks for and its
// fade time). The one CSoundManager (g_pSoundManager, made by GameMain) keeps
// the sounds several modules share under their section names; other modules
// own their CSound objects themselves.
#pragma once

#include <cstddef>

#include "hge.h"

class CSound {
public:
    CSound() = default;
    ~CSound(); // stops the channel
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Reads the section's keys, each optional (a key left out takes its
    // default); a missing effect leaves the sound silent.
    void Load(const char* section);
    void Play();
    // A time of exactly -1 means the sound's own fade time.
    void FadeIn(float time);
    void FadeOut(float time);
    void SetPitch(float pitch);
    // Scales the volume of the next Play (1 the section's own).
    void SetVolumeScale(float scale) { m_fVolumeScale = scale; }
    void Stop();

    // The effect to play (Load takes it from the resource manager); for
    // sounds built in code and for tests.
    void SetEffect(HEFFECT effect) { m_hEffect = effect; }
    HEFFECT GetEffect() const { return m_hEffect; }
    HCHANNEL GetChannel() const { return m_hChannel; }
    bool IsLoop() const { return m_bLoop; }
    int GetVolume() const { return m_nVolume; }
    int GetPan() const { return m_nPan; }
    float GetPitch() const { return m_fPitch; }
    float GetMuffleFactor() const { return m_fMuffleFactor; }
    float GetMuffleTime() const { return m_fMuffleTime; }
    float GetFadeTime() const { return m_fFadeTime; }

private:
    HEFFECT m_hEffect = 0;
    HCHANNEL m_hChannel = 0;
    bool m_bLoop = false;
    int m_nVolume = 100;
    int m_nPan = 0;
    float m_fPitch = 1.0f;
    float m_fMuffleFactor = 1.0f;
    float m_fMuffleTime = 0.0f;
    float m_fFadeTime = 0.0f;
    float m_fVolumeScale = 1.0f;
};

class CSoundManager {
public:
    static constexpr int kMaxSounds = 32;
    static constexpr size_t kMaxName = 63;

    CSoundManager() = default;
    ~CSoundManager(); // stops and deletes every registered sound
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Takes ownership when it answers true (fewer than 32 registered).
    bool Register(CSound* sound, const char* name);
    // A new sound of that sound.ini section, registered under its name; none
    // when the manager is full.
    CSound* Create(const char* section);
    // Exactly that name (case counts); the first match wins.
    CSound* Find(const char* name) const;
    int Count() const { return m_nCount; }

private:
    struct Entry {
        CSound* sound = nullptr;
        char name[kMaxName + 1] = {};
    };
    Entry m_Entries[kMaxSounds];
    int m_nCount = 0;
};
