// CField: the playing field of one level: ten holes in which plants grow,
// the sky with its day and night, the placed decorations, the hazard
// scheduler, the bonuses, the level clock, the crossing processors and a
// camera. It advances the game time, decides when the level is won or lost,
// crosses a pollinated plant with its pollen into a new seed, and reports to
// its owner (the level screen) as (-1, code), codes below. The level screen
// owns one field for the whole run and restores it for every level from the
// level's records; the control panel drives it with the player's tools.
//
// The field listens to its holes, their insects, the storm and the clock:
// the senders and their codes are in gameplay/field/FieldCodes.h. It owns
// its hazards (the scheduler of gameplay/hazards), which reach it as an
// IHazardField.
#pragma once

#include <memory>
#include <vector>

#include "app/LevelCodes.h"
#include "app/Sound.h"
#include "gameplay/field/FieldCodes.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/FieldSetup.h"
#include "gui/GuiListener.h"

class CDNATable;
class CDNAValueProcessor;
class CDNAClusterProcessor;
class CDNAProcessor;
class CSeedInventory;
class CFieldEvents;
class CFieldSky;
class CWind;
class CLevelTimer;
class CCursorShadow;
class CCrossHelper;
class CSceneNode;
class CSceneRainbow;
class IFieldBonuses;
struct CSceneObjectRecord;
struct CSceneRecord;
struct CFieldBackup;
struct CBaseSet;
struct CPlantState;

class CField : public IGuiListener, public IHazardField {
public:
    static constexpr int kHoles = FieldSender::kLastHole - FieldSender::kFirstHole + 1;
    static_assert(kHoles == IHazardField::kHoles, "the hazards see as many holes as the field has");

    // What the field tells its owner, as (-1, code).
    enum Event {
        kEvPollinated = LevelCode::kPollinated,   // a pollination's seed lies in the hole (LastPollinatedHole)
        kEvDiscovered = LevelCode::kDiscovered,   // right after it: the new plant was never discovered
        kEvThirstFired = LevelCode::kThirstFired, // the scheduled thirst fired
        kEvFullFlower = LevelCode::kFullFlower,   // a plant came into full flower (LastFloweringHole)
        kEvMagic = LevelCode::kMagic,             // a magic plant lit its magic (MagicHole)
        kEvTimeControlBonus = LevelCode::kTimeControlBonus, // a plant carrying TimeControl was pollinated
        kEvDayNight = LevelCode::kDayNight,                 // night began or ended
        kEvComplete = LevelCode::kComplete,                 // the level is complete
        kEvFailed = LevelCode::kFailed,                     // the level has failed
        kEvGoalReached = LevelCode::kGoalReached,           // the completion countdown started
        kEvStartZoomDone = LevelCode::kStartZoomDone,       // the opening camera move has ended
        kEvInsects = LevelCode::kInsects,                   // insects appeared on a plant
        kEvStorm = LevelCode::kStorm,                       // from the storm
    };

    // Builds one placed decoration of a scene record (or null); the
    // decorations' module installs it. Without it (null) a level has none.
    using DecorationFactory = CSceneNode* (*)(const CSceneObjectRecord& record, CField& field);
    static void SetDecorationFactory(DecorationFactory factory) { s_pDecorationFactory = factory; }

    explicit CField(IGuiListener* owner, CDNATable* library = nullptr);
    virtual ~CField();
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;

    // ---- The level record (do nothing without state, template and scene)
    void Restore(const CFieldSetup& setup);
    void Backup(const CFieldSetup& setup);

    void Update(float dt);
    void Render();

