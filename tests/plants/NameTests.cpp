// Plant names from gene hashes.
#include <cctype>
#include <cstring>
#include <set>

#include "PlantFixtures.h"
#include "hgestrings.h"

using namespace plantfix;

namespace {

// Returning a std::string makes the comparisons below work on the text of a name and lets a name
// be kept in a set across further calls.
std::string NameOf(CPlantNameGenerator& g, uint32_t seed)
{
    return g.GetName(seed);
}

} // namespace

TEST(PlantNames, TheSameHashGivesTheSameNameWhateverRanBetween)
{
    CFakeEngineScope engine;
    CPlantNameGenerator g;
    g.Load(DefaultNames());
    const std::string first = NameOf(g, 0xCAFE1234u);
    NameOf(g, 17);
    // Moves the engine's shared generator on between the two calls, so the second name matches
    // only if GetName depends on the hash and not on earlier draws.
    hge->Random_Int(0, 100);
    EXPECT_EQ(NameOf(g, 0xCAFE1234u), first);
    EXPECT_NE(first.find(' '), std::string::npos);
    EXPECT_TRUE(first[0] >= 'A' && first[0] <= 'Z') << first;
}

TEST(PlantNames, PatternsSuffixesAndCase)
{
    CFakeEngineScope engine;
    CPlantNameGenerator g;
    // Each syllable list holds one entry, so only the ending can vary: C,V,C gives "bab",
    // capitalised to "Bab", then follows "sf", "sm" or the second word V,C, "ab".
    g.Load(NameTable({{"C", "b"}, {"V", "a"}, {"F0", "C,V,C"}, {"SF", "sf"}, {"SM", "sm"}, {"S0", "V,C"}}));
    std::set<std::string> seen;
    // The set is compared for equality, so these 199 seeds must reach all three endings and
    // produce nothing else.
    for (uint32_t s = 1; s < 200; ++s)
        seen.insert(NameOf(g, s));
    EXPECT_EQ(seen, (std::set<std::string>{"Bab sf", "Bab sm", "Bab ab"}));

    // A first letter that is not a to z keeps its case.
    CPlantNameGenerator other;
    // The q also ends the hex escape, since it is not a hex digit. Only the first character is
    // checked, because the rest depends on the drawn syllable and ending.
    other.Load(NameTable({{"C", "Zo,\xE0q,4x"}, {"F0", "C"}, {"S0", "C"}}));
    for (uint32_t s = 1; s < 50; ++s) {
        const std::string n = NameOf(other, s);
        const char c = n[0];
        EXPECT_TRUE(c == 'Z' || c == '\xE0' || c == '4') << n;
    }
}

// Generate worked out by hand with the engine's generator: the pattern draw,
// one draw per syllable, r1 and r2 always, then a suffix (SF when r2 < 50) or
// the second-word pattern draw and its syllables.
TEST(PlantNames, DrawsInTheGameOrder)
{
    CFakeEngineScope engine;
    const std::vector<std::vector<std::string>> first = {{"C", "V"}, {"DC", "V", "C"}, {"V", "T"}};
    const std::vector<std::vector<std::string>> second = {{"C", "SE"}, {"V", "C", "V"}};
    // The entries must stand in the same order as in the comma lists loaded below, because a draw
    // picks a syllable by its index.
    const std::map<std::string, std::vector<std::string>> lists = {
        {"C", {"b", "d", "k"}}, {"DC", {"st", "pl"}}, {"V", {"a", "o", "u", "e"}}, {"T", {"x", "nd"}},
        {"SE", {"us", "um"}},   {"SM", {"major", "albus", "minor"}}, {"SF", {"alba", "nana"}}};
    CPlantNameGenerator g;
    g.Load(NameTable({{"C", "b,d,k"}, {"DC", "st,pl"}, {"V", "a,o,u,e"}, {"T", "x,nd"}, {"SE", "us,um"},
                      {"SM", "major,albus,minor"}, {"SF", "alba,nana"}, {"F0", "C,V"}, {"F1", "DC,V,C"},
                      {"F2", "V,T"}, {"S0", "C,SE"}, {"S1", "V,C,V"}}));
    ASSERT_EQ(g.GetFirstPatternCount(), 3u);
    ASSERT_EQ(g.GetSecondPatternCount(), 2u);

    std::set<std::string> endings;
    for (uint32_t seed = 1; seed < 300; seed += 7) {
        CRandom rnd;
        // The product wraps at 32 bits and spreads the small seeds over the whole range; GetName
        // gets the same bits below, so both sides start from one state.
        rnd.Seed(static_cast<int>(seed * 2654435761u));
        auto syllable = [&](const std::string& key) {
            const auto& l = lists.at(key);
            // Both bounds are inclusive: three syllables draw from 0 to 2.
            return l[static_cast<size_t>(rnd.Int(0, static_cast<int>(l.size()) - 1))];
        };
        std::string name;
        for (const auto& key : first[static_cast<size_t>(rnd.Int(0, 2))])
            name += syllable(key);
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        name += ' ';
        // Separate statements fix the order of the two draws. With r1 = 20 and r2 = 70 the ending
        // comes from SM; with r1 = 70 the value of r2 is unused, yet skipping its draw would shift
        // the second word.
        const int r1 = rnd.Int(0, 100);
        const int r2 = rnd.Int(0, 100);
        if (r1 < 50) {
            name += syllable(r2 < 50 ? "SF" : "SM");
            endings.insert(r2 < 50 ? "SF" : "SM");
        } else {
            for (const auto& key : second[static_cast<size_t>(rnd.Int(0, 1))])
                name += syllable(key);
            endings.insert("S");
        }
        EXPECT_EQ(NameOf(g, seed * 2654435761u), name) << seed;
    }
    EXPECT_EQ(endings.size(), 3u); // every branch was taken
}

