/*
 * Runs the garden of one level: it builds holes, scenery and sky from the level's records,
 * advances them each frame and judges whether the level is won or lost. Restore has to come first,
 * since it creates the holes that the other calls look up; Backup writes the state back. Update
 * drives sky, plants, camera, hazards and countdowns in a fixed order, and what happens to the
 * plants returns through OnEvent, which passes news to the owner by Send. Growth, removal and
 * trashed seeds all lead to CheckCompletion, which starts or cancels the completion and failure
 * countdowns.
 */
#include "gameplay/field/Field.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Globals.h"
#include "app/Utils.h"
#include "gameplay/effects/MagicEffect.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/effects/WaterEffect.h"
#include "gameplay/field/CrossHelper.h"
#include "gameplay/field/FieldBonuses.h"
#include "gameplay/field/FieldDrawOrder.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/field/Wind.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/hazards/StormEvent.h"
#include "gameplay/panel/CursorShadow.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/scenery/SceneRainbow.h"
#include "plants/DNAClusterProcessor.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"
#include "records/FieldBackup.h"
#include "records/SceneRecord.h"

// While this is null, BuildScenery puts only the storm into the draw list and creates no
// decorations.
CField::DecorationFactory CField::s_pDecorationFactory = nullptr;

namespace {

void Log(const char* text) {
    if (hge) hge->System_Log("%s", text);
}

} // namespace

// m_pBonuses starts as a plain CFieldBonusBlock and SetBonuses never leaves it null, so the rest
// of the code calls it without a check.
CField::CField(IGuiListener* owner, CDNATable* library)
    : m_pOwner(owner),
      m_pLibrary(library ? library : g_pDNATable),
      m_pInventory(std::make_unique<CSeedInventory>()),
      m_pCluster(std::make_unique<CDNAClusterProcessor>(m_pLibrary)),
      m_pValue(std::make_unique<CDNAValueProcessor>(m_pLibrary)),
      m_pSky(std::make_unique<CFieldSky>()),
      m_pWind(std::make_unique<CWind>()),
      m_pClock(std::make_unique<CLevelTimer>(this)),
      m_pCrosser(std::make_unique<CCrossHelper>(this)),
      m_pBonuses(std::make_unique<CFieldBonusBlock>()) {
    m_pEvents = std::make_unique<CFieldEvents>(this);
    m_pEvents->Storm()->SetListener(this, FieldSender::kStorm, FieldCode::kStormCame);
    m_pShadow = std::make_unique<CCursorShadow>(&m_Holes);
    m_EpidemicSound.Load("Sound.InsectEpidemy");
}

CField::~CField() {
    Clear();
}

void CField::Send(int code) {
    // Without an owner the codes are dropped and the field runs on by itself.
    if (m_pOwner) m_pOwner->OnEvent(GUI_WINDOW_ID, code);
}

// The draw list only borrows its nodes from the holes, the decorations and other members, so it
// must be emptied together with them. The completion and failure countdowns are not touched here;
// StopCountdowns does that.
void CField::Clear() {
    m_Holes.clear();
    m_Decorations.clear();
    m_DrawList.clear();
    m_pRainbow = nullptr;
    m_nLastPollinatedHole = m_nLastFloweringHole = m_nLastPlantedHole = m_nMagicHole = 0;
    m_fThirstCountdown = 0;
    m_nThirstHole = 0;
}

void CField::SetBonuses(std::unique_ptr<IFieldBonuses> bonuses) {
    m_pBonuses = bonuses ? std::move(bonuses) : std::make_unique<CFieldBonusBlock>();
}

void CField::AddDecoration(std::unique_ptr<CSceneNode> node) {
    if (!node) return;
    // m_Decorations owns the node and the draw list borrows it. Start comes last, when the node
    // already belongs to the field.
    m_Decorations.push_back(std::move(node));
    CSceneNode* added = m_Decorations.back().get();
    m_DrawList.push_back(added);
    added->Start();
}

CFieldHole* CField::GetHole(int n) const {
    // Holes are numbered from 1, and 0 stands for "no hole" in members such as m_nThirstHole, so
    // such a value simply gives null here.
    if (n < 1 || n > static_cast<int>(m_Holes.size())) return nullptr;
    return m_Holes[n - 1].get();
}

bool CField::IsValidPlant(int index) const {
    return m_pLibrary && m_pLibrary->Get(index) != nullptr;
}

// ---------------------------------------------------------------- restore and backup

void CField::Restore(const CFieldSetup& setup) {
    if (!setup.state || !setup.levelTemplate || !setup.scene) {
        Log("Field -- skip restoring from zero backup structure");
        // No stale level stays live behind a refused restore.
        Clear();
        // Clear leaves the countdowns running, and one from the old level could otherwise still
        // report an end.
        StopCountdowns();
        return;
    }
    CFieldBackup& state = *setup.state;
    const bool played = state.elapsed > 0; // NaN counts as not played
    const float hour = FiniteOr(setup.hour, 12.0f);

    // Order matters: each step reads what the ones before it built.
    Clear();
    // The zone and mode flags steer most later steps. RestoreCounters settles the growth factor
    // that RestorePlant divides by, the holes need the sky, and lighting the ideal plants needs
    // the processor that SetUpProcessors makes active.
    TakeSetup(setup);
    RestoreClock(state);
    RestoreCounters(state);
    RestoreSky(*setup.scene, hour);
    CreateHoles();
    BuildScenery(*setup.scene);
    SetUpProcessors(state, setup.baseSet, played);
    PlaceHoles(*setup.levelTemplate);
    RestoreHoles(state);
    LightIdealAndMagicPlants();
    m_pEvents->Restore(state, m_bViewMode);
    if (setup.inventory) m_pInventory->Restore(*setup.inventory, m_pLibrary);
    m_pBonuses->Restore(state.bonuses);
    BuildDrawList(hour);
    StartOpeningZoom();
    // Only a story level with no time on its clock gets a starting inventory. It comes after the
    // processor is set up, because it asks that processor for the base plants.
    if (!played && !m_bFreeGardening) m_pInventory->FreshLevel(m_pValue->GetBaseIndices(), m_nZone, m_pLibrary);

}

