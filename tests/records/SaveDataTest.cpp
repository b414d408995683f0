// The save image: its fresh contents at their byte offsets, the accessors'
// places, the whole-file round trip and the files it must ignore.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "AppTestUtil.h"
#include "ImageTestUtil.h"
#include "records/SaveData.h"

namespace {

// Pins the save image to fixed byte offsets and follows it through Save and Load. At copies a
// value out of the raw image with memcpy, so a read does not depend on the alignment of its
// offset; the fresh-image test checks the layout with it, and OffsetIn shows that the accessors
// point at the same places. The file tests work in the temporary folder of an EngineScope: a save
// must load back identical, while a refused file must leave the image untouched. The last test
// needs no image and checks the level marks inside the progress block.
template <class T>
T At(const void* image, size_t offset) {
    T v;
    memcpy(&v, static_cast<const uint8_t*>(image) + offset, sizeof v);
    return v;
}

using imagetest::OffsetIn;
using imagetest::WriteBytes;

} // namespace

TEST(SaveData, FreshImageHoldsTheFreshValuesAtTheirOffsets) {
    auto image = std::make_unique<CSaveData>();
    const CSaveData* p = image.get();
    EXPECT_EQ(At<int32_t>(p, 0), 0);                     // seed
    EXPECT_EQ(At<float>(p, 4), 0.0f);                    // hour
    EXPECT_EQ(At<uint8_t>(p, 4 + 24), 1);                // show tutorial
    // Offsets in this loop are relative to the progress block, which starts at byte 4, right
    // behind the seed.
    for (size_t i = 25; i < 140; i++) EXPECT_EQ(At<uint8_t>(p, 4 + i), 0) << i;
    for (size_t i = 140; i < 144; i++) EXPECT_EQ(At<uint8_t>(p, 4 + i), 1) << i; // the four locks
    // The two inventories lie back to back: 148 + 65616 = 65764, and the story levels follow at
    // 65764 + 65616 = 131380. A slot is 8 bytes, index then count, so the last one starts 8 bytes
    // before the end.
    for (size_t inv : {size_t(148), size_t(65764)}) {
        EXPECT_EQ(At<int32_t>(p, inv), -1);
        EXPECT_EQ(At<int32_t>(p, inv + 4), 0);
        EXPECT_EQ(At<int32_t>(p, inv + 65616 - 8), -1); // last discovery slot
    }
    EXPECT_EQ(At<int32_t>(p, 131380 + 4), 1);              // story level 1: scene variant
    EXPECT_EQ(At<int32_t>(p, 1265380 + 69 * 16200 + 16084), 2); // free level 70: insect count
    for (int e = 0; e < 70; e++) {
        EXPECT_EQ(At<int32_t>(p, 2399380 + 8 * e), -1);
        // The mask keeps the three low bytes, on a little-endian machine the first three in
        // memory; the fourth is not compared.
        EXPECT_EQ(At<uint32_t>(p, 2399380 + 8 * e + 4) & 0xFFFFFFu, 0u);
    }
    // Each of the 7 blocks of 300 bytes holds three 10 by 10 tables with ones on the diagonal
    // only: entry 3,3 is at 33 and is 1, entry 3,4 is at 34 and is 0.
    for (int b = 0; b < 7; b++)
        for (int m = 0; m < 3; m++)
            for (int i = 0; i < 10; i++)
                for (int j = 0; j < 10; j++)
                    ASSERT_EQ(At<uint8_t>(p, 2399940 + 300 * b + 100 * m + 10 * i + j), i == j ? 1 : 0);
    EXPECT_EQ(At<int32_t>(p, 2402040 + 480), -1);        // work plant: a default record (no zone)
    EXPECT_EQ(At<int64_t>(p, 2402040 + 488), 0);
    EXPECT_EQ(At<int32_t>(p, 2402600), -1);              // preview seed
}

