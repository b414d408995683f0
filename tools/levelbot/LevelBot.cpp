// levelbot: plays the shipped levels through the game's own field, doing only
// what a player can do (plant, water, pollinate, collect ripe seeds, clear a
// hole), and prints one line a level. "levelbot --all" plays every level in
// order, carrying the library and the seed inventory from level to level;
// "levelbot N" plays level N. Exit status 0 when every level played was won.
//
//   levelbot [--data DIR] (--all | N)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Globals.h"
#include "gameplay/Field.h"
#include "gameplay/LevelSettings.h"
#include "gameplay/LevelTimer.h"
#include "gameplay/PlantEffects.h"
#include "gameplay/SeedInventory.h"
#include "hge.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"
#include "records/BaseSet.h"
#include "records/GameData.h"

namespace {

constexpr float kStep = 0.25f;        // seconds of play a step
constexpr int kMaxSteps = 4 * 60 * 60; // an hour of play at most a level

struct Listener : IGuiListener {
    void OnEvent(int, int code) override {
        if (code == CField::kEvComplete) complete = true;
        if (code == CField::kEvFailed) failed = true;
        if (code == CField::kEvPollinated) generations++;
    }
    bool complete = false, failed = false;
    int generations = 0;
};

// The plain strategy: collect ripe seeds, water the thirsty, cross the most
// valuable plants, plant the best seeds, make room by clearing the weakest.
struct Bot {
    explicit Bot(CField& f) : field(f) {}

    int Value(int index) const {
        const CDNARecord* r = field.Library()->Get(index);
        return r && r->value > 0 ? r->value : 0;
    }

    int OnField(int index) const {
        int n = 0;
        for (int k = 1; k <= CField::kHoles; k++)
            if (CFieldHole* h = field.GetHole(k); h && h->GetPlant() && h->removalTimer == 0 && h->GetPlant()->GetIndex() == index)
                n++;
        return n;
    }

    void Step() {
        CSlotList& bar = field.Inventory().Bar();
        for (int n = 1; n <= CField::kHoles; n++) {
            CFieldHole* h = field.GetHole(n);
            if (!h || !h->visible) continue;
            if (h->Seeds().GetCount(0) > 0) {
                bar.Add(h->Seeds().GetIndex(0), h->Seeds().GetCount(0));
                h->Seeds().Clear();
            }
            if (h->IsThirsty()) h->SetThirsty(false);
        }
        CDNAProcessor* proc = field.ActiveProcessor();
        for (int b = 1; proc && b <= CField::kHoles; b++) {
            CFieldHole* hb = field.GetHole(b);
            if (!hb || !hb->visible || !hb->CanReceivePollen() || hb->pollenIndex >= 0) continue;
            int best = -1, bestValue = -1;
            for (int a = 1; a <= CField::kHoles; a++) {
                CFieldHole* ha = field.GetHole(a);
                if (a == b || !ha || !ha->GetPlant() || ha->GetPlant()->GetStage() != 3) continue;
                const int ia = ha->GetPlant()->GetIndex(), ib = hb->GetPlant()->GetIndex();
                if (ia == ib) continue;
                const int v = proc->GetStarsGain(ia, ib) + std::max(Value(ia), Value(ib));
                if (v > bestValue) {
                    bestValue = v;
                    best = ia;
                }
            }
            if (best >= 0) field.StartPollination(b, best);
        }
        Plant(bar);
    }

    void Plant(CSlotList& bar) {
        auto bestSlot = [&](bool spread) {
            int slot = -1;
            for (int i = 0; i < bar.Size(); i++) {
                if (bar.GetCount(i) <= 0 || (spread && OnField(bar.GetIndex(i)) >= 3)) continue;
                if (slot < 0 || Value(bar.GetIndex(i)) > Value(bar.GetIndex(slot))) slot = i;
            }
            return slot;
        };
        for (int n = 1; n <= CField::kHoles; n++) {
            CFieldHole* h = field.GetHole(n);
            if (!h || !h->visible || h->GetPlant()) continue;
            int slot = bestSlot(true);
            if (slot < 0) slot = bestSlot(false);
            if (slot < 0) return;
            const int index = bar.GetIndex(slot), count = bar.GetCount(slot);
            if (!field.PlantSeed(index, 1000 * n + field.plantsGrown + 1, n)) return;
            if (count > 1) bar.SetSlot(slot, index, count - 1);
            else bar.RemoveAt(slot);
        }
        const int slot = bestSlot(false);
        if (slot < 0 || field.CountEmptyHoles() > 0) return;
        int worst = 0;
        for (int n = 1; n <= CField::kHoles; n++) {
            CFieldHole* h = field.GetHole(n);
            if (!h || !h->visible || !h->GetPlant() || h->removalTimer != 0 || h->ripeCountdown != 0) continue;
            if (h->Seeds().Total() > 0 || h->pollenIndex < 0) continue;
            if (OnField(h->GetPlant()->GetIndex()) < 2) continue;
            if (!worst || Value(h->GetPlant()->GetIndex()) < Value(field.GetHole(worst)->GetPlant()->GetIndex())) worst = n;
        }
        if (worst && Value(field.GetHole(worst)->GetPlant()->GetIndex()) <= Value(bar.GetIndex(slot)))
            field.GetHole(worst)->StartRemoval(); // the trash tool
    }

