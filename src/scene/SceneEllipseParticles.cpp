/*
 * Passes the node's calls to an ellipse particle system that lives as long as the node.
 */
#include "scene/SceneEllipseParticles.h"

CSceneEllipseParticles::CSceneEllipseParticles(int nodeId, const CParticlePreset& preset)
    : CSceneNode(nodeId), m_pSystem(new CEllipseParticleSystem(preset))
{
}

CSceneEllipseParticles::~CSceneEllipseParticles() { delete m_pSystem; }

void CSceneEllipseParticles::Render() { m_pSystem->Render(); }

void CSceneEllipseParticles::Update(float dt) { m_pSystem->Update(dt); }

// The emitter takes the node's position only here; moving the node later does not move it.
void CSceneEllipseParticles::Start() { m_pSystem->FireAt(x, y); }

void CSceneEllipseParticles::Stop() { m_pSystem->Stop(false); }
