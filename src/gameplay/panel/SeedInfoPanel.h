// The control panel's judging widgets. CSeedInfoPanel names the plant
// under the mouse (or in hand) with its seed icon and, on story levels, its
// magic meter; CMagicMeter is a row of stars showing how near a plant's
// value is to the level's ideal value, with a part-filled last star;
// CCrossResult is the number drawn at the mouse while pollen is carried
// over a plant: how many stars the cross would gain, with the picture of a
// bonus the plant carries. All three belong to the control panel.
#pragma once

#include <memory>

#include "gui/Window.h"
#include "hgegui.h"
#include "records/SlotList.h"

class CDNATable;
class CDNAProcessor;
class CSeedSlot;
class CGuiText;
class CToolCursor;
class hgeFont;
class hgeSprite;

class CMagicMeter : public hgeGUIObject {
public:
    static constexpr const char* kDxKey = "Gameplay.SeedInfo.MagicMeter.dx";
    CMagicMeter(int id, int stars, float dx);
    ~CMagicMeter() override;

    void Render() override;
    // Clamped to 0..1.
    void SetFill(float f);
    float GetFill() const { return m_fFill; }
    int GetCount() const { return m_nCount; }
    // Full stars and the part of the next one that a fill gives (a part
    // within a hair of 0 or 1 counts as none or a full star).
    static void Split(int count, float fill, int* full, float* part);
    // The left edge of star i for the right edge r.
    float StarX(int i) const;

private:
    void Layout();
    hgeSprite* m_pStar = nullptr;
    hgeSprite* m_pNoStar = nullptr;
    float m_fFill = 0;
    int m_nCount;
    float m_fDx;
};

class CSeedInfoPanel : public CWindow {
public:
    static constexpr const char* kSection = "Gameplay.ControlPanel";
    enum { ID_NAME = 0, ID_ENERGY = 1, ID_SEED = 2, ID_METER = 3, ID_BACK = 4 };

    explicit CSeedInfoPanel(CDNATable* library);
    ~CSeedInfoPanel() override;

    void Reset() override;
    void SetMode(bool freeGardening);
    void SetProcessor(CDNAProcessor* p) { m_pProcessor = p; }
    // Shows the plant of this index (-1 for none); nothing while locked or
    // when it is shown already.
    void Show(int plantIndex);
    // Builds the shown line again (after a name change).
    void Refresh();
    int GetShown() const { return m_nShown; }
    const char* GetNameLine() const;
    CMagicMeter* GetMeter() const { return m_pMeter; }
    bool IsMeterShown() const;

    bool locked = false;

private:
    CDNATable* m_pLibrary;
    CDNAProcessor* m_pProcessor = nullptr;
    bool m_bFree = false;
    int m_nShown = -2;
    CSlotRecord m_Record;
    CGuiText* m_pName = nullptr;
    CSeedSlot* m_pSeed = nullptr;
    CMagicMeter* m_pMeter = nullptr;
    char m_szFormat[64] = "%s";
};

class CCrossResult : public hgeGUIObject {
public:
    static constexpr const char* kSection = "Gameplay.ControlPanel.CrossResult";
    enum Look { kBad, kGood, kSuper };
    explicit CCrossResult(int id);

    void Render() override;
    // The look of a gain: below 0 bad; super when the gain is above the
    // super threshold, else good.
    Look LookOf() const;
    // "+3", "+0", "-2".
    void Format(char* out, size_t size) const;
    DWORD ColorOf(Look l) const { return l == kBad ? m_dwBad : (l == kSuper ? m_dwSuper : m_dwGood); }

    CToolCursor* pCursor = nullptr;
    int gain = 0;
    int superThreshold = 0; // the value processor's ideal value
    float flowerHeight = 0;
    hgeSprite* bonusSprite = nullptr;

private:
    hgeFont* m_pFont = nullptr;
    DWORD m_dwBad, m_dwGood, m_dwSuper;
    float m_fNumberDy, m_fBonusDy;
};