    // ---- The player's actions. The control panel calls them for a
    // person's clicks and the level bot calls the same ones, so both play by
    // one set of rules. A hole number out of range or a hidden hole refuses
    // every action on a hole.
    // The pollination tool on a plant in flower: the pollen taken (the
    // plant's index), -1 when refused.
    int TakePollen(int hole);
    // The pollination tool with pollen on a plant in flower that can take it
    // (StartPollination); false when refused, the pollen stays in hand.
    bool Pollinate(int hole, int pollen);
    // The watering can pouring over a hole in this frame: a plant there is
    // no longer thirsty.
    enum class Watering { kNoPlant, kWatered, kQuenched };
    Watering Water(int hole);
    // The umbrella opened over the hole's plant; false without a plant.
    bool Shelter(int hole);
    // The spray pressed at a screen point while it is held (ArmInsectTool):
    // the insect highlighted there is killed and held, true when one was
    // hit; the release (EndSpray) lets it fall.
    bool Spray(float x, float y);
    // One cut of the cutting tool: it takes 1.05 / kill_hit_times of the
    // plant's health, and a plant left with none starts its removal. False
    // without a plant or while one is being removed.
    bool Cut(int hole);
    // The cuts it takes to fell the hole's plant from its health now (1 for
    // a plant that the next cut fells); 0 when no cut can: no plant, one
    // being removed, or one frozen by the level's end.
    int CutsToClear(int hole) const;
    // One of the ripe seeds waiting in the hole, taken out: its plant index,
    // -1 when none waits. The hole's list is left empty with the last one.
    int CollectSeed(int hole);
    // A seed planted in a visible hole without a plant (PlantSeed with the
    // generation seed); null when refused.
    CFieldHole* Plant(int plantIndex, int hole, int seed = 0);
    // The seed in hand thrown into the trash can: without it the level may
    // be lost at once.
    void Trash();
    // A click of the mouse: it ends a magic level that waits for one (the
    // level completes on the next step); false when none waits.
    bool Click();

    // ---- What the actions build on
    // The hole, or null when refused (completion running, no hole, no record).
    CFieldHole* PlantSeed(int plantIndex, int seed, int hole);
    bool StartPollination(int hole, int pollenIndex);
    void CheckCompletion(bool immediate);
    // The insect tool over the field: held or not (every hole's insects are
    // armed), a press sprays the insect highlighted under the mouse (true when
    // one was hit), the release lets it fall. The highlight follows the mouse
    // by itself (HoverInsects, every frame from Update).
    void ArmInsectTool(bool held);
    bool SprayInsects();
    void EndSpray();
    void HoverInsects(float x, float y);
    void FailLevel();

    // ---- Questions
    CFieldHole* GetHole(int n) const;
    // The hole under the point (x, y) with a pick radius; 0 none.
    int GetHoleAt(float x, float y, float radius) const;
    void ScheduleThirst(int hole, float seconds);
    int CountPlantedHoles() const;
    int CountEmptyHoles() const;     // visible holes without a plant
    bool IsOpenHole(int hole) const; // a visible hole without a plant
    int GetLowestStarHole() const;   // -1 when no hole has a plant
    // The visible empty hole nearest the front; 0 when every hole is taken.
    int FindEmptyHole() const;
    void Highlight(int hole);
    std::vector<int> GetPlantsInPlay() const;
    bool IsGoalReached() const;
    bool IsIdealLost() const;
    // A magic level's completion waits for a click (Click).
    bool IsWaitingForClick() const { return m_bWaitingForClick; }
    // Aims the camera; the move starts after delay seconds.
    void SetCameraTarget(const CViewTransform& target, float topSpeed, float accel, float delay);
    // Colours of hole n, or of all holes when n <= 0 (and of the drawing list).
    void RecalcColors(int hole = 0);

    // ---- Hooks for the field's parts
    void OnEvent(int id, int code) override;
    bool IsStormActive() const;
    // What the hazards reach of the field.
    IHazardHole* HazardHole(int n) override { return GetHole(n); }
    CRainGround RainGround() const override;
    float ClockSpeed() const override;
    float TopClockSpeed() const override;
    void FollowStorm(float strength) override;
    // Takes the bonus manager; null puts back the plain record keeper.
    void SetBonuses(std::unique_ptr<IFieldBonuses> bonuses);
    // Puts a decoration into the update and the drawing list; null is skipped.
    void AddDecoration(std::unique_ptr<CSceneNode> node);

