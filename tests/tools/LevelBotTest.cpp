// levelbot plays shipped levels through the real field: it ends on its own,
// prints one well-formed line a level and reports through its exit status.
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

TEST(LevelBot, PlaysALevelAndPrintsItsLine) {
    const std::regex line(R"(level +(\d+) +(won |lost) +hours +([0-9.]+) of +([0-9.]+) +generations (\d+).*\n)");
    for (int level : {1, 11}) {
        const BotRun r = RunBot(std::to_string(level));
        ASSERT_TRUE(r.status == 0 || r.status == 1) << "crashed, hung or refused: " << r.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.out, m, line)) << r.out;
        EXPECT_EQ(std::stoi(m[1]), level);
        EXPECT_EQ(r.status == 0, m[2] == "won ") << "the exit status tells the result";
        EXPECT_LE(std::stof(m[3]), std::stof(m[4]) + 0.1f) << "no play beyond the time limit";
        EXPECT_GT(std::stof(m[4]), 0.0f);
    }
}

TEST(LevelBot, RefusesBadArguments) {
    for (const char* args : {"", "0", "71", "x", "--all 3"}) EXPECT_EQ(RunBot(args).status, 2) << args;
    EXPECT_EQ(RunBot("--data /nonexistent 1").status, 2);
}
