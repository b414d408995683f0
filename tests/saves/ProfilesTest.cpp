// Player profiles with real player folders in a temporary per-user folder:
// the list file, adding, selecting, deleting with renumbering, corrupted
// list files, and the progress block with its feature locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

#include "AppTestUtil.h"
#include "app/Settings.h"
#include "plants/DNATable.h"
#include "saves/ProfileList.h"

namespace fs = std::filesystem;

namespace {

// "P1", "P2", ...
std::string PlayerName(int n) {
    std::string name = "P";
    name += std::to_string(n);
    return name;
}


class Profiles : public ::testing::Test {
protected:
    std::string User() const { return engine.user.Path(); }
    std::string Folder(int n) const { return User() + "/player" + std::to_string(n); }
    // Marks player n's folder with a file holding text, and a file in a sub-folder.
    void Mark(int n, const std::string& text) {
        WriteFileText(Folder(n) + "/save.dat", text);
        WriteFileText(Folder(n) + "/shots/keep.txt", text);
    }
    std::string MarkOf(int n) const { return ReadFileText(Folder(n) + "/save.dat"); }
    void WriteList(const void* data, size_t size) {
        FILE* f = fopen((User() + "/profiles.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(data, 1, size, f);
        fclose(f);
    }
    std::vector<std::string> Names(const CProfileList& l) const { return l.GetNames(); }

    apptest::EngineScope engine;
};

} // namespace

TEST_F(Profiles, AddedPlayersGetFoldersAndTheListFileRoundTrips) {
    CProfileList list(User());
    list.LoadList(); // no file: no players
    EXPECT_EQ(list.GetCurrentNumber(), -1);
    EXPECT_EQ(list.GetCurrent(), nullptr);

    ASSERT_NE(list.AddProfile("Ann"), nullptr);
    ASSERT_NE(list.AddProfile("Bob"), nullptr);
    CProfile* cid = list.AddProfile("Cid");
    ASSERT_NE(cid, nullptr);
    EXPECT_EQ(list.GetCurrentNumber(), 3);
    EXPECT_EQ(list.GetCurrent(), cid);
    EXPECT_TRUE(fs::is_directory(Folder(1)) && fs::is_directory(Folder(3)));
    EXPECT_EQ(cid->GetPlayerFolder(), Folder(3));
    EXPECT_EQ(cid->GetSavePath(), Folder(3) + "/save.dat");
    EXPECT_EQ(cid->GetDNAPath(), Folder(3) + "/dna.dat");

    list.SetCurrent(2);
    ASSERT_TRUE(list.SaveList());
    const std::string file = ReadFileText(User() + "/profiles.dat");
    ASSERT_EQ(file.size(), 404u);
    int32_t current;
    memcpy(&current, file.data(), 4);
    EXPECT_EQ(current, 2);
    EXPECT_STREQ(file.data() + 4 + 40, "Bob");
    EXPECT_EQ(file[4 + 3 * 40], '\0'); // slot 4 empty

    CProfileList again(User());
    again.LoadList();
    EXPECT_EQ(Names(again), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(again.GetCurrentNumber(), 2);
}

TEST_F(Profiles, SelectingAndTheTenSlotLimit) {
    CProfileList list(User());
    for (int i = 1; i <= 10; i++) ASSERT_NE(list.AddProfile(PlayerName(i).c_str()), nullptr);
    EXPECT_EQ(list.AddProfile("Eleventh"), nullptr);
    EXPECT_EQ(list.GetCurrentNumber(), 10);
    for (int bad : {0, -1, 11}) {
        list.SetCurrent(bad);
        EXPECT_EQ(list.GetCurrentNumber(), -1) << bad;
    }
    // Selecting a player clears every loaded flag, the new one's included.
    list.GetProfile(4)->SetLoaded(true);
    list.GetProfile(7)->SetLoaded(true);
    list.SetCurrent(7);
    EXPECT_EQ(list.GetCurrentNumber(), 7);
    for (int n = 1; n <= 10; n++) EXPECT_FALSE(list.GetProfile(n)->IsLoaded()) << n;
}

TEST_F(Profiles, DeletingAMiddlePlayerMovesTheLaterOnesDown) {
    CProfileList list(User());
    list.AddProfile("Ann");
    list.AddProfile("Bob");
    list.AddProfile("Cid");
    Mark(1, "ann");
    Mark(2, "bob");
    Mark(3, "cid");
    ASSERT_EQ(list.GetCurrentNumber(), 3);

    ASSERT_TRUE(list.DeleteProfile(2));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_EQ(list.GetProfile(3), nullptr);
    EXPECT_EQ(list.GetCurrentNumber(), 2); // still Cid
    EXPECT_STREQ(list.GetCurrent()->GetName(), "Cid");
    EXPECT_EQ(list.GetCurrent()->GetSavePath(), Folder(2) + "/save.dat");
    EXPECT_EQ(MarkOf(1), "ann");
    EXPECT_EQ(MarkOf(2), "cid");
    EXPECT_EQ(ReadFileText(Folder(2) + "/shots/keep.txt"), "cid");
    EXPECT_FALSE(fs::exists(Folder(3)));
    // Nothing of the deleted player is left anywhere in the user folder.
    for (const auto& e : fs::recursive_directory_iterator(User()))
        if (e.is_regular_file()) {
            EXPECT_NE(ReadFileText(e.path().string()), "bob") << e.path();
        }

    // The list file written afterwards names the same players.
    ASSERT_TRUE(list.SaveList());
    CProfileList again(User());
    again.LoadList();
    EXPECT_EQ(Names(again), (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_EQ(again.GetCurrentNumber(), 2);
}

TEST_F(Profiles, CurrentNumberAfterADeleteFollowsThePlayer) {
    struct Case {
        int players, current, deleted, expected;
    };
    const Case cases[] = {
        {3, 3, 2, 2}, // a later current moves down with its player
        {3, 1, 2, 1}, // an earlier one stays
        {3, 2, 2, 1}, // the current player itself: the one before
        {3, 1, 1, 1}, // the first and current: the next one, now first
        {1, 1, 1, 1}, // the only player: 1, although nobody is left
    };
    for (const Case& c : cases) {
        for (int n = 1; n <= 10; n++) fs::remove_all(Folder(n));
        CProfileList list(User());
        for (int i = 0; i < c.players; i++) list.AddProfile(PlayerName(i + 1).c_str());
        list.SetCurrent(c.current);
        ASSERT_TRUE(list.DeleteProfile(c.deleted));
        EXPECT_EQ(list.GetCurrentNumber(), c.expected) << c.players << " " << c.current << " " << c.deleted;
    }
    CProfileList list(User());
    list.AddProfile("Solo");
    ASSERT_TRUE(list.DeleteProfile(1));
    EXPECT_EQ(list.GetCurrent(), nullptr);
    list.SetCurrent(list.GetCurrentNumber());
    EXPECT_EQ(list.GetCurrentNumber(), -1);
    EXPECT_FALSE(list.DeleteProfile(1)); // an empty slot
    EXPECT_FALSE(list.DeleteProfile(0));
    EXPECT_FALSE(list.DeleteProfile(11));
}

TEST_F(Profiles, ADeleteNeverLetsTheImagesOfOnePlayerBeSavedAsAnothers) {
    // Bob's game is in the images and Bob is deleted; the current number then
    // falls to Ann, whose loaded flag is stale from earlier in the run. Until
    // the game manager loads Ann's game, saving writes the list only, never
    // Bob's images into Ann's files.
    CProfileList list(User());
    list.AddProfile("Ann");
    list.AddProfile("Bob");
    list.AddProfile("Cid");
    Mark(1, "ann");
    Mark(2, "bob");
    Mark(3, "cid");
    list.SetCurrent(2);
    list.GetProfile(1)->SetLoaded(true);
    list.GetProfile(2)->SetLoaded(true);
    list.GetProfile(3)->SetLoaded(true);

    ASSERT_TRUE(list.DeleteProfile(2));
    ASSERT_EQ(list.GetCurrentNumber(), 1);
    for (int n = 1; n <= 2; n++) EXPECT_FALSE(list.GetProfile(n)->IsLoaded()) << n;
    auto image = std::make_unique<CSaveData>();
    EXPECT_TRUE(list.SavePlayerData(image.get(), nullptr, false));
    EXPECT_EQ(MarkOf(1), "ann");
    EXPECT_EQ(MarkOf(2), "cid");
    EXPECT_TRUE(fs::exists(User() + "/profiles.dat"));
}

TEST_F(Profiles, SavingAPlayersDataWritesTheListThenTheGameThenThePlants) {
    CProfileList list(User());
    CProfile* p = list.AddProfile("Ann");
    p->SetLoaded(true);
    p->Progress().score = 321;
    auto image = std::make_unique<CSaveData>();
    CDNATable library;
    CDNARecord plant;
    library.Set(plant, 0);
    ASSERT_TRUE(list.SavePlayerData(image.get(), &library, false));
    EXPECT_EQ(image->progress.score, 321); // the progress went into the image first
    EXPECT_EQ(fs::file_size(p->GetSavePath()), CSaveData::kFileSize);
    EXPECT_EQ(fs::file_size(p->GetDNAPath()), sizeof(CDNARecord));
    EXPECT_EQ(fs::file_size(User() + "/profiles.dat"), 404u);

    // Profiles only: the player's files stay as they are.
    fs::remove(p->GetSavePath());
    ASSERT_TRUE(list.SavePlayerData(image.get(), &library, true));
    EXPECT_FALSE(fs::exists(p->GetSavePath()));
}

TEST_F(Profiles, NamesAreBoundedAtThirtyNineCharactersAndNeverPaths) {
    const std::string n39(39, 'x');
    const std::string n50(50, 'y');
    CProfileList list(User());
    EXPECT_EQ(list.AddProfile(n39.c_str())->GetName(), n39);
    EXPECT_EQ(list.AddProfile(n50.c_str())->GetName(), std::string(39, 'y'));
    CProfile* odd = list.AddProfile("../../etc");
    EXPECT_EQ(odd->GetPlayerFolder(), Folder(3));
    ASSERT_TRUE(list.SaveList());
    CProfileList again(User());
    again.LoadList();
    EXPECT_EQ(Names(again), (std::vector<std::string>{n39, std::string(39, 'y'), "../../etc"}));
}

TEST_F(Profiles, CorruptedListFilesLoadSafely) {
    struct Case {
        const char* what;
        int32_t current;
        int names;     // slots 1..names carry a name
        bool unterminated;
        size_t size;   // bytes of the file written
        int expectedCount, expectedCurrent;
    };
    const Case cases[] = {
        {"current beyond the players", 77, 2, false, 404, 2, 2},
        {"negative current", -5, 3, false, 404, 3, 1},
        {"current of none with players", -1, 2, false, 404, 2, 1},
        {"no players", 4, 0, false, 404, 0, -1},
        {"unterminated names in every slot", 3, 10, true, 404, 10, 3},
        {"a short file counts as far as it goes", 2, 3, false, 4 + 40 + 10, 2, 2},
        {"a file too short for the current number", 0, 0, false, 3, 0, -1},
        {"a longer file reads its first 404 bytes", 1, 1, false, 500, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 1; n <= 10; n++) fs::remove_all(Folder(n));
        std::vector<uint8_t> bytes(600, 0);
        memcpy(bytes.data(), &c.current, 4);
        for (int s = 0; s < c.names; s++) {
            char* name = reinterpret_cast<char*>(bytes.data() + 4 + 40 * s);
            if (c.unterminated)
                memset(name, 'A' + s, 40);
            else
                snprintf(name, 40, "Player%d", s + 1);
        }
        WriteList(bytes.data(), c.size);
        CProfileList list(User());
        list.LoadList();
        int count = 0;
        for (int n = 1; n <= 10; n++)
            if (list.GetProfile(n)) count = n;
        EXPECT_EQ(count, c.expectedCount);
        EXPECT_EQ(list.GetCurrentNumber(), c.expectedCurrent);
        for (int n = 1; n <= count; n++) EXPECT_LE(strlen(list.GetProfile(n)->GetName()), 39u);
        if (c.unterminated) {
            EXPECT_EQ(list.GetProfile(10)->GetName(), std::string(39, 'J'));
        }
    }
}

TEST_F(Profiles, LeftoverFoldersAndEmptyNamesStillMakePlayers) {
    // Names in slots 1..3 with slot 2 empty, and a player folder 5 on disk.
    CProfilesRecord record;
    record.current = 5;
    strcpy(record.names[0], "Ann");
    strcpy(record.names[2], "Cid");
    WriteList(&record, sizeof record);
    fs::create_directories(Folder(5));

    CProfileList list(User());
    list.LoadList();
    ASSERT_EQ(list.GetNames().size(), 5u);
    EXPECT_STREQ(list.GetProfile(2)->GetName(), "Unknown"); // no string table loaded
    EXPECT_STREQ(list.GetProfile(4)->GetName(), "Unknown");
    EXPECT_STREQ(list.GetProfile(5)->GetName(), "Unknown");
    EXPECT_EQ(list.GetCurrentNumber(), 5);
    EXPECT_TRUE(fs::is_directory(Folder(4))); // every player gets its folder
}

TEST_F(Profiles, AListOfNamesNoPlayerTypesIsKeptAndMakesNothingOnDisk) {
    // Ann's and Bob's folders, and a list of bytes that no run of the game
    // wrote: the players come from their folders, the list stays as it is,
    // and no folder is made for the names it seems to hold.
    Mark(1, "Ann");
    Mark(2, "Bob");
    std::vector<uint8_t> garbage(sizeof(CProfilesRecord));
    for (size_t i = 0; i < garbage.size(); i++) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    WriteList(garbage.data(), garbage.size());
    auto entries = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(User()))
            if (e.path().filename() != "test.log") out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = entries();

    CProfileList list(User());
    list.LoadList();
    EXPECT_TRUE(list.IsListUnreadable());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Unknown", "Unknown"}));
    EXPECT_NE(engine.Log().find(User() + "/profiles.dat is not a player list of this game"), std::string::npos)
        << engine.Log();
    EXPECT_FALSE(list.SaveList());
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(ReadFileBytes(User() + "/profiles.dat"), garbage);
    EXPECT_EQ(MarkOf(1), "Ann");
    EXPECT_EQ(MarkOf(2), "Bob");
}

TEST(Profile, LevelsTutorialAndFeatureLocks) {
    CProfile p("/nowhere");
    EXPECT_STREQ(p.GetName(), "");
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_EQ(p.GetSavePath(), "");
    p.SetNumber(4);
    EXPECT_EQ(p.GetPlayerFolder(), "/nowhere/player4");

    p.SetLevel(5);
    EXPECT_EQ(p.Progress().storyLevel, 5);
    EXPECT_EQ(p.Progress().highestLevel, 5);
    EXPECT_EQ(p.Progress().freeLevelsOpen, 5);
    p.SetLevel(2); // replaying an old level lowers nothing
    EXPECT_EQ(p.Progress().highestLevel, 5);
    EXPECT_EQ(p.Progress().freeLevelsOpen, 5);
    p.SetHighestLevel(0);
    EXPECT_EQ(p.Progress().highestLevel, 0);
    EXPECT_EQ(p.Progress().freeLevelsOpen, 5);
    p.SetHighestLevel(9);
    EXPECT_EQ(p.Progress().freeLevelsOpen, 8);

    // Hints switched on from off with reset clear the marks; otherwise not.
    struct Case { bool wasOn, turnOn, reset, cleared; };
    for (Case c : {Case{false, true, true, true}, Case{true, true, true, false}, Case{false, true, false, false},
                   Case{true, false, true, false}}) {
        p.Progress().showTutorial = c.wasOn;
        p.Progress().tutorialShown[3] = 1;
        p.Progress().SetLevelMark(70, 1);
        p.SetShowTutorial(c.turnOn, c.reset);
        EXPECT_EQ(p.Progress().showTutorial, c.turnOn ? 1 : 0);
        EXPECT_EQ(p.Progress().tutorialShown[3], c.cleared ? 0 : 1);
        EXPECT_EQ(p.Progress().GetLevelMark(70), c.cleared ? 0 : 1);
    }

    // Locks are cleared at their unlock levels and never set again.
    const int saved[4] = {g_Settings.nFreeplayUnlockLevel, g_Settings.nEncyclopediaUnlockLevel,
                          g_Settings.nTreeDesignerUnlockLevel, g_Settings.nBonusUnlockLevel};
    g_Settings.nFreeplayUnlockLevel = 1;
    g_Settings.nEncyclopediaUnlockLevel = 2;
    g_Settings.nTreeDesignerUnlockLevel = 3;
    g_Settings.nBonusUnlockLevel = 4;
    CProfile q("/nowhere");
    auto image = std::make_unique<CSaveData>();
    image->progress.highestLevel = 2;
    image->progress.score = 77;
    q.LoadProgress(image.get());
    EXPECT_EQ(q.Progress().score, 77);
    bool free, designer, encyclopedia;
    q.GetFeatureLocks(free, designer, encyclopedia);
    EXPECT_FALSE(free);
    EXPECT_FALSE(encyclopedia);
    EXPECT_TRUE(designer);
    EXPECT_EQ(q.Progress().bonusesLocked, 1);
    q.SetHighestLevel(4);
    q.UpdateFeatureLocks();
    EXPECT_EQ(q.Progress().bonusesLocked, 0);
    q.SetHighestLevel(0);
    q.UpdateFeatureLocks();
    q.GetFeatureLocks(free, designer, encyclopedia);
    EXPECT_FALSE(free || designer || encyclopedia);
    g_Settings.nFreeplayUnlockLevel = saved[0];
    g_Settings.nEncyclopediaUnlockLevel = saved[1];
    g_Settings.nTreeDesignerUnlockLevel = saved[2];
    g_Settings.nBonusUnlockLevel = saved[3];

    // Saving puts the block at offset 4 of the image.
    q.Progress().score = 9;
    q.SaveProgress(image.get());
    int32_t score;
    memcpy(&score, reinterpret_cast<const uint8_t*>(image.get()) + 4 + 20, 4);
    EXPECT_EQ(score, 9);
}

namespace {

TEST_F(Profiles, AMissingOrUnreadableListBesidePlayerFoldersLosesNoPlayer) {
    struct Case {
        const char* what;
        bool unreadable; // a folder in the list's place: there, but no file to read
    } cases[] = {{"missing", false}, {"unreadable", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(User() + "/profiles.dat");
        for (int n = 1; n <= 10; n++) fs::remove_all(Folder(n));
        Mark(1, "ann");
        Mark(2, "bob");
        if (c.unreadable) fs::create_directories(User() + "/profiles.dat/x");

        CProfileList list(User());
        list.LoadList();
        EXPECT_EQ(list.GetNames().size(), 2u) << "the players' folders still count";
        EXPECT_EQ(list.IsListUnreadable(), c.unreadable);
        CProfile* added = list.AddProfile("New");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetPlayerFolder(), Folder(3)) << "a new player never takes over an old game";
        EXPECT_EQ(MarkOf(1), "ann");
        EXPECT_EQ(MarkOf(2), "bob");
        if (c.unreadable) {
            EXPECT_FALSE(list.SaveList()) << "a list that could not be read is never written over";
            EXPECT_TRUE(fs::is_directory(User() + "/profiles.dat/x"));
            EXPECT_NE(engine.Log().find("profiles.dat"), std::string::npos) << engine.Log();
        } else {
            EXPECT_TRUE(list.SaveList());
        }
    }
    fs::remove_all(User() + "/profiles.dat");
}

TEST_F(Profiles, ANewPlayerNeverGetsAFolderThatHoldsFiles) {
    Mark(1, "old game");
    fs::create_directories(Folder(2)); // empty: free to take
    CProfileList list(User());
    EXPECT_EQ(list.AddProfile("Ann")->GetPlayerFolder(), Folder(2));
    EXPECT_EQ(list.AddProfile("Bob")->GetPlayerFolder(), Folder(3));
    EXPECT_EQ(MarkOf(1), "old game");
}

TEST_F(Profiles, TemporaryFilesOfWritesCutShortGoWhenTheListIsRead) {
    Mark(1, "ann");
    const std::vector<std::string> stale = {User() + "/profiles.dat.tmpAb12Cd", Folder(1) + "/save.dat.tmpQWERTY",
                                            Folder(1) + "/dna.dat.tmp000000"};
    for (const std::string& f : stale) WriteFileText(f, std::string(1000, 'x'));
    WriteFileText(Folder(1) + "/notes.tmpABCDEF", "mine");
    CProfileList list(User());
    list.LoadList();
    for (const std::string& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(Folder(1) + "/notes.tmpABCDEF"));
    EXPECT_EQ(MarkOf(1), "ann");
}

// The file size limit of the process, for a test's life: a write beyond it
// fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_saved;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(Profiles, AFailedSaveKeepsEveryOldFileAndSaysWhy) {
    CProfileList list(User());
    CProfile* ann = list.AddProfile("Ann");
    CProfile* bob = list.AddProfile("Bob");
    list.SetCurrent(1);
    ann->SetLoaded(true);
    auto image = std::make_unique<CSaveData>();
    image->seed = 1;
    CDNATable library;
    CDNARecord plant;
    library.Set(plant, 0);
    ASSERT_TRUE(list.SavePlayerData(image.get(), &library, false));
    const std::string oldList = ReadFileText(list.GetPath());

    // Bob's game, and a disk that is full after a few kilobytes: the list
    // and the plants would fit, the saved game does not.
    list.SetCurrent(2);
    bob->SetLoaded(true);
    image->seed = 2;
    library.Set(plant, 1);
    {
        FileSizeLimit full(64 * 1024);
        EXPECT_FALSE(list.SavePlayerData(image.get(), &library, false));
    }
    EXPECT_EQ(ReadFileText(list.GetPath()), oldList) << "the list is as it was";
    EXPECT_FALSE(fs::exists(bob->GetSavePath()));
    EXPECT_FALSE(fs::exists(bob->GetDNAPath())) << "no plants of a save that failed";
    for (const auto& e : fs::directory_iterator(Folder(2))) ADD_FAILURE() << "left behind: " << e.path();
    const std::string log = engine.Log();
    EXPECT_NE(log.find(bob->GetSavePath()), std::string::npos) << log;
    EXPECT_NE(log.find("File too large"), std::string::npos) << log;
}

} // namespace
