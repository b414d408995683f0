// The bonuses of a story level. Once the player has unlocked them, a plant
// that comes into full flower lets another planted hole roll a bonus; the
// player sees it only with pollen in hand over that plant (the cross result
// draws its picture), and pollinating the plant takes it and clears every
// other bonus waiting on the field. Four kinds, numbered as in the level
// record:
//   1 NoInsects    no insect epidemic for a while (insects are driven off)
//   2 PlusDay      one more day on the time limit, fed in over a second
//   3 LotsOfWater  no drought and no thirst for a while
//   4 TimeControl  one more use of the speed-up button
// Each kind has a timer (seconds left; -1 runs until switched off; 0 off),
// a duration and a roll weight in percent from the level record.
// CBonusManager is the field's IFieldBonuses; the level screen installs it
// and binds it to the field and the control panel.
#pragma once

#include <memory>

#include "app/Sound.h"
#include "gameplay/field/FieldBonuses.h"

class CField;
class CControlPanel;
class hgeSprite;

class CBonus {
public:
    explicit CBonus(const char* name);
    virtual ~CBonus();
    CBonus(const CBonus&) = delete;
    CBonus& operator=(const CBonus&) = delete;

    // Running bonuses take effect again, without sound or one-time actions.
    void Reapply() { Activate(timer != 0, true); }
    void Activate(bool on, bool silent);
    // Real seconds.
    void Update(float dt);
    bool IsOn() const { return timer != 0; }

    const char* Name() const { return m_szName; }
    hgeSprite* Sprite() const { return m_pSprite; }

    CField* field = nullptr;
    CControlPanel* panel = nullptr;
    float timer = 0;
    float duration = 0;
    int weight = 0;

protected:
    virtual void OnActivate(bool on, bool silent) { (void)on, (void)silent; }
    virtual void OnUpdate(float dt) { (void)dt; }

private:
    const char* m_szName;
    hgeSprite* m_pSprite = nullptr;
    CSound m_Sound;
};

class CBonusNoInsects : public CBonus {
public:
    CBonusNoInsects() : CBonus("NoInsects") {}

protected:
    void OnActivate(bool on, bool silent) override;
};

class CBonusPlusDay : public CBonus {
public:
    CBonusPlusDay() : CBonus("PlusDay") {}
    float pendingDays = 0;

protected:
    void OnActivate(bool on, bool silent) override;
    void OnUpdate(float dt) override;
};

class CBonusLotsOfWater : public CBonus {
public:
    CBonusLotsOfWater() : CBonus("LotsOfWater") {}

protected:
    void OnActivate(bool on, bool silent) override;
};

class CBonusTimeControl : public CBonus {
public:
    CBonusTimeControl() : CBonus("TimeControl") {}

protected:
    void OnActivate(bool on, bool silent) override;
};

class CBonusManager : public IFieldBonuses {
public:
    enum {
        kNone = CBonusBlock::kNone,
        kNoInsects = CBonusBlock::kNoInsects,
        kPlusDay = CBonusBlock::kPlusDay,
        kLotsOfWater = CBonusBlock::kLotsOfWater,
        kTimeControl = CBonusBlock::kTimeControl
    };

    CBonusManager();
    ~CBonusManager() override;

    void SetField(CField* field);
    void SetPanel(CControlPanel* panel);
    void SetEnabled(bool on) { m_bEnabled = on; }
    // The roll's generator; seeded once at construction.

    // The kind that r (0..9998) falls on with the current weights, 0 none.
    int KindFor(int r) const;
    void Roll(int hole);
    void ClearAll();
    void ReapplyAll();
    hgeSprite* GetBonusSprite(int hole) const;
    CBonus* Get(int kind) const { return kind >= 1 && kind < CBonusBlock::kKinds ? m_pBonus[kind].get() : nullptr; }

    // ---- IFieldBonuses
    void Update(float g) override;
    void Backup(CBonusBlock* out) const override;
    void Restore(const CBonusBlock& in) override;
    bool IsEnabled() const override { return m_bEnabled; }
    int HoleKind(int hole) const override;
    void TakeHoleBonus(int hole) override;
    void RollHoleBonus(int hole) override { Roll(hole); }
    void ClearHole(int hole) override;

private:
    CField* m_pField = nullptr;
    CControlPanel* m_pPanel = nullptr;
    int m_HoleKind[CFieldBackup::kHoles] = {};
    CBonusBlock m_Saved; // the block as restored (the slot without a bonus keeps its words)
    std::unique_ptr<CBonus> m_pBonus[CBonusBlock::kKinds];
    bool m_bEnabled = false;
};
