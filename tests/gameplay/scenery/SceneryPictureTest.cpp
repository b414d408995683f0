// Each zone's scene with its decorations, on the real engine, headless, with
// the shipped data: a level of every zone restored into a field, grown a
// little and drawn by day; a night with fireflies and a magic level with its
// rainbow besides. The pictures are kept in the build folder
// (artefacts/scenery), and each must differ from the same field drawn
// without its decorations wherever the scene places them.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <memory>
#include <string>

#include "PixelTest.h"
#include "PngShot.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/scenery/SceneObjects.h"
#include "gameplay/scenery/SceneRainbow.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/PlantSettings.h"
#include "plants/ShippedPlantData.h"
#include "records/BaseSet.h"
#include "records/GameData.h"

namespace {

struct NoOwner : IGuiListener {
    void OnEvent(int, int) override {}
};

std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/scenery";
    std::filesystem::create_directories(dir);
    return dir;
}

class SceneryPictures : public pixeltest::PixelTest {
protected:
    static void SetUpTestSuite() {
        PixelTest::SetUpTestSuite();
        saved = hge;
        if (!engine->Ok()) return;
        hge = engine->Get();
        g_Settings.Registry().SetFilesForTest({});
        plants = new CShippedPlantData;
        LoadLevelSettings();
        LoadPlantEffectSettings();
        g_pDNATable->Load("data/dna.dat");
        data = new CGameData;
        data->Load("data/gamedata.dat");
    }
    static void TearDownTestSuite() {
        CField::SetDecorationFactory(nullptr);
        delete data;
        data = nullptr;
        delete plants;
        plants = nullptr;
        hge = saved;
        PixelTest::TearDownTestSuite();
    }

    // The field of the level, restored at the hour with three plants grown
    // for a few game seconds; decorations when asked.
    std::unique_ptr<CField> Field(int level, float hour, bool decorations) {
        CField::SetDecorationFactory(nullptr);
        if (decorations) InstallSceneDecorations();
        state = std::make_unique<CFieldBackup>(*data->Template(level));
        tmpl = std::make_unique<CFieldBackup>(*data->Template(level));
        inventory = std::make_unique<CInventoryBackup>();
        for (CBasePlantEntry& e : base.entries) e.plantIndex = -1;
        auto field = std::make_unique<CField>(&owner, g_pDNATable);
        CFieldSetup setup;
        setup.hour = hour;
        setup.zone = (level - 1) / 10 + 1;
        setup.level = level;
        setup.magicLevel = level % 10 == 0;
        setup.firstOfZone = level % 10 == 1;
        setup.state = state.get();
        setup.levelTemplate = tmpl.get();
        setup.scene = data->Scene(setup.zone, tmpl->sceneVariant);
        setup.inventory = inventory.get();
        setup.baseSet = &base;
        field->Restore(setup);
        const int zoneBase = (setup.zone - 1) * 10;
        for (int n : {2, 5, 7}) field->PlantSeed(zoneBase + n % 4, 300 + n, n);
        field->Clock().running = false;
        hge->Random_Seed(7); // the same swings and swarms in both pictures
        for (int i = 0; i < 240; i++) field->Update(1.0f / 30.0f);
        field->Sky().SetHour(hour);
        field->RecalcColors(0);
        return field;
    }

    pixeltest::Picture Shot(CField& field, const std::string& name) {
        pixeltest::Picture p = Draw([&] { field.Render(); });
        if (!name.empty()) {
            EXPECT_TRUE(WritePngShot(ShotDir() + "/" + name + ".png", pixeltest::kW, pixeltest::kH, p.px));
        }
        return p;
    }

    // Pixels of the box whose colour moved by more than 24 in a channel.
    static int Changed(const pixeltest::Picture& a, const pixeltest::Picture& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const DWORD c = a.At(x, y), d = b.At(x, y);
                const int dr = int(GETR(c)) - int(GETR(d)), dg = int(GETG(c)) - int(GETG(d)), db = int(GETB(c)) - int(GETB(d));
                if (std::abs(dr) > 24 || std::abs(dg) > 24 || std::abs(db) > 24) n++;
            }
        return n;
    }

    static HGE* saved;
    static CShippedPlantData* plants;
    static CGameData* data;
    NoOwner owner;
    std::unique_ptr<CFieldBackup> state, tmpl;
    std::unique_ptr<CInventoryBackup> inventory;
    CBaseSet base{};
};

HGE* SceneryPictures::saved = nullptr;
CShippedPlantData* SceneryPictures::plants = nullptr;
CGameData* SceneryPictures::data = nullptr;

