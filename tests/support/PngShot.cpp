#include "PngShot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

bool WritePngShot(const std::string& path, int w, int h, const std::vector<DWORD>& argb)
{
    if (w <= 0 || h <= 0 || argb.size() < size_t(w) * size_t(h)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch, argb.data() + size_t(y) * size_t(w), size_t(w) * 4);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::string ShotFolder()
{
    const std::string dir = std::string(VG_BIN_DIR) + "/shots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}
