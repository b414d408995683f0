// The main menu's drifting clouds: CMenuCloudParams (one "Window.MM.Clouds.%d"
// section), CMenuCloud (one cloud, a sprite group with four vertex colours)
// and CMenuCloudLayer (a GUI object of the menu's background container that
// moves its clouds from right to left over the top of a large circle and
// darkens them left of the screen's middle). The main menu window owns the
// parameters; the layer is owned by its container and owns its clouds.
#pragma once

#include <memory>
#include <vector>

#include "hgegui.h"
#include "scene/SceneSpriteGroup.h"

struct CMenuCloudParams {
    static constexpr int kMaxNumber = 64; // clouds a layer holds at most, whatever the data asks
    int number = 5;                       // 0..kMaxNumber
    float cx = 400, cy = 1500;
    float angMin = 0.785398163f, angMax = 2.35619449f;
    float radius = 1200, radiusRange = 50;
    float angSpeed = 0; // radians a second
    float angRange = 0;
    float scale = 1.0f, scaleRange = 0.2f;
    char spriteBase[40] = {};
    DWORD colEndTop = 0xFF000000, colEndBottom = 0xFF000000;

    // Reads the section with the settings' getters and their defaults.
    void Read(const char* section);
};

class CMenuCloud : public CSceneSpriteGroup {
public:
    CMenuCloud() : CSceneSpriteGroup(0) {}
    // The sprite with the four vertex colours, turned and scaled at the position.
    void Render() override;
    DWORD corner[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}; // TL, TR, BR, BL
};

class CMenuCloudLayer : public hgeGUIObject {
public:
    explicit CMenuCloudLayer(int id);
    ~CMenuCloudLayer() override;

    void Build(const CMenuCloudParams& params);
    void Update(float dt) override;
    void Render() override;

    const std::vector<std::unique_ptr<CMenuCloud>>& Clouds() const { return m_Clouds; }
    size_t SpriteCount() const { return m_Sprites.size(); }
    // Initial placement (spread along the arc) or a respawn (at angle min).
    void Place(int i, bool initial);

private:
    void Clear();

    std::vector<std::unique_ptr<CMenuCloud>> m_Clouds;
    std::vector<hgeSprite*> m_Sprites; // the resource manager's
    float m_fRadius = 300, m_fRadiusRange = 0, m_fScale = 1.0f, m_fScaleRange = 0, m_fAngSpeed = 3.14159265f,
          m_fAngRange = 0, m_fCx = 400, m_fCy = 600, m_fAngMin = 0.785398163f, m_fAngMax = 2.35619449f;
    DWORD m_dwEndTop = 0xFF000000, m_dwEndBottom = 0xFF000000, m_dwBase = 0xFFFFFFFF;
};

// "%s.%d" of the base with 1, 2, ... until a name is missing.
std::vector<hgeSprite*> CollectNumberedSprites(const char* base);
