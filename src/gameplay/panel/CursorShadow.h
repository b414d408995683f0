// CCursorShadow: the soft shadow under the mouse on the field, drawn in the
// field's drawing list (depth 6, so before everything else); it shrinks
// near the holes. Owned by the field.
#pragma once

#include <memory>
#include <vector>

#include "scene/SceneNode.h"

class hgeSprite;
class CFieldHole;

class CCursorShadow : public CSceneNode {
public:
    explicit CCursorShadow(const std::vector<std::unique_ptr<CFieldHole>>* holes);
    ~CCursorShadow() override;
    void Render() override;

    float factor = 0.2f;  // scale and alpha
    float offset = 0;     // below the mouse

private:
    std::unique_ptr<hgeSprite> m_pSprite;
    const std::vector<std::unique_ptr<CFieldHole>>* m_pHoles;
};
