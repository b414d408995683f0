// OGG Vorbis held in memory and decoded as it plays; see OggDecoder.h.
#include "OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A read position over bytes that it does not own; they must outlive it.
struct MemoryFile {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// Follows fread: only whole items are copied and the answer counts items, not bytes. With 7 bytes
// left, a request for 10 items of 2 bytes copies 6 bytes and answers 3.
size_t ReadMem(void* ptr, size_t size, size_t count, void* source)
{
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0 || f->pos >= f->size)
        return 0;
    const size_t items = std::min(count, (f->size - f->pos) / size);
    std::memcpy(ptr, f->bytes + f->pos, items * size);
    f->pos += items * size;
    return items;
}

// Follows fseek: 0 on success, -1 on failure with the position unchanged. The position just past
// the last byte is allowed, as vorbisfile seeks to the end to learn the length.
int SeekMem(void* source, ogg_int64_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(f->pos);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(f->size);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(f->size))
        return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}

long TellMem(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

// No close callback, since Open's probe lives on the stack and has nothing to free.
const ov_callbacks kMemoryCallbacks = {ReadMem, SeekMem, nullptr, TellMem};

constexpr size_t kRawBytes = 8192; // one ov_read

} // namespace

bool COggData::LooksLikeOgg(const void* data, size_t size)
{
    return data && size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

std::shared_ptr<const COggData> COggData::Open(const void* data, size_t size)
{
    if (!LooksLikeOgg(data, size))
        return nullptr;
    // The probe reads the caller's bytes directly; they are copied only once the stream has proved
    // usable.
    MemoryFile probe{static_cast<const uint8_t*>(data), size, 0};
    OggVorbis_File file;
    if (ov_open_callbacks(&probe, &file, nullptr, 0, kMemoryCallbacks) != 0)
        return nullptr;
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    auto out = std::make_shared<COggData>();
    if (info && info->rate > 0 && info->channels > 0 && frames > 0) {
        out->m_nRate = static_cast<int>(info->rate);
        out->m_nChannels = info->channels;
        out->m_nFrames = static_cast<uint64_t>(frames);
    }
    // Done before the checks below, so that both the failing and the succeeding path release the
    // decoder.
    ov_clear(&file);
    // The frame count is set only together with a valid rate and channel count, so this one test
    // covers all three.
    if (out->m_nFrames == 0)
        return nullptr;
    out->m_Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return out;
}

// Holding the shared data keeps the bytes alive for as long as the decoder reads them. The
// MemoryFile is on the heap because vorbisfile keeps using it after the constructor ends. If
// opening fails the object still exists, with IsOpen false, and Read and Seek then do nothing.
COggDecoder::COggDecoder(std::shared_ptr<const COggData> data)
    : m_pData(std::move(data)), m_pFile(std::make_unique<OggVorbis_File>())
{
    if (!m_pData)
        return;
    auto* source = new MemoryFile{m_pData->Bytes().data(), m_pData->Bytes().size(), 0};
    if (ov_open_callbacks(source, m_pFile.get(), nullptr, 0,
                          {ReadMem, SeekMem,
                           [](void* s) {
                               delete static_cast<MemoryFile*>(s);
                               return 0;
                           },
                           TellMem}) != 0) {
        // vorbisfile does not call the close callback when opening fails, so the source is freed
        // here; after a success ov_clear frees it.
        delete source;
        return;
    }
    m_bOpen = true;
    // 8192 bytes make 4096 samples: 2048 frames of stereo or 4096 of mono in one read.
    m_Raw.resize(kRawBytes / sizeof(int16_t));
}

COggDecoder::~COggDecoder()
{
    if (m_bOpen)
        ov_clear(m_pFile.get()); // also frees the memory file
}

size_t COggDecoder::Read(int16_t* out, size_t frames, bool loop)
{
    if (!m_bOpen)
        return 0;
    size_t done = 0;
    bool rewound = false; // a file that gives nothing after a rewind ends the read
    while (done < frames) {
        int link = 0;
        const vorbis_info* info = ov_info(m_pFile.get(), -1);
        const int channels = info && info->channels > 0 ? info->channels : m_pData->Channels();
        // Limited by both the room left in out and the room in m_Raw, whichever is smaller.
        const size_t want = std::min(frames - done, m_Raw.size() / static_cast<size_t>(channels));
        // Asks for little-endian, 16-bit, signed samples. The result is a byte count, often less
        // than asked for, which is why the loop goes on until out is full.
        const long got =
            ov_read(m_pFile.get(), reinterpret_cast<char*>(m_Raw.data()),
                    static_cast<int>(want * static_cast<size_t>(channels) * sizeof(int16_t)), 0, 2, 1, &link);
        if (got == OV_HOLE)
            continue; // a gap in the data: the decoder goes on after it
        if (got <= 0) {
            if (!loop || rewound || ov_pcm_seek(m_pFile.get(), 0) != 0)
                break;
            rewound = true;
            continue;
        }
        // Cleared once data arrives, so one call can wrap several times: 2500 frames from a
        // looping file of 1000 take two rewinds.
        rewound = false;
        // A chained file can change its channel count from one link to the next, so the layout is
        // taken from the link that this data came from.
        const vorbis_info* now = ov_info(m_pFile.get(), link);
        const int ch = now && now->channels > 0 ? now->channels : channels;
        // Turns bytes into frames: 4096 bytes of stereo are 1024 frames. The limit matters when
        // the link has fewer channels than assumed: 100 stereo frames asked for are 400 bytes,
        // which as mono would be 200 frames and overrun out.
        const size_t n = std::min(static_cast<size_t>(got) / sizeof(int16_t) / static_cast<size_t>(ch), frames - done);
        for (size_t i = 0; i < n; ++i) {
            const int16_t l = m_Raw[i * static_cast<size_t>(ch)];
            const int16_t r = ch > 1 ? m_Raw[i * static_cast<size_t>(ch) + 1] : l;
            out[(done + i) * 2] = l;
            out[(done + i) * 2 + 1] = r;
        }
        done += n;
    }
    return done;
}

bool COggDecoder::Seek(uint64_t frame)
{
    if (!m_bOpen)
        return false;
    // A frame beyond the end moves to the end, where a Read without loop answers 0.
    const uint64_t to = std::min(frame, m_pData->Frames());
    return ov_pcm_seek(m_pFile.get(), static_cast<ogg_int64_t>(to)) == 0;
}
