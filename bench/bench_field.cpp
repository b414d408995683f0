// One frame of the real field of a level with ten grown plants (level 1 of
// the shipped data, its tenth hole opened): the field's update plus its
// draw submission, headless on the engine's renderer. Prints the mean frame
// time and, on its last line, its share of a 60 fps frame (the target is
// under 12 %). It also prints the processor time the same work took on the
// measuring thread, which a busy machine inflates much less than the clock.
//
//   bench_field [frames, default 600] [--shot FILE.png] [--hour H] [--plants N]
//
// With --shot the last frame is written as a PNG, so the field can be looked at.
#include "Platform.h"
#include "hge.h"
#include "hgeresource.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/Field.h"
#include "gameplay/FieldSky.h"
#include "gameplay/LevelTimer.h"
#include "gameplay/LevelSettings.h"
#include "gameplay/PlantEffects.h"
#include "gameplay/SeedInventory.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"
#include "records/BaseSet.h"
#include "records/GameData.h"

namespace {

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool SavePNG(const char* path, int w, int h, const std::vector<DWORD>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; y++) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &px[size_t(y) * w], size_t(w) * 4);
    const bool ok = IMG_SavePNG(s, path) == 0;
    SDL_FreeSurface(s);
    return ok;
}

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
    hge->System_SetStateBool(HGE_USESOUND, false);
    hge->System_SetStateString(HGE_LOGFILE, "");
    if (!hge->System_Initiate()) {
        std::fprintf(stderr, "bench_field: the engine did not start: %s\n", hge->System_GetErrorMessage());
        hge->Release();
        return 1;
    }
    hge->Resource_AttachPack(hge->Resource_MakePath("game.paq"));
    g_Settings.Registry().Load("");
    LoadPlantSettings();
    LoadLevelSettings();
    LoadPlantEffectSettings();
    g_pResources = new hgeResourceManager("data/verdigrove.res");
    g_pDNATable = new CDNATable(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
    g_pPartSprites = new CPartSpriteLibrary;
    g_pPartSprites->Init(g_pResources);
    auto data = std::make_unique<CGameData>();
    int status = 0;
    if (!g_pDNATable->Load("data/dna.dat") || !data->Load("data/gamedata.dat")) {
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

        double total = 0, update = 0, cpu = 0;
        for (int f = 0; f < frames; f++) {
            const double c0 = ThreadCpuMs();
            const double t0 = NowMs();
            field.Update(1.0f / 60.0f);
            const double tu = NowMs();
            hge->Gfx_BeginScene();
            hge->Gfx_Clear(0xFF000000);
            field.Render();
            const double t1 = NowMs();
            cpu += ThreadCpuMs() - c0;
            hge->Gfx_EndScene();
            total += t1 - t0;
            update += tu - t0;
        }
        if (shot) {
            std::vector<DWORD> px(800 * 600);
            if (!hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data()) || !SavePNG(shot, 800, 600, px)) status = 1;
        }
        const double mean = total / frames;
        std::printf("bench_field: update %.3f ms, draw submission %.3f ms\n", update / frames, (total - update) / frames);
        std::printf("bench_field: %d frames, %d plants, mean update + draw submission %.3f ms\n", frames, std::min(plants, 10), mean);
        std::printf("bench_field: processor time of the same %.3f ms (%.1f %% of a frame)\n", cpu / frames,
                    cpu / frames / (1000.0 / 60.0) * 100.0);
        std::printf("bench_field: %.1f %% of a 60 fps frame\n", mean / (1000.0 / 60.0) * 100.0);
    }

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
    std::filesystem::remove_all(dir);
    return status;
}