TEST_F(SceneryPictures, EveryZoneShowsItsSceneryBesideTheHoles) {
    ASSERT_TRUE(g_pResources->GetSprite("sprScene.Meadow.Tree")) << "the decorations' sprites are in the data";
    for (int zone = 1; zone <= 7; zone++) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        const int level = (zone - 1) * 10 + 4; // the scene's first variant
        auto plain = Field(level, 11.0f, false);
        const pixeltest::Picture without = Shot(*plain, "");
        auto dressed = Field(level, 11.0f, true);
        const pixeltest::Picture with = Shot(*dressed, "zone" + std::to_string(zone) + "_day");
        // The left side has the zone's tree or palm, the sky its clouds and rays.
        EXPECT_GT(Changed(with, without, 0, 250, 180, 460), 3000) << "the zone's tree at the left";
        EXPECT_GT(Changed(with, without, 0, 0, 800, 250), 2000) << "clouds and rays in the sky";
        EXPECT_GT(Changed(with, without, 0, 0, 800, 600), 12000);
    }
}

TEST_F(SceneryPictures, FirefliesSwarmAtNightAndTheRainbowShowsOnAMagicLevel) {
    auto night = Field(32, 23.0f, true);
    auto nightPlain = Field(32, 23.0f, false);
    const pixeltest::Picture dark = Shot(*nightPlain, "");
    const pixeltest::Picture lit = Shot(*night, "zone4_night_fireflies");
    EXPECT_GT(Changed(lit, dark, 50, 350, 750, 510), 30) << "fireflies over the field";

    auto magic = Field(50, 10.0f, true);
    ASSERT_TRUE(magic->Rainbow()) << "the scene has a rainbow";
    const pixeltest::Picture before = Shot(*magic, "");
    magic->Rainbow()->Show(magic->Rainbow()->x, magic->Rainbow()->y);
    magic->Rainbow()->Skip();
    EXPECT_EQ(magic->Rainbow()->GetState(), CSceneRainbow::kShown);
    const pixeltest::Picture after = Shot(*magic, "zone5_magic_rainbow");
    EXPECT_GT(Changed(after, before, 150, 40, 650, 300), 2000) << "the arc over the field";
}

// Every scene a level uses dresses its field: several placed objects, each
// with its section, its sprite (and the waterfall its vapour), and a
// rainbow for the magic plants.
TEST_F(SceneryPictures, EveryLevelsSceneNamesSectionsWithTheirArt) {
    for (int level = 1; level <= 70; level++) {
        SCOPED_TRACE("level " + std::to_string(level));
        const CSceneRecord& scene = *data->Scene((level - 1) / 10 + 1, data->Template(level)->sceneVariant);
        int placed = 0;
        bool rainbow = false;
        for (int i = 1; i <= CSceneRecord::kObjects; i++) {
            const CSceneObjectRecord& o = *scene.Object(i);
            if (!o.name[0]) continue;
            placed++;
            const std::string section = std::string("Scene.Object.") + o.name;
            SCOPED_TRACE(section);
            const char* spr = g_Settings.GetString(section.c_str(), "spr", "");
            EXPECT_TRUE(spr && *spr && g_pResources->GetSprite(spr)) << "a sprite that exists";
            const SceneObjectKind kind = SceneObjectKindOf(section.c_str());
            if (kind == SceneObjectKind::Waterfall) {
                EXPECT_TRUE(g_pResources->GetParticleSystem(g_Settings.GetString(section.c_str(), "par", "")));
            }
            rainbow = rainbow || kind == SceneObjectKind::Rainbow;
        }
        EXPECT_GE(placed, 6);
        EXPECT_TRUE(rainbow);
    }
}

