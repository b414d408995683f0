/*
 * Plays a range of levels many times with a paced player, spread over forked worker processes, and
 * prints a row for each run and summary tables. The workers draw job numbers from one counter in
 * shared memory, and each sends its results as raw bytes through its own pipe. The parent gathers
 * them by job number, so the printed order does not depend on which worker was faster. Rows and
 * tables are printed only when every job has come back; otherwise RunPaced returns 2.
 */
#include "PaceRuns.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "LevelStory.h"
#include "PacedPlayer.h"
#include "Random.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "gameplay/field/LevelTimer.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"

namespace {

constexpr float kNewLevelHour = 5.5f; // a story level never played begins at dawn

struct Job {
    int level = 0;
    int run = 0;
    bool tend = true;
};

// One run, as a worker sends it to the main process.
struct Result {
    // The struct crosses the pipe as plain bytes, so its fields must stay plain values, without
    // pointers, strings or vectors.
    int job = -1; // -1 the worker could not start
    int won = 0;
    // The first three are in game hours: limit is the level's own, finalLimit includes the days
    // added by bonuses. The last is seconds of play.
    float hours = 0, limit = 0, finalLimit = 0, seconds = 0;
    int clicks = 0, tending = 0, lost = 0, pollinations = 0, chain = 0;
    int epidemics = 0;       // that put insects on a plant
    float firstInsects = -1; // the first of them, as a share of the limit; -1 none
    int stormDeaths = 0, insectDeaths = 0, thirstDeaths = 0; // plants that died of them
    int idealLost = 0;                                       // lost because the goal could no longer be bred
};

// The longest levels first, so that the workers end together.
std::vector<Job> Jobs(const CPaceOptions& o) {
    // Levels 1 to 2 with one run give level 2 tended, level 2 untended, level 1 tended, level 1
    // untended.
    std::vector<Job> jobs;
    for (int level = o.last; level >= o.first; level--)
        for (int run = 0; run < o.runs; run++)
            for (bool tend : {true, false}) jobs.push_back({level, run, tend});
    return jobs;
}

// A run must depend on nothing but its options and job, since any worker may play it after any
// other. For level 3, run 2 the clock sequence starts from 1 + 23757 + 209458 = 233216; tend is
// left out of the sum, so both players of a run meet the same seeds.
Result PlayRun(CBotGame& game, const CGameData& data, const CPaceOptions& o, const Job& job) {
    Result r;
    // The run's own clock seeds, the same for both players of a run.
    CRandom::SetClockSequence(uint32_t(1 + 7919 * job.level + 104729 * job.run));
    // LoadPlants appends, so without the clearing the plants bred in the worker's previous run
    // would stay in the library.
    g_pDNATable->Clear();
    game.LoadPlants();
    auto story = std::make_unique<CStory>();
    story->data = data;
    story->save.seed = o.seed + job.run;
    story->hour = kNewLevelHour;
    // The zone's base plants, as the zone's first level sets them.
    const int zone = CGame::ZoneOfLevel(job.level);
    CDNAValueProcessor zoneStart(g_pDNATable);
    zoneStart.SetBaseSet(story->save.BaseSet(zone));
    zoneStart.SetZone(zone);

    // Declared after story so that it is destroyed first: its destructor still writes into the
    // story.
    CLevelField level(*story, job.level);
    if (level.problem) return r;
    CPacedPlayer player(*level.field, o.pace);
    player.tend = job.tend;
    // Paces round up to whole steps.
    r.won = level.Play([&](CField&) { player.Step(CLevelField::kStep); });
    r.hours = level.field->Clock().Elapsed();
    r.limit = level.limit;
    r.finalLimit = level.field->Clock().Limit();
    r.seconds = level.seconds;
    r.clicks = player.clicks;
    r.tending = player.tendingClicks;
    r.lost = player.lostClicks;
    r.pollinations = player.pollinations;
    r.chain = level.GoalChain();
    const CLevelCensus& met = level.log.census;
    r.epidemics = met.epidemics;
    // A share such as 12 hours of a 48-hour limit gives 0.25; -1 stays the mark for no insects.
    r.firstInsects = met.firstInsects >= 0 && r.limit > 0 ? met.firstInsects / r.limit : -1.0f;
    r.stormDeaths = met.stormDeaths;
    r.insectDeaths = met.insectDeaths;
    r.thirstDeaths = met.thirstDeaths;
    // Requires the field's own failure notice, so a run that merely used up its steps is not
    // counted here.
    r.idealLost = !r.won && level.log.failed && level.field->IsIdealLost();
    return r;
}

// A worker process: takes the next job until none is left.
void Work(const CPaceOptions& o, const std::vector<Job>& jobs, std::atomic<int>* next, int out) {
    CBotGame game(o.pack);
    auto data = std::make_unique<CGameData>();
    const bool ok = game.ok && game.LoadPlants() && data->Load("data/gamedata.dat");
    // fetch_add hands each number to one worker only. A worker that failed to start takes none,
    // leaving the jobs to the others.
    for (int j = ok ? next->fetch_add(1) : -1; ok && j < int(jobs.size()); j = next->fetch_add(1)) {
        Result r = PlayRun(game, *data, o, jobs[size_t(j)]);
        r.job = j;
        // A short or failed write ends this worker, and the parent notices the result that never
        // arrived.
        if (write(out, &r, sizeof r) != ssize_t(sizeof r)) break;
    }
    if (!ok) {
        // Its job of -1 tells the parent that this worker could not start.
        const Result failed;
        (void)!write(out, &failed, sizeof failed);
    }
}

// Takes a copy because it sorts. For 3, 1, 10, 2 the middle values are 2 and 3, giving 2.5; an
// empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Ranks 1..n of the values, ties sharing the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> ranks(v.size());
    // Each round handles one group of equal values, i to j in sorted order. For 5, 2, 5 the 2 gets
    // rank 1 and both fives get (1 + 2) / 2 + 1 = 2.5.
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) j++;
        for (size_t k = i; k <= j; k++) ranks[order[k]] = (double(i) + double(j)) / 2 + 1;
        i = j + 1;
    }
    return ranks;
}

} // namespace