void CField::StopCountdowns() {
    // For both countdowns 0 means "not running", not "due now"; every test of them relies on that.
    m_fCompletionCountdown = m_fFailureCountdown = 0;
    m_bWaitingForClick = m_bCompletionPending = false;
}

void CField::TakeSetup(const CFieldSetup& setup) {
    m_bViewMode = setup.viewMode;
    m_bMagicLevel = setup.magicLevel;
    m_bFirstOfZone = setup.firstOfZone;
    m_bFreeGardening = setup.freeGardening;
    m_nZone = setup.zone;
    m_nLevel = setup.level;
}

void CField::RestoreClock(const CFieldBackup& state) {
    m_pClock->SetTime(FiniteOr(state.elapsed, 0), FiniteOr(state.timeLimit, 0));
    StopCountdowns();
    m_fColorTimer = 0;
    m_nHeldSeed = -1;
}

void CField::RestoreCounters(const CFieldBackup& state) {
    m_fGrowthFactor = state.growthFactor;
    // The factor is a divisor for plant growth, so zero, negative and non-finite values must not
    // get through.
    if (!(std::isfinite(m_fGrowthFactor) && m_fGrowthFactor > 0)) {
        Log("Field -- growth-time factor of the level is not above 0, using 1");
        m_fGrowthFactor = 1.0f;
    }
    m_nPlantsGrown = state.plantsGrown > 0 ? state.plantsGrown : 0;
    m_nPlantsDiscovered = state.plantsDiscovered > 0 ? state.plantsDiscovered : 0;
    m_fThirstCountdown =
        std::isfinite(state.thirstCountdown) && state.thirstCountdown > 0 ? state.thirstCountdown : 0.0f;
    m_nThirstHole = state.thirstHole >= 1 && state.thirstHole <= kHoles ? state.thirstHole : 0;
    // Hole and countdown count only as a pair: a saved 12 seconds with hole 0 becomes 0, so Update
    // has no countdown that leads nowhere.
    if (m_nThirstHole == 0) m_fThirstCountdown = 0;
}

void CField::RestoreSky(const CSceneRecord& scene, float hour) {
    m_pSky->storm = 0;
    m_pSky->Restore(scene.view);
    m_pSky->SetStormTint(scene.stormColor[0], scene.stormColor[1], scene.stormColor[2], scene.stormMix,
                         scene.stormSunMix, scene.stormMoonMix);
    m_pSky->SetHour(hour);
    // Taken over now so that the first Update compares with the restored hour and does not report
    // a change between day and night that never took place.
    m_fDaylight = m_pSky->GetDaylight();
}

void CField::CreateHoles() {
    // Hole n sits at position n - 1 of the vector; GetHole and the loops over the records depend
    // on this order.
    for (int n = 1; n <= kHoles; n++) m_Holes.push_back(std::make_unique<CFieldHole>(n, m_pSky.get(), this));
}

void CField::BuildScenery(const CSceneRecord& scene) {
    // The storm first, then the placed decorations.
    m_DrawList.push_back(m_pEvents->Storm());
    if (!s_pDecorationFactory) return;
    for (int i = 1; i <= CSceneRecord::kObjects; i++) {
        CSceneObjectRecord rec = *scene.Object(i);
        // A name that fills its whole field has no end mark. The record was copied so that one can
        // be set without changing the scene.
        rec.name[CSceneObjectRecord::kNameSize - 1] = '\0';
        CSceneNode* node = rec.name[0] ? s_pDecorationFactory(rec, *this) : nullptr;
        // The field takes ownership here. The node stays alive in m_Decorations, so the plain
        // pointer may still be used below; a null node is ignored by both.
        AddDecoration(std::unique_ptr<CSceneNode>(node));
        if (node && i == scene.rangeObject) {
            // The object's rectangle sets the colour range: word 27 its
            // top, word 28 its height.
            float rx, ry, rw, rh;
            node->GetRect(&rx, &ry, &rw, &rh);
            if (std::isfinite(ry) && std::isfinite(rh) && rh > 0) {
                m_pSky->View().rangeTop = ry;
                m_pSky->View().rangeBottom = rh;
            }
        }
    }
}

void CField::SetUpProcessors(const CFieldBackup& state, CBaseSet* baseSet, bool played) {
    CDNAProcessorParams params = state.valueParams;
    params.mode = 2;
    // Only a level without play time asks for a reset; a continued one keeps its stored
    // parameters.
    params.reset = played ? 0 : 1;
    params.seed = state.runId;
    // A target or start plant that the library lacks is replaced by -1 before the processor sees
    // it, so it has no index without a record behind it.
    if (params.target >= 0 && !IsValidPlant(params.target)) params.target = -1;
    for (int32_t& b : params.basePlants)
        if (b >= 0 && !IsValidPlant(b)) {
            Log("Field -- a start plant of the level is missing from the library");
            b = -1;
        }
    m_pValue->SetParams(params);
    m_pValue->SetBaseSet(baseSet);
    m_pCluster->SetBaseSet(baseSet);
    if (m_bFirstOfZone && !m_bFreeGardening && !played) m_pValue->SetZone(m_nZone);
    m_pValue->Init(m_bFreeGardening);
    m_pValue->Params().reset = 0; // done: the stored flag is never read back
    // From here on the questions about ideal plants go to this processor; those asked before a
    // first restore test the pointer for null.
    m_pActive = m_pValue.get();
}

void CField::PlaceHoles(const CFieldBackup& tmpl) {
    const CFieldView& view = m_pSky->View();
    for (int n = 1; n <= kHoles; n++) {
        CFieldHole* h = m_Holes[n - 1].get();
        const CHoleBackup& t = *tmpl.Hole(n);
        h->x = FiniteOr(t.x, 0);
        h->y = FiniteOr(t.y, 0);
        h->hscale = FiniteOr(t.scale, 1);
        h->rotation = FiniteOr(t.rotation, 0);
        h->visible = t.exists != 0;
        h->InsectsEffect()->SetZone(m_nZone);
        const float nearS = view.nearHoleScale, farS = view.farHoleScale;
        float d = 0.5f;
        // Depth is 0 at the near scale and 1 at the far one, and RecalcColors blends plant colours
        // by it. With near 1.0 and far 0.5, a hole of scale 0.75 gets (0.75 - 1.0) / (0.5 - 1.0) =
        // 0.5. Equal scales would divide by zero, so they keep the middle value.
        if (std::isfinite(nearS) && std::isfinite(farS) && farS != nearS) d = (h->hscale - nearS) / (farS - nearS);
        h->depth = d < 0 ? 0 : (d > 1 ? 1 : d);
    }
}

