// The ini registry: the syntax of the data ini files, the order of files and
// sections, lookups, the one format message in the log file, and the lines
// of what the game asked for and the data lacks (the trace's for ini keys,
// the log's for resources and strings).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AppTestUtil.h"
#include "app/IniRegistry.h"
#include "hgeresource.h"
#include "hgestrings.h"

using namespace apptest;

namespace {

class IniRegistryTest : public ::testing::Test {
protected:
    // Reads the texts as files "a", "b", ... (in this order) from the folder.
    void LoadTexts(const std::vector<std::string>& texts) {
        std::vector<std::pair<std::string, std::string>> table;
        for (size_t i = 0; i < texts.size(); i++) {
            std::string name(1, char('a' + i));
            std::string path = dir.File(name + ".ini");
            WriteFileText(path, texts[i]);
            table.emplace_back(name, path);
        }
        reg.SetFilesForTest(table);
        reg.Load("");
    }
    std::string Str(const char* s, const char* k) { return reg.GetString(s, k, "<none>"); }
    // A registry of its own that has read the text as its one file, "name".
    std::unique_ptr<CIniRegistry> ReadAlone(const std::string& name, const std::string& text) {
        auto r = std::make_unique<CIniRegistry>();
        WriteFileText(dir.File(name + ".ini"), text);
        r->SetFilesForTest({{name, dir.File(name + ".ini")}});
        r->Load(name.c_str());
        return r;
    }

