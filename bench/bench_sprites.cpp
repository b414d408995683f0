// Sprite throughput of the engine's drawing layer against SDL_RenderGeometry
// used directly, in one headless run on the same renderer: 2,000
// alpha-blended 64 x 64 sprites a frame, each moved a little every frame (so
// that every frame differs from the one before and is drawn), drawn into the
// window and presented. Prints the share of the engine's frames that were
// drawn (all of them), both mean frame times and their ratio (the engine
// should stay within 1.15 times raw SDL).
//
//   bench_sprites [frames per block, default 10] [blocks, default 20]
#include "BenchSupport.h"
#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::NowMs;

constexpr int kSprites = 2000;
constexpr int kSize = 64;

} // namespace

int main(int argc, char** argv)
{
    const int framesPerBlock = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int blocks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;

    bench::Engine engine("bench_sprites");
    if (!engine.Started())
        return 1;
    SDL_Window* window = static_cast<SDL_Window*>(hge->System_GetStateHwnd(HGE_HWND));
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);

    // A soft round sprite with an alpha edge.
    std::vector<uint32_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f - kSize / 2) / (kSize / 2), dy = (y + 0.5f - kSize / 2) / (kSize / 2);
            float d = dx * dx + dy * dy;
            int a = d >= 1 ? 0 : int(255 * (1 - d));
            pixels[y * kSize + x] = ARGB(a, 255, 200 - y, 60 + x);
        }
    HTEXTURE tex = hge->Texture_Create(kSize, kSize);
    DWORD* lock = hge->Texture_Lock(tex, false);
    std::copy(pixels.begin(), pixels.end(), lock);
    hge->Texture_Unlock(tex);

    // The fixed scene.
    hge->Random_Seed(20240601);
    std::vector<hgeQuad> quads(kSprites);
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    for (int i = 0; i < kSprites; ++i) {
        float x = hge->Random_Float(-16, 800 - 48), y = hge->Random_Float(-16, 600 - 48);
        DWORD col = ARGB(hge->Random_Int(128, 255), hge->Random_Int(64, 255), hge->Random_Int(64, 255), hge->Random_Int(64, 255));
        hgeQuad& q = quads[size_t(i)];
        q.v[0] = {x, y, 0.5f, col, 0, 0};
        q.v[1] = {x + kSize, y, 0.5f, col, 1, 0};
        q.v[2] = {x + kSize, y + kSize, 0.5f, col, 1, 1};
        q.v[3] = {x, y + kSize, 0.5f, col, 0, 1};
        q.tex = tex;
        q.blend = BLEND_DEFAULT;
        const int base = int(verts.size());
        SDL_Color c{Uint8(col >> 16), Uint8(col >> 8), Uint8(col), Uint8(col >> 24)};
        for (const hgeVertex& v : q.v)
            verts.push_back(SDL_Vertex{{v.x, v.y}, c, {v.tx, v.ty}});
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }

    // The raw side: its own texture on the same renderer.
    SDL_Texture* rawTex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    SDL_UpdateTexture(rawTex, nullptr, pixels.data(), kSize * 4);
    SDL_SetTextureBlendMode(rawTex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(rawTex, SDL_ScaleModeLinear);

    // Every sprite moves on a small circle of its own, a step a frame; both
    // sides draw the same positions.
    int step = 0;
    std::vector<hgeQuad> moved = quads;
    std::vector<SDL_Vertex> movedVerts = verts;
    auto move = [&] {
        ++step;
        for (size_t i = 0; i < quads.size(); ++i) {
            const float a = float(step) * 0.05f + float(i);
            const float dx = 6.0f * std::cos(a), dy = 6.0f * std::sin(a);
            for (int k = 0; k < 4; ++k) {
                moved[i].v[k].x = quads[i].v[k].x + dx;
                moved[i].v[k].y = quads[i].v[k].y + dy;
                movedVerts[i * 4 + size_t(k)].position = SDL_FPoint{moved[i].v[k].x, moved[i].v[k].y};
            }
        }
    };
    auto engineFrame = [&] {
        move();
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF203040);
        for (const hgeQuad& q : moved) hge->Gfx_RenderQuad(&q);
        // A headless present reads one pixel back, so the frame is really
        // drawn inside the time taken (a read of the screen here would draw
        // it a second time, into the picture kept for read-backs).
        hge->Gfx_EndScene();
    };
    // Raw SDL draws into the window and presents, as the engine does with a
    // window of the picture's size, and reads the same one pixel back.
    auto rawFrame = [&] {
        move();
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0x20, 0x30, 0x40, 0xFF);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, rawTex, movedVerts.data(), int(movedVerts.size()), indices.data(),
                           int(indices.size()));
        SDL_RenderPresent(renderer);
        Uint32 p;
        SDL_Rect r{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    };
    for (int i = 0; i < 10; ++i) {
        engineFrame();
        rawFrame();
    }
    double engineMs = 0, rawMs = 0;
    const uint64_t presented0 = CEngine::Instance()->PresentedFrames();
    for (int b = 0; b < blocks; ++b) {
        double t0 = NowMs();
        for (int i = 0; i < framesPerBlock; ++i)
            engineFrame();
        double t1 = NowMs();
        for (int i = 0; i < framesPerBlock; ++i)
            rawFrame();
        double t2 = NowMs();
        engineMs += t1 - t0;
        rawMs += t2 - t1;
    }
    const int frames = framesPerBlock * blocks;
    const double drawn = double(CEngine::Instance()->PresentedFrames() - presented0) / frames;
    engineMs /= frames;
    rawMs /= frames;
    std::printf("renderer %s, %d sprites of %dx%d, %d frames each\n", info.name, kSprites, kSize, kSize, frames);
    std::printf("engine (Gfx_RenderQuad):   %.3f ms a frame, %.1f %% of frames drawn\n", engineMs, drawn * 100);
    std::printf("raw SDL_RenderGeometry:    %.3f ms a frame\n", rawMs);
    std::printf("ratio engine / raw:        %.3f (target 1.15 at most)\n", engineMs / rawMs);

    SDL_DestroyTexture(rawTex);
    hge->Texture_Free(tex);
    return 0;
}
