/*
 * Converts between ARGB pixels in memory and JPEG data, one scanline at a time through a row of
 * RGB bytes. Both directions share one error path: libjpeg reports a fatal error to OnError, which
 * jumps back to the setjmp of the function at work, where the libjpeg state is destroyed and false
 * returned. Writing a file encodes the whole picture in memory first, so a failed encode never
 * touches the disk.
 */
#include "JpegWriter.h"

#include "Platform.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

namespace {

// pub has to stay the first member: libjpeg holds only a pointer to it, and OnError casts that
// pointer back to the whole ErrorMgr to reach jump.
struct ErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so this leaves by longjmp. The jump is valid only
// while the function that called setjmp is still running.
void OnError(j_common_ptr cinfo) {
    ErrorMgr* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    longjmp(err->jump, 1);
}

// These replace libjpeg's handlers that print to stderr. Warnings do not stop the work; only
// OnError does.
void Quiet(j_common_ptr, int) {}
void QuietOutput(j_common_ptr) {}

} // namespace

bool Jpeg_Encode(int w, int h, const DWORD* argb, int quality, std::vector<unsigned char>& out) {
    out.clear();
    if (w <= 0 || h <= 0 || !argb) return false;
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;

    jpeg_compress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = Quiet;
    err.pub.output_message = QuietOutput;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // Built before setjmp, so that the jump back does not skip its destructor.
    std::vector<unsigned char> row(size_t(w) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(mem);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // With a null pointer and a zero size libjpeg allocates the buffer itself and grows it as
    // needed; it is released with free.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline. At a width of 640, row 2 starts at pixel
        // 1280.
        const DWORD* src = argb + size_t(cinfo.next_scanline) * size_t(w);
        for (int x = 0; x < w; x++) {
            // 0xFF336699 becomes the bytes 33 66 99 in hex.
            row[size_t(x) * 3 + 0] = (unsigned char)((src[x] >> 16) & 0xFF);
            row[size_t(x) * 3 + 1] = (unsigned char)((src[x] >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = (unsigned char)(src[x] & 0xFF);
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // mem and memSize hold their final values only once jpeg_finish_compress has flushed the last
    // data.
    out.assign(mem, mem + memSize);
    free(mem);
    return true;
}

bool Jpeg_WriteFile(const char* path, int w, int h, const DWORD* argb, int quality) {
    if (!path || !*path) return false;
    std::vector<unsigned char> data;
    if (!Jpeg_Encode(w, h, argb, quality, data)) return false;
    return Platform_WriteFileAtomic(path, data.data(), data.size());
}

bool Jpeg_DecodeFile(const char* path, int* w, int* h, std::vector<DWORD>& argb) {
    argb.clear();
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return false;
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = Quiet;
    err.pub.output_message = QuietOutput;
    std::vector<unsigned char> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        fclose(f);
        argb.clear();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Has to be set after the header is read, which picks a default, and before decompression
    // starts. Greyscale files then also give three bytes a pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int width = int(cinfo.output_width), height = int(cinfo.output_height);
    row.resize(size_t(width) * 3);
    argb.resize(size_t(width) * size_t(height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        size_t y = cinfo.output_scanline;
        JSAMPROW rp = row.data();
        jpeg_read_scanlines(&cinfo, &rp, 1);
        for (int x = 0; x < width; x++)
            argb[y * size_t(width) + size_t(x)] = 0xFF000000u | (DWORD(row[size_t(x) * 3]) << 16) |
                                                  (DWORD(row[size_t(x) * 3 + 1]) << 8) | DWORD(row[size_t(x) * 3 + 2]);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    fclose(f);
    if (w) *w = width;
    if (h) *h = height;
    return true;
}
