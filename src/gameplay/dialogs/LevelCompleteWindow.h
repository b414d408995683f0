// CLevelCompleteWindow: the dialog "Window.Complete" shown when a story level
// is won. It counts the level's results up line by line (plants grown,
// plants discovered, remaining hours, and on a zone's magic level the magic
// bonus) into the running score, each line after a pause and its label's
// fade-in, with a tick a step; a click fills in everything at once. OK or
// Enter tells the level screen (-1, 33). Made once by the level screen and
// reused for every won level.
#pragma once

#include "app/LevelCodes.h"
#include "gameplay/field/LevelScore.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"

class CSound;
class CGuiPicture;

// Section "Window.Complete": the count-up's timing (read once after loading).
struct CLevelCompleteSettings {
    float tickMax = 0.05f, delay = 1.0f, delayStart = 2.0f, delayMagic = 1.0f, magicMax = 1.0f, magicScaleMax = 1.0f,
          titleShowMax = 1.0f;
    // Every time is held above a small minimum, so no line waits forever.
    void Read();
};

class CLevelCompleteWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.Complete";
    static constexpr int kResultClosed = LevelCode::kCompleteClosed;
    enum {
        ID_BACKGROUND = 0, ID_OK = 1, ID_TITLE = 4, ID_ENERGY = 10, ID_ENERGY_VAL = 11, ID_ENERGY_PAR = 12,
        ID_GROWN = 13, ID_GROWN_VAL = 14, ID_GROWN_PAR = 15, ID_DISCOVERED = 16, ID_DISCOVERED_VAL = 17,
        ID_DISCOVERED_PAR = 18, ID_TIME = 19, ID_TIME_VAL = 20, ID_TIME_PAR = 21, ID_SCORE = 22, ID_SCORE_VAL = 23,
        ID_LINE = 24, ID_MAGIC = 25, ID_MAGIC_TEXT = 26, ID_MAGIC_PAR = 27
    };
    enum { STATE_GROWN = 0, STATE_DISCOVERED, STATE_TIME, STATE_MAGIC, STATE_DONE };

    explicit CLevelCompleteWindow(const CLevelCompleteSettings* settings = nullptr);
    ~CLevelCompleteWindow() override;

    void SetResults(const CLevelScore& record);
    void OnOK();
    // A click during the count-up: every line is filled in at once.
    void Skip();

    void OnUpdate(float dt) override;

    int GetState() const { return m_nState; }
    float GetTickTimer() const { return m_fTick; }
    // The running score as shown.
    int GetShownScore() const { return m_Counted[CLevelScore::SCORE_BEFORE]; }
    const CLevelScore& GetTarget() const { return m_Target; }
    const CLevelScore& GetCounted() const { return m_Counted; }
    int GetClosedReports() const { return m_nClosedReports; }

private:
    // ---- The steps of OnUpdate, in their order; a step that returns true
    // ends the frame's counting.
    void AnimateMagic(float dt);
    bool FillInOnClick(); // a click fills everything in: true when that ended the counting
    bool WaitBeforeLine(float dt);
    bool FadeInLabel(float dt);
    bool WaitForTick(float dt);
    void CountStep();
    void ShowRunningScore();

    void Advance();
    void Finish();
    void ShowValue(int line);
    void SetText(int id, const char* text);
    void SetLabelAlpha(int id, float a, bool show);
    void FireParticles(int id);
    void ApplyMagicColor();

    CEventMap<CLevelCompleteWindow> m_Events{this};
    CLevelCompleteSettings m_Set;
    CLevelScore m_Target, m_Counted;
    CSound* m_pTick;
    CSound* m_pMagicSound;
    char m_szTitle[64] = {};
    int m_nState = STATE_DONE;
    float m_fTick = -1, m_fMagic = 0, m_fLabel = 0, m_fDelay = 0;
    float m_fMagicColor[4] = {1, 1, 1, 0};
    int m_nClosedReports = 0;
};
