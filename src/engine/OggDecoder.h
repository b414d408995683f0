// OGG Vorbis sound that is decoded as it plays: COggData is the compressed
// file held in memory (made once, shared by every voice that plays it, owned
// by the clips that point to it); COggDecoder is one voice's reader over it,
// owned by that voice, giving 16-bit stereo frames at the file's own rate.
// Decoding goes through libvorbisfile, the decoder SDL2_mixer uses too; it
// needs no audio device, so a run without sound plays the same frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct OggVorbis_File;

class COggData {
public:
    // The file's bytes when they hold a Vorbis stream that decodes; null
    // otherwise (not OGG, cut off, no Vorbis header, no length, no frames).
    static std::shared_ptr<const COggData> Open(const void* data, size_t size);

    // Whether the bytes begin like an OGG file at all.
    static bool LooksLikeOgg(const void* data, size_t size);

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    int Rate() const { return m_nRate; }
    int Channels() const { return m_nChannels; }
    uint64_t Frames() const { return m_nFrames; }

private:
    std::vector<uint8_t> m_Bytes;
    int m_nRate = 0;
    int m_nChannels = 0;
    uint64_t m_nFrames = 0;
};

class COggDecoder {
public:
    explicit COggDecoder(std::shared_ptr<const COggData> data);
    ~COggDecoder();
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    bool IsOpen() const { return m_bOpen; }
    const COggData& Data() const { return *m_pData; }

    // Decodes up to `frames` stereo frames (L R interleaved) into out and
    // answers how many it wrote. At the end of the file a looping reader
    // goes on from the start, so the join is sample-exact; otherwise it
    // answers fewer frames, then 0. Mono is doubled; beyond two channels
    // the first two are kept.
    size_t Read(int16_t* out, size_t frames, bool loop);

    // Moves to a frame (clamped to the length); false when the file cannot
    // seek there.
    bool Seek(uint64_t frame);

private:
    std::shared_ptr<const COggData> m_pData;
    std::unique_ptr<OggVorbis_File> m_pFile;
    bool m_bOpen = false;
    std::vector<int16_t> m_Raw; // one read of the file's own channels
};
