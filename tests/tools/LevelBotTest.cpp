// levelbot plays shipped levels through the real field with the shipped
// data: it wins all of them, ends on its own, prints one well-formed line a
// level and reports through its exit status. Its census says what a player
// meets in each level: every mechanic of the level happens where the design
// puts it, and every level is a breeding problem of its own. Its paced
// players, who click no faster than a person and play as a new player does,
// find the story as it is meant to be: won at a person's pace within the
// limits, every level of a zone a little harder than the one before and
// every zone harder than the one before, and tending the plants worth it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PaceRuns.h"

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

namespace {

// What the paced runs of one pace came to, per zone 1..7: the tending
// player's runs, wins and wins within the level's own limit, the untending
// player's runs and wins, the median share of the limit the wins of each
// level needed (a level never won counts as the hardest), and the rank
// correlation of that share with the level's place in its zone.
struct PaceFigures {
    int tended[8] = {}, won[8] = {}, inLimit[8] = {}, untended[8] = {}, untendedWon[8] = {};
    double share[8] = {}; // median of the zone's wins
    double rise[8] = {};
    std::map<int, double> levelShare; // median of a level's wins; 1e9 none
    std::map<int, int> levelRuns, levelWins;
};

double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

PaceFigures Figures(const std::vector<PacedRun>& runs) {
    PaceFigures f;
    std::map<int, std::vector<double>> levelShares;
    std::vector<double> zoneShares[8];
    for (const PacedRun& r : runs) {
        const int z = r.Zone();
        if (!r.tended) {
            f.untended[z]++;
            f.untendedWon[z] += r.won;
            continue;
        }
        f.tended[z]++;
        f.levelRuns[r.level]++;
        levelShares[r.level];
        if (!r.won) continue;
        f.won[z]++;
        f.levelWins[r.level]++;
        f.inLimit[z] += r.WonInLimit();
        levelShares[r.level].push_back(r.v.at("hours") / r.v.at("limit"));
        zoneShares[z].push_back(r.v.at("hours") / r.v.at("limit"));
    }
    for (const auto& [level, shares] : levelShares) f.levelShare[level] = shares.empty() ? 1e9 : MedianOf(shares);
    for (int z = 1; z <= 7; z++) {
        f.share[z] = MedianOf(zoneShares[z]);
        std::vector<double> place, hardness;
        for (const auto& [level, share] : f.levelShare)
            if ((level - 1) / 10 + 1 == z) {
                place.push_back((level - 1) % 10 + 1);
                hardness.push_back(share);
            }
        f.rise[z] = RankCorrelation(place, hardness);
    }
    return f;
}

// The table levelbot prints after the runs: its row of a zone.
std::map<std::string, double> TableRow(const std::string& out, int zone) {
    const std::regex row(R"( +(\d) +(\d+)% +(\d+)% +([0-9.]+) +(\d+)% +(\d+)% +([-+][0-9.]+|-))");
    std::istringstream in(out);
    std::map<std::string, double> v;
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, row) || std::stoi(m[1]) != zone) continue;
        v = {{"won", std::stod(m[2])},
             {"in-limit", std::stod(m[3])},
             {"share", std::stod(m[4])},
             {"untended", std::stod(m[6])}};
        if (m[7] != "-") v["rise"] = std::stod(m[7]);
    }
    return v;
}

double Percent(int n, int of) { return of ? 100.0 * n / of : 0.0; }

// The paced runs of one pace, four runs of every level as a tester plays
// them, checked for being all there and for the table printed after them
// saying what the runs say.
struct PacedStory {
    BotRun bot;
    std::vector<PacedRun> runs;
    PaceFigures f;
};

