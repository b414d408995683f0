// The encyclopedia's lists of plants: the library indices of the discovered
// plants of one zone, of all zones, or of the player's artificial plants (zone
// -1, saved from the tree designer), sorted by name. Reads the plant library
// and never changes it; each list page and plant page makes its own catalog.
#pragma once

#include <vector>

class CDNATable;

class CPlantCatalog {
public:
    explicit CPlantCatalog(const CDNATable* library);

    // Discovered plants of zone (0: every zone), only artificial ones when
    // asked, in index order.
    std::vector<int> CollectPlants(int zone, bool artificialOnly) const;
    // The same, sorted by name.
    std::vector<int> GetSortedPlants(int zone, bool artificialOnly) const;
    // GetSortedPlants in list modes 0 to 2, else an empty list.
    std::vector<int> GetPlantList(int zone, bool artificialOnly) const;
    // The length of GetPlantList, counted without making and sorting the list.
    int CountPlants(int zone, bool artificialOnly) const;
    // Position of the first plant of the list whose name begins with letter;
    // -1 when none, 0 when letter is 0.
    int FindFirstByLetter(char letter, const std::vector<int>& list) const;
    // True when name a sorts before name b: bytes compared as unsigned values,
    // no case folding, a shorter name first.
    static bool ComparePlantNames(const char* a, const char* b);

    void SetListMode(int mode) { m_nListMode = mode; }
    int GetListMode() const { return m_nListMode; }

private:
    const CDNATable* m_pLibrary;
    int m_nListMode = 0;
};
