/*
 * Picks the discovered plants out of the library and gives them as library indices, sorted by
 * name. One filter, Listed, decides for both the lists and the counts, so the two agree while the
 * list mode is within 0 to 2; outside it GetPlantList is empty and CountPlants gives 0.
 */
#include "screens/encyclopedia/PlantCatalog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "plants/DNATable.h"

CPlantCatalog::CPlantCatalog(const CDNATable* library)
    : m_pLibrary(library)
{
}

namespace {

// Zone 0 accepts every zone. With artificialOnly the record's zone must be -1, so asking for zone
// 3 as well matches nothing.
bool Listed(const CDNARecord* r, int zone, bool artificialOnly)
{
    return r && (zone == 0 || r->zone == zone) && (!artificialOnly || r->zone == -1) && r->discoveryTime > 0;
}

} // namespace

std::vector<int> CPlantCatalog::CollectPlants(int zone, bool artificialOnly) const
{
    std::vector<int> out;
    if (!m_pLibrary)
        return out;
    for (int i = 0; i <= m_pLibrary->GetMaxIndex(); ++i)
        if (Listed(m_pLibrary->Get(i), zone, artificialOnly))
            out.push_back(i);
    return out;
}

int CPlantCatalog::CountPlants(int zone, bool artificialOnly) const
{
    if (!m_pLibrary || m_nListMode < 0 || m_nListMode > 2)
        return 0;
    int n = 0;
    for (int i = 0; i <= m_pLibrary->GetMaxIndex(); ++i)
        n += Listed(m_pLibrary->Get(i), zone, artificialOnly) ? 1 : 0;
    return n;
}

// Compares bytes as unsigned, so those above 127 sort after ASCII. "Rose" precedes "Roses" because
// its ending zero is less than 's'. Equal names give false, as std::sort requires.
bool CPlantCatalog::ComparePlantNames(const char* a, const char* b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    while (*pa && *pa == *pb) {
        ++pa;
        ++pb;
    }
    return *pa < *pb;
}

std::vector<int> CPlantCatalog::GetSortedPlants(int zone, bool artificialOnly) const
{
    const std::vector<int> indices = CollectPlants(zone, artificialOnly);
    std::vector<std::pair<int, std::string>> named;
    named.reserve(indices.size());
    for (int i : indices) {
        const CDNARecord* r = m_pLibrary->Get(i);
        // The length is bounded because a name filling its whole array has no ending zero.
        named.emplace_back(i, std::string(r->name, strnlen(r->name, sizeof r->name)));
    }
    std::sort(named.begin(), named.end(), [](const auto& x, const auto& y) {
        return ComparePlantNames(x.second.c_str(), y.second.c_str());
    });
    std::vector<int> out;
    out.reserve(named.size());
    for (const auto& n : named)
        out.push_back(n.first);
    return out;
}

std::vector<int> CPlantCatalog::GetPlantList(int zone, bool artificialOnly) const
{
    if (m_nListMode < 0 || m_nListMode > 2)
        return {};
    return GetSortedPlants(zone, artificialOnly);
}

// Returns a position in the list, not a library index, or -1 if no name matches. Case matters, and
// letter 0 gives position 0 even for an empty list.
int CPlantCatalog::FindFirstByLetter(char letter, const std::vector<int>& list) const
{
    if (letter == 0)
        return 0;
    if (!m_pLibrary)
        return -1;
    for (size_t pos = 0; pos < list.size(); ++pos) {
        const CDNARecord* r = m_pLibrary->Get(list[pos]);
        if (r && r->name[0] == letter)
            return static_cast<int>(pos);
    }
    return -1;
}
