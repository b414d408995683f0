// The engine's one random generator: PCG32 (XSH-RR, 64-bit state, the
// standard multiplier 6364136223846793005 and increment 1442695040888963407).
//
// Seed(s): state = 0, step once, state += (uint64)(uint32)s, step once
// (so negative seeds are defined by their 32-bit two's-complement value);
// s == 0 takes the clock instead (or, once SetClockSequence was given a
// seed, the next number of a sequence of its own).
// Int(min, max): both bounds included; when max < min they are swapped;
// min + next() % (max - min + 1), computed in 64 bits (exact for every range).
// Float(min, max): min + (max - min) * (next() >> 8) / 2^24, in float:
// [min, max) for min < max.
// Integer-exact on every machine and build: no standard-library distribution
// is involved.
#pragma once

#include <cstdint>

class CRandom {
public:
    void Seed(int seed);
    uint32_t Next();
    int Int(int min, int max);
    float Float(float min, float max);

    uint64_t State() const { return m_nState; }

    // Tools that play the game many times (the level bot): from now on every
    // Seed(0) of every generator of the process takes the next number of a
    // sequence that starts from this seed in place of the clock, so that a
    // run can be played again exactly and two runs differ as two players'
    // clocks do. 0 goes back to the clock.
    static void SetClockSequence(uint32_t seed);

private:
    void Step();
    uint64_t m_nState = 0x853c49e6748fea9bULL;
};
