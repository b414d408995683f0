/*
 * Fills the 23 sprite lists by asking a lookup for numbered names; the resource manager version of
 * Init wraps the manager as such a lookup and hands over to the general one.
 */
#include "plants/PartSpriteLibrary.h"

#include <cstdio>

#include "app/Globals.h"
#include "hgeresource.h"

CPartSpriteLibrary::CPartSpriteLibrary() = default;

CPartSpriteLibrary::~CPartSpriteLibrary() = default; // the sprites belong to the resource manager

void CPartSpriteLibrary::Init(hgeResourceManager* resources)
{
    if (!resources) resources = g_pResources;
    if (!resources) {
        Init(Lookup());
        return;
    }
    // Each list ends at its first gap, which is no missing resource.
    Init([resources](const char* name) { return resources->Has(name) ? resources->GetSprite(name) : nullptr; });
}

void CPartSpriteLibrary::Init(const Lookup& find)
{
    // Emptied first, so that even a null lookup leaves no sprites from an earlier fill.
    for (CSpriteList& l : m_Lists)
        l = CSpriteList();
    if (!find) return;
    char prefix[32];
    for (int i = 0; i < kTrunkLists; ++i) {
        // List 0 gets "trunk1_", so its first sprite is "trunk1_1".
        std::snprintf(prefix, sizeof prefix, "%s%d_", "trunk", i + 1);
        Fill(find, m_Lists[i], prefix);
    }
    Fill(find, m_Lists[kLeaves], "leaves");
    Fill(find, m_Lists[kFlowers], "flowers");
    Fill(find, m_Lists[kFlowerCenters], "flowers_center");
}

void CPartSpriteLibrary::Fill(const Lookup& find, CSpriteList& list, const char* prefix)
{
    list.count = 0;
    char name[64];
    for (int n = 1; n <= CSpriteList::kMax; ++n) {
        std::snprintf(name, sizeof name, "%s%d", prefix, n);
        hgeSprite* spr = find(name);
        // Stopping here keeps entries 0..count-1 free of nulls.
        if (!spr) break;
        list.sprites[list.count++] = spr;
    }
}
