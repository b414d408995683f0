// CGameplayScreen: the screen on which a level is played, in the story and
// in free gardening. It owns the field, the control panel, the view mode
// panel, the level's dialogs (start, complete, failed), the in-game options
// and the screenshot question, and its window stack; it enters and leaves
// levels, turns the field's and the windows' reports into game flow, runs the
// time speed-up, keeps the score and the ambient day and night sounds, and
// saves the player's game whenever it is left. One of the game manager's
// screens.
//
// The tutorial's hooks all go through TutorialEvent, the one place the
// tutorial is told what happened in the level.
#pragma once

#include <memory>

#include "app/GameConstants.h"
#include "app/Screen.h"
#include "app/Sound.h"
#include "gameplay/dialogs/LevelCompleteWindow.h"
#include "gameplay/field/LevelScore.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/tutorial/TutorialHost.h"
#include "gui/EventMap.h"

class CField;
class CWindowStack;
class CFader;
class CLevelFailedWindow;
class CLevelStartWindow;
class CViewModePanel;
class CConfirmWindow;
class COptionsWindow;
class CEncyclWindow;
class CTutorial;
class CTutorialCourse;
struct CFieldSetup;

class CGameplayScreen : public CScreen, public ITutorialHost {
public:
    explicit CGameplayScreen(CGame* game);
    ~CGameplayScreen() override;

    // The settings of the level screen, its panel and its dialogs, read once
    // by the game manager's tuning step.
    static void LoadSettings();
    static CGameplaySettings& Settings();
    static const CToolSettings& ToolSettings();

    void Enter() override;
    void Leave() override;
    bool Update(float dt) override;
    void Render() override;
    void RenderSnapshot() override;
    void Load() override;
    void Unload() override;
    void OnEnter() override;
    void OnLeave() override;
    // The start window's plant pictures are made again with the device.
    void OnGfxRestore() override;

    // A feature opened: its notice comes at the next start of play.
    void NotifyEncyclopediaUnlocked();
    void NotifyFreeGardenUnlocked();
    void NotifyTreeDesignerUnlocked();
    void NotifyBonusUnlocked();

    CField* GetField() const { return m_pField.get(); }
    CControlPanel* GetPanel() const { return m_pPanel.get(); }
    CWindowStack* GetStack() const { return m_pStack.get(); }
    CLevelCompleteWindow* GetCompleteWindow() const { return m_pComplete.get(); }
    CLevelFailedWindow* GetFailedWindow() const { return m_pFailed.get(); }
    CLevelStartWindow* GetStartWindow() const { return m_pStart.get(); }
    CViewModePanel* GetViewPanel() const { return m_pView.get(); }
    // Free gardening's seed picker (null on story levels).
    CEncyclWindow* GetBook() const { return m_pBook.get(); }
    const CLevelScore& GetLastScore() const { return m_LastScore; }
    bool IsViewMode() const { return m_bViewMode; }
    bool IsStartPending() const { return m_bStartPending; }
    bool IsSpeedingUp() const { return m_bSpeedingUp; }
    CTutorial* GetTutorial() const { return m_pTutorial.get(); }
    CTutorialCourse* GetTutorialCourse() const { return m_pCourse.get(); }
    // The first level's course of hints runs: the field's input stays locked
    // but for what the hints point at, and no hazards come.
    bool IsTutorialCourse() const;

    // ---- The level as the tutorial sees it (tutorial/GameplayTutorial.cpp).
    CWindow* GetTutorialPanel() override;
    hgeGUIObject* FindTutorialControl(int id) override;
    bool GetTutorialHoleRect(int hole, hgeRect* rect) override;
    bool GetTutorialHoleFoot(int hole, float* x, float* y) override;
    void SetTutorialHole(int hole, bool on) override;
    int TutorialHoleAt(float x, float y) override;
    bool CursorHoldsSomething() override;
    CTutorialHand GetHand() override;
    void ShowToolCursor() override;
    void DropHeld() override;
    void EnablePanelControls(bool on) override;
    int FindEmptyHole() override;
    int FindThirstyHole() override;
    bool IsHoleEmpty(int hole) override;
    bool HoleLives(int hole) override;
    bool IsHoleThirsty(int hole) override;
    int HolePlant(int hole) override;
    int FindUnplantedSeedSlot() override;
    bool HasEmptyHole() override;
    int FindLowestValueHole() override;
    void ScheduleThirst(int hole, float seconds) override;

