/*
 * Runs one planting place: it keeps a plant with its effects, hazards and seed countdown, draws it
 * and tests the mouse against it. Update steps the plant first, passes its signals to the listener
 * as codes, then steps effects and timers; a plant without health goes through StartRemoval and,
 * once the timer ends, DeletePlant. A timer at 0 is not running, and the methods test for exactly
 * that value. Render and the hit tests share the transform SetCamera stores, so it has to be
 * called again when the hole or the camera moves. Restore needs the plant set beforehand.
 */
#include "gameplay/field/FieldHole.h"

#include <cmath>

#include "app/Globals.h"
#include "gameplay/effects/IdealPlantEffect.h"
#include "gameplay/effects/MagicEffect.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/effects/SoundEffects.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/effects/WaterEffect.h"
#include "gameplay/field/FieldCodes.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gui/GuiListener.h"
#include "hgesprite.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"
#include "records/FieldBackup.h"

namespace {

// The engine's rotation of a vector (the one Gfx_SetTransform applies).
void Turn(float rot, float ux, float uy, float* ox, float* oy) {
    // At a quarter turn (1, 0) becomes (0, -1). The negated angle turns it back, which is how the
    // hit tests go from the screen to the hole.
    const float c = std::cos(rot), s = std::sin(rot);
    *ox = c * ux + s * uy;
    *oy = -s * ux + c * uy;
}

} // namespace

CFieldHole::CFieldHole(int number, CFieldSky* sky, IGuiListener* listener)
    : CSceneNode(number), m_Seeds(1), m_pListener(listener), m_pSky(sky),
      m_pIdeal(std::make_unique<CIdealPlantEffect>(this)), m_pPollen(std::make_unique<CPollenEffect>()),
      m_pPut(std::make_unique<CPutEffect>()), m_pTreeDelete(std::make_unique<CTreeDeleteEffect>()),
      m_pSelection(std::make_unique<CSelectionEffect>(this)), m_pTakePollen(std::make_unique<CTakePollenEffect>()),
      m_pHealth(std::make_unique<CHealthIndicatorEffect>()), m_pInsects(std::make_unique<CInsectsEffect>(this)),
      m_pWater(std::make_unique<CWaterEffect>(this)), m_pStormDamage(std::make_unique<CStormDamageEffect>(this)),
      m_pUmbrella(std::make_unique<CStormShelterEffect>(this)) {
    // Plain pointers to effects the unique_ptrs own; replacing one of those effects would leave a
    // dangling entry here.
    m_Effects = {m_pIdeal.get(),     m_pPollen.get(),      m_pPut.get(),     m_pTreeDelete.get(),
                 m_pSelection.get(), m_pTakePollen.get(),  m_pHealth.get(),  m_pInsects.get(),
                 m_pWater.get(),     m_pStormDamage.get(), m_pUmbrella.get()};
    color = 0xFFFFFFFF;
    visible = false;
    m_Thirst.target = m_pWater.get();
    m_Thirst.Enable();
    // The insects get the listener itself, so what they report does not pass through Notify.
    m_pInsects->SetListener(listener, FieldSender::kInsects, FieldCode::kInsectsCame);
    // Some effects are built without the hole; this gives them their owner too.
    for (CEffect* e : m_Effects) e->owner = this;
}

// Defined here because the header only forward-declares the plant and the effects, and unique_ptr
// needs the full types to delete them.
CFieldHole::~CFieldHole() = default;

void CFieldHole::Notify(int sender, int code) {
    if (m_pListener) m_pListener->OnEvent(sender, code);
}

// ---------------------------------------------------------------- the plant

void CFieldHole::SetPlant(CPlant* plant) {
    // Passing the plant already held must not reset the pointer, which would delete the very plant
    // being kept. Another plant replaces and deletes the old one without a kDeleted report; null
    // just empties the hole.
    if (m_pPlant.get() != plant) m_pPlant.reset(plant);
    if (m_pPlant) {
        m_pPlant->SetOwner(this);
        m_pPlant->SetShadowSprite(m_pSky ? m_pSky->GrassSprite() : nullptr);
    }
    // A replaced or regenerated plant: the insects find their parts again by id.
    m_pInsects->RebindPlant();
    m_pHealth->x = x;
    m_pHealth->y = y;
    m_pHealth->Start();
    // A new plant starts without the last one's pollen.
    m_nPollenIndex = -1;
    // With the timers at 0 a removal begun for the previous plant cannot go on to delete this one.
    m_fRipeCountdown = 0;
    m_fRemovalTimer = 0;
    m_fDeadTintTimer = 0;
    m_fHoleTimer = 0;
}