void CField::RestoreHoles(CFieldBackup& state) {
    // The level's insect and umbrella parameters, then each hole's record.
    CInsectLevelParams ip;
    ip.moveSpeed = FiniteOr(state.insectSpeed, 5.0f);
    ip.spawnRadius = FiniteOr(state.insectRadius, 10.0f);
    ip.spawnPeriod = FiniteOr(state.insectPeriod, 0.5f);
    // The insect record has kInsects places, so a larger count from the level is cut down to that.
    ip.count = std::clamp(state.insectCount, 0, CInsectsBackup::kInsects);
    for (int n = 1; n <= kHoles; n++) {
        CFieldHole* h = m_Holes[n - 1].get();
        CHoleBackup& r = *state.Hole(n);
        h->InsectsEffect()->level = ip;
        h->UmbrellaEffect()->durationMin = FiniteOr(state.umbrellaMin, 0.0f);
        h->UmbrellaEffect()->durationMax = FiniteOr(state.umbrellaMax, 1.0f);
        // A viewed garden shows no hazards. r refers to the caller's state, so the record itself
        // loses them as well.
        if (m_bViewMode) {
            r.insects = CInsectsBackup();
            r.thirst = CTriggerRecord();
            r.thirst.enabled = 0;
            r.umbrella = 0;
            r.thirsty = 0;
        }
        if (r.plant.plantIndex != -1) RestorePlant(*h, r.plant);
        // The corrections go into a copy, so a seed or pollen whose plant is missing from the
        // library is ignored here but stays in the record.
        CHoleBackup checked = r;
        if (checked.seedPlant >= 0 && !IsValidPlant(checked.seedPlant)) checked.seedCount = 0;
        if (checked.pollenPlant >= 0 && !IsValidPlant(checked.pollenPlant)) checked.pollenPlant = -1;
        h->Restore(checked);
        // Nothing to be thirsty without a plant (the hole drops a ripening too).
        if (!h->GetPlant()) h->SetThirsty(false);
        if (m_bViewMode) h->Freeze(true);
    }
}

void CField::RestorePlant(CFieldHole& h, const CPlantState& saved) {
    if (!IsValidPlant(saved.plantIndex)) {
        Log("Field -- a plant of the level is missing from the library; its hole stays empty");
        return;
    }
    CPlantState ps = saved;
    // Saved numbers are brought into range before the plant is built: a NaN health becomes 1, a
    // health of -0.2 becomes 0, and a negative growth clock starts from 0.
    ps.age = FiniteOr(ps.age, 0);
    ps.growthClock = FiniteOr(ps.growthClock, 0);
    if (ps.growthClock < 0) ps.growthClock = 0;
    ps.health = std::clamp(FiniteOr(ps.health, 1.0f), 0.0f, 1.0f);
    ps.hadFlowers = ps.hadFlowers ? 1 : 0;
    ps.hadLeaves = ps.hadLeaves ? 1 : 0;
    // A plant already in the hole is filled again; only an empty hole gets a new one, which
    // SetPlant then hands to it.
    CPlant* plant = h.GetPlant() ? h.GetPlant() : new CPlant(&h);
    plant->InitFromState(ps);
    // The factor stretches growth time, so the multiplier is its inverse: a factor of 2 gives 0.5,
    // half the pace.
    plant->SetGrowthMultiplier(1.0f / m_fGrowthFactor);
    h.SetPlant(plant);
}

void CField::LightIdealAndMagicPlants() {
    for (const auto& h : m_Holes) {
        CPlant* p = h->GetPlant();
        if (!p || !h->visible) continue;
        if (m_pActive->IsIdealIndex(p->GetIndex())) h->SwitchIdeal(true, true);
        // A magic plant lights up only while it is alive and in flower. If several qualify,
        // m_nMagicHole keeps the last of them, and the event goes out for each.
        if ((m_bMagicLevel || m_bFreeGardening) && p->GetMagicZone() != 0 && p->GetStage() == CPlant::kStageFlowers &&
            p->GetHealth() > 0) {
            h->SwitchMagic(true, true, true);
            m_nMagicHole = h->Number();
            ShowRainbow();
            Send(kEvMagic);
        }
    }
}

void CField::BuildDrawList(float hour) {
    for (const auto& h : m_Holes) m_DrawList.push_back(h.get());
    m_DrawList.push_back(m_pShadow.get());
    SortDrawList(m_DrawList);
    // Added after the sort, because sorting would put them back among the plants.
    for (const auto& h : m_Holes) m_DrawList.push_back(h->WaterEffect());
    m_pSky->SetHour(hour);
    // Runs when the list is complete, since it colours every visible node in it as well as the
    // plants.
    RecalcColors(0);
}

void CField::StartOpeningZoom() {
    m_Camera = CViewTransform{400, 300, 0, 0, 0, 1.07f};
    // An acceleration of 0 makes UpdateCamera use the top speed at once, so the view eases from
    // scale 1.07 to 1 without a run-up.
    SetCameraTarget(CViewTransform{400, 300, 0, 0, 0, 1.0f}, 0.6f, 0, 0);
    // 0 would mean "no timer" and kEvStartZoomDone would never be sent. With -1 the first camera
    // step sends it.
    m_fStartZoomTimer = g_LevelSettings.zoom_start_timer_max != 0 ? g_LevelSettings.zoom_start_timer_max : -1.0f;
    for (const auto& h : m_Holes) h->SetCamera(m_Camera);
    m_pWind->Reset();
}

