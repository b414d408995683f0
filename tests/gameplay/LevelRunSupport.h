// Scripts of the level-screen runs through the real game.
#pragma once

#include <string>
#include <vector>

namespace levelrun {

// From a new player to play on level 1: the name, Play Story, the game
// intro (agreed to), level 1 on the map, the zone intro, the start window.
inline std::vector<std::string> ToLevelOne(const char* firstShot) {
    std::vector<std::string> s = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
                                  "wait 0.2", "key Escape", "wait 4", "key Enter", "wait 1.5", "click 150 198",
                                  "wait 1.5"};
    for (int i = 0; i < 30; i++)
        for (const char* l : {"key Space", "wait 0.3", "click 400 540", "wait 0.2"}) s.push_back(l);
    s.push_back(std::string("shot ") + firstShot);
    s.push_back("click 115 445");
    s.push_back("wait 1.5");
    for (int i = 0; i < 30; i++)
        for (const char* l : {"key Space", "wait 0.5"}) s.push_back(l);
    for (const char* l : {"wait 2", "shot level_start_window", "key Enter", "wait 1"}) s.push_back(l);
    return s;
}

} // namespace levelrun