// The insects stop while their plant still exists and rebind once it is gone, so they keep no hold
// on deleted parts. The report comes last: the listener finds the hole already empty.
void CFieldHole::DeletePlant() {
    m_pInsects->Stop();
    m_pPlant.reset();
    m_pInsects->RebindPlant();
    Notify(id, HoleCode::kDeleted);
}

bool CFieldHole::HasLivingPlant() const {
    return m_pPlant && m_pPlant->GetHealth() != 0.0f && !m_pPlant->IsDead();
}

void CFieldHole::AddPlantHealth(float delta) {
    if (m_pPlant) m_pPlant->AddHealth(delta);
}

void CFieldHole::Freeze(bool on) {
    if (m_pPlant) m_pPlant->SetDead(on);
}

void CFieldHole::StartRemoval() {
    // The timers start once per plant: a second call while the removal runs does not extend it.
    // The clean-up below runs on each call, even for an empty hole.
    if (m_pPlant && m_fRemovalTimer == 0 && !m_pPlant->IsDead()) {
        m_pPlant->StartDying();
        m_fDeadTintTimer = g_LevelSettings.timer_tintdead_max;
        m_fRemovalTimer = g_LevelSettings.timer_remove_max;
        m_fHoleTimer = g_LevelSettings.timer_hole_max;
        SwitchTreeDelete(true);
    }
    SetInsects(false);
    SetThirsty(false);
    m_pWater->Reset();
    SwitchSelection(false);
    SwitchIdeal(false, false);
    if (m_pMagic) SwitchMagic(false, false, true);
    SwitchUmbrella(false);
    m_bToolHighlight = false;
    m_bHoverHighlight = false;
    m_fRipeCountdown = 0;
    // Pollen, countdown and seeds go together, so a dying plant leaves no harvest behind.
    m_nPollenIndex = -1;
    m_Seeds.Clear();
}

// ---------------------------------------------------------------- hazards

void CFieldHole::SetThirsty(bool on) {
    if (on) {
        // A plant already thirsty is left alone, so repeated calls neither replay the sound nor
        // reset the trigger.
        if (m_pPlant && m_pPlant->GetDyingSpeed() <= 0 && !m_pWater->IsActive()) {
            SwitchEffect(m_pWater.get(), true, true);
            m_Thirst.Reset();
        }
    } else {
        m_pWater->Stop();
        m_Thirst.Reset();
    }
}

bool CFieldHole::IsThirsty() const { return m_pWater->IsActive(); }

void CFieldHole::SetInsects(bool on) {
    if (on) {
        // Neither the plant nor insects already present are checked here, and each call reports; a
        // caller that cares asks HoldsThrivingPlant and HasInsects first.
        SwitchEffect(m_pInsects.get(), true, false);
        Notify(FieldSender::kInsects, FieldCode::kInsectsCame);
    } else {
        m_pInsects->Stop();
    }
}

bool CFieldHole::HasInsects() const { return m_pInsects->IsActive(); }

void CFieldHole::KillInsects() { m_pInsects->KillAll(); }

bool CFieldHole::HoldsPlant() const { return visible && m_pPlant; }

bool CFieldHole::HoldsThrivingPlant() const { return HoldsPlant() && m_pPlant->GetDyingSpeed() <= 0; }

void CFieldHole::ArmInsects(bool on) { m_pInsects->SetArmed(on); }
bool CFieldHole::SprayInsect() { return m_pInsects->KillHovered(); }
void CFieldHole::EndSpray() { m_pInsects->ReleaseHeld(); }

void CFieldHole::SetStorm(bool on) {
    SwitchEffect(m_pStormDamage.get(), on, false);
    if (on) {
        // The storm takes the place of the other hazards: thirst ends, the insects are cleared at
        // once, and the trigger stays disabled until the storm is switched off.
        SetThirsty(false);
        m_pInsects->Stop();
        m_pInsects->Clear();
        m_Thirst.Reset();
        m_Thirst.Disable();
    } else {
        m_Thirst.Enable();
    }
}

