// CLevelTimer: the level clock in game hours against the level's time limit.
// It advances with the field's game step, tells its listener once when the
// limit is reached (FieldSender::kClock, FieldCode::kTimeOut, FieldCodes.h),
// and rings "Sound.LowTime" once a second in the last seconds. The field
// owns it; the level screen sets the speed factor.
#pragma once

#include "app/Sound.h"

class IGuiListener;

class CLevelTimer {
public:
    static constexpr float kMaxRemaining = 168.0f; // hours AddTime leaves at most

    explicit CLevelTimer(IGuiListener* listener);

    // One game step of g seconds.
    void Update(float g);
    void GetTime(float* elapsed, float* limit) const;
    // Also speed factor 1, real step 0, alarm off, timed out = limit <= elapsed.
    // A value that is not a finite number counts as 0.
    void SetTime(float elapsed, float limit);
    // Adds hours to the limit; when more than 168 hours would remain, the
    // limit is lowered so that exactly 168 remain.
    void AddTime(float hours);

    float Elapsed() const { return m_fElapsed; }
    float Limit() const { return m_fLimit; }
    float Remaining() const { return m_fLimit > m_fElapsed ? m_fLimit - m_fElapsed : 0.0f; }
    bool IsTimedOut() const { return m_bTimedOut; }
    bool IsAlarmRunning() const { return m_fAlarm != 0.0f; }

    bool running = true;
    float speedFactor = 1.0f; // the time speed-up, set by the level screen
    float realStep = 0.0f;    // the last unscaled frame time, set by the field

private:
    IGuiListener* m_pListener;
    float m_fElapsed = 0.0f;
    float m_fLimit = 0.0f;
    float m_fAlarm = 0.0f;
    bool m_bTimedOut = false;
    CSound m_AlarmSound;
};
