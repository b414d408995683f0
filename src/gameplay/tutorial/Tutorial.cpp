/*
 * A hint passes from the Queue methods, which copy a request into a small array, to Update, which
 * moves one due request from there to the window, and ends in OnWindowClosed. QueueAtControl and
 * QueueAtHole do not ask CanShow, so a caller that cares must ask first. The seen bytes live in
 * the current profile, so a change of player changes what CanShow answers.
 */
#include "gameplay/tutorial/Tutorial.h"

#include <cstdio>

#include "app/Game.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "app/Utils.h"
#include "gameplay/tutorial/TutorialWindow.h"
#include "gui/WindowStack.h"
#include "records/SaveData.h"
#include "saves/Profile.h"

CTutorial::CTutorial(CGame& game, CWindowStack& stack, IGuiListener* owner)
    : m_Game(game), m_Stack(stack), m_pOwner(owner) {
    m_pWindow = new CTutorialWindow(*this);
    m_Events.Bind(kWindowSender, RESULT_CLOSED, &CTutorial::OnWindowClosed);
    ReadEntries();
}

CTutorial::~CTutorial() { delete m_pWindow; }

void CTutorial::SetHost(ITutorialHost* host) { m_pHost = host; }

// Section numbers must run without a gap: with Tutorial.1, Tutorial.2 and Tutorial.4 only two
// hints are read. Entry n lands in slot n - 1, which FindEntry relies on, so m_nEntries is also
// the highest valid number.
void CTutorial::ReadEntries() {
    m_nEntries = 0;
    for (int n = 1; n < kMaxEntries; n++) {
        char sec[32];
        snprintf(sec, sizeof sec, "Tutorial.%d", n);
        // The entries end at the first number without a text.
        if (!g_Settings.Registry().FindKey(sec, "text")) break;
        std::string text = g_Settings.GetString(sec, "text", "");
        if (text.empty()) break;
        if (text.size() > CTutorialEntry::kMaxText) {
            Log(2, "Tutorial -- the text of %s is longer than %d characters: it is cut", sec, int(CTutorialEntry::kMaxText));
            text.resize(CTutorialEntry::kMaxText);
        }
        CTutorialEntry& e = m_Entries[n - 1];
        e.number = n;
        e.level = g_Settings.GetInt(sec, "level", 0);
        e.storyMode = g_Settings.GetInt(sec, "story_mode", 1) != 0 ? 1 : 0;
        e.text = text;
        e.delay = g_Settings.GetFloat(sec, "delay", 0.0f);
        if (e.delay < 0) e.delay = 0;
        e.autostart = g_Settings.GetInt(sec, "autostart", 0) != 0 ? 1 : 0;
        e.disabled = g_Settings.GetInt(sec, "disabled", 0) != 0 ? 1 : 0;
        m_nEntries = n;
    }
    Log(0, "Tutorial -- %d hints", m_nEntries);
}

const CTutorialEntry* CTutorial::FindEntry(int number) const {
    if (number < 1 || number > m_nEntries) return nullptr;
    return &m_Entries[number - 1];
}

// The profile's array is indexed by the hint number itself, unlike m_Entries. Without a profile,
// or with a number outside 1..39, the result is null: IsSeen then answers false, and MarkShown and
// Unmark do nothing.
uint8_t* CTutorial::SeenByte(int number) const {
    CProfile* p = m_Game.GetCurrentProfile();
    if (!p || number < 1 || number >= kMaxEntries) return nullptr;
    return &p->Progress().tutorialShown[number];
}

bool CTutorial::IsSeen(int number) const {
    uint8_t* b = SeenByte(number);
    return b && *b != 0;
}

void CTutorial::MarkShown(int number) {
    if (uint8_t* b = SeenByte(number)) *b = 1;
}

void CTutorial::Unmark(int number) {
    if (uint8_t* b = SeenByte(number)) *b = 0;
}

