/*
 * Decides what is drawn at the mouse and when this object is the game's current cursor. Tool, seed
 * and pollen are separate states kept in step by a few methods: HoldTool changes the tool, clears
 * the pollen and returns carried seeds, while the seed methods put a tool back before taking one
 * and end in ShowHand. ShowHand and HoldTool make this the current cursor or bring back the
 * default one. Update only animates the carried flower; the particles run in their own cursor
 * object.
 */
#include "gameplay/panel/ToolCursor.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/field/Field.h"
#include "gameplay/panel/SeedInfoPanel.h"
#include "gameplay/panel/ToolButton.h"
#include "gui/ControlFactory.h"
#include "hgeparticle.h"
#include "hgesprite.h"
#include "plants/DNATable.h"
#include "plants/PlantPart.h"
#include "plants/SeedIcon.h"

CToolParticles::CToolParticles() {
    if (hgeParticleSystem* p = CControlFactory::FindParticles("parTool.Poll"))
        m_pPollen = std::make_unique<hgeParticleSystem>(*p);
    // Changes are made to the copy, not to the shared resource. A lifetime of -1 lets the water
    // run until stopped, and since direction 0 points up in HGE, pi makes it fall.
    if (hgeParticleSystem* w = CControlFactory::FindParticles("parTool.GiveWater")) {
        m_pWater = std::make_unique<hgeParticleSystem>(*w);
        m_pWater->info.fLifetime = -1;
        m_pWater->info.fSpinStart = m_pWater->info.fSpinEnd = m_pWater->info.fSpinVar = 0;
        m_pWater->info.fDirection = 3.14159265f;
    }
}

CToolParticles::~CToolParticles() = default;

void CToolParticles::Update(float dt) {
    if (!hge) return;
    float x = 0, y = 0;
    hge->Input_GetMousePos(&x, &y);
    // One random angle each frame puts the emitters on circles around the mouse, so the particles
    // come from a ring and not from one point. With radius 10 and an angle of half pi, the emitter
    // is 10 pixels below the mouse.
    float a = hge->Random_Float(0, 6.2831853f);
    if (m_pPollen) {
        m_pPollen->Update(dt);
        m_pPollen->MoveTo(x + std::cos(a) * flowerRadius, y + std::sin(a) * flowerRadius);
    }
    if (m_pWater) {
        m_pWater->MoveTo(x + std::cos(a) * waterRadius, y + std::sin(a) * waterRadius);
        m_pWater->Update(dt);
    }
}

void CToolParticles::Render() {
    if (m_pPollen) m_pPollen->Render();
    if (m_pWater) m_pWater->Render();
}

void CToolParticles::ShowPollen(bool on) {
    if (!m_pPollen) return;
    if (on && hge) {
        float x = 0, y = 0;
        hge->Input_GetMousePos(&x, &y);
        m_pPollen->FireAt(x, y);
    } else {
        // Stop without an argument ends the emission but lets living particles run out; StopAll
        // passes true and removes them at once.
        m_pPollen->Stop();
    }
}

void CToolParticles::ShowWater(bool on) {
    if (!m_pWater) return;
    if (on && hge) {
        float x = 0, y = 0;
        hge->Input_GetMousePos(&x, &y);
        m_pWater->FireAt(x, y);
        // The shift is read only here, so a change of waterDx or waterDy shows from the next
        // ShowWater(true).
        m_pWater->SetTranslation(waterDx, waterDy);
    } else {
        m_pWater->Stop();
    }
}

void CToolParticles::StopAll() {
    if (m_pPollen) m_pPollen->Stop(true);
    if (m_pWater) m_pWater->Stop(true);
}

float CToolCursor::s_fFlowerScaleMin = 1.9f;
float CToolCursor::s_fFlowerScaleMax = 2.1f;
float CToolCursor::s_fFlowerShowTime = 0.15f;

void CToolCursor::ReadFlowerSettings() {
    s_fFlowerScaleMin = g_Settings.GetFloat("Gameplay.Tools", "poll_flower_scale_min", 1.9f);
    s_fFlowerScaleMax = g_Settings.GetFloat("Gameplay.Tools", "poll_flower_scale_max", 2.1f);
    s_fFlowerShowTime = g_Settings.GetFloat("Gameplay.Tools", "timer_flower_show_max", 0.15f);
}