void CFieldHole::EnableThirstTimer(bool on) {
    if (on) m_Thirst.Enable();
    else m_Thirst.Disable();
}

// Sets a separate flag rather than calling Enable or Disable, which SetStorm and EnableThirstTimer
// use.
void CFieldHole::SuppressThirst(bool on) { m_Thirst.suspended = on; }

void CFieldHole::SetStormStrength(float strength) { m_pUmbrella->SetStorm(strength); }

void CFieldHole::EnableEffects(bool on) {
    m_pWater->enabled = on;
    m_pInsects->enabled = on;
    m_pStormDamage->enabled = on;
}

void CFieldHole::UpdateHazards(float dt) {
    if (!visible || !m_pPlant) return;
    // A storm over an open umbrella does no harm, so the plant regains health during it; insects
    // or thirst stop the gain even then.
    const bool harmful = m_pInsects->IsActive() || m_pWater->IsActive() ||
                         (m_pStormDamage->IsActive() && !m_pUmbrella->IsActive());
    // No gain during a removal: Update counts the removal down only while health is exactly 0, so
    // any health won back would stall it.
    if (m_fRemovalTimer == 0 && !harmful) m_pPlant->AddHealth(g_PlantSettings.fHealthSpeedPlus * dt);
    // A dying or dead plant never gets thirsty.
    if (!m_pStormDamage->IsActive() && m_pPlant->GetDyingSpeed() <= 0 && m_pPlant->GetHealth() > 0) m_Thirst.Update(dt);
}

// ---------------------------------------------------------------- effects

void CFieldHole::SwitchEffect(CEffect* e, bool on, bool sound) {
    if (!e) return;
    // The place is copied at the moment of the switch, so an effect starts where the hole stands
    // now.
    e->x = x;
    e->y = y;
    // The selection ring keeps its grow fraction in its scale.
    if (e != m_pSelection.get()) e->hscale = hscale;
    e->owner = this;
    if (on) {
        e->Start();
        if (sound) e->PlaySound();
    } else {
        e->Stop();
    }
}

void CFieldHole::WarmUp(CEffect* e) {
    // 50 steps of 0.04 make 2 seconds, so the effect appears already in full play instead of
    // building up.
    for (int i = 0; i < 50; i++) e->Update(0.04f);
}

void CFieldHole::SwitchIdeal(bool on, bool warmUp, bool sound) {
    // A warmed-up effect is meant to look as if it had been running, so it starts without its
    // sound.
    SwitchEffect(m_pIdeal.get(), on, on && sound && !warmUp);
    if (on && warmUp) WarmUp(m_pIdeal.get());
}

void CFieldHole::SwitchMagic(bool on, bool warmUp, bool silent) {
    // The magic effect is made on first use and then kept; switching off one that was never made
    // does nothing.
    if (!m_pMagic) {
        if (!on) return;
        m_pMagic = std::make_unique<CMagicEffect>(this);
    }
    SwitchEffect(m_pMagic.get(), on, on && !warmUp && !silent);
    if (on && warmUp) WarmUp(m_pMagic.get());
}

void CFieldHole::SwitchSelection(bool on) { SwitchEffect(m_pSelection.get(), on, false); }
void CFieldHole::SwitchPut(bool on) { SwitchEffect(m_pPut.get(), on, false); }
void CFieldHole::SwitchPollen(bool on) { SwitchEffect(m_pPollen.get(), on, false); }
void CFieldHole::SwitchTakePollen(bool on) { SwitchEffect(m_pTakePollen.get(), on, false); }
void CFieldHole::SwitchTreeDelete(bool on) { SwitchEffect(m_pTreeDelete.get(), on, false); }
// Opening plays the umbrella's sound; closing it early (the plant goes) is silent.
void CFieldHole::SwitchUmbrella(bool on) { SwitchEffect(m_pUmbrella.get(), on, on); }

void CFieldHole::StartRipening(float seconds, int pollen) {
    // Overwrites a ripening under way, so CanReceivePollen should hold first. Zero seconds would
    // mean no countdown, and kSeedRipe would never be sent.
    m_fRipeCountdown = seconds;
    m_nPollenIndex = pollen;
}