TEST(PlantNames, AnUnknownPatternKeyIsSkippedWithoutADraw)
{
    CFakeEngineScope engine;
    CPlantNameGenerator plain, typo;
    plain.Load(NameTable({{"C", "b,c,d,f"}, {"V", "a,e,i"}, {"F0", "C,V"}, {"S0", "V,C"}}));
    // Q has no list. If it used up a draw, V and everything after it would come from later numbers
    // and the names would part.
    typo.Load(NameTable({{"C", "b,c,d,f"}, {"V", "a,e,i"}, {"F0", "C,Q,V"}, {"S0", "V,C"}}));
    for (uint32_t s = 1; s < 100; ++s)
        EXPECT_EQ(NameOf(plain, s), NameOf(typo, s));
}

TEST(PlantNames, EmptyListsAndMissingPatternsGiveShortNamesNotCrashes)
{
    CFakeEngineScope engine;
    CPlantNameGenerator g;
    // Before any Load both words are empty, which leaves just the separating space.
    EXPECT_STREQ(g.GetName(5), " ");
    // A list of bare commas holds no syllables and V is absent, yet F0 still counts as a pattern.
    g.Load(NameTable({{"C", ",,"}, {"F0", "C,V"}}));
    EXPECT_TRUE(g.GetSyllables(2).empty());
    EXPECT_EQ(g.GetFirstPatternCount(), 1u);
    EXPECT_EQ(g.GetSecondPatternCount(), 0u);
    for (uint32_t s = 1; s < 50; ++s)
        EXPECT_STREQ(g.GetName(s), " ");
    g.Load({});
    EXPECT_STREQ(g.GetName(5), " ");
}

TEST(PlantNames, TheShippedSyllablesMakeVariedNamesThatFitTheRecord)
{
    CFakeEngineScope engine;
    const std::string path = std::string(VG_SOURCE_DIR) + "/data/strings/names.txt";
    std::vector<uint8_t> text = ReadBytes(path);
    ASSERT_FALSE(text.empty()) << path;
    hgeStringTable table;
    EXPECT_TRUE(table.LoadFromText(reinterpret_cast<const char*>(text.data()), text.size(), "names.txt"));
    for (const char* key : {"FE", "SE", "C", "DC", "V", "DV", "T", "SM", "SF", "F0", "S0"})
        EXPECT_NE(table.GetString(key), nullptr) << key;

    CDNATable lib(CPlantNameGenerator::FromStringTable(&table));
    CPlantNameGenerator& g = lib.GetNameGenerator();
    for (int k = 0; k < 9; ++k)
        EXPECT_FALSE(g.GetSyllables(k).empty()) << k;
    std::set<std::string> names;
    for (uint32_t i = 0; i < 2000; ++i) {
        // The multiplier is odd, so the 2000 hashes are all different and a repeated name comes
        // from the generator, not from a repeated hash.
        const std::string n = g.GetName(i * 2654435761u + 1);
        EXPECT_LT(n.size(), 60u) << n;
        EXPECT_TRUE(n[0] >= 'A' && n[0] <= 'Z') << n;
        // One space that is not the last character, after a capital first letter, means that both
        // words have text.
        EXPECT_EQ(std::count(n.begin(), n.end(), ' '), 1) << n;
        EXPECT_NE(n.back(), ' ') << n;
        names.insert(n);
    }
    // Allows at most 49 repeats among the 2000 names.
    EXPECT_GT(names.size(), 1950u);
}