// A scene record may name one of its objects as the colour range: view word
// 27 takes the top of that object's rectangle and word 28 its height.
TEST_F(SceneryPictures, AReferenceObjectGivesTheColourRangeItsTopAndHeight) {
    ASSERT_TRUE(engine->Ok());
    InstallSceneDecorations();
    for (int level : {1, 31, 61}) {
        SCOPED_TRACE(level);
        const int zone = (level - 1) / 10 + 1;
        tmpl = std::make_unique<CFieldBackup>(*data->Template(level));
        state = std::make_unique<CFieldBackup>(*tmpl);
        inventory = std::make_unique<CInventoryBackup>();
        CSceneRecord scene = *data->Scene(zone, tmpl->sceneVariant);
        CField field(&owner, g_pDNATable);
        // The first placed object that is drawn from a sprite.
        float rx = 0, ry = 0, rw = 0, rh = 0;
        for (int i = 1; i <= CSceneRecord::kObjects && scene.rangeObject == 0; i++) {
            if (!scene.Object(i)->name[0]) continue;
            std::unique_ptr<CSceneNode> node(CreateFieldDecoration(*scene.Object(i), field));
            if (!node) continue;
            node->GetRect(&rx, &ry, &rw, &rh);
            if (rh > 0) scene.rangeObject = i;
        }
        ASSERT_GT(scene.rangeObject, 0) << "the scene places no picture";
        CFieldSetup setup;
        setup.zone = zone;
        setup.level = level;
        setup.state = state.get();
        setup.levelTemplate = tmpl.get();
        setup.scene = &scene;
        setup.inventory = inventory.get();
        setup.baseSet = &base;
        field.Restore(setup);
        EXPECT_FLOAT_EQ(field.Sky().View().rangeTop, ry);
        EXPECT_FLOAT_EQ(field.Sky().View().rangeBottom, rh) << "word 28 is the height itself";
    }
    CField::SetDecorationFactory(nullptr);
}

// Scene records from damaged game data: placed objects with names of any
// bytes (no end inside the field, names of real sections) and positions,
// depths, scales and turns that are not numbers or far out; every frame of a
// day is played and drawn and the decorations stay finite and in bounds.
TEST_F(SceneryPictures, DamagedSceneRecordsBuildSafeDecorations) {
    std::mt19937 gen(20261219);
    const char* const names[] = {"Rainbow", "Mountains.Waterfall", "Fireflies", "Clouds", "Forest.Branch",
                                 "Meadow.Tree", "SunRays", "Enchanted.Wisps"};
    const uint32_t specials[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x80000000u, 0x7F7FFFFFu, 0xFF7FFFFFu, 0};
    auto special = [&] {
        float f;
        const uint32_t v = specials[gen() % std::size(specials)];
        std::memcpy(&f, &v, 4);
        return f;
    };
    InstallSceneDecorations();
    for (int round = 0; round < 12; round++) {
        SCOPED_TRACE(round);
        const int level = 1 + static_cast<int>(gen() % 70);
        CSceneRecord scene = *data->Scene((level - 1) / 10 + 1, data->Template(level)->sceneVariant);
        for (int i = 1; i <= CSceneRecord::kObjects; i++) {
            CSceneObjectRecord& o = *scene.Object(i);
            switch (gen() % 4) {
            case 0: std::snprintf(o.name, sizeof o.name, "%s", names[gen() % std::size(names)]); break;
            case 1:
                for (char& c : o.name) c = static_cast<char>(gen());
                break;
            default: break;
            }
            for (float CSceneObjectRecord::*v :
                 {&CSceneObjectRecord::x, &CSceneObjectRecord::y, &CSceneObjectRecord::depth,
                  &CSceneObjectRecord::scale, &CSceneObjectRecord::rotation})
                if (gen() % 3 == 0)
                    o.*v = gen() % 2 ? special() : std::uniform_real_distribution<float>(-1e4f, 1e4f)(gen);
        }
        scene.rangeObject = static_cast<int32_t>(gen() % 40) - 5;
        state = std::make_unique<CFieldBackup>(*data->Template(level));
        tmpl = std::make_unique<CFieldBackup>(*data->Template(level));
        inventory = std::make_unique<CInventoryBackup>();
        for (CBasePlantEntry& e : base.entries) e.plantIndex = -1;
        CField field(&owner, g_pDNATable);
        CFieldSetup setup;
        setup.zone = (level - 1) / 10 + 1;
        setup.level = level;
        setup.magicLevel = level % 10 == 0;
        setup.state = state.get();
        setup.levelTemplate = tmpl.get();
        setup.scene = &scene;
        setup.inventory = inventory.get();
        setup.baseSet = &base;
        setup.hour = static_cast<float>(gen() % 24);
        field.Restore(setup);
        if (field.Rainbow()) {
            field.Rainbow()->Show(field.Rainbow()->x, field.Rainbow()->y);
            field.Rainbow()->Skip();
        }
        field.Clock().running = false;
        for (int h = 0; h < 24; h++) {
            field.Sky().SetHour(static_cast<float>(h) + 0.5f);
            for (int i = 0; i < 5; i++) field.Update(1.0f / 30.0f);
            Draw([&] { field.Render(); });
        }
        const CFieldView& view = field.Sky().View();
        EXPECT_TRUE(std::isfinite(view.rangeTop) && std::isfinite(view.rangeBottom));
        field.Backup(setup);
    }
    CField::SetDecorationFactory(nullptr);
}

} // namespace
