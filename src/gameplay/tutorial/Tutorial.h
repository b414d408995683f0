// CTutorial: the hints that teach the game in place. The hints are data (up
// to 39 sections "Tutorial.N" of tutorial.ini); the level screen, which owns
// one tutorial, asks at its game events for a hint at a control of the panel
// or at a hole; the tutorial checks whether this player may see it now
// (CanShow), keeps up to eight requests in order, waits each one's delay and
// shows it in its one hint window (CTutorialWindow). The player's progress
// block remembers every acknowledged hint (and each level whose hints are all
// seen), so that each hint shows once. Reports to its owner (the level
// screen) with id -1: RESULT_SHOWING a hint is about to show, RESULT_CLOSED
// the hint window closed without acknowledgement, RESULT_ACKNOWLEDGED the
// hint was acknowledged (codes of LevelCodes.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/LevelCodes.h"
#include "gui/EventMap.h"

class CGame;
class CSound;
class CWindowStack;
class CTutorialWindow;
class ITutorialHost;
class IGuiListener;

struct CTutorialEntry {
    static constexpr size_t kMaxText = 254;
    int32_t number = 0;   // 1..39
    int32_t level = 0;    // 0 any level, else the only level it shows on
    uint8_t storyMode = 1; // nonzero story only, 0 free gardening only
    std::string text;     // takes the player's name for its "%s"
    float delay = 0;      // seconds between queueing and showing
    uint8_t autostart = 0; // queued at the start of play of its level
    uint8_t disabled = 0;
};

struct CTutorialRequest {
    int32_t number = -1;  // -1 in an empty slot
    int32_t control = 0;  // control of the panel, 0 for none
    int32_t hole = 0;     // hole 1..10, 0 or -1 for none
    uint8_t ok = 0;       // acknowledged by its OK button, not by its target
    int32_t zone = 1;     // whose character speaks
    float delay = 0;
    uint8_t keep = 0;     // the tool cursor keeps what it holds while this is the front
    CSound* sound = nullptr; // played when shown; not owned
};

class CTutorial {
public:
    static constexpr int kMaxEntries = 40; // hints 1..39
    static constexpr int kQueueSize = 8;
    enum {
        RESULT_SHOWING = LevelCode::kTutorialShowing,
        RESULT_CLOSED = LevelCode::kTutorialClosed,
        RESULT_ACKNOWLEDGED = LevelCode::kTutorialAcknowledged
    };
    // The hint window, the one sender the tutorial listens to: it reports
    // its close as (kWindowSender, RESULT_CLOSED).
    static constexpr int kWindowSender = 0;

    // Reads the entries and builds the hint window; the owner hears the results.
    CTutorial(CGame& game, CWindowStack& stack, IGuiListener* owner);
    ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // The level being played (null between levels).
    void SetHost(ITutorialHost* host);
    ITutorialHost* GetHost() const { return m_pHost; }

    bool CanShow(int number) const;
    void QueueAtControl(int control, int number, bool ok, CSound* sound = nullptr, bool keep = false);
    void QueueAtHole(int hole, int number, bool ok, CSound* sound = nullptr, bool keep = false);
    // Every autostart entry of the level that may show, without a target, with OK.
    void QueueAutostart(int level);
    // Shows the front request when it is due; answers whether the window is visible.
    bool Update(float dt);
    // The click of this frame on the hinted hole, seen before the level acts
    // on it (the level calls it after polling its panel's input).
    void PollInput();
    // Whether a queued request may show now, as the level sees it; it may
    // move the request to another target. With one, the first request in
    // the queue that may show is the one whose delay runs and that shows;
    // the others keep their order. Without one the front shows when due.
    using ShowCheck = std::function<bool(CTutorialRequest&)>;
    void SetShowCheck(ShowCheck check) { m_ShowCheck = std::move(check); }
    bool IsShown() const;
    // Hides the overlays and fades the window out.
    void Close();
    void ClearQueue();
    // The seen byte of every entry bound to the level cleared.
    void ForgetLevel(int level);
    // Sets the hint's seen byte (a hint that no longer needs showing).
    void MarkShown(int number);
    // Clears it: the hint may show again.
    void Unmark(int number);
    bool IsSeen(int number) const;
    bool FrontKeepFlag() const;
    int NumberOnScreen() const { return m_nOnScreen; }
    // The request shown last (the one on screen while a hint shows).
    const CTutorialRequest& LastShown() const { return m_LastShown; }

    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }

    int GetEntryCount() const { return m_nEntries; }
    const CTutorialEntry* FindEntry(int number) const;
    int GetQueueCount() const { return m_nQueue; }
    const CTutorialRequest& GetRequest(int i) const { return m_Queue[i]; }
    CTutorialWindow* GetWindow() const { return m_pWindow; }
    CGame& GetGame() const { return m_Game; }
    // Where the hint window reports its close, as (kWindowSender, RESULT_CLOSED).
    IGuiListener* GetListener() { return &m_Events; }

private:
    void ReadEntries();
    void Queue(const CTutorialRequest& r);
    void ShowFront();
    // The index of the request that may show now, -1 for none.
    int NextToShow();
    void OnWindowClosed();
    uint8_t* SeenByte(int number) const;

    CGame& m_Game;
    CWindowStack& m_Stack;
    IGuiListener* m_pOwner;
    ITutorialHost* m_pHost = nullptr;
    CTutorialWindow* m_pWindow = nullptr;
    CEventMap<CTutorial> m_Events{this};

    CTutorialEntry m_Entries[kMaxEntries];
    int m_nEntries = 0;
    CTutorialRequest m_Queue[kQueueSize];
    int m_nQueue = 0;
    bool m_bEnabled = true;
    float m_fDelayTimer = 0;
    int m_nDelayFor = -1; // the hint whose delay the timer counts
    ShowCheck m_ShowCheck;
    int m_nOnScreen = 0;
    CTutorialRequest m_LastShown;
};
