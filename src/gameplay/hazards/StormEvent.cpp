/*
 * Runs a storm as a few timers and one strength value, from which the rain, the drop colours and
 * the holes' storm strength follow. Start sets the delays and the duration; Update raises the
 * strength, calls Stop when the duration is over, then goes on fading the strength while the last
 * drops land. Drops and splashes live in two arrays of equal size, where a drop that ends its fall
 * hands over to the splash of the same index. Only the timers are saved, so RestoreState builds
 * the rain anew from the strength.
 */
#include "gameplay/hazards/StormEvent.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/effects/EffectSupport.h"
#include "gameplay/hazards/RandomTrigger.h"
#include "hgeresource.h"
#include "hgesprite.h"

CStormSettings g_StormSettings;

namespace {

constexpr float kPi = 3.14159265359f;
constexpr float kScreenW = kScreenWidth, kScreenH = kScreenHeight;

DWORD WithAlpha(DWORD color, float share) {
    const float a = std::clamp(static_cast<float>(GETA(color)) * share, 0.0f, 255.0f);
    return (static_cast<DWORD>(a) << 24) | (color & 0x00FFFFFFu);
}

} // namespace

// Can be run again on the same settings, because the angle is derived from rain_ang each time.
// With rain_ang 30 the fall angle is 120 degrees: its cosine is negative and its sine positive, so
// the rain falls down and to the left.
void PrepareStormSettings(CStormSettings& s) {
    s.rain_drops_num = std::clamp(s.rain_drops_num, 0, CStormSettings::kMaxDrops);
    s.fallAngle = s.rain_ang * kPi / 180.0f + kPi / 2;
    if (s.rain_speed_max < s.rain_speed_min) std::swap(s.rain_speed_min, s.rain_speed_max);
    s.light_prob_percent = std::clamp(s.light_prob_percent, 0, 100);
}

void LoadStormSettings() {
    const char* n = "Gameplay.Effect.Storm";
    CStormSettings d;
    CStormSettings& s = g_StormSettings;
    CSettings& g = g_Settings;
    s.rain_ang = g_Settings.GetFloat(n, "rain_ang", d.rain_ang);
    s.rain_speed_min = g_Settings.GetFloat(n, "rain_speed_min", d.rain_speed_min);
    s.rain_speed_max = g_Settings.GetFloat(n, "rain_speed_max", d.rain_speed_max);
    s.rain_drops_num = g.GetInt(n, "rain_drops_num", d.rain_drops_num);
    s.rain_scale = g_Settings.GetFloat(n, "rain_scale", d.rain_scale);
    s.rain_color = g.GetColor(n, "rain_color", "80FFFFFF");
    s.rain_spot_color = g.GetColor(n, "rain_spot_color", "80FFFFFF");
    s.storm_start_time = g_Settings.GetFloat(n, "storm_start_time", d.storm_start_time);
    s.storm_end_time = g_Settings.GetFloat(n, "storm_end_time", d.storm_end_time);
    s.light_alpha = g_Settings.GetFloat(n, "light_alpha", d.light_alpha);
    s.light_time = g_Settings.GetFloat(n, "light_time", d.light_time);
    s.light_prob_percent = g.GetInt(n, "light_prob_percent", d.light_prob_percent);
    s.rain_delay = g_Settings.GetFloat(n, "rain_delay", d.rain_delay);
    s.light_delay = g_Settings.GetFloat(n, "light_delay", d.light_delay);
    // The check comes before PrepareStormSettings, which clamps the number and would hide the bad
    // value from the log.
    if (hge && (s.rain_drops_num < 0 || s.rain_drops_num > CStormSettings::kMaxDrops))
        hge->System_Log("Storm -- rain_drops_num must be 0..%d", CStormSettings::kMaxDrops);
    PrepareStormSettings(s);
}

CStormEvent::CStormEvent(IHazardField* field)
    : m_pField(field), m_pDrop(CopyResourceSprite("sprGameplay.Effect.Storm.Drop")),
      m_pSpot(CopyResourceSprite("sprGameplay.Effect.Storm.Spot")),
      m_pFlash(std::make_unique<hgeSprite>(0, 0, 0, kScreenW, kScreenH)) {
    depth = 1.01f;
    PrepareStormSettings(g_StormSettings);
    // The slots are sized once here, after the clamp. Update uses one index for both arrays, so
    // they must keep the same size.
    m_Drops.resize(static_cast<size_t>(g_StormSettings.rain_drops_num));
    m_Spots.resize(m_Drops.size());
    m_RainLoop.Load("Sound.RainLoop");
    m_Thunder.Load("Sound.Thunder");
}

