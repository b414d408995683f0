// A person at the real game in a real window, for the tests that play the
// first levels as a person does. The whole program (GameMain) runs in the
// test's own process in a window on an X server of the test's (XServer),
// fed only by real X input from xdotool: the pointer moved, a button held
// about a tenth of a second, keys; one action every 1.5 to 2.5 s. Each
// action is chosen from what the screen shows at that moment: which screen
// the game is on and its buttons, the hint on screen and where it points
// (its OK button, its control, its bed), and on the field what the level
// bot's paced player would click there (CPacedPlayer, which knows only what
// the game shows), made with the pointer where the panel and the field show
// the tool, the seed, the marker, the bed. The screen's picture is read off
// the X server's screen for the artefacts.
//
//   XServer x(false, 1024, 768);
//   xplay::CPerson person(x, options);
//   int status = xplay::RunGameInWindow(x, user.Path(), [&](HGE*, int) { return person.Frame(); }, 900);
//
// The person goes from a new player (the name, Play Story, the game intro,
// the map's level, the zone intro) or from the map or the level's start
// window, plays the level to its end and stops at its complete or failed
// window. A level the test starts itself (levelrun::GoStoryLevel from the
// main menu) is played the same way.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/types.h>
#include <vector>

#include "PacedPlayer.h"

class HGE;
class XServer;
class CField;
class CGameplayScreen;

namespace xplay {

// Runs the whole program in this process, in a real window on the X
// server's display (windowed, 800 x 600; the user folder's settings.ini is
// written so), with the frame hook after every frame (true ends the game as
// closing its window does). Until the window has the pointer the game
// stands still, as it does without focus: the pointer is put on it as soon
// as it shows. Answers the exit status; maxSeconds of frame time at most.
int RunGameInWindow(const XServer& x, const std::string& userDir, std::function<bool(HGE*, int)> onFrame,
                    float maxSeconds);

// Real X input on the game's window, given in the background so that the
// game's loop runs on while xdotool moves the pointer and holds the button;
// one action at a time.
class CXInput {
public:
    explicit CXInput(const XServer& x);
    ~CXInput();
    CXInput(const CXInput&) = delete;
    CXInput& operator=(const CXInput&) = delete;

    // The game's window (this process's), once it is mapped.
    bool FindWindow();
    bool HasWindow() const { return !m_window.empty(); }
    // The last action is still under way.
    bool Busy();
    // A click at a point of the game's picture, the button held `hold` seconds.
    void Click(float x, float y, bool right = false, float hold = 0.1f);
    // An X key (Return, Escape, space, ...), or text typed key by key.
    void Key(const std::string& name);
    void Type(const std::string& text);
    // The window's picture now, 800 x 600 pixels 0xRRGGBB; false when unreadable.
    bool Grab(std::vector<uint32_t>* out) const;

private:
    void Run(const std::string& actions);

    const XServer& m_x;
    std::string m_xdo, m_window;
    int m_wx = 0, m_wy = 0;
    pid_t m_pid = -1;
};

// What a person does and sees, one line an action, for the test's message.
struct CAction {
    double at = 0;    // seconds since the person began
    std::string what; // "hint 2", "tool 5", "hole 3", "slot 0", "key Return", ...
    float x = 0, y = 0;
};

class CPerson {
public:
    struct Options {
        unsigned seed = 1;
        float paceMin = 1.5f, paceMax = 2.5f; // seconds from one action to the next
        float hold = 0.1f;                    // a click's button held
        std::string name = "Rowan Ash";       // typed in the new player's dialog
        int level = 1;                        // the level clicked on the story map
        std::string shots;                    // where each hint's picture goes ("" none)
    };
    CPerson(const XServer& x, const Options& options);
    ~CPerson();
    CPerson(const CPerson&) = delete;
    CPerson& operator=(const CPerson&) = delete;

    // From the frame hook, every frame: looks and acts when a person would.
    // True once the level has ended (its complete or failed window shows)
    // and the person has looked at it a moment.
    bool Frame();

    bool Won() const { return m_bWon; }
    bool Lost() const { return m_bLost; }
    // The hints in the order they showed, and the clicks each took.
    const std::vector<int>& Hints() const { return m_Hints; }
    const std::map<int, int>& HintClicks() const { return m_HintClicks; }
    // Hints shown with no place to answer them.
    const std::vector<int>& Unanswerable() const { return m_Unanswerable; }
    const std::vector<CAction>& Actions() const { return m_Actions; }
    // The shortest time between two actions, seconds.
    double ShortestGap() const;
    // The level's hours when it ended, and its limit.
    float HoursPlayed() const { return m_fHours; }
    float HoursLimit() const { return m_fLimit; }
    // Every action, one a line.
    std::string Story() const;

private:
    double Now() const;
    double Pace(); // a person's time from one action to the next
    // True once `what` has been looked at a person's while (since it came
    // into view) and the last action is a pace ago.
    bool Looked(const void* what);
    void Act(const std::string& what, float x, float y, bool right = false);
    void Press(const std::string& key);
    void Level(CGameplayScreen* s);
    bool Hint(CGameplayScreen* s);
    void Field(CGameplayScreen* s);
    // The screen point of a click the paced player chose; false when it has none.
    bool Where(CGameplayScreen* s, const CPacedPlayer::Click& c, float* x, float* y, bool* right);

    Options m_Options;
    CXInput m_Input;
    std::mt19937 m_Rng;
    std::chrono::steady_clock::time_point m_Start;
    double m_fNext = 0;     // the next action not before this
    double m_fScreenAt = 0; // when the screen on now came
    const void* m_pScreen = nullptr;
    const void* m_pLooking = nullptr; // what the person looks at
    double m_fLookedAt = 0;           // when it has been looked at
    bool m_bTyped = false;

    std::unique_ptr<CPacedPlayer> m_pPlayer;
    CField* m_pField = nullptr;
    CPacedPlayer::Click m_Planned; // chosen at the last action, made at the next
    bool m_bPlanned = false;
    int m_nCrossHole = 0, m_nCrossPollen = -1, m_nCrossPlant = -1; // a pollination on its way

    int m_nHint = 0;      // the hint on screen
    double m_fHintAt = 0; // when it settled
    std::vector<int> m_Hints, m_Unanswerable;
    std::map<int, int> m_HintClicks;
    std::vector<CAction> m_Actions;
    bool m_bWon = false, m_bLost = false;
    double m_fEndAt = -1;
    float m_fHours = 0, m_fLimit = 0;
};

} // namespace xplay
