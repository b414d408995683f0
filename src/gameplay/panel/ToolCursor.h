// CToolCursor: what the player carries under the mouse in a level: a tool
// taken from the tool bar, one seed taken from a seed slot or a ripe-seed
// marker, or a plant's pollen on the pollination tool. While it carries
// something it is the cursor holder's current cursor and draws the tool's
// cursor sprite (tilted while the tool is used) or the seed's icon. Its
// companion CToolParticles sprinkles pollen and pours water at the mouse; the
// level screen attaches it to the cursor holder. Owned by the control panel.
#pragma once

#include <memory>

#include "app/Cursor.h"
#include "gameplay/panel/SeedHand.h"

class CToolButton;
class CField;
class CSeedIcon;
class CDNATable;
class CCrossResult;
class CPlantPart;
class hgeSprite;
class hgeParticleSystem;

class CToolParticles : public ICursor {
public:
    CToolParticles();
    ~CToolParticles() override;
    void Update(float dt) override;
    void Render() override;
    void ShowPollen(bool on);
    void ShowWater(bool on);
    void StopAll();

    float flowerRadius = 0, waterRadius = 0, waterDx = 0, waterDy = 0;

private:
    std::unique_ptr<hgeParticleSystem> m_pPollen;
    std::unique_ptr<hgeParticleSystem> m_pWater;
};

class CToolCursor : public ICursor {
public:
    explicit CToolCursor(CDNATable* library);
    ~CToolCursor() override;

    void Render() override;
    void Update(float dt) override;

    // Drops a carried tool first (its button shows again), takes this one
    // (its button hides); carried seeds go back to their slot.
    void HoldTool(CToolButton* button, hgeSprite* cursorSprite);
    // The seed in hand, by the seed bar's rules (CSeedHand); taking one puts
    // a carried tool back first.
    // The ripe seed of a hole, collected through the field.
    bool TakeRipeSeed(CField& field, int hole);
    // A click on a slot record of the chain (CSeedHand::ClickSlot): the
    // carried seed dropped there, or one taken.
    CSeedHand::Click ClickSlot(CSlotRecord* target, const std::vector<CSlotRecord*>& chain, bool canTake,
                               CSlotRecord** moved = nullptr);
    // Lets go of the carried seed without returning it (planted, trashed).
    void ReleaseSeed();
    // Puts the carried seed back into its record unless the record now holds another plant.
    void ReturnSeeds();
    // A seed of this plant held without a record (the encyclopedia's pick).
    void HoldLooseSeed(int plantIndex);
    // The pollen of this plant, shown as a copy of the flower part (the
    // part and its own children; null shows none). -1 stops the pollen.
    void SetPollen(int plantIndex, const CPlantPart* flower = nullptr);
    void DropAll();

    CToolButton* GetHeldTool() const { return m_pTool; }
    int GetHeldKind() const;
    int GetPollen() const { return m_nPollen; }
    int GetHeldSeed() const { return m_Hand.Seed(); }
    int GetHeldCount() const { return m_Hand.Count(); }
    CSlotRecord* GetHeldRecord() const { return m_Hand.Record(); }
    bool HoldsSomething() const { return m_pTool || m_Hand.Holds(); }
    CToolParticles& Particles() { return m_Particles; }
    const CPlantPart* GetFlower() const { return m_pFlower; }
    float GetFlowerScale() const { return m_fFlowerScale; }
    float GetFlowerDy() const { return m_fFlowerDy; }
    // The carried flower's grown length at its full scale; 0 without one.
    float GetFlowerHeight() const;

    float tilt = 0;     // radians; set while a tool is used
    int hoveredSeed = -1; // plant index of the seed slot under the mouse
    CCrossResult* crossResult = nullptr; // story levels; drawn with the pollen

    // Section "Gameplay.Tools": the carried flower's grow-in.
    static float s_fFlowerScaleMin, s_fFlowerScaleMax, s_fFlowerShowTime;
    static void ReadFlowerSettings();

private:
    void SetSeedIcon(int plantIndex);
    void BecomeCurrent();
    // After the hand changed: the seed's icon under the mouse, or the
    // default cursor when nothing is held any more.
    void ShowHand();

    CDNATable* m_pLibrary;
    CToolParticles m_Particles;
    CToolButton* m_pTool = nullptr;
    hgeSprite* m_pSprite = nullptr;
    float m_fDx = 0, m_fDy = 0;
    int m_nPollen = -1;
    CSeedHand m_Hand;
    std::unique_ptr<CSeedIcon> m_pIcon;
    CPlantPart* m_pFlower = nullptr; // owned
    float m_fShowTimer = 0;
    float m_fFlowerScale = 1.9f;
    float m_fFlowerDy = 0;
};
