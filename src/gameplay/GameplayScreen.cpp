/*
 * Runs a level that is played, viewed or gardened freely, from its saved record and back into it.
 * Load builds the field and the windows and binds their events to the handlers below. Enter
 * restores the field and puts the panel or the view window on the stack, and Update then drives
 * field, input, windows, fader and speed-up frame by frame. The handlers lock the input, push
 * windows and leave through ExitLevel, which stores the field before the game moves on. Load has
 * to come before Enter, since the level code gives up without a field.
 */
#include "gameplay/GameplayScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Cursor.h"
#include "app/Fader.h"
#include "app/FileUtil.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "app/Utils.h"
#include "gameplay/LevelStart.h"
#include "gameplay/dialogs/LevelFailedWindow.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSetup.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/panel/ToolCursor.h"
#include "gameplay/panel/ViewModePanel.h"
#include "gameplay/scenery/SceneObjects.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialCourse.h"
#include "gui/ConfirmWindow.h"
#include "gui/ControlFactory.h"
#include "gui/OptionsWindow.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "records/FieldBackup.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "screens/encyclopedia/EncyclWindow.h"

namespace {
// One set for the whole program, filled by LoadSettings. Load passes the addresses of the last two
// to the completion window and the panel, so they need static storage.
CGameplaySettings g_GameplaySettings;
CLevelCompleteSettings g_CompleteSettings;
CToolSettings g_ToolSettings;
} // namespace

CGameplaySettings& CGameplayScreen::Settings() { return g_GameplaySettings; }
const CToolSettings& CGameplayScreen::ToolSettings() { return g_ToolSettings; }

void CGameplayScreen::LoadSettings() {
    g_GameplaySettings.Read();
    g_CompleteSettings.Read();
    g_ToolSettings.Read();
}

CGameplayScreen::CGameplayScreen(CGame* game) : CScreen(game) { InstallSceneDecorations(); }

// A loaded screen unloads itself here, and Unload calls m_pGame, so the game object must still
// exist when the screen is deleted.
CGameplayScreen::~CGameplayScreen() {
    if (m_bLoaded) {
        Unload();
        m_bLoaded = false;
    }
}