    // ---- Parts
    CSeedInventory& Inventory() { return *m_pInventory; }
    CFieldEvents& Events() { return *m_pEvents; }
    CFieldSky& Sky() { return *m_pSky; }
    CWind& Wind() { return *m_pWind; }
    CLevelTimer& Clock() { return *m_pClock; }
    IFieldBonuses& Bonuses() { return *m_pBonuses; }
    CDNAProcessor* ActiveProcessor() const { return m_pActive; }
    CDNAValueProcessor& ValueProcessor() { return *m_pValue; }
    CDNATable* Library() const { return m_pLibrary; }
    const std::vector<CSceneNode*>& DrawList() const { return m_DrawList; }
    const CViewTransform& Camera() const { return m_Camera; }

    // ---- Pausing: a paused field's Update only fades the selection rings
    // (the level screen pauses it under hints and dialogs, the control panel
    // while it is left).
    void Pause() { m_bActive = false; }
    void Resume() { m_bActive = true; }
    bool IsActive() const { return m_bActive; }

    // The seed the tool cursor holds, told by the control panel every frame:
    // it counts as in play for the ideal-lost test; -1 none.
    void HoldSeed(int plantIndex) { m_nHeldSeed = plantIndex; }
    int HeldSeed() const { return m_nHeldSeed; }

    // The scene's rainbow when it has one (set by the decorations): shown
    // when a magic plant shows, hidden when the last one goes.
    void SetRainbow(CSceneRainbow* rainbow) { m_pRainbow = rainbow; }
    CSceneRainbow* Rainbow() const { return m_pRainbow; }

    // ---- The level as restored
    bool IsViewMode() const { return m_bViewMode; }     // only shown: no clock, no countdowns, no hazards
    bool IsMagicLevel() const { return m_bMagicLevel; } // the tenth of its zone
    bool IsFirstOfZone() const { return m_bFirstOfZone; }
    bool IsFreeGardening() const { return m_bFreeGardening; } // no clock, no completion or failure
    int Zone() const { return m_nZone; }
    int Level() const { return m_nLevel; }
    // Every plant grows at 1 / this speed.
    float GrowthFactor() const { return m_fGrowthFactor; }

    // ---- The state of play
    // The sky's daylight at the last step: 1 by day, 0 at night.
    float Daylight() const { return m_fDaylight; }
    // The holes the last events were about: kEvPollinated, kEvFullFlower, the
    // last planting, kEvMagic (0 none).
    int LastPollinatedHole() const { return m_nLastPollinatedHole; }
    int LastFloweringHole() const { return m_nLastFloweringHole; }
    int LastPlantedHole() const { return m_nLastPlantedHole; }
    int MagicHole() const { return m_nMagicHole; }
    // The scheduled thirst (ScheduleThirst): seconds left, 0 none, and its hole.
    float ThirstCountdown() const { return m_fThirstCountdown; }
    int ThirstHole() const { return m_nThirstHole; }
    // Seeds planted, and plants bred that were never discovered before, on this level.
    int PlantsGrown() const { return m_nPlantsGrown; }
    int PlantsDiscovered() const { return m_nPlantsDiscovered; }
    // Seconds until the level counts as complete or failed: 0 not running,
    // 1e38 once it fired (until the next restore).
    float CompletionCountdown() const { return m_fCompletionCountdown; }
    float FailureCountdown() const { return m_fFailureCountdown; }
    // Counts the opening camera move; 0 once it has ended (kEvStartZoomDone).
    float StartZoomTimer() const { return m_fStartZoomTimer; }

private:
    void Send(int code);
    // Drops the level: holes, decorations, the drawing list, the last
    // events' holes and the scheduled thirst.
    void Clear();
    void StopCountdowns();
    // ---- The steps of Restore, in their order
    void TakeSetup(const CFieldSetup& setup);
    void RestoreClock(const CFieldBackup& state);
    void RestoreCounters(const CFieldBackup& state);
    void RestoreSky(const CSceneRecord& scene, float hour);
    void CreateHoles();
    void BuildScenery(const CSceneRecord& scene);
    void SetUpProcessors(const CFieldBackup& state, CBaseSet* baseSet, bool played);
    void PlaceHoles(const CFieldBackup& levelTemplate);
    // The hole records (cleaned of hazards in view mode) with their plants.
    void RestoreHoles(CFieldBackup& state);
    void RestorePlant(CFieldHole& hole, const CPlantState& saved);
    void LightIdealAndMagicPlants();
    void BuildDrawList(float hour);
    void StartOpeningZoom();

