// levelbot plays shipped levels through the real field with the shipped
// data: it wins all of them, ends on its own, prints one well-formed line a
// level and reports through its exit status. Its census says what a player
// meets in each level: every mechanic of the level happens where the design
// puts it, and every level is a breeding problem of its own. Its paced
// players, who click
// no faster than a person, find the story as it is meant to be: the first
// zones easy, every zone a little harder than the one before, the time
// limits enough without a lucky bonus, and tending the plants worth it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct BotRun {
    std::string out;
    int status = -1; // exit status; -1 when killed or not run
};

BotRun RunBot(const std::string& args, int seconds = 300) {
    BotRun r;
    const std::string cmd =
        "timeout " + std::to_string(seconds) + " " + std::string(VG_BIN_DIR) + "/levelbot " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int w = pclose(p);
    if (WIFEXITED(w)) r.status = WEXITSTATUS(w);
    return r;
}

// One run of a paced player: its level, whether it tended the plants and
// won, and every "name number" pair of its line.
struct PacedRun {
    int level = 0;
    bool tended = false, won = false;
    std::map<std::string, double> v;
    int Zone() const { return (level - 1) / 10 + 1; }
    // Won within the level's own limit, without a PlusDay's hours.
    bool WonInLimit() const { return won && v.at("hours") <= v.at("limit") + 0.01; }
};

std::vector<PacedRun> PacedRuns(const std::string& out) {
    const std::regex line(R"(pace +[0-9.]+ +level +(\d+) +run +\d+ +(tended|untended) +(won |lost)(.*))");
    std::vector<PacedRun> runs;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue; // the table
        PacedRun r;
        r.level = std::stoi(m[1]);
        r.tended = m[2] == "tended";
        r.won = m[3] == "won ";
        std::istringstream rest(m[4].str());
        std::string key;
        double value = 0;
        while (rest >> key >> value) r.v[key] = value;
        runs.push_back(r);
    }
    return runs;
}

// One census line: the level, the breeding problem as printed, and every
// "name number" pair after it.
struct CensusLine {
    int level = 0;
    bool won = false;
    std::string breeding; // start plants, ideal, step, generations
    std::map<std::string, double> count;
};

std::vector<CensusLine> ParseCensus(const std::string& out) {
    const std::regex line(R"(level +(\d+) +(won |lost) +hours +[0-9.]+ of +[0-9.]+ +generations (\d+)(.*))");
    std::vector<CensusLine> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (!std::regex_match(text, m, line)) {
            ADD_FAILURE() << "not a census line: " << text;
            continue;
        }
        CensusLine c;
        c.level = std::stoi(m[1]);
        c.won = m[2] == "won ";
        std::istringstream rest(m[4].str());
        std::string key, value, start;
        while (rest >> key >> value) {
            if (key == "start")
                start = value;
            else
                c.count[key] = std::stod(value);
        }
        c.breeding = "start " + start + " ideal " + std::to_string(int(c.count["ideal"])) + " step " +
                     std::to_string(int(c.count["step"])) + " generations " + m[3].str();
        lines.push_back(c);
    }
    return lines;
}

} // namespace

// The story at a person's pace. At one click every 1.5 s (three runs of
// every level, each with its own player and clock seeds): at least 90 % of
// the runs of zones 1 to 3 and 75 % of zones 4 to 7 are won within the
// level's own limit, without a PlusDay; a win needs a larger share of its
// limit zone by zone; nine wins in ten need no PlusDay at all; a player
// who never waters, shelters or sprays wins at most half as often as one
// who does; and the chains bred to the goal grow from zone to zone without
// a jump. At 2.5 s zone 1 is won in 80 % of the runs, and level 1 is won at
// 2.5 s and at 3.5 s within 0.8 of its limit and three minutes.
TEST(LevelBot, APersonsPaceWinsTheStoryAsItIsMeantToBe) {
    const BotRun fast = RunBot("--pace 1.5 --runs 3 --all", 1200);
    std::printf("%s", fast.out.substr(fast.out.find("pace 1.50 s")).c_str()); // the table, for the closing note
    ASSERT_EQ(fast.status, 0) << fast.out;
    const std::vector<PacedRun> runs = PacedRuns(fast.out);
    ASSERT_EQ(runs.size(), 70u * 3 * 2) << fast.out;
    int tended[8] = {}, inLimit[8] = {}, wins[8] = {}, plusDayWins = 0, untended = 0, untendedWins = 0, tendedWins = 0;
    double share[8] = {}, chain[8] = {};
    for (const PacedRun& r : runs) {
        if (!r.tended) {
            untended++;
            untendedWins += r.won;
            continue;
        }
        const int z = r.Zone();
        tended[z]++;
        inLimit[z] += r.WonInLimit();
        if (!r.won) continue;
        tendedWins++;
        wins[z]++;
        share[z] += r.v.at("hours") / r.v.at("limit");
        chain[z] += r.v.at("chain");
        plusDayWins += !r.WonInLimit();
    }
    for (int z = 1; z <= 7; z++) {
        SCOPED_TRACE("zone " + std::to_string(z));
        ASSERT_GT(wins[z], 0);
        EXPECT_GE(inLimit[z], (z <= 3 ? 0.9 : 0.75) * tended[z]) << "runs won without a PlusDay";
        if (z == 1) continue;
        EXPECT_GT(share[z] / wins[z], share[z - 1] / wins[z - 1]) << "a win needs more of the limit than before";
        const double longer = chain[z] / wins[z] - chain[z - 1] / wins[z - 1];
        EXPECT_GT(longer, 0) << "the chains bred to the goal grow";
        EXPECT_LT(longer, 2.5) << "without a jump";
    }
    EXPECT_LE(plusDayWins, 0.1 * tendedWins) << "wins that needed a PlusDay";
    ASSERT_EQ(untended, 70 * 3);
    EXPECT_LE(untendedWins, 0.5 * tendedWins) << "an untended garden wins too often";

    const BotRun slow = RunBot("--pace 2.5 --runs 3 --all", 1200);
    std::printf("%s", slow.out.substr(slow.out.find("pace 2.50 s")).c_str());
    ASSERT_EQ(slow.status, 0) << slow.out;
    const BotRun slower = RunBot("--pace 3.5 --runs 3 1", 300);
    ASSERT_EQ(slower.status, 0) << slower.out;
    int zoneOne = 0, zoneOneWins = 0;
    for (const PacedRun& r : PacedRuns(slow.out))
        if (r.tended && r.Zone() == 1) {
            zoneOne++;
            zoneOneWins += r.won;
        }
    EXPECT_GE(zoneOneWins, 0.8 * zoneOne) << "zone 1 at one click every 2.5 s";
    std::vector<PacedRun> levelOne;
    for (const BotRun* b : {&slow, &slower})
        for (const PacedRun& r : PacedRuns(b->out))
            if (r.tended && r.level == 1) levelOne.push_back(r);
    ASSERT_EQ(levelOne.size(), 6u);
    for (const PacedRun& r : levelOne) {
        EXPECT_TRUE(r.won);
        EXPECT_LE(r.v.at("hours"), 0.8 * r.v.at("limit")) << "level 1 needs at most 0.8 of its limit";
        EXPECT_LE(r.v.at("seconds"), 180) << "and three minutes";
    }
}

