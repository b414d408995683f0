// The plant library: the program's one array of up to 8192 plant records,
// addressed by index and searched by gene hash. It is loaded from the shipped
// "data/dna.dat" or the player's own "dna.dat" (headerless files of 560-byte
// records), grows when a cross breeds a new plant or the designer saves a
// design, and is written back whole to the player's "dna.dat". Every stored
// record carries the gene hash of its genes and the name made from that hash.
//
// The entry function creates the one instance and keeps it for the whole run;
// the library owns its records and its name generator.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/GameConstants.h"
#include "plants/PlantNameGenerator.h"
#include "records/DNARecord.h"

// What the designer's random cross is asked for. Only the parents, the zone
// and the time are read; the other fields are carried along.
struct CCrossRequest {
    int32_t parentA = -1;
    int32_t parentB = -1;
    int32_t zone = -1;
    int32_t reserved = 0;
    int64_t discoveryTime = 0;
    int32_t extra0 = -1;
    int32_t extra1 = 0;
    float extra2 = 1.0f;
    float extra3 = 0.8f;
};

class CDNATable {
public:
    static constexpr int kMaxRecords = kLibrarySize;
    static constexpr uint32_t kHashMix = 0xD202EF8Du;

    // Builds the CRC table and loads the name generator through the lookup
    // (the texts of the string table "strNames"; none: names stay empty).
    explicit CDNATable(const CPlantNameGenerator::Lookup& names = {});
    ~CDNATable();
    CDNATable(const CDNATable&) = delete;
    CDNATable& operator=(const CDNATable&) = delete;

    // The gene hash of a gene block (the first 412 bytes of a record).
    uint32_t Hash(const CGeneBlock& genes) const;
    uint32_t Hash(const CDNARecord& record) const { return Hash(record.genes); }

    // Lowest index whose stored hash equals hash; -1 when none or hash is 0.
    int FindByHash(uint32_t hash) const;
    // The slot's record; null for an empty slot or an index outside 0..8191.
    CDNARecord* Get(int index) const;
    CDNARecord* GetRecord(int index) const { return Get(index); }

    // Stores a copy of the record at index, with its hash and generated name;
    // the index, or -1 for an index outside 0..8191.
    int Set(const CDNARecord& record, int index);
    // Stores count records from start (max index + 1 when start is negative);
    // the index of the last record appended, or -1 when not all of them could
    // be stored (a full library): never another plant's index.
    int Append(const CDNARecord* records, int count, int start = -1);
    // Frees every record; the library is empty.
    void Clear();

    // Loads a plant file through the engine into the slots from start on; false
    // (nothing stored) when the file is missing or shorter than one record.
    bool LoadFile(const char* path, int start);
    // Clear, then LoadFile(path, 0); false for a null path.
    bool Load(const char* path);
    // A player's plant file, read from disk only (never from the game's
    // packs): Clear, then its records from slot 0. False (library empty)
    // when the file is missing or shorter than one record; readError is then
    // why it could not be read (0 when it was read, ENOENT when missing).
    bool LoadPlayerFile(const char* path, int* readError = nullptr);
    // Writes the records of slots first..last (up to the first empty slot) to
    // the file, through a temporary file and a rename; 0 on success.
    int SaveRange(const char* path, int first, int last);
    int Save(const char* path) { return SaveRange(path, 0, m_nMaxIndex); }
    // The bytes SaveRange(first, last) writes (Bytes() those of Save).
    std::vector<uint8_t> Bytes(int first, int last) const;
    std::vector<uint8_t> Bytes() const { return Bytes(0, m_nMaxIndex); }

    // Indices of the records with a discovery time above 0, ascending.
    std::vector<int> GetDiscovered() const;

    // The designer's random cross of the request's two plants into child;
    // false when either plant is missing.
    bool Cross(const CCrossRequest& request, CDNARecord* child);

    int GetMaxIndex() const { return m_nMaxIndex; }
    int GetCount() const { return m_nMaxIndex + 1; }
    bool IsFull() const { return m_nMaxIndex >= kMaxRecords - 1; }
    CPlantNameGenerator& GetNameGenerator() { return *m_pNames; }

private:
    // The whole records of a plant file's bytes, stored from start on.
    void StoreFileRecords(const void* data, size_t size, int start);

    int m_nMaxIndex = -1;
    std::array<std::unique_ptr<CDNARecord>, kMaxRecords> m_Slots;
    std::unique_ptr<CPlantNameGenerator> m_pNames;
    uint32_t m_Crc[256];
};