bool CFieldHole::CanReceivePollen() const {
    // A dying plant would take the pollen and never ripen a seed.
    return m_pPlant && m_pPlant->GetStage() == CPlant::kStageFlowers && m_pPlant->GetHealth() > 0 &&
           m_pPlant->GetDyingSpeed() <= 0 && m_fRemovalTimer == 0 && m_fRipeCountdown == 0 && m_Seeds.Total() == 0;
}

// ---------------------------------------------------------------- picking

bool CFieldHole::HitTestHole(float px, float py, float radius) const {
    // The point back into the hole's own space: undo the hole's transform
    // (offset, turn, camera scale).
    float lx, ly;
    // Offset first, then the turn, the reverse of how the transform is applied; the scale is
    // divided out below, since it differs for an empty hole and a plant.
    Turn(-m_Own.rotation, px - (x + m_Own.dx), py - (y + m_Own.dy), &lx, &ly);
    if (!m_pPlant) {
        const float s = std::fabs(m_Own.scale) > 1e-6f ? std::fabs(m_Own.scale) : 1.0f;
        // The radius is in screen units and the half-size in the hole's own: at scale 2 a radius
        // of 10 gives 5 + 25 = 30, which is 60 on the screen.
        const float r = radius / s + kPickHalfSize;
        return std::fabs(lx / s) < r && std::fabs(ly / s) < r;
    }
    // A plant without health cannot be picked, and neither can the hole under it until the plant
    // is deleted.
    if (m_pPlant->GetHealth() == 0) return false;
    // Then the scale the plant is drawn with.
    float k = m_Own.scale * hscale * g_LevelSettings.plants_scale * m_pPlant->GetScale();
    // Written as a negated test so that a NaN scale fails as well as one near 0, before the
    // divisions.
    if (!(std::fabs(k) > 1e-6f)) return false;
    lx /= k;
    ly /= k;
    const float r = radius / std::fabs(k);
    // The plant is tested against a square around the point. At a scale of 0.5 a radius of 10
    // becomes 20 in plant units.
    return m_pPlant->HitTest(hgeRect(lx - r, ly - r, lx + r, ly + r));
}

bool CFieldHole::FindInsect(float* px, float* py) const {
    if (!m_pInsects->IsActive()) return false;
    // Takes the first insect in list order that is alive and not dying. When none is found, px and
    // py stay as they were.
    for (int i = 0; i < m_pInsects->Count(); i++) {
        const CInsect* insect = m_pInsects->GetInsect(i);
        if (!insect->alive || insect->IsDying()) continue;
        // The way back of HitTestInsect: the camera's scale, the turn, the offset.
        const float s = std::fabs(m_Own.scale) > 1e-6f ? m_Own.scale : 1.0f;
        float ox, oy;
        // An insect 10 to the right of the hole lies 20 to the right on the screen at camera scale
        // 2, before turn and offset.
        Turn(m_Own.rotation, (insect->x - x) * s, (insect->y - y) * s, &ox, &oy);
        *px = x + m_Own.dx + ox;
        *py = y + m_Own.dy + oy;
        return true;
    }
    return false;
}

bool CFieldHole::HitTestInsect(float px, float py) const {
    if (!m_pInsects->IsActive()) return false;
    // The point into the hole's space: offset, turn and the camera's scale.
    float lx, ly;
    Turn(-m_Own.rotation, px - (x + m_Own.dx), py - (y + m_Own.dy), &lx, &ly);
    const float s = std::fabs(m_Own.scale) > 1e-6f ? m_Own.scale : 1.0f;
    // The insects' positions are field coordinates, not relative to the hole, so x and y are added
    // back.
    return m_pInsects->HitInsect(x + lx / s, y + ly / s);
}

float CFieldHole::PlantScreenScale() const {
    // The camera's scale is not included; HitTestHole multiplies it in separately.
    return m_pPlant ? m_pPlant->GetScale() * hscale * g_LevelSettings.plants_scale : 0.0f;
}

hgeRect CFieldHole::GetPlantRect(bool margin) const {
    if (!m_pPlant) return hgeRect(x - kPickHalfSize, y - kPickHalfSize, x + kPickHalfSize, y + kPickHalfSize);
    const float k = PlantScreenScale();
    const float h = m_pPlant->GetHeight(), l = m_pPlant->GetMinX(), r = m_pPlant->GetMaxX();
    // With k 0.5 and a height of 170 the top is y - 100 with the margin and y - 70 without. The 30
    // taken off and the 25 below the hole are not scaled.
    const float top = y - (h + 30) * k + (margin ? 0.0f : 30.0f);
    return hgeRect(x - (30 - l) * k, top, x + (30 + r) * k, y + 25);
}

