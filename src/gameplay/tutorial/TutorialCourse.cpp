#include "gameplay/tutorial/TutorialCourse.h"

#include "app/Game.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/ToolButton.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialHost.h"
#include "hgegui.h"
#include "hgerect.h"
#include "records/SaveData.h"
#include "saves/Profile.h"

namespace {
// The course points at the control panel's controls by their ids.
using Course = CTutorialCourse;
using Panel = CControlPanel;
constexpr int Tool(CToolButton::Kind kind) { return Panel::ID_TOOL_BASE + int(kind); }
constexpr struct {
    int course, panel;
} kPanelControls[] = {
    {Course::CTRL_TRASH, Panel::ID_TRASH},
    {Course::CTRL_SEED_SLOT, Panel::ID_SLOT_BASE},
    {Course::CTRL_MARKER, Panel::ID_MARKER_BASE},
    {Course::CTRL_WATER, Tool(CToolButton::KIND_WATER)},
    {Course::CTRL_INSECT, Tool(CToolButton::KIND_INSECT)},
    {Course::CTRL_UMBRELLA, Tool(CToolButton::KIND_UMBRELLA)},
    {Course::CTRL_BOOK, Tool(CToolButton::KIND_BOOK)},
    {Course::CTRL_POLL, Tool(CToolButton::KIND_POLL)},
    {Course::CTRL_KILL, Tool(CToolButton::KIND_KILL)},
    {Course::CTRL_SEED_INFO, Panel::ID_INFO_METER},
    {Course::CTRL_SPEED_UP, Panel::ID_SPEED_UP_BUTTON},
    {Course::CTRL_CLOCK, Panel::ID_CLOCK},
};
constexpr bool CourseUsesPanelIds() {
    for (const auto& c : kPanelControls)
        if (c.course != c.panel) return false;
    return true;
}
static_assert(CourseUsesPanelIds(), "the tutorial's control ids are the control panel's (CTutorialCourse::CTRL_...)");

enum { HOLE_PLANT_HINT, HOLE_PLANT_AGAIN_HINT, HOLE_FIRST_FLOWER, HOLE_SECOND_FLOWER };
// Take the can, water the plant, plant the second seed.
const int kCourseHintsOfAnyLevel[] = {3, 4, 6};
} // namespace

CTutorialCourse::CTutorialCourse(CTutorial& tutorial, CGame& game) : m_Tutorial(tutorial), m_Game(game) {}

void CTutorialCourse::ClearHoles() {
    for (int& h : m_nHoles) h = 0;
    m_nFirstFlowerPlant = -1;
}

void CTutorialCourse::AtControl(int control, int number, bool ok, CSound* sound) {
    if (m_Tutorial.CanShow(number)) m_Tutorial.QueueAtControl(control, number, ok, sound);
}

// The hole hints follow a tool or a seed just taken and are answered with
// it: the hand keeps it when the hint covers the panel.
void CTutorialCourse::AtHole(int hole, int number) {
    if (m_Tutorial.CanShow(number)) m_Tutorial.QueueAtHole(hole, number, false, nullptr, true);
}

bool CTutorialCourse::MayShow(CTutorialRequest& r) {
    ITutorialHost* host = m_Tutorial.GetHost();
    if (!host) return true;
    const CTutorialHand hand = host->GetHand();
    // The hints answered at a hole with what the hand holds, also one queued
    // when no hole was there for it.
    if (r.hole >= 1 || (r.keep && r.control == 0)) return MayShowAtHole(r);
    // Carrying a seed or pollen, the player is on the way to use it: only a
    // hint answered with it comes in between (the hand would go back to the
    // bar, or to the tool it takes).
    if (hand.seed || hand.pollen) return false;
    if (r.control == 0 || r.ok) return true;
    // A hint at a tool waits while that tool is in the hand (its button is
    // hidden then); one at a seed slot goes to a slot that holds a seed to plant.
    hgeGUIObject* c = host->FindTutorialControl(r.control);
    if (c && !c->bVisible) return false;
    if (r.number == 5) {
        const int slot = host->FindUnplantedSeedSlot();
        if (slot >= 0) r.control = CTRL_SEED_SLOT + slot;
    }
    return true;
}

