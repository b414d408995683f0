#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <ctime>

CFrameTimes g_LevelFrameTimes;

double CFrameTimes::Mean() const {
    if (m_Times.empty()) return 0;
    double sum = 0;
    for (double t : m_Times) sum += t;
    return sum / double(m_Times.size());
}

double CFrameTimes::Percentile(double p) const {
    if (m_Times.empty()) return 0;
    std::vector<double> sorted = m_Times;
    std::sort(sorted.begin(), sorted.end());
    p = std::clamp(p, 0.0, 100.0);
    size_t rank = size_t(std::ceil(p / 100.0 * double(sorted.size())));
    if (rank < 1) rank = 1;
    return sorted[rank - 1];
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
