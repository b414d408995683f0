/*
 * Gathers frame times in bounded memory: Add thins the kept list as it fills, Percentile sorts a
 * copy of it, and Mean uses the sum of all frames.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <ctime>

CFrameTimes g_LevelFrameTimes;

void CFrameTimes::Add(double ms) {
    if (m_nCount % m_nStride == 0) {
        if (m_Kept.size() == kMaxKept) {
            // Full: every second kept frame goes, and from now on every
            // second frame of the new stride is kept.
            size_t n = 0;
            // Entry i belongs to frame i * m_nStride, so the even entries are the multiples of the
            // doubled stride. At frame 8192, 4096 times stay and the stride becomes 2.
            for (size_t i = 0; i < m_Kept.size(); i += 2) m_Kept[n++] = m_Kept[i];
            m_Kept.resize(n);
            m_nStride *= 2;
        }
        if (m_nCount % m_nStride == 0) m_Kept.push_back(ms);
    }
    m_nCount++;
    m_fSum += ms;
}

void CFrameTimes::Clear() {
    m_Kept.clear();
    m_nStride = 1;
    m_nCount = 0;
    m_fSum = 0;
}

double CFrameTimes::Mean() const { return m_nCount ? m_fSum / double(m_nCount) : 0; }

double CFrameTimes::Percentile(double p) const {
    if (m_Kept.empty()) return 0;
    std::vector<double> sorted = m_Kept;
    std::sort(sorted.begin(), sorted.end());
    p = std::clamp(p, 0.0, 100.0);
    // With 10 kept times, p = 95 gives rank 10, the largest; p = 0 gives rank 0, raised to 1.
    size_t rank = size_t(std::ceil(p / 100.0 * double(sorted.size())));
    if (rank < 1) rank = 1;
    return sorted[rank - 1];
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
