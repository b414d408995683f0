/*
 * Builds the options dialog and carries its choices to the engine, the settings and the profile.
 * The constructor makes the controls and binds their events to handlers through m_Events. Screen
 * mode and volumes take effect inside their handlers, while the tutorial choice waits in
 * m_bShowTutorial until OnLeave finds the dialog closed. The restart question goes on the same
 * window stack, so OnLeave and OnEnter also run around it, and m_bCovered tells that case from a
 * real closing and opening.
 */
#include "gui/OptionsWindow.h"

#include <cstring>

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/ConfirmWindow.h"
#include "gui/ControlFactory.h"
#include "gui/GuiCheckBox.h"
#include "gui/GuiPicture.h"
#include "gui/GuiSlider.h"
#include "gui/GuiText.h"
#include "gui/WindowStack.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"

namespace {

// Slider and volume run in opposite directions: slider value 30 gives volume 70, and OnEnter turns
// 70 back into 30. Fractions are cut, so 30.5 gives 69.
int VolumeOf(float sliderValue) {
    int v = int(100.0f - sliderValue);
    return v < 0 ? 0 : (v > 100 ? 100 : v);
}
} // namespace

COptionsWindow::COptionsWindow(int form, CWindowStack* stack, CGame* game, CProfileList* profiles)
    : m_pStack(stack), m_pGame(game), m_pProfiles(profiles),
      m_nForm(form) {
    SetSectionName(kSection);
    m_bClearMarks = true;
    const char* sec = kSection;

    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Medium", Creator(CT_PICTURE));
    {
        // The inner braces end both listener scopes before the pictures and the title are created.
        CCreatorListenerScope boxes(Creator(CT_CHECK_BOX), &m_Events);
        CCreatorListenerScope sliders(Creator(CT_SLIDER), &m_Events);
        if (CControlCreator* c = Creator(CT_CHECK_BOX)) {
            AddCtrl(sec, "CheckBox.FullScreen", c->Create(ID_FULLSCREEN, "Checkbox"));
            AddCtrl(sec, "CheckBox.ShowTutor", c->Create(ID_TUTORIAL, "Checkbox"));
        }
        if (CControlCreator* c = Creator(CT_SLIDER)) {
            for (auto [id, key] : {std::pair{int(ID_MUSIC), "Slider.MusicVol"}, std::pair{int(ID_SOUND), "Slider.SoundVol"}}) {
                hgeGUIObject* ctrl = c->Create(id, "Window.Slider.Options");
                if (auto* s = dynamic_cast<CGuiSlider*>(ctrl)) {
                    s->SetVertical(true);
                    // VolumeOf and OnEnter both compute 100 minus a value, so the range has to
                    // stay 0 to 100.
                    s->SetRange(0, 100);
                }
                AddCtrl(sec, key, ctrl);
            }
        }
    }
    CreateAndAddCtrl(ID_IMAGE1, sec, "Image.Options.1", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_IMAGE2, sec, "Image.Options.2", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_BOTTLES, sec, "Image.Bottles", Creator(CT_PICTURE));
    CreateAndAddCtrl(ID_TITLE, sec, "Window.Text.Title", Creator(CT_TEXT));

    // Both forms give their closing button ID_CLOSE, so this one binding serves the menu's OK and
    // the in-game Continue.
    m_Events.Bind(ID_CLOSE, GUI_EVENT_PRESS, &COptionsWindow::OnClose);
    m_Events.Bind(ID_FULLSCREEN, GUI_EVENT_PRESS, &COptionsWindow::OnFullScreen);
    m_Events.Bind(ID_TUTORIAL, GUI_EVENT_PRESS, &COptionsWindow::OnShowTutorial);
    m_Events.Bind(ID_MUSIC, GUI_EVENT_RELEASE, &COptionsWindow::OnMusicVolume);
    m_Events.Bind(ID_SOUND, GUI_EVENT_RELEASE, &COptionsWindow::OnSoundVolume);
    BindKey(HGEK_ESCAPE, &COptionsWindow::OnClose);
    BindKey(HGEK_ENTER, &COptionsWindow::OnClose);

    const char* titleKey;
    {
        CCreatorListenerScope buttons(Creator(CT_BUTTON), &m_Events);
        CControlCreator* b = Creator(CT_BUTTON);
        if (form == FORM_MENU) {
            if (b) AddCtrl(sec, "Button.OK", b->Create(ID_CLOSE, "Button.Done"));
            titleKey = "MainMenuTitle";
        } else {
            if (b) {
                CreateAndAddCtrl(ID_CLOSE, sec, "Button.Continue", b);
                CreateAndAddCtrl(ID_QUIT, sec, "Button.Quit", b);
                CreateAndAddCtrl(ID_RESTART, sec, "Button.RestartLevel", b);
            }
            titleKey = "InGameTitle";
        }
    }
    if (auto* title = GetCtrl<CGuiText>(ID_TITLE)) {
        const char* text = GetText(titleKey);
        // The text passes through "%s" so that a percent sign in it is not read as a format.
        title->SetText("%s", text ? text : "");
    }
    CenterText(ID_TITLE);

    // In the menu form m_pRestart stays null, which OnRestart checks for and the destructor's
    // delete accepts.
    if (form != FORM_MENU) {
        m_Events.Bind(ID_QUIT, GUI_EVENT_PRESS, &COptionsWindow::OnQuit);
        m_Events.Bind(ID_RESTART, GUI_EVENT_PRESS, &COptionsWindow::OnRestart);
        // The question reports through the same event map under GUI_WINDOW_ID, so its Yes arrives
        // here as RESULT_RESTART. Its cancel result, -1, has no handler bound.
        m_Events.Bind(GUI_WINDOW_ID, RESULT_RESTART, &COptionsWindow::OnRestartConfirmed);
        m_pRestart = new CConfirmWindow("Window.Confirm.RestartLevel");
        m_pRestart->SetOwnerListener(&m_Events);
        m_pRestart->nOkResult = RESULT_RESTART;
        m_pRestart->nCancelResult = -1;
        m_pRestart->AddButton(CConfirmWindow::ID_YES, "Button.Yes", "Button.OK");
        m_pRestart->AddButton(CConfirmWindow::ID_NO, "Button.No", "Button.Cancel");
        const char* t = m_pRestart->GetText("Title");
        const char* i = m_pRestart->GetText("Info");
        if (t) m_pRestart->SetTitle("%s", t);
        if (i) m_pRestart->SetInfo("%s", i);
        m_pRestart->CreateAndAddCtrl(ID_IMAGE1, m_pRestart->GetSectionName(), "Image.Bottles", Creator(CT_PICTURE));
    }

    // Comes after the controls are added, and carries them along to the section's x and y.
    SetPosFromIni(kSection);
}

