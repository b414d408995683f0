// CTutorialCourse: which hint the level asks for at each of its events, and
// what an acknowledged hint leads to. The level screen owns one beside its
// tutorial and calls the matching operation from its event handlers, one
// call each; the course asks the tutorial whether a hint may show
// (CanShow), queues it at its target and marks the hints an event makes
// needless. It also runs the first level's course (the first two flowering
// plants, the pollination) and the notices of newly opened features.
//
// Control ids are the control panel's: the tools Water 32, Insect 33,
// Umbrella 34, Book 35, Poll 36, KillPlant 37; seed slot k is k + 7, the
// ripe-seed marker of hole h is h + 17, the trash can 5; 41 the seed info
// panel's text, 42 the speed-up button, 43 the time control's clock.
#pragma once

class CGame;
class CSound;
class CTutorial;
struct CTutorialRequest;

class CTutorialCourse {
public:
    enum Unlock { UNLOCK_ENCYCLOPEDIA, UNLOCK_FREE_GARDENING, UNLOCK_TREE_DESIGNER, UNLOCK_BONUSES, UNLOCK_COUNT };
    enum {
        CTRL_TRASH = 5, CTRL_SEED_SLOT = 7, CTRL_MARKER = 17, CTRL_WATER = 32, CTRL_INSECT = 33, CTRL_UMBRELLA = 34,
        CTRL_BOOK = 35, CTRL_POLL = 36, CTRL_KILL = 37, CTRL_SEED_INFO = 41, CTRL_SPEED_UP = 42, CTRL_CLOCK = 43
    };

    CTutorialCourse(CTutorial& tutorial, CGame& game);

    // Entering a level (before its start window): the first level's course
    // starts over when level 1 is entered again with hints on and its hints
    // not finished, with the hints of any level it leads through (3, 4, 6)
    // unseen again; answers whether it did (the level's state is then made
    // fresh). Also the book hint (24).
    bool OnEnterLevel(int level);
    // The first level's course runs: story, level 1, hints on, its hints not
    // all seen, and level 1 not entered with the hints off.
    bool IsFirstLevelCourse() const;
    // The course stays off for the rest of this visit of level 1 (hints
    // switched on again in the middle of it: the hints of its start of play
    // would never come again, and the field would stay locked).
    void KeepCourseOff() { m_bNoTutorialFirstLevel = true; }

    // A feature opened (the game manager's notices); its hint comes at the
    // next start of play, with the sound.
    void NotifyUnlock(Unlock kind) { m_bUnlocked[kind] = true; }
    void SetUnlockSound(CSound* sound) { m_pUnlockSound = sound; }

    // The level's events, by the level screen's event codes (LevelCodes.h).
    void OnStartOfPlay();         // kStartClosed: the start window closed
    void OnSeedSlotPressed();     // kSeedSlot
    void OnRipeMarkerPressed();   // kRipeMarker
    void OnThirst();              // kThirstFired
    void OnWaterTaken();          // kWaterTaken
    void OnFullFlower(int hole);  // kFullFlower
    void OnPollTaken();           // kPollTaken
    void OnPollenTaken();         // kPollenTaken
    void OnSeedPlanted(int hole); // kPlanted: the hole planted (the thirst after hint 2 or 6 goes there)
    void OnPollinationDone();     // kPollinated
    void OnNewPlant(int hole);    // kDiscovered: the pollinated hole
    void OnTimeControlBonus();    // kTimeControlBonus
    void OnInsects();             // kInsects
    void OnStorm();               // kStorm
    // kTutorialAcknowledged: the hint on screen was acknowledged: the next
    // of its chain.
    void OnHintAcknowledged();
    // kTutorialClosed: closed without acknowledgement (the level closed it):
    // the panel's controls take input again unless the level keeps the input
    // locked.
    void OnHintClosed(bool inputLocked);

    // Whether a queued hint may show now (CTutorial's show check): a hint
    // never takes from the player what the hand carries for an action under
    // way (a seed to plant, pollen to give), and each shows only while what
    // answers it is there: its control shown, its hole the kind the hint
    // speaks of (an empty bed, a thirsty plant, a plant to cut), what the
    // hand must hold for it in the hand. A hole that no longer fits moves to
    // one that does; without one the hint waits.
    bool MayShow(CTutorialRequest& request);

    // The holes the hints remember: hint 2's, hint 6's, the first and the
    // second flowering plant's (0 for none); cleared when a level is restored.
    int GetHole(int i) const { return (i >= 0 && i < 4) ? m_nHoles[i] : 0; }
    void ClearHoles();

private:
    void AtControl(int control, int number, bool ok, CSound* sound = nullptr);
    // A hint answered at the hole with what the hand holds: the hand keeps it.
    void AtHole(int hole, int number);
    bool MayShowAtHole(CTutorialRequest& request);

    CTutorial& m_Tutorial;
    CGame& m_Game;
    int m_nHoles[4] = {};
    int m_nFirstFlowerPlant = -1;
    bool m_bNoTutorialFirstLevel = false;
    bool m_bUnlocked[UNLOCK_COUNT] = {};
    CSound* m_pUnlockSound = nullptr;
};
