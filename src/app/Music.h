// Music: a CMusic is one section of "data/music.ini" (the stream resource,
// loop, volume, fade time). The CMusicManager, owned by the game manager and
// reachable through g_pMusicManager, holds 32 slots of which one is current,
// fades music in and out and lowers it for a while when a sound asks for a
// muffle.
#pragma once

#include "hge.h"

class CMusic {
public:
    CMusic() = default;
    ~CMusic(); // stops the channel
    CMusic(const CMusic&) = delete;
    CMusic& operator=(const CMusic&) = delete;

    void Load(const char* section);
    void Play();
    // A time of exactly -1 means the music's own fade time.
    void FadeIn(float time);
    void FadeOut(float time);
    void SlideVolume(int volume, float time);
    void Stop();

    // The stream to play (Load takes it from the resource manager); for
    // music built in code and for tests.
    void SetStream(HSTREAM stream) { m_hStream = stream; }
    HSTREAM GetStream() const { return m_hStream; }
    HCHANNEL GetChannel() const { return m_hChannel; }
    bool IsLoop() const { return m_bLoop; }
    int GetVolume() const { return m_nVolume; }
    float GetFadeTime() const { return m_fFadeTime; }

private:
    HSTREAM m_hStream = 0;
    HCHANNEL m_hChannel = 0;
    bool m_bLoop = true;
    int m_nVolume = 100;
    float m_fFadeTime = 0.0f;
};

class CMusicManager {
public:
    static constexpr int kSlots = 32;

    CMusicManager() = default;
    ~CMusicManager(); // stops and deletes the 32 slots
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;

    // A new music of that music.ini section into the slot.
    void LoadSlot(const char* section, int slot);
    // The old music of the slot is stopped and deleted; takes ownership.
    void SetSlot(CMusic* music, int slot);
    // Fades the slot's music in and makes it current, unless it is current
    // already. The music current before is not stopped here.
    void Play(int slot, float time);
    // Slot -1 means the current slot: its music fades out.
    void Stop(int slot, float time);
    // Lowers the current music to factor x its volume for time seconds.
    void Muffle(float factor, float time);
    void Update(float dt);

    CMusic* GetSlot(int slot) const { return (slot >= 0 && slot < kSlots) ? m_pSlots[slot] : nullptr; }
    int GetCurrentSlot() const { return m_nCurrent; }
    float GetMuffleTimer() const { return m_fMuffleTimer; }
    float GetMuffleFactor() const { return m_fMuffleFactor; }

private:
    CMusic* Current() const { return GetSlot(m_nCurrent); }

    CMusic* m_pSlots[kSlots] = {};
    int m_nCurrent = -1;
    float m_fMuffleTimer = 0.0f;
    float m_fMuffleFactor = 1.0f;
    float m_fMuffleTime = 1.0f;
};