// May run again on a loaded screen: what exists is kept, apart from a panel of the other mode and
// the book. The order matters, because the options window and the book take the stack's raw
// pointer and the panel takes the field's.
void CGameplayScreen::Load() {
    m_bFree = m_pGame->IsFreeGardening();
    m_nResourceGroup = RES_GROUP_ZONE_BASE + CGame::ZoneOfLevel(m_pGame->GetCurrentLevel());
    if (!m_pStack) m_pStack = std::make_unique<CWindowStack>();
    if (!m_pField) m_pField = std::make_unique<CField>(&m_Events, g_pDNATable);
    // Replaces whatever bonus object the field has unless it is a CBonusManager already, so a
    // repeated Load keeps the existing manager.
    if (!dynamic_cast<CBonusManager*>(&m_pField->Bonuses())) m_pField->SetBonuses(std::make_unique<CBonusManager>());
    // A panel of the other game mode is made anew.
    if (m_pPanel && m_pPanel->IsFreeGardening() != m_bFree) m_pPanel.reset();
    if (!m_pPanel) m_pPanel = std::make_unique<CControlPanel>(m_pField.get(), m_bFree, &g_ToolSettings, g_pDNATable);
    if (!m_pView) m_pView = std::make_unique<CViewModePanel>();
    if (!m_pOptions) m_pOptions = std::make_unique<COptionsWindow>(COptionsWindow::FORM_IN_GAME, m_pStack.get(), m_pGame);
    if (!m_pComplete) m_pComplete = std::make_unique<CLevelCompleteWindow>(&g_CompleteSettings);
    if (!m_pFailed) m_pFailed = std::make_unique<CLevelFailedWindow>();
    if (!m_pStart) m_pStart = std::make_unique<CLevelStartWindow>();
    if (!m_pFader) m_pFader = std::make_unique<CFader>(kScreenWidth, kScreenHeight);
    if (!m_pConfirmShot) {
        m_pConfirmShot = std::make_unique<CConfirmWindow>("Window.ConfirmScreenshot");
        // Nobody acts on the answer: its OK result stays -1, so the dialog
        // closes itself and the panel below comes back.
        m_pConfirmShot->AddButton(CConfirmWindow::ID_YES, "Button.Okay", "Button.OK");
        m_pConfirmShot->CreateAndAddCtrl(6, m_pConfirmShot->GetSectionName(), "Image.Bottles",
                                         CWindow::Creator(CT_PICTURE));
    }
    for (CWindow* w : {static_cast<CWindow*>(m_pPanel.get()), static_cast<CWindow*>(m_pView.get()),
                       static_cast<CWindow*>(m_pOptions.get()), static_cast<CWindow*>(m_pComplete.get()),
                       static_cast<CWindow*>(m_pFailed.get()), static_cast<CWindow*>(m_pStart.get()),
                       static_cast<CWindow*>(m_pConfirmShot.get())})
        w->SetOwnerListener(&m_Events);
    // Free gardening picks its seeds from a book of its own, made anew for
    // every visit so that it starts at the contents with the plants known now.
    m_pBook.reset();
    if (m_bFree) {
        m_pBook = std::make_unique<CEncyclWindow>(m_pStack.get());
        m_pBook->SetPickMode(true);
        m_pBook->SetOwnerListener(&m_Events);
    }

    // Cleared first, so that a repeated Load does not add to the bindings of the one before.
    m_Events.Clear();
    m_Events.Bind(-1, CField::kEvPollinated, &CGameplayScreen::OnPollinated);
    m_Events.Bind(-1, CField::kEvDayNight, &CGameplayScreen::OnDayNight);
    m_Events.Bind(-1, CField::kEvMagic, &CGameplayScreen::OnMagicPlant);
    m_Events.Bind(-1, CControlPanel::EV_BACK_TO_MAP, &CGameplayScreen::OnBackToMap);
    m_Events.Bind(-1, COptionsWindow::RESULT_QUIT, &CGameplayScreen::OnQuitToMenu);
    m_Events.Bind(-1, CField::kEvComplete, &CGameplayScreen::OnComplete);
    m_Events.Bind(-1, CField::kEvFailed, &CGameplayScreen::OnFailed);
    m_Events.Bind(-1, CLevelFailedWindow::kResultRestart, &CGameplayScreen::OnRestart);
    m_Events.Bind(-1, CField::kEvGoalReached, &CGameplayScreen::OnGoalReached);
    m_Events.Bind(-1, CField::kEvStartZoomDone, &CGameplayScreen::OnStartZoomDone);
    m_Events.Bind(-1, CLevelStartWindow::kResultClosed, &CGameplayScreen::OnStartClosed);
    m_Events.Bind(-1, CLevelCompleteWindow::kResultClosed, &CGameplayScreen::OnCompleteClosed);
    m_Events.Bind(-1, CControlPanel::EV_SCREENSHOT, &CGameplayScreen::OnScreenshot);
    m_Events.Bind(-1, CControlPanel::EV_SPEED_UP, &CGameplayScreen::OnSpeedUpPressed);
    m_Events.Bind(-1, CControlPanel::EV_SPEED_UP_END, &CGameplayScreen::OnSpeedUpReleased);
    m_Events.Bind(-1, CControlPanel::EV_MENU, &CGameplayScreen::OnMenu);
    m_Events.Bind(-1, CControlPanel::EV_LEFT, &CGameplayScreen::OnPanelLeft);
    m_Events.Bind(-1, CControlPanel::EV_ENTERED, &CGameplayScreen::OnPanelEntered);
    m_Events.Bind(-1, CControlPanel::EV_BOOK, &CGameplayScreen::OnBook);
    m_Events.Bind(-1, CEncyclWindow::RESULT_CLOSED, &CGameplayScreen::OnBookClosed);
    MakeTutorial();

    m_LevelFinished.Load("Sound.LevelFinished");
    m_LevelFailed.Load("Sound.LevelFailed");
    m_Screenshot.Load("Sound.Screenshot");
    m_RewindStart.Load("Sound.RewindStart");
    m_RewindStop.Load("Sound.RewindStop");
    m_ModeUnlock.Load("Sound.GameModeUnlock");
}

// The stack lets go of its windows while they still exist. Then the windows go before the field
// and the stack whose raw pointers some of them were given, and the resource groups go last, when
// the objects built from them are gone.
void CGameplayScreen::Unload() {
    if (m_pStack) m_pStack->CloseAll();
    m_AmbientDay.Stop();
    m_AmbientNight.Stop();
    m_pConfirmShot.reset();
    m_pBook.reset();
    m_pStart.reset();
    m_pFailed.reset();
    m_pComplete.reset();
    m_pOptions.reset();
    m_pView.reset();
    m_pPanel.reset();
    m_pField.reset();
    m_pCourse.reset();
    m_pTutorial.reset();
    m_pStack.reset();
    m_pFader.reset();
    m_pGame->PurgeResourceGroup(RES_GROUP_LEVEL);
    // The group chosen in Load, not one worked out anew: EnterLevel can have changed the current
    // level since then.
    m_pGame->PurgeResourceGroup(m_nResourceGroup);
}