// The usual correlation, taken over ranks instead of values. For 1, 2, 3 against 10, 30, 20 the
// ranks are 1, 2, 3 and 1, 3, 2, so sxy is 1, sxx and syy are 2 and the result is 0.5. Sharing
// ranks among ties keeps the mean at (n + 1) / 2.
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return 0;
    const std::vector<double> rx = Ranks(x), ry = Ranks(y);
    const double n = double(x.size()), mean = (n + 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < rx.size(); i++) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    // When all values of one side are equal its sum is 0, and the check avoids dividing by it.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

namespace {

// What the runs of one level came to.
struct LevelSummary {
    // runs, won and inLimit count only the tending player; the other's runs are kept apart.
    int runs = 0, won = 0, inLimit = 0, untended = 0, untendedWon = 0;
    std::vector<double> shares; // of the limit, the tending player's wins
    // The share a win of this level needs: the median of its wins; a level
    // never won counts as harder than any won.
    double Hardness() const { return shares.empty() ? 1.0e9 : Median(shares); }
};

// results must run parallel to jobs: entry j of one belongs to entry j of the other.
void PrintTable(const CPaceOptions& o, const std::vector<Job>& jobs, const std::vector<Result>& results) {
    // One slot more than there are levels, so that the level number itself is the index.
    std::vector<LevelSummary> levels(size_t(CGame::kLevels + 1));
    for (size_t j = 0; j < jobs.size(); j++) {
        LevelSummary& l = levels[size_t(jobs[j].level)];
        const Result& r = results[j];
        if (!jobs[j].tend) {
            l.untended++;
            l.untendedWon += r.won;
            continue;
        }
        l.runs++;
        if (!r.won) continue;
        l.won++;
        l.inLimit += r.hours <= r.limit;
        // Above 1 when added days were needed: a win after 60 hours on a limit of 48 gives 1.25
        // and is not in inLimit.
        l.shares.push_back(r.hours / r.limit);
    }
    for (int level = o.first; level <= o.last; level++) {
        const LevelSummary& l = levels[size_t(level)];
        std::printf("pace %.2f  level %2d  won %d of %d  in-limit %d  median-share %.2f  untended-won %d of %d\n",
                    o.pace, level, l.won, l.runs, l.inLimit, l.shares.empty() ? 0.0 : Median(l.shares), l.untendedWon,
                    l.untended);
    }
    std::printf("pace %.2f s, %d runs a level: per zone, of the runs of the player who tends the plants: won, won "
                "within the level's own limit, the median share of that limit a win needed, the wins that needed a "
                "PlusDay; the runs won by the player who tends none; and how the share a level's wins need rises "
                "with its place in the zone (rank correlation)\n",
                o.pace, o.runs);
    std::printf("zone   won  in-limit  share  plus-day  untended   rise\n");
    // Zone 0 stands for the whole range, as the filter below is skipped for it.
    for (int zone = 0; zone <= CGame::kZones; zone++) {
        int runs = 0, won = 0, inLimit = 0, untended = 0, untendedWon = 0;
        std::vector<double> shares, place, hardness;
        for (int level = o.first; level <= o.last; level++) {
            if (zone && CGame::ZoneOfLevel(level) != zone) continue;
            const LevelSummary& l = levels[size_t(level)];
            runs += l.runs;
            won += l.won;
            inLimit += l.inLimit;
            untended += l.untended;
            untendedWon += l.untendedWon;
            shares.insert(shares.end(), l.shares.begin(), l.shares.end());
            // The place within a group of ten: level 10 gives 10 and level 11 gives 1.
            place.push_back((level - 1) % 10 + 1);
            // Only the order of these values matters later, so the huge value of a level never won
            // does not distort the result, and several such levels tie.
            hardness.push_back(l.Hardness());
        }
        if (!runs) continue;
        auto percent = [](int n, int of) { return of ? 100.0 * n / of : 0.0; };
        char name[8], rise[16] = "     -";
        std::snprintf(name, sizeof name, zone ? "%d" : "all", zone);
        // Places repeat from zone to zone, so the row for all keeps the dash, as does a zone with
        // a single level in range.
        if (zone && place.size() >= 2) std::snprintf(rise, sizeof rise, "%+6.2f", RankCorrelation(place, hardness));
        // The plus-day column is a share of the wins, the others of the runs: with 10 runs, 8 won
        // and 6 in the limit, it shows 80%, 60% and 25%.
        std::printf("%4s  %3.0f%%  %7.0f%%  %5.2f  %7.0f%%  %7.0f%%  %s\n", name, percent(won, runs),
                    percent(inLimit, runs), Median(shares), percent(won - inLimit, won), percent(untendedWon, untended),
                    rise);
    }
}

} // namespace