CToolCursor::CToolCursor(CDNATable* library)
    : m_pLibrary(library), m_pIcon(std::make_unique<CSeedIcon>(0, -1)), m_fFlowerScale(s_fFlowerScaleMin) {}

// The cursor holder must not keep a pointer to a deleted object, so the default cursor takes over
// first.
CToolCursor::~CToolCursor() {
    if (g_pCursor && g_pCursor->GetCurrent() == this) g_pCursor->ShowDefault();
    if (m_pFlower) m_pFlower->DeleteTree();
}

int CToolCursor::GetHeldKind() const { return m_pTool ? m_pTool->GetKind() : 0; }

void CToolCursor::BecomeCurrent() {
    if (g_pCursor) g_pCursor->SetCurrent(this);
}

// The old button is shown before the new one is hidden, so taking the same button again leaves it
// hidden. A null button means an empty tool hand. The sprite is borrowed, not owned.
void CToolCursor::HoldTool(CToolButton* button, hgeSprite* cursorSprite) {
    if (m_pTool) m_pTool->bVisible = true;
    m_pTool = button;
    if (m_pTool) m_pTool->bVisible = false;
    SetPollen(-1);
    tilt = 0;
    m_pSprite = cursorSprite;
    m_fDx = m_fDy = 0;
    if (m_pSprite) {
        // Drawn centred on the mouse, turned about its hot spot.
        float hx = 0, hy = 0;
        m_pSprite->GetHotSpot(&hx, &hy);
        // Offset from the picture's middle to its hot spot. For a width of 64 and a hot spot at 50
        // it is 18: the hot spot is drawn 18 right of the mouse, and the left edge falls 32 left
        // of it.
        m_fDx = hx - m_pSprite->GetWidth() / 2;
        m_fDy = hy - m_pSprite->GetHeight() / 2;
    }
    if (m_pTool) {
        // m_pTool is already set here, so when ReturnSeeds empties the hand, ShowHand does not
        // switch to the default cursor.
        ReturnSeeds();
        BecomeCurrent();
    } else if (g_pCursor && g_pCursor->GetCurrent() == this) {
        g_pCursor->ShowDefault();
    }
    int kind = GetHeldKind();
    if (kind != CToolButton::KIND_POLL) m_Particles.ShowPollen(false);
    if (kind != CToolButton::KIND_WATER) m_Particles.ShowWater(false);
}

// A plant without a record still gets an icon, built from fixed values, so the hand never shows
// that of the seed before.
void CToolCursor::SetSeedIcon(int plantIndex) {
    const CDNARecord* r = (m_pLibrary && plantIndex >= 0) ? m_pLibrary->Get(plantIndex) : nullptr;
    if (r)
        m_pIcon->Build(m_pLibrary->Hash(r->genes), r->zone);
    else
        m_pIcon->Build(1, 1);
}

void CToolCursor::ShowHand() {
    if (m_Hand.Holds()) {
        SetSeedIcon(m_Hand.Seed());
        BecomeCurrent();
    } else if (!m_pTool && g_pCursor && g_pCursor->GetCurrent() == this) {
        g_pCursor->ShowDefault();
    }
}

// The hole and its seed are checked before the tool is put back, so a click that finds nothing
// leaves the tool in hand. TakeRipe can still refuse after that; then the tool is already back.
bool CToolCursor::TakeRipeSeed(CField& field, int hole) {
    CFieldHole* h = field.GetHole(hole);
    if (m_Hand.Holds() || !h || CSeedHand::IsEmpty(h->Seeds().Record(0))) return false;
    if (m_pTool) HoldTool(nullptr, nullptr);
    if (!m_Hand.TakeRipe(field, hole)) return false;
    hoveredSeed = -1;
    ShowHand();
    return true;
}

CSeedHand::Click CToolCursor::ClickSlot(CSlotRecord* target, const std::vector<CSlotRecord*>& chain, bool canTake,
                                        CSlotRecord** moved) {
    // Worked out before the click, which changes the hand. Only a click that can take a seed puts
    // the tool back; one on an empty slot leaves it.
    const bool taking = !m_Hand.Holds() && canTake && !CSeedHand::IsEmpty(target);
    if (taking && m_pTool) HoldTool(nullptr, nullptr);
    const CSeedHand::Click click = m_Hand.ClickSlot(target, chain, canTake, moved);
    if (click == CSeedHand::Click::kTaken) hoveredSeed = -1;
    ShowHand();
    return click;
}