// The cursor gets a pointer into the panel's tool cursor. Leave takes it back, so that it does not
// outlast the panel.
void CGameplayScreen::Enter() {
    if (g_pCursor && m_pPanel) g_pCursor->Attach(&m_pPanel->GetToolCursor()->Particles());
    EnterLevel(m_pGame->GetCurrentLevel());
}

// Entry for a first visit and, through Update, for a restart. Progress and hour are prepared
// before OnEnter, which builds the field from them; the music and ambient sounds come after it,
// because OnEnter loads them and sets the time of day they depend on.
void CGameplayScreen::EnterLevel(int level) {
    CProfile* p = m_pGame->GetCurrentProfile();
    if (!p || !m_pField) return;
    CPlayerProgress& pr = p->Progress();
    // True for a level beyond the highest one reached. A restart relies on this: OnRestart on
    // level 7 sets the highest level to 6, so 7 > 6 holds here and InitLevelState gives the level
    // a new state.
    bool newLevel = !m_bFree && level > pr.highestLevel;
    m_pGame->SetCurrentLevel(level);
    // Level 1 entered again with its hints unfinished starts the course over.
    bool restartCourse = m_pCourse && m_pCourse->OnEnterLevel(level);
    if (newLevel || restartCourse) m_pGame->InitLevelState(level);
    // A story level not played yet starts at half past five in the morning. This has to precede
    // OnEnter, where BuildSetup reads the hour from the progress.
    if (!m_bFree && !m_pGame->IsLevelPlayed(level)) pr.hour = 5.5f;
    OnEnter();
    // The zone's music and the ambient of the time of day.
    int zone = CGame::ZoneOfLevel(level);
    // Plays the slot that OnEnter has just filled: zone 2, for example, loads "MusicPlay2" into
    // slot 3 and plays slot 3 here.
    if (CMusicManager* m = m_pGame->GetMusicManager()) {
        m->Muffle(1.0f, 0.0f);
        m->Play(zone + 1, -1.0f);
    }
    if (m_pField->Sky().GetDaylight() != 0)
        m_AmbientDay.FadeIn(-1.0f);
    else
        m_AmbientNight.FadeIn(-1.0f);
    // Reads m_bViewMode, which OnEnter has set for this level. During the tutorial course the
    // field's events stay off.
    if (!m_bFree && !m_bViewMode) m_pField->Events().SetEnabled(!IsTutorialCourse());
    if (m_pTutorial && m_bStartPending) m_pTutorial->SetEnabled(false);
}

// Used both to restore and to store a level, so both go by the same level, mode and hour. On false
// the setup must not be used: OnEnter then skips the restoring and OnLeave stores nothing.
bool CGameplayScreen::BuildSetup(CFieldSetup& s) {
    CProfile* p = m_pGame->GetCurrentProfile();
    const int level = m_pGame->GetCurrentLevel();
    // No record while the story is being restarted.
    if (!p || !m_pGame->GetFieldBackup(level, m_bFree)) return false;
    return MakeFieldSetup(*m_pGame->GetGameData(), *m_pGame->GetSaveData(), level, m_bFree, m_bViewMode,
                          p->Progress().hour, s);
}