bool CTutorial::CanShow(int number) const {
    CProfile* p = m_Game.GetCurrentProfile();
    if (!p || !p->Progress().showTutorial) return false;
    const CTutorialEntry* e = FindEntry(number);
    if (!e || e->disabled) return false;
    // Story hints only in the story, the others only in free gardening.
    if ((e->storyMode != 0) == m_Game.IsFreeGardening()) return false;
    if (e->level >= 1 && e->level != m_Game.GetCurrentLevel()) return false;
    return !IsSeen(number);
}

// A request is dropped silently when all eight slots are taken or its hint already waits; the
// earlier request keeps its target, sound and place.
void CTutorial::Queue(const CTutorialRequest& r) {
    if (m_nQueue >= kQueueSize) return;
    for (int i = 0; i < m_nQueue; i++)
        if (m_Queue[i].number == r.number) return;
    m_Queue[m_nQueue++] = r;
}

void CTutorial::QueueAtControl(int control, int number, bool ok, CSound* sound, bool keep) {
    const CTutorialEntry* e = FindEntry(number);
    if (!e) return;
    CTutorialRequest r;
    r.number = number;
    r.control = control;
    r.hole = 0;
    r.ok = ok ? 1 : 0;
    r.zone = CGame::ZoneOfLevel(m_Game.GetCurrentLevel() >= 1 ? m_Game.GetCurrentLevel() : 1);
    r.delay = e->delay;
    r.keep = keep ? 1 : 0;
    r.sound = sound;
    Queue(r);
}

void CTutorial::QueueAtHole(int hole, int number, bool ok, CSound* sound, bool keep) {
    const CTutorialEntry* e = FindEntry(number);
    if (!e) return;
    CTutorialRequest r;
    r.number = number;
    r.control = 0;
    r.hole = hole;
    r.ok = ok ? 1 : 0;
    r.zone = CGame::ZoneOfLevel(m_Game.GetCurrentLevel() >= 1 ? m_Game.GetCurrentLevel() : 1);
    r.delay = e->delay;
    r.keep = keep ? 1 : 0;
    r.sound = sound;
    Queue(r);
}

void CTutorial::QueueAutostart(int level) {
    // Only those the player may still see: a seen autostart hint stays seen.
    for (int i = 0; i < m_nEntries; i++)
        if (m_Entries[i].autostart && m_Entries[i].level == level && CanShow(m_Entries[i].number))
            QueueAtControl(0, m_Entries[i].number, true);
}

bool CTutorial::IsShown() const { return m_pWindow->IsVisible(); }

// The check gets the queued request itself, not a copy, so a new target it sets stays in the queue
// even when it answers false.
int CTutorial::NextToShow() {
    if (!m_ShowCheck) return m_nQueue > 0 ? 0 : -1;
    for (int i = 0; i < m_nQueue; i++)
        if (m_ShowCheck(m_Queue[i])) return i;
    return -1;
}

// The delay timer pauses while the window is visible, the tutorial is disabled or no request may
// show. With a delay of 0.5 and frames of 0.2 the hint shows on the third counted frame, at 0.6;
// with delay 0 it shows at once.
bool CTutorial::Update(float dt) {
    if (m_bEnabled && m_nQueue > 0 && !m_pWindow->IsVisible()) {
        const int next = NextToShow();
        if (next >= 0) {
            // The request that shows goes to the front; the others keep their order.
            const CTutorialRequest r = m_Queue[next];
            for (int i = next; i > 0; i--) m_Queue[i] = m_Queue[i - 1];
            m_Queue[0] = r;
            // The timer belongs to one hint number: when another request comes to the front the
            // count starts from zero, so no hint inherits time that another has waited.
            if (m_nDelayFor != r.number) {
                m_nDelayFor = r.number;
                m_fDelayTimer = 0;
            }
            if (r.delay != 0) m_fDelayTimer += dt;
            if (m_fDelayTimer >= r.delay) {
                m_fDelayTimer = 0;
                m_nDelayFor = -1;
                // Set before ShowFront, because the owner hears RESULT_SHOWING from inside it and
                // may ask NumberOnScreen.
                m_nOnScreen = r.number;
                ShowFront();
            }
        }
    }
    return m_pWindow->IsVisible();
}

