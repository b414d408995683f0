// CSceneEllipseParticles: a scene node that owns and runs an elliptic
// particle system (the emitters of the intro slides). Start fires it at the
// node's position; Stop ends emission and lets the live particles finish.
#pragma once

#include "scene/EllipseParticleSystem.h"
#include "scene/SceneNode.h"

class CSceneEllipseParticles : public CSceneNode {
public:
    CSceneEllipseParticles(int nodeId, const CParticlePreset& preset);
    ~CSceneEllipseParticles() override;

    void Render() override;
    void Update(float dt) override;
    void Start() override; // FireAt (x, y)
    void Stop() override;  // Stop (false)

    CEllipseParticleSystem* GetSystem() const { return m_pSystem; }

private:
    CEllipseParticleSystem* m_pSystem;
};
