// levelbot: plays the shipped levels through the game's own field with the
// game as shipped (its game.paq, every ini file, the part sprites of the
// resource script, the tuning step of the game manager), doing only what a
// player can do with the panel's tools (CLevelPlayer), and prints one line a
// level. "levelbot --all" plays every level in order, carrying the seed
// inventory, the plant library and the hour of day from level to level as
// the story does; "levelbot N" plays level N of a fresh story.
// With --census each level's line also tells what the player met there:
// the breeding problem (start plants, ideal value, step), then the storms,
// the droughts that made the plants thirsty, the insect epidemics that put
// insects on a plant (and when the first came, as a share of the time
// limit), the insects sprayed, the bonuses taken, the magic lit, the
// rainbow and whether the ideal plant grew.
// With --pace a player who clicks no faster than a person plays each level
// several times instead (CPacedPlayer, PaceRuns.h) and a table per zone
// follows the runs' lines.
// Exit status 0 when every level played was won (or every paced run was
// played), 1 when one was lost, 2 on bad arguments or missing data.
//
//   levelbot [--data DIR] [--seed N] [--census] [--pace SECONDS [--runs R] [--jobs J]] (--all | N)
//     DIR holds the game.paq to play (default: the program's folder)
//     N is the player's game seed (the run ids of the levels and the clock
//     seeds come from it)
//     SECONDS between two clicks of the paced player, R runs of every
//     level, spread over J processes (default: the cores, at most 8)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "LevelCensus.h"
#include "LevelPlayer.h"
#include "LevelStory.h"
#include "PaceRuns.h"
#include "Random.h"
#include "gameplay/field/LevelTimer.h"
#include "hge.h"

namespace {

// Plays one level; true when won. The inventory and the hour carry over.
bool PlayLevel(CStory& story, int level, bool census) {
    CLevelField run(story, level);
    if (run.problem) {
        std::printf("level %2d  lost  %s\n", level, run.problem);
        return false;
    }
    CLevelPlayer player(*run.field);
    const bool won = run.Play([&](CField&) { player.Step(); });
    CField& field = *run.field;
    std::printf("level %2d  %s  hours %6.1f of %6.1f  generations %d  chain %d%s", level, won ? "won " : "lost",
                field.Clock().Elapsed(), run.limit, run.log.generations, run.GoalChain(),
                !won && !run.log.failed ? "  (step limit)" : "");
    // The level's own limit; the days PlusDay bonuses added come after.
    if (census)
        run.log.census.Print(*story.data.Template(level), run.limit, (field.Clock().Limit() - run.limit) / 24,
                             player.sprayed);
    std::printf("\n");
    std::fflush(stdout);
    return won;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: levelbot [--data DIR] [--seed N] [--census] [--pace SECONDS [--runs R] [--jobs J]] (--all | "
                 "LEVEL)\n");
    return 2;
}

bool ParseFloat(const char* text, float lo, float hi, float& out) {
    char* end = nullptr;
    const float f = std::strtof(text, &end);
    if (!*text || !end || *end || !(f >= lo && f <= hi)) return false;
    out = f;
    return true;
}

bool ParseInt(const char* text, long lo, long hi, int& out) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || !end || *end || n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    std::string dir = std::filesystem::absolute(std::filesystem::path(argv[0]).parent_path(), ec).lexically_normal().string();
    int level = 0, seed = 4242;
    bool all = false, census = false;
    CPaceOptions paced;
    paced.jobs = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    float pace = 0;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 100000, seed)) return Usage();
        } else if (!std::strcmp(argv[i], "--pace") && i + 1 < argc) {
            if (!ParseFloat(argv[++i], 0.25f, 60.0f, pace)) return Usage();
        } else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 100, paced.runs)) return Usage();
        } else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 64, paced.jobs)) return Usage();
        } else if (!std::strcmp(argv[i], "--all")) all = true;
        else if (!std::strcmp(argv[i], "--census"))
            census = true;
        else if (!ParseInt(argv[i], 1, CGameData::kLevels, level)) return Usage();
    }
    if (all == (level != 0)) return Usage();
    const std::string pack = (std::filesystem::path(dir) / "game.paq").string();
    if (pace > 0) {
        paced.pace = pace;
        paced.seed = seed;
        paced.first = all ? 1 : level;
        paced.last = all ? CGameData::kLevels : level;
        paced.pack = pack;
        return RunPaced(paced);
    }

    int lost = 0;
    {
        CBotGame game(pack);
        if (!game.ok) return 2;
        auto story = std::make_unique<CStory>();
        if (!game.LoadPlants() || !story->data.Load("data/gamedata.dat")) {
            std::fprintf(stderr, "levelbot: no data/dna.dat or data/gamedata.dat in %s/game.paq\n", dir.c_str());
            return 2;
        }
        story->save.seed = seed;
        // The clock seeds follow from the player's seed too, so that a run
        // can be played again exactly and two seeds play as two players do.
        CRandom::SetClockSequence(uint32_t(seed));
        const int first = all ? 1 : level, last = all ? CGameData::kLevels : level;
        for (int n = first; n <= last; n++) lost += !PlayLevel(*story, n, census);
    }
    return lost ? 1 : 0;
}
