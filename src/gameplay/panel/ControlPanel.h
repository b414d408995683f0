// CControlPanel: the in-level window through which the player works on the
// field: the tool bar, the seed bar of ten slots, the trash can, the menu
// button (story) or the screenshot and back-to-map buttons (free
// gardening), the time control and one ripe-seed marker over each hole. It
// owns the tool cursor and turns the frame's clicks over the field into the
// field's actions (watering, spraying, sheltering, taking and giving pollen,
// cutting, planting, trashing), which hold their rules; the panel adds the
// look and sound of the tools, and tells the level screen what happened as
// (-1, code). The
// level screen makes one panel, feeds it the frame's input (PollInput)
// before its window stack updates, and keeps it on the stack while a level
// is played; window section "Gameplay.ControlPanel".
#pragma once

#include <memory>
#include <vector>

#include "app/LevelCodes.h"
#include "app/Sound.h"
#include "gui/EventMap.h"
#include "gui/Window.h"
#include "records/SlotList.h"

class CField;
class CToolCursor;
class CToolButton;
class CTrashCan;
class CSeedSlot;
class CRipeSeedMarker;
class CTimeControl;
class CMagicNameEffect;
class CGuiButton;
class CDNATable;
class CBonusManager;
class CSeedInfoPanel;
class CCrossResult;

// Section "Gameplay.Tools" (read once after loading).
struct CToolSettings {
    float cursorHitSize = 5.0f;
    float waterIconAngle = 0, killIconAngle = 0, killInsectIconAngle = 0; // radians
    float flowerPsRadius = 0, waterPsRadius = 0, waterPsDx = 0, waterPsDy = 0;
    void Read();
};

class CControlPanel : public CWindow {
public:
    static constexpr const char* kSection = "Gameplay.ControlPanel";
    static constexpr int kSeedSlots = CInventoryBackup::kBarSlots; // the seed bar's slots
    enum {
        ID_SCREENSHOT = 1,
        ID_BACK_TO_MAP = 2,
        ID_SPEED_UP = 3,
        ID_MENU = 4,
        ID_TRASH = 5,
        ID_SEEDS_BACK = 6,
        ID_SLOT_BASE = 7,
        ID_MARKER_BASE = 17,
        ID_TOOLS_BACK = 30,
        ID_TOOL_BASE = 31,
        // The tutorial's virtual controls (FindControl): the seed info panel's magic meter, the
        // speed-up button, the time control's frame.
        ID_INFO_METER = 41,
        ID_SPEED_UP_BUTTON = 42,
        ID_CLOCK = 43,
        ID_TRANSFORM_ON = 44,
        ID_TRANSFORM_OFF = 45
    };
    enum {
        EV_SLOT = LevelCode::kSeedSlot,
        EV_MARKER = LevelCode::kRipeMarker,
        EV_WATER_TAKEN = LevelCode::kWaterTaken,
        EV_WATERED = LevelCode::kWatered,
        EV_POLL_TAKEN = LevelCode::kPollTaken,
        EV_POLLEN_TAKEN = LevelCode::kPollenTaken,
        EV_PLANTED = LevelCode::kPlanted,
        EV_POLLEN_GIVEN = LevelCode::kPollenGiven,
        EV_BOOK = LevelCode::kBook,
        EV_BACK_TO_MAP = LevelCode::kBackToMap,
        EV_SCREENSHOT = LevelCode::kScreenshot,
        EV_SPEED_UP = LevelCode::kSpeedUp,
        EV_SPEED_UP_END = LevelCode::kSpeedUpEnd,
        EV_MENU = LevelCode::kMenu,
        EV_LEFT = LevelCode::kPanelLeft,
        EV_ENTERED = LevelCode::kPanelEntered
    };

    CControlPanel(CField* field, bool freeGardening, const CToolSettings* settings, CDNATable* library);
    ~CControlPanel() override;

    void Reset() override;
    void Enter() override;
    void Leave() override;
    bool Update(float dt) override;
    void Render() override;
    void DropHeld(bool all);