// Puts the field, the panel and the window stack into the state of the current level. Everything
// left from an earlier level, such as open windows, a speed-up or a waiting restart, is cleared
// before the record is restored.
void CGameplayScreen::OnEnter() {
    CProfile* p = m_pGame->GetCurrentProfile();
    if (!p || !m_pField || !m_pStack) return;
    int level = m_pGame->GetCurrentLevel();
    m_pStack->CloseAll();
    // Story levels below the highest one can only be looked at: with 7 as the highest, level 5
    // opens in view mode and level 7 is played.
    m_bViewMode = !m_bFree && level < p->Progress().highestLevel;
    CancelSpeedUp();
    m_bSpeedUpLimited = true;
    m_nRestartLevel = 0;
    if (m_pTutorial) m_pTutorial->SetHost(this);
    if (m_pCourse) m_pCourse->ClearHoles();

    CFieldSetup setup;
    if (BuildSetup(setup)) {
        auto* bonuses = dynamic_cast<CBonusManager*>(&m_pField->Bonuses());
        // Field bonuses and panel need each other, so they are linked both ways before the record
        // is restored through them.
        if (bonuses) {
            bonuses->SetPanel(m_pPanel.get());
            m_pPanel->SetBonuses(bonuses);
        }
        RestoreLevelField(*m_pField, bonuses, *m_pGame->GetSaveData(), setup);
        m_pPanel->SetCharges(setup.state->speedUpCharges);
    }
    // A gift made once per profile: up to three different discovered plants, one seed each, in the
    // first slots of the bar. The flag is set before the search, so it also counts as given when
    // nothing has been discovered.
    if (m_bFree && !p->Progress().freeSeedsGiven && g_pDNATable) {
        p->Progress().freeSeedsGiven = 1;
        std::vector<int> found;
        for (int i = 0; i <= g_pDNATable->GetMaxIndex(); i++)
            if (const CDNARecord* r = g_pDNATable->Get(i); r && r->IsDiscovered()) found.push_back(i);
        // Shuffles from the back so that the first three entries are a random choice. With five
        // plants, i runs from 5 to 2 and entry i - 1 is swapped with one of the entries 0 to i -
        // 1; Random_Int includes both limits.
        for (size_t i = found.size(); i > 1; i--) std::swap(found[i - 1], found[size_t(hge ? hge->Random_Int(0, int(i) - 1) : 0)]);
        CSlotList& bar = m_pField->Inventory().Bar();
        for (size_t i = 0; i < found.size() && i < 3; i++) bar.SetSlot(int(i), found[i], 1);
    }

    int zone = CGame::ZoneOfLevel(level);
    char name[40];
    snprintf(name, sizeof(name), "MusicPlay%d", zone);
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->LoadSlot(name, zone + 1);
    m_AmbientDay.Stop();
    m_AmbientNight.Stop();
    snprintf(name, sizeof(name), "Sound.AmbientDay%d", zone);
    m_AmbientDay.Load(name);
    snprintf(name, sizeof(name), "Sound.AmbientNight%d", zone);
    m_AmbientNight.Load(name);

    // Only a story level that is played for the first time waits for the start window. Until
    // OnStartClosed clears the flag, input and menu stay locked.
    m_bStartPending = !m_bViewMode && !m_bFree && !m_pGame->IsLevelPlayed(level);
    if (m_bViewMode) {
        m_pStack->Push(m_pView.get());
    } else {
        // Limited first: the panel locks a speed-up without charges as it
        // resets, also a panel made anew for this visit.
        m_pPanel->SetSpeedUpLimited(m_bSpeedUpLimited);
        m_pPanel->ResetForLevel();
        m_pStack->Push(m_pPanel.get());
    }
    // Only a story level played (not viewed) sets the bonus switch: free
    // gardening and view mode keep what the last story level set.
    if (!m_bFree && !m_bViewMode)
        BeginStoryLevel(*m_pField, dynamic_cast<CBonusManager*>(&m_pField->Bonuses()), !p->Progress().bonusesLocked);
    // Comes after the panel's reset and push, so that the lock is the last word on its controls.
    LockInput(m_bStartPending || IsTutorialCourse());
    m_bMenuEnabled = !m_bStartPending;
    m_pPanel->SetMenuEnabled(m_bMenuEnabled);
    m_pField->Resume();
}

// Writes the field, the speed-up charges and the hour back to the level's record and the progress.
// It works on the current level, so it must run before the game is moved to another one.
void CGameplayScreen::OnLeave() {
    CProfile* p = m_pGame->GetCurrentProfile();
    CFieldSetup setup;
    if (!p || !m_pField || !BuildSetup(setup)) return;
    setup.state->speedUpCharges = m_pPanel ? m_pPanel->GetCharges() : setup.state->speedUpCharges;
    m_pField->Backup(setup);
    if (m_bFree) {
        bool any = false;
        for (int n = 1; n <= CField::kHoles; n++)
            if (CFieldHole* h = m_pField->GetHole(n); h && h->GetPlant()) any = true;
        // In free gardening elapsed is no time but a mark: 1 if at least one hole has a plant, 0
        // for an empty garden.
        setup.state->elapsed = any ? 1.0f : 0.0f;
    } else if (setup.state->elapsed == 0) {
        // A story level that was entered never leaves a zero behind, even if it was left before
        // its clock moved.
        setup.state->elapsed = 0.001f;
    }
    p->Progress().hour = m_pField->Sky().Hour();
}

// The cursor lets go of the panel's particles first, and the progress is saved last, so that it
// includes what OnLeave has just written.
void CGameplayScreen::Leave() {
    if (g_pCursor) {
        g_pCursor->Attach(nullptr);
        g_pCursor->ShowDefault();
    }
    if (m_pStack) m_pStack->CloseAll();
    if (m_pTutorial) m_pTutorial->ClearQueue();
    OnLeave();
    m_pGame->SaveProgress();
}