COptionsWindow::~COptionsWindow() {
    // OnRestart only lends the question to the stack; the dialog that made it deletes it.
    delete m_pRestart;
}

// The list given to the dialog wins over the game's. Null means no current profile, and callers
// then leave the tutorial choice in the dialog.
CProfile* COptionsWindow::CurrentProfile() const {
    CProfileList* list = m_pProfiles ? m_pProfiles : (m_pGame ? m_pGame->GetProfileList() : nullptr);
    return list ? list->GetCurrent() : nullptr;
}

void COptionsWindow::OnEnter() {
    Show(true, true);
    if (auto* box = GetCtrl<CGuiCheckBox>(ID_FULLSCREEN))
        box->bChecked = hge ? !hge->System_GetStateBool(HGE_WINDOWED) : false;
    // Back from the restart question the choice made before it still stands.
    if (!m_bCovered) {
        if (CProfile* p = CurrentProfile()) m_bShowTutorial = p->Progress().showTutorial != 0;
    }
    m_bCovered = false;
    if (auto* box = GetCtrl<CGuiCheckBox>(ID_TUTORIAL)) box->bChecked = m_bShowTutorial;
    // Read again at each entry, so the heads match volumes that were changed elsewhere.
    if (auto* s = GetCtrl<CGuiSlider>(ID_MUSIC)) s->SetValue(100.0f - float(g_Settings.MusicVol));
    if (auto* s = GetCtrl<CGuiSlider>(ID_SOUND)) s->SetValue(100.0f - float(g_Settings.SoundVol));
}

void COptionsWindow::OnLeave() {
    // Pushing the restart question leaves this dialog too, but it stays open
    // under the question: only a real closing stores the choice and reports.
    if (!IsClosed()) {
        m_bCovered = true;
        return;
    }
    // Closed, perhaps under the question (CloseAll): the next opening starts afresh.
    m_bCovered = false;
    if (CProfile* p = CurrentProfile()) {
        // This has to be a copy taken before SetShowTutorial, which changes the progress that the
        // comparison below reads again.
        const CPlayerProgress before = p->Progress();
        p->SetShowTutorial(m_bShowTutorial, m_bClearMarks);
        // From the main menu nothing else saves the player's game before the
        // program ends: a changed choice is written now (a level saves its
        // own way out).
        const bool changed = memcmp(&before, &p->Progress(), sizeof before) != 0;
        if (changed && m_nForm == FORM_MENU && m_pGame) m_pGame->Save(false);
    }
    // Reported last, so an owner that reacts to it finds the choice already stored.
    Report(RESULT_LEFT);
}

// Only starts the fade; storing the choice and reporting wait for OnLeave.
void COptionsWindow::OnClose() { Show(false, true); }

void COptionsWindow::OnFullScreen() {
    auto* box = GetCtrl<CGuiCheckBox>(ID_FULLSCREEN);
    if (box && hge) hge->System_SetStateBool(HGE_WINDOWED, !box->bChecked);
}

void COptionsWindow::OnShowTutorial() {
    // Kept in the member only, because the box is set again from it when the dialog returns from
    // the restart question.
    if (auto* box = GetCtrl<CGuiCheckBox>(ID_TUTORIAL)) m_bShowTutorial = box->bChecked;
}

void COptionsWindow::OnMusicVolume() {
    auto* s = GetCtrl<CGuiSlider>(ID_MUSIC);
    if (!s) return;
    g_Settings.MusicVol = VolumeOf(s->GetValue());
    if (hge) hge->System_SetStateInt(HGE_STREAMVOLUME, g_Settings.MusicVol);
}

void COptionsWindow::OnSoundVolume() {
    auto* s = GetCtrl<CGuiSlider>(ID_SOUND);
    if (!s) return;
    g_Settings.SoundVol = VolumeOf(s->GetValue());
    if (hge) hge->System_SetStateInt(HGE_FXVOLUME, g_Settings.SoundVol);
}

void COptionsWindow::OnQuit() {
    // Goes inactive before the owner hears of it. Show is not called here, so closing the dialog
    // is left to whoever receives RESULT_QUIT.
    SetActive(false);
    Report(RESULT_QUIT);
}

void COptionsWindow::OnRestart() {
    if (m_pStack && m_pRestart) m_pStack->Push(m_pRestart);
}

void COptionsWindow::OnRestartConfirmed() { Report(RESULT_RESTART); }
