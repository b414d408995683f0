// IFieldBonuses: what the field asks of the level's bonuses. The field owns
// one; the level screen installs the bonus manager (CField::SetBonuses).
// Until then the field keeps CFieldBonusBlock, which holds the level
// record's bonus block as it came (kinds checked) and gives no bonuses.
#pragma once

#include "records/FieldBackup.h"

class IFieldBonuses {
public:
    virtual ~IFieldBonuses() = default;
    // One game step.
    virtual void Update(float g) = 0;
    virtual void Backup(CBonusBlock* out) const = 0;
    virtual void Restore(const CBonusBlock& in) = 0;
    // Bonuses are on (unlocked and switched on for this level).
    virtual bool IsEnabled() const = 0;
    // The kind carried by the plant of hole 1..10 (0 none .. 4 TimeControl).
    virtual int HoleKind(int hole) const = 0;
    // The plant of the hole was pollinated: its bonus takes effect and every
    // other bonus on the field is cleared.
    virtual void TakeHoleBonus(int hole) = 0;
    // A plant came into full flower somewhere: this hole gets a bonus roll.
    virtual void RollHoleBonus(int hole) = 0;
    // The hole's plant is gone: a bonus it carried goes with it.
    virtual void ClearHole(int hole) { (void)hole; }
};

class CFieldBonusBlock : public IFieldBonuses {
public:
    void Update(float) override {}
    void Backup(CBonusBlock* out) const override {
        if (out) *out = m_Block;
    }
    // A kind outside 0..4 counts as none.
    void Restore(const CBonusBlock& in) override {
        m_Block = in;
        for (int32_t& k : m_Block.holeKind)
            if (k < 0 || k >= CBonusBlock::kKinds) k = 0;
    }
    bool IsEnabled() const override { return false; }
    int HoleKind(int hole) const override {
        return hole >= 1 && hole <= CFieldBackup::kHoles ? m_Block.holeKind[hole - 1] : 0;
    }
    void TakeHoleBonus(int) override {}
    void RollHoleBonus(int) override {}

private:
    CBonusBlock m_Block;
};
