// IHazardField: what the field's hazards (the storm, the drought, the insect
// epidemic and their scheduler, CFieldEvents) reach of the field that owns
// them: its holes, the ground band the rain falls onto, the clock's speed,
// and the sky and the wind, which darken and blow with the storm. The field
// is one and owns the hazards; they know nothing else of it.
#pragma once

// What a hazard does to one hole of the field.
class IHazardHole {
public:
    virtual ~IHazardHole() = default;
    // A visible hole with a plant (a drought makes it thirsty).
    virtual bool HoldsPlant() const = 0;
    // ... whose plant is not dying (an epidemic may strike it).
    virtual bool HoldsThrivingPlant() const = 0;
    virtual void SetThirsty(bool on) = 0;
    virtual void SetInsects(bool on) = 0;
    virtual bool HasInsects() const = 0;
    // Every living insect on the plant killed: they fall, and the hole's
    // insects end by themselves once none lives.
    virtual void KillInsects() = 0;
    // The storm begins or ends over the hole: the storm damage on, the
    // thirst and the insects held back, while it lasts.
    virtual void SetStorm(bool on) = 0;
    // The storm's strength, each frame, for the umbrella's dripping.
    virtual void SetStormStrength(float strength) = 0;
    virtual void EnableThirstTimer(bool on) = 0;
    // The thirst trigger paused (the LotsOfWater bonus).
    virtual void SuppressThirst(bool on) = 0;
    // The hole's effects run or stand (the speed-up stands them).
    virtual void EnableEffects(bool on) = 0;
};

// The band of the scene the rain lands in: screen y from top to bottom, and
// a splash's scale on its top and its bottom line.
struct CRainGround {
    float top = 0, bottom = 0;
    float scaleTop = 1, scaleBottom = 1;
};

class IHazardField {
public:
    static constexpr int kHoles = 10;

    virtual ~IHazardField() = default;
    // Hole 1..kHoles; null outside.
    virtual IHazardHole* HazardHole(int n) = 0;
    virtual CRainGround RainGround() const = 0;
    // The level clock's speed factor now, and the speed-up's top one.
    virtual float ClockSpeed() const = 0;
    virtual float TopClockSpeed() const = 0;
    // The storm's strength, each frame, for the sky and the wind.
    virtual void FollowStorm(float strength) = 0;
};
