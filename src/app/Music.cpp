/*
 * Plays streamed music through the engine, leaving volume fades to channel slides. A music needs a
 * stream, from Load or SetStream, before Play or FadeIn does anything. The manager starts and
 * fades music by slot number and keeps a single muffle, not one per slot; its Update has to be
 * called with the elapsed time, or a lowered volume never comes back.
 */
#include "app/Music.h"

#include <string>

#include "app/Globals.h"
#include "app/Settings.h"
#include "hgeresource.h"

namespace {
int ClampVolume(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }
} // namespace

CMusic::~CMusic() { Stop(); }

void CMusic::Load(const char* section) {
    // Without a "stream" key the resource name is built from the section: [Menu] falls back to
    // "streamMenu".
    std::string def = std::string("stream") + (section ? section : "");
    std::string name = g_Settings.GetString(section, "stream", def.c_str());
    if (name.size() > 255) name.resize(255);
    m_hStream = g_pResources ? g_pResources->GetStream(name.c_str()) : 0;
    m_bLoop = g_Settings.GetInt(section, "loop", 1) != 0;
    m_nVolume = ClampVolume(g_Settings.GetInt(section, "volume", 100));
    m_fFadeTime =
        g_Settings.GetFloat(section, "fader_time", g_Settings.GetFloat("Common", "fFaderMusicTime", 0.0f));
}

void CMusic::Play() {
    // The channel is kept, so that the music can be faded and stopped later.
    if (m_hStream && hge) m_hChannel = hge->Stream_Play(m_hStream, m_bLoop, m_nVolume);
}

void CMusic::FadeIn(float time) {
    if (!m_hStream || !hge) return;
    if (time == -1.0f) time = m_fFadeTime;
    // Starts almost silent, at volume 1, so that the slide to the full volume is heard as a fade.
    m_hChannel = hge->Stream_Play(m_hStream, m_bLoop, 1);
    hge->Channel_SlideTo(m_hChannel, time, m_nVolume, -101, -1.0f);
}

void CMusic::SlideVolume(int volume, float time) {
    if (m_hChannel && hge) hge->Channel_SlideTo(m_hChannel, time, ClampVolume(volume), -101, -1.0f);
}

void CMusic::FadeOut(float time) {
    if (!hge) return;
    if (time == -1.0f) time = m_fFadeTime;
    if (m_hChannel && hge->Channel_IsPlaying(m_hChannel)) hge->Channel_SlideTo(m_hChannel, time, -2, -101, -1.0f);
}

void CMusic::Stop() {
    if (m_hChannel && hge) hge->Channel_Stop(m_hChannel);
    m_hChannel = 0;
}

CMusicManager::~CMusicManager() {
    for (CMusic*& m : m_pSlots) {
        if (m) m->Stop();
        delete m;
        m = nullptr;
    }
}

void CMusicManager::LoadSlot(const char* section, int slot) {
    if (slot < 0 || slot >= kSlots) return;
    CMusic* music = new CMusic;
    music->Load(section);
    SetSlot(music, slot);
}

void CMusicManager::SetSlot(CMusic* music, int slot) {
    // Ownership passes even on a refusal: a music for a slot outside 0..31 is deleted here.
    if (slot < 0 || slot >= kSlots || !music) {
        delete music;
        return;
    }
    if (m_pSlots[slot]) {
        m_pSlots[slot]->Stop();
        delete m_pSlots[slot];
    }
    m_pSlots[slot] = music;
}

void CMusicManager::Play(int slot, float time) {
    CMusic* music = GetSlot(slot);
    if (!music || slot == m_nCurrent) return;
    m_nCurrent = slot;
    music->FadeIn(time);
    // FadeIn aims at full volume, so during a muffle a second slide lowers the target again.
    if (m_fMuffleTimer != 0)
        music->SlideVolume(int(float(music->GetVolume()) * m_fMuffleFactor), m_fMuffleTime / 6.0f);
}

void CMusicManager::Stop(int slot, float time) {
    if (slot == -1) slot = m_nCurrent;
    // With nothing current even an explicitly named slot is left alone.
    if (m_nCurrent == -1) return;
    CMusic* music = GetSlot(slot);
    if (!music) return;
    music->FadeOut(time);
    // Only stopping the current music leaves no current one: a music stopped
    // in another slot must not orphan the one that plays on.
    if (slot == m_nCurrent) m_nCurrent = -1;
}

// With volume 80, factor 0.5 and time 3, the music slides to 40 in 0.5 seconds; once the 3 seconds
// are over, Update slides it back in another 0.5. A time of 0 ends a muffle at once.
void CMusicManager::Muffle(float factor, float time) {
    m_fMuffleTime = time;
    m_fMuffleTimer = time;
    m_fMuffleFactor = factor;
    CMusic* music = Current();
    if (!music) return;
    if (time != 0)
        music->SlideVolume(int(float(music->GetVolume()) * factor), time / 6.0f);
    else if (music->GetChannel() && hge)
        hge->Channel_SetVolume(music->GetChannel(), music->GetVolume());
}

void CMusicManager::Update(float dt) {
    // Exactly 0 means no muffle is running.
    if (m_fMuffleTimer == 0) return;
    m_fMuffleTimer -= dt;
    if (m_fMuffleTimer <= 0) {
        if (CMusic* music = Current()) music->SlideVolume(music->GetVolume(), m_fMuffleTime / 6.0f);
        m_fMuffleTimer = 0;
        m_fMuffleFactor = 1.0f;
    }
}
