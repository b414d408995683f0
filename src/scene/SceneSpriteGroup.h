// CSceneSpriteGroup: a group that draws a sprite (a resource, not owned),
// turning it at its rotation speed, and then draws and updates its children
// in order. The scene decorations' plain sprites, the menu's clouds and rays
// and the pictures of the intro slides are sprite groups.
#pragma once

#include "hgesprite.h"
#include "scene/SceneGroup.h"

class CSceneSpriteGroup : public CSceneGroup {
public:
    explicit CSceneSpriteGroup(int nodeId = 0) : CSceneGroup(nodeId) {}

    // The sprite (when set and the colour is not 0), then every child.
    void Render() override;
    // rotation += rotation speed x dt, then every child.
    void Update(float dt) override;
    // The sprite's rectangle around the hot spot; zeros without a sprite.
    void GetRect(float* outX, float* outY, float* outW, float* outH) override;

    hgeSprite* sprite = nullptr;  // not owned
    float rotationSpeed = 0;      // radians per second
};
