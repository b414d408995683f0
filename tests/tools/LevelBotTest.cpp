// levelbot plays shipped levels through the real field with the shipped
// data: it wins all of them, ends on its own, prints one well-formed line a
// level and reports through its exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

struct BotRun {
    std::string out;
    int status = -1; // exit status; -1 when killed or not run
};

BotRun RunBot(const std::string& args) {
    BotRun r;
    const std::string cmd = "timeout 300 " + std::string(VG_BIN_DIR) + "/levelbot " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int w = pclose(p);
    if (WIFEXITED(w)) r.status = WEXITSTATUS(w);
    return r;
}

} // namespace

// The whole story as shipped: every level won, in order, with the library
// and the inventory carried on; the share of its time limit a level needs
// rises zone by zone, and no level is over in its first tenth.
TEST(LevelBot, WinsEveryShippedLevelWithARisingDifficulty) {
    const std::regex line(R"(level +(\d+) +(won |lost) +hours +([0-9.]+) of +([0-9.]+) +generations (\d+).*)");
    const BotRun r = RunBot("--all");
    std::printf("%s", r.out.c_str()); // the table, for whoever tunes the levels
    EXPECT_EQ(r.status, 0) << "a level was lost";
    double share[7] = {};
    int levels = 0, count[7] = {};
    size_t at = 0;
    while (at < r.out.size()) {
        const size_t end = r.out.find('\n', at);
        const std::string text = r.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? r.out.size() : end + 1;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        const int level = std::stoi(m[1]);
        EXPECT_EQ(level, ++levels) << "levels in order";
        const float hours = std::stof(m[3]), limit = std::stof(m[4]);
        EXPECT_EQ(m[2], "won ") << text;
        EXPECT_GT(limit, 0.0f);
        EXPECT_LE(hours, limit + 0.1f) << "no play beyond the time limit: " << text;
        EXPECT_GT(hours, 0.1f * limit) << "won in its first tenth of time: " << text;
        EXPECT_GT(std::stoi(m[5]), 0) << "bred to its goal: " << text;
        const int zone = (level - 1) / 10;
        if (zone < 7) {
            share[zone] += hours / limit;
            count[zone]++;
        }
    }
    EXPECT_EQ(levels, 70);
    for (int z = 1; z < 7; z++) {
        if (!count[z] || !count[z - 1]) continue;
        EXPECT_GT(share[z] / count[z], share[z - 1] / count[z - 1])
            << "zone " << z + 1 << " needs no more of its time than zone " << z;
    }
}

TEST(LevelBot, PlaysOneLevelAndPrintsItsLine) {
    const std::regex line(R"(level +(\d+) +(won |lost) +hours +([0-9.]+) of +([0-9.]+) +generations (\d+).*\n)");
    for (int level : {1, 30}) {
        const BotRun r = RunBot(std::to_string(level));
        ASSERT_TRUE(r.status == 0 || r.status == 1) << "crashed, hung or refused: " << r.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.out, m, line)) << r.out;
        EXPECT_EQ(std::stoi(m[1]), level);
        EXPECT_EQ(r.status == 0, m[2] == "won ") << "the exit status tells the result";
    }
}

TEST(LevelBot, RefusesBadArguments) {
    for (const char* args : {"", "0", "71", "x", "--all 3", "--seed 0 1", "--seed x 1"}) EXPECT_EQ(RunBot(args).status, 2) << args;
    EXPECT_EQ(RunBot("--data /nonexistent 1").status, 2);
}