    EngineScope engine;
    TempFolder dir;
    CIniRegistry reg;
};

TEST_F(IniRegistryTest, ValuesAndTheirNumberForms) {
    LoadTexts({"[S]\nv = 12.5\nw = abc\nx=-3x\ny = 7\n"});
    EXPECT_EQ(Str("S", "v"), "12.5");
    EXPECT_FLOAT_EQ(reg.GetFloat("S", "v", -1), 12.5f);
    EXPECT_EQ(reg.GetInt("S", "v", -1), 12);
    EXPECT_EQ(reg.GetFloat("S", "w", -1), 0.0f);
    EXPECT_EQ(reg.GetInt("S", "w", -1), 0);
    EXPECT_EQ(reg.GetInt("S", "x", 0), -3);
    EXPECT_EQ(reg.GetInt("S", "y", 0), 7);
    EXPECT_EQ(reg.GetInt("S", "missing", 42), 42);
    EXPECT_EQ(reg.GetInt("Nope", "y", 42), 42);
    EXPECT_STREQ(reg.GetString("S", "missing", "def"), "def");
}

struct SyntaxCase {
    const char* text;
    const char* key;
    const char* value; // null: the key must not exist
};

TEST_F(IniRegistryTest, SyntaxTable) {
    const SyntaxCase cases[] = {
        {"[S]\nq = \"two words\"\n", "q", "two words"},
        {"[S]\nq = two words\n", "q", "two"},
        {"[S]\ne = \"a\\nb \\\"c\\\" d\\\\e\"\n", "e", "a\nb \"c\" d\\e"},
        {"[S]\nt = \"abc\\", "t", "abc"},                       // backslash at the very end
        {"[S]\nu = \"open to the end", "u", "open to the end"}, // no closing quote
        {"[S]\nj = \"first   \n     second\"\n", "j", "first second"},
        {"[S]\nj = \"one\r\n\r\n  two\"\n", "j", "one two"},
        {"[S]\na = 1 b = 2\n", "b", "2"},
        {"[S]\na = 1 ; c = 3\n", "c", nullptr},
        {"[S]\na = 1\n; b = 2\n", "b", nullptr},
        // The blanks after "=" hold line breaks too: nothing after "=" takes
        // the next line's key name as its value, and its "= 3" is a key with
        // an empty name.
        {"[S]\na =\nb = 3\n", "a", "b"},
        {"[S]\na =\nb = 3\n", "b", nullptr},
        {"[S]\na =\nb = 3\n", "", "3"},
        {"[S]\r\na = \t\r\nb = 3\r\n", "a", "b"},
        {"[S]\r\na = \t\r\nb = 3\r\n", "", "3"},
        {"[S]\na =\n\n  \"x y\"\n", "a", "x y"},
        // "=" at the end of the text is a format error: the key is not kept.
        {"[S]\na = 1\nlast =", "last", nullptr},
        {"[S]\na = 1\nlast =", "a", "1"},
        {"[S]\na = 1\nlast = \t ", "last", nullptr},
        {"[S]\r\n; note =\r\nb =\r\n", "b", nullptr},
        {"[S]\na = 1\nlast = 7", "last", "7"}, // the last line without a line break
        {"[S]\na = \"\"  \nb = 3\n", "b", "3"},
        {"[S]\n; note =\nb = 3\n", "b", "3"},
        // A comment and a header's rest run to the line feed: a carriage
        // return alone ends neither.
        {"[S]\r; note = 1\rb = 3\r", "b", nullptr},
        {"[S]\r; note = 1\rb = 3\r\nc = 4\n", "c", "4"},
        {"[S] rest\rb = 3\nc = 4\n", "b", nullptr},
        {"[S] rest\rb = 3\nc = 4\n", "c", "4"},
        // A header's name runs up to "]" or the end of the text.
        {"[S\nk = 5\n", "k", nullptr},
        {"[S]\n[T\r\nk = 5\r\n", "k", nullptr},
        // Blanks before "=" may hold line breaks: the key reads on.
        {"[S]\nsplit\n= 2\nlater = 3\n", "split", "2"},
        {"[S]\nsplit\n= 2\nlater = 3\n", "later", "3"},
        {"[S]\r\nsplit \r\n\r\n  = \"x y\"\r\n", "split", "x y"},
        {"[S]\nk;x = 5\n", "k;x", "5"},
        {"[S] trailing words\nk = 5\n", "k", "5"},
        {"[S]\r\nk = 5\r\nm = \"x y\"  \r\n", "m", "x y"},
        {"[S]\nempty = \"\"\n", "empty", ""},
        {"k = 1\n[S]\nm = 2\n", "k", nullptr}, // a key before the first section is dropped
        {"k = 1\n[S]\nm = 2\n", "m", "2"},
    };
    for (const SyntaxCase& c : cases) {
        const auto r = ReadAlone("case", c.text);
        const CIniKey* key = r->FindKey("S", c.key);
        if (!c.value) {
            EXPECT_EQ(key, nullptr) << c.text;
        } else {
            ASSERT_NE(key, nullptr) << c.text;
            EXPECT_EQ(key->value, c.value) << c.text;
        }
    }

    // A name that runs over a line break is the section's name as written.
    EXPECT_EQ(ReadAlone("long", "[Two\nlines] rest\nk = 5\n")->GetInt("Two\nlines", "k", 0), 5);
}

TEST_F(IniRegistryTest, TheTextEndsAtAZeroCharacter) {
    WriteFileText(dir.File("z.ini"), std::string("[S]\nk = 1\n\0m = 2\n[T]\nn = 3\n", 27));
    reg.SetFilesForTest({{"z", dir.File("z.ini")}});
    reg.Load("z");
    EXPECT_EQ(reg.GetInt("S", "k", 0), 1);
    EXPECT_EQ(reg.GetInt("S", "m", 0), 0);
    EXPECT_EQ(reg.GetInt("T", "n", 0), 0);
    EXPECT_EQ(CountOf(engine.Log(), "has incorrect format."), 0);
}

TEST_F(IniRegistryTest, TheThirteenFilesTheirNamesAndTheirOrder) {
    const char* names[] = {"common", "dna",        "encycl", "gameplay", "intro", "level",   "map",
                           "scene",  "treedesign", "window", "music",    "sound", "tutorial"};
    // Each file names its own section, and all of them define section Shared.
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* n : names)
        files.emplace_back(std::string("data/") + n + ".ini",
                           std::string("[File.") + n + "]\nn = 1\n[Shared]\nfrom = " + n + "\n");
    std::string pack = dir.File("all.paq");
    ASSERT_TRUE(WritePack(pack, files));
    ASSERT_TRUE(hge->Resource_AttachPack(pack.c_str()));