bool CTutorialCourse::MayShowAtHole(CTutorialRequest& r) {
    ITutorialHost* host = m_Tutorial.GetHost();
    const CTutorialHand hand = host->GetHand();
    switch (r.number) {
    case 2:
    case 6:
    case 11: {
        // Plant the seed in this empty bed: with the seed in the hand, at a
        // bed still empty (the front-most one when the first was planted).
        if (!hand.seed) return false;
        if (!host->IsHoleEmpty(r.hole)) r.hole = host->FindEmptyHole();
        if (r.number == 2) m_nHoles[HOLE_PLANT_HINT] = r.hole;
        if (r.number == 6) m_nHoles[HOLE_PLANT_AGAIN_HINT] = r.hole;
        return r.hole >= 1;
    }
    case 4:
        // Water the thirsty plant: at a plant thirsty now.
        if (!host->IsHoleThirsty(r.hole))
            if (int thirsty = host->FindThirstyHole()) r.hole = thirsty;
        return host->HoleLives(r.hole);
    case 8:
    case 9:
        return host->HoleLives(r.hole);
    case 31:
        // Cut the plant furthest from the ideal: at the one that is so now.
        if (int lowest = host->FindLowestValueHole()) r.hole = lowest;
        return host->HoleLives(r.hole);
    default:
        break;
    }
    hgeRect rect;
    return host->GetTutorialHoleRect(r.hole, &rect);
}

bool CTutorialCourse::IsFirstLevelCourse() const {
    CProfile* p = m_Game.GetCurrentProfile();
    return p && !m_Game.IsFreeGardening() && m_Game.GetCurrentLevel() == 1 && p->Progress().showTutorial &&
           !p->Progress().GetLevelMark(1) && !m_bNoTutorialFirstLevel;
}

bool CTutorialCourse::OnEnterLevel(int level) {
    CProfile* p = m_Game.GetCurrentProfile();
    bool hintsOn = p && p->Progress().showTutorial;
    bool restart = level == 1 && !m_Game.IsFreeGardening() && m_Game.IsLevelPlayed(1) && hintsOn &&
                   !p->Progress().GetLevelMark(1);
    if (restart) {
        m_Tutorial.ForgetLevel(1);
        // The course also leads through hints of any level (the thirsty
        // plant, the second seed), and its field takes clicks only where a
        // hint points: seen on an earlier visit, they would leave the player
        // with a thirsty plant or a seed in the hand and nowhere to click.
        for (int n : kCourseHintsOfAnyLevel) m_Tutorial.Unmark(n);
    }
    m_bNoTutorialFirstLevel = level == 1 && !hintsOn;
    ClearHoles();
    AtControl(CTRL_BOOK, 24, true);
    return restart;
}

void CTutorialCourse::OnStartOfPlay() {
    m_Tutorial.SetEnabled(true);
    const int unlockHints[UNLOCK_COUNT] = {19, 20, 21, 22};
    if (!m_Game.IsFreeGardening())
        for (int k = 0; k < UNLOCK_COUNT; k++)
            if (m_bUnlocked[k]) {
                m_bUnlocked[k] = false;
                AtControl(0, unlockHints[k], true, m_pUnlockSound);
            }
    AtControl(CTRL_SEED_SLOT, 1, false);
    AtControl(CTRL_SEED_INFO, 12, true);
    AtControl(CTRL_CLOCK, 15, true);
    if (!m_Game.IsFreeGardening()) m_Tutorial.QueueAutostart(m_Game.GetCurrentLevel());
}

void CTutorialCourse::OnSeedSlotPressed() {
    ITutorialHost* host = m_Tutorial.GetHost();
    if (!host) return;
    if (m_Tutorial.CanShow(2)) {
        m_nHoles[HOLE_PLANT_HINT] = host->FindEmptyHole();
        m_Tutorial.QueueAtHole(m_nHoles[HOLE_PLANT_HINT], 2, false, nullptr, true);
        m_Tutorial.MarkShown(1);
    } else if (m_Tutorial.CanShow(6)) {
        m_nHoles[HOLE_PLANT_AGAIN_HINT] = host->FindEmptyHole();
        m_Tutorial.QueueAtHole(m_nHoles[HOLE_PLANT_AGAIN_HINT], 6, false, nullptr, true);
        m_Tutorial.MarkShown(5);
    }
}

