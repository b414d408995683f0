// The level screen's side of the tutorial: the hint tutorial and its course
// made and wired, the tutorial's reports (a hint showing, closed,
// acknowledged), the level's events handed to the course, the unlock
// notices, and the level as the tutorial sees it (ITutorialHost): the
// panel's controls, the holes, the tool cursor.
#include <algorithm>
#include <vector>

#include "app/Cursor.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/panel/TimeControl.h"
#include "gameplay/panel/ToolCursor.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialCourse.h"
#include "gui/GuiButton.h"
#include "gui/OptionsWindow.h"
#include "gui/WindowStack.h"
#include "plants/Plant.h"
#include "records/SaveData.h"
#include "saves/Profile.h"

// The course is built on the tutorial, so the tutorial comes first. Calling this again keeps the
// objects already made and only wires them anew.
void CGameplayScreen::MakeTutorial() {
    if (!m_pTutorial) m_pTutorial = std::make_unique<CTutorial>(*m_pGame, *m_pStack, &m_Events);
    if (!m_pCourse) m_pCourse = std::make_unique<CTutorialCourse>(*m_pTutorial, *m_pGame);
    m_pCourse->SetUnlockSound(&m_ModeUnlock);
    // The tutorial asks the course before showing a hint. The lambda reads m_pCourse at the time
    // of the call, through this screen, so both must be alive whenever the tutorial may show
    // something.
    m_pTutorial->SetShowCheck([this](CTutorialRequest& r) { return m_pCourse->MayShow(r); });
    m_Events.Bind(-1, CTutorial::RESULT_SHOWING, &CGameplayScreen::OnTutorialShowing);
    m_Events.Bind(-1, CTutorial::RESULT_CLOSED, &CGameplayScreen::OnTutorialClosed);
    m_Events.Bind(-1, CTutorial::RESULT_ACKNOWLEDGED, &CGameplayScreen::OnTutorialAcknowledged);
    m_Events.Bind(-1, COptionsWindow::RESULT_LEFT, &CGameplayScreen::OnOptionsLeft);
}

// Free play is ruled out here, so callers don't have to test m_bFree for the course themselves.
bool CGameplayScreen::IsTutorialCourse() const { return m_pCourse && !m_bFree && m_pCourse->IsFirstLevelCourse(); }

// These four only raise a flag. The notice itself waits until the level start window closes, when
// TutorialEvent passes the flags to the course, so an unlock in mid-level doesn't interrupt play.
void CGameplayScreen::NotifyEncyclopediaUnlocked() { m_bUnlocked[CTutorialCourse::UNLOCK_ENCYCLOPEDIA] = true; }
void CGameplayScreen::NotifyFreeGardenUnlocked() { m_bUnlocked[CTutorialCourse::UNLOCK_FREE_GARDENING] = true; }
void CGameplayScreen::NotifyTreeDesignerUnlocked() { m_bUnlocked[CTutorialCourse::UNLOCK_TREE_DESIGNER] = true; }
void CGameplayScreen::NotifyBonusUnlocked() { m_bUnlocked[CTutorialCourse::UNLOCK_BONUSES] = true; }

void CGameplayScreen::UpdateFeatureLocks() {
    CProfile* p = m_pGame->GetCurrentProfile();
    if (!p) return;
    // A lock opened here (free gardening opens with the first level) would
    // otherwise be open already when the game manager compares the locks.
    CPlayerProgress& pr = p->Progress();
    // The old states have to be copied before the profile's update: pr is a reference, so
    // afterwards it shows the new ones. Only a lock that goes from closed to open raises a notice;
    // one that was already open stays silent.
    const bool free = pr.freeGardeningLocked, designer = pr.treeDesignerLocked, encycl = pr.encyclopediaLocked,
               bonus = pr.bonusesLocked;
    p->UpdateFeatureLocks();
    if (free && !pr.freeGardeningLocked) NotifyFreeGardenUnlocked();
    if (designer && !pr.treeDesignerLocked) NotifyTreeDesignerUnlocked();
    if (encycl && !pr.encyclopediaLocked) NotifyEncyclopediaUnlocked();
    if (bonus && !pr.bonusesLocked) NotifyBonusUnlocked();
}

