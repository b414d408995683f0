// Scripts of the level-screen runs through the real game, and the frame-hook
// steps that start a run on the level it tests.
#pragma once

#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DataPlaces.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "plants/DNATable.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"
#include "screens/menu/MainMenuScreen.h"

namespace levelrun {

// The logos, the loading screen and a new player's name: the main menu.
inline std::vector<std::string> ToTheMenu() {
    return {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
            "wait 0.2", "key Escape", "wait 4",   "key Enter",  "wait 1.5"};
}

// For a frame hook, once the new player is in the main menu (false before):
// the player knows the first plants of zone 1, level 1 is open in free
// gardening and the game goes there (with the tutorial's hints if asked).
inline bool GoFreeGardening(bool hints = false) {
    CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
    if (!p || !dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) return false;
    if (!hints) p->SetShowTutorial(false, false);
    for (int i = 0; i < 5; i++)
        if (CDNARecord* r = g_pDNATable->Get(i)) r->discoveryTime = 1700000000 + i;
    p->SetLevel(1);
    p->UpdateFeatureLocks();
    g_pGame->SetGameMode(CGame::MODE_FREE_GARDENING);
    g_pGame->SetCurrentLevel(1);
    g_pGame->GoGameplay();
    return true;
}

// For a frame hook, once the new player is in the main menu (false before):
// the story has reached `level`, without the tutorial's hints, every level
// of its zone before it was won with a plant of its own (the first plants
// of the library), and the game goes there: its start window shows.
inline bool GoStoryLevel(int level) {
    CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
    if (!p || !dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) return false;
    p->SetShowTutorial(false, false);
    g_pGame->SetGameMode(CGame::MODE_STORY);
    p->SetLevel(level);
    const int first = CGame::ZoneOfLevel(level) * 10 - 9;
    for (int l = first; l <= level; l++) {
        g_pGame->InitLevelState(l);
        if (l < level) g_pGame->GetFieldBackup(l, false)->targetPlant = l - first;
    }
    g_pGame->SetCurrentLevel(level);
    g_pGame->GoGameplay();
    return true;
}

// From a new player to play on level 1: the name, Play Story, the game
// intro (agreed to), level 1 on the map, the zone intro, the start window.
// With firstShot the story map, the zone intro's first text and the start
// window are shot on the way. The buttons are clicked where the game's data
// puts them.
inline std::vector<std::string> ToLevelOne(const char* firstShot = nullptr) {
    CPlace playStory, agree, levelOne;
    {
        CDataPlaces places;
        playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        agree = places.Control("Intro.GameIntro", "Button.IAgree");
        levelOne = places.MapLevel(1);
        EXPECT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> s = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
                                  "wait 0.2", "key Escape", "wait 4",   "key Enter",  "wait 1.5"};
    s.push_back(Click(playStory));
    s.push_back("wait 1.5");
    for (int i = 0; i < 30; i++) {
        s.push_back("key Space");
        s.push_back("wait 0.3");
        s.push_back(Click(agree));
        s.push_back("wait 0.2");
    }
    if (firstShot) s.push_back(std::string("shot ") + firstShot);
    s.push_back(Click(levelOne));
    s.push_back("wait 1.5");
    if (firstShot) {
        s.push_back("wait 2.5");
        s.push_back("shot zone_intro");
    }
    for (int i = 0; i < 30; i++)
        for (const char* l : {"key Space", "wait 0.5"}) s.push_back(l);
    s.push_back("wait 2");
    if (firstShot) s.push_back("shot level_start_window");
    for (const char* l : {"key Enter", "wait 1"}) s.push_back(l);
    return s;
}

// About `frames` frames (of `step` seconds) of random input: clicks of
// either button, drags with the left button held over a path, presses of
// keys the game knows (and some it does not), moves and short waits; most of
// it lands on the field and the panel, some anywhere on the screen (where the
// level's dialogs open). With aims, two points in five are a few pixels off
// one of them (the holes, the seed slots, the tools).
inline std::vector<std::string> RandomCommands(unsigned seed, int frames, float step,
                                               const std::vector<std::pair<int, int>>& aims = {}) {
    std::mt19937 rng(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto point = [&]() {
        std::ostringstream p;
        if (!aims.empty() && uni(0, 4) < 2) {
            const auto& [x, y] = aims[size_t(uni(0, int(aims.size()) - 1))];
            p << x + uni(-6, 6) << " " << y + uni(-6, 6);
        } else if (uni(0, 9) < 3) p << uni(0, 799) << " " << uni(0, 599);   // anywhere
        else if (uni(0, 1)) p << uni(120, 800) << " " << uni(530, 599);    // the panel's row
        else p << uni(40, 760) << " " << uni(250, 540);                    // the field
        return p.str();
    };
    static const char* const kKeys[] = {"Escape", "Enter", "Space", "Tab", "Backspace", "Left", "Right",
                                        "Up",     "Down",  "A",     "Z",   "1",         "9",    "Delete"};
    std::vector<std::string> s;
    int used = 0;
    while (used < frames) {
        const int kind = uni(0, 99);
        if (kind < 40) {
            s.push_back("click " + point() + (uni(0, 4) == 0 ? " right" : ""));
            used += 2;
        } else if (kind < 55) {
            s.push_back("move " + point());
            s.push_back("down");
            used += 2;
            for (int k = uni(1, 6); k > 0; k--) {
                s.push_back("move " + point());
                s.push_back("wait " + std::to_string(uni(1, 8) * step));
                used += 2 + 8;
            }
            s.push_back("up");
            used++;
        } else if (kind < 75) {
            s.push_back(std::string("key ") + kKeys[uni(0, int(std::size(kKeys)) - 1)]);
            used += 2;
        } else if (kind < 85) {
            s.push_back("move " + point());
            used++;
        } else {
            const int n = uni(1, 30);
            s.push_back("wait " + std::to_string(n * step));
            used += n;
        }
    }
    return s;
}

} // namespace levelrun