    CIniRegistry all;
    all.Load("");
    EXPECT_EQ(all.LoadedCount(), 13);
    std::vector<std::string> order, want;
    for (const CIniSection* s : all.Sections())
        if (s->name != "Shared") order.push_back(s->name);
    for (const char* n : names) want.push_back(std::string("File.") + n);
    EXPECT_EQ(order, want);
    EXPECT_STREQ(all.GetString("Shared", "from", ""), "common"); // the first loaded wins

    // Each short name, in any case, reads its own file and no other.
    for (const char* n : names) {
        std::string upper = n;
        for (char& c : upper) c = char(toupper(c));
        CIniRegistry one;
        one.Load(upper.c_str());
        ASSERT_EQ(one.Sections().size(), 2u) << n;
        EXPECT_EQ(one.Sections()[0]->name, std::string("File.") + n);
        EXPECT_EQ(one.LoadedCount(), 1) << n;
    }
    hge->Resource_RemovePack(pack.c_str());
}

TEST_F(IniRegistryTest, MalformedLineEndsTheFileWithOneMessage) {
    LoadTexts({"[S]\nfirst = 1\nk = two words\nlater = 2\n[T]\nx = 1\n", "[U]\nok = 1\n"});
    EXPECT_EQ(reg.GetInt("S", "first", 0), 1);
    EXPECT_EQ(Str("S", "k"), "two");
    EXPECT_EQ(Str("S", "later"), "<none>");
    EXPECT_EQ(Str("T", "x"), "<none>");
    EXPECT_EQ(reg.GetInt("U", "ok", 0), 1); // the next file is read as usual
    EXPECT_EQ(reg.LoadedCount(), 2);        // the broken file counts as loaded
    std::string log = engine.Log();
    std::string message = "Ini-file " + dir.File("a.ini") + " has incorrect format.";
    EXPECT_EQ(CountOf(log, message), 1) << log;
    EXPECT_EQ(CountOf(log, "has incorrect format."), 1) << log;

    // A key without "=" before the next key is malformed too.
    auto bare = ReadAlone("bare", "[S]\nk = 1\nbare\nlater = 3\n");
    EXPECT_EQ(bare->GetInt("S", "k", 0), 1);
    EXPECT_EQ(bare->FindKey("S", "bare"), nullptr);
    EXPECT_EQ(bare->FindKey("S", "later"), nullptr);
    EXPECT_EQ(CountOf(engine.Log(), "has incorrect format."), 2);

    // So is "=" with nothing but blanks after it up to the end of the text.
    auto end = ReadAlone("end", "[S]\nk = 1\nlast =  \n\n");
    EXPECT_EQ(end->GetInt("S", "k", 0), 1);
    EXPECT_EQ(end->FindKey("S", "last"), nullptr);
    EXPECT_EQ(CountOf(engine.Log(), "Ini-file " + dir.File("end.ini") + " has incorrect format."), 1);
}

TEST_F(IniRegistryTest, SectionsOrderEmptySectionsAndCase) {
    LoadTexts({"[Empty]\n[Window.Map]\nsize = 3\n[Last]\n", "[Last]\nk = 5\n[Window.Map]\nsize = 4\nother = 1\n[Empty]\nk = 6\n"});
    std::vector<std::string> names;
    for (const CIniSection* s : reg.Sections()) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Window.Map", "Last", "Last", "Window.Map", "Empty"}));
    EXPECT_EQ(reg.GetInt("window.map", "Size", 0), 3);
    EXPECT_EQ(reg.GetInt("WINDOW.MAP", "SIZE", 0), 3);
    // The first like-named section wins, even for keys it lacks.
    EXPECT_EQ(reg.GetInt("Window.Map", "other", -1), -1);
    // The empty last section of the first file stops the lookup there.
    EXPECT_EQ(reg.GetInt("Last", "k", -1), -1);
    // An empty section that is followed by a header is dropped.
    EXPECT_EQ(reg.GetInt("Empty", "k", -1), 6);
    // The one-section cache never changes a result.
    EXPECT_EQ(reg.GetInt("Last", "k", -1), -1);
    EXPECT_EQ(reg.GetInt("Window.Map", "size", 0), 3);
    EXPECT_EQ(reg.GetInt("Empty", "k", -1), 6);
}