// Translates event codes into calls on the course. Events about a hole carry no number, so the
// hole is read from the field's last-hole record; the call must therefore come before another
// event of the same kind replaces that record. Codes not listed are ignored.
void CGameplayScreen::TutorialEvent(int code) {
    if (!m_pCourse || !m_pField || m_bViewMode) return;
    CTutorialCourse& c = *m_pCourse;
    switch (code) {
    case CField::kEvPollinated: c.OnPollinationDone(); break;
    case CField::kEvDiscovered:
        c.OnNewPlant(m_pField->LastPollinatedHole());
        break;
    case CControlPanel::EV_SLOT: c.OnSeedSlotPressed(); break;
    case CControlPanel::EV_MARKER: c.OnRipeMarkerPressed(); break;
    case CField::kEvThirstFired: c.OnThirst(); break;
    case CControlPanel::EV_WATER_TAKEN: c.OnWaterTaken(); break;
    case CField::kEvFullFlower:
        c.OnFullFlower(m_pField->LastFloweringHole());
        break;
    case CControlPanel::EV_POLL_TAKEN: c.OnPollTaken(); break;
    case CControlPanel::EV_POLLEN_TAKEN: c.OnPollenTaken(); break;
    case CControlPanel::EV_PLANTED:
        c.OnSeedPlanted(m_pField->LastPlantedHole());
        break;
    case CField::kEvTimeControlBonus: c.OnTimeControlBonus(); break;
    case CField::kEvInsects: c.OnInsects(); break;
    case CField::kEvStorm: c.OnStorm(); break;
    case CLevelStartWindow::kResultClosed:
        // The notices of features opened since the last start of play.
        if (!m_bFree)
            for (int k = 0; k < CTutorialCourse::UNLOCK_COUNT; k++)
                if (m_bUnlocked[k]) {
                    // Cleared before the course is told, so one unlock gives one notice. In free
                    // play the loop is skipped and the flags stay up until a level outside it
                    // starts.
                    m_bUnlocked[k] = false;
                    c.NotifyUnlock(CTutorialCourse::Unlock(k));
                }
        // Comes after the unlock notices, so the course hears of new features before play starts.
        c.OnStartOfPlay();
        break;
    default: break;
    }
}

// A hint holds the level still: fast running is ended first, then the field is paused and the
// input locked. Nothing in this handler undoes that.
void CGameplayScreen::OnTutorialShowing() {
    if (m_bSpeedingUp) StopSpeedUp();
    if (m_pField) m_pField->Pause();
    LockInput(true);
}

void CGameplayScreen::OnTutorialClosed() {
    // Neither resumes the field nor unlocks the input here; the course is told whether the input
    // is still locked and takes it from there.
    if (m_pCourse) m_pCourse->OnHintClosed(m_bInputLocked);
}

void CGameplayScreen::OnTutorialAcknowledged() {
    if (m_pCourse) m_pCourse->OnHintAcknowledged();
}

void CGameplayScreen::OnOptionsLeft() {
    // The hints may have been switched: the hazards and the input follow the
    // first level's course; hints switched off show no more.
    if (!m_pField || !m_pTutorial || m_bViewMode) return;
    CProfile* p = m_pGame->GetCurrentProfile();
    // Drops the hints that are still waiting.
    if (p && !p->Progress().showTutorial) m_pTutorial->ClearQueue();
    // The course applies now but did not before the options were opened, so hints were switched on
    // in mid-level; the course is told to stay off instead of starting halfway.
    if (m_pCourse && IsTutorialCourse() && !m_bCourseBeforeOptions) m_pCourse->KeepCourseOff();
    // Has to follow the call above, because it asks for the course again and must see what that
    // call changed. Hazards run exactly when the course does not; free play keeps its own setting.
    if (!m_bFree) m_pField->Events().SetEnabled(!IsTutorialCourse());
}

