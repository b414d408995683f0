// CFrameTimes: the CPU times of a run of frames, for the end-of-run report
// of a headless scripted level run and for the level benchmark: their count,
// mean and percentiles. It keeps a bounded amount however long the run: the
// count and the sum of every frame, and the times of at most kMaxKept
// frames spread evenly over the run (every frame until that many were
// added, then every second one, every fourth, ...), from which the
// percentiles are taken. ThreadCpuMs reads the calling thread's CPU clock, so
// the time other threads (the software rasteriser's) spend is not counted.
#pragma once

#include <cstddef>
#include <vector>

class CFrameTimes {
public:
    static constexpr size_t kMaxKept = 8192;

    void Add(double ms);
    void Clear();
    size_t Count() const { return m_nCount; }
    // The frames whose times are kept for the percentiles.
    size_t Kept() const { return m_Kept.size(); }
    // 0 without frames.
    double Mean() const;
    // The nearest-rank percentile (p in 0..100) of the kept frames: the
    // smallest time that at least p % of them do not exceed; 0 without frames.
    double Percentile(double p) const;

private:
    std::vector<double> m_Kept; // the frames whose number is a multiple of m_nStride
    size_t m_nStride = 1;
    size_t m_nCount = 0;
    double m_fSum = 0;
};

// CPU time of the calling thread in milliseconds.
double ThreadCpuMs();

// The frames the level screen was shown in, update plus render submission;
// filled by the game's frame and render callbacks.
extern CFrameTimes g_LevelFrameTimes;
