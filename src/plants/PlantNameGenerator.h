// Makes a plant's name from its gene hash: a first word of syllables after a
// pattern drawn at random, a space, then a second word or one suffix
// syllable. The syllables and patterns are the texts of the string table
// "strNames" (lists separated by ","), so the same hash always gives the same
// name in the language of the data. Owned by the plant library (CDNATable),
// which names every record it stores.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class hgeStringTable;

class CPlantNameGenerator {
public:
    // Answers the text of a key of the string table, or null when missing.
    using Lookup = std::function<const char*(const char* key)>;

    static constexpr int kNameBufferSize = 256;

    // The texts of a string table ("strNames"); the table must outlive the
    // lookup. A null table gives a lookup that finds nothing.
    static Lookup FromStringTable(const hgeStringTable* table);

    CPlantNameGenerator();

    // Reads the syllable lists and the patterns through the lookup; a null
    // lookup leaves every list empty (every name then is " ").
    void Load(const Lookup& lookup);

    // Builds the name of the seed into the name buffer.
    void Generate(uint32_t seed);
    // Generate, then the name buffer.
    const char* GetName(uint32_t seed);

    const std::vector<std::string>& GetSyllables(int keyIndex) const { return m_Syllables[keyIndex]; }
    size_t GetFirstPatternCount() const { return m_FirstPatterns.size(); }
    size_t GetSecondPatternCount() const { return m_SecondPatterns.size(); }

private:
    void AppendSyllable(std::string& name, const std::string& key);
    void AppendPattern(std::string& name, const std::vector<std::string>& pattern);

    char m_szName[kNameBufferSize];
    std::vector<std::string> m_Keys; // "FE", "SE", "C", "DC", "V", "DV", "T", "SM", "SF"
    std::vector<std::vector<std::string>> m_Syllables;
    std::vector<std::vector<std::string>> m_FirstPatterns;
    std::vector<std::vector<std::string>> m_SecondPatterns;
};
