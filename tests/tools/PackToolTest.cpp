// vg_pack makes game.paq: the same staged files give the same bytes whenever
// and wherever they are packed, and the pack reads back through libzip.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Runs vg_pack PACK STAGE in the time zone tz; its exit status, -1 when it
// did not end by itself.
int Pack(const std::string& pack, const std::string& stage, const char* tz) {
    const std::string cmd = "TZ=" + std::string(tz) + " '" VG_PACK "' '" + pack + "' '" + stage + "' > /dev/null";
    const int w = std::system(cmd.c_str());
    return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
}

// Every file of the folder gets this modification time and mode.
void Touch(const std::string& stage, long seconds, mode_t mode) {
    for (auto& e : fs::recursive_directory_iterator(stage)) {
        if (!e.is_regular_file()) continue;
        fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
        chmod(e.path().c_str(), mode);
    }
}

struct Entry {
    std::string name;
    time_t mtime;
};

std::vector<Entry> Entries(const std::string& pack) {
    std::vector<Entry> out;
    int err = 0;
    zip_t* z = zip_open(pack.c_str(), ZIP_RDONLY, &err);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); i++) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0) out.push_back({st.name, st.mtime});
    }
    zip_close(z);
    return out;
}

} // namespace

// Packed a day apart, with other file modes and in another time zone, the
// staged files give the same pack, byte for byte.
TEST(PackTool, TheSameFilesGiveTheSamePackEveryTime) {
    TempFolder dir;
    const std::string stage = dir.File("stage");
    WriteFileText(stage + "/data/common.ini", "[Common]\nfFaderTime = 0.25\n");
    WriteFileText(stage + "/data/loader/logo1.jpg", std::string(3000, '\x7f'));
    WriteFileText(stage + "/data/a.txt", "first");

    Touch(stage, 0, 0644);
    ASSERT_EQ(Pack(dir.File("one.paq"), stage, "UTC0"), 0);
    Touch(stage, 86400 + 17, 0600);
    ASSERT_EQ(Pack(dir.File("two.paq"), stage, "JST-9"), 0);

    const std::vector<uint8_t> one = ReadFileBytes(dir.File("one.paq"));
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(one == ReadFileBytes(dir.File("two.paq"))) << "the two packs differ";

    const std::vector<Entry> entries = Entries(dir.File("one.paq"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "data/a.txt") << "entries are sorted by path";
    EXPECT_EQ(entries[1].name, "data/common.ini");
    EXPECT_EQ(entries[2].name, "data/loader/logo1.jpg");
}

// The shipped pack was made the same way: every entry carries the one fixed
// time, none the time its file was generated at.
TEST(PackTool, TheShippedPackHasOneTimeForEveryEntry) {
    const std::vector<Entry> entries = Entries(VG_BIN_DIR "/game.paq");
    ASSERT_FALSE(entries.empty()) << "no " VG_BIN_DIR "/game.paq";
    for (const Entry& e : entries) EXPECT_EQ(e.mtime, entries[0].mtime) << e.name;
    const std::tm* t = std::localtime(&entries[0].mtime);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_year + 1900, 2000);
}
