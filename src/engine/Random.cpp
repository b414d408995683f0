// PCG32 (XSH-RR) with our own integer and float mapping; see Random.h.
#include "Random.h"

#include <chrono>
#include <cmath>

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

// The clock's stand-in of SetClockSequence; unused while not set.
bool g_bClockSequence = false;
CRandom g_ClockSequence;
} // namespace

void CRandom::SetClockSequence(uint32_t seed)
{
    g_bClockSequence = seed != 0;
    if (g_bClockSequence)
        g_ClockSequence.Seed(static_cast<int>(seed));
}

void CRandom::Step()
{
    m_nState = m_nState * kMultiplier + kIncrement;
}

void CRandom::Seed(int seed)
{
    uint32_t s = static_cast<uint32_t>(seed);
    if (seed == 0 && g_bClockSequence) {
        // Never 0: that would read as the clock again.
        s = g_ClockSequence.Next() | 1u;
    } else if (seed == 0) {
        const auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
                           std::chrono::steady_clock::now().time_since_epoch().count();
        s = static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
    }
    m_nState = 0;
    Step();
    m_nState += static_cast<uint64_t>(s);
    Step();
}

uint32_t CRandom::Next()
{
    const uint64_t old = m_nState;
    Step();
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int CRandom::Int(int min, int max)
{
    if (max < min) {
        const int t = min;
        min = max;
        max = t;
    }
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1u;
    const uint64_t r = static_cast<uint64_t>(Next()) % range;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float CRandom::Float(float min, float max)
{
    const float unit = static_cast<float>(Next() >> 8) / 16777216.0f;
    float v = min + (max - min) * unit;
    // Rounding of min + (max - min) * unit can land on max itself (for
    // example 1 + (1 - 2^-24) rounds to 2); keep the promised half-open range.
    if (min < max && v >= max)
        v = std::nextafter(max, min);
    return v;
}
