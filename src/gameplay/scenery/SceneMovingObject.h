// CSceneMovingObject: a decoration sprite (a cloud, a bird) drifting at a
// constant speed; once it has left the screen by its margins on one side it
// comes back in on the other.
#pragma once

#include "scene/SceneNode.h"

class CFieldSky;
class hgeSprite;

class CSceneMovingObject : public CSceneNode {
public:
    // Reads spr, vx, vy, dw and dh; the wrap lines follow from the sprite's
    // size and hot spot and the margins.
    CSceneMovingObject(const char* section, CFieldSky* sky);

    void Update(float dt) override;
    void Render() override;

    float left = 0, top = 0, right = 0, bottom = 0; // the wrap lines
    float vx = 0, vy = 0;

private:
    hgeSprite* m_pSprite = nullptr; // a resource, not owned
};
