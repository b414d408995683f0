// The plant record: the one description of a plant species, 560 bytes that
// are the same in memory, in the plant library, in every plant file
// ("data/dna.dat", the player's "dna.dat") and in the save image's copy of the
// designer's work plant. Records are plain data, copied whole with a byte copy.
//
// CGeneBlock holds the 103 four-byte genes that shape and colour a plant. Most
// words are floats; words 3, 42, 67, 68 and 69 are signed integers and word 70
// is a one-byte flag in the low byte of its word. The words are kept as raw
// 32-bit patterns so copies, hashing and crossing stay bit-exact; the typed
// accessors read and write them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/GameConstants.h"

static_assert(std::endian::native == std::endian::little, "plant files are little-endian memory images");

class CGeneBlock {
public:
    static constexpr int kWords = 103;
    static constexpr int kBytes = kWords * 4;

    // Word numbers with a meaning of their own in the code (a colour takes
    // three or four words from its first).
    enum : int {
        kTrunkSprite = 3,        // int: trunk sprite set (part sprite list)
        kTrunkColor = 4,         // 3 x float: trunk and limb colour at depth 0 (HSV)
        kTrunkColorShift = 8,    // 3 x float: its change per depth
        kRootWidth = 18,         // float: width scale of the root segment
        kTrunkLength = 19,       // float: trunk segment length factor at depth 0
        kTrunkJitter = 24,       // float: trunk direction jitter at depth 0
        kSubLimbsMin = 26,       // float: least sub-limbs per limb segment at depth 0
        kLimbWidth = 30,         // float: width of a limb leaving the trunk at depth 0
        kLimbLength = 34,        // float: limb segment length factor at depth 0
        kLimbBend = 37,          // float: limb bend per segment at depth 0
        kLimbAngle = 38,         // float: angle of a limb leaving the trunk
        kLimbJitter = 39,        // float: limb direction jitter at depth 0
        kLeafSprite = 42,        // int: sprite in "leaves"
        kLeafColor = 43,         // 3 x float: leaf colour at depth 0 (HSV)
        kLeafColorShift = 47,    // 3 x float: its change per depth
        kLeafColorJitter = 51,   // 3 x float: leaf colour jitter
        kLeafDensity = 55,       // float: leaves per thin limb segment
        kLeafWidthLimit = 57,    // float: only limb segments thinner than this carry leaves
        kLeafSize = 58,          // float: leaf size at depth 0
        kLeafSizeJitter = 59,    // float: leaf size jitter
        kLeafSizeShift = 60,     // float: leaf size change per depth
        kLeafShape = 61,         // float: square of leaf length over leaf width
        kLeafAngle = 64,         // float: leaf angle at depth 0
        kLeafAngleJitter = 65,   // float: leaf angle jitter
        kPetalSprite = 67,       // int: sprite in "flowers"
        kCenterSprite = 68,      // int: sprite in "flowers_center"
        kPetalCount = 69,        // int: number of petals
        kSinglePetal = 70,       // byte: single-petal flag
        kPetalOuterColor = 71,   // 3 x float: petal colour at its tip (HSV)
        kPetalInnerColor = 75,   // 4 x float: petal colour at its base (HSV, opacity)
        kFlowerColorJitter = 79, // 4 x float: flower colour jitter
        kCenterColor = 83,       // 3 x float: flower centre colour (HSV)
        kFlowerDensity = 91,     // float: flowers per thin limb segment at depth 0
        kFlowerWidthLimit = 93,  // float: only limb segments thinner than this carry flowers
        kFlowerSize = 94,        // float: flower size at depth 0
        kFlowerSizeShift = 95,   // float: flower size change per depth
        kFlowerSizeJitter = 96,  // float: flower size jitter
        kCenterSize = 97,        // float: flower centre size factor
        kPetalShape = 101,       // float: square of petal width over petal length
        kGrowthSpeed = 102,      // float: factor on the growth rates
    };

    // The default genes.
    CGeneBlock();