TEST(SaveData, AccessorsPointAtTheImagePlaces) {
    auto image = std::make_unique<CSaveData>();
    CSaveData& s = *image;
    EXPECT_EQ(OffsetIn(s, s.StoryLevel(1)), 131380u);
    // The last byte of story level 70, one before the free levels begin at 1265380, so the two
    // arrays touch without a gap.
    EXPECT_EQ(OffsetIn(s, s.StoryLevel(70)) + sizeof(CFieldBackup) - 1, 1265379u);
    EXPECT_EQ(OffsetIn(s, s.FreeLevel(1)), 1265380u);
    EXPECT_EQ(OffsetIn(s, s.Level(70, true)), 1265380u + 69u * 16200u);
    EXPECT_EQ(OffsetIn(s, s.Inventory(false)), 148u);
    EXPECT_EQ(OffsetIn(s, s.Inventory(true)), 65764u);
    EXPECT_EQ(OffsetIn(s, s.BaseSet(7)), 2399380u + 6u * 80u);
    EXPECT_EQ(OffsetIn(s, &s.Designer()->previewSeed), 2402600u);
    for (int bad : {0, -1, 71}) {
        EXPECT_EQ(s.StoryLevel(bad), nullptr);
        EXPECT_EQ(s.FreeLevel(bad), nullptr);
    }
    EXPECT_EQ(s.BaseSet(0), nullptr);
    EXPECT_EQ(s.BaseSet(8), nullptr);
}

TEST(SaveData, WrittenAndReadBackByteForByte) {
    apptest::EngineScope engine;
    const std::string path = engine.user.File("save.dat");

    // A fresh image comes back identical, reserved blocks included.
    auto fresh = std::make_unique<CSaveData>();
    ASSERT_TRUE(fresh->Save(path.c_str()));
    EXPECT_EQ(std::filesystem::file_size(path), CSaveData::kFileSize);
    auto back = std::make_unique<CSaveData>();
    // Makes the target differ from the file, so the comparison passes only if Load really
    // overwrites it.
    back->seed = 99;
    ASSERT_TRUE(back->Load(path.c_str()));
    EXPECT_EQ(memcmp(fresh.get(), back.get(), CSaveData::kFileSize), 0);

    // And so does one with values everywhere, written over the old file.
    auto played = std::make_unique<CSaveData>();
    played->seed = 4242;
    played->progress.highestLevel = 33;
    played->FreeLevel(1)->runId = 7;
    played->StoryLevel(70)->speedUpCharges = 3;
    played->Inventory(true)->discoveries[8191] = {12, 1};
    played->BaseSet(7)->entries[9].plantIndex = 69;
    played->reservedBlocks[6][299] = 5;
    played->Designer()->record.discoveryTime = 1;
    played->Designer()->previewSeed = 1234;
    played->alignment[3] = 0; // readers never look at it
    ASSERT_TRUE(played->Save(path.c_str()));
    auto again = std::make_unique<CSaveData>();
    ASSERT_TRUE(again->Load(path.c_str()));
    EXPECT_EQ(memcmp(played.get(), again.get(), CSaveData::kFileSize), 0);

    // Through a temporary file: nothing but the save is left in the folder.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(engine.user.Path()))
        if (e.path().filename() != "test.log") files++;
    EXPECT_EQ(files, 1);
}

