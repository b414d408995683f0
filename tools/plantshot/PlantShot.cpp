// plantshot: renders plants of a plant file headless with the game's own
// classes, for people who author plants.
//
//   plantshot FILE INDEX AGE OUT.png [SEED]
//       record INDEX grown AGE seconds (normal grow times, as in the field),
//       drawn standing on the bottom of a 400 x 400 picture; SEED 0 or none
//       takes the record's gene hash, as the thumbnails do
//   plantshot --sheet FILE OUT.png
//       every record of the file grown full, in a contact sheet of 200 x 220
//       cells, ten a row, each with its index and name under it
//
// The game's data comes from the game.paq next to the program (or the
// program's folder). The same inputs give the same PNG, byte for byte.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "hge.h"
#include "hgefont.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"
#include "plants/ShippedPlantData.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: plantshot FILE INDEX AGE OUT.png [SEED]\n"
                 "       plantshot --sheet FILE OUT.png\n");
    return 2;
}

bool ParseInt(const char* text, int& out)
{
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && *text;
}

bool ParseFloat(const char* text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end && *end == 0 && *text && out >= 0.0f && out < 1.0e6f;
}

bool SavePNG(const char* path, int w, int h, const std::vector<DWORD>& px)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch, px.data() + size_t(y) * size_t(w), size_t(w) * 4);
    const bool ok = IMG_SavePNG(s, path) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// One plant of the file, generated and grown; false without such a record.
bool MakePlant(CPlant& plant, int index, int seed, bool full, float age)
{
    plant.SetDNAIndex(index);
    const CDNARecord* r = plant.GetRecord();
    if (!r) return false;
    plant.Generate(seed ? seed : static_cast<int>(r->hash), false);
    if (!full) {
        plant.ResetGrowth(0.0f);
        // Grown in the field's frame steps.
        const float dt = 1.0f / 60.0f;
        for (float t = 0.0f; t < age; t += dt) {
            plant.Update(std::min(dt, age - t));
            plant.UpdateDynamics(dt);
        }
    }
    plant.SetTint(DWORD(0), 1.0f, false);
    plant.RefreshColors();
    return true;
}

void Background(HTARGET target, int w, int h)
{
    (void)target;
    hgeQuad q{};
    const float xs[4] = {0, float(w), float(w), 0}, ys[4] = {0, 0, float(h), float(h)};
    const DWORD cols[4] = {0xFF9CC7E0, 0xFF9CC7E0, 0xFFD9EBD2, 0xFFD9EBD2};
    for (int i = 0; i < 4; ++i) {
        q.v[i].x = xs[i];
        q.v[i].y = ys[i];
        q.v[i].z = 0.5f;
        q.v[i].col = cols[i];
    }
    q.blend = BLEND_DEFAULT;
    hge->Gfx_RenderQuad(&q);
}

void Ground(float x1, float y, float x2)
{
    hgeQuad q{};
    const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y, y, y + 8, y + 8};
    for (int i = 0; i < 4; ++i) {
        q.v[i].x = xs[i];
        q.v[i].y = ys[i];
        q.v[i].z = 0.5f;
        q.v[i].col = 0xFF6B5235;
    }
    q.blend = BLEND_DEFAULT;
    hge->Gfx_RenderQuad(&q);
}