TEST_F(IniRegistryTest, LongNamesAndValuesAreBounded) {
    std::string longSection(100, 'S'), longKey(80, 'k'), longValue(10000, 'v');
    LoadTexts({"[" + longSection + "]\n" + longKey + " = " + longValue + "\nnext = 1\n"});
    ASSERT_EQ(reg.Sections().size(), 1u);
    EXPECT_EQ(reg.Sections()[0]->name.size(), CIniRegistry::kMaxName);
    const CIniKey* k = reg.FindKey(longSection.c_str(), longKey.c_str());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name.size(), CIniRegistry::kMaxName);
    EXPECT_EQ(k->value.size(), CIniRegistry::kMaxValue);
    EXPECT_EQ(reg.GetInt(longSection.c_str(), "next", 0), 1);
}

TEST_F(IniRegistryTest, AByteOrderMarkIsAKeyWithoutAssignmentAndEndlessNumbersAreNone) {
    LoadTexts({"\xEF\xBB\xBF[Intro]\ntime = 2\n",
               "[T]\na = inf\nb = -INF\nc = nan\nd = 1e39\ne = infinity\nf = 0.5\n"});
    // The mark and the header read as a key's name with no "=" after it:
    // the file ends there with the format message.
    EXPECT_FLOAT_EQ(reg.GetFloat("Intro", "time", -1), -1.0f);
    EXPECT_EQ(CountOf(engine.Log(), "Ini-file " + dir.File("a.ini") + " has incorrect format."), 1) << engine.Log();
    for (const char* k : {"a", "b", "c", "e"}) {
        EXPECT_FLOAT_EQ(reg.GetFloat("T", k, 7.0f), 7.0f) << k << ": the caller's default";
        EXPECT_EQ(reg.GetString("T", k, ""), std::string(reg.FindKey("T", k)->value)) << k;
    }
    EXPECT_TRUE(std::isfinite(reg.GetFloat("T", "d", 7.0f)));
    EXPECT_FLOAT_EQ(reg.GetFloat("T", "f", 7.0f), 0.5f);
}

TEST_F(IniRegistryTest, LoadByShortNameOnceAndMissingFiles) {
    WriteFileText(dir.File("one.ini"), "[A]\nk = 1\n");
    reg.SetFilesForTest({{"one", dir.File("one.ini")}, {"gone", dir.File("gone.ini")}});
    reg.Load("ONE");
    EXPECT_EQ(reg.GetInt("A", "k", 0), 1);
    WriteFileText(dir.File("one.ini"), "[A]\nk = 2\n");
    reg.Load("one"); // read only once
    EXPECT_EQ(reg.GetInt("A", "k", 0), 1);
    EXPECT_EQ(reg.Sections().size(), 1u);
    {
        TraceCapture trace;
        reg.Load("gone");
        reg.Load("gone");
        reg.Load("");
        reg.Load("unknown");
        // A file that cannot be read is told to the trace by name, once; the
        // log file holds only the format message.
        EXPECT_EQ(CountOf(trace.Text(), "gone.ini cannot be found or read"), 1) << trace.Text();
    }
    EXPECT_EQ(reg.Sections().size(), 1u);
    EXPECT_EQ(CountOf(engine.Log(), "gone.ini"), 0) << engine.Log();
    reg.UnloadAll();
    EXPECT_EQ(reg.GetInt("A", "k", 9), 9);
    EXPECT_EQ(reg.LoadedCount(), 0);
    // The registry forgets its files too: nothing is read any more.
    EXPECT_TRUE(reg.Files().empty());
    reg.Load("one");
    reg.Load("");
    EXPECT_EQ(reg.GetInt("A", "k", 9), 9);
    EXPECT_EQ(reg.LoadedCount(), 0);
}

