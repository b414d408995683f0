/*
 * Turns a seed into a two-word name by drawing from syllable lists with the engine's random
 * generator. Load fills the syllable and pattern lists through a lookup, and each pattern is
 * itself a list of syllable keys that Generate walks in order. Generate reseeds the generator
 * first, so a name depends on the seed, the loaded texts and the exact order and number of draws.
 */
#include "plants/PlantNameGenerator.h"

#include <cstring>

#include "app/Globals.h"
#include "hgestrings.h"

namespace {

// Pieces between the commas; empty pieces dropped, nothing trimmed.
std::vector<std::string> SplitAtCommas(const char* text)
{
    std::vector<std::string> out;
    std::string piece;
    for (const char* p = text; *p; ++p) {
        if (*p == ',') {
            if (!piece.empty())
                out.push_back(piece);
            piece.clear();
        } else {
            piece += *p;
        }
    }
    // The last piece has no comma after it, so it is stored here: "ka,,ri" gives "ka" and "ri".
    if (!piece.empty())
        out.push_back(piece);
    return out;
}

} // namespace

CPlantNameGenerator::Lookup CPlantNameGenerator::FromStringTable(const hgeStringTable* table)
{
    // The pattern lists end at their first gap: asked without logging.
    return [table](const char* key) -> const char* { return table ? table->FindString(key) : nullptr; };
}

CPlantNameGenerator::CPlantNameGenerator()
    : m_Keys{"FE", "SE", "C", "DC", "V", "DV", "T", "SM", "SF"}
{
    m_szName[0] = 0;
    m_Syllables.resize(m_Keys.size());
}

void CPlantNameGenerator::Load(const Lookup& lookup)
{
    m_Syllables.assign(m_Keys.size(), {});
    m_FirstPatterns.clear();
    m_SecondPatterns.clear();
    if (!lookup)
        return;

    for (size_t i = 0; i < m_Keys.size(); ++i) {
        const char* text = lookup(m_Keys[i].c_str());
        if (text)
            m_Syllables[i] = SplitAtCommas(text);
    }
    for (int list = 0; list < 2; ++list) {
        const char prefix = list == 0 ? 'F' : 'S';
        auto& patterns = list == 0 ? m_FirstPatterns : m_SecondPatterns;
        // Keys run F0, F1, F2 and so on, then S0, S1; with F2 missing, F3 is never read. A text
        // that is present but empty still adds a pattern without keys, which takes part in the
        // draw.
        for (int j = 0;; ++j) {
            const std::string key = prefix + std::to_string(j);
            const char* text = lookup(key.c_str());
            if (!text)
                break;
            patterns.push_back(SplitAtCommas(text));
        }
    }
}

// A key that names no list appends nothing and draws nothing; an empty list
// (a fault of the data) appends nothing and draws nothing either.
void CPlantNameGenerator::AppendSyllable(std::string& name, const std::string& key)
{
    for (size_t i = 0; i < m_Keys.size(); ++i) {
        if (m_Keys[i] != key)
            continue;
        const auto& list = m_Syllables[i];
        if (list.empty())
            continue;
        // Both limits are inclusive, hence the size less one. A list of one entry still uses up a
        // draw.
        const int r = hge->Random_Int(0, static_cast<int>(list.size()) - 1);
        name += list[static_cast<size_t>(r)];
    }
}

void CPlantNameGenerator::AppendPattern(std::string& name, const std::vector<std::string>& pattern)
{
    for (const auto& key : pattern)
        AppendSyllable(name, key);
}

void CPlantNameGenerator::Generate(uint32_t seed)
{
    hge->Random_Seed(static_cast<int>(seed));
    std::string name;

    if (!m_FirstPatterns.empty()) {
        const int j = hge->Random_Int(0, static_cast<int>(m_FirstPatterns.size()) - 1);
        AppendPattern(name, m_FirstPatterns[static_cast<size_t>(j)]);
    }
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    name += ' ';

    // Both numbers are drawn before the branch, so r2 is used up even when a second pattern is
    // chosen. Of the 101 values of r1, 50 lead to a suffix syllable.
    const int r1 = hge->Random_Int(0, 100);
    const int r2 = hge->Random_Int(0, 100);
    if (r1 < 50) {
        AppendSyllable(name, r2 < 50 ? "SF" : "SM");
    } else if (!m_SecondPatterns.empty()) {
        const int k = hge->Random_Int(0, static_cast<int>(m_SecondPatterns.size()) - 1);
        AppendPattern(name, m_SecondPatterns[static_cast<size_t>(k)]);
    }

    // Longer names are cut to 255 characters, which leaves room for the closing zero.
    const size_t n = name.size() < kNameBufferSize - 1 ? name.size() : kNameBufferSize - 1;
    std::memcpy(m_szName, name.data(), n);
    m_szName[n] = 0;
}

// The pointer leads into the member buffer, so the next name overwrites the text.
const char* CPlantNameGenerator::GetName(uint32_t seed)
{
    Generate(seed);
    return m_szName;
}