CStormEvent::~CStormEvent() {
    m_RainLoop.Stop();
    m_Thunder.Stop();
}

// At clock speed 1 the step is dt itself; at speed 10 with a top speed of 10 it is 1 + 2 * 9 / 10
// = 2.8 dt. A top speed of 0 or less is replaced by 1 to keep the division valid.
float CStormEvent::VisualStep(float dt) const {
    const float topSpeed = m_pField ? m_pField->TopClockSpeed() : 1.0f;
    const float top = topSpeed > 0 ? topSpeed : 1.0f;
    return dt * (1.0f + 2.0f * (Speed() - 1.0f) / top);
}

template <class F>
void CStormEvent::ForEachHole(F f) {
    if (!m_pField) return;
    for (int n = 1; n <= IHazardField::kHoles; n++)
        if (IHazardHole* h = m_pField->HazardHole(n)) f(*h);
}

void CStormEvent::TellHoles(bool on) {
    ForEachHole([on](IHazardHole& h) { h.SetStorm(on); });
}

int CStormEvent::ActiveDrops() const {
    int n = 0;
    for (const Drop& d : m_Drops) n += d.active;
    return n;
}

// With 200 slots, rain on and a strength of 0.25 this gives 50; fractions are cut off. While
// m_fRain is 0 no drops are wanted, whatever the strength.
int CStormEvent::WantedDrops() const {
    const float w = std::max(0.0f, m_fRain * m_fStrength) * static_cast<float>(m_Drops.size());
    return std::min(static_cast<int>(w), static_cast<int>(m_Drops.size()));
}

// The strength is not reset, so a storm started while the last one is still fading rises from
// where that one stood.
void CStormEvent::Start() {
    const CStormSettings& s = g_StormSettings;
    m_fElapsed = 0;
    m_fLight = 0;
    m_fRain = 0;
    active = true;
    float lo = FiniteOr(m_fDurationMin, 0), hi = FiniteOr(m_fDurationMax, 0);
    if (hi < lo) std::swap(lo, hi);
    m_fDuration = RollFloat(lo, hi);
    // Update reads a delay of 0 as nothing pending, so a configured delay of 0 is stored as -1,
    // which runs out at the next step.
    m_fRainDelay = s.rain_delay != 0 ? s.rain_delay : -1.0f;
    m_fLightDelay = s.light_delay != 0 ? s.light_delay : -1.0f;
    TellHoles(true);
    for (Drop& d : m_Drops) d.active = false;
    Notify();
}

// Ends the storm but leaves the strength alone; Update fades it from the next frame on. The early
// return keeps a second call from telling the holes again or restarting the sound fades.
void CStormEvent::Stop() {
    if (!active) return;
    const CStormSettings& s = g_StormSettings;
    active = false;
    TellHoles(false);
    // Reset clears only the time counted, not the interval drawn, so the full interval has to pass
    // again after the storm.
    if (epidemicTrigger) epidemicTrigger->Reset();
    const float sp = Speed();
    m_RainLoop.FadeOut(s.storm_end_time / sp);
    m_Thunder.FadeOut(s.storm_end_time / (2 * sp));
}

void CStormEvent::Clear() {
    // The holes are new at every restore: they are not told.
    active = false;
    // Zero delays also cancel a rain start or a lightning roll that was still pending.
    m_fStrength = m_fLight = m_fLightDelay = m_fRainDelay = m_fRain = 0;
    m_RainLoop.Stop();
    m_Thunder.Stop();
    for (Drop& d : m_Drops) d.active = false;
    for (Spot& sp : m_Spots) sp.active = false;
}

