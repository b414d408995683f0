/*
 * Copies pictures between tightly packed ARGB words and SDL surfaces, whose rows may be padded,
 * and lets SDL_image do the PNG work.
 */
#include "PngShot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

bool WritePngShot(const std::string& path, int w, int h, const std::vector<DWORD>& argb)
{
    // The sizes are multiplied as size_t to avoid int overflow; pixels beyond w * h are ignored.
    if (w <= 0 || h <= 0 || argb.size() < size_t(w) * size_t(h)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch, argb.data() + size_t(y) * size_t(w), size_t(w) * 4);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool ReadPngShot(const std::string& path, int& w, int& h, std::vector<DWORD>& argb) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // A PNG may load as palette or 24-bit pixels; the copy below needs four bytes each.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    // The outputs change only from here on, so a failed read leaves them alone.
    w = s->w;
    h = s->h;
    argb.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(argb.data() + size_t(y) * size_t(w), static_cast<const char*>(s->pixels) + y * s->pitch,
                    size_t(w) * 4);
    SDL_FreeSurface(s);
    return true;
}

std::string ShotFolder()
{
    const std::string dir = std::string(VG_BIN_DIR) + "/shots";
    std::error_code ec;
    // An error is dropped: the path is returned even if the folder could not be made.
    std::filesystem::create_directories(dir, ec);
    return dir;
}
