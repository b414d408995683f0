// The level bot's paced runs (levelbot --pace): every level of a range is
// played several times by CPacedPlayer at one click every `pace` seconds,
// each run once by a player who tends the plants and once by one who never
// waters, shelters or sprays. Each run opens its level as a new story does
// (the zone's base plants, the seeds of the level's start, the bonuses as
// the game has them) with a player seed and clock seeds of its own, the
// same for both players of a run, so that runs differ as two people's games
// do and a run can be played again. The runs are spread over worker
// processes; one line is printed a run, in order, then one a level (its
// wins, the median share of its limit they needed, the untended wins), then
// the table per zone: won, won within the level's own time limit (without a
// PlusDay), the median share of the limit a win needed, the wins that needed
// a PlusDay, the wins of the player who tends no plant, and the rank
// correlation of the share a level's wins need with its place in the zone.
#pragma once

#include <string>
#include <vector>

struct CPaceOptions {
    float pace = 1.5f; // seconds between two clicks, and to react
    int runs = 3;      // of every level
    int jobs = 8;      // worker processes
    int seed = 4242;   // the first run's player seed; run r plays with seed + r
    int first = 1, last = 70;
    std::string pack; // the game.paq to play
};

// Spearman's rank correlation of two series of equal length (ties share
// their mean rank); 0 when either does not vary.
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y);

// Plays the runs and prints them; the level bot's exit status (0, or 2 when
// the game or its data cannot be loaded).
int RunPaced(const CPaceOptions& options);
