// The level, scene and inventory records as bytes: every default lands on its
// offset and every other byte (padding included) is zero; and the slot lists.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "records/FieldBackup.h"
#include "records/SceneRecord.h"
#include "records/SlotList.h"

namespace {

uint32_t F(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

// Expected 32-bit words at byte offsets (little-endian); a byte value may
// also be given as the low byte of a word whose other bytes are zero.
using Words = std::map<size_t, uint32_t>;

// Every byte of the record equals the expected words, zero elsewhere.
template <class T>
void ExpectBytes(const T& record, const Words& words) {
    std::vector<uint8_t> expected(sizeof(T), 0);
    for (const auto& [offset, value] : words) {
        ASSERT_LE(offset + 4, sizeof(T));
        memcpy(&expected[offset], &value, 4);
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    int mismatches = 0;
    for (size_t i = 0; i < sizeof(T) && mismatches < 10; i++) {
        if (bytes[i] != expected[i]) {
            ADD_FAILURE() << "byte " << i << " is " << int(bytes[i]) << ", expected " << int(expected[i]);
            mismatches++;
        }
    }
}

void AddHoleDefaults(Words& w, size_t r) {
    w[r + 8] = F(1.0f);       // scale
    w[r + 24] = 0xFFFFFFFFu;  // seed plant
    w[r + 28] = 0xFFFFFFFFu;  // pollen plant
    w[r + 36] = 1;            // thirst trigger enabled
    w[r + 1348] = 0xFFFFFFFFu; // no plant
    w[r + 1368] = F(1.0f);    // health
}

} // namespace

TEST(RecordLayout, FieldBackupDefaultsAtTheirOffsetsAndZeroElsewhere) {
    CFieldBackup b;
    Words w;
    w[4] = 1;                 // scene variant
    w[24] = F(1.0f);          // growth-time factor
    w[36] = 0xFFFFFFFFu;      // target
    for (int i = 0; i < 11; i++) w[40 + 4 * i] = 0xFFFFFFFFu;
    w[84] = 0;
    w[88] = 1;
    w[92] = 0xFFFFFFFFu;      // value processor: target, ten base plants
    for (int i = 0; i < 10; i++) w[96 + 4 * i] = 0xFFFFFFFFu;
    w[136] = 0;               // mode
    w[144] = 30;              // ideal value
    w[148] = 5;               // increment
    for (int h = 0; h < 10; h++) AddHoleDefaults(w, 156 + 1376 * h);
    w[13916 + 1028] = 1;      // storm list active
    w[14984] = F(5.0f);
    w[14988] = F(5.0f);
    w[14992] = 1;             // epidemic trigger enabled
    w[15012] = F(1.0f);
    w[15020] = 100;
    w[15032 + 1028] = 1;      // drought list active
    w[16072] = F(5.0f);
    w[16076] = F(10.0f);
    w[16080] = F(0.5f);
    w[16084] = 2;
    w[16092] = F(1.0f);
    ExpectBytes(b, w);

    EXPECT_EQ(b.Hole(1), &b.holes[0]);
    EXPECT_EQ(b.Hole(10), &b.holes[9]);
    EXPECT_EQ(b.Hole(0), nullptr);
    EXPECT_EQ(b.Hole(11), nullptr);
    EXPECT_FALSE(b.IsPlayed());
}

TEST(RecordLayout, NamedFieldsSitWhereTheFileHasThem) {
    // Distinct values through the fields, read back at the absolute offsets.
    CFieldBackup b;
    b.runId = 11;
    b.elapsed = 2.5f;
    b.valueParams.seed = 12;
    b.Hole(3)->x = 13.0f;
    b.Hole(10)->plant.health = 0.25f;
    b.Hole(10)->insects.insects[19].values[7] = 14.0f;
    b.stormTimes.times[255] = 15.0f;
    b.bonuses.holeKind[9] = 4;
    b.bonuses.kinds[4].weight = 16;
    b.speedUpCharges = 17;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&b);
    auto word = [&](size_t at) { uint32_t u; memcpy(&u, p + at, 4); return u; };
    EXPECT_EQ(word(0), 11u);
    EXPECT_EQ(word(8), F(2.5f));
    EXPECT_EQ(word(152), 12u);
    EXPECT_EQ(word(156 + 2 * 1376), F(13.0f));
    EXPECT_EQ(word(12540 + 1368), F(0.25f));
    EXPECT_EQ(word(12540 + 56 + 8 + 19 * 64 + 60), F(14.0f));
    EXPECT_EQ(word(13916 + 1020), F(15.0f));
    EXPECT_EQ(word(16096 + 36), 4u);
    EXPECT_EQ(word(16184 + 8), 16u);
    EXPECT_EQ(word(16196), 17u);
}

TEST(RecordLayout, SceneRecordDefaultsAtTheirOffsetsAndZeroElsewhere) {
    CSceneRecord s;
    Words w;
    w[0] = 1;
    w[4] = 1;                 // zone
    w[12 + 72] = 1;           // picture set
    w[12 + 76] = F(400.0f);
    w[12 + 80] = F(600.0f);
    w[12 + 84] = F(300.0f);
    w[12 + 88] = F(1.0f);
    w[12 + 104] = F(1.0f);    // near hole scale
    w[12 + 108] = F(300.0f);
    w[12 + 112] = F(600.0f);
    w[156] = F(1.0f);         // storm tint alpha
    w[160] = F(0.3f);
    w[164] = F(0.5f);
    w[168] = F(0.5f);
    for (int q = 0; q < 10; q++) w[172 + 16 * q + 8] = F(1.0f);
    for (int o = 0; o < 30; o++) w[332 + 60 * o + 52] = F(1.0f);
    ExpectBytes(s, w);

    EXPECT_EQ(s.Object(1), &s.objects[0]);
    EXPECT_EQ(s.Object(30), &s.objects[29]);
    EXPECT_EQ(s.Object(0), nullptr);
    EXPECT_EQ(s.Object(31), nullptr);

    // A name read without a terminator ends inside its field.
    memset(s.objects[4].name, 'x', sizeof s.objects[4].name);
    s.TerminateNames();
    EXPECT_EQ(strlen(s.objects[4].name), 39u);
}

TEST(RecordLayout, InventoryRecordIsEmptySlotsThroughout) {
    auto inv = std::make_unique<CInventoryBackup>();
    Words w;
    for (size_t i = 0; i < sizeof(CInventoryBackup) / 8; i++) w[8 * i] = 0xFFFFFFFFu;
    ExpectBytes(*inv, w);
    inv->bar[3] = {7, 2};
    inv->discoveries[8191] = {9, 1};
    inv->Clear();
    ExpectBytes(*inv, w);
}

// ---- Slot lists

namespace {

std::vector<std::pair<int, int>> Slots(const CSlotList& l) {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < l.Size(); i++) v.emplace_back(l.GetIndex(i), l.GetCount(i));
    return v;
}

using SlotVec = std::vector<std::pair<int, int>>;

} // namespace

