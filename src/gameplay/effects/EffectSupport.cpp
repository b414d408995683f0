#include "gameplay/effects/EffectSupport.h"

#include "app/Globals.h"
#include "hgeresource.h"
#include "hgesprite.h"

std::unique_ptr<hgeSprite> CopyResourceSprite(const char* name) {
    hgeSprite* s = g_pResources ? g_pResources->GetSprite(name) : nullptr;
    return s ? std::make_unique<hgeSprite>(*s) : nullptr;
}
