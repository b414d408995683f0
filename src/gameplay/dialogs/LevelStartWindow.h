// CLevelStartWindow: the dialog "Window.StartLevel" that opens when a story
// level begins: the zone and its keeper, the level number and the time limit
// in days, and the line of the zone's target plants so far as a row of small
// plant icons joined by arrows, with a large growing view of the plant under
// the mouse (by default the target of the level now starting) over a turning
// spiral. While no plant is shown three texts slide in. Enter closes it and
// tells the level screen (-1, 32), which starts play. Made once by the level
// screen; Setup refills it for every level.
//
// CLevelStartPlantIcon: one small icon of the row, with its back, the plant's
// thumbnail and a highlight that pulses on the icon of the level now starting
// and lights under the mouse elsewhere.
#pragma once

#include <vector>

#include "app/LevelCodes.h"
#include "app/Sound.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/GuiControl.h"
#include "gui/GuiTween.h"

class CGame;
class CField;
class CPlantThumbnails;
class CGuiPlantView;
class CGuiPicture;
class CGuiPresetParticles;
class hgeSprite;

class CLevelStartPlantIcon : public CGuiControl {
public:
    // last: the tenth icon, with the sprites of the zone's last level.
    CLevelStartPlantIcon(int id, bool last);

    void Update(float dt) override;
    void Render() override;
    // Pressed and over cleared, highlight and pulse time back to 0.
    void OnReset() override;

    void SetThumbnail(hgeSprite* thumbnail) { m_pThumbnail = thumbnail; }
    hgeSprite* GetThumbnail() const { return m_pThumbnail; }
    float GetHighlight() const { return m_fHighlight; }

    bool pulsing = false;
    float offsetX = 0, offsetY = 0;
    float pulseLow = 0.5f, pulseHigh = 1.0f, pulsePeriod = 1.0f;

private:
    float m_fHighlight = 0, m_fPulseTime = 0;
    hgeSprite* m_pEmpty = nullptr;
    hgeSprite* m_pBack = nullptr;
    hgeSprite* m_pThumbnail = nullptr;
    hgeSprite* m_pHighlightSprite = nullptr;
};

// The decorative texts' move: an ease-out from 0 to 1.
class CLevelStartTextTween : public CGuiTween {
public:
    using CGuiTween::CGuiTween;
    float Ease(float p) const override { return 2 * p * (1.5f - p); }
};

class CLevelStartWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.StartLevel";
    static constexpr int kResultClosed = LevelCode::kStartClosed;
    static constexpr int kIcons = 10;
    enum { ID_BACKGROUND = 0, ID_LEVEL_NUMBER = 9, ID_ZONE_NAME = 10, ID_CHAR_NAME = 11, ID_TIME = 14, ID_TIME_VAL = 15,
           ID_CHAR_SPR = 17, ID_BIG_PLANT = 18, ID_BIG_PLANT_BACK = 19, ID_SPIRAL = 20, ID_PARTICLES = 21,
           ID_ARROW_BASE = 33, ID_TEXT_BASE = 44, ID_TWEEN_BASE = 47, ID_ICON_BASE = 1022 };

    CLevelStartWindow();

    // Gathers what the level now starting shows and lays it out; the
    // thumbnails are the game's cache (none: the row shows no pictures).
    void Setup(CGame* game, const CField* field, CPlantThumbnails* thumbnails);
    void Close();
    void OnEnter() override;
    void OnShown() override;
    void OnUpdate(float dt) override;

    // The large view shows the plant of this index (negative: hidden, and the
    // texts slide in); restart starts its growth over.
    void SelectPlant(int plant, bool restart);

    int GetDays() const { return m_nDays; }
    int GetLevel() const { return m_nLevel; }
    int GetClosedReports() const { return m_nClosed; }
    const std::vector<int>& GetPlantLine() const { return m_Line; }
    int GetShown() const { return m_nShown; }
    int GetShownPlant() const { return m_nShown >= 0 && m_nShown < int(m_Line.size()) ? m_Line[size_t(m_nShown)] : -1; }
    CLevelStartPlantIcon* GetIcon(int i) const { return GetCtrl<CLevelStartPlantIcon>(ID_ICON_BASE + i); }
    CGuiPlantView* GetBigPlant() const;

private:
    void SetText(int id, const char* text);

    CEventMap<CLevelStartWindow> m_Events{this};
    std::vector<int> m_Line;
    int m_nShown = -1;
    float m_fFade = 0;
    float m_fSpiralSpeed = 0, m_fSpiralAngle = 0;
    int m_nDays = 0, m_nLevel = 0, m_nClosed = 0;
    hgeSprite* m_pPreviewBack = nullptr;
    hgeSprite* m_pPreviewBackLast = nullptr;
    CSound m_HoverSound;
    CLevelStartTextTween* m_pTweens[3] = {};
};
