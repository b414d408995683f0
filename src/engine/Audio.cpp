// The audio device and the decoders; the mixing itself is in VoiceMixer.cpp.
#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kDeviceFrames = 1024;

// Any PCM block to 16-bit stereo at `rate`; null when SDL cannot convert it.
std::shared_ptr<CAudioClip> ToClip(const uint8_t* buf, uint32_t len, SDL_AudioFormat format, int channels, int freq,
                                   int rate)
{
    if (!buf || channels <= 0 || freq <= 0)
        return nullptr;
    const uint32_t frameBytes = static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    if (frameBytes == 0)
        return nullptr;
    len -= len % frameBytes;
    if (len == 0)
        return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), freq, AUDIO_S16SYS, 2, rate) < 0)
        return nullptr;
    auto clip = std::make_shared<CAudioClip>();
    if (cvt.needed == 0) {
        clip->samples.resize(len / sizeof(int16_t));
        std::memcpy(clip->samples.data(), buf, len);
    } else {
        cvt.len = static_cast<int>(len);
        std::vector<uint8_t> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) != 0)
            return nullptr;
        const size_t outBytes = static_cast<size_t>(cvt.len_cvt) & ~static_cast<size_t>(3);
        clip->samples.resize(outBytes / sizeof(int16_t));
        std::memcpy(clip->samples.data(), work.data(), outBytes);
    }
    if (clip->Frames() == 0)
        return nullptr;
    return clip;
}

} // namespace

CAudio::CAudio() : m_pMixer(std::make_unique<CVoiceMixer>()) {}

CAudio::~CAudio()
{
    Close();
}

void CAudio::MixCallback(void* mixer, uint8_t* stream, int len)
{
    if (len > 0)
        static_cast<CVoiceMixer*>(mixer)->MixInto(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

bool CAudio::Open()
{
    if (m_bOpen)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    m_nMixInitFlags = Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts to the device, and the mixer
    // always sees 16-bit stereo at its own rate.
    if (Mix_OpenAudioDevice(m_pMixer->Rate(), AUDIO_S16SYS, 2, kDeviceFrames, nullptr, 0) != 0) {
        if (m_nMixInitFlags)
            Mix_Quit();
        m_nMixInitFlags = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq != m_pMixer->Rate() || format != AUDIO_S16SYS ||
        channels != 2) {
        Mix_CloseAudio();
        if (m_nMixInitFlags)
            Mix_Quit();
        m_nMixInitFlags = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_HookMusic(&CAudio::MixCallback, m_pMixer.get());
    m_bOpen = true;
    return true;
}

void CAudio::Close()
{
    if (!m_bOpen)
        return;
    Mix_HookMusic(nullptr, nullptr); // waits for a running callback
    Mix_CloseAudio();
    if (m_nMixInitFlags)
        Mix_Quit();
    m_nMixInitFlags = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bOpen = false;
}

void CAudio::AdvanceSilently(float seconds)
{
    if (m_bOpen || !(seconds > 0))
        return;
    // A stall of more than a second counts as one second: nothing that long
    // is needed to end a sound, and the buffer stays small.
    m_fSilentFrames += std::min(static_cast<double>(seconds), 1.0) * m_pMixer->Rate();
    const size_t frames = static_cast<size_t>(m_fSilentFrames);
    if (frames == 0)
        return;
    m_fSilentFrames -= static_cast<double>(frames);
    m_Scratch.resize(frames * 2);
    m_pMixer->MixInto(m_Scratch.data(), frames);
}

std::shared_ptr<CAudioClip> CAudio::Decode(const void* data, uint32_t size)
{
    if (!data || size == 0 || size > 0x7FFFFFFFu)
        return nullptr;
    const int rate = m_pMixer->Rate();

    // OGG Vorbis stays compressed; the voices decode it as they play.
    if (COggData::LooksLikeOgg(data, size)) {
        std::shared_ptr<const COggData> ogg = COggData::Open(data, size);
        if (!ogg)
            return nullptr;
        auto clip = std::make_shared<CAudioClip>();
        clip->ogg = std::move(ogg);
        return clip;
    }

    if (m_bOpen) {
        // SDL2_mixer decodes WAV (and the other formats it knows) into the
        // device's format.
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw)
            return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk)
            return nullptr;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        auto clip = ToClip(chunk->abuf, chunk->alen, format, channels, freq, rate);
        Mix_FreeChunk(chunk);
        return clip;
    }

    // No device: WAV only, through SDL itself.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return nullptr;
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len))
        return nullptr;
    auto clip = ToClip(buf, len, wavFormat.format, wavFormat.channels, wavFormat.freq, rate);
    SDL_FreeWAV(buf);
    return clip;
}
