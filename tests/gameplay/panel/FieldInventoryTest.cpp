// The seed inventory against a small plant library, and the field's drawing
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "FakeEngine.h"
#include "gameplay/field/FieldDrawOrder.h"
#include "gameplay/panel/SeedInventory.h"
#include "plants/DNATable.h"
#include "scene/SceneNode.h"

TEST(SeedInventory, RestoreFreshLevelAndStamp) {
    CFakeEngineScope scope;
    CDNATable lib;
    CDNARecord r;
    for (int i = 0; i < 4; i++) {
        r.genes.SetFloat(0, static_cast<float>(i) + 0.5f);
        lib.Set(r, i);
    }
    lib.Get(1)->discoveryTime = 100;
    lib.Get(2)->zone = -1;

    CInventoryBackup rec;
    rec.bar[0] = {1, 4};
    rec.bar[1] = {2, 0};   // no seeds: stays empty
    rec.bar[2] = {77, 5};  // no such plant: dropped
    rec.discoveries[0] = {3, 9};
    rec.discoveries[1] = {-1, 4};
    CSeedInventory inv;
    inv.Restore(rec, &lib);
    EXPECT_EQ(inv.Bar().GetCount(0), 4);
    EXPECT_EQ(inv.Bar().GetIndex(1), -1);
    EXPECT_EQ(inv.Bar().GetIndex(2), -1);
    EXPECT_EQ(inv.Discoveries().GetCount(0), 1) << "a stored count is taken as 1";
    EXPECT_EQ(inv.Discoveries().GetIndex(1), -1);

    inv.FreshLevel({0, 1, 2}, 5, &lib);
    EXPECT_EQ(inv.Bar().CountOf(0), 3);
    EXPECT_EQ(inv.Bar().CountOf(2), 3);
    EXPECT_EQ(inv.Discoveries().Find(1), -1) << "already discovered";
    EXPECT_GE(inv.Discoveries().Find(0), 0);
    EXPECT_EQ(lib.Get(2)->zone, 5);

    inv.StampDiscoveries(&lib);
    EXPECT_GT(lib.Get(0)->discoveryTime, 0);
    EXPECT_EQ(lib.Get(1)->discoveryTime, 100);

    // The last seed of slot 0 taken and planted (the seed buttons leave the
    // plant in the slot): saved as an empty slot, so that loading and saving
    // again gives the same record.
    inv.Bar().Record(0)->count = 0;
    auto out = std::make_unique<CInventoryBackup>();
    inv.Backup(out.get());
    EXPECT_EQ(out->bar[0].plantIndex, -1);
    EXPECT_EQ(out->bar[0].count, 0);
    EXPECT_EQ(out->bar[1].count, 3);
    CSeedInventory again;
    again.Restore(*out, &lib);
    auto second = std::make_unique<CInventoryBackup>();
    again.Backup(second.get());
    EXPECT_EQ(memcmp(out.get(), second.get(), sizeof(CInventoryBackup)), 0);
}

// Depths that lie within 0.0001 of each other in a chain used to compare in
// a circle; the order must be strict and the sort must keep every node.
TEST(FieldDrawOrder, StrictOrderOverCloseDepths) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> near(0, 2e-4f), ys(0, 600);
    std::vector<CSceneNode> nodes(300);
    for (size_t i = 0; i < nodes.size(); i++) {
        nodes[i].depth = static_cast<float>(i % 4) * 0.5f + near(gen);
        nodes[i].y = ys(gen);
    }
    std::vector<CSceneNode*> list;
    for (CSceneNode& n : nodes) list.push_back(&n);
    for (CSceneNode* a : list) {
        EXPECT_FALSE(DrawsBefore(a, a));
        for (CSceneNode* b : list) {
            if (DrawsBefore(a, b)) {
                EXPECT_FALSE(DrawsBefore(b, a));
            }
        }
    }
    SortDrawList(list);
    ASSERT_EQ(list.size(), nodes.size());
    for (size_t i = 1; i < list.size(); i++) EXPECT_FALSE(DrawsBefore(list[i], list[i - 1]));

    CSceneNode shadow, storm, hole;
    shadow.depth = 6;
    storm.depth = 1.01f;
    hole.depth = 0.5f;
    std::vector<CSceneNode*> field = {&storm, &hole, &shadow};
    SortDrawList(field);
    EXPECT_EQ(field[0], &shadow);
    EXPECT_EQ(field[1], &storm);
    EXPECT_EQ(field[2], &hole);
}
