// The real game in a test: the shipped data on the started headless engine
// (for pictures of windows with the game's own art), a prepared player whose
// story has reached a level, and a headless run of the whole program. Each
// puts back what it set up (the engine, the ini registry, the resources).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HeadlessEngine.h"

class CGameplayScreen;

namespace realgame {

// The started headless engine as the game's `hge`, with "game.paq"
// attached, the ini files and the resource script "data/verdigrove.res"
// loaded; with gui, also the sound manager and the control factory. At the
// end all of it goes and the previous `hge` is back.
class ShippedData {
public:
    explicit ShippedData(bool gui = false);
    ~ShippedData();
    ShippedData(const ShippedData&) = delete;
    ShippedData& operator=(const ShippedData&) = delete;

    // The engine started and the pack attached.
    bool Ok() const { return m_ok; }
    HeadlessEngine& Engine() { return m_engine; }

private:
    HeadlessEngine m_engine;
    HGE* m_saved = nullptr;
    bool m_attached = false;
    bool m_ok = false;
    bool m_gui = false;
};

// A player "Ann", player 1 and current, whose story has just reached
// `level`: every level before it played, the game intro and the map's
// celebrations seen, levels open in free gardening up to the one before.
void WriteStoryPlayer(const std::string& userDir, int level, bool showTutorial = true);

// The start of a run's script with such a player: past the logos, Play in
// the main menu (the story map opens; the test's frame hook then starts the
// level), `enters` presses of Enter 1.5 s apart (past the level's start
// window). The test adds the rest.
std::vector<std::string> ToStoryLevel(int enters);

// The level screen when a level is in play: its start window closed, the
// opening camera move over and the field running; null otherwise.
CGameplayScreen* LevelInPlay();

// The frame as drawn last, into a PNG at path.
void ShotScreen(HGE* hge, const std::string& path);

// The whole program (GameMain) headless through the real loop, on the
// shipped ini files; see RunGameHeadless. Answers the exit status.
int RunGame(const std::vector<std::string>& script, const std::string& userDir, std::function<bool(HGE*, int)> onFrame,
            float maxSeconds, float dt = 1.0f / 60.0f, const std::string& shotsDir = "",
            const std::string& programFolder = "");

} // namespace realgame
