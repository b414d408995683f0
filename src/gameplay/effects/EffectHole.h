// IEffectHole: what an effect that belongs to a hole of the field reaches of
// that hole (the plant effects, the ideal plant's glow, the magic, the water,
// the umbrella and the insects): where the hole stands, its plant, and the
// shelter the umbrella gives. The field's hole is one; it owns its effects,
// which know nothing else of the field.
#pragma once

class CPlant;
class CSceneNode;

class IEffectHole {
public:
    virtual ~IEffectHole() = default;
    // Where the hole stands on the screen: its x, y, scale and turn.
    virtual const CSceneNode& Place() const = 0;
    virtual CPlant* GetPlant() const = 0;
    // A plant whose health is not 0 and that is not dead.
    virtual bool HasLivingPlant() const = 0;
    // Through the plant's own health change (clamped, none for a dead plant).
    virtual void AddPlantHealth(float delta) = 0;
    // The plant's size on the screen: its own scale, the hole's and the
    // level's; 0 without a plant.
    virtual float PlantScreenScale() const = 0;
    // An umbrella stands over the plant: the storm spares it.
    virtual bool IsSheltered() const = 0;
    virtual void SetSheltered(bool on) = 0;
    // A tool points at the hole (its selection ring grows in).
    virtual bool IsHighlighted() const = 0;
};