// The census of the whole story, played through three times (each run its
// own player seed; the clock seeds the rest): from the zone where a hazard
// or the bonuses first come, every zone meets them in most of its levels;
// insects sit on a plant in at least 8 levels of every zone from the first
// epidemic on, the first of them before 60 % of the time limit; every magic
// level lights its magic and its rainbow before it ends; and no two levels
// are the same breeding problem.
TEST(LevelBot, CensusEveryMechanicIsMetWhereTheDesignPutsIt) {
    for (const char* seed : {"4242", "17", "90001"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const BotRun r = RunBot(std::string("--all --census --seed ") + seed);
        EXPECT_EQ(r.status, 0) << "a level was lost";
        const std::vector<CensusLine> lines = ParseCensus(r.out);
        ASSERT_EQ(lines.size(), 70u) << r.out;
        // Seventy levels, seventy breeding problems: no two share their
        // start plants, ideal value and step.
        std::map<std::string, int> problems;
        for (const CensusLine& c : lines) {
            const std::string problem = c.breeding.substr(0, c.breeding.find(" generations"));
            const auto [known, added] = problems.emplace(problem, c.level);
            EXPECT_TRUE(added) << "level " << c.level << " is level " << known->second << " again: " << problem;
        }
        // Levels that met each mechanic, per zone.
        struct Mechanic {
            const char* name;
            int most; // levels of ten, in every zone from the first that has it
        };
        for (const Mechanic& m : {Mechanic{"storms", 6}, Mechanic{"droughts", 6}, Mechanic{"bonuses", 6}}) {
            int met[7] = {};
            for (const CensusLine& c : lines) met[(c.level - 1) / 10] += c.count.at(m.name) > 0;
            int first = 0;
            while (first < 7 && met[first] == 0) first++;
            EXPECT_LT(first, 7) << m.name << " are never met";
            for (int z = first; z < 7; z++)
                EXPECT_GE(met[z], m.most) << m.name << " in zone " << z + 1 << ": met in " << met[z] << " levels";
        }
        int insects[7] = {};
        for (const CensusLine& c : lines) {
            const double firstInsects = c.count.at("first-insects");
            insects[(c.level - 1) / 10] += c.count.at("epidemics") > 0 && firstInsects >= 0 && firstInsects < 0.6;
            if (c.level % 10 == 0) {
                EXPECT_GE(c.count.at("magic"), 1) << "level " << c.level << " ended without its magic";
                EXPECT_EQ(c.count.at("rainbow"), 1) << "level " << c.level << " showed no rainbow";
            } else {
                EXPECT_EQ(c.count.at("magic"), 0) << "level " << c.level;
            }
            EXPECT_EQ(c.count.at("ideal-plant"), c.won ? 1 : 0) << "level " << c.level;
        }
        int first = 0;
        while (first < 7 && insects[first] == 0) first++;
        EXPECT_LT(first, 7) << "insects are never met";
        for (int z = first; z < 7; z++)
            EXPECT_GE(insects[z], 8) << "insects on a plant early enough in only " << insects[z] << " levels of zone "
                                     << z + 1;
    }
}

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
        EXPECT_LE(hours, limit + 0.1f) << "won within the level's own limit, without a PlusDay: " << text;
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
    for (const char* args : {"", "0", "71", "x", "--all 3", "--seed 0 1", "--seed x 1", "--pace 0 1", "--pace x 1",
                             "--pace 1.5 --runs 0 1", "--pace 1.5 --jobs x 1"})
        EXPECT_EQ(RunBot(args).status, 2) << args;
    EXPECT_EQ(RunBot("--data /nonexistent 1").status, 2);
}
