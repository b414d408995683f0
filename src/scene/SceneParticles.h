// CSceneParticles: a scene node that owns and runs one of the game's own
// rectangular particle systems (the fireflies of the scene decorations are
// one). Start fires it at the node's position; Stop ends emission and lets
// the live particles finish.
#pragma once

#include "scene/ParticleSystem.h"
#include "scene/SceneNode.h"

class CSceneParticles : public CSceneNode {
public:
    explicit CSceneParticles(const CParticlePreset& preset);
    ~CSceneParticles() override;

    void Render() override;
    void Update(float dt) override;
    void Start() override; // FireAt (x, y)
    void Stop() override;  // Stop (false)

    CParticleSystem* GetSystem() const { return m_pSystem; }

private:
    CParticleSystem* m_pSystem;
};