// The finished field is stored before AdvanceLevel changes the game's progress. After a completed
// level the ambient sound goes on behind the score window, and OnCompleteClosed fades it out.
void CGameplayScreen::ExitLevel(bool complete) {
    OnLeave();
    UpdateFeatureLocks();
    if (complete) {
        m_pGame->AdvanceLevel();
    } else {
        if (CMusicManager* m = m_pGame->GetMusicManager()) m->Stop(-1, -1.0f);
        m_AmbientDay.FadeOut(-1.0f);
        m_AmbientNight.FadeOut(-1.0f);
    }
}

// The flag is kept even without a panel, because FinishSpeedUp asks it whether the speed-up button
// may be used again.
void CGameplayScreen::LockInput(bool locked) {
    m_bInputLocked = locked;
    if (!m_pPanel) return;
    m_pPanel->EnableControls(!locked);
    m_pPanel->ignoreRight = locked;
}

bool CGameplayScreen::Update(float dt) {
    if (!IsRunning() || !m_pField) return false;
    m_pField->Update(dt);
    if (!m_bViewMode && m_pPanel) m_pPanel->PollInput(dt);
    if (!m_bViewMode && m_pTutorial) m_pTutorial->PollInput();
    m_pStack->Update(dt);
    // Escape counts only while the panel or the view window is on top and active, so it does not
    // act through a dialog. A played story level opens the menu; free gardening and view mode go
    // back to the map.
    if (hge && hge->Input_GetKey() == HGEK_ESCAPE && m_pStack->Top() && m_pStack->Top()->IsActive() &&
        (m_pStack->Top() == m_pPanel.get() || m_pStack->Top() == m_pView.get())) {
        if (!m_bFree && !m_bViewMode)
            OnMenu();
        else
            OnBackToMap();
    }
    if (m_pFader) {
        m_pFader->Update(dt);
        // Second half of a restart: the level is exchanged only when the fader covers the screen
        // completely, and then the picture fades back in. The number is cleared first, so the
        // level is entered once.
        if (m_nRestartLevel > 0 && m_pFader->GetAlpha() >= 1.0f) {
            int level = m_nRestartLevel;
            m_nRestartLevel = 0;
            EnterLevel(level);
            m_pFader->Start(false, 0.5f);
        }
    }
    if (!m_bViewMode) {
        UpdateSpeedUp(dt);
        // Hints follow the game's time: at a speed factor of 3, a frame of 0.02 s counts as 0.06 s
        // for them. UpdateSpeedUp runs first, so this is already the factor of this frame.
        if (m_pTutorial) m_pTutorial->Update(dt * m_pField->Clock().speedFactor);
    }
    return false;
}

void CGameplayScreen::Render() {
    if (hge) hge->Gfx_Clear(0);
    if (m_pField) m_pField->Render();
    // Without arguments this resets the transformation, so that whatever the field used for its
    // view does not shift the windows. The fader comes last, to cover both.
    if (hge) hge->Gfx_SetTransform();
    if (m_pStack) m_pStack->Render();
    if (m_pFader) m_pFader->Render();
}

// The picture for a screenshot: the field alone, without windows or fader, with the logo on top if
// its sprite exists.
void CGameplayScreen::RenderSnapshot() {
    if (hge) hge->Gfx_Clear(0);
    if (m_pField) m_pField->Render();
    if (hge) hge->Gfx_SetTransform();
    if (hgeSprite* logo = CControlFactory::FindSprite("sprScreenshotLogo")) logo->Render(698, 496);
}

// ---- The speed-up

void CGameplayScreen::StartSpeedUp() {
    if (m_bSpeedingUp || !m_pField) return;
    m_bSpeedingUp = true;
    // Remembered for UpdateSpeedUp, which ends a limited speed-up when the day comes round to this
    // hour.
    m_fSpeedUpStartHour = m_pField->Sky().Hour();
    m_pField->Clock().running = false;
    // The days run on without their hazards: no storm, drought or epidemic
    // comes, and no plant thirsts or suffers meanwhile.
    m_pField->Events().Pause();
    m_RewindStart.Play();
    if (m_pTutorial) m_pTutorial->SetEnabled(false);
    if (m_pPanel) {
        m_pPanel->speedingUp = true;
        m_pPanel->ResetSpeedUpButton(false);
    }
}

