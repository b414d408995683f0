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
    : m_keys{"FE", "SE", "C", "DC", "V", "DV", "T", "SM", "SF"}
{
    m_name[0] = 0;
    m_syllables.resize(m_keys.size());
}

void CPlantNameGenerator::Load(const Lookup& lookup)
{
    m_syllables.assign(m_keys.size(), {});
    m_firstPatterns.clear();
    m_secondPatterns.clear();
    if (!lookup)
        return;

    for (size_t i = 0; i < m_keys.size(); ++i) {
        const char* text = lookup(m_keys[i].c_str());
        if (text)
            m_syllables[i] = SplitAtCommas(text);
    }
    for (int list = 0; list < 2; ++list) {
        const char prefix = list == 0 ? 'F' : 'S';
        auto& patterns = list == 0 ? m_firstPatterns : m_secondPatterns;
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
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] != key)
            continue;
        const auto& list = m_syllables[i];
        if (list.empty())
            continue;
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

    if (!m_firstPatterns.empty()) {
        const int j = hge->Random_Int(0, static_cast<int>(m_firstPatterns.size()) - 1);
        AppendPattern(name, m_firstPatterns[static_cast<size_t>(j)]);
    }
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    name += ' ';

    const int r1 = hge->Random_Int(0, 100);
    const int r2 = hge->Random_Int(0, 100);
    if (r1 < 50) {
        AppendSyllable(name, r2 < 50 ? "SF" : "SM");
    } else if (!m_secondPatterns.empty()) {
        const int k = hge->Random_Int(0, static_cast<int>(m_secondPatterns.size()) - 1);
        AppendPattern(name, m_secondPatterns[static_cast<size_t>(k)]);
    }

    const size_t n = name.size() < kNameBufferSize - 1 ? name.size() : kNameBufferSize - 1;
    std::memcpy(m_name, name.data(), n);
    m_name[n] = 0;
}

const char* CPlantNameGenerator::GetName(uint32_t seed)
{
    Generate(seed);
    return m_name;
}
