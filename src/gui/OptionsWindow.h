// COptionsWindow: the options dialog of "Window.Options": full screen on or
// off, tutorial hints on or off, music and sound volume. The screen mode and
// the volumes change at once through the engine's states (the volumes live
// in g_Settings, which writes them to "settings.ini" at exit); the tutorial
// choice goes into the current player profile when the dialog closes.
//
// Two forms: the menu form (main menu) with one button that closes it, and
// the in-game form (level screen) with Continue, Quit (result 25) and
// Restart level, which asks first with a confirm dialog (result 29). Every
// closing reports 46. Created and deleted by its owner; it owns its key
// handler and its restart question.
#pragma once

#include "app/LevelCodes.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"

class CWindowStack;
class CConfirmWindow;
class CGame;
class CProfile;
class CProfileList;

class COptionsWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.Options";
    enum EForm { FORM_MENU = 0, FORM_IN_GAME = 1 };
    enum {
        ID_BACKGROUND = 0, ID_CLOSE = 1, ID_TITLE = 4, ID_IMAGE1 = 6, ID_IMAGE2 = 7, ID_BOTTLES = 8,
        ID_FULLSCREEN = 9, ID_TUTORIAL = 10, ID_MUSIC = 11, ID_SOUND = 12, ID_QUIT = 13, ID_RESTART = 14
    };
    enum {
        RESULT_QUIT = LevelCode::kQuit,
        RESULT_RESTART = LevelCode::kRestart,
        RESULT_LEFT = LevelCode::kOptionsLeft
    };

    // form 0: menu, 1: in-game. The current profile comes from the profile
    // list given, else from the game manager's; with neither, the tutorial
    // choice lives only in the dialog.
    COptionsWindow(int form, CWindowStack* stack, CGame* game, CProfileList* profiles = nullptr);
    ~COptionsWindow() override;

    // Fades in and shows the current engine state, profile and settings.
    void OnEnter() override;
    // When the dialog has closed: the tutorial choice into the profile, then 46.
    void OnLeave() override;

    void SetProfiles(CProfileList* profiles) { m_pProfiles = profiles; }
    CConfirmWindow* GetRestartQuestion() const { return m_pRestart; }
    bool GetShowTutorial() const { return m_bShowTutorial; }
    int GetForm() const { return m_nForm; }
    CEventMap<COptionsWindow>& Events() { return m_Events; }

private:
    CProfile* CurrentProfile() const;
    void OnClose();
    void OnFullScreen();
    void OnShowTutorial();
    void OnMusicVolume();
    void OnSoundVolume();
    void OnQuit();
    void OnRestart();
    void OnRestartConfirmed();

    CEventMap<COptionsWindow> m_Events{this};
    CWindowStack* m_pStack;
    CConfirmWindow* m_pRestart = nullptr;
    CGame* m_pGame;
    CProfileList* m_pProfiles;
    bool m_bShowTutorial = true;
    bool m_bClearMarks = true;
    int m_nForm;
    bool m_bCovered = false; // left for the restart question, still open beneath it
};