// Only turns the speed-up into slowing down. UpdateSpeedUp then lowers the factor frame by frame
// and calls FinishSpeedUp at the minimum, so clock and hazards stay off until then. A second call
// does nothing, and the sound is not repeated.
void CGameplayScreen::StopSpeedUp() {
    if (!m_bSpeedingUp) return;
    m_bSpeedingUp = false;
    m_RewindStop.Play();
}

// Takes back what StartSpeedUp switched off. The callers have checked m_pField, and the button
// stays off while the input is locked.
void CGameplayScreen::FinishSpeedUp() {
    m_pField->Clock().running = true;
    m_pField->Events().Resume();
    if (m_pTutorial) m_pTutorial->SetEnabled(true);
    if (m_pPanel) {
        m_pPanel->speedingUp = false;
        m_pPanel->ResetSpeedUpButton(!m_bInputLocked);
    }
}

// Ends a speed-up at once, without slowing down, so that a level is not entered at the speed of
// the last one. The factor and the pitches are reset by hand because UpdateSpeedUp is skipped
// here.
void CGameplayScreen::CancelSpeedUp() {
    // Still speeding up, or slowing down after the player let go.
    const bool started = m_bSpeedingUp || (m_pPanel && m_pPanel->speedingUp);
    m_bSpeedingUp = false;
    if (!started || !m_pField) return;
    m_pField->Clock().speedFactor = g_LevelSettings.time_speed_min;
    m_AmbientDay.SetPitch(1);
    m_AmbientNight.SetPitch(1);
    FinishSpeedUp();
}

// Moves the speed factor towards its maximum or minimum and, with a limited speed-up, starts
// braking early enough to come to rest near the hour at which it began, one day later.
void CGameplayScreen::UpdateSpeedUp(float dt) {
    if (!m_pField) return;
    const CLevelSettings& ls = g_LevelSettings;
    CLevelTimer& clock = m_pField->Clock();
    float s = clock.speedFactor;
    if (m_bSpeedingUp && m_bSpeedUpLimited && m_pField->IsActive()) {
        // Time and distance of braking. With a factor of 10, a minimum of 1 and a deceleration of
        // 3, t is 3 s and the bracket below gives 10 * 3 - 9 * 3 / 2 = 16.5; at 0.1 hours per
        // second, d is 1.65 hours.
        float t = ls.time_speed_dec > 0 ? (s - ls.time_speed_min) / ls.time_speed_dec : 0;
        float d = (s * t - t * t * ls.time_speed_dec / 2) * ls.HoursPerSecond();
        float end = std::fmod(m_fSpeedUpStartHour + 24.0f, 24.0f);
        float hour = m_pField->Sky().Hour();
        // Braking starts inside the last d hours before the start hour. For a start at 6 and d =
        // 1.65 that is 4.35 to 6. For a start at 1 and d = 2 it is 23 to 1, where before > end, so
        // an hour on either side of midnight counts.
        float before = std::fmod(end - d + 48.0f, 24.0f);
        bool inWindow = before <= end ? (hour >= before && hour <= end) : (hour >= before || hour <= end);
        // The window is only looked at once the day has moved on from the start.
        if (inWindow && std::fabs(hour - m_fSpeedUpStartHour) > 0.25f) StopSpeedUp();
    }
    float before = s;
    s += (m_bSpeedingUp ? ls.time_speed_inc : -ls.time_speed_dec) * dt;
    s = std::clamp(s, ls.time_speed_min, ls.time_speed_max);
    // At either limit the clamp leaves s unchanged and nothing below runs. FinishSpeedUp is
    // therefore called in the frame in which the factor falls to the minimum, not in the frames
    // after it.
    if (s != before) {
        float range = ls.time_speed_max - ls.time_speed_min;
        // The pitch rises in proportion to the speed: with a coefficient of 0.5, halfway between
        // the limits gives 1.25. Equal limits leave it at 1 instead of dividing by zero.
        float pitch = 1 + g_GameplaySettings.ambientTimeSpeedPitchCoef * (range > 0 ? (s - ls.time_speed_min) / range : 0);
        m_AmbientDay.SetPitch(pitch);
        m_AmbientNight.SetPitch(pitch);
        clock.speedFactor = s;
        if (!m_bSpeedingUp && s <= ls.time_speed_min) FinishSpeedUp();
    }
}

// ---- Events

void CGameplayScreen::OnUnhandledEvent(int, int code) { TutorialEvent(code); }

void CGameplayScreen::OnPollinated() {
    if (m_pPanel) m_pPanel->SyncRipeMarkers(false);
    // Handlers whose event also matters to the tutorial pass it on themselves, after their own
    // work.
    TutorialEvent(CField::kEvPollinated);
}

