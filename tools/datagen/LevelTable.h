// The story's levels as the level designer writes them: one row a level in
// the text table tools/datagen/levels.txt (its header comment says what each
// column holds), read here into plain rows. A row that cannot be read, a
// level missing or given twice, or a column out of order is refused with its
// line, its level and its column named; what a level needs beyond the table's
// own form (a time limit above 0, an ideal its start plants can reach, no
// more start plants than beds) the game-data generator checks.
#pragma once

#include <string>
#include <vector>

struct CLevelRow {
    int line = 0; // in the table, for messages
    int level = 0, zone = 0, scene = 1;
    std::vector<int> start; // the start plants' record numbers
    int ideal = 0, step = 0;
    float limit = 0, growth = 1;
    int holes = 0;
    float thirstMin = 0, thirstMax = 0;
    int charges = 0;
    std::vector<float> storms; // level seconds
    float stormMin = 0, stormMax = 0;
    float umbrellaMin = 0, umbrellaMax = 0;
    std::vector<float> droughts;
    bool epidemics = false; // the rest of the epidemic's columns only then
    float epidemicMin = 0, epidemicMax = 0, cooldown = 0;
    int multiChance = 100, multiMin = 0, multiMax = 0;
    int insects = 1;
    float insectSpeed = 5;
};

// The table's columns, in order, as its header line names them.
const std::vector<std::string>& LevelTableColumns();

// Reads the table at path: the rows of levels 1..levels in order, or false
// with one message a line in errors.
bool ReadLevelTable(const std::string& path, int levels, std::vector<CLevelRow>& rows, std::string& errors);
