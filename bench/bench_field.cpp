// Frames of the real field of a level with ten grown plants (level 1 of the
// shipped data with its decorations, its tenth hole opened): the field's
// update plus its draw submission, headless on the engine's renderer. First
// the quiet field (target under 12 % of a 60 fps frame), then the same
// field in a storm with an insect on every plant and all ten plants magic
// with their auras (target under 25 %). Prints the mean frame times, the
// processor time the same work took on the measuring thread (which a busy
// machine inflates much less than the clock) and, on its last line, the
// share of the stormy frame.
//
//   bench_field [frames, default 600] [--shot FILE.png] [--hour H] [--plants N]
//
// With --shot the last frame of each kind is written as a PNG (the stormy
// one with "-events" before the extension), so the field can be looked at.
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "gameplay/LevelStart.h"
#include "gameplay/effects/MagicEffect.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/hazards/StormEvent.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/scenery/SceneObjects.h"
#include "plants/Plant.h"
#include "records/BaseSet.h"
#include "records/GameData.h"

namespace {

using bench::NowMs;

struct NoOwner : IGuiListener {
    void OnEvent(int, int) override {}
};

} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    const char* shot = nullptr;
    float hour = 11.0f;
    int plants = 10;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
        else if (!std::strcmp(argv[i], "--hour") && i + 1 < argc) hour = static_cast<float>(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--plants") && i + 1 < argc) plants = std::atoi(argv[++i]);
        else frames = std::max(1, std::atoi(argv[i]));
    }

    bench::Engine engine("bench_field");
    if (!engine.Started()) return 1;
    bench::ShippedPlants shipped;
    LoadLevelTuning();
    auto data = std::make_unique<CGameData>();
    int status = 0;
    if (!shipped.HasLibrary() || !data->Load("data/gamedata.dat")) {
        std::fprintf(stderr, "bench_field: no plant library or game data in game.paq\n");
        status = 1;
    }

    if (status == 0) {
        auto state = std::make_unique<CFieldBackup>(*data->Template(1));
        auto tmpl = std::make_unique<CFieldBackup>(*data->Template(1));
        // The tenth hole, in the gap of the front row.
        CHoleBackup& ten = *tmpl->Hole(10);
        ten = *tmpl->Hole(9);
        ten.x = 400;
        ten.y = 560;
        ten.exists = 1;
        auto inventory = std::make_unique<CInventoryBackup>();
        CBaseSet base{};
        for (CBasePlantEntry& e : base.entries) e.plantIndex = -1;
        NoOwner owner;
        InstallSceneDecorations();
        CField field(&owner);
        CFieldSetup setup;
        setup.hour = hour;
        setup.firstOfZone = true;
        setup.zone = 1;
        setup.level = 1;
        setup.state = state.get();
        setup.levelTemplate = tmpl.get();
        setup.scene = data->Scene(1, tmpl->sceneVariant);
        setup.inventory = inventory.get();
        setup.baseSet = &base;
        field.Restore(setup);
        for (int n = 1; n <= CField::kHoles && n <= plants; n++) field.PlantSeed(n % 3, 100 + n, n);
        // Grown: 20 game seconds at a fixed step, with the clock held so the
        // hour stays where it was asked.
        field.Clock().running = false;
        for (int i = 0; i < 600; i++) field.Update(1.0f / 30.0f);
        field.Highlight(4);
        field.Sky().SetHour(hour);

        struct Times {
            double update = 0, total = 0, cpu = 0;
        };
        auto measure = [&](const char* shotPath) {
            Times t;
            for (int f = 0; f < frames; f++) {
                const double c0 = ThreadCpuMs();
                const double t0 = NowMs();
                field.Update(1.0f / 60.0f);
                const double tu = NowMs();
                hge->Gfx_BeginScene();
                hge->Gfx_Clear(0xFF000000);
                field.Render();
                const double t1 = NowMs();
                t.cpu += ThreadCpuMs() - c0;
                hge->Gfx_EndScene();
                t.total += t1 - t0;
                t.update += tu - t0;
            }
            if (shotPath) {
                std::vector<DWORD> px(800 * 600);
                if (!hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data()) || !bench::SavePNG(shotPath, 800, 600, px)) status = 1;
            }
            return t;
        };
        auto report = [&](const char* what, const Times& t) {
            const double mean = t.total / frames;
            std::printf("bench_field: %s: update %.3f ms, draw submission %.3f ms\n", what, t.update / frames,
                        (t.total - t.update) / frames);
            std::printf("bench_field: %s: %d frames, %d plants, mean update + draw submission %.3f ms, %.1f %% of a 60 fps frame\n",
                        what, frames, std::min(plants, 10), mean, mean / (1000.0 / 60.0) * 100.0);
            std::printf("bench_field: %s: processor time of the same %.3f ms (%.1f %% of a frame)\n", what, t.cpu / frames,
                        t.cpu / frames / (1000.0 / 60.0) * 100.0);
            return mean;
        };

        const Times quiet = measure(shot);
        report("quiet", quiet);

        // The stormy frame: a storm that lasts, then an insect on every
        // plant (a storm blows insects away when it starts, not after) and
        // every plant magic with its aura, warmed up before it is timed.
        CStormState storm;
        storm.running = 1;
        storm.strength = 1.0f;
        storm.duration = storm.durationMin = storm.durationMax = 1e6f;
        field.Events().Storm()->RestoreState(storm);
        int insects = 0, magic = 0;
        for (int n = 1; n <= CField::kHoles; n++) {
            CFieldHole* h = field.GetHole(n);
            if (!h || !h->GetPlant()) continue;
            h->InsectsEffect()->level.count = 1;
            h->SetInsects(true);
            h->SwitchMagic(true, true, true);
            insects++;
            magic++;
        }
        for (int i = 0; i < 120; i++) field.Update(1.0f / 60.0f);
        std::string eventsShot;
        if (shot) {
            eventsShot = shot;
            const size_t dot = eventsShot.rfind('.');
            eventsShot.insert(dot == std::string::npos ? eventsShot.size() : dot, "-events");
        }
        const Times stormy = measure(shot ? eventsShot.c_str() : nullptr);
        int systems = 0, particles = 0;
        for (int n = 1; n <= CField::kHoles; n++)
            if (CMagicEffect* m = field.GetHole(n) ? field.GetHole(n)->MagicEffect() : nullptr) {
                systems += m->StreamCount();
                particles += m->LiveParticles();
            }
        std::printf("bench_field: storm %s, %d plants with insects, %d magic plants (%d particle systems, %d particles)\n",
                    field.IsStormActive() ? "on" : "off", insects, magic, systems, particles);
        const double mean = report("storm, insects and magic", stormy);
        std::printf("bench_field: %.1f %% of a 60 fps frame with a storm, insects and magic\n", mean / (1000.0 / 60.0) * 100.0);
    }

    return status;
}
