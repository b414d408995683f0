/*
 * Stores plant records in numbered slots, identifies them by a hash of their genes and moves them
 * between memory and files. Records enter through Set, where Append and both loaders end, and it
 * derives hash and name anew from the genes. m_nMaxIndex is the highest slot used since the last
 * Clear and bounds the scans, though slots below it may be empty. Files are plain runs of records,
 * taken in by StoreFileRecords and produced by Bytes. Pointers from Get refer to the slots
 * themselves and dangle after Clear.
 */
#include "plants/DNATable.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "app/FileUtil.h"
#include "app/Globals.h"
#include "app/Utils.h"

CDNATable::CDNATable(const CPlantNameGenerator::Lookup& names)
    : m_pNames(std::make_unique<CPlantNameGenerator>())
{
    // Builds the table of the reflected CRC-32, one entry per byte value. For n = 128, seven
    // shifts leave 1 and the eighth step gives 0xEDB88320 itself.
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        m_Crc[n] = c;
    }
    m_pNames->Load(names);
}

CDNATable::~CDNATable() = default;

uint32_t CDNATable::Hash(const CGeneBlock& genes) const
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&genes);
    uint32_t h = 0;
    for (int i = 0; i < CGeneBlock::kBytes; ++i) {
        h = (h >> 8) ^ m_Crc[(bytes[i] ^ h) & 0xFFu];
        // Applied after each byte, not once at the end; the hashes, and the names looked up from
        // them, depend on this step.
        h ^= kHashMix;
    }
    return h;
}

// Hash 0 stands for one not yet computed, so it matches no record. With duplicates the lowest slot
// wins.
int CDNATable::FindByHash(uint32_t hash) const
{
    if (hash == 0)
        return -1;
    for (int i = 0; i <= m_nMaxIndex; ++i) {
        if (m_Slots[i] && m_Slots[i]->hash == hash)
            return i;
    }
    return -1;
}

CDNARecord* CDNATable::Get(int index) const
{
    // As unsigned, -1 becomes 4294967295, so one comparison refuses both negative and too large
    // indices.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kMaxRecords))
        return nullptr;
    return m_Slots[index].get();
}

int CDNATable::Set(const CDNARecord& record, int index)
{
    if (static_cast<uint32_t>(index) > static_cast<uint32_t>(kMaxRecords - 1))
        return -1;
    if (index > m_nMaxIndex)
        m_nMaxIndex = index;
    auto& slot = m_Slots[index];
    if (!slot)
        slot = std::make_unique<CDNARecord>();
    CDNARecord* stored = slot.get();
    // The caller may pass a slot's own record to refresh its hash and name; memcpy must not be
    // given overlapping blocks.
    if (stored != &record)
        std::memcpy(static_cast<void*>(stored), &record, sizeof(CDNARecord));
    stored->hash = Hash(stored->genes);

    // The name field is zero-filled after the name, whatever the record held.
    const char* name = m_pNames->GetName(stored->hash);
    std::memset(stored->name, 0, sizeof stored->name);
    size_t n = std::strlen(name);
    if (n > sizeof stored->name - 1)
        n = sizeof stored->name - 1;
    std::memcpy(stored->name, name, n);
    return index;
}

int CDNATable::Append(const CDNARecord* records, int count, int start)
{
    if (start < 0)
        start = m_nMaxIndex + 1;
    bool all = true;
    for (int i = 0; i < count; ++i) {
        // A refused record does not stop the loop: those that fit stay stored although the answer
        // is then -1.
        if (Set(records[i], start + i) < 0)
            all = false;
    }
    if (!all)
        return -1;
    // This is the highest index in use, which is the last appended record only when the range ends
    // the table. MakeTarget relies on that with its single append.
    return m_nMaxIndex;
}

void CDNATable::Clear()
{
    for (int i = 0; i <= m_nMaxIndex; ++i)
        m_Slots[i].reset();
    m_nMaxIndex = -1;
}

void CDNATable::StoreFileRecords(const void* data, size_t size, int start)
{
    // The division drops a cut tail: data for two and a half records gives 2.
    const size_t count = size / sizeof(CDNARecord);
    // The block need not be aligned for a record: copy each one out.
    const auto* bytes = static_cast<const uint8_t*>(data);
    CDNARecord record;
    for (size_t i = 0; i < count; ++i) {
        const int64_t index = static_cast<int64_t>(start) + static_cast<int64_t>(i);
        if (index > kMaxRecords - 1)
            break; // refused by Set anyway
        std::memcpy(static_cast<void*>(&record), bytes + i * sizeof(CDNARecord), sizeof(CDNARecord));
        Set(record, static_cast<int>(index));
    }
}

