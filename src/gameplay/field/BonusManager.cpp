/*
 * Runs the level's bonuses and keeps the kind that waits in each hole. Roll puts a kind number
 * into a hole, TakeHoleBonus turns it into a running bonus, and Update counts the timer down until
 * the bonus switches itself off through Activate. The kinds differ in OnActivate and OnUpdate,
 * which reach the field's events, its clock or the panel through pointers that SetField and
 * SetPanel hand out. Restore only sets values; ReapplyAll must follow before a bonus that was
 * running takes effect again.
 */
#include "gameplay/field/BonusManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/Globals.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/DroughtEvent.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectEpidemicEvent.h"
#include "gameplay/panel/ControlPanel.h"
#include "gui/ControlFactory.h"

CBonus::CBonus(const char* name) : m_szName(name) {
    char key[64];
    snprintf(key, sizeof(key), "sprBonus.%s", name);
    m_pSprite = CControlFactory::FindSprite(key);
    snprintf(key, sizeof(key), "Sound.Bonus.%s", name);
    m_Sound.Load(key);
}

CBonus::~CBonus() { m_Sound.Stop(); }

// A silent call leaves timer and sound alone and only repeats the effect, so Reapply can restore a
// bonus without giving it its full duration again.
void CBonus::Activate(bool on, bool silent) {
    if (!silent) {
        timer = on ? duration : 0;
        // 0 means off, so a duration of 0 becomes -1: IsOn then holds, and Update, which counts
        // only timers above 0, leaves it running.
        if (on && timer == 0) timer = -1;
        if (on) m_Sound.Play();
    }
    OnActivate(on, silent);
}

void CBonus::Update(float dt) {
    OnUpdate(dt);
    // A step that reaches the end exactly ends the bonus too, so its effect
    // is always switched off.
    if (timer > 0) {
        if (dt >= timer)
            Activate(false, false);
        else
            timer -= dt;
    }
}

void CBonusNoInsects::OnActivate(bool on, bool silent) {
    if (!field) return;
    // Set on silent calls too, because that is how Reapply brings the suppression back, or lifts
    // it when the timer is 0.
    field->Events().SetEpidemicSuppressed(on);
    // Taken, it kills every insect on the field: they fall, and each hole's
    // insects end by themselves once none lives.
    if (on && !silent)
        if (CInsectEpidemicEvent* e = field->Events().Epidemic()) e->KillAllInsects();
}

void CBonusPlusDay::OnActivate(bool on, bool silent) {
    // The day is granted once, on taking; a reapply must not grant it again, and the end of the
    // timer takes nothing back.
    if (!on || silent) return;
    pendingDays += 1;
    if (panel) panel->FirePlusDay();
}

void CBonusPlusDay::OnUpdate(float dt) {
    if (pendingDays <= 0 || dt <= 0) return;
    // Days flow in at one a second. With 1 day pending and dt 0.25, AddTime gets 6 and 0.75 stays;
    // the minimum keeps the last step from adding more than is left.
    const float step = std::min(pendingDays, dt);
    if (field) field->Clock().AddTime(24 * step);
    pendingDays -= step;
}

void CBonusLotsOfWater::OnActivate(bool on, bool silent) {
    if (!field) return;
    field->Events().SetThirstSuppressed(on);
    if (on && !silent)
        if (CDroughtEvent* d = field->Events().Drought(); d && d->IsActive()) d->Stop();
}

void CBonusTimeControl::OnActivate(bool on, bool silent) {
    if (silent || !panel) return;
    // The panel hears of the end as well as the start, but not of silent calls.
    panel->OnTimeControlBonus(on);
}

CBonusManager::CBonusManager() {
    // Slot kNone gets no object, which is why the loops over m_pBonus test for null.
    m_pBonus[kNoInsects] = std::make_unique<CBonusNoInsects>();
    m_pBonus[kPlusDay] = std::make_unique<CBonusPlusDay>();
    m_pBonus[kLotsOfWater] = std::make_unique<CBonusLotsOfWater>();
    m_pBonus[kTimeControl] = std::make_unique<CBonusTimeControl>();
}

CBonusManager::~CBonusManager() = default;

