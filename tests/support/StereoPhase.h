// The two channels of a sound as the mixer plays them: how alike they are
// (1 the same, 0 unrelated, below 0 cancelling each other) and how much
// quieter a mono mix, (L + R) / 2, is than the two channels heard apart.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct Stereo {
    double ll = 0, rr = 0, lr = 0;
    size_t frames = 0;
    void Add(double l, double r) {
        ll += l * l;
        rr += r * r;
        lr += l * r;
        ++frames;
    }
    // Every frame of interleaved left/right samples.
    void AddInterleaved(const std::vector<float>& stereo) {
        for (size_t i = 0; i + 1 < stereo.size(); i += 2) Add(stereo[i], stereo[i + 1]);
    }
    double Correlation() const { return lr / std::sqrt(std::max(ll * rr, 1e-30)); }
    double MonoLossDb() const {
        return 10 * std::log10(std::max((ll + rr) / 2, 1e-30) / std::max((ll + rr + 2 * lr) / 4, 1e-30));
    }
};
