// The control panel's seed widgets: CSeedButton shows the seed icon of a
// slot record {plant index, count} and lets the player take one seed from it
// into the tool cursor or drop a carried seed onto it; CSeedSlot is one of
// the ten slots of the seed bar (shadow and count); CRipeSeedMarker stands
// over a hole, fills its ring while the hole's seed ripens and then offers
// the seed. The records belong to the seed bar and the holes' seed lists;
// the buttons only point at them. Owned by the control panel's container.
#pragma once

#include <memory>

#include "gui/GuiControl.h"
#include "records/SlotList.h"

class CToolCursor;
class CSeedIcon;
class CSeedEffect;
class CNewSeedTextEffect;
class CField;
class CDNATable;
class hgeFont;
class hgeSprite;

class CSeedButton : public CGuiControl {
public:
    CSeedButton(int id, CSeedButton* chainHead, CDNATable* library);
    ~CSeedButton() override;

    // A null record hides and disables the button.
    void SetRecord(CSlotRecord* record, bool newPlant);
    void RefreshIcon();
    bool IsEmpty() const { return !m_pRecord || m_pRecord->plantIndex < 0 || m_pRecord->count < 1; }
    int GetDNA() const { return IsEmpty() ? -1 : m_pRecord->plantIndex; }
    CSlotRecord* GetRecord() const { return m_pRecord; }
    void Clear();

    // Takes a seed, or drops the carried one here.
    void PlayPressSound(bool bDown) override;
    void MouseOver(bool bOver) override;

    CToolCursor* pCursor = nullptr;
    float iconDx = 16, iconDy = 16, iconScale = 1.0f;
    bool canTake = true;
    bool newPlant = false;

protected:
    // A press: the tool cursor's seed dropped here or one taken from here,
    // by the seed bar's rules (CSeedHand::ClickSlot).
    virtual void Click();

    CSeedButton* m_pHead;
    CSeedButton* m_pNext = nullptr;
    CSlotRecord* m_pRecord = nullptr;
    CDNATable* m_pLibrary;
    std::unique_ptr<CSeedIcon> m_pIcon;
};

class CSeedSlot : public CSeedButton {
public:
    CSeedSlot(int id, CSeedButton* chainHead, CDNATable* library);
    void Render() override;

    bool showCount = true;
    hgeFont* font = nullptr;
    float countX = 20, countY = -2;
    hgeSprite* shadow = nullptr;
    float shadowX = 0, shadowY = 0;
};

class CRipeSeedMarker : public CSeedButton {
public:
    CRipeSeedMarker(int id, CDNATable* library);
    ~CRipeSeedMarker() override;
    void Update(float dt) override;
    void Render() override;
    void OnReset() override;
    // The seed just became ripe: it pops in with "Sound.TreeSeed", and a
    // plant never bred before shows its name over the seed.
    void AnnounceRipe();
    CSeedEffect* SeedEffect() const { return m_pSeedEffect.get(); }
    CNewSeedTextEffect* NameText() const { return m_pNameText.get(); }

    bool mayEnable = true;
    // Set while the insect tool is held over this hole's insects: the
    // marker then takes no click, so the click sprays.
    bool blocked = false;
    float progress = 0;
    hgeSprite* container = nullptr;
    float showTime = 0.15f;
    // The field and hole the marker stands over: a seed is taken through
    // the field's collecting (without a field, straight from the record).
    CField* field = nullptr;
    int hole = 0;

protected:
    void Click() override;

private:
    float m_fPop = 0;
    float m_fIconFactor = 1.0f;
    std::unique_ptr<CSeedEffect> m_pSeedEffect;
    std::unique_ptr<CNewSeedTextEffect> m_pNameText;
};