void CBonusManager::SetField(CField* field) {
    m_pField = field;
    for (auto& b : m_pBonus)
        if (b) b->field = field;
}

void CBonusManager::SetPanel(CControlPanel* panel) {
    m_pPanel = panel;
    for (auto& b : m_pBonus)
        if (b) b->panel = panel;
}

int CBonusManager::KindFor(int r) const {
    // In 64 bits: the weights come from the level record.
    int64_t s = 0;
    // Each percent of weight covers 100 values of r. With weights 10, 20, 0 and 5, kind 1 gets 0
    // to 999, kind 2 gets 1000 to 2999, kind 4 gets 3000 to 3499, and anything higher gives none.
    for (int k = 0; k < CBonusBlock::kKinds; k++) {
        const CBonus* b = m_pBonus[k].get();
        if (!b || b->weight <= 0) continue;
        const int64_t end = s + 100 * int64_t(b->weight);
        if (r >= s && r < end) return k;
        s = end;
    }
    return kNone;
}

void CBonusManager::Roll(int hole) {
    if (!m_bEnabled || hole < 1 || hole > 10) return;
    const int r = hge ? static_cast<int>(hge->Random_Float(0, 9999)) : 0;
    // A new roll replaces what waited in the hole, even when it gives none.
    m_HoleKind[hole - 1] = KindFor(r);
}

void CBonusManager::ClearAll() {
    for (int& k : m_HoleKind) k = kNone;
}

void CBonusManager::ClearHole(int hole) {
    if (hole >= 1 && hole <= 10) m_HoleKind[hole - 1] = kNone;
}

void CBonusManager::ReapplyAll() {
    for (auto& b : m_pBonus)
        if (b) b->Reapply();
}

int CBonusManager::HoleKind(int hole) const { return hole >= 1 && hole <= 10 ? m_HoleKind[hole - 1] : kNone; }

hgeSprite* CBonusManager::GetBonusSprite(int hole) const {
    CBonus* b = Get(HoleKind(hole));
    return b ? b->Sprite() : nullptr;
}

void CBonusManager::TakeHoleBonus(int hole) {
    if (!m_bEnabled || hole < 1 || hole > 10) return;
    // Taking a kind that already runs sets its timer back to the full duration; the rest is not
    // added.
    if (CBonus* b = Get(m_HoleKind[hole - 1])) b->Activate(true, false);
    m_HoleKind[hole - 1] = kNone;
    ClearAll();
}

void CBonusManager::Update(float g) {
    // Bonus timers run in real seconds, whatever the speed-up.
    const float dt = m_pField ? m_pField->Clock().realStep : g;
    for (auto& b : m_pBonus)
        if (b) b->Update(dt);
}

void CBonusManager::Backup(CBonusBlock* out) const {
    if (!out) return;
    *out = m_Saved;
    for (int k = 0; k < CFieldBackup::kHoles; k++) out->holeKind[k] = m_HoleKind[k];
    for (int k = 0; k < CBonusBlock::kKinds; k++) {
        if (const CBonus* b = m_pBonus[k].get()) {
            out->kinds[k].remaining = b->timer;
            out->kinds[k].duration = b->duration;
            out->kinds[k].weight = b->weight;
        }
    }
}

void CBonusManager::Restore(const CBonusBlock& in) {
    m_Saved = in;
    for (int k = 0; k < CFieldBackup::kHoles; k++) {
        const int v = in.holeKind[k];
        // A kind outside the table becomes none, so later lookups stay inside m_pBonus.
        m_HoleKind[k] = v >= 0 && v < CBonusBlock::kKinds ? v : kNone;
    }
    for (int k = 0; k < CBonusBlock::kKinds; k++) {
        if (CBonus* b = m_pBonus[k].get()) {
            b->timer = in.kinds[k].remaining;
            b->duration = in.kinds[k].duration;
            b->weight = in.kinds[k].weight;
            // Days still flowing in are not part of the block; without this reset, those of the
            // previous level would go to the restored one.
            if (auto* p = dynamic_cast<CBonusPlusDay*>(b)) p->pendingDays = 0;
        }
    }
}
