// The game-data image: places, the whole-file read, the files it ignores,
// and the shipped "data/gamedata.dat" as the data build writes it: every
// level playable by the rules the field and its effects rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "AppTestUtil.h"
#include "ImageTestUtil.h"
#include "records/GameData.h"

namespace {

// Treats CGameData as one block of bytes whose places are fixed. The first test looks only at a
// new image in memory; the next two write images with WriteBytes into the temporary folder of an
// EngineScope and load them back. The last test loads the file at kShipped instead, after checking
// that it exists and has the right size, and then walks the 70 levels and the 21 scenes. Every
// test that calls Load creates its EngineScope first.
const std::string kShipped = std::string(VG_BIN_DIR) + "/../stage/data/gamedata.dat";

using imagetest::OffsetIn;
using imagetest::WriteBytes;

} // namespace

TEST(GameData, FreshImageAndItsPlaces) {
    auto g = std::make_unique<CGameData>();
    EXPECT_EQ(g->LevelCount(), 0);
    EXPECT_EQ(g->map.zoneCount, 0);
    EXPECT_EQ(g->map.buttonY[69], 0.0f);
    EXPECT_EQ(g->Template(1)->sceneVariant, 1);
    EXPECT_EQ(g->Scene(7, 3)->zone, 1); // the record's default
    EXPECT_EQ(OffsetIn(*g, g->Template(70)), 69u * 16200u);
    // The templates take 70 * 16200 = 1134000 bytes, so the first scene starts right behind them
    // with no gap.
    EXPECT_EQ(OffsetIn(*g, g->Scene(1, 1)), 1134000u);
    EXPECT_EQ(OffsetIn(*g, g->Scene(2, 1)), 1134000u + 3u * 2132u);
    // Each zone has three variants, so scene 7.3 is number (7 - 1) * 3 + (3 - 1) = 20 from zero:
    // 1134000 + 20 * 2132 = 1176640. One more record of 2132 bytes leads to the map at 1178772.
    EXPECT_EQ(OffsetIn(*g, g->Scene(7, 3)), 1176640u);
    EXPECT_EQ(OffsetIn(*g, g->Map()), 1178772u);
    // Levels, zones and variants all count from 1, and a number outside its range gives a null
    // pointer, not a neighbouring record.
    EXPECT_EQ(g->Template(0), nullptr);
    EXPECT_EQ(g->Template(71), nullptr);
    for (auto [z, v] : {std::pair{0, 1}, {8, 1}, {1, 0}, {1, 4}}) EXPECT_EQ(g->Scene(z, v), nullptr) << z << "," << v;
}

TEST(GameData, ReadWholeAndOnlyAtItsExactSize) {
    apptest::EngineScope engine;
    auto made = std::make_unique<CGameData>();
    made->map.levelCount = 70;
    made->Template(70)->timeLimit = 96.0f;
    made->Scene(7, 3)->zone = 7;
    const std::string path = engine.user.File("gamedata.dat");
    WriteBytes(path, made.get(), sizeof *made);

    auto g = std::make_unique<CGameData>();
    ASSERT_TRUE(g->Load(path.c_str()));
    EXPECT_EQ(memcmp(g.get(), made.get(), CGameData::kFileSize), 0);
    EXPECT_EQ(g->LevelCount(), 70);

    auto fresh = std::make_unique<CGameData>();
    // The filler differs from a fresh image, so even a partial copy by a refused load would show
    // in the memcmp.
    std::vector<uint8_t> bytes(CGameData::kFileSize + 1, 0x5A);
    for (size_t size : {CGameData::kFileSize - 1, CGameData::kFileSize + 1, size_t(0)}) {
        WriteBytes(path, bytes.data(), size);
        auto h = std::make_unique<CGameData>();
        EXPECT_FALSE(h->Load(path.c_str())) << size;
        EXPECT_EQ(memcmp(h.get(), fresh.get(), CGameData::kFileSize), 0) << size;
        EXPECT_EQ(h->LevelCount(), 0);
    }
}

