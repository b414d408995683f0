// Resource lookup: names written Windows-style (any case, backslashes) must
// find files in game.paq and in the program folder; enumeration must survive
// the caller deleting what it lists (DeleteFolder does exactly that).
#include "Pack.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Looks up and lists resources in real zip archives and folders, built afresh for each test below
// a temporary root. Files are written under root/src, zipped by MakePack and attached by the test,
// while prog plays the program folder that is searched on disk. LoadText, Files and Folders turn
// the pointers that CResourcePacks returns into strings and sets that can be compared. SetUp has
// to name the program folder before relative names can be found there. The archives need the zip
// command and a POSIX shell.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running. With an empty root, prog would be
        // a relative path and the files would land in the working folder.
        ASSERT_FALSE(folder.Path().empty());
        root = folder.Path();
        prog = root / "prog";
        fs::create_directories(prog);
        packs.SetProgramFolder(prog.string() + "/");
    }

    static void Write(const fs::path& p, const std::string& text)
    {
        // An ofstream does not create missing folders. The temporary stream below closes at the
        // end of its statement, so the text is written out before the caller goes on.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // Builds root/<name> with the zip tool from files under root/src.
    void MakePack(const std::string& name, const std::string& files)
    {
        // Zipping from inside src makes the entry names relative, such as data/window.ini, with no
        // temporary path in them. The list of files stays unquoted so that it can name several, as
        // in "Data data".
        const std::string cmd = "cd '" + (root / "src").string() + "' && zip -q -r '" + (root / name).string() + "' " +
                                files;
        // ASSERT leaves only this helper, not the test that called it: if zip is missing, this
        // failure comes first and a failed AttachPack follows.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    // A missing resource and an empty one both return "", so a caller that must tell them apart
    // passes found.
    std::string LoadText(const char* name, bool* found = nullptr)
    {
        // Starts at a value that is neither zero nor a real size, so the check below shows that a
        // failed Load sets the size to 0.
        uint32_t size = 12345;
        void* block = packs.Load(name, &size);
        if (found)
            *found = block != nullptr;
        if (!block) {
            EXPECT_EQ(size, 0u);
            return "";
        }
        EXPECT_EQ(static_cast<const char*>(block)[size], '\0') << "spare zero byte";
        // The copy goes by size, so zero bytes inside the data survive, and it is made before the
        // block is freed.
        std::string s(static_cast<const char*>(block), size);
        packs.Free(block);
        return s;
    }

    std::set<std::string> Files(const std::string& pattern)
    {
        std::set<std::string> names;
        // The pattern starts a listing and nullptr asks for its next name, until null ends it.
        // Each name is copied into the set before the next call.
        for (const char* n = packs.EnumFiles(pattern.c_str()); n; n = packs.EnumFiles(nullptr))
            names.insert(n);
        return names;
    }
    std::set<std::string> Folders(const std::string& pattern)
    {
        std::set<std::string> names;
        for (const char* n = packs.EnumFolders(pattern.c_str()); n; n = packs.EnumFolders(nullptr))
            names.insert(n);
        return names;
    }

    // Members are destroyed in reverse order, so packs is gone before the destructor of folder
    // runs.
    TempFolder folder;
    fs::path root, prog;
    CResourcePacks packs;
};

} // namespace

TEST_F(PackTest, PackNamesIgnoreCaseAndBackslashesThenDiskIsSearched)
{
    Write(root / "src/Data/Sounds/Click.WAV", "click-data");
    // On a case-sensitive disk this is a second folder beside Data, and the pack holds both
    // spellings. "Data\Window.ini" must still reach data/window.ini.
    Write(root / "src/data/window.ini", "[Main]");
    MakePack("game.paq", "Data data");
    Write(prog / "data/only_on_disk.txt", "disk");

    ASSERT_TRUE(packs.AttachPack((root / "game.paq").c_str(), nullptr));
    EXPECT_EQ(LoadText("data\\sounds\\click.wav"), "click-data");
    EXPECT_EQ(LoadText("DATA/SOUNDS/CLICK.wav"), "click-data");
    EXPECT_EQ(LoadText(".\\Data\\Sounds\\Click.WAV"), "click-data");
    EXPECT_EQ(LoadText("Data\\Window.ini"), "[Main]");
    EXPECT_EQ(LoadText("data\\only_on_disk.txt"), "disk");

    bool found = true;
    LoadText("data\\missing.txt", &found);
    EXPECT_FALSE(found);
    // zip -r also stores entries for the folders themselves, so this name can match an entry and
    // must still count as missing.
    LoadText("data\\sounds", &found); // a folder is not a resource
    EXPECT_FALSE(found);
}

