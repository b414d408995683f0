// Plant bodies: generates 100 varied plants (the shipped base plants and
// crosses of them), grows them, and renders a field-like frame of 10 grown
// plants (one of every ten made) swaying in the wind, headless. Prints the
// mean time per generation, per growth update and per frame, and on its last
// line the CPU time of one frame of 10 grown plants (update plus draw
// submission) as a share of a 60 fps frame (16.7 ms). Target: under 12 %
// (2 ms).
//
//   bench_plants [frames, default 300]
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "plants/Plant.h"

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    bench::Engine engine("bench_plants");
    if (!engine.Started()) return 1;
    bench::ShippedPlants shipped;
    if (!shipped.HasLibrary() || g_pDNATable->GetCount() < 70) {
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
    double t0 = bench::NowMs();
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<CPlant>();
        p->SetDNAIndex(i);
        p->Generate(1000 + i, false);
        plants.push_back(std::move(p));
    }
    const double genMs = (bench::NowMs() - t0) / count;

    // Growth: 20 s of field time at 60 updates a second.
    t0 = bench::NowMs();
    int updates = 0;
    for (auto& p : plants) {
        p->ResetGrowth(0.0f);
        for (int f = 0; f < 1200; ++f, ++updates) p->Update(1.0f / 60.0f);
    }
    const double growMs = (bench::NowMs() - t0) / updates;

    // A field-like frame: ten grown plants in a row, one of every ten made
    // (all seven zones and three crosses), swaying.
    std::vector<CPlant*> field;
    for (int i = 0; i < 10; ++i) field.push_back(plants[size_t(i * count / 10)].get());
    int parts = 0;
    for (CPlant* p : field) parts += static_cast<int>(p->GetRenderList().size());

    HTARGET target = hge->Target_Create(800, 600, false);
    double cpu = 0, wall = 0;
    for (int f = 0; f < frames; ++f) {
        const double w0 = bench::NowMs(), c0 = ThreadCpuMs();
        for (int i = 0; i < 10; ++i) {
            field[size_t(i)]->SetWind(0.5f * float((f / 40) % 3) - 0.25f);
            field[size_t(i)]->Update(1.0f / 60.0f);
            field[size_t(i)]->UpdateDynamics(1.0f / 60.0f);
        }
        hge->Gfx_BeginScene(target);
        hge->Gfx_Clear(0xFF88AA66);
        for (int i = 0; i < 10; ++i) field[size_t(i)]->Render(40.0f + 80.0f * float(i), 560.0f, 0.6f);
        cpu += ThreadCpuMs() - c0;
        hge->Gfx_EndScene();
        wall += bench::NowMs() - w0;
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

    return 0;
}