void CField::Backup(const CFieldSetup& setup) {
    if (!setup.state || !setup.levelTemplate || !setup.scene) {
        Log("Field -- skip backup to zero backup structure");
        return;
    }
    CFieldBackup& state = *setup.state;
    m_pEvents->Backup(&state);
    if (setup.inventory) m_pInventory->Backup(setup.inventory);
    m_pBonuses->Backup(&state.bonuses);
    m_pValue->SaveState(&state.valueParams);
    state.targetPlant = m_pValue->Params().target;
    m_pClock->GetTime(&state.elapsed, &state.timeLimit);
    state.plantsGrown = m_nPlantsGrown;
    state.plantsDiscovered = m_nPlantsDiscovered;
    state.thirstCountdown = m_fThirstCountdown;
    state.thirstHole = m_nThirstHole;
    for (int n = 1; n <= kHoles; n++) {
        CHoleBackup& r = *state.Hole(n);
        CFieldHole* h = GetHole(n);
        // Before a restore has built the holes, their records are left as they are.
        if (!h) continue;
        const CPlant* p = h->GetPlant();
        // A dead plant is not saved, nor one whose removal has begun (the
        // record cannot say it is dying: it would come back alive).
        if (!p || p->GetHealth() == 0.0f || h->IsBeingRemoved())
            r.plant.plantIndex = -1;
        else p->SaveState(&r.plant);
        h->Backup(&r);
    }
}

// ---------------------------------------------------------------- frame

void CField::Update(float dt) {
    if (!m_bActive) {
        // While the field waits (under a hint or a dialog) the selection
        // rings still fade in and out, so that a hint's hole lights up.
        for (const auto& h : m_Holes) h->SelectionEffect()->Update(dt);
        return;
    }
    CLevelTimer& clock = *m_pClock;
    // Must be set before the bonuses are updated further down, as they count in this real step and
    // not in g.
    clock.realStep = dt;
    // g is time as the speed-up makes it pass and drives the garden; dt stays real time and is
    // kept for things that should ignore the speed-up, such as the colour timer.
    const float g = dt * clock.speedFactor;

    // Time of day.
    float d = g * g_LevelSettings.HoursPerSecond();
    // At normal speed the night passes at its own pace, blended in by the lack of daylight. With
    // time_night_speed 3, full day gives a factor of 1, daylight 0.5 gives 2 and full night gives
    // 3. Under speed-up the clock runs evenly.
    if (clock.speedFactor <= 1) d *= (1 - m_fDaylight) * g_LevelSettings.time_night_speed + m_fDaylight;
    float hour = m_pSky->Hour() + d;
    while (hour >= 24) hour -= 24;
    m_pSky->SetHour(hour);
    const float now = m_pSky->GetDaylight();
    // Reported only when daylight reaches or leaves exactly 0, and not while the completion
    // countdown is set. The member is updated before Send so that a listener reads the new value.
    if ((now == 0) != (m_fDaylight == 0) && m_fCompletionCountdown == 0) {
        m_fDaylight = now;
        Send(kEvDayNight);
    }
    m_fDaylight = now;

    m_pWind->Update(g);
    for (const auto& n : m_Decorations) n->Update(g);

    for (const auto& h : m_Holes) {
        if (!h->visible) continue;
        h->SetWind(m_pWind->current);
        h->Update(g);
    }
    if (m_fThirstCountdown != 0) {
        // The speed factor counts twice: g holds it once already.
        m_fThirstCountdown -= g * clock.speedFactor;
        if (m_fThirstCountdown <= 0) {
            // Cleared before the calls below, so a new countdown scheduled by a listener is not
            // wiped out. The event is sent even if the hole has lost its plant.
            m_fThirstCountdown = 0;
            if (CFieldHole* h = GetHole(m_nThirstHole); h && h->GetPlant()) h->SetThirsty(true);
            Send(kEvThirstFired);
        }
    }

    if (hge) {
        float mx = 0, my = 0;
        hge->Input_GetMousePos(&mx, &my);
        HoverInsects(mx, my);
    }
    UpdateCamera(g);
    m_pEvents->UpdateFrame(g, dt);

    // A viewed or free garden has no end, no hazards and no time limit. Bonus timers stand still
    // there too, since UpdateHazards drives them.
    if (!m_bViewMode && !m_bFreeGardening) {
        UpdateCountdowns(g);
        UpdateHazards(g);
        // A time-out reported by the clock reaches FailLevel through OnEvent, and the next frame's
        // UpdateCountdowns tells the owner unless a completion is already under way.
        clock.Update(g);
    }

    m_fColorTimer += dt;
    // Colours are worked out a few times a second instead of every frame: a rate of 10 means once
    // every 0.1 seconds, measured in real time so that speed-up adds no work.
    if (m_fColorTimer >= 1.0f / g_LevelSettings.fCalculateColorsTimerFPS) {
        m_fColorTimer = 0;
        RecalcColors(0);
    }
}

void CField::ArmInsectTool(bool held) {
    for (const auto& h : m_Holes) h->ArmInsects(held);
}

bool CField::SprayInsects() {
    bool hit = false;
    // The call stands before "|| hit" on purpose: the other way round, the first hit would keep
    // the remaining holes from being sprayed.
    for (const auto& h : m_Holes) hit = h->SprayInsect() || hit;
    return hit;
}

void CField::EndSpray() {
    for (const auto& h : m_Holes) h->EndSpray();
}

void CField::HoverInsects(float x, float y) {
    for (const auto& h : m_Holes)
        if (h->visible && h->GetPlant()) h->HitTestInsect(x, y);
}

void CField::UpdateCountdowns(float g) {
    if (m_fCompletionCountdown != 0) {
        m_fCompletionCountdown -= g;
        if (m_fCompletionCountdown <= 0) {
            // The huge value marks the countdown as fired. It is not 0, so planting and hazards
            // stay blocked, and subtracting a frame's time from it changes nothing, so it does not
            // fire twice.
            m_fCompletionCountdown = 1e38f;
            // A magic level waits for the player's click before it reports completion; other
            // levels report at once.
            if (m_bMagicLevel)
                m_bWaitingForClick = true;
            else Send(kEvComplete);
        }
    } else if (m_fFailureCountdown != 0) {
        m_fFailureCountdown -= g;
        if (m_fFailureCountdown < 0) {
            m_fFailureCountdown = 1e38f;
            Send(kEvFailed);
        }
    }
    // Stands before the mouse test, so a click seen in this frame is reported in the next one.
    if (m_bCompletionPending) {
        m_bCompletionPending = false;
        Send(kEvComplete);
    }
    if (hge && hge->Input_KeyDown(HGEK_LBUTTON)) Click();
}