float CFieldHole::GetMarkerHeight() const {
    const float h = m_pPlant ? m_pPlant->GetHeight() : 0.0f;
    return (h + 30) * hscale * g_LevelSettings.plants_scale;
}

void CFieldHole::SetWind(float w) {
    // A shield of 0 lets the whole wind through, 0.75 a quarter of it, 1 none.
    if (m_pPlant) m_pPlant->SetWind((1.0f - m_pUmbrella->WindShield()) * w);
}

void CFieldHole::SetCamera(const CViewTransform& c) {
    m_Camera = c;
    const float ox = x - c.x, oy = y - c.y;
    m_Own.x = x;
    m_Own.y = y;
    // The offset moves the hole to where the camera shows it: camera at 400, scale 2, hole at 500
    // gives an offset of 100, so it is drawn at 600, twice as far from the camera's centre.
    m_Own.dx = (c.scale - 1) * ox + c.dx;
    m_Own.dy = (c.scale - 1) * oy + c.dy;
    m_Own.rotation = rotation + c.rotation;
    m_Own.scale = c.scale;
    if (c.rotation != 0) {
        float rx, ry;
        Turn(c.rotation, ox, oy, &rx, &ry);
        // Swaps the unturned distance from the camera's centre for the turned one, at the camera's
        // scale.
        m_Own.dx += (rx - ox) * c.scale;
        m_Own.dy += (ry - oy) * c.scale;
    }
}

// ---------------------------------------------------------------- record

void CFieldHole::Backup(CHoleBackup* r) const {
    // Only the first seed slot is written. The plant and the timers of a removal are not written
    // here, so a removal under way does not come back through Restore.
    if (!r) return;
    r->seedCount = m_Seeds.GetCount(0);
    r->seedPlant = m_Seeds.GetIndex(0);
    r->pollenPlant = m_nPollenIndex;
    r->ripeCountdown = m_fRipeCountdown;
    m_Thirst.Backup(&r->thirst);
    m_pInsects->Backup(&r->insects);
    r->umbrella = m_pUmbrella->GetSavedState();
    r->thirsty = m_pWater->GetSavedState();
}

// Call it after SetPlant, which would otherwise wipe the pollen and the countdown set here.
void CFieldHole::Restore(const CHoleBackup& r) {
    m_Seeds.Clear();
    if (r.seedCount > 0 && r.seedPlant >= 0) m_Seeds.SetSlot(0, r.seedPlant, r.seedCount);
    m_nPollenIndex = r.pollenPlant >= 0 ? r.pollenPlant : -1;
    // Nothing ripens without a plant.
    const bool ripening = m_pPlant && std::isfinite(r.ripeCountdown) && r.ripeCountdown > 0;
    // An infinite or NaN countdown would never reach 0, and would keep the hole from taking
    // pollen.
    m_fRipeCountdown = ripening ? r.ripeCountdown : 0.0f;
    m_Thirst.Restore(r.thirst);
    m_pInsects->Restore(r.insects);
    SwitchEffect(m_pUmbrella.get(), r.umbrella != 0, false);
    m_pUmbrella->Reset();
    // Switched directly, not through SetThirsty, which would play the sound and reset the trigger
    // restored above.
    SwitchEffect(m_pWater.get(), r.thirsty != 0, false);
    m_pWater->Reset();
}

// ---------------------------------------------------------------- node

