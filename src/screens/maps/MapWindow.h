// CMapWindow: the map of the garden world ("Window.Map") shared by the story
// map and the free-gardening map. It shows the background, one picture per
// zone fading in with the player's progress, each reached zone's character
// and sign, one CMapLevelButton per open level at the map layout's places,
// drifting clouds and the border pictures. In story mode it adds Play, Back
// and Start New Game, the fly-in of a newly reached level and the
// celebration of a finished zone; in free gardening a big Back and the
// animated title. It reports to its owner (the map screen) with id -1:
// Start New Game, a level chosen, shown, Play, Back or Escape (MapCode,
// ScreenCodes.h).
// Made and deleted by its map screen.
#pragma once

#include <memory>

#include "app/Game.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"
#include "screens/ScreenCodes.h"

struct CMapLayout;
struct CGameTuning;
class CSound;
class CGuiPicture;
class CMapLevelButton;
class hgeSprite;

class CMapWindow : public CDialog {
public:
    static constexpr const char* kSection = "Window.Map";
    enum Mode { MODE_STORY = 0, MODE_FREE = 1 };
    enum {
        ID_BACKGROUND = 0, ID_PLAY = 1, ID_BACK = 3, ID_NEW_GAME = 9, ID_BORDER_TOP = 10, ID_BORDER_LEFT = 11,
        ID_BORDER_RIGHT = 12, ID_BORDER_BOTTOM = 13, ID_TITLE = 14, ID_FREE_TITLE = 15, ID_CLOUDS = 16,
        ID_LEVEL_BASE = 17, ID_ZONE_BASE = 87, ID_CHARACTER_BASE = 94, ID_SIGN_BASE = 101
    };
    enum {
        RESULT_NEW_GAME = MapCode::kNewGame,
        RESULT_LEVEL = MapCode::kLevelChosen,
        RESULT_SHOWN = MapCode::kMapShown,
        RESULT_PLAY = MapCode::kPlay,
        RESULT_BACK = MapCode::kBack
    };

    // The layout's counts are held to 0..70 levels and 0..7 zones.
    CMapWindow(int mode, const CMapLayout* layout, const CGameTuning* tuning);
    ~CMapWindow() override;

    // current := level held to 1..level count, then Refresh.
    void SetCurrentLevel(int level, bool finished);
    int GetCurrentLevel() const { return m_nCurrent; }
    int GetSelectedLevel() const { return m_nSelected; }
    void MarkLevelFinished(int level);
    void MarkLast();
    void StartFlyIn();
    void StartZoneCelebration(int zone);
    void RestartTitle();
    float GetZoneProgress(int zone) const;
    bool IsZoneReached(int zone) const;
    int GetLevelCount() const { return m_nLevels; }
    int GetZoneCount() const { return m_nZones; }
    // The level of a control id, -1 outside 1..level count.
    int LevelOfId(int id) const;
    CMapLevelButton* GetLevelButton(int level) const;
    float GetCelebrationTimer() const { return m_fCelebrationTimer; }
    bool IsCelebrating() const { return m_pCelebrated != nullptr; }

    void OnEnter() override;
    void OnUpdate(float dt) override;
    void OnRenderFront() override;

    // The event map's fallback: a level button's press.
    void OnUnhandledEvent(int id, int code);

private:
    void Refresh();
    void OnPlay();
    void OnBack();
    void OnNewGame();
    CGuiPicture* Picture(int id) const;

    CEventMap<CMapWindow> m_Events{this};
    int m_nMode;
    const CMapLayout* m_pLayout;
    int m_nLevels = 0, m_nZones = 0;
    int m_nCurrent = 1;
    bool m_bFinished = false;
    int m_nSelected = 1;
    std::unique_ptr<CSound> m_pZoneFinished;
    std::unique_ptr<CSound> m_pLevelFinished;
    std::unique_ptr<CSound> m_pButtonOver;
    DWORD m_dwZoneColor;
    hgeSprite* m_pSprFinished;
    hgeSprite* m_pSprFinishedGlow;
    hgeSprite* m_pSprLast;
    hgeSprite* m_pSprLastGlow;
    hgeSprite* m_pSprLastShadow;
    CGuiPicture* m_pCelebrated = nullptr;
    float m_fCelebrationTimer = 0;
    float m_fSignDx, m_fSignDy;
    CGameTuning m_Tuning;
};
