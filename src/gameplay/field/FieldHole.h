// CFieldHole: one of the ten planting places of the field, a node of the
// field's drawing list. It holds at most one plant, the ripe seeds a
// pollination produced, the plant's effects, a thirst trigger and the timers
// of a dying plant, and reports to the field with its own number as sender
// and a HoleCode (kGrown, kFlowered, kDeleted, kSeedRipe), and as
// (FieldSender::kInsects, FieldCode::kInsectsCame) when insects appear on its
// plant (gameplay/field/FieldCodes.h). The field creates the holes at
// restore and owns them; the hole owns its plant, seed list, effects and
// trigger. Its effects reach it as an IEffectHole, the field's hazards as an
// IHazardHole.
#pragma once

#include <array>
#include <memory>

#include "gameplay/effects/EffectHole.h"
#include "gameplay/hazards/HazardField.h"
#include "gameplay/hazards/RandomTrigger.h"
#include "hgerect.h"
#include "records/SlotList.h"
#include "scene/SceneNode.h"

class CPlant;
class CFieldSky;
class IGuiListener;
class CEffect;
class CIdealPlantEffect;
class CMagicEffect;
class CPollenEffect;
class CPutEffect;
class CTreeDeleteEffect;
class CSelectionEffect;
class CTakePollenEffect;
class CHealthIndicatorEffect;
class CInsectsEffect;
class CWaterEffect;
class CStormDamageEffect;
class CStormShelterEffect;
struct CHoleBackup;

// A camera or a hole's transform: x, y, dx, dy, rotation, scale.
struct CViewTransform {
    float x = 0, y = 0, dx = 0, dy = 0, rotation = 0, scale = 1.0f;
};

class CFieldHole : public CSceneNode, public IEffectHole, public IHazardHole {
public:
    static constexpr float kPickHalfSize = 25.0f; // half-size of an empty hole's hit square

    CFieldHole(int number, CFieldSky* sky, IGuiListener* listener);
    ~CFieldHole() override;

    // ---- The plant
    // Takes the plant (owned from now on): grass sprite, health bar, timers cleared.
    void SetPlant(CPlant* plant);
    CPlant* GetPlant() const override { return m_pPlant.get(); }
    // Deletes the plant and tells (n, HoleCode::kDeleted).
    void DeletePlant();
    void StartRemoval();
    void Freeze(bool on);
    // A plant whose health is not 0 and that is not dead.
    bool HasLivingPlant() const override;
    // Through the plant's own health change (clamped, none for a dead plant).
    void AddPlantHealth(float delta) override;
    float PlantScreenScale() const override;
    const CSceneNode& Place() const override { return *this; }

    // ---- Hazards and effects
    bool HoldsPlant() const override;
    bool HoldsThrivingPlant() const override;
    void SetThirsty(bool on) override;
    bool IsThirsty() const;
    void SetInsects(bool on) override;
    bool HasInsects() const override;
    void KillInsects() override;
    // The insect tool: held over the field (arms the insects), a press sprays
    // the insect highlighted under the mouse (true when one was hit), the
    // release lets it fall.
    void ArmInsects(bool on);
    bool SprayInsect();
    void EndSpray();
    void SetStorm(bool on) override;
    void SetStormStrength(float strength) override;
    void EnableThirstTimer(bool on) override;
    void SuppressThirst(bool on) override;
    void EnableEffects(bool on) override;
    // Health gain and the thirst trigger (the field calls it only while no
    // completion or failure countdown runs).
    void UpdateHazards(float dt);

    void SwitchIdeal(bool on, bool warmUp, bool sound = true);
    void SwitchMagic(bool on, bool warmUp, bool silent);
    void SwitchSelection(bool on);
    void SwitchPut(bool on);
    void SwitchPollen(bool on);
    void SwitchTakePollen(bool on);
    void SwitchTreeDelete(bool on);
    void SwitchUmbrella(bool on);

    // A plant with flowers, no ripe-seed countdown and no seeds waiting.
    bool CanReceivePollen() const;

    // ---- Picking and places
    bool HitTestHole(float px, float py, float radius) const;
    // The hover pass: highlights the insect under the screen point while armed.
    bool HitTestInsect(float px, float py) const;
    // The screen point of a living insect on the hole's plant, the one a
    // spray there would hit; false when no insect is alive.
    bool FindInsect(float* px, float* py) const;
    hgeRect GetPlantRect(bool margin) const;
    float GetMarkerHeight() const;
    const hgeRect& GetMarkerRect() const { return m_MarkerRect; }

    void SetWind(float w);
    // Derives the hole's own transform from the field's camera.
    void SetCamera(const CViewTransform& c);
    const CViewTransform& GetTransform() const { return m_Own; }
    const CViewTransform& GetCamera() const { return m_Camera; }