// ---- The level as the tutorial sees it

CWindow* CGameplayScreen::GetTutorialPanel() { return m_pPanel.get(); }

// Finds the control a hint points at. The speed button and the clock belong to the time control,
// so they are fetched from it and are null when the panel has none; the seed info goes through the
// panel's own search, and other ids are looked up directly.
hgeGUIObject* CGameplayScreen::FindTutorialControl(int id) {
    if (!m_pPanel) return nullptr;
    CTimeControl* time = m_pPanel->GetTimeControl();
    switch (id) {
    case CTutorialCourse::CTRL_SEED_INFO:
        return m_pPanel->FindControl(id);
    case CTutorialCourse::CTRL_SPEED_UP: return time ? time->GetSpeedUpButton() : nullptr;
    case CTutorialCourse::CTRL_CLOCK: return time ? time->GetCtrl<hgeGUIObject>(CTimeControl::ID_TOP) : nullptr;
    default: break;
    }
    return m_pPanel->GetCtrl<hgeGUIObject>(id);
}

bool CGameplayScreen::GetTutorialHoleRect(int hole, hgeRect* rect) {
    CFieldHole* h = m_pField ? m_pField->GetHole(hole) : nullptr;
    // A hidden hole counts as missing, and on failure the caller's rectangle is left as it was.
    if (!h || !h->visible || !rect) return false;
    *rect = h->GetPlantRect(false);
    return true;
}

bool CGameplayScreen::GetTutorialHoleFoot(int hole, float* x, float* y) {
    CFieldHole* h = m_pField ? m_pField->GetHole(hole) : nullptr;
    // As with the rectangle, nothing is written on failure. The result adds the hole's current
    // transform offset, so the point follows a hole drawn away from its resting place.
    if (!h || !h->visible || !x || !y) return false;
    *x = h->x + h->GetTransform().dx;
    *y = h->y + h->GetTransform().dy;
    return true;
}

void CGameplayScreen::SetTutorialHole(int hole, bool on) {
    if (!m_pField) return;
    CFieldHole* h = m_pField->GetHole(hole);
    if (!h) return;
    // Switching on lets this one hole take the mouse even while the input is locked. Switching off
    // returns it to the general rule: disabled under a lock, enabled otherwise.
    h->SetMouseEnabled(on || !m_bInputLocked);
    // Switching off passes 0, which is no hole's number, whichever hole was given.
    m_pField->Highlight(on ? hole : 0);
}

// The field's search respects the mouse flags, which a lock may have cleared. They are saved, all
// raised for the search and put back afterwards, so there must be no return between the two loops.
int CGameplayScreen::TutorialHoleAt(float x, float y) {
    if (!m_pField) return 0;
    // The field's own search, as if every hole took the mouse.
    bool enabled[CField::kHoles] = {};
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = m_pField->GetHole(n)) {
            // Holes are numbered from 1 and the array from 0: hole 1 is kept in enabled[0].
            enabled[n - 1] = h->IsMouseEnabled();
            h->SetMouseEnabled(true);
        }
    int hole = m_pField->GetHoleAt(x, y, ToolSettings().cursorHitSize / 2);
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = m_pField->GetHole(n)) h->SetMouseEnabled(enabled[n - 1]);
    return hole;
}

bool CGameplayScreen::CursorHoldsSomething() { return m_pPanel && m_pPanel->GetToolCursor()->HoldsSomething(); }

CTutorialHand CGameplayScreen::GetHand() {
    CTutorialHand hand;
    if (!m_pPanel) return hand;
    const CToolCursor* c = m_pPanel->GetToolCursor();
    // The kind is read only while a tool is held, so 0 stands for an empty hand.
    hand.tool = c->GetHeldTool() ? c->GetHeldKind() : 0;
    // Seed and pollen indices start at 0, so 0 is a real plant and only a negative value means
    // none.
    hand.seed = c->GetHeldSeed() >= 0;
    hand.pollen = c->GetPollen() >= 0;
    return hand;
}