void CToolCursor::ReleaseSeed() {
    m_Hand.Release();
    ShowHand();
}

void CToolCursor::HoldLooseSeed(int plantIndex) {
    if (plantIndex < 0) return;
    if (m_pTool) HoldTool(nullptr, nullptr);
    m_Hand.HoldLoose(plantIndex);
    ShowHand();
}

void CToolCursor::ReturnSeeds() {
    m_Hand.Return();
    ShowHand();
}

// Pollen and flower are separate: with a valid plant but no flower the particles still run and the
// tool's own sprite stays. Each call starts afresh, deleting the former copy and setting the
// grow-in back to its beginning.
void CToolCursor::SetPollen(int plantIndex, const CPlantPart* flower) {
    m_nPollen = plantIndex;
    m_Particles.ShowPollen(plantIndex >= 0);
    m_fShowTimer = 0;
    m_fFlowerScale = s_fFlowerScaleMin;
    m_fFlowerDy = 0;
    if (m_pFlower) {
        m_pFlower->DeleteTree();
        m_pFlower = nullptr;
    }
    if (!flower || plantIndex < 0) return;
    // The part with its own children only: its following siblings (the
    // segment's other flowers and leaves) stay on the plant.
    m_pFlower = flower->Clone(nullptr);
    // The copied siblings are freed here and the links cleared, so that the tree deleted later is
    // this part and its children alone.
    if (m_pFlower->next) m_pFlower->next->DeleteTree();
    m_pFlower->next = nullptr;
    m_pFlower->prev = nullptr;
    m_pFlower->start[0] = m_pFlower->start[1] = 0;
    // Sets scale and offset for the first picture, which may be drawn before the next regular
    // Update.
    Update(0);
}

// Uses the full scale and not the present one, so the height stays the same while the flower grows
// in: length 20 at scale 2.1 gives 42.
float CToolCursor::GetFlowerHeight() const { return m_pFlower ? m_pFlower->GetGrownLength() * s_fFlowerScaleMax : 0.0f; }

// The seed is let go, not returned to its slot. StopAll comes last to remove the particles that
// HoldTool only lets run out.
void CToolCursor::DropAll() {
    ReleaseSeed();
    HoldTool(nullptr, nullptr);
    m_Particles.StopAll();
}

void CToolCursor::Update(float dt) {
    if (!m_pFlower) return;
    const float max = s_fFlowerShowTime;
    m_fShowTimer = std::min(m_fShowTimer + dt, max > 0 ? max : 0.0f);
    // A show time of 0 shows the flower at its full scale at once.
    const float t = max > 0 ? m_fShowTimer / max : 1.0f;
    // The curve goes beyond its end and comes back: e is 1 at half time, 1.125 at three quarters
    // and 1 at the end. With scales 1.9 and 2.1 the flower reaches 2.125 before it settles at 2.1.
    const float e = 2 * t * (1.5f - t);
    m_fFlowerScale = (1 - e) * s_fFlowerScaleMin + e * s_fFlowerScaleMax;
    // A flower head hangs at the mouse; a petal or other part below it.
    m_fFlowerDy = m_pFlower->type == kPartFlower ? 0.0f : std::floor(m_pFlower->GetGrownLength() * m_fFlowerScale * 0.5f + 0.5f);
}

void CToolCursor::Render() {
    if (!hge) return;
    float x = 0, y = 0;
    hge->Input_GetMousePos(&x, &y);
    // A carried flower goes before a seed, and a seed before the tool's sprite; just one of them
    // is drawn.
    if (m_pFlower) {
        m_pFlower->RenderTree(x, y + m_fFlowerDy, m_fFlowerScale, 0);
    } else if (m_Hand.Holds()) {
        m_pIcon->Render(x, y, 1.0f);
    } else if (m_pSprite) {
        m_pSprite->SetColor(0xFFFFFFFF);
        m_pSprite->RenderEx(x + m_fDx, y + m_fDy, tilt, 1.0f);
    }
    if (crossResult && m_nPollen >= 0 && GetHeldKind() == CToolButton::KIND_POLL) crossResult->Render();
}