int RunPaced(const CPaceOptions& o) {
    const std::vector<Job> jobs = Jobs(o);
    // The next job to take, shared by the workers.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return 2;
    // Built before the fork in a shared mapping; an ordinary variable would be copied, and each
    // worker would then play every job.
    auto* next = new (shared) std::atomic<int>(0);
    // Text still buffered would otherwise be copied into each child.
    std::fflush(stdout);
    // Never more workers than jobs and at least one: 8 asked for 3 jobs gives 3, and 0 gives 1.
    const int workers = std::clamp(o.jobs, 1, std::max(1, int(jobs.size())));
    std::vector<int> pipes;
    std::vector<pid_t> pids;
    for (int w = 0; w < workers; w++) {
        int fd[2];
        if (pipe(fd) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            // The child drops the read ends it inherited from earlier workers, which belong to the
            // parent alone.
            for (int p : pipes) close(p);
            Work(o, jobs, next, fd[1]);
            close(fd[1]);
            // Leaves without running the parent's exit handlers or flushing its streams a second
            // time. Work has returned by now, so its CBotGame has already removed its temporary
            // folder.
            _exit(0);
        }
        // The parent must give up its write end, or the pipe would never report its end and the
        // reading loop would not finish.
        close(fd[1]);
        // Workers already started carry on and share out all the jobs.
        if (pid < 0) {
            close(fd[0]);
            break;
        }
        pipes.push_back(fd[0]);
        pids.push_back(pid);
    }

    // Each worker's results as they come.
    std::vector<Result> results(jobs.size());
    std::vector<std::vector<char>> partial(pipes.size());
    bool broken = pipes.empty();
    size_t open = pipes.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        // Closed pipes stay in the list as -1, which poll ignores, so index i means the same
        // worker in fds, pipes and partial.
        for (int p : pipes) fds.push_back({p, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) break;
        for (size_t i = 0; i < fds.size(); i++) {
            if (pipes[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(pipes[i], buf, sizeof buf);
            // End of the pipe or a read error: this worker sends nothing more.
            if (n <= 0) {
                close(pipes[i]);
                pipes[i] = -1;
                open--;
                continue;
            }
            partial[i].insert(partial[i].end(), buf, buf + n);
            // A read may end inside a Result or bring several, so whole ones are taken off the
            // front and the rest waits for the next read.
            while (partial[i].size() >= sizeof(Result)) {
                Result r;
                std::copy(partial[i].begin(), partial[i].begin() + sizeof r, reinterpret_cast<char*>(&r));
                partial[i].erase(partial[i].begin(), partial[i].begin() + sizeof r);
                // The range check also keeps the -1 of a failed worker from being used as an
                // index.
                if (r.job < 0 || r.job >= int(jobs.size()))
                    broken = true;
                else
                    results[size_t(r.job)] = r;
            }
        }
    }
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    for (int p : pipes)
        if (p >= 0) close(p);
    munmap(shared, sizeof(std::atomic<int>));
    // An untouched slot still has job -1, so this finds the runs lost with a worker that died on
    // the way.
    for (size_t j = 0; j < jobs.size(); j++) broken = broken || results[j].job != int(j);
    if (broken) {
        std::fprintf(stderr, "levelbot: the paced runs could not all be played\n");
        return 2;
    }

    // The runs in order: the tending player's, then the other's.
    for (bool tend : {true, false})
        for (int level = o.first; level <= o.last; level++)
            for (size_t j = 0; j < jobs.size(); j++) {
                if (jobs[j].level != level || jobs[j].tend != tend) continue;
                const Result& r = results[j];
                // The added days are the difference of the limits in whole days, rounded: from 48
                // to 96 hours is 2.
                std::printf("pace %.2f  level %2d  run %d  %-8s  %s  hours %6.1f  limit %6.1f  plus-days %d  seconds "
                            "%6.1f  clicks %4d  tending %3d  lost %3d  pollinations %3d  chain %2d  epidemics %d  "
                            "first-insects %.2f  storm-deaths %d  insect-deaths %d  thirst-deaths %d  ideal-lost %d\n",
                            o.pace, level, jobs[j].run + 1, tend ? "tended" : "untended", r.won ? "won " : "lost",
                            r.hours, r.limit, int((r.finalLimit - r.limit) / 24.0f + 0.5f), r.seconds, r.clicks,
                            r.tending, r.lost, r.pollinations, r.chain, r.epidemics, r.firstInsects, r.stormDeaths,
                            r.insectDeaths, r.thirstDeaths, r.idealLost);
            }
    PrintTable(o, jobs, results);
    std::fflush(stdout);
    return 0;
}