    // The frame's input, before the window stack updates.
    void PollInput(float dt);
    void ResetForLevel();
    void EnableControls(bool on);
    void SetSpeedUpLimited(bool limited);
    void SetMenuEnabled(bool on);
    bool IsMenuEnabled() const;
    void SetPendingSeed(int plantIndex) { m_nPendingSeed = plantIndex; }
    void SyncSeedSlots();
    void SyncRipeMarkers(bool quiet);
    void ReleaseSpeedUp();
    void ResetSpeedUpButton(bool enabled);
    // The bonuses of the level (story): the cross result shows what a plant
    // carries, a taken TimeControl gives a charge, PlusDay lights the lamps.
    void SetBonuses(CBonusManager* bonuses) { m_pBonuses = bonuses; }
    void OnTimeControlBonus(bool on);
    void FirePlusDay();

    int GetCharges() const { return m_nCharges; }
    void SetCharges(int n) { m_nCharges = n; }
    bool IsFreeGardening() const { return m_bFree; }
    CToolCursor* GetToolCursor() const { return m_pCursor.get(); }
    CTimeControl* GetTimeControl() const { return m_pTime.get(); }
    // The name of the magic of hole n's plant, as a wave text over the hole.
    void ShowMagicName(int hole);
    CMagicNameEffect* GetMagicName() const { return m_pMagicName.get(); }
    CToolButton* GetToolButton(int kind) const;
    CSeedSlot* GetSeedSlot(int i) const;
    CRipeSeedMarker* GetMarker(int hole) const;
    int GetHoleUnderMouse() const { return m_nHole; }
    CSeedInfoPanel* GetSeedInfo() const { return m_pInfo.get(); }
    CCrossResult* GetCrossResult() const { return m_pCross.get(); }
    // The plant the seed info panel should show: the held seed, else the
    // slot under the mouse, else the plant of the hole under the mouse; -1.
    int GetInfoDNA() const;
    // Clears what the seed info panel shows.
    void ClearSeedInfo();
    // A control by id, also the tutorial's 41 (the seed info panel's magic
    // meter), 42 (the speed-up button) and 43 (the time control's frame).
    hgeGUIObject* FindControl(int id) const;

    bool skipReset = false;
    bool speedingUp = false; // set by the level screen while a speed-up runs
    bool inputUnderHint = false; // the tutorial: the controls take clicks under its hint window
    bool ignoreRight = false;

    void OnUnhandledEvent(int id, int code);

private:
    void Notify(int code);
    void UpdateField(float dt);
    void ApplyToolToField();
    void OnPollClick(int hole);
    void PlantHeldSeed(int hole);
    void RefreshInfo();
    void UpdateRipeMarkers();

    void OnSpeedUpPressed();
    void OnSpeedUpReleased();
    void OnMenu();
    void OnTrash();
    void OnWaterTaken();
    void OnBook();
    void OnPollTaken();
    void OnBackToMap();
    void OnTakeScreenshot();

    CEventMap<CControlPanel> m_Events{this};
    CField* m_pField;
    bool m_bFree;
    CToolSettings m_Set;
    CDNATable* m_pLibrary;
    std::unique_ptr<CToolCursor> m_pCursor;
    std::unique_ptr<CTimeControl> m_pTime;
    std::unique_ptr<CMagicNameEffect> m_pMagicName;
    std::vector<CRipeSeedMarker*> m_Markers;
    int m_nControlHit = -1;
    int m_nHole = -1;
    int m_nToolKind = 0;
    bool m_bLeftDown = false, m_bRightDown = false, m_bLeftUp = false, m_bRightUp = false;
    bool m_bSpeedUpLimited = false;
    int m_nPendingSeed = -1;
    int m_nCharges = 0;
    bool m_bControlsOn = true;
    CBonusManager* m_pBonuses = nullptr;
    std::unique_ptr<CSeedInfoPanel> m_pInfo;
    std::unique_ptr<CCrossResult> m_pCross;
    int m_nShownInfo = -1;
    int m_nInfoHole = -1;
    int m_nInfoPollen = -1;
    CSound m_SeedToTrash, m_ToolTake, m_GiveWater, m_ToolKill, m_SeedTake;
};
