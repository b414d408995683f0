// CLevelStartWindow: the dialog "Window.StartLevel" that opens when a story
// level begins: the zone and its keeper, the level number and the time limit
// in days, over the zone's picture. Enter, or a click once it has settled,
// closes it and tells the level screen (-1, 32), which starts play. Made once
// by the level screen; Setup refills it for every level.
#pragma once

#include "gui/Dialog.h"
#include "gui/EventMap.h"

class CGame;
class CField;

class CLevelStartWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.StartLevel";
    static constexpr int kResultClosed = 32;
    enum { ID_BACKGROUND = 0, ID_LEVEL_NUMBER = 9, ID_ZONE_NAME = 10, ID_CHAR_NAME = 11, ID_TIME = 14, ID_TIME_VAL = 15,
           ID_CHAR_SPR = 17 };

    CLevelStartWindow();

    void Setup(CGame* game, const CField* field);
    void Close();
    void OnUpdate(float dt) override;

    int GetDays() const { return m_nDays; }
    int GetLevel() const { return m_nLevel; }
    int GetClosedReports() const { return m_nClosed; }

private:
    void SetText(int id, const char* text);

    CEventMap<CLevelStartWindow> m_Events{this};
    int m_nDays = 0, m_nLevel = 0, m_nClosed = 0;
};