    CField& field;
};

// Plays one level; true when won. The inventory carries over.
bool PlayLevel(CGameData& data, int level, CInventoryBackup& inventory) {
    CFieldBackup* tmpl = data.Template(level);
    if (!tmpl) {
        std::printf("level %2d  lost  no level template\n", level);
        return false;
    }
    CFieldBackup state = *tmpl;
    state.runId = 4242 + level;
    CSceneRecord* sceneRec = data.Scene((level - 1) / 10 + 1, tmpl->sceneVariant);
    if (!sceneRec) {
        std::printf("level %2d  lost  no scene record\n", level);
        return false;
    }
    CSceneRecord scene = *sceneRec;
    CBaseSet baseSet{};
    for (CBasePlantEntry& e : baseSet.entries) e.plantIndex = -1;
    CFieldSetup setup;
    setup.level = level;
    setup.zone = scene.zone;
    setup.magicLevel = level % 10 == 0;
    setup.firstOfZone = level % 10 == 1;
    setup.state = &state;
    setup.levelTemplate = tmpl;
    setup.scene = &scene;
    setup.inventory = &inventory;
    setup.baseSet = &baseSet;

    Listener log;
    bool won = false;
    float hours = 0, limit = 0;
    {
        CField field(&log);
        field.Restore(setup);
        field.CheckCompletion(true);
        Bot bot(field);
        for (int i = 0; i < kMaxSteps && !log.complete && !log.failed; i++) {
            bot.Step();
            field.Update(kStep);
        }
        const float hps = g_LevelSettings.HoursPerSecond();
        hours = field.Clock().Elapsed() * hps;
        limit = field.Clock().Limit() * hps;
        won = log.complete && !log.failed;
        CFieldSetup out = setup;
        out.baseSet = nullptr;
        field.Backup(out); // the inventory goes on to the next level
    }
    std::printf("level %2d  %s  hours %6.1f of %6.1f  generations %d%s\n", level, won ? "won " : "lost", hours, limit,
                log.generations, !won && !log.failed ? "  (step limit)" : "");
    std::fflush(stdout);
    return won;
}

int Usage() {
    std::fprintf(stderr, "usage: levelbot [--data DIR] (--all | LEVEL)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    std::string dir = std::filesystem::absolute(std::filesystem::path(argv[0]).parent_path() / ".." / "stage" / "data", ec).lexically_normal().string();
    int level = 0;
    bool all = false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--all")) all = true;
        else {
            char* end = nullptr;
            const long n = std::strtol(argv[i], &end, 10);
            if (!end || *end || n < 1 || n > CGameData::kLevels) return Usage();
            level = static_cast<int>(n);
        }
    }
    if (all == (level != 0)) return Usage();

    hge = hgeCreate(HGE_VERSION);
    g_LevelSettings = CLevelSettings();
    g_WindSettings = CWindSettings();
    g_PlantEffectSettings = CPlantEffectSettings();
    LoadPlantSettings();
    LoadDNAProcessorSettings();

    int lost = 0;
    {
        CDNATable library;
        auto data = std::make_unique<CGameData>();
        if (!library.Load((dir + "/dna.dat").c_str()) || !data->Load((dir + "/gamedata.dat").c_str())) {
            std::fprintf(stderr, "levelbot: cannot read dna.dat and gamedata.dat in %s\n", dir.c_str());
            if (hge) hge->Release();
            return 2;
        }
        CDNATable* saved = g_pDNATable;
        g_pDNATable = &library;
        CInventoryBackup inventory{};
        const int first = all ? 1 : level, last = all ? CGameData::kLevels : level;
        for (int n = first; n <= last; n++) lost += !PlayLevel(*data, n, inventory);
        g_pDNATable = saved;
    }
    if (hge) hge->Release();
    return lost ? 1 : 0;
}