TEST(SlotList, AddFindsTheKindAFreeSlotOrDropsTheOldest) {
    struct Case {
        const char* what;
        SlotVec before;
        int index, count;
        bool freeOnly;
        int slot;
        SlotVec after;
    };
    const Case cases[] = {
        {"same kind raises its count", {{4, 2}, {5, 1}, {-1, 0}}, 5, 3, false, 1, {{4, 2}, {5, 4}, {-1, 0}}},
        {"new kind takes the first free slot", {{4, 2}, {-1, 0}, {-1, 0}}, 6, 1, false, 1, {{4, 2}, {6, 1}, {-1, 0}}},
        {"full list drops the first slot", {{1, 3}, {2, 3}, {3, 3}}, 9, 1, false, 2, {{2, 3}, {3, 3}, {9, 1}}},
        {"free only on a full list", {{1, 3}, {2, 3}, {3, 3}}, 2, 1, true, -1, {{1, 3}, {2, 3}, {3, 3}}},
        {"free only skips the slot of the kind", {{2, 3}, {-1, 0}, {-1, 0}}, 2, 1, true, 1, {{2, 3}, {2, 1}, {-1, 0}}},
        {"count 0 adds nothing", {{-1, 0}, {-1, 0}, {-1, 0}}, 2, 0, false, -1, {{-1, 0}, {-1, 0}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        CSlotList l(3);
        for (int i = 0; i < 3; i++) l.SetSlot(i, c.before[i].first, c.before[i].second);
        EXPECT_EQ(l.Add(c.index, c.count, c.freeOnly), c.slot) << c.what;
        EXPECT_EQ(Slots(l), c.after) << c.what;
    }
}

TEST(SlotList, EleventhKindOnAFullBarLosesTheFirstSeeds) {
    CSlotList bar(10);
    for (int k = 0; k < 10; k++) EXPECT_EQ(bar.Add(100 + k, 3), k);
    EXPECT_EQ(bar.FindFree(), -1);
    EXPECT_EQ(bar.Add(200, 1), 9);
    EXPECT_EQ(bar.GetIndex(0), 101);
    EXPECT_EQ(bar.GetIndex(9), 200);
    EXPECT_EQ(bar.GetCount(9), 1);
    EXPECT_EQ(bar.CountOf(100), 0);
    EXPECT_EQ(bar.Total(), 9 * 3 + 1);
}

TEST(SlotList, PlainOperations) {
    CSlotList l(4);
    EXPECT_EQ(l.Size(), 4);
    EXPECT_EQ(Slots(l), (SlotVec{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}));

    l.SetSlot(0, 7, 2);
    l.SetSlot(1, 8, 0);  // count 0: nothing
    l.SetSlot(4, 9, 1);  // out of range: nothing
    l.SetSlot(-1, 9, 1);
    l.SetSlot(2, 7, 5);
    l.SetSlot(3, 3, 4);
    EXPECT_EQ(Slots(l), (SlotVec{{7, 2}, {-1, 0}, {7, 5}, {3, 4}}));
    EXPECT_EQ(l.CountOf(7), 2); // the first slot holding it
    EXPECT_EQ(l.CountOf(8), 0);
    EXPECT_EQ(l.Find(3), 3);
    EXPECT_EQ(l.Find(42), -1);
    EXPECT_EQ(l.FindFree(), 1);
    EXPECT_EQ(l.Total(), 11);
    EXPECT_EQ(l.GetIndex(4), -1);
    EXPECT_EQ(l.GetCount(-1), 0);

    l.RemoveAt(0);
    EXPECT_EQ(Slots(l), (SlotVec{{-1, 0}, {7, 5}, {3, 4}, {-1, 0}}));
    l.RemoveAt(7); // out of range: nothing
    EXPECT_EQ(l.DropFirst(), 3);
    EXPECT_EQ(Slots(l), (SlotVec{{7, 5}, {3, 4}, {-1, 0}, {-1, 0}}));

    CSlotRecord rec[6];
    l.SaveTo(rec, 6);
    EXPECT_EQ(rec[1].plantIndex, 3);
    EXPECT_EQ(rec[1].count, 4);
    EXPECT_EQ(rec[4].plantIndex, -1); // beyond the list: untouched

    l.Clear();
    EXPECT_EQ(l.Total(), 0);
    EXPECT_EQ(l.FindFree(), 0);

    CSlotList none(0);
    EXPECT_EQ(none.Add(1, 1), -1);
    EXPECT_EQ(none.DropFirst(), -1);
}
