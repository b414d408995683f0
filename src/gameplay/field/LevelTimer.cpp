/*
 * Advances the elapsed hours towards the limit and reports reaching it to the listener. SetTime
 * starts a fresh count, AddTime moves only the limit, and Update does nothing while paused or
 * after the time-out.
 */
#include "gameplay/field/LevelTimer.h"

#include <cmath>

#include "gameplay/field/FieldCodes.h"
#include "gameplay/field/LevelSettings.h"
#include "gui/GuiListener.h"

CLevelTimer::CLevelTimer(IGuiListener* listener) : m_pListener(listener) {
    m_AlarmSound.Load("Sound.LowTime");
}

void CLevelTimer::Update(float g) {
    if (m_bTimedOut || !running) return;
    const float hps = g_LevelSettings.HoursPerSecond();
    m_fElapsed += g * hps;
    if (m_fElapsed > m_fLimit) {
        m_fElapsed = m_fLimit;
        m_fAlarm = 0.0f;
        // Set before the listener is called, so the listener already sees the finished state.
        m_bTimedOut = true;
        if (m_pListener) m_pListener->OnEvent(FieldSender::kClock, FieldCode::kTimeOut);
        return;
    }
    const float window = g_LevelSettings.time_remain_secs_for_alert * hps;
    // With the default settings the window is 10 x 0.4 = 4 game hours. Zero means the alarm is
    // off, so starting at 1 puts the first ring a second later.
    if (m_fAlarm == 0.0f && m_fElapsed > m_fLimit - window) m_fAlarm = 1.0f;
    if (m_fAlarm != 0.0f) {
        m_fAlarm -= g;
        if (m_fAlarm <= 0.0f) {
            m_AlarmSound.Play();
            m_fAlarm = 1.0f;
        }
    }
}

void CLevelTimer::GetTime(float* elapsed, float* limit) const {
    if (elapsed) *elapsed = m_fElapsed;
    if (limit) *limit = m_fLimit;
}

void CLevelTimer::SetTime(float elapsed, float limit) {
    m_fElapsed = std::isfinite(elapsed) ? elapsed : 0.0f;
    m_fLimit = std::isfinite(limit) ? limit : 0.0f;
    speedFactor = 1.0f;
    realStep = 0.0f;
    m_fAlarm = 0.0f;
    // A limit already reached counts as timed out here without an event to the listener.
    m_bTimedOut = m_fLimit <= m_fElapsed;
}

void CLevelTimer::AddTime(float hours) {
    // A NaN limit would make every later comparison false, and the clock would never run out.
    if (!std::isfinite(hours)) return;
    m_fLimit += hours;
    // Never more than seven days left.
    if (Remaining() > kMaxRemaining) m_fLimit = m_fElapsed + kMaxRemaining;
}