TEST_F(PackTest, PackWinsOverDiskAndLaterPacksOverEarlier)
{
    Write(root / "src/a/same.txt", "from pack 1");
    Write(root / "src/a/first.txt", "only in pack 1");
    MakePack("one.zip", "a");
    Write(root / "src/a/same.txt", "from pack 2");
    // Removed before the second archive is made, so first.txt exists in one.zip alone. Finding it
    // while two.zip is attached shows that the search goes on through the packs name by name.
    fs::remove(root / "src/a/first.txt");
    MakePack("two.zip", "a/same.txt");
    Write(prog / "a/same.txt", "from disk");

    EXPECT_EQ(LoadText("a/same.txt"), "from disk");
    ASSERT_TRUE(packs.AttachPack((root / "one.zip").c_str(), nullptr));
    EXPECT_EQ(LoadText("a/same.txt"), "from pack 1");
    ASSERT_TRUE(packs.AttachPack((root / "two.zip").c_str(), nullptr));
    EXPECT_EQ(LoadText("A\\Same.txt"), "from pack 2");
    EXPECT_EQ(LoadText("a/first.txt"), "only in pack 1");

    packs.RemovePack((root / "two.zip").c_str());
    EXPECT_EQ(LoadText("a/same.txt"), "from pack 1");
    packs.RemoveAllPacks();
    EXPECT_EQ(LoadText("a/same.txt"), "from disk");
}

TEST_F(PackTest, AKeptBlockIsTakenByTheNextLoadOfItsNameInsteadOfReadingItAgain)
{
    Write(root / "src/data/big.dat", std::string(100000, 'x') + "end");
    Write(root / "src/data/other.ini", "[Other]");
    MakePack("game.paq", "data");
    Write(prog / "data/loose.txt", "loose");
    ASSERT_TRUE(packs.AttachPack((root / "game.paq").c_str(), nullptr));

    // Read to be checked and kept, then read to be used: one read, the same bytes.
    uint32_t size = 0;
    void* checked = packs.Load("data/big.dat", &size);
    ASSERT_NE(checked, nullptr);
    // Keep takes the block over: the test neither reads nor frees it afterwards.
    packs.Keep(checked);
    EXPECT_EQ(packs.EntriesRead(), 1u);
    // Another spelling of the name finds the kept block, and the count of entries read stays at 1.
    // LoadText then frees the block, so the load after it has to read again.
    const std::string used = LoadText("DATA\\BIG.DAT");
    EXPECT_EQ(used.size(), 100003u);
    EXPECT_EQ(used.substr(used.size() - 3), "end");
    EXPECT_EQ(packs.EntriesRead(), 1u);
    // Taken once: the next load reads the entry again.
    EXPECT_EQ(LoadText("data/big.dat"), used);
    EXPECT_EQ(packs.EntriesRead(), 2u);

    // A file from the program folder is not kept (it may change on disk).
    void* loose = packs.Load("data/loose.txt", &size);
    ASSERT_NE(loose, nullptr);
    packs.Keep(loose);
    Write(prog / "data/loose.txt", "changed");
    EXPECT_EQ(LoadText("data/loose.txt"), "changed");

    // Kept blocks go with their pack: a name then comes from the next place.
    packs.Keep(packs.Load("data/other.ini", &size));
    // Written only after the packed text was kept, and with different text: "[Disk]" can come from
    // neither the pack nor the kept block.
    Write(prog / "data/other.ini", "[Disk]");
    packs.RemoveAllPacks();
    EXPECT_EQ(LoadText("data/other.ini"), "[Disk]");
}