void CField::UpdateHazards(float g) {
    // Bonus timers go on while a countdown runs; everything after the next line stops, so no
    // hazard can strike a level that is already decided.
    m_pBonuses->Update(g);
    if (m_fCompletionCountdown != 0 || m_fFailureCountdown != 0) return;
    m_pEvents->UpdateHazards(g);
    for (const auto& h : m_Holes)
        if (h->visible && h->GetPlant()) h->UpdateHazards(g);
}

void CField::SetCameraTarget(const CViewTransform& target, float topSpeed, float accel, float delay) {
    m_CameraTarget = target;
    m_fCameraTopSpeed = topSpeed;
    m_fCameraAccel = accel;
    // Stored negative and counted up: a delay of 2 starts at -2, and the move begins when
    // UpdateCamera has brought it to 0.
    m_fCameraDelay = -delay;
    m_fCameraSpeed = 0;
}

void CField::UpdateCamera(float g) {
    // The opening move's timer runs on its own, so the start window comes
    // even when the move settles before the timer ends.
    if (m_fStartZoomTimer != 0) {
        m_fStartZoomTimer -= g;
        if (m_fStartZoomTimer <= 0) {
            m_fStartZoomTimer = 0;
            Send(kEvStartZoomDone);
        }
    }
    m_fCameraDelay += g;
    if (m_fCameraDelay >= 0 && m_fCameraTopSpeed != 0) {
        m_fCameraSpeed += g * m_fCameraAccel;
        if (m_fCameraSpeed > m_fCameraTopSpeed || m_fCameraAccel == 0) m_fCameraSpeed = m_fCameraTopSpeed;
        // k is the share of the remaining way covered in this step: speed 0.6 and g 0.1 give 0.06,
        // so the move slows down as it nears its target. The limit of 1 keeps a long step from
        // overshooting.
        float k = g * m_fCameraSpeed;
        if (k > 1) k = 1;
        CViewTransform& c = m_Camera;
        const CViewTransform& t = m_CameraTarget;
        // Rotation and scale are tiny next to pixels, so they are weighted up. A scale difference
        // of 0.07 counts as 70, and the final snap waits until it is below 0.001.
        const float diff = std::fabs(t.dx - c.dx) + std::fabs(t.dy - c.dy) + std::fabs(t.x - c.x) + std::fabs(t.y - c.y) +
                           std::fabs((t.rotation - c.rotation) * 100) + std::fabs((t.scale - c.scale) * 1000);
        c.x += (t.x - c.x) * k;
        c.y += (t.y - c.y) * k;
        c.dx += (t.dx - c.dx) * k;
        c.dy += (t.dy - c.dy) * k;
        c.rotation += (t.rotation - c.rotation) * k;
        c.scale += (t.scale - c.scale) * k;
        if (diff < 1) {
            c = t;
            // A top speed of 0 marks the camera as at rest until SetCameraTarget sets a new one.
            m_fCameraTopSpeed = 0;
        }
    }
    for (const auto& h : m_Holes) h->SetCamera(m_Camera);
}

void CField::Render() {
    if (!hge) return;
    const CViewTransform& c = m_Camera;
    hge->Gfx_SetTransform(c.x, c.y, c.dx, c.dy, c.rotation, c.scale, c.scale);
    m_pSky->Render();
    for (CSceneNode* n : m_DrawList) n->Render();
    // Drawn after the whole list so that rain falls in front of it, but still under the camera's
    // transform; the call below then resets the transform for whatever is drawn next.
    m_pEvents->Storm()->RenderRain();
    hge->Gfx_SetTransform();
}

// ---------------------------------------------------------------- events

void CField::OnEvent(int id, int code) {
    // The sender's id is handed on unchanged as the hole number. Before a restore there are no
    // holes, so no id falls into this range.
    if (id >= FieldSender::kFirstHole && id < FieldSender::kFirstHole + static_cast<int>(m_Holes.size())) {
        switch (code) {
        case HoleCode::kGrown:
            CheckCompletion(false);
            break;
        case HoleCode::kFlowered:
            OnFullFlower(id);
            break;
        case HoleCode::kDeleted:
            OnPlantRemoved(id);
            break;
        case HoleCode::kSeedRipe:
            OnPollinationDone(id);
            break;
        default: break;
        }
    } else if (id == FieldSender::kInsects) {
        Send(kEvInsects);
    } else if (id == FieldSender::kStorm) {
        Send(kEvStorm);
    } else if (id == FieldSender::kClock && code == FieldCode::kTimeOut) {
        FailLevel();
    }
}

void CField::ShowRainbow() {
    if (m_pRainbow) m_pRainbow->Show(m_pRainbow->x, m_pRainbow->y);
}

CRainGround CField::RainGround() const {
    const CFieldView& view = m_pSky->View();
    CRainGround g;
    g.top = view.rainTop;
    g.bottom = view.rainBottom;
    g.scaleTop = view.splashScaleTop;
    g.scaleBottom = view.splashScaleBottom;
    return g;
}

float CField::ClockSpeed() const { return m_pClock->speedFactor; }

float CField::TopClockSpeed() const { return g_LevelSettings.time_speed_max; }

void CField::FollowStorm(float strength) {
    // Sky and wind each keep a copy of the storm's strength, and both are set here so that they
    // stay in step.
    m_pSky->storm = strength;
    m_pWind->storm = strength;
}

bool CField::IsStormActive() const {
    return m_pEvents->Storm()->IsActive();
}

void CField::OnFullFlower(int n) {
    CFieldHole* h = GetHole(n);
    if (!h || !h->GetPlant()) return;
    if (h->GetPlant()->GetMagicZone() != 0) {
        if (m_bMagicLevel) {
            m_nMagicHole = n;
            h->SwitchMagic(true, false, m_bFreeGardening);
            ShowRainbow();
            Send(kEvMagic);
        }
        // On a magic level a magic plant may meet the goal at its flowering threshold, before it
        // is fully grown, so the goal is tested already now.
        if (!m_bFreeGardening) CheckCompletion(false);
    }
    if (m_pBonuses->IsEnabled()) {
        std::vector<int> others;
        for (const auto& o : m_Holes)
            if (o->GetPlant() && o->Number() != n) others.push_back(o->Number());
        // Which of them is drawn anew from the clock each time.
        if (!others.empty() && hge) {
            hge->Random_Seed(0);
            m_pBonuses->RollHoleBonus(others[size_t(hge->Random_Int(0, static_cast<int>(others.size()) - 1))]);
        }
    }
    m_nLastFloweringHole = n;
    Send(kEvFullFlower);
}