    // ---- The level record
    void Backup(CHoleBackup* record) const;
    void Restore(const CHoleBackup& record);

    // ---- Node
    void Update(float dt) override;
    void Render() override;

    int Number() const { return id; }
    CSlotList& Seeds() { return m_Seeds; }
    const CSlotList& Seeds() const { return m_Seeds; }
    bool IsHighlighted() const override { return m_bToolHighlight || m_bHoverHighlight; }
    // The control panel marks the hole under a held tool.
    void SetToolHighlight(bool on) { m_bToolHighlight = on; }
    // The field's highlight (the tutorial's pointer).
    void SetHoverHighlight(bool on) { m_bHoverHighlight = on; }
    // The hole can be picked with the mouse (the control panel and the tutorial freeze it).
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    void SetMouseEnabled(bool on) { m_bMouseEnabled = on; }

    // ---- A pollination and its seed
    // The ripening starts: the seed of a cross with this pollen comes after
    // the given seconds (the field's pollination).
    void StartRipening(float seconds, int pollen);
    float RipeCountdown() const { return m_fRipeCountdown; }
    // The pollen given to the plant; -1 none.
    int PollenIndex() const { return m_nPollenIndex; }
    // The last cross here bred a plant never discovered (set by the crosser).
    bool IsNewDiscovery() const { return m_bNewDiscovery; }
    void SetNewDiscovery(bool on) { m_bNewDiscovery = on; }

    // ---- A dying plant: seconds left of its removal (0 none), of its
    // darkening and of the hole fading in under it.
    float RemovalTimer() const { return m_fRemovalTimer; }
    bool IsBeingRemoved() const { return m_fRemovalTimer != 0; }
    float DeadTintTimer() const { return m_fDeadTintTimer; }
    float HoleTimer() const { return m_fHoleTimer; }

    // The umbrella has the plant under it: the storm spares it (written by
    // the umbrella, read by the storm damage).
    bool IsSheltered() const override { return m_bSheltered; }
    void SetSheltered(bool on) override { m_bSheltered = on; }

    CRandomTrigger& ThirstTrigger() { return m_Thirst; }

    CIdealPlantEffect* IdealEffect() { return m_pIdeal.get(); }
    CMagicEffect* MagicEffect() { return m_pMagic.get(); }
    CWaterEffect* WaterEffect() { return m_pWater.get(); }
    CInsectsEffect* InsectsEffect() { return m_pInsects.get(); }
    CStormDamageEffect* StormDamageEffect() { return m_pStormDamage.get(); }
    CStormShelterEffect* UmbrellaEffect() { return m_pUmbrella.get(); }
    CHealthIndicatorEffect* HealthIndicator() { return m_pHealth.get(); }
    CSelectionEffect* SelectionEffect() { return m_pSelection.get(); }

private:
    void Notify(int sender, int code);
    void SwitchEffect(CEffect* e, bool on, bool sound);
    void WarmUp(CEffect* e);

    std::unique_ptr<CPlant> m_pPlant;
    CSlotList m_Seeds;
    IGuiListener* m_pListener;
    CFieldSky* m_pSky;
    std::unique_ptr<CIdealPlantEffect> m_pIdeal;
    std::unique_ptr<CMagicEffect> m_pMagic;
    std::unique_ptr<CPollenEffect> m_pPollen;
    std::unique_ptr<CPutEffect> m_pPut;
    std::unique_ptr<CTreeDeleteEffect> m_pTreeDelete;
    std::unique_ptr<CSelectionEffect> m_pSelection;
    std::unique_ptr<CTakePollenEffect> m_pTakePollen;
    std::unique_ptr<CHealthIndicatorEffect> m_pHealth;
    CRandomTrigger m_Thirst;
    std::unique_ptr<CInsectsEffect> m_pInsects;
    std::unique_ptr<CWaterEffect> m_pWater;
    std::unique_ptr<CStormDamageEffect> m_pStormDamage;
    std::unique_ptr<CStormShelterEffect> m_pUmbrella;
    // Every effect above but the magic, which comes later (SwitchMagic).
    std::array<CEffect*, 11> m_Effects;
    hgeRect m_MarkerRect;
    bool m_bToolHighlight = false;
    bool m_bHoverHighlight = false;
    bool m_bNewDiscovery = false;
    float m_fRemovalTimer = 0;
    float m_fDeadTintTimer = 0;
    float m_fRipeCountdown = 0;
    float m_fHoleTimer = 0;
    int m_nPollenIndex = -1;
    bool m_bMouseEnabled = true;
    bool m_bSheltered = false;
    CViewTransform m_Camera;
    CViewTransform m_Own;
};