void CFieldHole::Update(float dt) {
    if (m_pPlant) {
        m_pPlant->Update(dt);
        m_pPlant->UpdateDynamics(dt);
        m_pHealth->x = x;
        m_pHealth->y = y;
        m_pHealth->SetValue(m_pPlant->GetHealth());
        if (m_pPlant->TakeGrowthComplete()) Notify(id, HoleCode::kGrown);
        // The plant is checked again because the listener may have removed it on hearing kGrown.
        if (m_pPlant && m_pPlant->TakeFlowersOpened()) Notify(id, HoleCode::kFlowered);
    }

    m_pIdeal->Update(dt);
    m_pSelection->Update(dt);
    m_pHealth->Update(dt);
    if (m_pMagic) m_pMagic->Update(dt);
    m_pWater->Update(dt);
    m_pInsects->Update(dt);
    m_pStormDamage->Update(dt);
    m_pUmbrella->Update(dt);

    // The darkening runs down on its own, with or without a plant.
    if (m_fDeadTintTimer != 0) {
        m_fDeadTintTimer -= dt;
        if (m_fDeadTintTimer < 0) m_fDeadTintTimer = 0;
    }
    if (m_pPlant && m_pPlant->GetHealth() == 0.0f) {
        if (m_fRemovalTimer == 0) StartRemoval();
        // Not an else: StartRemoval sets no timer for a plant already dead, and then nothing is
        // counted or deleted. Otherwise this step already counts: 0.05 left less 0.04 leaves 0.01,
        // and the next step deletes the plant.
        if (m_fRemovalTimer != 0) {
            m_fRemovalTimer -= dt;
            if (m_fRemovalTimer <= 0) {
                m_fRemovalTimer = 0;
                DeletePlant();
            }
        }
        if (m_fHoleTimer != 0) {
            m_fHoleTimer -= dt;
            if (m_fHoleTimer < 0) m_fHoleTimer = 0;
        }
    }

    // DeletePlant may have run just above, so the plant is tested anew.
    if (m_pPlant && m_fRipeCountdown != 0) {
        if (m_pPlant->GetHealth() == 0.0f) {
            m_fRipeCountdown = 0;
        } else {
            m_fRipeCountdown -= dt;
            if (m_fRipeCountdown <= 0) {
                // Cleared before the report, so kSeedRipe comes once and a ripening the listener
                // starts in reply is not wiped.
                m_fRipeCountdown = 0;
                Notify(id, HoleCode::kSeedRipe);
            }
        }
    }

    if (m_pPlant) {
        const float h = GetMarkerHeight();
        m_MarkerRect.Set(x - 20, y - h, x + 20, y);
    } else {
        m_MarkerRect.Clear();
    }
}

void CFieldHole::Render() {
    if (!visible) return;
    if (m_pMagic) m_pMagic->RenderBack();

    const CViewTransform& t = m_Own;
    // Only the selection ring is drawn with the extra y scale; the next transform drops it again
    // for the hole and the plant.
    hge->Gfx_SetTransform(t.x, t.y, t.dx, t.dy, t.rotation, t.scale, t.scale * g_PlantEffectSettings.y_scale);
    m_pSelection->Render();
    hge->Gfx_SetTransform(t.x, t.y, t.dx, t.dy, t.rotation, t.scale, t.scale);

    const float s = hscale * g_LevelSettings.plants_scale;
    hgeSprite* holeSprite = m_pSky ? m_pSky->HoleSprite() : nullptr;
    // During a removal the empty hole shows under the dying plant, which is drawn over it.
    if (holeSprite && (!m_pPlant || m_fRemovalTimer != 0)) {
        float a = 1;
        if (m_pPlant) {
            const float f = 1 - m_fHoleTimer / g_LevelSettings.timer_hole_max;
            // Fast at first, then slowing: halfway through the timer f is 0.5 and a is 0.75, which
            // gives an alpha of 191 and three quarters of the full size.
            a = f * (2 - f);
        }
        const DWORD alpha = static_cast<DWORD>((a < 0 ? 0 : (a > 1 ? 1 : a)) * 255.0f);
        holeSprite->SetColor((color & 0x00FFFFFF) | (alpha << 24));
        holeSprite->RenderEx(x, y, 0, a * s);
        // The sprite belongs to the sky, not to this hole, so its colour is put back for whoever
        // draws it next.
        holeSprite->SetColor(0xFFFFFFFF);
    }
    if (m_pPlant) m_pPlant->Render(x, y, s);
    m_pInsects->Render();

    const CViewTransform& c = m_Camera;
    // These are drawn with the camera alone, so the hole's own rotation does not tilt the health
    // bar or the umbrella.
    hge->Gfx_SetTransform(c.x, c.y, c.dx, c.dy, c.rotation, c.scale, c.scale);
    m_pIdeal->Render();
    if (m_pMagic) m_pMagic->RenderFront();
    if (m_pPlant) m_pHealth->Render();
    m_pUmbrella->Render();
}
