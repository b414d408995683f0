// Plant bodies: generates 100 varied plants (the shipped base plants and
// crosses of them), grows them, and renders a field-like frame of 10 grown
// plants (one of every ten made) swaying in the wind, headless. Prints the
// mean time per generation, per growth update and per frame, and on its last
// line the CPU time of one frame of 10 grown plants (update plus draw
// submission) as a share of a 60 fps frame (16.7 ms). Target: under 12 %
// (2 ms).
//
//   bench_plants [frames, default 300]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Platform.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "hge.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"

namespace {

double WallMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of this thread (the renderer's worker threads are not counted).
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    char dir[] = "/tmp/verdigrove-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    PlatformOptions& o = Platform_Options();
    o.headless = true;
    o.fixedStep = true;
    o.userDir = dir;

    hge = hgeCreate(HGE_VERSION);
    hge->System_SetStateBool(HGE_WINDOWED, true);
    hge->System_SetStateInt(HGE_SCREENWIDTH, 800);
    hge->System_SetStateInt(HGE_SCREENHEIGHT, 600);
    if (!hge->System_Initiate()) {
        std::fprintf(stderr, "bench_plants: the engine did not start: %s\n", hge->System_GetErrorMessage());
        hge->Release();
        return 1;
    }
    hge->Resource_AttachPack(hge->Resource_MakePath("game.paq"));
    g_Settings.Registry().Load("gameplay.ini");
    LoadPlantSettings();
    g_pResources = new hgeResourceManager("data/verdigrove.res");
    g_pDNATable = new CDNATable(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
    g_pPartSprites = new CPartSpriteLibrary;
    g_pPartSprites->Init(g_pResources);
    if (!g_pDNATable->Load("data/dna.dat") || g_pDNATable->GetCount() < 70) {
        std::fprintf(stderr, "bench_plants: no shipped plants in game.paq\n");
        return 1;
    }
    // Thirty crosses of base plants of one zone after the seventy.
    for (int i = 0; i < 30; ++i) {
        CDNARecord child;
        CCrossRequest req;
        req.parentA = (i * 7) % 70;
        req.parentB = (i * 7 + 3) % 70;
        if (g_pDNATable->Cross(req, &child)) g_pDNATable->Append(&child, 1);
    }
    const int count = std::min(100, g_pDNATable->GetCount());

    std::vector<std::unique_ptr<CPlant>> plants;
    double t0 = WallMs();
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<CPlant>();
        p->SetDNAIndex(i);
        p->Generate(1000 + i, false);
        plants.push_back(std::move(p));
    }
    const double genMs = (WallMs() - t0) / count;

    // Growth: 20 s of field time at 60 updates a second.
    t0 = WallMs();
    int updates = 0;
    for (auto& p : plants) {
        p->ResetGrowth(0.0f);
        for (int f = 0; f < 1200; ++f, ++updates) p->Update(1.0f / 60.0f);
    }
    const double growMs = (WallMs() - t0) / updates;

    // A field-like frame: ten grown plants in a row, one of every ten made
    // (all seven zones and three crosses), swaying.
    std::vector<CPlant*> field;
    for (int i = 0; i < 10; ++i) field.push_back(plants[size_t(i * count / 10)].get());
    int parts = 0;
    for (CPlant* p : field) parts += static_cast<int>(p->GetRenderList().size());

    HTARGET target = hge->Target_Create(800, 600, false);
    double cpu = 0, wall = 0;
    for (int f = 0; f < frames; ++f) {
        const double w0 = WallMs(), c0 = CpuMs();
        for (int i = 0; i < 10; ++i) {
            field[size_t(i)]->SetWind(0.5f * float((f / 40) % 3) - 0.25f);
            field[size_t(i)]->Update(1.0f / 60.0f);
            field[size_t(i)]->UpdateDynamics(1.0f / 60.0f);
        }
        hge->Gfx_BeginScene(target);
        hge->Gfx_Clear(0xFF88AA66);
        for (int i = 0; i < 10; ++i) field[size_t(i)]->Render(40.0f + 80.0f * float(i), 560.0f, 0.6f);
        cpu += CpuMs() - c0;
        hge->Gfx_EndScene();
        wall += WallMs() - w0;
    }
    hge->Target_Free(target);
    const double frameCpu = cpu / frames;

    std::printf("plants: %d generated, %d parts drawn in the field frame\n", count, parts);
    std::printf("generation: %.3f ms a plant\n", genMs);
    std::printf("growth update: %.4f ms a plant and update\n", growMs);
    std::printf("field frame of 10 plants: %.3f ms wall (with the renderer), %.3f ms CPU for update and submission\n",
                wall / frames, frameCpu);
    std::printf("one frame of 10 grown plants: %.1f %% of a 60 fps frame (%.3f ms CPU; target under 12 %%)\n",
                frameCpu / (1000.0 / 60.0) * 100.0, frameCpu);

    delete g_pPartSprites;
    g_pPartSprites = nullptr;
    delete g_pDNATable;
    g_pDNATable = nullptr;
    delete g_pResources;
    g_pResources = nullptr;
    g_Settings.Registry().UnloadAll();
    hge->System_Shutdown();
    hge->Release();
    hge = nullptr;
    return 0;
}
