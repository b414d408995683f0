// The engine kit's particle systems at the count a field can hold: 150
// systems (ten magic plants with five groups of three streams each) of the
// shipped vapour preset, each emitting 40 particles a second that live 1.5
// to 2.5 s, updated and drawn every frame headless on the engine's renderer.
// Prints the particles alive, the mean update and draw-submission times
// and, on its last line, their share of a 60 fps frame.
//
//   bench_particles [frames, default 600] [--systems N]
#include "BenchSupport.h"
#include "hgeparticle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using bench::NowMs;

int main(int argc, char** argv) {
    int frames = 600;
    int systems = 150;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--systems") && i + 1 < argc) systems = std::max(1, std::atoi(argv[++i]));
        else frames = std::max(1, std::atoi(argv[i]));
    }
    bench::Engine engine("bench_particles");
    if (!engine.Started()) return 1;
    int status = 0;
    {
        hgeResourceManager res("data/verdigrove.res");
        hgeParticleSystem* preset = res.GetParticleSystem("parScene.Vapor");
        if (!preset) {
            std::fprintf(stderr, "bench_particles: no particle preset in game.paq\n");
            status = 1;
        } else {
            std::vector<std::unique_ptr<hgeParticleSystem>> ps;
            hge->Random_Seed(3);
            for (int i = 0; i < systems; i++) {
                auto p = std::make_unique<hgeParticleSystem>(*preset);
                p->info.nEmission = 40;
                p->info.fParticleLifeMin = 1.5f;
                p->info.fParticleLifeMax = 2.5f;
                p->info.fRadialAccelMin = i % 3 == 0 ? 5.0f : 0.0f; // a third swirls
                p->info.fRadialAccelMax = p->info.fRadialAccelMin;
                p->FireAt(60.0f + float(i % 10) * 70.0f, 300.0f + float(i / 10) * 15.0f);
                ps.push_back(std::move(p));
            }
            // Warm up to the steady count.
            for (int f = 0; f < 180; f++)
                for (auto& p : ps) p->Update(1.0f / 60.0f);
            double update = 0, draw = 0;
            long alive = 0;
            for (int f = 0; f < frames; f++) {
                const double t0 = NowMs();
                for (auto& p : ps) p->Update(1.0f / 60.0f);
                const double t1 = NowMs();
                hge->Gfx_BeginScene();
                hge->Gfx_Clear(0xFF000000);
                for (auto& p : ps) p->Render();
                const double t2 = NowMs();
                hge->Gfx_EndScene();
                update += t1 - t0;
                draw += t2 - t1;
                for (auto& p : ps) alive += p->GetParticlesAlive();
            }
            const double mean = (update + draw) / frames;
            std::printf("bench_particles: %d systems, %ld particles alive on average\n", systems, alive / frames);
            std::printf("bench_particles: update %.3f ms, draw submission %.3f ms\n", update / frames, draw / frames);
            std::printf("bench_particles: %.1f %% of a 60 fps frame\n", mean / (1000.0 / 60.0) * 100.0);
        }
    }
    return status;
}
