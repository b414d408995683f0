// CTimeControl: the day panel of the control panel: a sun-and-moon dial
// turning with the hour of day, seven day lamps showing the days of the time
// limit that remain, and the speed-up button, which it reports to its owner
// (the control panel) as (id, 0) pressed and (id, 1) released. Its section is
// the control panel's, "Gameplay.ControlPanel". CDayIndicator is one lamp's
// lit part, rising from the bottom as its day fills. Owned by the panel.
#pragma once

#include "gui/EventMap.h"
#include "gui/GuiPicture.h"
#include "gui/Window.h"

class CGuiButton;

class CDayIndicator : public CGuiPicture {
public:
    CDayIndicator(int id, const hgeSprite* sprite) : CGuiPicture(id, sprite) {}
    void Render() override;
    void Reset() override { progress = 0; }
    float progress = 0;
};

class CTimeControl : public CWindow {
public:
    static constexpr const char* kSection = "Gameplay.ControlPanel";
    enum { ID_BUTTON = 1, ID_BACK = 2, ID_DIAL = 3, ID_TOP = 4, ID_LAMP_BASE = 5, ID_LIT_BASE = 105,
           ID_PLUS_DAY_PAR = 13, ID_TIME_CONTROL_PAR = 14 };

    explicit CTimeControl(int id);

    bool Update(float dt) override;
    void SetHour(float hour);
    void SetRemaining(float hours);
    void FirePlusDay();
    void FireTimeControl();
    bool IsSpeedUpPressed() const;
    void SetSpeedUpPressed(bool pressed);
    CGuiButton* GetSpeedUpButton() const;
    float GetLampProgress(int k) const;
    float GetDialRotation() const;

private:
    void OnPressed();
    void OnReleased();

    CEventMap<CTimeControl> m_Events{this};
    int m_nId;
    float m_fHour = 0, m_fRemaining = 0;
};
