// The level table (tools/datagen/levels.txt) is what the data tools make the
// story's levels from: the shipped table gives the shipped game data, and a
// level the game cannot play is refused by name, level and column, with no
// game data written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestFiles.h"

namespace {

const std::string kTable = std::string(VG_SOURCE_DIR) + "/tools/datagen/levels.txt";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The table with one cell of a level's row replaced (column counted from 0),
// or the row left out when column is -1.
std::string Changed(int level, int column, const std::string& value) {
    std::string out;
    for (const std::string& line : Lines(ReadFileText(kTable))) {
        std::istringstream words(line);
        std::vector<std::string> cells;
        for (std::string w; words >> w;) cells.push_back(w);
        if (!cells.empty() && cells[0] == std::to_string(level)) {
            if (column < 0) continue;
            cells[size_t(column)] = value;
            std::string row;
            for (const std::string& c : cells) row += (row.empty() ? "" : " ") + c;
            out += row + "\n";
            continue;
        }
        out += line + "\n";
    }
    return out;
}

struct Generated {
    ProgramResult run;
    bool written = false;
    std::string data; // the game data written
};

// The game-data generator on a table, into a stage of its own with the
// shipped plants.
Generated Generate(const std::string& table) {
    TempFolder stage;
    WriteFileText(stage.File("levels.txt"), table);
    std::filesystem::create_directories(stage.File("data"));
    std::filesystem::copy_file(std::string(VG_BUILD_DIR) + "/stage/data/dna.dat", stage.File("data/dna.dat"));
    ProgramRun p;
    p.program = std::string(VG_BUILD_DIR) + "/tools/vg_datagen";
    p.args = {"--levels", stage.File("levels.txt"), stage.Path(), "gamedata"};
    p.env["SDL_VIDEODRIVER"] = "offscreen";
    p.timeLimit = 120;
    Generated g;
    g.run = RunProgram(p);
    g.written = std::filesystem::exists(stage.File("data/gamedata.dat"));
    if (g.written) g.data = ReadFileText(stage.File("data/gamedata.dat"));
    return g;
}

} // namespace

TEST(LevelTable, TheShippedTableGivesTheShippedGameData) {
    const Generated g = Generate(ReadFileText(kTable));
    ASSERT_EQ(g.run.status, 0) << g.run.errors;
    ASSERT_TRUE(g.written);
    EXPECT_TRUE(g.data == ReadFileText(std::string(VG_BUILD_DIR) + "/stage/data/gamedata.dat"))
        << "the shipped data/gamedata.dat is not what levels.txt gives";
}

TEST(LevelTable, ALevelTheGameCannotPlayIsRefusedByName) {
    // Level 12: zone 2, nine beds, three start plants.
    struct Case {
        const char* what;
        int column; // -1: the row left out
        const char* value;
        const char* message; // in what the generator says
    };
    const Case cases[] = {
        {"a time limit of 0", 6, "0", "level 12, limit: a time limit above 0 hours"},
        {"an ideal beyond the start plants' reach", 4, "400", "level 12, ideal: the start plants can be bred to"},
        {"more start plants than beds", 8, "2", "level 12, start: 3 kinds of start plant for 2 beds"},
        {"a start plant the shipped plants lack", 3, "13,14,9999", "level 12, start: record numbers"},
        {"a single start plant", 3, "13", "level 12, start: two start plants at least"},
        {"a storm at time 0", 11, "0,70", "level 12, storms: times above 0 seconds"},
        {"a step of 0", 5, "0", "level 12, step:"},
        {"the zone of another level", 1, "3", "level 12, zone: level 12 lies in zone 2"},
        {"a word for a number", 5, "six", "level 12, step: not a whole number"},
        {"a range upside down", 9, "60-", "level 12, thirst: not a range"},
        {"a level left out", -1, "", "level 12 must come here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Generated g = Generate(Changed(12, c.column, c.value));
        EXPECT_NE(g.run.status, 0);
        EXPECT_NE(g.run.errors.find(c.message), std::string::npos) << g.run.errors;
        EXPECT_FALSE(g.written) << "game data written from a table that was refused";
    }
}

TEST(LevelTable, AColumnOutOfPlaceIsRefused) {
    std::string table = ReadFileText(kTable);
    const size_t at = table.find("ideal step");
    ASSERT_NE(at, std::string::npos);
    table.replace(at, 10, "step ideal");
    const Generated g = Generate(table);
    EXPECT_NE(g.run.status, 0);
    EXPECT_NE(g.run.errors.find("the header must name the columns"), std::string::npos) << g.run.errors;
    EXPECT_FALSE(g.written);
}
