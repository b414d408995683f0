// Small helpers the scene decorations share: the sprite a section names and
// the sky's far object colour.
#pragma once

#include "hge.h"

class CFieldSky;
class hgeSprite;
class hgeColorRGB;

namespace scenekit {

// The resource sprite named by the section's key; null when the key is
// missing or empty or there is no such sprite.
hgeSprite* SectionSprite(const char* section, const char* key = "spr");
// The sky's far object colour; opaque white without a sky.
hgeColorRGB FarObjectColor(const CFieldSky* sky);

} // namespace scenekit
