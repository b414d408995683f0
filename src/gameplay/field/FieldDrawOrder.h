// The field's drawing order: one list of scene nodes sorted once per level,
// greater depth first (farther away), and within a depth the smaller y first.
// Depths are compared on a grid of 0.0001, so two depths that close count as
// equal; the order is a strict weak one (as std::sort needs) and ties keep
// their list order.
#pragma once

#include <vector>

class CSceneNode;

// The depth's place on the 0.0001 grid.
long long DepthKey(float depth);
// True when a is drawn before b.
bool DrawsBefore(const CSceneNode* a, const CSceneNode* b);
void SortDrawList(std::vector<CSceneNode*>& list);