void CTutorial::PollInput() {
    if (m_pWindow->IsVisible()) m_pWindow->PollInput();
}

// The request stays in slot 0 while the owner handles RESULT_SHOWING, so FrontKeepFlag still
// answers for it then; the shift at the end counts on finding it there.
void CTutorial::ShowFront() {
    CTutorialRequest front = m_Queue[0];
    m_LastShown = front;
    if (m_pOwner) m_pOwner->OnEvent(GUI_WINDOW_ID, RESULT_SHOWING);
    const CTutorialEntry* e = FindEntry(front.number);
    CProfile* p = m_Game.GetCurrentProfile();
    std::string text = FormatWithName(e ? e->text.c_str() : "", p ? p->GetName() : "");
    m_pWindow->Setup(front, text.c_str());
    float ax = 0, ay = 0;
    if (m_pWindow->AnswerPoint(&ax, &ay))
        Log(0, "Tutorial -- hint %d shows, answered by a click at %d,%d", front.number, int(ax), int(ay));
    else
        Log(0, "Tutorial -- hint %d shows with nothing to answer it", front.number);
    if (front.sound) front.sound->Play();
    m_Stack.Push(m_pWindow);
    for (int i = 1; i < m_nQueue; i++) m_Queue[i - 1] = m_Queue[i];
    m_Queue[--m_nQueue] = CTutorialRequest();
}

void CTutorial::Close() {
    if (m_pWindow->IsVisible()) m_pWindow->CloseHint();
}

// Drops only what waits: a hint already on screen has left the queue and stays.
void CTutorial::ClearQueue() {
    for (CTutorialRequest& r : m_Queue) r = CTutorialRequest();
    m_nQueue = 0;
    m_fDelayTimer = 0;
    m_nDelayFor = -1;
}

// The level's mark in the profile is left as it is. With level 0 the hints of any level are
// forgotten.
void CTutorial::ForgetLevel(int level) {
    for (int i = 0; i < m_nEntries; i++)
        if (m_Entries[i].level == level)
            if (uint8_t* b = SeenByte(m_Entries[i].number)) *b = 0;
}

bool CTutorial::FrontKeepFlag() const { return m_nQueue > 0 && m_Queue[0].keep != 0; }

// An unacknowledged hint stays unseen but has left the queue, so it shows again only after being
// queued anew. After an acknowledgement the owner is told last, once the seen byte and the level's
// mark are up to date.
void CTutorial::OnWindowClosed() {
    Log(0, "Tutorial -- hint %d closed%s", m_nOnScreen, m_pWindow->IsAcknowledged() ? "" : " without an answer");
    if (!m_pWindow->IsAcknowledged()) {
        if (m_pOwner) m_pOwner->OnEvent(GUI_WINDOW_ID, RESULT_CLOSED);
        return;
    }
    // Marked before the loop below, which would otherwise find this hint unseen and hold back the
    // level's mark.
    MarkShown(m_nOnScreen);
    // The level's mark once every hint bound to it is seen; hints of any level
    // (level 0) mark no level.
    const CTutorialEntry* e = FindEntry(m_nOnScreen);
    CProfile* p = m_Game.GetCurrentProfile();
    if (e && p && e->level >= 1) {
        bool allSeen = true;
        for (int i = 0; i < m_nEntries; i++)
            if (m_Entries[i].level == e->level && !m_Entries[i].disabled && !IsSeen(m_Entries[i].number)) allSeen = false;
        if (allSeen && !p->Progress().GetLevelMark(e->level)) {
            p->Progress().SetLevelMark(e->level, 1);
            Log(0, "Tutorial -- every hint of level %d is seen", e->level);
        }
    }
    if (m_pOwner) m_pOwner->OnEvent(GUI_WINDOW_ID, RESULT_ACKNOWLEDGED);
}
