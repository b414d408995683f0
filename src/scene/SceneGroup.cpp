/*
 * Runs Start and Stop through the children from first to last, skipping null entries, and deletes
 * the children with the group.
 */
#include "scene/SceneGroup.h"

CSceneGroup::~CSceneGroup()
{
    for (CSceneNode* child : children) delete child;
    children.clear();
}

void CSceneGroup::Start()
{
    for (CSceneNode* child : children)
        if (child) child->Start();
}

void CSceneGroup::Stop()
{
    for (CSceneNode* child : children)
        if (child) child->Stop();
}
