// The shared utilities: code page 1251 upper-casing, plural forms, the
// time-left text and its checked formats, second conversions, the hour
// window, string splitting, the shuffle, the path and file helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "AppTestUtil.h"
#include "FakeEngine.h"
#include "app/FileUtil.h"
#include "app/Utils.h"
#include "hgeresource.h"

using namespace apptest;

namespace {

TEST(UtilsTest, UpperCaseCp1251) {
    for (int c = 0; c < 256; c++) {
        char ch = char(c);
        unsigned char got = static_cast<unsigned char>(CharToUpperCP1251(ch));
        int want = c;
        if (c >= 224) want = c - 32;
        else if (c == 184) want = 168;
        else if (c >= 'a' && c <= 'z') want = c - 32;
        EXPECT_EQ(got, want) << "code " << c;
        EXPECT_EQ(static_cast<unsigned char>(ch), want);
    }
    // "привет, world 42!" in code page 1251.
    char text[] = "\xef\xf0\xe8\xe2\xe5\xf2, world 42! \xb8";
    StrToUpperCP1251(text);
    EXPECT_STREQ(text, "\xcf\xd0\xc8\xc2\xc5\xd2, WORLD 42! \xa8");
    // Only the first 256 characters change.
    std::string longText(300, 'a');
    StrToUpperCP1251(longText.data());
    EXPECT_EQ(longText, std::string(256, 'A') + std::string(44, 'a'));
}

TEST(UtilsTest, PluralForms) {
    const struct { int n; bool ru; int form; } cases[] = {
        {21, true, 0}, {11, true, 2}, {3, true, 1}, {14, true, 2}, {22, true, 1}, {1, true, 0},
        {0, true, 2}, {5, true, 2}, {101, true, 0}, {111, true, 2}, {112, true, 2}, {24, true, 1},
        {0, false, 0}, {1, false, 0}, {2, false, 1}, {100, false, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PluralForm(c.n, c.ru), c.form) << c.n << (c.ru ? " ru" : " en");
}

TEST(UtilsTest, SecondsAndTimeLeftWithDefaults) {
    EXPECT_EQ(SecondsToHours(93784), 26);
    EXPECT_EQ(SecondsToDays(93784), 1);
    EXPECT_EQ(SecondsToMinuteOfHour(93784), 3);
    EXPECT_EQ(SecondsToSecondOfMinute(93784), 4);
    EXPECT_EQ(SecondsToMinuteOfHour(3599.5f), 59);
    EXPECT_EQ(SecondsToSecondOfMinute(59.9f), 59);

    ResetTimeLeftFormats(); // no resource manager: the built-in formats
    EXPECT_EQ(FormatTimeLeft(93784), "1 day, 02 hrs");
    EXPECT_EQ(FormatTimeLeft(3000), "50 min, 00 sec");
    EXPECT_EQ(FormatTimeLeft(3 * 86400 + 3600), "3 days, 01 hr");
    EXPECT_EQ(FormatTimeLeft(7200 + 59), "02 hrs");
    EXPECT_EQ(FormatTimeLeft(0), "00 min, 00 sec");
    // No time left is no time left, whatever came before it.
    EXPECT_EQ(FormatTimeLeft(-1), "00 min, 00 sec");
    EXPECT_EQ(FormatTimeLeft(-86400.5f), "00 min, 00 sec");
    EXPECT_EQ(FormatTimeLeft(NAN), "00 min, 00 sec");
    // Never longer than 19 characters.
    EXPECT_LE(FormatTimeLeft(99999.0f * 86400.0f).size(), 19u);
    ResetTimeLeftFormats();
}

// The texts of the string table "strCommon": the game's own, and a Russian
// one whose days format asks for one argument too many.
TEST(UtilsTest, TimeLeftFromTheStringTable) {
    EngineScope engine;
    ASSERT_TRUE(hge->Resource_AttachPack("game.paq"));
    {
        hgeResourceManager resources("data/verdigrove.res");
        g_pResources = &resources;
        ASSERT_NE(resources.GetStringTable("strCommon"), nullptr);
        ResetTimeLeftFormats();
        EXPECT_EQ(FormatTimeLeft(93784), "1 day, 02 hrs");
        EXPECT_EQ(FormatTimeLeft(3000), "50 min, 00 sec");
        g_pResources = nullptr;
    }
    hge->Resource_RemovePack("game.paq");

    TempFolder dir;
    std::string pack = dir.File("ru.paq");
    // cp1251: день,дня,дней and час,часа,часов
    ASSERT_TRUE(WritePack(pack, {{"data/strings/ru.txt",
                                  "DateFormat.Days = \"%d %s, %02d %s %s\"\n"
                                  "DateFormat.LessThanDay = \"%02d %s\"\n"
                                  "DateFormat.LessThanHour = \"%02d:%02d\"\n"
                                  "DateFormat.Days.ru = \"\xe4\xe5\xed\xfc,\xe4\xed\xff,\xe4\xed\xe5\xe9\"\n"
                                  "DateFormat.Hours.ru = \"\xf7\xe0\xf1,\xf7\xe0\xf1\xe0\"\n"}}));
    ASSERT_TRUE(hge->Resource_AttachPack(pack.c_str()));
    {
        hgeResourceManager resources;
        std::string script = "[StringTable strCommon]\nfile = data/strings/ru.txt\n";
        resources.LoadScriptText(script.data(), script.size(), "ru.res");
        g_pResources = &resources;
        ResetTimeLeftFormats();
        // The broken days format gives way to the built-in one.
        EXPECT_EQ(FormatTimeLeft(5 * 86400 + 3 * 3600), "5 \xe4\xed\xe5\xe9, 03 \xf7\xe0\xf1\xe0");
        EXPECT_EQ(FormatTimeLeft(21 * 86400 + 21 * 3600), "21 \xe4\xe5\xed\xfc, 21 \xf7\xe0\xf1");
        // Only two hour words for three forms: the last one stands in.
        EXPECT_EQ(FormatTimeLeft(11 * 3600), "11 \xf7\xe0\xf1\xe0");
        EXPECT_EQ(FormatTimeLeft(125), "02:05");
        g_pResources = nullptr;
    }
    ResetTimeLeftFormats();
    hge->Resource_RemovePack(pack.c_str());
}

TEST(UtilsTest, FormatsAreCheckedAgainstTheirArguments) {
    const struct {
        const char* fmt;
        const char* want;
        bool ok;
    } cases[] = {
        {"%d %s, %02d %s", "dsds", true},
        {"%02d min, %02d sec", "dd", true},
        {"%i%% %s", "ds", true},
        {"%-3d", "d", true},
        {"%c %d / %d %c", "cddc", true}, // the page numbers between two ornaments
        {"%c %d / %d %c", "dddd", false},
        {"%s", "c", false},
        {"%s %d", "ds", false},    // swapped
        {"%d %s %s", "ds", false}, // one too many: would read past the arguments
        {"%d", "ds", false},       // one too few is refused as well
        {"%n", "d", false},
        {"%*d %s", "ds", false},
        {"%ld %s", "ds", false},
        {"%f %s", "ds", false},
        {"100%", "", false},
        {"plain", "", true},
        // Widths and precisions of at most two digits: a width of two billion
        // would cost seconds of work for every print.
        {"%99d %.99s", "ds", true},
        {"%2147483647d", "d", false},
        {"%100d", "d", false},
        {"%.1000s", "s", false},
        {"%0000000002d", "d", true}, // zeros are flags
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMatches(c.fmt, c.want), c.ok) << c.fmt;
}

TEST(UtilsTest, DataTextsTakeTheNameAndNothingElse) {
    const struct { const char* fmt; const char* name; const char* want; } cases[] = {
        {"Hello, %s!", "Ann", "Hello, Ann!"},
        {"%s and %s", "Ann", "Ann and %s"},     // only one argument exists
        {"100%% sure, %s", "Ann", "100% sure, Ann"},
        {"%d %n %x", "Ann", "%d %n %x"},        // never read as conversions
        {"ends with %", "Ann", "ends with %"},
        {"%s", "%s%n", "%s%n"},                 // the name is never a format
        {"no name", nullptr, "no name"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatWithName(c.fmt, c.name), c.want) << c.fmt;
    EXPECT_EQ(FormatWithName(nullptr, "Ann"), "");
}

TEST(UtilsTest, TimeWindowFraction) {
    const struct { float hour, start, length, want; } cases[] = {
        {22, 21, 9, 1.0f / 9}, {3, 21, 9, 6.0f / 9}, {5, 21, 9, 8.0f / 9}, {12, 21, 9, 0},
        {21, 21, 9, 0},        {6, 21, 9, 0},        {10, 8, 4, 0.5f},     {10, 8, 0, 0},
        {10, 8, -1, 0},        {-2, 21, 9, 1.0f / 9}, {10, -16, 4, 0.5f},  {34, 8, 4, 0.5f},
        // Far out or endless: a remainder, never a loop that cannot end.
        {1e30f, 8, 4, 0},      {10, -1e30f, 4, 0},   {INFINITY, 8, 4, 0}, {10, -INFINITY, 4, 0},
        {NAN, 8, 4, 0},        {10, 8, INFINITY, 0}, {24.0f * 1e6f + 10, 8, 4, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TimeWindowFraction(c.hour, c.start, c.length), c.want, 1e-6)
            << c.hour << " in " << c.start << "+" << c.length;
}

TEST(UtilsTest, SplitStringsAndNumbers) {
    EXPECT_EQ(SplitString(",a,,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitString("1 2;3", " ;"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(SplitString(",,,", ",").empty());
    EXPECT_TRUE(SplitString("", ",").empty());
    EXPECT_EQ(SplitString("abc", ","), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(StringsToFloats({"1.5", "x", "-2e1", "3abc"}), (std::vector<float>{1.5f, 0.0f, -20.0f, 3.0f}));
    EXPECT_EQ(IntToString(-42), "-42");
    std::vector<int> v{1, 2};
    AddUniqueInt(v, 2);
    AddUniqueInt(v, 3);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
}

TEST(UtilsTest, ShuffleIsRepeatableAfterASeed) {
    CFakeEngine fake;
    HGE* saved = hge;
    hge = &fake;
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    fake.Random_Seed(17);
    ShuffleInts(a);
    fake.Random_Seed(17);
    int before = fake.draws;
    ShuffleInts(b);
    EXPECT_EQ(fake.draws - before, 16); // two draws for each element
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    hge = saved;
}

TEST(UtilsTest, PathsAndAtomicWrites) {
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a\\x", "\\b\\c"), "a/x/b/c");
    EXPECT_EQ(JoinPath("", "b"), "b");

    TempFolder dir;
    std::string path = dir.File("file.dat");
    ASSERT_TRUE(WriteFileAtomic(path, "first", 5));
    ASSERT_TRUE(WriteFileAtomic(path, "second!", 7));
    EXPECT_EQ(ReadFileText(path), "second!");
    // No temporary file stays behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, files++;
    EXPECT_EQ(files, 1);
    // A folder that does not exist: false, nothing written.
    EXPECT_FALSE(WriteFileAtomic(dir.File("no/such/file"), "x", 1));
    EXPECT_FALSE(WriteFileAtomic(dir.Path() + "/", "x", 1));
}

} // namespace

namespace {

TEST(UtilsTest, DeleteFolderRemovesItsFiles) {
    EngineScope engine;
    TempFolder dir;
    std::string player = dir.File("player1");
    WriteFileText(player + "/save.dat", "s");
    WriteFileText(player + "/dna.dat", "d");
    EXPECT_TRUE(DeleteFolder(player.c_str()));
    EXPECT_FALSE(std::filesystem::exists(player));
    // A sub-folder is not descended into: the folder stays, its files go.
    std::string other = dir.File("player2");
    WriteFileText(other + "/save.dat", "s");
    WriteFileText(other + "/inner/x.dat", "x");
    EXPECT_FALSE(DeleteFolder(other.c_str()));
    EXPECT_FALSE(std::filesystem::exists(other + "/save.dat"));
    EXPECT_TRUE(std::filesystem::exists(other + "/inner/x.dat"));
    EXPECT_TRUE(DeleteFolder(dir.File("missing").c_str())); // nothing there: gone
}

} // namespace
