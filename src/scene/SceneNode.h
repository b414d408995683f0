// CSceneNode: the base of everything placed in a scene -- the framework's own
// nodes (groups, sprite groups, meshes, particle and text nodes), the field's
// holes and decorations, the field events and plant effects, the menu's
// clouds and rays and the items of the intro slides. A node is made and
// deleted by its owner; owners fill the public fields directly.
#pragma once

#include <cstdint>

#include "hge.h"

class CSceneNode {
public:
    CSceneNode() = default;
    explicit CSceneNode(int nodeId) : id(nodeId) {}
    CSceneNode(const CSceneNode&) = delete;
    CSceneNode& operator=(const CSceneNode&) = delete;

    // The seven operations every node kind may override, in this order.
    virtual ~CSceneNode() = default;
    virtual void Render() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void Start() {}
    virtual void Stop() {}
    // The node's rectangle: (x, y, 0, 0) unless a kind says otherwise.
    virtual void GetRect(float* outX, float* outY, float* outW, float* outH);
    virtual bool HitTest(float px, float py) { (void)px; (void)py; return false; }

    int32_t id = 0;        // given by the owner
    float x = 0, y = 0;    // screen pixels
    float depth = 0;       // owners with depth-sorted lists sort by it
    float rotation = 0;    // radians
    float hscale = 1.0f;
    float vscale = 0.0f;   // 0: the same as hscale (as RenderEx takes it)
    DWORD color = 0xFFFFFFFF;
    bool visible = true;   // read by the owners that draw lists of nodes
};
