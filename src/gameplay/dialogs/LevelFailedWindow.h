// CLevelFailedWindow: the dialog "Window.Failed" shown when a story level is
// lost, telling why: the time ran out (reason 0) or the ideal plant can no
// longer be bred (1). OK or Enter tells the level screen (-1, 29), which
// restarts the level. Made once by the level screen and reused.
#pragma once

#include "app/LevelCodes.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"

class CLevelFailedWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.Failed";
    static constexpr int kResultRestart = LevelCode::kRestart;
    enum { ID_BACKGROUND = 0, ID_OK = 1, ID_TITLE = 4, ID_INFO = 5, ID_BOTTLES = 8 };
    enum { REASON_TIME_OUT = 0, REASON_IDEAL_LOST = 1 };

    CLevelFailedWindow();
    ~CLevelFailedWindow() override;

    // The reason's text ("TimeOut", "IdealLost"; empty for any other reason
    // or a missing text).
    void SetReason(int reason);
    const char* GetReasonText() const;
    void OnOK();

private:
    CEventMap<CLevelFailedWindow> m_Events{this};
};
