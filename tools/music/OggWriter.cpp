// OGG Vorbis encoding; see OggWriter.h.
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// A page only points into memory the stream owns, good until the next call on that stream, so
// header and body are copied out at once.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

// Samples pass through four stages: chunks into the analysis buffer, blocks out of it, packets
// from the blocks, and pages from the packets. out is emptied first, so a refused call leaves it
// empty.
bool OggVorbis_Encode(const float* samples, size_t frames, int channels, int rate, float quality,
                      std::vector<uint8_t>& out, int serial) {
    out.clear();
    // Refused before any libvorbis state exists, so there is nothing to clear here.
    if (!samples || frames == 0 || channels < 1 || channels > 2 || rate <= 0) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must open with these three packets in this order; a decoder can't read the
    // audio without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page); // the audio starts on a page of its own

    constexpr size_t kChunk = 4096;
    size_t done = 0;
    bool end = false;
    while (!end) {
        // 10000 frames go in as 4096, 4096 and 1808; the next round finds n at 0 and announces the
        // end.
        const size_t n = std::min(kChunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0); // the end of the sound
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) end = true;
                }
            }
        }
        // After the last samples no further round follows, so what the stream still holds is
        // flushed and the loop ends even without an end-of-stream page.
        if (n == 0 && !end) {
            while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
            end = true;
        }
    }
    // Cleared in reverse order of making; the info goes last because the dsp state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}
