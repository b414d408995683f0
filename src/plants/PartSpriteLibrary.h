// CPartSpriteLibrary: the one library of plant part sprites, 23 lists taken
// from the resource script by name: the twenty bark sets "trunk1_".."trunk20_"
// (gene word 3 picks the set), "leaves" (word 42 picks the sprite), "flowers"
// (petals, word 67) and "flowers_center" (word 68). Each list holds the
// sprites named by its prefix and 1, 2, 3, ... up to 30, stopping at the first
// name that is missing. The sprites belong to the resource manager and live in
// a group that is never purged.
//
// The entry function creates the library (g_pPartSprites), fills it at once
// and deletes it at shut-down after the game manager.
#pragma once

#include <functional>

class hgeSprite;
class hgeResourceManager;

struct CSpriteList {
    static constexpr int kMax = 30;
    int count = 0;
    hgeSprite* sprites[kMax] = {};

    // The sprite at index, or null outside 0..count-1.
    hgeSprite* Get(int index) const { return index >= 0 && index < count ? sprites[index] : nullptr; }
};

class CPartSpriteLibrary {
public:
    enum : int {
        kTrunkLists = 20,
        kLeaves = 20,
        kFlowers = 21,
        kFlowerCenters = 22,
        kLists = 23,
    };

    CPartSpriteLibrary();
    ~CPartSpriteLibrary();
    CPartSpriteLibrary(const CPartSpriteLibrary&) = delete;
    CPartSpriteLibrary& operator=(const CPartSpriteLibrary&) = delete;

    // Finds a sprite by its name; null when there is none.
    using Lookup = std::function<hgeSprite*(const char* name)>;

    // Fills the lists from the resource manager (the global one when null).
    void Init(hgeResourceManager* resources = nullptr);
    // Fills the lists from any source of named sprites.
    void Init(const Lookup& find);

    // List n, or null outside 0..22.
    const CSpriteList* GetList(int n) const { return n >= 0 && n < kLists ? &m_Lists[n] : nullptr; }
    // Bark set n (0..19), or null.
    const CSpriteList* GetTrunkList(int n) const { return n >= 0 && n < kTrunkLists ? &m_Lists[n] : nullptr; }

private:
    static void Fill(const Lookup& find, CSpriteList& list, const char* prefix);

    CSpriteList m_Lists[kLists];
};