TEST_F(IniRegistryTest, ReadsFromThePackBeforeTheFolder) {
    // The registry's own file table, relative to the program's folder: the
    // pack's copy wins over a file of the same name on disk.
    std::string pack = dir.File("test.paq");
    ASSERT_TRUE(WritePack(pack, {{"data/common.ini", "[Common]\nfFaderTime = 0.5\nnJPEGQuality = 77\n"},
                                 {"data/sound.ini", "[Sound.X]\nvolume = 33\n"}}));
    ASSERT_TRUE(hge->Resource_AttachPack(pack.c_str()));
    CIniRegistry fresh;
    fresh.Load("common");
    EXPECT_FLOAT_EQ(fresh.GetFloat("Common", "fFaderTime", 0), 0.5f);
    EXPECT_EQ(fresh.GetInt("Common", "nJPEGQuality", 0), 77);
    EXPECT_EQ(fresh.GetInt("Sound.X", "volume", 0), 0); // not loaded yet
    fresh.Load("");
    EXPECT_EQ(fresh.GetInt("Sound.X", "volume", 0), 33);
    hge->Resource_RemovePack(pack.c_str());
}

} // namespace

namespace {

// Every data ini file the game ships reads without the format message (one
// stray word would silently drop the rest of its file).
TEST(ShippedIniFiles, ReadWithoutFormatErrors) {
    EngineScope engine;
    ASSERT_TRUE(hge->Resource_AttachPack("game.paq"));
    CIniRegistry reg;
    reg.Load("");
    // Every one of the thirteen files is shipped and read.
    EXPECT_EQ(reg.LoadedCount(), 13);
    for (const CIniFile* f : reg.Files()) EXPECT_TRUE(f->loaded) << f->path;
    EXPECT_EQ(CountOf(engine.Log(), "has incorrect format."), 0) << engine.Log();
    for (const char* s : {"Sound.defaultButtonOver", "Sound.defaultButtonPress", "Sound.MMButtonLockOver",
                          "Sound.MapPlayPress", "Sound.IntroOkPress", "MusicTitle", "MusicStory"})
        EXPECT_NE(reg.FindKey(s, "volume"), nullptr) << s;
    EXPECT_FLOAT_EQ(reg.GetFloat("Common", "fFaderTime", -1), 0.25f);
    hge->Resource_RemovePack("game.paq");
}

} // namespace

// A key no file has is told to the trace once a run, in one line with the
// default the caller took; a key that is there, and FindKey's questions,
// tell nothing. The log file never hears of it.
TEST_F(IniRegistryTest, AMissingKeyIsTracedOnceWithItsDefault) {
    TraceCapture trace;
    LoadTexts({"[S]\nhere = 1\n"});
    EXPECT_EQ(reg.GetInt("S", "here", 0), 1);
    EXPECT_EQ(reg.FindKey("S", "probe"), nullptr);
    EXPECT_EQ(trace.Text().find("Missing"), std::string::npos) << trace.Text();
    EXPECT_EQ(reg.GetInt("S", "gone", 7), 7);
    EXPECT_EQ(reg.GetInt("s", "GONE", 8), 8); // the same key, another case
    EXPECT_FLOAT_EQ(reg.GetFloat("NoSection", "f", 0.5f), 0.5f);
    EXPECT_STREQ(reg.GetString("S", "text", ""), "");
    const std::string& t = trace.Text();
    EXPECT_EQ(CountOf(t, "Missing ini key: [S] gone (default 7)"), 1) << t;
    EXPECT_EQ(CountOf(t, "gone"), 1) << t;
    EXPECT_EQ(CountOf(t, "Missing ini key: [NoSection] f (default 0.5)"), 1) << t;
    EXPECT_EQ(CountOf(t, "Missing ini key: [S] text (default )"), 1) << t;
    EXPECT_EQ(engine.Log().find("Missing"), std::string::npos) << engine.Log();
}

