// A person at the real game in a real window (see WindowPlayer.h).
#include "WindowPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform.h"
#include "PngShot.h"
#include "TestFiles.h"
#include "XServer.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelCompleteWindow.h"
#include "gameplay/dialogs/LevelFailedWindow.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/ToolButton.h"
#include "gameplay/panel/ToolCursor.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialWindow.h"
#include "gui/GuiTypewriterText.h"
#include "gui/WindowStack.h"
#include "hgerect.h"
#include "plants/Plant.h"
#include "screens/intro/IntroScreen.h"
#include "screens/intro/IntroTextWindow.h"
#include "screens/maps/MapLevelButton.h"
#include "screens/maps/MapWindow.h"
#include "screens/maps/StoryMapScreen.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MainMenuWindow.h"
#include "screens/menu/NameInputWindow.h"
#include "screens/start/LoadingScreen.h"
#include "screens/start/LogoScreen.h"

namespace xplay {

namespace {

constexpr int kW = 800, kH = 600; // the game's picture and its window

// Rounds to whole pixels for xdotool by adding a half and cutting: 399.6 becomes "400". Meant for
// points of zero or more, as the cut goes towards zero.
std::string Num(float v) { return std::to_string(int(v + 0.5f)); }

// The environment of the run, put back afterwards.
class EnvScope {
public:
    // The old value is copied before the change, since getenv's pointer need not outlive a setenv.
    // `had` keeps a variable that was unset apart from one that was empty.
    void Set(const char* name, const char* value) {
        const char* old = getenv(name);
        m_Saved.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        // Backwards, so that a name set twice ends at the value it had first.
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> m_Saved;
};

hgeGUIObject* Control(CWindow* w, int id) { return w && w->GetGui() ? w->GetGui()->GetCtrl(id) : nullptr; }

bool Centre(const hgeGUIObject* c, float* x, float* y) {
    if (!c || !c->bVisible) return false;
    *x = (c->rect.x1 + c->rect.x2) / 2;
    *y = (c->rect.y1 + c->rect.y2) / 2;
    return true;
}

} // namespace

// ---------------------------------------------------------------- the run

int RunGameInWindow(const XServer& x, const std::string& userDir, std::function<bool(HGE*, int)> onFrame,
                    float maxSeconds) {
    if (!std::filesystem::exists(userDir + "/settings.ini"))
        WriteFileText(userDir + "/settings.ini", "[Settings]\nFullscreen=0\n");
    EnvScope env;
    env.Set("DISPLAY", x.Display().c_str());
    // With these two unset, neither a Wayland session nor a forced driver draws SDL away from the
    // test's DISPLAY.
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", nullptr);
    // The pointer onto the window as soon as it is mapped (the game stands
    // still until its window has the pointer, and so has the focus).
    const pid_t mover = Spawn({"env", "DISPLAY=" + x.Display(), "xdotool", "search", "--sync", "--onlyvisible", "--pid",
                               std::to_string(getpid()), "mousemove", "--window", "%1", "400", "300"});
    // The options are one object for the whole process: copied here, reset so that nothing set
    // earlier carries over, and put back after the run. That also drops the frame hook, which may
    // refer to objects of the caller.
    const PlatformOptions saved = Platform_Options();
    PlatformOptions& o = Platform_Options();
    o = PlatformOptions{};
    o.userDir = userDir;
    o.maxSeconds = maxSeconds;
    o.onFrame = std::move(onFrame);
    Platform_SetExitStatus(0);
    g_Settings.Registry().SetFilesForTest({});
    GameMain();
    g_Settings.Registry().SetFilesForTest({});
    Platform_Options() = saved;
    // xdotool's --sync waits until a window shows, so the mover would still be waiting had the
    // game ended without one.
    Stop(mover);
    return Platform_ExitStatus();
}

// ---------------------------------------------------------------- X input

CXInput::CXInput(const XServer& x) : m_x(x), m_xdo("env DISPLAY=" + x.Display() + " xdotool ") {}

// Waits rather than kills: the last action gets to its mouseup, and the child is reaped.
CXInput::~CXInput() {
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

// Shell mixes error text into the output, so the first word counts as a window id only when it is
// all digits. On false nothing has changed and Frame tries again at its next call.
bool CXInput::FindWindow() {
    std::istringstream ids(Shell(m_xdo + "search --onlyvisible --pid " + std::to_string(getpid())));
    std::string id;
    if (!(ids >> id) || id.find_first_not_of("0123456789") != std::string::npos) return false;
    std::istringstream lines(Shell(m_xdo + "getwindowgeometry --shell " + id));
    std::string line;
    // Lines such as "X=112": the number starts at the third character. The place is read only
    // here, so Grab counts on the window staying where it was; clicks are given relative to the
    // window and do not.
    while (std::getline(lines, line)) {
        if (line.rfind("X=", 0) == 0) m_wx = std::atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0) m_wy = std::atoi(line.c_str() + 2);
    }
    m_window = id;
    return true;
}

// waitpid with WNOHANG answers 0 while the child runs and its pid once it has ended. That call
// also reaps it, so m_pid is cleared at once: a later wait must not name a pid the system may have
// given away.
bool CXInput::Busy() {
    if (m_pid <= 0) return false;
    if (waitpid(m_pid, nullptr, WNOHANG) != m_pid) return true;
    m_pid = -1;
    return false;
}

void CXInput::Run(const std::string& actions) {
    // Two actions at once could mix their button presses. This wait would hold up the game's own
    // loop, which is why CPerson::Frame asks Busy first.
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    m_pid = Spawn({"sh", "-c", m_xdo + actions});
}

// One xdotool call does the whole chain, so its timing does not hang on the frame rate. Click(400,
// 120, true) runs "mousemove --window ID 400 120 sleep 0.05 mousedown 3 sleep 0.10 mouseup 3"; the
// first sleep keeps the motion ahead of the press.
void CXInput::Click(float x, float y, bool right, float hold) {
    const std::string button = right ? "3" : "1";
    char held[32];
    std::snprintf(held, sizeof held, "%.2f", double(hold));
    Run("mousemove --window " + m_window + " " + Num(x) + " " + Num(y) + " sleep 0.05 mousedown " + button + " sleep " +
        held + " mouseup " + button);
}

void CXInput::Key(const std::string& name) { Run("key --delay 100 " + name); }

void CXInput::Type(const std::string& text) { Run("type --delay 150 '" + text + "'"); }

bool CXInput::Grab(std::vector<uint32_t>* out) const {
    std::vector<uint32_t> screen;
    // A window reaching past the screen is refused, as the copy below would read outside it. On a
    // 1024 x 768 screen with the window at 112,84 the right edge is 912, and the first pixel
    // copied is 84 * 1024 + 112 = 86128.
    if (!m_x.Grab(&screen) || m_wx < 0 || m_wy < 0 || m_wx + kW > m_x.Width() || m_wy + kH > m_x.Height()) return false;
    out->resize(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            (*out)[size_t(y) * kW + x] = screen[size_t(m_wy + y) * size_t(m_x.Width()) + size_t(m_wx + x)];
    return true;
}

// ---------------------------------------------------------------- the person

CPerson::CPerson(const XServer& x, const Options& options)
    : m_Options(options), m_Input(x), m_Rng(options.seed), m_Start(std::chrono::steady_clock::now()) {
    if (!m_Options.shots.empty()) std::filesystem::create_directories(m_Options.shots);
}

CPerson::~CPerson() = default;

double CPerson::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
}

double CPerson::Pace() { return std::uniform_real_distribution<double>(m_Options.paceMin, m_Options.paceMax)(m_Rng); }

// The pointer is only compared, not followed. The look at a new thing starts now or about when the
// last action was made (m_fNext less a pace), whichever is later, and lasts a pace. Now 10.5,
// m_fNext 12, both draws 2: max(10.5, 10) + 2 = 12.5. Where a window has to be active, callers
// check that first, so that waiting for it does not count as looking.
bool CPerson::Looked(const void* what) {
    if (what != m_pLooking) {
        m_pLooking = what;
        m_fLookedAt = std::max(Now(), m_fNext - Pace()) + Pace();
    }
    return Now() >= m_fLookedAt && Now() >= m_fNext;
}

// The time noted is when the click was started; xdotool may still be at it on return. Clearing
// m_bPlanned and m_pLooking makes the person choose and look anew, since the click may change what
// is there.
void CPerson::Act(const std::string& what, float x, float y, bool right) {
    m_Input.Click(x, y, right, m_Options.hold);
    m_Actions.push_back({Now(), what, x, y});
    m_fNext = Now() + Pace();
    m_bPlanned = false;
    m_pLooking = nullptr;
}

void CPerson::Press(const std::string& key) {
    m_Input.Key(key);
    m_Actions.push_back({Now(), "key " + key, 0, 0});
    m_fNext = Now() + Pace();
    m_pLooking = nullptr;
}

// With fewer than two actions there is no gap and the 1e9 stays.
double CPerson::ShortestGap() const {
    double gap = 1e9;
    for (size_t i = 1; i < m_Actions.size(); i++) gap = std::min(gap, m_Actions[i].at - m_Actions[i - 1].at);
    return gap;
}

std::string CPerson::Story() const {
    std::ostringstream s;
    for (const CAction& a : m_Actions) {
        char line[160];
        std::snprintf(line, sizeof line, "%7.1f s  %-16s %4.0f,%-4.0f\n", a.at, a.what.c_str(), double(a.x),
                      double(a.y));
        s << line;
    }
    return s.str();
}

// The order of the checks matters: the level's end and a finished pollination are noticed even
// while an action is under way, but a new action waits for the last to finish and for the screen
// to have stood a second.
bool CPerson::Frame() {
    if (!m_Input.HasWindow() && !m_Input.FindWindow()) return false;
    CScreen* screen = g_pGame && g_pGame->GetSwitcher() ? g_pGame->GetSwitcher()->GetCurrent() : nullptr;
    if (screen != m_pScreen) {
        m_pScreen = screen;
        m_fScreenAt = Now();
    }
    // m_fEndAt is -1 until the level has ended. From then on nothing more is clicked.
    if (m_fEndAt >= 0) return Now() - m_fEndAt > 3;
    auto* level = dynamic_cast<CGameplayScreen*>(screen);
    if (level && level->GetField()) {
        // The level's end, as its window shows it.
        CWindowStack* stack = level->GetStack();
        const bool won = stack->Contains(level->GetCompleteWindow()), lost = stack->Contains(level->GetFailedWindow());
        if (won || lost) {
            m_bWon = won;
            m_bLost = lost;
            m_fHours = level->GetField()->Clock().Elapsed();
            m_fLimit = level->GetField()->Clock().Limit();
            m_fEndAt = Now();
            return false;
        }
        // A pollination on its way: done once the brush has gone back with
        // the pollen given.
        if (m_nCrossHole && m_pPlayer && level->GetPanel()->GetToolCursor()->GetPollen() < 0 && !m_Input.Busy()) {
            // These are the values noted at the click. Zero in m_nCrossHole means none under way,
            // so the player is told once.
            m_pPlayer->SawCross(m_nCrossPlant, m_nCrossPollen);
            m_nCrossHole = 0;
        }
    }
    if (m_Input.Busy()) return false;
    // A new screen: a moment to see it.
    if (Now() - m_fScreenAt < 1.0) return false;

    if (level) {
        Level(level);
        return false;
    }
    float x = 0, y = 0;
    if (dynamic_cast<CLogoScreen*>(screen) || dynamic_cast<CLoadingScreen*>(screen)) {
        if (Looked(screen)) Press("Escape");
    } else if (auto* menu = dynamic_cast<CMainMenuScreen*>(screen)) {
        CWindow* top = menu->GetStack()->Top();
        if (auto* name = dynamic_cast<CGetNameWindow*>(top)) {
            // The new player's name, typed, then its OK button.
            if (!name->IsActive() || !Looked(name)) return false;
            // Typing clears m_pLooking, so the OK button waits for another look at the same
            // window. m_bTyped stays set: one person types the name once.
            if (!m_bTyped) {
                m_Input.Type(m_Options.name);
                m_Actions.push_back({Now(), "type " + m_Options.name, 0, 0});
                m_fNext = Now() + Pace();
                m_pLooking = nullptr;
                m_bTyped = true;
            } else if (Centre(Control(name, CGetNameWindow::ID_OK), &x, &y)) {
                Act("name OK", x, y);
            }
        } else if (top == menu->GetWindow() && top->IsActive() && Looked(top) &&
                   Centre(Control(top, CMainMenuWindow::ID_PLAY_STORY), &x, &y)) {
            Act("Play Story", x, y);
        }
    } else if (auto* intro = dynamic_cast<CIntroScreen*>(screen)) {
        // Read, then on: the agree button once it shows, else Space.
        CIntroTextWindow* text = intro->GetTextWindow();
        const bool agree = text && intro->GetActiveWindow() == text && text->GetButtonAlpha() >= 1 &&
                           Centre(Control(text, CIntroTextWindow::ID_AGREE), &x, &y);
        // Two different things to look at, so the button coming into view starts a new look
        // instead of using up the time already spent on the intro.
        if (Looked(agree ? static_cast<const void*>(text) : static_cast<const void*>(intro))) {
            if (agree)
                Act("I agree", x, y);
            else
                Press("space");
        }
    } else if (auto* map = dynamic_cast<CStoryMapScreen*>(screen)) {
        CMapWindow* w = map->GetWindow();
        if (w && w->IsActive() && map->GetStack()->Top() == w && !w->IsCelebrating() && Looked(w) &&
            Centre(w->GetLevelButton(m_Options.level), &x, &y))
            Act("map level " + std::to_string(m_Options.level), x, y);
    }
    return false;
}

void CPerson::Level(CGameplayScreen* s) {
    if (s->IsStartPending()) {
        // The start window, read: Enter begins.
        CLevelStartWindow* start = s->GetStartWindow();
        if (start && s->GetStack()->Top() == start && start->IsActive() && Looked(start)) Press("Return");
        return;
    }
    // True means a hint holds the person's attention, even when nothing was clicked, so the field
    // is left alone.
    if (Hint(s)) return;
    // While the first level's course runs the field takes clicks only at
    // its hints: the person waits for the next.
    if (s->IsTutorialCourse()) return;
    Field(s);
}

bool CPerson::Hint(CGameplayScreen* s) {
    CTutorial* t = s->GetTutorial();
    CTutorialWindow* w = t ? t->GetWindow() : nullptr;
    if (!w || !t->IsShown()) {
        // Zero, so that the same hint shown again later counts as new.
        m_nHint = 0;
        return false;
    }
    if (!w->IsActive()) return true;
    // Grown in and typed out.
    auto* text = w->GetCtrl<CGuiTypewriterText>(CTutorialWindow::ID_TEXT);
    if (w->GetBubbleScale() < 1 || (text && !text->IsDone())) return true;
    // Runs once for each showing, when the hint is full size and typed out, so the picture has the
    // whole text. Setting the count to zero keeps a hint that was not clicked in HintClicks; one
    // that returns starts again from zero.
    if (m_nHint != t->NumberOnScreen()) {
        m_nHint = t->NumberOnScreen();
        m_fHintAt = std::max(Now(), m_fNext - Pace()) + Pace();
        m_Hints.push_back(m_nHint);
        m_HintClicks[m_nHint] = 0;
        std::vector<uint32_t> picture;
        if (!m_Options.shots.empty() && m_Input.Grab(&picture)) {
            std::vector<DWORD> argb(picture.size());
            for (size_t i = 0; i < picture.size(); i++) argb[i] = 0xFF000000 | picture[i];
            WritePngShot(m_Options.shots + "/hint_" + std::to_string(m_nHint) + ".png", kW, kH, argb);
        }
    }
    // Read a person's while, then the click it asks for; again after a
    // while should the first not answer it.
    if (Now() < m_fNext || Now() < m_fHintAt) return true;
    float x = 0, y = 0;
    if (w->IsOkMode()) {
        hgeGUIObject* ok = w->GetCtrl<hgeGUIObject>(CTutorialWindow::ID_OK);
        if (!ok || !ok->bVisible || !ok->bEnabled) {
            // The OK button gets ten seconds past m_fHintAt to show before the hint is listed, and
            // it is still clicked if it comes later.
            if (Now() > m_fHintAt + 10 &&
                std::find(m_Unanswerable.begin(), m_Unanswerable.end(), m_nHint) == m_Unanswerable.end())
                m_Unanswerable.push_back(m_nHint);
            return true;
        }
    }
    if (!w->AnswerPoint(&x, &y)) {
        // No grace time here, but the point is asked for again next frame, so a listed hint can
        // still be answered.
        if (std::find(m_Unanswerable.begin(), m_Unanswerable.end(), m_nHint) == m_Unanswerable.end())
            m_Unanswerable.push_back(m_nHint);
        return true;
    }
    Act("hint " + std::to_string(m_nHint), x, y);
    m_HintClicks[m_nHint]++;
    // The same hint still up after four seconds is clicked again; a new one replaces this time
    // with its own.
    m_fHintAt = Now() + 4;
    return true;
}

// Turns the paced player's choice, a kind and a number, into a point as the screen stands now.
// False makes Field plan anew.
bool CPerson::Where(CGameplayScreen* s, const CPacedPlayer::Click& c, float* x, float* y, bool* right) {
    using T = CPacedPlayer::Target;
    CControlPanel* panel = s->GetPanel();
    CField* f = s->GetField();
    *right = false;
    switch (c.target) {
    case T::kTool: {
        // The tool in hand goes back with a right click; another from its button.
        if (panel->GetToolCursor()->GetHeldKind() == c.number) {
            *right = true;
            *x = 400;
            *y = 120;
            return true;
        }
        return Centre(panel->GetToolButton(c.number), x, y);
    }
    case T::kHole: {
        CFieldHole* h = f->GetHole(c.number);
        if (!h) return false;
        // With this tool the point comes from FindInsect instead of the bed's rectangle, and there
        // may be none.
        if (panel->GetToolCursor()->GetHeldKind() == CToolButton::KIND_INSECT) return h->FindInsect(x, y);
        hgeRect r;
        return s->GetTutorialHoleRect(c.number, &r) && CTutorialWindow::HolePoint(*s, c.number, r, x, y);
    }
    case T::kMarker:
        return Centre(panel->FindControl(CControlPanel::ID_MARKER_BASE + c.number), x, y);
    case T::kSlot:
        return Centre(panel->FindControl(CControlPanel::ID_SLOT_BASE + c.number), x, y);
    case T::kTrash:
        return Centre(panel->FindControl(CControlPanel::ID_TRASH), x, y);
    case T::kRight:
        *right = true;
        [[fallthrough]];
    case T::kAnywhere:
        *x = 400;
        *y = 120;
        return true;
    case T::kNone:
        break;
    }
    return false;
}

void CPerson::Field(CGameplayScreen* s) {
    CField* f = s->GetField();
    if (f != m_pField) {
        m_pField = f;
        m_pPlayer = std::make_unique<CPacedPlayer>(*f, m_Options.paceMax);
        m_bPlanned = false;
    }
    // What was done has shown: the person looks and picks the next click,
    // made a pace after the last (or after it was seen, when nothing was to
    // be done before).
    const CToolCursor* hand = s->GetPanel()->GetToolCursor();
    if (!m_bPlanned) {
        // Counted from the start of the last action, which Frame has already waited out; the rest
        // is the game's time to answer.
        if (!m_Actions.empty() && Now() < m_Actions.back().at + 0.3) return;
        m_Planned = m_pPlayer->Plan(hand->GetHeldKind(), hand->GetPollen(), hand->GetHeldSeed());
        if (m_Planned.target == CPacedPlayer::Target::kNone) return;
        m_bPlanned = true;
        // Last action at 10, m_fNext at 12: a plan made at 10.3 is clicked at 12, while one found
        // only at 20 is clicked a pace later, at 21.5 to 22.5 with the default options.
        if (Now() > m_fNext) m_fNext = Now() + Pace();
    }
    if (Now() < m_fNext) return;
    float x = 0, y = 0;
    bool right = false;
    const CPacedPlayer::Click c = m_Planned;
    if (!Where(s, c, &x, &y, &right)) {
        // Not to be seen where the person looks now: think again.
        m_bPlanned = false;
        return;
    }
    // Indexed by the target's number, so the names must stand in the order of
    // CPacedPlayer::Target.
    static const char* const kNames[] = {"none", "tool", "hole", "marker", "slot", "trash", "right", "anywhere"};
    std::string what = std::string(kNames[int(c.target)]) + " " + std::to_string(c.number);
    if (c.target == CPacedPlayer::Target::kHole && hand->GetHeldKind() == CToolButton::KIND_POLL &&
        hand->GetPollen() >= 0)
        if (CFieldHole* h = f->GetHole(c.number); h && h->GetPlant()) {
            // Kept from before the click, because the hand no longer holds the pollen when Frame
            // reports the cross.
            m_nCrossHole = c.number;
            m_nCrossPlant = h->GetPlant()->GetIndex();
            m_nCrossPollen = hand->GetPollen();
        }
    Act(what, x, y, right);
}

} // namespace xplay