void CGameplayScreen::OnMagicPlant() {
    if (m_pPanel && m_pField) m_pPanel->ShowMagicName(m_pField->MagicHole());
    TutorialEvent(CField::kEvMagic);
}

void CGameplayScreen::OnDayNight() {
    if (!m_pField) return;
    // Crossfades shorten as the days speed up: 8 s at a factor of 4 take 2 s. The lower bound
    // keeps the division away from zero.
    float s = std::max(0.01f, m_pField->Clock().speedFactor);
    const CGameplaySettings& g = g_GameplaySettings;
    if (m_pField->Sky().GetDaylight() != 0) {
        m_AmbientNight.FadeOut(g.ambientCrossfadeOut / s);
        m_AmbientDay.FadeIn(g.ambientCrossfadeIn / s);
    } else {
        m_AmbientDay.FadeOut(g.ambientCrossfadeOut / s);
        m_AmbientNight.FadeIn(g.ambientCrossfadeIn / s);
    }
}

void CGameplayScreen::OnBackToMap() {
    ExitLevel(false);
    if (m_bFree)
        m_pGame->GoFreeGardenMap();
    else
        m_pGame->GoStoryMap();
}

void CGameplayScreen::OnQuitToMenu() {
    ExitLevel(false);
    m_pGame->GoMainMenu();
}

void CGameplayScreen::OnComplete() {
    if (m_bFree) return;
    CProfile* p = m_pGame->GetCurrentProfile();
    if (!p) return;
    LockInput(true);
    m_bMenuEnabled = false;
    m_pPanel->SetMenuEnabled(false);
    if (g_pCursor) g_pCursor->ShowDefault();
    int level = m_pGame->GetCurrentLevel();
    // These figures and the old score are read before ExitLevel(true), so that the score belongs
    // to the finished level whatever AdvanceLevel changes.
    int grown = m_pField->PlantsGrown(), discovered = m_pField->PlantsDiscovered();
    float remaining = m_pField->Clock().Remaining();
    int before = p->Progress().score;
    ExitLevel(true);
    m_LastScore =
        MakeLevelScore(g_GameplaySettings, level, grown, discovered, CGame::IsMagicLevel(level), remaining, before);
    p->Progress().score = m_LastScore[CLevelScore::SCORE_AFTER];
    m_pComplete->SetResults(m_LastScore);
    m_pStack->Push(m_pComplete.get());
}

void CGameplayScreen::OnFailed() {
    if (m_bFree) return;
    if (g_pCursor) g_pCursor->ShowDefault();
    m_pFailed->SetReason(m_pField->IsIdealLost() ? CLevelFailedWindow::REASON_IDEAL_LOST
                                                 : CLevelFailedWindow::REASON_TIME_OUT);
    m_pStack->Push(m_pFailed.get());
    m_LevelFailed.Play();
    LockInput(true);
    m_bMenuEnabled = false;
    m_pPanel->SetMenuEnabled(false);
}

// Reached from the failure window or the options, so whichever is on top is hidden. Nothing is
// reloaded here: the fade to black starts, and Update enters the level when it is complete.
void CGameplayScreen::OnRestart() {
    if (m_bFree) return;
    CProfile* p = m_pGame->GetCurrentProfile();
    if (!p) return;
    if (m_pStack->Top() == m_pFailed.get()) m_pFailed->Show(false, true);
    if (m_pStack->Top() == m_pOptions.get()) m_pOptions->Show(false, true);
    m_pField->Pause();
    LockInput(true);
    if (m_pTutorial) m_pTutorial->ClearQueue();
    int level = m_pGame->GetCurrentLevel();
    ExitLevel(false);
    // Follows ExitLevel, which still stores the old field, and makes EnterLevel treat the level as
    // a new one.
    p->SetHighestLevel(level - 1);
    m_nRestartLevel = level;
    m_pFader->Start(true, 0.5f);
    m_LevelFailed.FadeOut(0.5f);
}

void CGameplayScreen::OnGoalReached() {
    m_LevelFinished.Play();
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->Stop(-1, g_GameplaySettings.scoreMusicFade);
    LockInput(true);
    if (m_pPanel) m_pPanel->DropHeld(false);
}

// The zoom also ends on levels that need no start window; the flag lets only a first visit
// through.
void CGameplayScreen::OnStartZoomDone() {
    if (!m_bStartPending || !m_pStart) return;
    m_pStart->Setup(m_pGame, m_pField.get(), m_pGame->GetThumbnails());
    m_pStack->Push(m_pStart.get());
}