    void StartCompletion();
    void OnFullFlower(int n);
    void OnPlantRemoved(int n);
    void OnPollinationDone(int n);
    void ShowRainbow();
    void UpdateCamera(float g);
    void UpdateCountdowns(float g);
    void UpdateHazards(float g);
    bool IsGrownEnough(const CPlant& plant) const;
    bool IsValidPlant(int index) const;

    static DecorationFactory s_pDecorationFactory;

    IGuiListener* m_pOwner;
    CDNATable* m_pLibrary;
    std::unique_ptr<CSeedInventory> m_pInventory;
    CDNAProcessor* m_pActive = nullptr;
    std::unique_ptr<CDNAClusterProcessor> m_pCluster;
    std::unique_ptr<CDNAValueProcessor> m_pValue;
    std::unique_ptr<CFieldSky> m_pSky;
    std::unique_ptr<CWind> m_pWind;
    std::unique_ptr<CLevelTimer> m_pClock;
    std::unique_ptr<CFieldEvents> m_pEvents;
    std::unique_ptr<CCrossHelper> m_pCrosser;
    std::unique_ptr<IFieldBonuses> m_pBonuses;
    std::vector<std::unique_ptr<CFieldHole>> m_Holes;       // index i is hole i + 1
    std::vector<std::unique_ptr<CSceneNode>> m_Decorations; // updated every frame
    std::vector<CSceneNode*> m_DrawList;                    // not owned
    std::unique_ptr<CCursorShadow> m_pShadow;
    CViewTransform m_Camera, m_CameraTarget;
    float m_fCameraSpeed = 0, m_fCameraTopSpeed = 0, m_fCameraAccel = 0, m_fCameraDelay = 0;
    CSound m_EpidemicSound;
    bool m_bActive = true; // false stops Update
    bool m_bViewMode = false;
    bool m_bMagicLevel = false;
    bool m_bFirstOfZone = false;
    bool m_bFreeGardening = false;
    int m_nZone = 1;
    int m_nLevel = 1;
    float m_fDaylight = 0;
    float m_fGrowthFactor = 1.0f;
    int m_nLastPollinatedHole = 0;
    int m_nLastFloweringHole = 0;
    int m_nLastPlantedHole = 0;
    int m_nMagicHole = 0;
    float m_fThirstCountdown = 0;
    int m_nThirstHole = 0;
    int m_nPlantsGrown = 0;
    int m_nPlantsDiscovered = 0;
    float m_fCompletionCountdown = 0;
    float m_fFailureCountdown = 0;
    float m_fColorTimer = 0; // time since the colours were last worked out
    float m_fStartZoomTimer = 0;
    int m_nHeldSeed = -1;
    CSceneRainbow* m_pRainbow = nullptr; // a decoration's, not owned
    bool m_bWaitingForClick = false;   // the magic level's goal has shown: a click ends it
    bool m_bCompletionPending = false; // the click came: the level completes next step
};