void CGameplayScreen::ShowToolCursor() {
    if (g_pCursor && m_pPanel) g_pCursor->SetCurrent(m_pPanel->GetToolCursor());
}

void CGameplayScreen::DropHeld() {
    if (m_pPanel) m_pPanel->DropHeld(false);
}

void CGameplayScreen::EnablePanelControls(bool on) {
    if (m_pPanel) m_pPanel->EnableControls(on);
}

int CGameplayScreen::FindEmptyHole() { return m_pField ? m_pField->FindEmptyHole() : 0; }

// The field's own thirst hole is preferred, even if a lower number is thirsty too; otherwise the
// lowest visible thirsty hole is taken. 0 means none, which works because numbering starts at 1.
int CGameplayScreen::FindThirstyHole() {
    if (!m_pField) return 0;
    if (CFieldHole* h = m_pField->GetHole(m_pField->ThirstHole()); h && h->GetPlant() && h->IsThirsty())
        return h->Number();
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = m_pField->GetHole(n); h && h->visible && h->GetPlant() && h->IsThirsty()) return n;
    return 0;
}

// A hidden hole is not empty, so it is not offered for planting. One with a dead plant is neither
// empty here nor alive in HoleLives.
bool CGameplayScreen::IsHoleEmpty(int hole) {
    CFieldHole* h = m_pField ? m_pField->GetHole(hole) : nullptr;
    return h && h->visible && !h->GetPlant();
}

bool CGameplayScreen::HoleLives(int hole) {
    CFieldHole* h = m_pField ? m_pField->GetHole(hole) : nullptr;
    return h && h->visible && h->HasLivingPlant();
}

// Asks for a living plant as well, so a thirst flag alone is not enough.
bool CGameplayScreen::IsHoleThirsty(int hole) {
    CFieldHole* h = m_pField ? m_pField->GetHole(hole) : nullptr;
    return h && h->visible && h->HasLivingPlant() && h->IsThirsty();
}

int CGameplayScreen::HolePlant(int hole) {
    CFieldHole* h = m_pField ? m_pField->GetHole(hole) : nullptr;
    // -1 means no plant, since 0 is a valid index.
    return h && h->GetPlant() ? h->GetPlant()->GetIndex() : -1;
}

// Looks for a seed that would add a new kind to the field. If plants 3 and 5 are in slots 0 and 1
// and 3 is growing, the result is slot 1. It returns -1 when nothing fits, because 0 is a real
// slot here, unlike with holes.
int CGameplayScreen::FindUnplantedSeedSlot() {
    if (!m_pField) return -1;
    // Two holes with the same plant put its index in twice, which does no harm to the search.
    std::vector<int> growing;
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = m_pField->GetHole(n); h && h->GetPlant()) growing.push_back(h->GetPlant()->GetIndex());
    CSlotList& bar = m_pField->Inventory().Bar();
    // The bar may be longer than the panel shows; slots past kSeedSlots are left out because a
    // hint could not point at them.
    for (int i = 0; i < bar.Size() && i < CControlPanel::kSeedSlots; i++) {
        int index = bar.GetIndex(i);
        if (index >= 0 && bar.GetCount(i) > 0 && std::find(growing.begin(), growing.end(), index) == growing.end())
            return i;
    }
    return -1;
}

bool CGameplayScreen::HasEmptyHole() { return FindEmptyHole() != 0; }

int CGameplayScreen::FindLowestValueHole() {
    int hole = m_pField ? m_pField->GetLowestStarHole() : -1;
    // Folds the field's negative answer into 0, the value the other hole searches use for none.
    return hole > 0 ? hole : 0;
}

void CGameplayScreen::ScheduleThirst(int hole, float seconds) {
    if (m_pField) m_pField->ScheduleThirst(hole, seconds);
}
