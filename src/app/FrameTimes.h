// CFrameTimes: the CPU times of a run of frames, for the end-of-run report
// of a headless scripted level run and for the level benchmark: their count,
// mean and percentiles. ThreadCpuMs reads the calling thread's CPU clock, so
// the time other threads (the software rasteriser's) spend is not counted.
#pragma once

#include <cstddef>
#include <vector>

class CFrameTimes {
public:
    void Add(double ms) { m_Times.push_back(ms); }
    void Clear() { m_Times.clear(); }
    size_t Count() const { return m_Times.size(); }
    // 0 without frames.
    double Mean() const;
    // The nearest-rank percentile (p in 0..100): the smallest time that at
    // least p % of the frames do not exceed; 0 without frames.
    double Percentile(double p) const;

private:
    std::vector<double> m_Times;
};

// CPU time of the calling thread in milliseconds.
double ThreadCpuMs();

// The frames the level screen was shown in, update plus render submission;
// filled by the game's frame and render callbacks.
extern CFrameTimes g_LevelFrameTimes;