void CField::OnPlantRemoved(int n) {
    // A bonus waiting in the hole goes with its plant, since it could no longer be pollinated.
    m_pBonuses->ClearHole(n);
    CheckCompletion(false);
    if (!m_pRainbow) return;
    for (const auto& h : m_Holes)
        if (h->GetPlant() && h->GetPlant()->GetMagicZone() != 0) return;
    // Reached only when no hole holds a magic plant any more; one that remains keeps the rainbow
    // up.
    m_pRainbow->Stop();
}

void CField::OnPollinationDone(int n) {
    CFieldHole* h = GetHole(n);
    if (!h) return;
    // Cross sets the new-discovery flag that is read below, and the count is raised before any
    // event goes out, so a listener finds it up to date.
    m_pCrosser->Cross(h);
    if (h->IsNewDiscovery()) m_nPlantsDiscovered++;
    m_nLastPollinatedHole = n;
    Send(kEvPollinated);
    if (h->IsNewDiscovery()) Send(kEvDiscovered);
}

// ---------------------------------------------------------------- the player's actions

int CField::TakePollen(int n) {
    CFieldHole* h = GetHole(n);
    CPlant* plant = h && h->visible ? h->GetPlant() : nullptr;
    // Pollen is just the plant's index and taking it uses nothing up; the only demand is an open
    // flower.
    if (!plant || plant->GetOpenedFlowers() <= 0) return -1;
    h->SwitchTakePollen(true);
    return plant->GetIndex();
}

bool CField::Pollinate(int n, int pollen) {
    CFieldHole* h = GetHole(n);
    CPlant* plant = h && h->visible ? h->GetPlant() : nullptr;
    // StartPollination comes last in the chain because it already changes the hole and takes its
    // bonus; it must not run if an earlier test fails.
    if (!plant || plant->GetOpenedFlowers() <= 0 || !StartPollination(n, pollen)) return false;
    h->SwitchPollen(true);
    return true;
}

CField::Watering CField::Water(int n) {
    CFieldHole* h = GetHole(n);
    if (!h || !h->visible || !h->GetPlant()) return Watering::kNoPlant;
    // Read before the thirst is ended, as the answer depends on the state the player found.
    const bool thirsty = h->IsThirsty();
    h->SetThirsty(false);
    return thirsty ? Watering::kQuenched : Watering::kWatered;
}

bool CField::Shelter(int n) {
    CFieldHole* h = GetHole(n);
    if (!h || !h->visible || !h->GetPlant()) return false;
    h->SwitchUmbrella(true);
    return true;
}

bool CField::Spray(float x, float y) {
    // The hit tests are repeated for this point first, because those left by Update belong to the
    // mouse position.
    HoverInsects(x, y);
    return SprayInsects();
}

namespace {
// The health one cut of the cutting tool takes.
float CutDamage() { return 1.05f / float(std::max(1, g_LevelSettings.kill_hit_times)); }
} // namespace

bool CField::Cut(int n) {
    CFieldHole* h = GetHole(n);
    CPlant* plant = h && h->visible ? h->GetPlant() : nullptr;
    if (!plant || h->IsBeingRemoved()) return false;
    // With kill_hit_times 3 a cut takes 0.35, so three cuts take 1.05 and finish a plant of full
    // health. The extra 5 percent keeps rounding from leaving a sliver of health that needs
    // another cut.
    h->AddPlantHealth(-CutDamage());
    if (plant->GetHealth() <= 0) h->StartRemoval();
    return true;
}

int CField::CutsToClear(int n) const {
    const CFieldHole* h = GetHole(n);
    const CPlant* plant = h && h->visible ? h->GetPlant() : nullptr;
    if (!plant || h->IsBeingRemoved() || plant->IsDead()) return 0;
    // The cuts as Cut takes them, one after the other.
    int cuts = 1;
    // Health 0.5 with cuts of 0.35 leaves 0.15 after the first and nothing after the second, so
    // the answer is 2. Repeated subtraction follows the same steps as Cut, where a division could
    // round differently.
    for (float health = plant->GetHealth() - CutDamage(); health > 0; health -= CutDamage()) cuts++;
    return cuts;
}

int CField::CollectSeed(int n) {
    CFieldHole* h = GetHole(n);
    CSlotRecord* r = h && h->visible ? h->Seeds().Record(0) : nullptr;
    if (!r || r->plantIndex < 0 || r->count <= 0) return -1;
    const int seed = r->plantIndex;
    // Emptied, the list reads as it did before the cross.
    if (--r->count == 0) *r = CSlotRecord{};
    return seed;
}

bool CField::IsOpenHole(int n) const {
    const CFieldHole* h = GetHole(n);
    return h && h->visible && !h->GetPlant();
}

CFieldHole* CField::Plant(int plantIndex, int n, int seed) {
    // The test for an open hole matters here: PlantSeed by itself accepts an occupied hole and
    // regrows the plant in it.
    return IsOpenHole(n) ? PlantSeed(plantIndex, seed, n) : nullptr;
}

void CField::Trash() {
    m_nHeldSeed = -1;
    // The held seed counts as a plant in play, so throwing it away can lose the last ideal one.
    CheckCompletion(false);
}

bool CField::Click() {
    if (!m_bWaitingForClick) return false;
    m_bWaitingForClick = false;
    // Only noted here; UpdateCountdowns sends the completion. The result tells the caller whether
    // the click was used up.
    m_bCompletionPending = true;
    return true;
}

// ---------------------------------------------------------------- the tools

