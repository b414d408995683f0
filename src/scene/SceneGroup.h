// CSceneGroup: a scene node that owns child nodes and passes Start and Stop
// on to them in order. It draws and updates nothing itself, not even its
// children (CSceneSpriteGroup does both). The owner adds children to
// `children` directly; the group deletes them when it is deleted.
#pragma once

#include <vector>

#include "scene/SceneNode.h"

class CSceneGroup : public CSceneNode {
public:
    CSceneGroup() = default;
    explicit CSceneGroup(int nodeId) : CSceneNode(nodeId) {}
    ~CSceneGroup() override;

    void Start() override;
    void Stop() override;

    std::vector<CSceneNode*> children; // owned
};
