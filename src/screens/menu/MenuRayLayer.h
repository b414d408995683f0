// The main menu's light rays: CMenuRayParams (one "Window.MM.Rays.%d"
// section), CMenuRay (one ray: a sprite group with a slot, an intensity, an
// age and a lifetime) and CMenuRayLayer (a GUI object of the menu's ray
// container whose rays pulse in and out at free angular slots). The main menu
// window owns the parameters; the layer is owned by its container and owns
// its rays.
#pragma once

#include <memory>
#include <vector>

#include "hgecolor.h"
#include "hgegui.h"
#include "scene/SceneSpriteGroup.h"

struct CMenuRayParams {
    static constexpr int kMaxNumber = 64; // rays a layer holds at most, whatever the data asks
    int number = 0;                       // 0..kMaxNumber
    int slots = 0;
    float x = 0, y = 0;
    float angStart = 0, angEnd = 0; // radians
    float r = 0;
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
    float scale = 1.0f, scaleRange = 0, scaleSpeed = 1.0f;
    hgeColorRGB colStart{0x00FFFFFF}, colEnd{0xA0FFFFFF};
    char spriteBase[40] = {};

    void Read(const char* section);
};

class CMenuRay : public CSceneSpriteGroup {
public:
    CMenuRay() : CSceneSpriteGroup(0) {}
    int slot = -1;
    float intensity = 1.0f;
    float age = 0;
    float lifetime = 0;
};

class CMenuRayLayer : public hgeGUIObject {
public:
    explicit CMenuRayLayer(int id);
    ~CMenuRayLayer() override;

    void Build(const CMenuRayParams& params);
    void Update(float dt) override;
    void Render() override;
    // False when no free slot was found within the budget: the ray keeps the
    // last slot drawn and tries again on the next frame.
    bool Spawn(int i, bool initial);

    const std::vector<std::unique_ptr<CMenuRay>>& Rays() const { return m_Rays; }
    const CMenuRayParams& Params() const { return m_Params; }

private:
    void Clear();

    CMenuRayParams m_Params;
    std::vector<hgeSprite*> m_Sprites; // the resource manager's
    std::vector<std::unique_ptr<CMenuRay>> m_Rays;
};
