/*
 * Wraps a particle system created and deleted with the node.
 */
#include "scene/SceneParticles.h"

CSceneParticles::CSceneParticles(const CParticlePreset& preset) : CSceneNode(0), m_pSystem(new CParticleSystem(preset)) {}

CSceneParticles::~CSceneParticles() { delete m_pSystem; }

void CSceneParticles::Render() { m_pSystem->Render(); }

void CSceneParticles::Update(float dt) { m_pSystem->Update(dt); }

void CSceneParticles::Start() { m_pSystem->FireAt(x, y); }

// Update and Render must still be called afterwards for the live particles to finish.
void CSceneParticles::Stop() { m_pSystem->Stop(false); }