bool CDNATable::LoadFile(const char* path, int start)
{
    if (!hge || !path)
        return false;
    DWORD size = 0;
    void* data = hge->Resource_Load(path, &size);
    if (!data)
        return false;
    const bool any = size >= sizeof(CDNARecord);
    if (any)
        StoreFileRecords(data, size, start);
    hge->Resource_Free(data);
    return any;
}

bool CDNATable::Load(const char* path)
{
    Clear();
    if (!path)
        return false;
    return LoadFile(path, 0);
}

bool CDNATable::LoadPlayerFile(const char* path, int* readError)
{
    Clear();
    if (readError)
        *readError = ENOENT;
    if (!path || !*path)
        return false;
    std::string data;
    const int err = Platform_ReadRegularFile(NormalizeSlashes(path), data, kMaxReadSize);
    if (readError)
        *readError = err;
    // A file cut in the middle of a plant is not one the game wrote: its
    // whole plants are read, and the file itself is kept aside before
    // anything is saved over it (one that cannot be moved is kept in place).
    if (err == 0 && data.size() % sizeof(CDNARecord) != 0) {
        int moveError = 0;
        const std::string to = MoveFileAside(path, &moveError);
        if (!to.empty())
            Log(2, "Plants -- %s is cut (%zu bytes, not a whole number of plants of %zu bytes): moved aside to %s",
                path, data.size(), sizeof(CDNARecord), to.c_str());
        else
            LogAndTell("Plants -- %s is cut (%zu bytes, not a whole number of plants) and cannot be moved aside: it "
                       "is kept as it is, and nothing is saved over it",
                       path, data.size());
        // True can thus be returned together with an error: the whole plants are loaded, while the
        // code from the failed move tells the caller that the cut file is still at its path.
        if (readError && to.empty())
            *readError = moveError;
    }
    if (err != 0 || data.size() < sizeof(CDNARecord))
        return false;
    StoreFileRecords(data.data(), data.size(), 0);
    return true;
}

int CDNATable::SaveRange(const char* path, int first, int last)
{
    if (!path)
        return EINVAL;
    const std::vector<uint8_t> bytes = Bytes(first, last);
    const std::string full = hge ? hge->Resource_MakePath(path) : path;
    // Cleared first, so that an old errno is not reported as this write's failure; EIO stands in
    // when none was set.
    errno = 0;
    if (!WriteFileAtomic(full, bytes.data(), bytes.size()))
        return errno ? errno : EIO;
    return 0;
}

std::vector<uint8_t> CDNATable::Bytes(int first, int last) const
{
    std::vector<uint8_t> bytes;
    // Stops at the first empty slot; a negative first names no slot at all.
    for (int i = first; i <= last; ++i) {
        const CDNARecord* r = Get(i);
        if (!r)
            break;
        const auto* p = reinterpret_cast<const uint8_t*>(r);
        bytes.insert(bytes.end(), p, p + sizeof(CDNARecord));
    }
    return bytes;
}

std::vector<int> CDNATable::GetDiscovered() const
{
    std::vector<int> out;
    out.reserve(kMaxRecords);
    for (int i = 0; i <= m_nMaxIndex; ++i) {
        if (m_Slots[i] && m_Slots[i]->discoveryTime > 0)
            out.push_back(i);
    }
    return out;
}

bool CDNATable::Cross(const CCrossRequest& request, CDNARecord* child)
{
    const CDNARecord* a = Get(request.parentA);
    const CDNARecord* b = Get(request.parentB);
    if (!a || !b || !child)
        return false;

    // Ordering by hash gives CrossEven the same operands whichever plant is named parentA.
    const bool aFirst = a->hash <= b->hash;
    CGeneBlock genes = aFirst ? a->genes : b->genes;
    const CGeneBlock other = aFirst ? b->genes : a->genes;
    genes.CrossEven(other);
    // The child's hash and name are not set here; Set derives them when the record is stored.
    child->genes = genes;

    child->parentA = request.parentA;
    child->parentB = request.parentB;
    child->zone = request.zone;
    child->discoveryTime = request.discoveryTime;

    // A draw of 1 takes the value of request.parentA's plant, 0 that of parentB's. The four draws
    // are separate and their order matters: an extra draw before them would change the outcome.
    child->likes[0] = hge->Random_Int(0, 1) ? a->likes[0] : b->likes[0];
    child->likes[1] = hge->Random_Int(0, 1) ? a->likes[1] : b->likes[1];
    child->dislikes[0] = hge->Random_Int(0, 1) ? a->dislikes[0] : b->dislikes[0];
    child->dislikes[1] = hge->Random_Int(0, 1) ? a->dislikes[1] : b->dislikes[1];
    return true;
}
