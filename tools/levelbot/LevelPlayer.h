// CLevelPlayer: a plain player of one level's field, acting only through the
// field's actions that the panel's tools call for a person's clicks: take
// ripe seeds from their markers, plant them, water the thirsty, spray each
// insect, open the umbrella over a plant in a storm, take pollen and
// pollinate, and cut down a plant to make room. It decides only from what
// the field shows, so two fields in the same state are played the same way.
// The level bot plays every shipped level with it; the field tests play
// levels with it.
//
// The breeding strategy: cross the most valuable flowering plants (the stars
// the cross gains first), plant the best seeds but keep a few kinds on the
// field to cross, and clear the weakest used-up plant that has grown for a
// better seed.
#pragma once

class CField;
class CFieldHole;
class CSlotList;

class CLevelPlayer {
public:
    explicit CLevelPlayer(CField& field) : m_Field(field) {}

    // One look at the field and what the player does about it; call it once
    // before each field step.
    void Step();

    // What the player does (all on by default).
    bool water = true;      // waters thirsty plants
    bool pollinate = true;  // crosses flowering plants
    bool clear = true;      // cuts down a weak plant to make room for a better seed
    bool spray = true;      // sprays the insects off a plant
    bool shelter = true;    // opens the umbrella over a plant in a storm
    bool click = true;      // clicks when a magic level waits for a click to end

    // What the player did.
    int pollinations = 0; // pollinations the field accepted
    int collected = 0;    // ripe seeds taken into the seed bar
    int watered = 0;
    int sprayed = 0; // insects
    int sheltered = 0;

private:
    int Value(int index) const;
    int OnField(int index) const;
    void Collect(CSlotList& bar);
    void Protect();
    void Pollinate();
    void Spray(const CFieldHole& hole);
    void PlantAndClear(CSlotList& bar);

    CField& m_Field;
};
