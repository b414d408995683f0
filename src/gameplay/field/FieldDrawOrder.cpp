/*
 * Rounds depths to whole numbers before comparing them: equality then carries over from one node
 * to the next, and a NaN depth cannot upset the sort.
 */
#include "gameplay/field/FieldDrawOrder.h"

#include <algorithm>
#include <cmath>

#include "scene/SceneNode.h"

long long DepthKey(float depth) {
    if (!std::isfinite(depth)) return depth > 0 ? 1LL << 40 : -(1LL << 40); // NaN and -inf last
    // Adding 0.5 before the floor rounds to the nearest step: 0.5 and 0.50004 both give 5000, so y
    // decides.
    const double k = std::floor(static_cast<double>(depth) * 10000.0 + 0.5);
    if (k > 1e12) return static_cast<long long>(1e12);
    if (k < -1e12) return static_cast<long long>(-1e12);
    return static_cast<long long>(k);
}

bool DrawsBefore(const CSceneNode* a, const CSceneNode* b) {
    const long long ka = DepthKey(a->depth), kb = DepthKey(b->depth);
    if (ka != kb) return ka > kb;
    const float ya = std::isfinite(a->y) ? a->y : 0.0f, yb = std::isfinite(b->y) ? b->y : 0.0f;
    return ya < yb;
}

void SortDrawList(std::vector<CSceneNode*>& list) {
    std::stable_sort(list.begin(), list.end(), DrawsBefore);
}
