// Small fixtures of the plant tests: a fake engine in `hge`, a name table, a
// library of distinct plants and temporary files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "ImageTestUtil.h"
#include "TestFiles.h"
#include "app/Globals.h"
#include <unistd.h>

#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"

namespace plantfix {

// The syllables of a small name table.
inline CPlantNameGenerator::Lookup NameTable(const std::map<std::string, std::string>& texts)
{
    auto copy = std::make_shared<std::map<std::string, std::string>>(texts);
    return [copy](const char* key) -> const char* {
        auto it = copy->find(key);
        return it == copy->end() ? nullptr : it->second.c_str();
    };
}

inline CPlantNameGenerator::Lookup DefaultNames()
{
    return NameTable({{"C", "b,d,l,m,n,r,s,t"},
                      {"V", "a,e,i,o,u"},
                      {"FE", "ia,ella,ora"},
                      {"SE", "us,um,ata"},
                      {"SM", "major,albus"},
                      {"SF", "alba,nana"},
                      {"F0", "C,V,C,FE"},
                      {"F1", "C,V,FE"},
                      {"S0", "C,V,SE"}});
}

// A plant whose genes differ from every other n.
inline CDNARecord MakePlant(int n, int zone = 1)
{
    CDNARecord r;
    for (int w = 0; w < CGeneBlock::kWords; ++w) {
        if (CGeneBlock::IsIntWord(w))
            r.genes.SetInt(w, (n * 7 + w) % 5);
        else if (!CGeneBlock::IsByteWord(w) && w != CGeneBlock::kGrowthSpeed)
            r.genes.SetFloat(w, 0.01f * static_cast<float>((n * 31 + w * 17) % 97) + 0.1f);
    }
    r.genes.SetInt(CGeneBlock::kPetalCount, 3 + n % 6);
    r.zone = zone;
    return r;
}

// Seventy base plants, ten per zone, as the shipped file lays them out, plus
// `extra` bred plants after them.
inline void FillLibrary(CDNATable& lib, int extra = 0)
{
    for (int i = 0; i < 70 + extra; ++i)
        lib.Set(MakePlant(i, i < 70 ? i / 10 + 1 : 1), i);
}

// A path in this test program's own temporary folder, removed when the
// program ends.
inline std::string TempPath(const std::string& name)
{
    static TempFolder dir;
    return dir.File(name);
}

using imagetest::WriteBytes;

inline std::vector<uint8_t> ReadBytes(const std::string& path) { return ReadFileBytes(path); }

// A value processor over the library set up as the field sets it up for a
// first level of zone 1.
struct Crossing {
    explicit Crossing(CDNATable& lib, int zone = 1)
        : proc(&lib)
    {
        proc.SetBaseSet(&baseSet);
        proc.SetZone(zone);
        proc.Init(false);
    }
    CBaseSet baseSet{};
    CDNAValueProcessor proc;
};

// Restores the processor settings after a test changes them.
struct SettingsGuard {
    CDNAProcessorSettings saved = g_DNAProcessorSettings;
    ~SettingsGuard() { g_DNAProcessorSettings = saved; }
};

} // namespace plantfix
