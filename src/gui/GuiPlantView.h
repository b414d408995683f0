// CGuiPlantView: a control that shows a plant grown from a plant record,
// scaled to fit the control and standing on its bottom edge, optionally with
// a magic aura; used by the encyclopedia's plant page and the level dialogs.
// It generates its plant in the quick mode from the record's gene hash, so a
// plant always looks the same here. Without a plant it shows its empty-view
// picture and takes no clicks.
//
// The view owns its plant, the pot node the plant stands in and the aura; the
// sprites belong to the resource manager. The aura is the level's magic
// effect, which lives above this layer: the level registers a maker for it
// (SetAuraMaker); without one a view shows no aura.
#pragma once

#include <memory>

#include "gui/GuiControl.h"
#include "scene/SceneNode.h"

class CPlant;
class CDNARecord;
class hgeSprite;

// What the view asks of a magic aura.
class IPlantAura {
public:
    virtual ~IPlantAura() = default;
    // Where the plant's foot is and how large the plant is drawn.
    virtual void Place(float x, float y, float scale) = 0;
    virtual void Start() = 0;
    // atOnce: the particles go at once instead of fading.
    virtual void Stop(bool atOnce) = 0;
    virtual void Update(float dt) = 0;
    virtual void RenderBack() = 0;
    virtual void RenderFront() = 0;
};

class CGuiPlantView : public CGuiControl {
public:
    // Makes an aura for a view, given the pot the plant stands in and the
    // view's plant (which lives as long as the view); null: none.
    using AuraMaker = IPlantAura* (*)(CSceneNode* pot, const CPlant* plant);
    static void SetAuraMaker(AuraMaker maker);

    CGuiPlantView(int id, hgeSprite* ground, hgeSprite* emptyView, hgeSprite* pot);
    ~CGuiPlantView() override;

    // null: no plant (the view is disabled and shows its empty picture).
    void SetPlant(const CDNARecord* record, bool withMagic);
    void SetMagic(bool on, bool atOnce);
    // Restarts the plant's growth at age 0.
    void ResetGrowth();
    // Colour (red, green, blue in 0..1) and weight of a tint over the plant.
    void SetColors(float r, float g, float b, float a);
    void SetScale(float s);
    void FitPlant();

    void Render() override;
    void Update(float dt) override;
    void SetColor(DWORD col) override;

    bool ShowsPlant() const { return m_bShowsPlant; }
    CPlant* GetPlant() const { return m_pPlant.get(); }
    float GetScale() const { return m_fScale; }
    float GetOffsetX() const { return m_fOffsetX; }
    void SetGrowSpeed(float s) { m_fGrowSpeed = s; }
    float GetGrowSpeed() const { return m_fGrowSpeed; }
    IPlantAura* GetAura() const { return m_pAura.get(); }

private:
    void ApplyTint();

    float m_fScale = 1.0f;
    float m_fOffsetX = 0.0f;
    bool m_bShowsPlant = false;
    float m_fGrowSpeed = 1.0f;
    CSceneNode m_Pot; // the node the plant stands in: the aura's owner
    std::unique_ptr<CPlant> m_pPlant;
    std::unique_ptr<IPlantAura> m_pAura;
    float m_Tint[4] = {0, 0, 0, 0};
    hgeSprite* m_pEmpty = nullptr;
    hgeSprite* m_pPotSprite = nullptr;
    // The record the plant is bound to (a copy: the view may outlive a slot).
    std::unique_ptr<CDNARecord> m_pRecord;
};