CFieldHole* CField::PlantSeed(int p, int seed, int n) {
    CFieldHole* h = GetHole(n);
    // No planting once completion has begun, which includes the time after its countdown has
    // fired.
    if (m_fCompletionCountdown != 0 || !h || !IsValidPlant(p)) return nullptr;
    CDNARecord* record = m_pLibrary->Get(p);
    const bool ideal = m_pActive && m_pActive->IsIdealIndex(p);
    // Planting an ideal plant makes it the target. On a magic level its record also gets the zone,
    // and that happens before the plant is generated and asked for its magic zone.
    if (ideal) {
        m_pValue->Params().target = p;
        if (m_bMagicLevel) record->magicZone = m_nZone;
    }
    CPlant* plant = h->GetPlant();
    if (!plant) plant = new CPlant(h);
    plant->SetDNAIndex(p);
    plant->Generate(seed, false);
    h->SetPlant(plant);

    m_nPlantsGrown++;
    h->SwitchSelection(false);
    h->SwitchPut(true);
    h->SwitchIdeal(ideal, false, true);
    if (m_bFreeGardening && plant->GetMagicZone() != 0) {
        h->SwitchMagic(true, true, true);
        ShowRainbow();
    }

    plant->ResetGrowth(g_PlantSettings.fInitAge);
    plant->SetGrowthMultiplier(1.0f / m_fGrowthFactor);
    // Colours this hole now; otherwise the new plant would show without its tint until the colour
    // timer next runs out.
    RecalcColors(n);
    m_nLastPlantedHole = n;
    return h;
}

bool CField::StartPollination(int n, int q) {
    CFieldHole* h = GetHole(n);
    if (q < 0 || !h || !h->CanReceivePollen()) return false;
    // A countdown of 0 means "none": a ripening time of 0 ripens at once.
    const float t = g_LevelSettings.timer_ripeseed_max;
    h->StartRipening(t > 0 ? t : 1e-4f, q);
    // Asked before TakeHoleBonus, which empties the hole's kind along with all the others.
    if (m_pBonuses->IsEnabled() && m_pBonuses->HoleKind(n) == CBonusBlock::kTimeControl) Send(kEvTimeControlBonus);
    m_pBonuses->TakeHoleBonus(n);
    return true;
}

bool CField::IsGrownEnough(const CPlant& plant) const {
    const float f = plant.GetAgeFraction();
    if (f >= g_PlantSettings.fCompleteGrowTreshold) return true;
    // On a magic level a magic plant needs to reach only the flowering threshold, not full growth.
    return m_bMagicLevel && plant.GetMagicZone() != 0 && f >= g_PlantSettings.fFlowersGrowTreshold;
}

bool CField::IsGoalReached() const {
    if (!m_pActive) return false;
    for (const auto& h : m_Holes) {
        const CPlant* p = h->GetPlant();
        if (!p || !h->visible || p->GetHealth() == 0) continue;
        if (m_pActive->IsIdealIndex(p->GetIndex()) && IsGrownEnough(*p)) return true;
    }
    return false;
}

std::vector<int> CField::GetPlantsInPlay() const {
    std::vector<int> list;
    auto add = [&](int i) {
        // Drops duplicates and the -1 of an empty hand, so each kind is listed once however many
        // plants and seeds there are of it.
        if (i >= 0 && std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
    };
    const CSlotList& bar = m_pInventory->Bar();
    for (int i = 0; i < bar.Size(); i++)
        if (bar.GetCount(i) >= 1) add(bar.GetIndex(i));
    for (const auto& h : m_Holes) {
        // Dead plants do not count, but a seed lying in the same hole does.
        if (const CPlant* p = h->GetPlant(); p && p->GetHealth() > 0) add(p->GetIndex());
        if (h->Seeds().GetCount(0) > 0) add(h->Seeds().GetIndex(0));
    }
    add(m_nHeldSeed);
    return list;
}

bool CField::IsIdealLost() const {
    if (!m_pActive) return false;
    const std::vector<int> list = GetPlantsInPlay();
    // An ideal plant or seed still in play is not lost, however few kinds
    // are left to cross.
    for (int i : list)
        if (m_pActive->IsIdealIndex(i)) return false;
    return m_pActive->NeedsMore(list);
}

void CField::CheckCompletion(bool immediate) {
    if (m_bFreeGardening) return;
    const bool goal = IsGoalReached();
    const bool failed = m_pClock->Remaining() == 0 || IsIdealLost();
    // A reached goal wins over a failure found in the same check, for instance when the time runs
    // out just as the ideal plant is grown.
    if (goal) {
        if (m_fCompletionCountdown == 0) StartCompletion();
        // -1 makes the next UpdateCountdowns fire without waiting out the delay.
        if (immediate && m_fCompletionCountdown != 0) m_fCompletionCountdown = -1;
    } else if (failed) {
        if (m_fFailureCountdown == 0) FailLevel();
    } else {
        // With neither goal nor failure, a countdown already begun is called off, for example when
        // the ideal plant is removed during the delay.
        m_fCompletionCountdown = 0;
        m_fFailureCountdown = 0;
    }
}

void CField::StartCompletion() {
    if (m_bFreeGardening) return;
    // Plants and hazards are halted first, so nothing can undo the goal while the delay and the
    // zoom run.
    for (const auto& h : m_Holes) h->Freeze(true);
    m_pEvents->Stop();
    m_pInventory->StampDiscoveries(m_pLibrary);
    const CLevelSettings& s = g_LevelSettings;
    const float delay = m_bMagicLevel ? s.timer_complete_magic_delay : s.timer_complete_common_delay;
    m_fCompletionCountdown = delay > 0 ? delay : 1e-4f; // 0 would mean "not running"
    const float zoomDelay = m_bMagicLevel ? s.timer_zoom_magic_delay : s.timer_zoom_common_delay;
    for (const auto& h : m_Holes) {
        const CPlant* p = h->GetPlant();
        if (p && m_pActive->IsIdealIndex(p->GetIndex()))
            SetCameraTarget(CViewTransform{h->x, h->y, 0, 0, 0, s.zoom_complete_scale}, s.zoom_complete_speed,
                            s.zoom_complete_accel, zoomDelay);
    }
    Send(kEvGoalReached);
}

void CField::FailLevel() {
    if (m_bFreeGardening) return;
    // Nothing is sent from here: -1 counts as running and as due, so the next UpdateCountdowns
    // sends kEvFailed, provided no completion countdown is set.
    m_fFailureCountdown = -1;
}

// ---------------------------------------------------------------- questions

int CField::GetHoleAt(float px, float py, float radius) const {
    int best = 0;
    float bestD = 90000.0f;
    for (const auto& h : m_Holes) {
        if (!h->visible || !h->IsMouseEnabled() || !h->HitTestHole(px, py, radius)) continue;
        float dx = h->x - px, dy = h->y - py;
        if (h->GetPlant()) {
            // A tenth of the distance makes a planted hole win over empty ones nearby: planted at
            // 50 pixels scores 25, while empty at 6 pixels scores 36. The starting limit of 90000
            // lets an empty hole count up to 300 pixels away.
            dx *= 0.1f;
            dy *= 0.1f;
        }
        const float d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = h->Number();
        }
    }
    return best;
}