// Draws the picture asked for into OUT with the shipped data; 0 when written.
int Shoot(bool sheet, const char* file, const char* out, int index, int seed, float age)
{
    CShippedPlantData shipped;
    int status = 0;
    // A plant file named on disk is read from there, else from the game's data.
    std::string path = file;
    if (std::filesystem::exists(path)) path = std::filesystem::absolute(path).string();
    if (!g_pDNATable->Load(path.c_str())) {
        std::fprintf(stderr, "plantshot: cannot read the plant file %s\n", file);
        status = 1;
    }
    const int count = g_pDNATable->GetCount();
    int W = 400, H = 400;
    const int cols = 10, cellW = 200, cellH = 220;
    if (sheet) {
        W = cols * cellW;
        H = std::max(1, (count + cols - 1) / cols) * cellH;
    } else if (status == 0 && !g_pDNATable->Get(index)) {
        std::fprintf(stderr, "plantshot: the file has no record %d\n", index);
        status = 1;
    }

    HTARGET target = status == 0 ? hge->Target_Create(W, H, false) : 0;
    if (status == 0 && !target) {
        std::fprintf(stderr, "plantshot: no render target of %d x %d\n", W, H);
        status = 1;
    }
    if (status == 0) {
        hgeFont* font = g_pResources->GetFont("defaultFont");
        hge->Gfx_BeginScene(target);
        Background(target, W, H);
        if (!sheet) {
            CPlant plant;
            MakePlant(plant, index, seed, false, age);
            const float k = std::min({1.0f, (H - 20.0f) / (plant.GetHeight() + 30.0f),
                                      W / (plant.GetMaxX() - plant.GetMinX() + 60.0f)});
            Ground(0, H - 12.0f, float(W));
            plant.Render(W / 2.0f - (plant.GetMinX() + plant.GetMaxX()) / 2.0f * k, H - 12.0f, k);
        } else {
            for (int i = 0; i < count; ++i) {
                const float x = float((i % cols) * cellW), y = float((i / cols) * cellH);
                CPlant plant;
                if (!MakePlant(plant, i, 0, true, 0)) continue;
                const float foot = y + cellH - 30.0f;
                const float k = std::min({1.0f, (cellH - 40.0f) / (plant.GetHeight() + 10.0f),
                                          (cellW - 10.0f) / (plant.GetMaxX() - plant.GetMinX() + 30.0f)});
                hge->Gfx_SetClipping(int(x), int(y), cellW, cellH);
                Ground(x + 10, foot, x + cellW - 10);
                plant.Render(x + cellW / 2.0f - (plant.GetMinX() + plant.GetMaxX()) / 2.0f * k, foot, k);
                hge->Gfx_SetClipping();
                if (font) {
                    char label[96];
                    std::snprintf(label, sizeof label, "%d %s", i, plant.GetName() ? plant.GetName() : "");
                    font->SetColor(0xFF202020);
                    font->Render(x + cellW / 2.0f, foot + 9.0f, HGETEXT_CENTER, label);
                }
            }
        }
        hge->Gfx_EndScene();
        std::vector<DWORD> px(size_t(W) * size_t(H));
        if (!hge->Gfx_ReadPixels(target, 0, 0, W, H, px.data()) || !SavePNG(out, W, H, px)) {
            std::fprintf(stderr, "plantshot: cannot write %s\n", out);
            status = 1;
        }
        hge->Target_Free(target);
    }
    return status;
}

int Run(int argc, char** argv)
{
    const bool sheet = argc == 4 && std::strcmp(argv[1], "--sheet") == 0;
    if (!sheet && argc != 5 && argc != 6) return Usage();
    const char* file = sheet ? argv[2] : argv[1];
    const char* out = sheet ? argv[3] : argv[4];
    int index = 0, seed = 0;
    float age = 0;
    if (!sheet && (!ParseInt(argv[2], index) || !ParseFloat(argv[3], age) || (argc == 6 && !ParseInt(argv[5], seed))))
        return Usage();

    PlatformOptions& o = Platform_Options();
    o.headless = true;
    o.fixedStep = true;
    // A user folder of this run's own, removed at the end (a fixed name in the
    // shared temporary folder could be anybody's).
    std::string user = (std::filesystem::temp_directory_path() / "plantshot-XXXXXX").string();
    if (!mkdtemp(user.data())) {
        std::fprintf(stderr, "plantshot: cannot make a temporary folder\n");
        return 1;
    }
    o.userDir = user;
    struct RemoveAtEnd {
        std::string path;
        ~RemoveAtEnd()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } removeUser{user};

    hge = hgeCreate(HGE_VERSION);
    if (!hge) return 1;
    hge->System_SetStateBool(HGE_WINDOWED, true);
    hge->System_SetStateInt(HGE_SCREENWIDTH, 800);
    hge->System_SetStateInt(HGE_SCREENHEIGHT, 600);
    hge->System_SetStateString(HGE_LOGFILE, "");
    if (!hge->System_Initiate()) {
        std::fprintf(stderr, "plantshot: the engine cannot start headless\n");
        hge->Release();
        return 1;
    }
    hge->Resource_AttachPack(hge->Resource_MakePath("game.paq"));
    const int status = Shoot(sheet, file, out, index, seed, age);
    hge->System_Shutdown();
    hge->Release();
    hge = nullptr;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