void CStormEvent::Update(float dt) {
    const CStormSettings& s = g_StormSettings;
    // The negated comparison also catches NaN, which would otherwise spread into the timers and
    // positions.
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    const float v = VisualStep(dt);
    if (active) {
        m_fStrength += RampStep(v, s.storm_start_time);
        m_fElapsed += Speed() * dt;
        if (m_fElapsed >= m_fDuration) Stop();
    } else if (m_fStrength != 0) {
        m_fStrength -= RampStep(v, s.storm_end_time);
    }
    // The clamp makes a fade end at exactly 0, which the test above needs to stop fading.
    m_fStrength = std::clamp(m_fStrength, 0.0f, 1.0f);

    // The rain.
    if (active && m_fRainDelay != 0) {
        m_fRainDelay -= v;
        if (m_fRainDelay < 0) {
            m_fRainDelay = 0;
            m_fRain = 1;
            m_RainLoop.FadeIn(s.storm_start_time / (2 * Speed()));
        }
    }
    // Drops move first, so that the slots freed in this frame can be refilled below.
    int count = 0;
    for (size_t i = 0; i < m_Drops.size(); i++) {
        Drop& d = m_Drops[i];
        if (d.active) {
            MoveDrop(d, v);
            if (!d.active) SpawnSpot(m_Spots[i], d.x, d.y);
        }
        count += d.active;
    }
    // Only the shortfall is filled. When the strength falls, surplus drops are not removed; they
    // finish their fall and are not replaced.
    const int wanted = WantedDrops();
    for (size_t i = 0; i < m_Drops.size() && count < wanted; i++)
        if (!m_Drops[i].active) {
            NewDrop(m_Drops[i], false);
            count++;
        }

    for (Spot& sp : m_Spots) {
        if (!sp.active) continue;
        sp.timer += v;
        if (sp.timer > sp.life) sp.active = false;
    }

    // The lightning: one roll per storm, made when its delay has run out,
    // also when the storm has ended by then.
    if (m_fLightDelay != 0) {
        m_fLightDelay -= v;
        if (m_fLightDelay < 0) {
            m_fLightDelay = 0;
            // A percentage of 0 never gives a flash and 100 always does. In m_fLight, -1 marks a
            // roll without a flash or a flash that is over, and values above 0 are the fading
            // flash.
            if (RollInt(1, 100) <= s.light_prob_percent) {
                m_fLight = 1;
                m_Thunder.Play();
            } else {
                m_fLight = -1;
            }
        }
    }
    if (m_fLight > 0) {
        m_fLight -= RampStep(v, s.light_time);
        if (m_fLight <= 0) m_fLight = -1;
    }

    // Sent on idle frames too, so the holes also receive the final 0.
    ForEachHole([this](IHazardHole& h) { h.SetStormStrength(m_fStrength); });
}

void CStormEvent::NewDrop(Drop& d, bool anywhere) {
    const CStormSettings& s = g_StormSettings;
    float top = 0, bottom = 0;
    if (m_pField) {
        const CRainGround ground = m_pField->RainGround();
        top = ground.top;
        bottom = ground.bottom;
    }
    if (bottom < top) std::swap(top, bottom);
    // Each drop gets its own landing height within the band, so the splashes spread over its
    // depth.
    d.ground = RollFloat(top, bottom);
    d.active = true;
    d.speed = RollFloat(s.rain_speed_min, s.rain_speed_max);
    const float a = s.fallAngle;
    d.vx = std::cos(a) * d.speed;
    d.vy = std::sin(a) * d.speed;
    if (anywhere) {
        d.x = RollFloat(0, kScreenW);
        d.y = RollFloat(0, d.ground);
    } else {
        // The sprite's size sets how far outside the screen a drop starts, so that it does not pop
        // into view.
        const float w = m_pDrop ? m_pDrop->GetWidth() : 0.0f, h = m_pDrop ? m_pDrop->GetHeight() : 0.0f;
        const float m = std::max(w, h);
        // Three drops in eight come in from the side the rain blows from;
        // straight rain (rain_ang 0) counts as blowing from the right.
        if (RollInt(0, 7) <= 4) {
            d.x = RollFloat(0, kScreenW);
            d.y = -2 * m;
        } else {
            d.x = a < kPi / 2 ? -2 * w : kScreenW + 2 * w;
            d.y = RollFloat(-200, d.ground - 2 * m);
        }
    }
    // A step of 0 moves nothing but sets the colour, which would otherwise be left over from the
    // slot's last drop until the next Update.
    MoveDrop(d, 0);
}

void CStormEvent::MoveDrop(Drop& d, float t) {
    if (!d.active) return;
    const CStormSettings& s = g_StormSettings;
    d.color = WithAlpha(s.rain_color, m_fRain * m_fStrength);
    d.x += d.vx * t;
    d.y += d.vy * t;
    const float a = s.fallAngle;
    // Only the side the rain blows towards ends a drop. Drops start beyond the opposite edge and
    // would be lost at once if both sides counted.
    if (d.y > d.ground || (a < kPi / 2 && d.x > kScreenW) || (a > kPi / 2 && d.x < 0)) d.active = false;
}

