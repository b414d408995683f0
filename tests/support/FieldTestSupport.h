// Fixtures of the field tests: the shipped plant library and level data, a
// field restored from a level the way the level screen does it, and the level
// bot's player (CLevelPlayer), which plays a field with the panel's tools.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../plants/PlantBodyFixtures.h"
#include "FakeEngine.h"
#include "LevelPlayer.h"
#include "app/Globals.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/effects/WaterEffect.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/hazards/StormEvent.h"
#include "gameplay/panel/SeedInventory.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"
#include "plants/Plant.h"
#include "plants/PlantPart.h"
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

// A level-1 field with a plant in hole 1 grown until it has leaves and a
// fully grown limb, its insects' attack of count insects; the camera has
// come to rest.
struct GrownField {
    static constexpr float kStep = 1.0f / 30.0f;

    World w;
    std::unique_ptr<LevelRecords> rec;
    EventLog log;
    std::unique_ptr<CField> field;
    CFieldHole* hole = nullptr;

    explicit GrownField(int count = 2) {
        if (!w.loaded) return;
        rec = w.Level(1);
        field = std::make_unique<CField>(&log);
        field->Restore(rec->Setup());
        CInsectLevelParams& l = field->GetHole(1)->InsectsEffect()->level;
        l.count = count;
        l.moveSpeed = 120;
        l.spawnPeriod = 0.5f;
        hole = field->PlantSeed(0, 77, 1);
        for (int i = 0; i < 30 * 20 && !Ready(); i++) field->Update(kStep);
        hole->SetThirsty(false);
    }
    bool Ready() const {
        const CPlant* p = hole ? hole->GetPlant() : nullptr;
        if (!p || p->GetStage() < 2 || p->GetLimbList().empty()) return false;
        for (const CPlantPart* l : p->GetLimbList())
            if (l->lengthFactor < 1.0f) return false;
        return true;
    }
    CInsectsEffect& Insects() { return *hole->InsectsEffect(); }
    // The screen point of a point of the hole's space (the engine's transform).
    void ToScreen(float px, float py, float* sx, float* sy) const {
        const CViewTransform& t = hole->GetTransform();
        const float ux = (px - hole->x) * t.scale, uy = (py - hole->y) * t.scale;
        const float c = std::cos(t.rotation), s = std::sin(t.rotation);
        *sx = hole->x + t.dx + c * ux + s * uy;
        *sy = hole->y + t.dy - s * ux + c * uy;
    }
    // Plays until every insect has landed on the plant (or time is up).
    void UntilAllOnPlant(float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); i++) {
            field->Update(kStep);
            hole->SetThirsty(false);
            if (Insects().Pending() == 0 && Insects().LivingCount() > 0 &&
                Insects().OnPlantCount() == Insects().LivingCount())
                return;
        }
    }
};

} // namespace fieldtest
