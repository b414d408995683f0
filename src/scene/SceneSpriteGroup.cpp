/*
 * Draws and turns one sprite, then hands the same call to the children, skipping null ones.
 */
#include "scene/SceneSpriteGroup.h"

void CSceneSpriteGroup::Render()
{
    if (sprite && color != 0) {
        sprite->SetColor(color);
        sprite->RenderEx(x, y, rotation, hscale, vscale);
    }
    // Children come after the sprite, so they lie on top of it; the group's position and rotation
    // are not passed on.
    for (CSceneNode* child : children)
        if (child) child->Render();
}

void CSceneSpriteGroup::Update(float dt)
{
    rotation += rotationSpeed * dt;
    for (CSceneNode* child : children)
        if (child) child->Update(dt);
}

void CSceneSpriteGroup::GetRect(float* outX, float* outY, float* outW, float* outH)
{
    float rx = 0, ry = 0, rw = 0, rh = 0;
    if (sprite) {
        float hx = 0, hy = 0;
        sprite->GetHotSpot(&hx, &hy);
        // With x at 100 and a hot spot of 16 the left edge is 84; scale and rotation are not
        // counted.
        rx = x - hx;
        ry = y - hy;
        rw = sprite->GetWidth();
        rh = sprite->GetHeight();
    }
    if (outX) *outX = rx;
    if (outY) *outY = ry;
    if (outW) *outW = rw;
    if (outH) *outH = rh;
}