void CTutorialCourse::OnRipeMarkerPressed() {
    if (ITutorialHost* host = m_Tutorial.GetHost()) AtHole(host->FindEmptyHole(), 11);
}

void CTutorialCourse::OnThirst() { AtControl(CTRL_WATER, 3, false); }

void CTutorialCourse::OnWaterTaken() {
    if (ITutorialHost* host = m_Tutorial.GetHost()) AtHole(host->FindThirstyHole(), 4);
    m_Tutorial.MarkShown(3);
}

void CTutorialCourse::OnFullFlower(int hole) {
    ITutorialHost* host = m_Tutorial.GetHost();
    if (!host) return;
    if (!IsFirstLevelCourse()) {
        if (!host->HasEmptyHole()) AtControl(CTRL_KILL, 30, false);
        return;
    }
    if (m_nHoles[HOLE_FIRST_FLOWER] == 0) {
        m_nHoles[HOLE_FIRST_FLOWER] = hole;
        m_nFirstFlowerPlant = host->HolePlant(hole);
        int slot = host->FindUnplantedSeedSlot();
        if (slot >= 0) AtControl(CTRL_SEED_SLOT + slot, 5, false);
    } else if (m_nHoles[HOLE_SECOND_FLOWER] == 0 && hole != m_nHoles[HOLE_FIRST_FLOWER] &&
               host->HolePlant(hole) != m_nFirstFlowerPlant) {
        m_nHoles[HOLE_SECOND_FLOWER] = hole;
        AtControl(CTRL_POLL, 7, false);
    }
}

void CTutorialCourse::OnPollTaken() {
    AtHole(m_nHoles[HOLE_FIRST_FLOWER], 8);
    m_Tutorial.MarkShown(7);
}

void CTutorialCourse::OnSeedPlanted(int hole) {
    if (hole < 1 || !m_Tutorial.IsShown()) return;
    if (m_Tutorial.NumberOnScreen() == 2) m_nHoles[HOLE_PLANT_HINT] = hole;
    if (m_Tutorial.NumberOnScreen() == 6) m_nHoles[HOLE_PLANT_AGAIN_HINT] = hole;
}

void CTutorialCourse::OnPollenTaken() { AtHole(m_nHoles[HOLE_SECOND_FLOWER], 9); }

void CTutorialCourse::OnPollinationDone() {
    for (int n : {7, 8, 9}) m_Tutorial.MarkShown(n);
}

void CTutorialCourse::OnNewPlant(int hole) {
    if (m_Tutorial.CanShow(10)) {
        m_Tutorial.QueueAtControl(CTRL_MARKER + hole, 10, false);
        if (ITutorialHost* host = m_Tutorial.GetHost())
            if (hgeGUIObject* marker = host->FindTutorialControl(CTRL_MARKER + hole)) marker->bEnabled = false;
    }
    for (int n : {7, 8, 9}) m_Tutorial.MarkShown(n);
}

void CTutorialCourse::OnTimeControlBonus() { AtControl(CTRL_SPEED_UP, 23, true); }

void CTutorialCourse::OnInsects() { AtControl(CTRL_INSECT, 17, false); }

void CTutorialCourse::OnStorm() { AtControl(CTRL_UMBRELLA, 18, false); }

void CTutorialCourse::OnHintAcknowledged() {
    ITutorialHost* host = m_Tutorial.GetHost();
    switch (m_Tutorial.NumberOnScreen()) {
    case 2:
        if (host && m_nHoles[HOLE_PLANT_HINT] >= 1) host->ScheduleThirst(m_nHoles[HOLE_PLANT_HINT], 6.0f);
        break;
    case 4:
        if (host) host->DropHeld();
        break;
    case 12: AtControl(CTRL_SEED_INFO, 13, true); break;
    case 13: AtControl(0, 14, true); break;
    case 14: AtControl(0, 32, true); break;
    case 32: AtControl(0, 33, true); break;
    case 15: AtControl(CTRL_TRASH, 16, true); break;
    case 30:
        if (host) AtHole(host->FindLowestValueHole(), 31);
        break;
    default: break;
    }
}

void CTutorialCourse::OnHintClosed(bool inputLocked) {
    if (ITutorialHost* host = m_Tutorial.GetHost()) host->EnablePanelControls(!inputLocked);
}
