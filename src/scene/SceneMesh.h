// CSceneMesh: a scene node that draws its own 16 x 16 distortion mesh at the
// node's position (the portrait of the intro slides). The owner sets the
// mesh's texture, colours and displacements; the node deletes the mesh.
#pragma once

#include "hgedistort.h"
#include "scene/SceneNode.h"

class CSceneMesh : public CSceneNode {
public:
    static constexpr int kGrid = 16; // vertices a side

    explicit CSceneMesh(int nodeId = 0);
    ~CSceneMesh() override;

    void Render() override;

    hgeDistortionMesh* GetMesh() const { return m_pMesh; }

private:
    hgeDistortionMesh* m_pMesh;
};
