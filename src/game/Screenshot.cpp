// CGameManager::TakeScreenshot: the current screen drawn once more (without cursor
// and fader), the engine's BMP snapshot of it, stored as the next numbered
// JPEG file in the desktop folder.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "JpegWriter.h"
#include "Platform.h"
#include "app/FileUtil.h"
#include "app/Globals.h"
#include "app/Screen.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "game/GameManager.h"

namespace {

uint32_t U32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) | (uint32_t(uint8_t(d[at + 2])) << 16) |
           (uint32_t(uint8_t(d[at + 3])) << 24);
}
uint16_t U16(const std::string& d, size_t at) { return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8)); }

// Position and width of a channel mask, for BI_BITFIELDS pictures.
void MaskShift(uint32_t mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    if (!mask) return;
    while (!(mask & 1u)) {
        mask >>= 1;
        shift++;
    }
    while (mask & 1u) {
        mask >>= 1;
        bits++;
    }
}

uint32_t Channel(uint32_t px, uint32_t mask, uint32_t def) {
    int shift, bits;
    MaskShift(mask, shift, bits);
    if (!bits) return def;
    uint32_t v = (px & mask) >> shift;
    uint32_t max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
    return max ? (v * 255u + max / 2) / max : 0;
}

} // namespace

// Reads an uncompressed 24- or 32-bit BMP (the engine's snapshot) into ARGB.
static bool DecodeBmp(const std::string& d, int& w, int& h, std::vector<DWORD>& out) {
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
    uint32_t offset = U32(d, 10);
    uint32_t header = U32(d, 14);
    if (header < 40 || 14 + size_t(header) > d.size()) return false;
    int32_t width = int32_t(U32(d, 18));
    int32_t height = int32_t(U32(d, 22));
    uint16_t bpp = U16(d, 28);
    uint32_t compression = U32(d, 30);
    if (width <= 0 || height == 0 || width > 16384 || height > 16384 || height < -16384) return false;
    if (bpp != 24 && bpp != 32) return false;
    uint32_t rm = 0x00FF0000, gm = 0x0000FF00, bm = 0x000000FF, am = 0;
    if (compression == 3 || compression == 6) {
        if (bpp != 32 || d.size() < 66) return false;
        rm = U32(d, 54);
        gm = U32(d, 58);
        bm = U32(d, 62);
        if (header >= 56 || compression == 6) am = (d.size() >= 70) ? U32(d, 66) : 0;
    } else if (compression != 0) {
        return false;
    }
    bool topDown = height < 0;
    int rows = topDown ? -height : height;
    size_t stride = (size_t(width) * (bpp / 8) + 3) & ~size_t(3);
    if (size_t(offset) + stride * size_t(rows) > d.size()) return false;
    out.assign(size_t(width) * size_t(rows), 0);
    for (int y = 0; y < rows; y++) {
        size_t src = offset + stride * size_t(topDown ? y : rows - 1 - y);
        DWORD* dst = out.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; x++) {
            if (bpp == 24) {
                size_t p = src + size_t(x) * 3;
                dst[x] = 0xFF000000u | (DWORD(uint8_t(d[p + 2])) << 16) | (DWORD(uint8_t(d[p + 1])) << 8) |
                         DWORD(uint8_t(d[p]));
            } else {
                uint32_t px = U32(d, src + size_t(x) * 4);
                dst[x] = (Channel(px, am, 255) << 24) | (Channel(px, rm, 0) << 16) | (Channel(px, gm, 0) << 8) |
                         Channel(px, bm, 0);
            }
        }
    }
    w = width;
    h = rows;
    return true;
}

const char* GetDesktopFolder() {
    static char folder[260];
    std::string s = NormalizeSlashes(Platform_DesktopFolder());
    snprintf(folder, sizeof folder, "%s", s.c_str());
    return folder;
}

// The snapshot of the last frame as a JPEG file at target. The temporary BMP
// lies in the per-user folder (the program's folder may not be writable) and
// is removed in any case.
static bool SaveSnapshotAsJpeg(const std::string& target, int quality) {
    std::string bmp = JoinPath(g_Settings.UserFolder(), "screenshot.bmp");
    hge->System_Snapshot(bmp.c_str());
    std::string data;
    bool ok = ReadWholeFile(bmp, data);
    remove(bmp.c_str());
    int w = 0, h = 0;
    std::vector<DWORD> pixels;
    std::vector<unsigned char> jpeg;
    ok = ok && DecodeBmp(data, w, h, pixels) && Jpeg_Encode(w, h, pixels.data(), quality, jpeg) &&
         WriteFileAtomic(target, jpeg.data(), jpeg.size());
    if (!ok) Log(2, "Screenshot -- could not write %s", target.c_str());
    return ok;
}

namespace {

// Whole numbers of any length as decimal text without leading zeros, so that
// no number of a file name can overflow.
bool DigitsLess(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string DigitsPlusOne(std::string n) {
    for (size_t i = n.size(); i-- > 0;) {
        if (n[i] != '9') {
            n[i]++;
            return n;
        }
        n[i] = '0';
    }
    return "1" + n;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

std::string CGameManager::NextScreenshotPath(const char* desktopFolder) {
    std::string base = JoinPath(desktopFolder ? desktopFolder : "", "Verdigrove_");
    std::string highest = "0";
    // Every number counts, also past 999 and past any integer type, so that
    // no picture is overwritten.
    std::string pattern = base + "*.jpg";
    for (const char* name = hge->Resource_EnumFiles(pattern.c_str()); name; name = hge->Resource_EnumFiles(nullptr)) {
        std::vector<std::string> parts = SplitString(name, "_");
        if (parts.size() != 2) continue;
        std::vector<std::string> num = SplitString(parts[1], ".");
        if (num.size() != 2 || num[0].find_first_not_of("0123456789") != std::string::npos) continue;
        std::string n = num[0];
        n.erase(0, std::min(n.find_first_not_of('0'), n.size()));
        if (!n.empty() && DigitsLess(highest, n)) highest = n;
    }
    // The next number, at least three digits; past one that is taken by a
    // file the listing missed (another case, a link).
    for (std::string next = DigitsPlusOne(highest);; next = DigitsPlusOne(next)) {
        std::string text = next.size() < 3 ? std::string(3 - next.size(), '0') + next : next;
        std::string path = base + text + ".jpg";
        if (!Exists(path)) return path;
    }
}

std::string CGameManager::TakeScreenshot() {
    if (!hge) return "";
    const char* desktop = GetDesktopFolder();
    if (!*desktop) {
        Log(2, "Screenshot -- there is no desktop folder to put the picture in");
        return "";
    }
    const std::string target = NextScreenshotPath(desktop);
    if (CScreen* screen = m_pSwitcher->GetCurrent()) {
        if (hge->Gfx_BeginScene(0)) {
            screen->RenderSnapshot();
            hge->Gfx_EndScene();
        }
        if (hge->Gfx_BeginScene(0)) hge->Gfx_EndScene();
    }
    return SaveSnapshotAsJpeg(target, g_Settings.nJPEGQuality) ? target : "";
}
