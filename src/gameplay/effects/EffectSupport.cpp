/*
 * Wraps the engine and resource globals so that effects can still be built when either is absent.
 */
#include "gameplay/effects/EffectSupport.h"

#include "app/Globals.h"
#include "hgeresource.h"
#include "hgesprite.h"

int RollInt(int lo, int hi) { return hge ? hge->Random_Int(lo, hi) : lo; }

float RollFloat(float lo, float hi) { return hge ? hge->Random_Float(lo, hi) : lo; }

std::unique_ptr<hgeSprite> CopyResourceSprite(const char* name) {
    // The manager keeps the original; the caller owns the copy alone.
    hgeSprite* s = g_pResources ? g_pResources->GetSprite(name) : nullptr;
    return s ? std::make_unique<hgeSprite>(*s) : nullptr;
}
