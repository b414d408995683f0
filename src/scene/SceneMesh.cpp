/*
 * Ties one heap-allocated distortion mesh to the life of its node.
 */
#include "scene/SceneMesh.h"

CSceneMesh::CSceneMesh(int nodeId) : CSceneNode(nodeId), m_pMesh(new hgeDistortionMesh(kGrid, kGrid)) {}

CSceneMesh::~CSceneMesh() { delete m_pMesh; }

void CSceneMesh::Render() { m_pMesh->Render(x, y); }