    void OnUnhandledEvent(int id, int code);

private:
    void EnterLevel(int level);
    void ExitLevel(bool complete);
    bool BuildSetup(CFieldSetup& setup);
    void LockInput(bool locked);
    void StartSpeedUp();
    // The player lets go (or the day has passed): the speed factor falls back.
    void StopSpeedUp();
    // The factor is back at its minimum: the clock runs again, the hazards go
    // on, the tutorial comes back and the button is free.
    void FinishSpeedUp();
    // A level entered or restored starts without a speed-up, whatever stage
    // the last one had reached (a restart chosen while the days ran fast).
    void CancelSpeedUp();
    void UpdateSpeedUp(float dt);
    // The one place the tutorial hears of the level's events (code as the
    // field and the panel report it).
    void TutorialEvent(int code);
    void MakeTutorial();
    // The player's feature locks re-evaluated; each that opened is noticed.
    void UpdateFeatureLocks();
    void OnTutorialShowing();
    void OnTutorialClosed();
    void OnTutorialAcknowledged();
    void OnOptionsLeft();

    void OnPollinated();
    void OnDayNight();
    void OnMagicPlant();
    void OnBackToMap();
    void OnQuitToMenu();
    void OnComplete();
    void OnFailed();
    void OnRestart();
    void OnGoalReached();
    void OnStartZoomDone();
    void OnStartClosed();
    void OnCompleteClosed();
    void OnScreenshot();
    void OnSpeedUpPressed();
    void OnSpeedUpReleased();
    void OnMenu();
    void OnPanelLeft();
    void OnPanelEntered();
    void OnBook();
    void OnBookClosed();

    CEventMap<CGameplayScreen> m_Events{this};
    std::unique_ptr<CField> m_pField;
    std::unique_ptr<CControlPanel> m_pPanel;
    std::unique_ptr<CWindowStack> m_pStack;
    std::unique_ptr<CLevelCompleteWindow> m_pComplete;
    std::unique_ptr<CLevelFailedWindow> m_pFailed;
    std::unique_ptr<CLevelStartWindow> m_pStart;
    std::unique_ptr<CViewModePanel> m_pView;
    std::unique_ptr<CConfirmWindow> m_pConfirmShot;
    std::unique_ptr<COptionsWindow> m_pOptions;
    std::unique_ptr<CFader> m_pFader;
    std::unique_ptr<CEncyclWindow> m_pBook;
    std::unique_ptr<CTutorial> m_pTutorial;
    std::unique_ptr<CTutorialCourse> m_pCourse;
    bool m_bFree = false;
    bool m_bStartPending = false;
    bool m_bSpeedUpLimited = true;
    bool m_bSpeedingUp = false;
    bool m_bViewMode = false;
    bool m_bInputLocked = false;
    bool m_bMenuEnabled = true;
    float m_fSpeedUpStartHour = 0;
    int m_nRestartLevel = 0;
    int m_nResourceGroup = RES_GROUP_LEVEL; // the zone's art, freed with the level's own
    bool m_bUnlocked[4] = {}; // encyclopedia, free gardening, tree designer, bonuses
    bool m_bCourseBeforeOptions = false; // the first level's course ran when the options opened
    CLevelScore m_LastScore;
    CSound m_LevelFinished, m_LevelFailed, m_Screenshot, m_RewindStart, m_RewindStop, m_ModeUnlock, m_AmbientDay,
        m_AmbientNight;
};
