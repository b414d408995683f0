// The start-up data check asks the pack's resource script for every resource
// the shipped script defines. Every resource the game's code names by itself
// (a name written in the code and handed to the resource manager) is among
// them, of the type the code asks for: a pack the check lets through has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "TestFiles.h"
#include "app/DataCheck.h"

namespace fs = std::filesystem;

TEST(DataCheck, EveryResourceTheCodeNamesIsOneTheCheckAsksForOfItsType) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    std::map<std::string, std::string> listed; // lowered name -> type
    for (int i = 0; i < kShippedResourceCount; i++)
        listed[lower(kShippedResources[i].name)] = kShippedResources[i].type;
    // What each lookup of the resource manager takes (a sprite may be an
    // animation, which is one).
    const std::map<std::string, std::set<std::string>> types = {
        {"GetTexture", {"texture"}},         {"GetSprite", {"sprite", "animation"}},
        {"GetAnimation", {"animation"}},     {"GetFont", {"font"}},
        {"GetStringTable", {"stringtable"}}, {"GetParticleSystem", {"particle"}},
        {"GetEffect", {"effect"}},           {"GetStream", {"stream"}},
    };
    const std::regex call(
        R"((Get(?:Texture|Sprite|Animation|Font|StringTable|ParticleSystem|Effect|Stream))\s*\(\s*"([^"]+)\")");
    int named = 0;
    for (const auto& e : fs::recursive_directory_iterator(std::string(VG_SOURCE_DIR) + "/src")) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        const std::string text = ReadFileText(e.path().string());
        for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
            const std::string lookup = (*m)[1], name = (*m)[2];
            named++;
            const auto found = listed.find(lower(name));
            EXPECT_TRUE(found != listed.end() && types.at(lookup).count(found->second))
                << e.path().filename().string() << ": " << lookup << "(\"" << name << "\") "
                << (found == listed.end() ? "is not in the shipped resource script" : "is a " + found->second);
        }
    }
    EXPECT_GT(named, 0) << "no resource named in the code was found: the search is broken";
}
