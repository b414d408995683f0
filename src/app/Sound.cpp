/*
 * Plays sound effects on engine channels with the settings read from an ini section. Load has to
 * find an effect, or SetEffect supply one, before Play or FadeIn does anything. Both store the
 * channel they start, and FadeOut, SetPitch and Stop then act on that stored channel. Play may
 * also ask the music manager to quieten the music for a while. The manager is a fixed array that
 * owns what it registers and looks sounds up by name.
 */
#include "app/Sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Globals.h"
#include "app/Music.h"
#include "app/Settings.h"
#include "hgeresource.h"

namespace {
int ClampVolume(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }
} // namespace

CSound::~CSound() { Stop(); }

void CSound::Load(const char* section) {
    // Every key is optional: a section names only what differs from the
    // defaults, and a key left out is not logged (a section that is not
    // there at all is).
    CSettings& s = g_Settings;
    // Section "click" without a "sound" key therefore asks for the effect "soundclick".
    std::string def = std::string("sound") + (section ? section : "");
    std::string name = s.GetOptionalString(section, "sound", def.c_str());
    if (name.size() > 255) name.resize(255);
    m_hEffect = g_pResources ? g_pResources->GetEffect(name.c_str()) : 0;
    // Only exactly 1 loops; any other number plays once.
    m_bLoop = s.GetOptionalInt(section, "loop", 0) == 1;
    // Volumes are 0..100 whatever the data says.
    m_nVolume = ClampVolume(s.GetOptionalInt(section, "volume", 100));
    m_nPan = s.GetOptionalInt(section, "pan", 0);
    m_fPitch = s.GetOptionalFloat(section, "pitch", 1.0f);
    // The data gives a percentage: 60 becomes a factor of 0.6, and the default 100 means no
    // muffling.
    m_fMuffleFactor = float(s.GetOptionalInt(section, "muffle_volume", 100)) / 100.0f;
    m_fMuffleTime = s.GetOptionalFloat(section, "muffle_time", 0.0f);
    m_fFadeTime = s.GetOptionalFloat(section, "fader_time", s.fFaderSoundTime);
}

void CSound::Play() {
    // A sound without its effect plays nothing, so it muffles nothing either.
    if (!m_hEffect) return;
    if (hge) {
        // A section volume of 80 with a scale of 0.5 plays at 40.
        const float volume = std::clamp(float(m_nVolume) * m_fVolumeScale, 0.0f, 100.0f); // a NaN scale gives 0
        m_hChannel = hge->Effect_PlayEx(m_hEffect, volume > 0 ? int(volume) : 0, m_nPan, m_fPitch, m_bLoop);
    }
    if (m_fMuffleTime != 0 && m_fMuffleFactor < 1.0f && g_pMusicManager)
        g_pMusicManager->Muffle(m_fMuffleFactor, m_fMuffleTime);
}

void CSound::FadeIn(float time) {
    if (!m_hEffect || !hge) return;
    if (time == -1.0f) time = m_fFadeTime;
    // A sound already playing slides on from its present volume; otherwise it starts at volume 1
    // and rises from there. The volume scale plays no part in a fade.
    if (!m_hChannel || !hge->Channel_IsPlaying(m_hChannel))
        m_hChannel = hge->Effect_PlayEx(m_hEffect, 1, m_nPan, m_fPitch, m_bLoop);
    // Pan -101 and pitch -1 tell the engine to leave those two as they are.
    hge->Channel_SlideTo(m_hChannel, time, ClampVolume(m_nVolume), -101, -1.0f);
}

void CSound::FadeOut(float time) {
    if (!hge) return;
    if (time == -1.0f) time = m_fFadeTime;
    if (m_hChannel && hge->Channel_IsPlaying(m_hChannel)) hge->Channel_SlideTo(m_hChannel, time, -2, -101, -1.0f);
}

void CSound::SetPitch(float pitch) {
    // Kept for later plays as well as applied to the channel now in use.
    m_fPitch = pitch;
    if (m_hChannel && hge) hge->Channel_SetPitch(m_hChannel, pitch);
}

void CSound::Stop() {
    if (m_hChannel && hge) hge->Channel_Stop(m_hChannel);
    // Forgetting the channel makes later calls to FadeOut and SetPitch do nothing until the sound
    // is started again.
    m_hChannel = 0;
}

CSoundManager::~CSoundManager() {
    for (int i = 0; i < m_nCount; i++) {
        m_Entries[i].sound->Stop();
        delete m_Entries[i].sound;
        m_Entries[i].sound = nullptr;
    }
    m_nCount = 0;
}

bool CSoundManager::Register(CSound* sound, const char* name) {
    // On false the caller still owns the sound. Names are not checked for duplicates.
    if (m_nCount >= kMaxSounds || !sound) return false;
    Entry& e = m_Entries[m_nCount++];
    e.sound = sound;
    // A name over 63 characters is cut to fit the entry.
    snprintf(e.name, sizeof e.name, "%s", name ? name : "");
    return true;
}

CSound* CSoundManager::Create(const char* section) {
    CSound* sound = new CSound;
    sound->Load(section);
    if (!Register(sound, section)) {
        delete sound; // a full manager keeps nothing
        return nullptr;
    }
    return sound;
}

CSound* CSoundManager::Find(const char* name) const {
    if (!name) return nullptr;
    // Entries hold at most 63 characters, so a longer name cannot match.
    for (int i = 0; i < m_nCount; i++)
        if (strlen(name) <= kMaxName && strcmp(m_Entries[i].name, name) == 0) return m_Entries[i].sound;
    return nullptr;
}
