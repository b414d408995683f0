// Fixtures of the field tests: the shipped plant library and level data, a
// field restored from a level the way the level screen does it, and a small
// player ("bot") that plants, waters, pollinates, collects seeds and clears
// holes for better seeds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../plants/PlantBodyFixtures.h"
#include "FakeEngine.h"
#include "app/Globals.h"
#include "gameplay/Field.h"
#include "gameplay/InsectsEffect.h"
#include "gameplay/LevelSettings.h"
#include "gameplay/LevelTimer.h"
#include "gameplay/PlantEffects.h"
#include "gameplay/SeedInventory.h"
#include "gameplay/StormEvent.h"
#include "gameplay/StormShelterEffect.h"
#include "gameplay/WaterEffect.h"
#include "plants/DNAValueProcessor.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "records/BaseSet.h"
#include "records/GameData.h"

namespace fieldtest {

inline std::string StagePath(const char* name) { return std::string(VG_BIN_DIR) + "/../stage/data/" + name; }

struct EventLog : IGuiListener {
    void OnEvent(int id, int code) override { events.emplace_back(id, code); }
    int Count(int code) const {
        int n = 0;
        for (const auto& e : events) n += e.second == code;
        return n;
    }
    std::vector<std::pair<int, int>> events;
};

// One level's records as the save image and the game data hold them.
struct LevelRecords {
    CFieldBackup state;
    CFieldBackup tmpl;
    CSceneRecord scene;
    CInventoryBackup inventory;
    CBaseSet baseSet{};
    int level = 1;

    CFieldSetup Setup(float hour = 12) {
        CFieldSetup s;
        s.hour = hour;
        s.level = level;
        s.zone = scene.zone;
        s.magicLevel = level % 10 == 0;
        s.firstOfZone = level % 10 == 1;
        s.state = &state;
        s.levelTemplate = &tmpl;
        s.scene = &scene;
        s.inventory = &inventory;
        s.baseSet = &baseSet;
        return s;
    }
};

// The shipped library (as g_pDNATable) and game data, plant and level
// settings at their code values, part sprites without an engine.
class World {
public:
    World() {
        plantbody::LoadSettings("");
        g_LevelSettings = CLevelSettings();
        g_WindSettings = CWindSettings();
        g_PlantEffectSettings = CPlantEffectSettings();
        g_StormSettings = CStormSettings();
        g_ShelterSettings = CShelterSettings();
        g_WaterSettings = CWaterSettings();
        g_InsectsSettings = CInsectsSettings();
        CInsectsEffect::s_Level = CInsectLevelParams();
        m_saved = g_pDNATable;
        library = std::make_unique<CDNATable>(plantfix::DefaultNames());
        loaded = library->Load(StagePath("dna.dat").c_str());
        g_pDNATable = library.get();
        data = std::make_unique<CGameData>();
        loaded = data->Load(StagePath("gamedata.dat").c_str()) && loaded;
    }
    ~World() { g_pDNATable = m_saved; }

    // A fresh story state of the level (a copy of its template with a run id).
    std::unique_ptr<LevelRecords> Level(int level, int runId = 4242) {
        auto r = std::make_unique<LevelRecords>();
        r->level = level;
        r->tmpl = *data->Template(level);
        r->state = r->tmpl;
        r->state.runId = runId;
        r->scene = *data->Scene((level - 1) / 10 + 1, r->tmpl.sceneVariant);
        for (CBasePlantEntry& e : r->baseSet.entries) e.plantIndex = -1;
        return r;
    }

    CFakeEngineScope engine;
    plantbody::PartSprites sprites;
    std::unique_ptr<CDNATable> library;
    std::unique_ptr<CGameData> data;
    bool loaded = false;

private:
    CDNATable* m_saved = nullptr;
};

// Plays a field the way a careful player would, deciding only from what the
// field shows, so two fields in the same state are played the same way.
struct Bot {
    explicit Bot(CField& f) : field(f) {}

    int Value(int index) const {
        const CDNARecord* r = field.Library()->Get(index);
        return r && r->value > 0 ? r->value : 0;
    }

    void Step() {
        CSlotList& bar = field.Inventory().Bar();
        CDNAProcessor* proc = field.ActiveProcessor();
        for (int n = 1; n <= CField::kHoles; n++) {
            CFieldHole* h = field.GetHole(n);
            if (!h || !h->visible) continue;
            if (h->Seeds().GetCount(0) > 0) {
                bar.Add(h->Seeds().GetIndex(0), h->Seeds().GetCount(0));
                h->Seeds().Clear();
                collected++;
            }
            if (water && h->IsThirsty()) h->SetThirsty(false);
        }
        if (!pollinate) return PlantAndClear(bar);
        for (int b = 1; b <= CField::kHoles; b++) {
            CFieldHole* hb = field.GetHole(b);
            // A plant gives one seed; then it makes room for a better one.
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
            if (best >= 0 && field.StartPollination(b, best)) pollinations++;
        }
        PlantAndClear(bar);
    }

    // Plants of a kind on the field (not counting those being removed).
    int OnField(int index) const {
        int n = 0;
        for (int k = 1; k <= CField::kHoles; k++)
            if (CFieldHole* h = field.GetHole(k); h && h->GetPlant() && h->removalTimer == 0 && h->GetPlant()->GetIndex() == index) n++;
        return n;
    }

    void PlantAndClear(CSlotList& bar) {
        // The best seed of a kind the field holds fewer than three of, so
        // that several kinds stay to be crossed.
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
        if (!clear) return;
        // No hole free: the weakest used-up plant makes room for a seed at
        // least as good, keeping a few kinds on the field.
        const int slot = bestSlot(false);
        if (slot < 0 || field.CountEmptyHoles() > 0) return;
        int kinds = 0;
        for (int i : field.GetPlantsInPlay()) kinds += OnField(i) > 0;
        int worst = 0;
        for (int n = 1; n <= CField::kHoles; n++) {
            CFieldHole* h = field.GetHole(n);
            if (!h || !h->visible || !h->GetPlant() || h->removalTimer != 0 || h->ripeCountdown != 0) continue;
            if (h->Seeds().Total() > 0 || h->pollenIndex < 0) continue;
            if (OnField(h->GetPlant()->GetIndex()) < 2 && kinds <= 3) continue;
            if (!worst || Value(h->GetPlant()->GetIndex()) < Value(field.GetHole(worst)->GetPlant()->GetIndex())) worst = n;
        }
        if (worst && Value(field.GetHole(worst)->GetPlant()->GetIndex()) <= Value(bar.GetIndex(slot)))
            field.GetHole(worst)->StartRemoval();
    }

    CField& field;
    bool water = true, pollinate = true, clear = true;
    int pollinations = 0, collected = 0;
};

} // namespace fieldtest
