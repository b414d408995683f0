/*
 * Supplies the default rectangle, an empty one; null outputs are skipped.
 */
#include "scene/SceneNode.h"

void CSceneNode::GetRect(float* outX, float* outY, float* outW, float* outH)
{
    if (outX) *outX = x;
    if (outY) *outY = y;
    if (outW) *outW = 0;
    if (outH) *outH = 0;
}
