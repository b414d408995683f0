// What a new player reads before the first garden, shot as the real program
// shows it headless: the help's eight pages (the tools among them), the
// zone's intro told by its keeper and the level start window, which says
// how to begin. Every text reads against what stands behind it: a contrast
// of at least 4.5 to 1, measured on the shots. The shots are kept in
// artefacts/newplayer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "LevelRunSupport.h"
#include "ProgramRun.h"
#include "TestFiles.h"
#include "TextContrast.h"

namespace {

const int kHelpPages = 8;

struct Box {
    const char* what;
    int x0, y0, x1, y1;
};

} // namespace

TEST(NewPlayerScreens, TheHelpTheZoneIntroAndTheStartWindowReadAgainstTheirBacking) {
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/newplayer";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    TempFolder user;
    CPlace help, helpNext, window;
    {
        CDataPlaces places;
        help = places.Control("Window.MainScreen", "Button.MM.Help");
        helpNext = places.Control("Window.Help", "Button.Next");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    // The menu with the new player's name, the help's pages one by one, then
    // the way to level 1 (its zone intro and start window shot on the way).
    std::vector<std::string> script = {"wait 0.3",   "key Escape", "wait 0.2",   "key Escape", "wait 0.2",
                                       "key Escape", "wait 0.2",   "key Escape", "wait 4",     "key Enter",
                                       "wait 1.5",   Click(help),  "wait 1",     "shot help_0"};
    for (int k = 1; k < kHelpPages; k++) {
        script.push_back(Click(helpNext));
        script.push_back("wait 0.6");
        script.push_back("shot help_" + std::to_string(k));
    }
    script.push_back("key Escape");
    script.push_back("wait 1");
    std::vector<std::string> way = levelrun::ToLevelOne("story_map");
    // From the main menu's Play Story on (the logos and the name are behind us).
    auto from = std::find_if(way.begin(), way.end(), [](const std::string& l) { return l.rfind("click ", 0) == 0; });
    ASSERT_NE(from, way.end());
    script.insert(script.end(), from, way.end());
    script.push_back("quit");
    WriteLines(user.File("script.txt"), script);
    ProgramRun run;
    run.args = {"--headless", "--script", user.File("script.txt"), "--shots", shots, "--user-dir", user.Path()};
    run.timeLimit = 400;
    const ProgramResult result = RunProgram(run);
    ASSERT_EQ(result.status, 0) << HowItEnded(run, result);

    // Where the texts stand: the help's title and its page's words; the
    // keeper's text box; the start window's texts (its corner at 120, 70).
    std::vector<std::pair<std::string, std::vector<Box>>> screens;
    for (int k = 0; k < kHelpPages; k++)
        screens.push_back(
            {"help_" + std::to_string(k), {{"the title", 250, 92, 550, 124}, {"the words", 210, 280, 590, 352}}});
    screens.push_back({"zone_intro", {{"the keeper's words", 340, 200, 760, 400}}});
    screens.push_back({"level_start_window",
                       {{"the zone's name", 250, 92, 550, 122},
                        {"the level", 520, 196, 660, 226},
                        {"the time limit", 520, 296, 660, 324},
                        {"how to begin", 302, 304, 498, 338}}});
    for (const auto& [name, boxes] : screens) {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(textcontrast::LoadPng(shots + "/" + name + ".png", &px, &w, &h)) << name;
        ASSERT_EQ(w, 800);
        for (const Box& b : boxes) {
            const textcontrast::Result r = textcontrast::Measure(px, w, b.x0, b.y0, b.x1, b.y1);
            EXPECT_GT(r.textPixels, 150u) << name << ": " << b.what << " has no text";
            EXPECT_GE(r.ratio, 4.5) << name << ": " << b.what << " against its backing (text " << r.textL
                                    << ", backing " << r.backL << ")";
        }
    }
}