void CGameplayScreen::OnStartClosed() {
    m_bStartPending = false;
    m_pField->Resume();
    m_bMenuEnabled = true;
    m_pPanel->SetMenuEnabled(true);
    // Under the tutorial course the controls stay locked even now, while the menu is free.
    LockInput(IsTutorialCourse());
    TutorialEvent(CLevelStartWindow::kResultClosed);
}

void CGameplayScreen::OnCompleteClosed() {
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->Stop(-1, -1.0f);
    m_AmbientDay.FadeOut(-1.0f);
    m_AmbientNight.FadeOut(-1.0f);
    m_LevelFinished.FadeOut(-1.0f);
    m_pComplete->Show(false, true);
    m_pGame->OnLevelFinished();
}

void CGameplayScreen::OnScreenshot() {
    // The dialog names the file the picture went to, or says it went nowhere.
    const std::string file = m_pGame->TakeScreenshot();
    const char* title = m_pConfirmShot->GetText(file.empty() ? "TitleFailed" : "Title");
    const char* text = m_pConfirmShot->GetText(file.empty() ? "Failed" : "Info");
    m_pConfirmShot->SetTitle("%s", title ? title : "");
    // Both texts go in through "%s", so a percent sign in a title or path is not read as a format.
    // A missing text is replaced by the bare name.
    m_pConfirmShot->SetInfo("%s", FormatWithName(text ? text : "%s", PathForPlayer(file).c_str()).c_str());
    m_pStack->Push(m_pConfirmShot.get());
    m_Screenshot.Play();
}

void CGameplayScreen::OnSpeedUpPressed() { StartSpeedUp(); }

void CGameplayScreen::OnSpeedUpReleased() { StopSpeedUp(); }

void CGameplayScreen::OnMenu() {
    // Update calls this for Escape without looking at the menu button, so the lock has to be
    // checked here.
    if (!m_bMenuEnabled) return;
    m_bCourseBeforeOptions = IsTutorialCourse();
    m_pStack->Push(m_pOptions.get());
    m_bMenuEnabled = false;
    m_pPanel->SetMenuEnabled(false);
}

void CGameplayScreen::OnPanelLeft() {
    // While a hint is shown, leaving the panel neither pauses the field nor locks the input.
    if (!m_pTutorial || !m_pTutorial->IsShown()) {
        if (m_pPanel) m_pPanel->ClearSeedInfo();
        if (m_pField) m_pField->Pause();
        LockInput(true);
    }
    // Under the first level's hints, and under a hint that asks for it, the
    // cursor keeps what it holds.
    if (m_pPanel && !IsTutorialCourse() && !(m_pTutorial && m_pTutorial->FrontKeepFlag())) m_pPanel->DropHeld(false);
    if (m_pTutorial) m_pTutorial->SetEnabled(false);
}

void CGameplayScreen::OnPanelEntered() {
    if (m_pPanel) m_pPanel->skipReset = true;
    if (m_pTutorial) m_pTutorial->SetEnabled(true);
    // With the start window still to come, menu and controls stay locked; OnStartClosed frees
    // them.
    if (m_bStartPending) return;
    m_bMenuEnabled = true;
    m_pPanel->SetMenuEnabled(true);
    LockInput(IsTutorialCourse());
}

// Fills the start window again with its thumbnails if it is on top when the graphics are restored.
// One not yet pushed is set up by OnStartZoomDone anyway.
void CGameplayScreen::OnGfxRestore() {
    if (m_pStart && m_pStack && m_pStack->Top() == m_pStart.get())
        m_pStart->Setup(m_pGame, m_pField.get(), m_pGame->GetThumbnails());
}

void CGameplayScreen::OnBook() {
    // A switch already waiting behind a fade blocks the book, so a second press cannot start
    // another one.
    if (!m_bFree || !m_pBook || m_pStack->GetPending()) return;
    m_pField->Pause();
    m_pStack->ReplaceAfterFade(m_pBook.get(), -1.0f);
}

void CGameplayScreen::OnBookClosed() {
    if (!m_pBook) return;
    int plant = m_pBook->GetSelectedPlant();
    // A negative or unknown plant number leaves the pending seed as it was, so the book can be
    // closed without a choice.
    if (plant >= 0 && g_pDNATable && g_pDNATable->Get(plant)) m_pPanel->SetPendingSeed(plant);
    // The panel comes back behind the fade and its entry hands the seed to
    // the cursor; the field runs again from there.
    m_pStack->ReplaceAfterFade(m_pPanel.get(), -1.0f);
}