void CStormEvent::SpawnSpot(Spot& sp, float px, float py) {
    const CStormSettings& s = g_StormSettings;
    sp.active = true;
    sp.life = RollFloat(0.1f, 0.3f);
    // A timer below 0 delays the splash: Render skips it until the timer passes 0.
    sp.timer = RollFloat(-0.2f, 0.0f);
    float w29 = 0, w30 = 0, w31 = 1, w32 = 1;
    if (m_pField) {
        const CRainGround ground = m_pField->RainGround();
        w29 = ground.top;
        w30 = ground.bottom;
        w31 = ground.scaleTop;
        w32 = ground.scaleBottom;
    }
    // A drop that left the screen at the left while still above the top has no useful landing
    // point, so its splash goes to a random place on the band.
    if (px < 0 && py < 0) {
        px = RollFloat(0, kScreenW);
        py = RollFloat(std::min(w29, w30), std::max(w29, w30));
    }
    sp.x = px;
    sp.y = py;
    // A band of no height has one scale.
    const float line = w30 != w29 ? w31 + (py - w29) * (w32 - w31) / (w30 - w29) : w31;
    sp.scale = RollFloat(0.9f, 1.1f) * line;
    sp.color = WithAlpha(s.rain_spot_color, m_fRain);
}

void CStormEvent::Render() {
    if (!m_pSpot) return;
    for (const Spot& sp : m_Spots) {
        if (!sp.active || sp.timer <= 0) continue;
        m_pSpot->SetColor(sp.color);
        // The splash shrinks from full size to nothing over its life: with a life of 0.2 and a
        // timer at 0.05 it is drawn at 0.75 of its scale.
        m_pSpot->RenderEx(sp.x, sp.y, kPi / 2, sp.scale * (1 - sp.timer / sp.life));
    }
}

void CStormEvent::RenderRain() {
    const CStormSettings& s = g_StormSettings;
    if (m_pDrop)
        for (const Drop& d : m_Drops) {
            if (!d.active) continue;
            m_pDrop->SetColor(d.color);
            // Taking off the quarter turn leaves rain_ang in radians, so straight rain is drawn
            // with the sprite unrotated.
            m_pDrop->RenderEx(d.x, d.y, s.fallAngle - kPi / 2, s.rain_scale);
        }
    if (m_fLight > 0 && m_pFlash) {
        m_pFlash->SetColor(WithAlpha(0xFFFFFFFFu, m_fLight * std::clamp(s.light_alpha, 0.0f, 1.0f)));
        m_pFlash->Render(0, 0);
    }
}

void CStormEvent::SaveState(CStormState* out) const {
    if (!out) return;
    *out = CStormState();
    out->running = active ? 1 : 0;
    out->strength = m_fStrength;
    out->light = m_fLight;
    out->lightDelay = m_fLightDelay;
    out->rainDelay = m_fRainDelay;
    out->elapsed = m_fElapsed;
    out->duration = m_fDuration;
    out->durationMin = m_fDurationMin;
    out->durationMax = m_fDurationMax;
}

void CStormEvent::RestoreState(const CStormState& in) {
    active = in.running != 0;
    // A running storm goes on as stored; one that was only fading out is
    // over: it comes back as a clear sky, without rain (its time and its
    // lightning roll, which only a running storm reads, stay as stored).
    // Numbers that are not numbers count as 0.
    m_fStrength = active ? std::clamp(FiniteOr(in.strength, 0), 0.0f, 1.0f) : 0.0f;
    m_fElapsed = FiniteOr(in.elapsed, 0);
    m_fLightDelay = active ? FiniteOr(in.lightDelay, 0) : 0.0f;
    m_fRainDelay = active ? FiniteOr(in.rainDelay, 0) : 0.0f;
    m_fDuration = FiniteOr(in.duration, 0);
    m_fDurationMin = FiniteOr(in.durationMin, 0);
    m_fDurationMax = FiniteOr(in.durationMax, 0);
    // A flash that was lighting the screen is over; a roll made stays made.
    m_fLight = FiniteOr(in.light, 0) != 0 ? -1.0f : 0.0f;
    // The rain flag is not stored, so a strength above 0 brings the rain back at once. It must be
    // set before WantedDrops, which multiplies by it.
    m_fRain = m_fStrength != 0 ? 1.0f : 0.0f;
    for (Spot& sp : m_Spots) sp.active = false;
    const int wanted = WantedDrops();
    for (size_t i = 0; i < m_Drops.size(); i++) {
        m_Drops[i].active = false;
        // Drops are placed anywhere above their ground, so the restored sky is already full of
        // rain instead of filling from the edges.
        if (static_cast<int>(i) < wanted) NewDrop(m_Drops[i], true);
    }
    if (m_fRain != 0) m_RainLoop.FadeIn(1.0f / Speed());
    // A storm running when the level was left runs on; the holes are told.
    if (active) TellHoles(true);
}