TEST(SaveData, FilesOfAnyOtherSizeLeaveTheImageAsItWas) {
    apptest::EngineScope engine;
    auto image = std::make_unique<CSaveData>();
    image->progress.score = 555;
    image->StoryLevel(3)->elapsed = 2.0f;
    std::vector<uint8_t> bytes(CSaveData::kFileSize + 1, 0xAB);
    // A copy taken before the loop: the image is reused for all the loads, so a change made by a
    // refused one shows against it.
    auto before = std::make_unique<CSaveData>(*image);
    for (size_t size : {CSaveData::kFileSize - 1, CSaveData::kFileSize + 1, size_t(0), size_t(144)}) {
        const std::string path = engine.user.File("save" + std::to_string(size) + ".dat");
        WriteBytes(path, bytes.data(), size);
        EXPECT_FALSE(image->Load(path.c_str())) << size;
        EXPECT_EQ(memcmp(image.get(), before.get(), CSaveData::kFileSize), 0) << size;
        // Moved aside before any save can replace it, under a name that says why.
        EXPECT_FALSE(std::filesystem::exists(path)) << size;
        EXPECT_EQ(std::filesystem::file_size(path + ".wrong-size"), size) << size;
    }
    // A second one never replaces the first.
    const std::string again = engine.user.File("save0.dat");
    // save0.dat.wrong-size already exists from the empty file in the loop, so this 7-byte file has
    // to get the suffix .wrong-size-2 and the old one keeps its 0 bytes.
    WriteBytes(again, bytes.data(), 7);
    EXPECT_FALSE(image->Load(again.c_str()));
    EXPECT_EQ(std::filesystem::file_size(again + ".wrong-size"), 0u);
    EXPECT_EQ(std::filesystem::file_size(again + ".wrong-size-2"), 7u);
    EXPECT_NE(engine.Log().find("save0.dat.wrong-size-2"), std::string::npos) << engine.Log();
    EXPECT_FALSE(image->Load(engine.user.File("missing.dat").c_str()));
    EXPECT_FALSE(image->Load(nullptr));
    EXPECT_EQ(memcmp(image.get(), before.get(), CSaveData::kFileSize), 0);
}

TEST(SaveData, ASaveThatCannotBeWrittenReportsItAndKeepsTheOldFile) {
    apptest::EngineScope engine;
    auto image = std::make_unique<CSaveData>();
    EXPECT_FALSE(image->Save(engine.user.File("no/such/folder/save.dat").c_str()));

    // A folder where the file should be: the write fails, the folder stays.
    const std::string blocked = engine.user.File("blocked.dat");
    // The sub-folder gives the folder contents, so neither renaming a file over it nor a plain
    // remove can replace it.
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(image->Save(blocked.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
}

TEST(SaveData, TheWorkPlantsNameEndsInsideItsField) {
    apptest::EngineScope engine;
    auto image = std::make_unique<CSaveData>();
    // All kNameSize bytes are filled, leaving no terminator; after the round trip the name must be
    // one character shorter.
    memset(image->Designer()->record.name, 'A', CDNARecord::kNameSize);
    const std::string path = engine.user.File("save.dat");
    ASSERT_TRUE(image->Save(path.c_str()));
    auto back = std::make_unique<CSaveData>();
    ASSERT_TRUE(back->Load(path.c_str()));
    EXPECT_EQ(strlen(back->Designer()->record.name), size_t(CDNARecord::kNameSize - 1));
}

TEST(PlayerProgress, TutorialMarksKeepToTheirBytes) {
    CPlayerProgress p;
    p.zoneRevealShown = 1;
    p.newLevelShown = 1;
    p.tutorialShown[0] = 1;
    // Each level stores its own number, so two levels sharing a byte would show when read back.
    for (int l = 1; l <= 70; l++) p.SetLevelMark(l, static_cast<uint8_t>(l));
    for (int l = 1; l <= 70; l++) EXPECT_EQ(p.GetLevelMark(l), l);
    // Level l at offset 65 + l; level 70 must not land on the zone-reveal flag.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&p);
    // Level 1 is at 66 and level 69 at 134; the same formula would put level 70 at 135, just past
    // the range that ClearTutorialMarks empties.
    EXPECT_EQ(b[65 + 1], 1);
    EXPECT_EQ(b[65 + 69], 69);
    EXPECT_EQ(p.zoneRevealShown, 1);
    // Levels outside 1..70 are ignored when set and read as 0.
    p.SetLevelMark(0, 9);
    p.SetLevelMark(71, 9);
    EXPECT_EQ(p.GetLevelMark(0), 0);
    EXPECT_EQ(p.GetLevelMark(71), 0);

    p.ClearTutorialMarks(); // offsets 25..134 only
    for (int i = 25; i < 135; i++) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(p.showTutorial, 1);
    EXPECT_EQ(p.zoneRevealShown, 1);
    EXPECT_EQ(p.newLevelShown, 1);
}