// A key its section may leave out (the keys of a sound.ini section) is read
// like any other when it is there and means its default when it is not,
// without a word; only a section that is not there at all is told to the
// trace, once, whatever key was asked for. The log file hears of neither.
TEST_F(IniRegistryTest, AnOptionalKeyLeftOutMeansItsDefaultAndOnlyAMissingSectionIsTraced) {
    TraceCapture trace;
    LoadTexts({"[S]\nhere = 3\nf = 1.5\nt = yes\n[Empty]\n"});
    EXPECT_EQ(reg.GetOptionalInt("S", "here", 0), 3);
    EXPECT_FLOAT_EQ(reg.GetOptionalFloat("s", "F", 0), 1.5f);
    EXPECT_STREQ(reg.GetOptionalString("S", "t", ""), "yes");
    EXPECT_EQ(reg.GetOptionalInt("S", "gone", 7), 7);
    EXPECT_FLOAT_EQ(reg.GetOptionalFloat("Empty", "f", 0.5f), 0.5f);
    EXPECT_STREQ(reg.GetOptionalString("S", "text", "def"), "def");
    EXPECT_EQ(trace.Text().find("Missing"), std::string::npos) << trace.Text();
    EXPECT_EQ(reg.GetOptionalInt("Sound.Typo", "volume", 100), 100);
    EXPECT_FLOAT_EQ(reg.GetOptionalFloat("sound.typo", "pitch", 1), 1.0f);
    EXPECT_STREQ(reg.GetOptionalString("Sound.Typo", "sound", "soundSound.Typo"), "soundSound.Typo");
    const std::string& t = trace.Text();
    EXPECT_EQ(CountOf(t, "Missing ini section: [Sound.Typo]"), 1) << t;
    EXPECT_EQ(CountOf(t, "Missing"), 1) << t;
    EXPECT_EQ(engine.Log().find("Missing"), std::string::npos) << engine.Log();
}

// The resource manager and the string tables log a name they were asked for
// and do not have once, in one line each; Has and FindString ask silently.
TEST_F(IniRegistryTest, MissingResourcesAndStringsAreLoggedOnce) {
    const std::string script = "[Sprite sprHere]\nrect = 0,0,4,4\n[Texture texOnly]\nfile = data/none.png\n";
    hgeResourceManager res;
    res.LoadScriptText(script.data(), script.size(), "test.res");
    EXPECT_TRUE(res.Has("sprHere"));
    EXPECT_FALSE(res.Has("sprProbe"));
    EXPECT_NE(res.GetSprite("sprHere"), nullptr);
    EXPECT_EQ(engine.Log().find("Missing"), std::string::npos) << engine.Log();
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(res.GetSprite("sprGone"), nullptr);
        EXPECT_EQ(res.GetSprite("texOnly"), nullptr); // there, but no sprite
        EXPECT_EQ(res.GetFont("fntGone"), nullptr);
        EXPECT_EQ(res.GetEffect("sndGone"), 0u);
        EXPECT_EQ(res.GetStringTable("strGone"), nullptr);
    }
    const std::string text = "Here = \"yes\"\n";
    hgeStringTable table;
    table.LoadFromText(text.data(), text.size(), "strings.txt");
    EXPECT_EQ(table.FindString("Probe"), nullptr);
    EXPECT_STREQ(table.GetString("here"), "yes");
    EXPECT_EQ(table.GetString("Gone"), nullptr);
    EXPECT_EQ(table.GetString("GONE"), nullptr);
    const std::string log = engine.Log();
    for (const char* line : {"Missing sprite: sprGone", "Missing sprite: texOnly", "Missing font: fntGone", "Missing sound: sndGone",
                             "Missing string table: strGone", "Missing string: Gone in strings.txt"})
        EXPECT_EQ(CountOf(log, line), 1) << line << "\n" << log;
    EXPECT_EQ(CountOf(log, "Probe"), 0) << log;
    EXPECT_EQ(CountOf(log, "Missing "), 6) << log;
}