PacedStory PlayPaced(const char* pace, const char* levels = "--all", size_t count = 70) {
    PacedStory p;
    p.bot = RunBot(std::string("--pace ") + pace + " --runs 4 " + levels, 1200);
    const size_t table = p.bot.out.find(std::string("pace ") + pace + "0 s");
    std::printf("%s", p.bot.out.substr(table == std::string::npos ? 0 : table).c_str()); // for whoever tunes
    EXPECT_EQ(p.bot.status, 0) << p.bot.out;
    p.runs = PacedRuns(p.bot.out);
    EXPECT_EQ(p.runs.size(), count * 4 * 2) << p.bot.out;
    p.f = Figures(p.runs);
    for (int z = 1; z <= 7; z++) {
        if (!p.f.tended[z]) continue;
        const std::map<std::string, double> row = TableRow(p.bot.out, z);
        EXPECT_FALSE(row.empty()) << "no row of zone " << z << " in the table";
        if (row.empty()) continue;
        EXPECT_NEAR(row.at("won"), Percent(p.f.won[z], p.f.tended[z]), 0.5) << "zone " << z;
        EXPECT_NEAR(row.at("in-limit"), Percent(p.f.inLimit[z], p.f.tended[z]), 0.5) << "zone " << z;
        EXPECT_NEAR(row.at("share"), p.f.share[z], 0.006) << "zone " << z;
        EXPECT_NEAR(row.at("untended"), Percent(p.f.untendedWon[z], p.f.untended[z]), 0.5) << "zone " << z;
        if (count == 70) {
            EXPECT_TRUE(row.count("rise")) << "zone " << z;
            if (row.count("rise")) {
                EXPECT_NEAR(row.at("rise"), p.f.rise[z], 0.006) << "zone " << z;
            }
        }
    }
    return p;
}

// Every zone with a hazard (storms from zone 2): the player who tends no
// plant wins at most half as often as the one who does.
void TendingPaysInEveryHazardZone(const PaceFigures& f) {
    for (int z = 2; z <= 7; z++)
        EXPECT_LE(Percent(f.untendedWon[z], f.untended[z]), 0.5 * Percent(f.won[z], f.tended[z]))
            << "an untended garden of zone " << z << " wins too often";
}

} // namespace

TEST(PaceFigures, RankCorrelationOfTheSharesWithThePlaces) {
    const std::vector<double> place = {1, 2, 3, 4, 5};
    struct Case {
        std::vector<double> y;
        double rho;
    } cases[] = {
        {{0.1, 0.2, 0.3, 0.4, 0.5}, 1.0},
        {{0.5, 0.4, 0.3, 0.2, 0.1}, -1.0},
        {{0.1, 0.3, 0.2, 0.5, 0.4}, 0.8},
        {{0.3, 0.3, 0.3, 0.3, 0.3}, 0.0},
        {{0.1, 0.2, 0.2, 1e9, 1e9}, 0.9486832980505138},
    };
    for (const Case& c : cases) EXPECT_NEAR(RankCorrelation(place, c.y), c.rho, 1e-9);
    EXPECT_EQ(RankCorrelation({1}, {2}), 0.0) << "one point has no order";
}