TEST(GameData, OutsideValuesStayInBounds) {
    // Level counts beyond the records, and object names without an end.
    apptest::EngineScope engine;
    auto made = std::make_unique<CGameData>();
    made->map.levelCount = 1000;
    // Fills the whole 40-byte name and leaves no room for a terminator; after Load the text is 39
    // characters long, so its last byte has become the end.
    memset(made->Scene(3, 2)->Object(30)->name, 'n', CSceneObjectRecord::kNameSize);
    const std::string path = engine.user.File("gamedata.dat");
    WriteBytes(path, made.get(), sizeof *made);
    auto g = std::make_unique<CGameData>();
    ASSERT_TRUE(g->Load(path.c_str()));
    EXPECT_EQ(g->LevelCount(), 70);
    EXPECT_EQ(strlen(g->Scene(3, 2)->Object(30)->name), 39u);
    // Set in memory after the load, so LevelCount itself has to limit the value when called: 1000
    // gives 70 and -3 gives 0.
    g->map.levelCount = -3;
    EXPECT_EQ(g->LevelCount(), 0);
}

TEST(ShippedGameData, EveryLevelAndSceneIsPlayable) {
    ASSERT_TRUE(std::filesystem::exists(kShipped)) << kShipped;
    ASSERT_EQ(std::filesystem::file_size(kShipped), CGameData::kFileSize);
    apptest::EngineScope engine;
    auto g = std::make_unique<CGameData>();
    ASSERT_TRUE(g->Load(kShipped.c_str()));

    const CMapLayout& m = *g->Map();
    EXPECT_EQ(m.zoneCount, 7);
    EXPECT_EQ(g->LevelCount(), 70);
    std::set<std::pair<float, float>> buttons;
    for (int l = 0; l < 70; l++) {
        EXPECT_TRUE(m.buttonX[l] > 20 && m.buttonX[l] < 780 && m.buttonY[l] > 20 && m.buttonY[l] < 580) << l + 1;
        EXPECT_TRUE(buttons.insert({m.buttonX[l], m.buttonY[l]}).second) << "button of level " << l + 1 << " repeats";
    }

    for (int l = 1; l <= 70; l++) {
        SCOPED_TRACE("level " + std::to_string(l));
        const CFieldBackup& t = *g->Template(l);
        // Ten levels to a zone: level 10 gives 9 / 10 + 1 = 1, level 11 gives 10 / 10 + 1 = 2, and
        // level 70 gives 7.
        const int zone = (l - 1) / 10 + 1;
        EXPECT_EQ(t.runId, 0);
        EXPECT_TRUE(t.sceneVariant >= 1 && t.sceneVariant <= 3);
        EXPECT_EQ(t.elapsed, 0.0f); // fresh
        EXPECT_TRUE(t.timeLimit >= 48.0f && t.timeLimit <= 168.0f) << t.timeLimit;
        EXPECT_GT(t.growthFactor, 0.0f);
        EXPECT_EQ(t.targetPlant, -1);

        const CDNAProcessorParams& p = t.valueParams;
        EXPECT_EQ(p.target, -1);
        // A set counts a plant once however often it is listed; negative entries are skipped. Zone
        // 1 allows plants 0 to 9, zone 7 allows 60 to 69.
        std::set<int> starts;
        for (int b : p.basePlants)
            if (b >= 0) {
                EXPECT_TRUE(b >= 10 * zone - 10 && b <= 10 * zone - 1) << b; // the zone's base plants
                starts.insert(b);
            }
        EXPECT_GE(starts.size(), 2u);
        EXPECT_LE(starts.size(), 10u);
        EXPECT_GE(p.increment, 1);
        EXPECT_GT(p.idealValue, p.increment);

        int holes = 0;
        for (int i = 1; i <= 10; i++) {
            const CHoleBackup& h = *t.Hole(i);
            // Checked before the exists test, so holes that are not in use must be unplanted too.
            EXPECT_EQ(h.plant.plantIndex, -1);
            if (!h.exists) continue;
            holes++;
            EXPECT_TRUE(h.x >= 60 && h.x <= 740 && h.y >= 300 && h.y <= 580) << i;
            EXPECT_EQ(h.thirst.enabled, 1);
            EXPECT_GT(h.thirst.shortest, 0.0f);
            EXPECT_LE(h.thirst.shortest, h.thirst.longest);
            // Looks back at the earlier holes only, so each pair is measured once. Holes at (100,
            // 400) and (130, 440) are hypot(30, 40) = 50 apart and just pass.
            for (int k = 1; k < i; k++) {
                const CHoleBackup& o = *t.Hole(k);
                if (o.exists) {
                    EXPECT_GE(std::hypot(h.x - o.x, h.y - o.y), 50.0f) << i << " and " << k;
                }
            }
            const CSceneRecord& s = *g->Scene(zone, t.sceneVariant);
            // Either scale may be the larger one, so the pair is sorted before the hole's own
            // scale is tested against it.
            const float lo = std::min(s.view.farHoleScale, s.view.nearHoleScale);
            const float hi = std::max(s.view.farHoleScale, s.view.nearHoleScale);
            EXPECT_TRUE(h.scale >= lo && h.scale <= hi) << i;
        }
        EXPECT_GE(holes, 6);

        for (const CTimeListRecord* list : {&t.stormTimes, &t.droughtTimes}) {
            EXPECT_EQ(list->active, 1);
            EXPECT_EQ(list->next, 0u);
            // The check ends at the first entry that is not positive, and up to there the times
            // must rise strictly: 30, 60, 0 passes, while 30, 30 fails.
            for (int i = 1; i < CTimeListRecord::kTimes && list->times[i] > 0; i++) EXPECT_GT(list->times[i], list->times[i - 1]);
        }
        if (l == 1) { // the tutorial's level: no storms or droughts
            EXPECT_EQ(t.stormTimes.times[0], 0.0f);
            EXPECT_EQ(t.droughtTimes.times[0], 0.0f);
        }
        EXPECT_GT(t.storm.durationMin, 0.0f);
        EXPECT_LE(t.storm.durationMin, t.storm.durationMax);
        EXPECT_GT(t.epidemicTrigger.shortest, 0.0f);
        EXPECT_LE(t.epidemicTrigger.shortest, t.epidemicTrigger.longest);
        EXPECT_TRUE(t.epidemic.minHoles >= 0 && t.epidemic.minHoles <= t.epidemic.maxHoles && t.epidemic.maxHoles <= 10);
        EXPECT_TRUE(t.insectCount >= 0 && t.insectCount <= CInsectsBackup::kInsects);
        EXPECT_GT(t.insectSpeed, 0.0f);
        EXPECT_LE(t.umbrellaMin, t.umbrellaMax);
        int weights = 0;
        for (int k : t.bonuses.holeKind) EXPECT_EQ(k, 0);
        // Starts at kind 1, so whatever kind 0 holds is left out of the weight sum.
        for (int k = 1; k < CBonusBlock::kKinds; k++) {
            EXPECT_GE(t.bonuses.kinds[k].duration, 0.0f);
            weights += t.bonuses.kinds[k].weight;
        }
        EXPECT_LE(weights, 100);
        EXPECT_GE(t.speedUpCharges, 0);
    }

    for (int z = 1; z <= 7; z++)
        for (int v = 1; v <= 3; v++) {
            SCOPED_TRACE("scene " + std::to_string(z) + "." + std::to_string(v));
            const CSceneRecord& s = *g->Scene(z, v);
            EXPECT_EQ(s.zone, z);
            EXPECT_EQ(s.rangeObject, 0);
            // Sky and object colours are opaque; a plant colour's alpha is how
            // strongly it tints the plants, so by day it leaves them their own.
            for (int w = 0; w < 12; w++) EXPECT_EQ(s.view.colors[w] >> 24, 0xFFu) << "word " << w;
            for (int w = 12; w < 18; w++) EXPECT_LT(s.view.colors[w] >> 24, 0xFFu) << "word " << w;
            // The top byte is the alpha: 0x40 is 64 of 255, about a quarter of full strength.
            EXPECT_LE(s.view.Color(CFieldView::kNearPlant, 2) >> 24, 0x40u);
            EXPECT_GT(s.view.pictureSet, 0);
            EXPECT_GT(s.view.skyHeight, 0.0f);
            EXPECT_GT(s.view.starHeight, 0.0f);
            EXPECT_NE(s.view.farHoleScale, s.view.nearHoleScale);
            EXPECT_LT(s.view.rangeTop, s.view.rangeBottom);
            EXPECT_LT(s.view.rainTop, s.view.rainBottom);
            EXPECT_GT(s.view.splashScaleTop, 0.0f);
            EXPECT_GT(s.view.splashScaleBottom, 0.0f);
            int named = 0;
            for (const CSceneObjectRecord& o : s.objects)
                if (o.name[0]) {
                    named++;
                    // strnlen returns the full field size when it finds no terminator, so a
                    // smaller result means the name ends inside its field.
                    EXPECT_LT(strnlen(o.name, sizeof o.name), sizeof o.name);
                }
            EXPECT_GT(named, 0);
        }
}
