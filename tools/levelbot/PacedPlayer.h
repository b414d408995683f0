// CPacedPlayer: a player of one level's field who clicks no faster than a
// person. One click every `pace` seconds at most, and a click answers what
// the field showed one pace before: what it sees first is clicked a pace
// later, and the next click is chosen as the last one is made. Every click
// is one of a person's: a tool taken from the tool bar or put back, a plant
// or a hole clicked with it, a ripe seed taken from its marker, a seed-bar
// slot (through the seed bar's own rules, CSeedHand), the trash can, a right
// click that puts everything back. A click that no longer fits the field
// when it is made (the plant went, the hole was taken) is lost.
//
// It knows only what the game shows: which plants flower, thirst, have
// insects or an umbrella, the seeds in the bar and over the holes, the
// stars of a plant or seed under the mouse (the magic meter, to its pixel),
// and, while it holds pollen, the "+N" over each plant that can take it. Its
// breeding: pollen from the plant of most stars onto the plant that shows
// the best cross, but only for a seed better than any it has; the best seed
// planted at once, a weak plant that has given its seed cut down to make
// room, two kinds at least kept to cross. A tending player (tend) shelters
// the plants in a storm, sprays insects and waters the thirsty.
//
// The level bot plays the shipped levels with it (levelbot --pace).
#pragma once

#include <set>
#include <utility>

#include "gameplay/panel/SeedHand.h"

class CField;
class CFieldHole;

class CPacedPlayer {
public:
    CPacedPlayer(CField& field, float pace);

    // The player's part of a field step of dt seconds: call it before each
    // field.Update(dt).
    void Step(float dt);

    bool tend = true; // waters, shelters and sprays

    // What the player did.
    int clicks = 0;
    int tendingClicks = 0; // for the watering can, the umbrella and the spray
    int lostClicks = 0;    // made when the field no longer had what they were for
    int pollinations = 0;

    // A click: what is clicked, and for what.
    enum class Target { kNone, kTool, kHole, kMarker, kSlot, kTrash, kRight, kAnywhere };
    struct Click {
        Target target = Target::kNone;
        int number = 0;       // the tool's kind, the hole or the slot
        bool tending = false; // part of watering, sheltering or spraying
    };

    // For a player whose clicks a real pointer makes (the real-window runs
    // of the tests): the click it would make now, for what the field shows
    // and the hand as the game has it (the tool's kind, 0 none; the pollen
    // and the seed as plant indices, -1 none). Nothing is clicked here.
    Click Plan(int tool, int pollen, int seed);
    // A pollination seen made: the pair is not crossed again.
    void SawCross(int receiver, int pollen);

private:
    Click Choose();
    void Make(const Click& click);
    void PutToolBack();
    // With pollen in hand: the best "+N" over a plant that can take it.
    void SeeGains();

    // What the player sees.
    int Stars(int plantIndex) const; // the magic meter's fill, in pixels
    bool Flowers(const CFieldHole* hole) const;
    bool Lives(const CFieldHole* hole) const;
    // Living plants of this kind on the field.
    int Growing(int index) const;
    int Kinds() const;    // kinds of plant on the field
    int BestSeen() const; // the most stars of any plant or seed the player has
    int OpenHole() const; // a hole to plant in; 0 none
    // The plant to cut down for a seed of these stars; 0 none.
    int Victim(int stars) const;
    // With pollen in hand: the plant whose cross shows the best seed, and
    // that seed's stars; 0 none.
    int BestReceiver(int* stars) const;
    // The plant to take pollen from; 0 none.
    int Donor() const;

    // A plant worth keeping: the best of one of the kinds of most stars.
    bool Cared(int hole) const;
    // The next click of tending with this tool (the umbrella in a storm,
    // the spray, the watering can), for the plants worth keeping only or
    // for all; kNone when no plant needs it.
    Click Tend(int tool, bool caredOnly) const;
    // The tool first when it is not in hand yet, else the hole.
    Click With(int tool, int hole, bool tending = false) const;

    CField& m_Field;
    float m_fPace;
    float m_fTime = 0;
    float m_fDue = 0;        // when the planned click is made
    float m_fLast = -1.0e9f; // when the last click was made
    Click m_Planned;

    // The hand: a tool (kind, 0 none) with pollen (plant index, -1 none), or a seed.
    int m_nTool = 0;
    int m_nPollen = -1;
    CSeedHand m_Hand;
    int m_nMaxGain = 1; // the best "+N" seen over a plant yet
    // Plants already crossed, as pairs of plant indices (smaller first).
    std::set<std::pair<int, int>> m_Crossed;
};