// The story at a person's pace, four runs of every level at each pace, each
// run with its own player and clock seeds. At one click every 1.5 s every
// zone is won within its levels' own limits in 90 % of the runs; the median
// share of the limit a win needs rises with the level's place in its zone
// (rank correlation 0.6 at least) and from zone to zone, and the first level
// of a zone is not its hardest; nine wins in ten need no PlusDay; the chains
// bred to the goal grow from zone to zone without a jump; insects sit on a
// plant early in most runs of every epidemic zone. At one click every 2.5 s
// zones 1 to 3 are won within their limits in 90 % of the runs, zones 4 to 7
// are won in 60 % (40 % within the limit); at one click a second every level
// is won; level 1 at one click every 3.5 s within 0.6 of its limit and three
// minutes. At every pace a player who tends nothing wins at most half as
// often as one who tends the plants, in every zone with a hazard.
TEST(LevelBot, APersonsPaceWinsTheStoryAsItIsMeantToBe) {
    const PacedStory fast = PlayPaced("1.5");
    const PaceFigures& f = fast.f;
    int plusDayWins = 0, tendedWins = 0;
    double chain[8] = {};
    for (const PacedRun& r : fast.runs)
        if (r.tended && r.won) {
            tendedWins++;
            plusDayWins += !r.WonInLimit();
            chain[r.Zone()] += r.v.at("chain");
        }
    for (int z = 1; z <= 7; z++) {
        SCOPED_TRACE("zone " + std::to_string(z) + " at 1.5 s");
        ASSERT_GT(f.won[z], 0);
        EXPECT_GE(f.inLimit[z], 0.9 * f.tended[z]) << "runs won within the level's own limit";
        EXPECT_GE(f.rise[z], 0.6) << "the share a win needs rises with the level's place in the zone";
        double hardest = 0;
        for (int place = 2; place <= 10; place++) hardest = std::max(hardest, f.levelShare.at(10 * z - 10 + place));
        EXPECT_LT(f.levelShare.at(10 * z - 9), hardest) << "the first level of the zone is its hardest";
        if (z == 1) continue;
        EXPECT_GT(f.share[z], f.share[z - 1]) << "a win needs more of the limit than in the zone before";
        const double longer = chain[z] / f.won[z] - chain[z - 1] / f.won[z - 1];
        EXPECT_GT(longer, 0) << "the chains bred to the goal grow";
        EXPECT_LT(longer, 2.5) << "without a jump";
    }
    EXPECT_LE(plusDayWins, 0.1 * tendedWins) << "wins that needed a PlusDay";
    TendingPaysInEveryHazardZone(f);
    // The insects come for a player at this pace as for the quick one of the
    // census: in every zone from the first epidemic on, at least 8 runs in
    // 10 of the tending player meet insects on a plant before 60 % of the
    // level's limit.
    int earlyInsects[8] = {};
    for (const PacedRun& r : fast.runs)
        if (r.tended && r.v.at("epidemics") > 0 && r.v.at("first-insects") >= 0 && r.v.at("first-insects") < 0.6)
            earlyInsects[r.Zone()]++;
    int firstEpidemicZone = 1;
    while (firstEpidemicZone <= 7 && earlyInsects[firstEpidemicZone] == 0) firstEpidemicZone++;
    EXPECT_LE(firstEpidemicZone, 7) << "a player at this pace never meets insects";
    for (int z = firstEpidemicZone; z <= 7; z++)
        EXPECT_GE(earlyInsects[z], 0.8 * f.tended[z]) << "insects on a plant early enough in only " << earlyInsects[z]
                                                      << " of " << f.tended[z] << " runs of zone " << z;

    const PacedStory slow = PlayPaced("2.5");
    for (int z = 1; z <= 7; z++) {
        SCOPED_TRACE("zone " + std::to_string(z) + " at 2.5 s");
        const PaceFigures& s = slow.f;
        if (z <= 3) {
            EXPECT_GE(s.inLimit[z], 0.9 * s.tended[z]) << "runs won within the level's own limit";
        } else {
            EXPECT_GE(s.won[z], 0.6 * s.tended[z]) << "runs won";
            EXPECT_GE(s.inLimit[z], 0.4 * s.tended[z]) << "runs won within the level's own limit";
        }
    }
    TendingPaysInEveryHazardZone(slow.f);

    const PacedStory quick = PlayPaced("1.0");
    for (const auto& [level, runs] : quick.f.levelRuns)
        EXPECT_EQ(quick.f.levelWins.count(level) ? quick.f.levelWins.at(level) : 0, runs)
            << "level " << level << " lost at one click a second";
    TendingPaysInEveryHazardZone(quick.f);

    const PacedStory learner = PlayPaced("3.5", "1", 1);
    for (const PacedRun& r : learner.runs) {
        if (!r.tended) continue;
        EXPECT_TRUE(r.won);
        EXPECT_LE(r.v.at("hours"), 0.6 * r.v.at("limit")) << "level 1 needs at most 0.6 of its limit";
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

// The whole story as shipped, played by the quick player who acts at once:
// every level won within its own limit, in order, with the library and the
// inventory carried on, and no level is over in its first tenth. (How hard
// a level is, the paced players above tell: the quick player is no person.)
TEST(LevelBot, WinsEveryShippedLevelInOrder) {
    const std::regex line(R"(level +(\d+) +(won |lost) +hours +([0-9.]+) of +([0-9.]+) +generations (\d+).*)");
    const BotRun r = RunBot("--all");
    std::printf("%s", r.out.c_str()); // the table, for whoever tunes the levels
    EXPECT_EQ(r.status, 0) << "a level was lost";
    int levels = 0;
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
    }
    EXPECT_EQ(levels, 70);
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
