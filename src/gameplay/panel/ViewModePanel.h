// CViewModePanel: what the level screen shows over a passed story level
// revisited in view mode: only a back-to-map button (id 1, sends (-1, 24))
// and a screenshot button (id 2, sends (-1, 34)), placed by keys of
// "Gameplay.ControlPanel". After five seconds without input it fades out and
// hides the mouse cursor; any mouse movement, mouse button or key other than
// Escape brings both back. It fades with an alpha of its own and never
// closes itself, so it stays on the level screen's stack for as long as the
// level is looked at. Made once by the level screen.
#pragma once

#include "app/LevelCodes.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"

class CViewModePanel : public CDialog {
public:
    static constexpr const char* kPlaceSection = "Gameplay.ControlPanel";
    static constexpr float kIdleTime = 5.0f;
    enum { ID_BACK_TO_MAP = 1, ID_SCREENSHOT = 2 };
    enum { RESULT_BACK_TO_MAP = LevelCode::kBackToMap, RESULT_SCREENSHOT = LevelCode::kScreenshot };

    CViewModePanel();

    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate(float dt) override;
    bool Update(float dt) override;
    void Render() override;

    // One frame's input: the mouse position and whether a key other than
    // Escape or a mouse button went down.
    void Feed(float dt, float mx, float my, bool keyOrButton);

    float GetIdleTime() const { return m_fIdle; }
    float GetPanelAlpha() const { return m_fPanelAlpha; }
    bool IsHidden() const { return m_bHiding; }

private:
    void OnBackToMap();
    void OnScreenshot();
    void ApplyPanelColor();

    CEventMap<CViewModePanel> m_Events{this};
    float m_fIdle = 0;
    float m_fLastX = 0, m_fLastY = 0;
    float m_fPanelAlpha = 1;
    bool m_bHiding = false;
};
