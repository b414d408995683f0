/*
 * Resolves a decoration's settings name to a shared resource sprite and picks its sky tint, with
 * fallbacks that let callers work without a resource manager or a sky.
 */
#include "gameplay/scenery/SceneDecorationKit.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/field/FieldSky.h"
#include "hgecolor.h"
#include "hgeresource.h"

namespace scenekit {

hgeSprite* SectionSprite(const char* section, const char* key) {
    const char* name = g_Settings.GetString(section, key, "");
    if (!name || !*name || !g_pResources) return nullptr;
    return g_pResources->GetSprite(name);
}

hgeColorRGB FarObjectColor(const CFieldSky* sky) {
    return sky ? sky->Color(CFieldSky::kFarObject) : hgeColorRGB(1, 1, 1, 1);
}

} // namespace scenekit