    float GetFloat(int word) const { return std::bit_cast<float>(words[word]); }
    void SetFloat(int word, float v) { words[word] = std::bit_cast<uint32_t>(v); }
    int32_t GetInt(int word) const { return static_cast<int32_t>(words[word]); }
    void SetInt(int word, int32_t v) { words[word] = static_cast<uint32_t>(v); }
    uint8_t GetByte(int word) const { return static_cast<uint8_t>(words[word] & 0xFFu); }
    void SetByte(int word, uint8_t v) { words[word] = v; } // the other three bytes 0
    uint32_t GetRaw(int word) const { return words[word]; }
    void SetRaw(int word, uint32_t v) { words[word] = v; }

    // Which words are not floats (ints 3, 42, 67, 68, 69; the byte 70).
    static bool IsIntWord(int word);
    static bool IsByteWord(int word) { return word == kSinglePetal; }

    // The designer's even cross: seeds the engine's generator with 1 and fills a
    // default block word range by word range from this (the parent with the
    // smaller gene hash) or other; the result replaces this.
    void CrossEven(const CGeneBlock& other);

    bool operator==(const CGeneBlock& o) const { return std::memcmp(words, o.words, sizeof words) == 0; }

    uint32_t words[kWords];
};

static_assert(sizeof(CGeneBlock) == 412, "gene block is 412 bytes");

class CDNARecord {
public:
    static constexpr int kNameSize = 60;

    // Default genes, or a copy of the given block; everything else as a fresh
    // record: parents, zone and cluster ids -1, the rest 0.
    explicit CDNARecord(const CGeneBlock* genes = nullptr);

    bool IsDiscovered() const { return discoveryTime > 0; }
    bool IsArtificial() const { return zone == -1; }

    CGeneBlock genes;                 // 0
    char name[kNameSize];             // 412: zero-terminated, zero-filled after the terminator
    int32_t parentA;                  // 472: library index of the first parent; -1 none
    int32_t parentB;                  // 476
    int32_t zone;                     // 480: 1..7; -1 none (artificial)
    uint32_t reserved484;             // 484
    int64_t discoveryTime;            // 488: seconds since 1970 UTC; 0 not discovered
    uint32_t reserved496;             // 496
    int32_t magicZone;                // 500: 0 ordinary, else the number of its magic
    uint32_t hash;                    // 504: gene hash; 0 not computed
    uint32_t reserved508[3];          // 508
    int32_t clusterIds[3];            // 520: per cluster group, 0..9; -1 none
    uint32_t likes[2];                // 532: gene hashes; 0 none
    uint32_t dislikes[2];             // 540
    int32_t reserved548;              // 548
    int32_t value;                    // 552: stars; -1 unknown in the current level
    uint32_t reserved556;             // 556
};

static_assert(sizeof(CDNARecord) == 560, "plant record is 560 bytes");
static_assert(sizeof(CDNARecord) == kPlantRecordSize);
static_assert(offsetof(CDNARecord, genes) == 0);
static_assert(offsetof(CDNARecord, name) == 412);
static_assert(offsetof(CDNARecord, parentA) == 472);
static_assert(offsetof(CDNARecord, parentB) == 476);
static_assert(offsetof(CDNARecord, zone) == 480);
static_assert(offsetof(CDNARecord, reserved484) == 484);
static_assert(offsetof(CDNARecord, discoveryTime) == 488);
static_assert(offsetof(CDNARecord, reserved496) == 496);
static_assert(offsetof(CDNARecord, magicZone) == 500);
static_assert(offsetof(CDNARecord, hash) == 504);
static_assert(offsetof(CDNARecord, reserved508) == 508);
static_assert(offsetof(CDNARecord, clusterIds) == 520);
static_assert(offsetof(CDNARecord, likes) == 532);
static_assert(offsetof(CDNARecord, dislikes) == 540);
static_assert(offsetof(CDNARecord, reserved548) == 548);
static_assert(offsetof(CDNARecord, value) == 552);
static_assert(offsetof(CDNARecord, reserved556) == 556);