void CField::ScheduleThirst(int hole, float seconds) {
    if (hole < 1 || hole > kHoles || !std::isfinite(seconds)) return;
    m_nThirstHole = hole;
    // A time of 0 or less leaves no countdown at all, so it cancels a thirst that was scheduled
    // instead of starting it at once.
    m_fThirstCountdown = seconds > 0 ? seconds : 0;
}

int CField::CountPlantedHoles() const {
    int n = 0;
    for (const auto& h : m_Holes)
        if (h->GetPlant()) n++;
    return n;
}

int CField::CountEmptyHoles() const {
    int n = 0;
    // Only visible holes count as empty, whereas CountPlantedHoles ignores visibility, so the two
    // results need not add up to the number of holes.
    for (const auto& h : m_Holes)
        if (h->visible && !h->GetPlant()) n++;
    return n;
}

int CField::GetLowestStarHole() const {
    if (!m_pActive) return -1;
    int best = -1;
    float bestRatio = 100.0f;
    int ideal = m_pActive->GetIdealStars();
    // Keeps the division below valid when the processor reports no stars for the ideal.
    if (ideal <= 0) ideal = 1;
    for (const auto& h : m_Holes) {
        const CPlant* p = h->GetPlant();
        if (!p) continue;
        const float ratio = static_cast<float>(m_pActive->GetStarsByIndex(p->GetIndex())) / static_cast<float>(ideal);
        // On a tie the lower hole number stays, as only a smaller ratio replaces it. Without any
        // plant the answer is -1, not 0.
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = h->Number();
        }
    }
    return best;
}

int CField::FindEmptyHole() const {
    std::vector<CFieldHole*> order;
    for (const auto& h : m_Holes) order.push_back(h.get());
    // The largest y comes first, which is the hole lowest on the screen; the stable sort keeps
    // holes of equal y in the order of their numbers.
    std::stable_sort(order.begin(), order.end(), [](const CFieldHole* a, const CFieldHole* b) { return a->y > b->y; });
    for (CFieldHole* h : order)
        if (h->visible && !h->GetPlant()) return h->Number();
    return 0;
}

void CField::Highlight(int hole) {
    // At most one hole is lit, and a number that fits none, such as 0, clears them all.
    for (const auto& h : m_Holes) h->SetHoverHighlight(h->Number() == hole);
}

// A hole number limits the work to that plant, and 0 means all of them. The scenery at the end is
// coloured in either case.
void CField::RecalcColors(int n) {
    const CLevelSettings& s = g_LevelSettings;
    const hgeColorRGB& farPlant = m_pSky->Color(CFieldSky::kFarPlant);
    const hgeColorRGB& nearPlant = m_pSky->Color(CFieldSky::kNearPlant);
    for (const auto& h : m_Holes) {
        if (n > 0 && h->Number() != n) continue;
        CPlant* p = h->GetPlant();
        if (!p) continue;
        hgeColorRGB ambient = farPlant * h->depth + nearPlant * (1 - h->depth);
        // An umbrella keeps its plant out of the storm's darkening as far as it covers it.
        const float cover = h->UmbrellaEffect()->coverage;
        if (cover > 0 && cover <= 1) {
            const hgeColorRGB clear = m_pSky->ClearPlantColor(CFieldSky::kFarPlant) * h->depth +
                                      m_pSky->ClearPlantColor(CFieldSky::kNearPlant) * (1 - h->depth);
            ambient = ambient * (1 - cover) + clear * cover;
        }
        // Rises from 0 to 1 while the timer runs down from its maximum: with a quarter of the time
        // left it is 0.75. It scales the strength of the dead tint, so a dying plant changes
        // colour gradually.
        const float dying = !h->IsBeingRemoved() ? 0.0f : 1 - h->DeadTintTimer() / s.timer_tintdead_max;
        float dead[4];
        std::memcpy(dead, g_PlantSettings.deadTint, sizeof dead);
        dead[3] *= dying;
        p->SetTint(dead, 1.0f, false);
        const float amb[4] = {ambient.r, ambient.g, ambient.b, ambient.a};
        float weight = 1.0f;
        if (h->IsBeingRemoved()) {
            const float f = h->RemovalTimer() / s.timer_remove_max;
            // Squared, so the ambient tint fades quickly at first: with half of the removal time
            // left, its weight is already down to 0.25.
            weight = f * f;
        }
        p->SetTint(amb, weight, true);
        p->RefreshColors();
    }
    const float top = m_pSky->View().rangeTop, bottom = m_pSky->View().rangeBottom;
    const hgeColorRGB& farObj = m_pSky->Color(CFieldSky::kFarObject);
    const hgeColorRGB& nearObj = m_pSky->Color(CFieldSky::kNearObject);
    for (CSceneNode* node : m_DrawList) {
        if (!node->visible) continue;
        // 1 at the top of the range, where the far colour applies, and 0 at the bottom, where the
        // near one does. With top 200 and bottom 600, a node at y 300 gets 0.75.
        float t = top != bottom ? (node->y - bottom) / (top - bottom) : 0.0f;
        // Written as a negation so that a NaN position also ends up at 0.
        if (!(t >= 0)) t = 0;
        if (t > 1) t = 1;
        hgeColorRGB c = farObj * t + nearObj * (1 - t);
        c.a = 1;
        node->color = c.GetHWColor();
    }
}