TEST_F(PackTest, MissingOrBrokenPackIsRefusedQuietly)
{
    EXPECT_FALSE(packs.AttachPack((root / "nope.paq").c_str(), nullptr));
    Write(root / "junk.paq", "this is not a zip file at all");
    EXPECT_FALSE(packs.AttachPack((root / "junk.paq").c_str(), nullptr));
    EXPECT_FALSE(packs.AttachPack(nullptr, nullptr));
    bool found = true;
    LoadText("anything.txt", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(packs.Load(nullptr, nullptr), nullptr);
    packs.Free(nullptr);
}

TEST_F(PackTest, AbsolutePathsComeFromDiskOnlyAndEmptyFilesLoad)
{
    Write(root / "src/save.dat", "packed save");
    MakePack("game.paq", "save.dat");
    ASSERT_TRUE(packs.AttachPack((root / "game.paq").c_str(), nullptr));

    bool found = true;
    // The pack has an entry save.dat. If the program folder were cut off the front of this path,
    // the rest would match it.
    LoadText((prog / "save.dat").c_str(), &found);
    EXPECT_FALSE(found) << "an absolute path must not be served from a pack";
    Write(prog / "save.dat", "disk save");
    EXPECT_EQ(LoadText((prog / "save.dat").c_str()), "disk save");

    Write(prog / "empty.txt", "");
    uint32_t size = 99;
    void* block = packs.Load("empty.txt", &size);
    // An empty file gives a block holding just the spare zero byte, because null is the answer for
    // a missing file.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(static_cast<const char*>(block)[0], '\0');
    packs.Free(block);
}

TEST_F(PackTest, MakePathJoinsTheProgramFolder)
{
    EXPECT_EQ(std::string(packs.MakePath("data\\dna.dat")), prog.string() + "/data/dna.dat");
    EXPECT_EQ(std::string(packs.MakePath("/home/x/save.dat")), "/home/x/save.dat");
    EXPECT_EQ(std::string(packs.MakePath(nullptr)), prog.string() + "/");
}

TEST_F(PackTest, EnumerationMatchesPatternsAndSeparatesFilesFromFolders)
{
    Write(prog / "shots/Garden_001.JPG", "x");
    Write(prog / "shots/garden_002.jpg", "x");
    Write(prog / "shots/garden_1234.jpg", "x");
    Write(prog / "shots/notes.txt", "x");
    fs::create_directories(prog / "shots/player1");
    fs::create_directories(prog / "shots/Player2");

    // Each ? stands for exactly one character, so garden_1234.jpg is left out. Case is ignored in
    // matching, but the names come back as they are spelled on disk.
    EXPECT_EQ(Files("shots\\garden_???.jpg"), (std::set<std::string>{"Garden_001.JPG", "garden_002.jpg"}));
    EXPECT_EQ(Files("shots\\*"),
              (std::set<std::string>{"Garden_001.JPG", "garden_002.jpg", "garden_1234.jpg", "notes.txt"}));
    EXPECT_EQ(Folders("shots\\*"), (std::set<std::string>{"player1", "Player2"}));
    EXPECT_EQ(Folders("shots\\player2"), (std::set<std::string>{"Player2"}));
    EXPECT_EQ(Folders((prog / "shots/player*").string()), (std::set<std::string>{"player1", "Player2"}));
    EXPECT_TRUE(Files("nowhere\\*").empty());
    // The last listing has run out, and asking again must not start it over.
    EXPECT_EQ(packs.EnumFiles(nullptr), nullptr) << "stays at the end";
}

TEST_F(PackTest, EnumerationSurvivesDeletingTheListedFiles)
{
    const fs::path dir = prog / "player3";
    for (int i = 0; i < 6; ++i)
        Write(dir / ("file" + std::to_string(i) + ".dat"), "x");
    // A folder among the files must not be listed: the loop has to count 6, not 7.
    fs::create_directories(dir / "inner");

    int removed = 0;
    const std::string pattern = dir.string() + "\\*";
    // Each file disappears before the next name is asked for. A listing disturbed by that could
    // skip names, and the count would fall short of 6.
    for (const char* n = packs.EnumFiles(pattern.c_str()); n; n = packs.EnumFiles(nullptr)) {
        EXPECT_EQ(std::strchr(n, '/'), nullptr) << "bare names only";
        EXPECT_EQ(std::remove((dir / n).c_str()), 0) << n;
        ++removed;
    }
    EXPECT_EQ(removed, 6);
    EXPECT_TRUE(Files(pattern).empty());
    EXPECT_EQ(Folders(prog.string() + "/player3"), (std::set<std::string>{"player3"}));
}
