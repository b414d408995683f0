// vg_datagen [--levels TABLE] STAGE [GENERATOR...]: runs every registered
// generator (or only the ones named) into STAGE; the levels come from TABLE
// (default: the repository's tools/datagen/levels.txt).
// vg_datagen --icons FOLDER SIZE...: the program's icons for the desktop.
#include "DataGen.h"

#include "GameIcon.h"
#include "JpegWriter.h"
#include "Platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::vector<std::pair<std::string, DataGenFn>>& Generators()
{
    // Built on first use, because the registrars call this during static initialisation, whose
    // order between source files is not fixed; a plain global could still be unconstructed when
    // the first one arrives.
    static std::vector<std::pair<std::string, DataGenFn>> list;
    return list;
}
} // namespace

DataGenRegistrar::DataGenRegistrar(const char* name, DataGenFn fn)
{
    Generators().emplace_back(name, fn);
}

std::string DataGenContext::HostPath(const std::string& gamePath) const
{
    std::string p = gamePath;
    // Game paths may be written with backslashes; the host path uses forward slashes throughout.
    std::replace(p.begin(), p.end(), '\\', '/');
    return stageDir + "/" + p;
}

bool DataGenContext::WriteFile(const std::string& gamePath, const void* data, size_t size) const
{
    fs::path p = HostPath(gamePath);
    std::error_code ec;
    // With an error code given, a folder that cannot be made does not throw; the failure shows
    // when the file is opened below.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary);
    if (!out)
        return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return bool(out);
}

bool DataGenContext::WriteText(const std::string& gamePath, const std::string& text) const
{
    return WriteFile(gamePath, text.data(), text.size());
}

bool DataGenContext::WritePNG(const std::string& gamePath, int width, int height, const uint32_t* argb) const
{
    fs::path p = HostPath(gamePath);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    // The surface borrows the caller's pixels instead of copying them, so argb has to stay valid
    // until the surface is freed. The const_cast is there only because SDL takes a non-const
    // pointer; the pitch of width * 4 means rows without padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return false;
    bool ok = IMG_SavePNG(s, p.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool DataGenContext::WriteJPEG(const std::string& gamePath, int width, int height, const uint32_t* argb, int quality) const
{
    std::vector<unsigned char> jpeg;
    // Encoding happens wholly in memory, so a failed encode leaves the file at that path
    // untouched.
    if (!Jpeg_Encode(width, height, argb, quality, jpeg))
        return false;
    return WriteFile(gamePath, jpeg.data(), jpeg.size());
}

bool DataGenContext::WriteWAV(const std::string& gamePath, const int16_t* samples, size_t frames, int rate, int channels) const
{
    // A frame holds one sample per channel: 10 stereo frames are 20 samples, or 40 data bytes.
    const size_t count = frames * static_cast<size_t>(channels);
    const uint32_t dataBytes = static_cast<uint32_t>(count * 2);
    std::vector<unsigned char> buf;
    buf.reserve(44 + count * 2);
    auto put = [&](const char* text) { for (int i = 0; i < 4; ++i) buf.push_back(static_cast<unsigned char>(text[i])); };
    // Bytes go out lowest first, as RIFF requires, whatever the byte order of the host.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) buf.push_back((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](uint16_t v) { buf.push_back(v & 0xFF); buf.push_back(v >> 8); };
    put("RIFF");
    // The RIFF size leaves out its own tag and size field, so it is 36 header bytes plus the data:
    // 76 for 40 data bytes.
    put32(36 + dataBytes);
    put("WAVE");
    put("fmt ");
    // The format chunk's body is 16 bytes, and format code 1 is plain PCM.
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: mono at 44100 Hz gives 88200 and 2.
    put32(static_cast<uint32_t>(rate * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    put("data");
    put32(dataBytes);
    for (size_t i = 0; i < count; ++i)
        put16(static_cast<uint16_t>(samples[i]));
    return WriteFile(gamePath, buf.data(), buf.size());
}

bool DataGenContext::CopyFrom(const std::string& hostPath, const std::string& gamePath) const
{
    fs::path p = HostPath(gamePath);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    // Overwriting lets a second run into the same folder succeed. The call also resets ec, so the
    // result tells of the copy alone and not of the folder step before it.
    fs::copy_file(hostPath, p, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

namespace {

// FOLDER/hicolor/NxN/apps/verdigrove.png for each size N: the program's
// icon for the desktop's menus, the window's own leaf.
int WriteDesktopIcons(const std::string& folder, int count, char** sizes) {
    DataGenContext ctx;
    // The icon folder stands in for the staging folder, so WritePNG creates the size folders
    // beneath it.
    ctx.stageDir = folder;
    for (int i = 0; i < count; ++i) {
        const int n = std::atoi(sizes[i]);
        const std::vector<uint32_t> icon = GameIcon_Draw(n);
        const std::string name = std::to_string(n) + "x" + std::to_string(n);
        if (icon.empty() || !ctx.WritePNG("hicolor/" + name + "/apps/verdigrove.png", n, n, icon.data())) {
            std::fprintf(stderr, "vg_datagen: cannot write the %s icon into %s\n", sizes[i], folder.c_str());
            // Stops at the first size that fails; icons written before it stay in place.
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--icons") return WriteDesktopIcons(argv[2], argc - 3, argv + 3);
    DataGenContext ctx;
    ctx.levelTable = VG_LEVEL_TABLE;
    if (argc >= 3 && std::string(argv[1]) == "--levels") {
        // Dropping two arguments lets the rest of main read the same positions with or without the
        // option: for "--levels t.txt out ambience", argc goes from 5 to 3 and argv[1] becomes
        // "out".
        ctx.levelTable = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: vg_datagen [--levels TABLE] STAGE_FOLDER [GENERATOR...]\n"
                             "       vg_datagen --icons FOLDER SIZE...\n");
        return 2;
    }
    // The generators draw texts through the engine: offscreen, never a window.
    Platform_Options().headless = true;
    ctx.stageDir = argv[1];
    auto gens = Generators();
    // Registration order depends on how the program was linked, so a copy of the list is sorted by
    // name to give every build the same run order.
    std::sort(gens.begin(), gens.end());
    int failed = 0;
    // Named generators only, when some are named (for who works on one).
    const std::vector<std::string> only(argv + 2, argv + argc);
    for (auto& [name, fn] : gens) {
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        if (!fn(ctx)) {
            std::fprintf(stderr, "vg_datagen: generator %s failed\n", name.c_str());
            // A failure is counted and the loop goes on, so one run reports every failing
            // generator; the exit code is then 1, while wrong usage gives 2.
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
