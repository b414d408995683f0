// hgeResourceManager: the resources named in the resource script
// ("data/verdigrove.res"; its format is described at the top of that file):
// textures, sprites, animations, fonts, string tables, particle presets,
// sound effects and music streams, each in a numbered group.
//
// Get* by name (ignoring case) loads on first use and answers an object the
// manager owns, or null/0 when the script has no such resource of that type
// or it cannot be loaded. Objects handed out stay valid for the manager's
// whole life: Purge (group) frees only the heavy data of the group
// (textures, sound effects, music streams), which loads again on next use.
// Sprites, animations and particle presets of the manager take their
// texture through the texture resource, so they draw again after a purge;
// a raw HTEXTURE, HEFFECT or HSTREAM taken before a purge is stale after it
// (ask again). Group 0 is never purged.
//
// The loading screen steps through a group with GetResourceCount,
// GetResourceName and LoadResource, in script order.
//
// A malformed script line is reported once in the engine log with its line
// number and skipped. A resource asked for by name that the script lacks (or
// has as another type) is logged once, in one line beginning "Missing "
// ("Missing sprite: name"); Has asks without logging, for lists read until
// their first gap. One manager lives for the whole run, made after the
// engine has started and deleted before it shuts down; copies of its
// sprites must not outlive it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "hge.h"
#include "hgeanim.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "hgesprite.h"
#include "hgestrings.h"

struct hgeResourceItem;

class hgeResourceManager {
public:
    // The script is read through the engine's resources when the engine
    // runs (else at the first call that needs it).
    explicit hgeResourceManager(const char* scriptname = nullptr);
    ~hgeResourceManager();
    hgeResourceManager(const hgeResourceManager&) = delete;
    hgeResourceManager& operator=(const hgeResourceManager&) = delete;

    // Forgets every resource (freeing them) and reads another script.
    void ChangeScript(const char* scriptname);
    // Parses a script held in memory in place of the current one (tools, tests).
    void LoadScriptText(const char* text, size_t size, const char* name);

    // Loads every resource of the group; 0 loads every resource of the
    // script. Answers whether all of them loaded.
    bool Precache(int groupid = 0);
    // Frees the heavy data of the group; group 0 is never purged.
    void Purge(int groupid);

    // Whether the script names a resource of that name (any type); never logs.
    bool Has(const char* name);
    // The type the script gives that resource, as its header writes it in
    // lower case ("sprite", "stringtable"); null when it names none.
    const char* KindOf(const char* name);
    // The file the script reads that resource from ("" when none).
    std::string GetFile(const char* name);

    HTEXTURE GetTexture(const char* name);
    // Also answers an animation resource of that name (an animation is a sprite).
    hgeSprite* GetSprite(const char* name);
    hgeAnimation* GetAnimation(const char* name);
    hgeFont* GetFont(const char* name);
    hgeStringTable* GetStringTable(const char* name);
    // The preset: copy it (new hgeParticleSystem(*preset)) to use it.
    hgeParticleSystem* GetParticleSystem(const char* name);
    HEFFECT GetEffect(const char* name);
    HSTREAM GetStream(const char* name);

    // The resources whose group is exactly groupid, in script order.
    int GetResourceCount(int groupid);
    const char* GetResourceName(int groupid, int i);
    bool LoadResource(int groupid, int i);

    // The malformed lines of the script, as logged ("name:line: problem").
    const std::vector<std::string>& GetScriptMessages() const { return messages; }
    int GetResourceTotal() const { return int(items.size()); }

private:
    friend struct hgeResourceItem;

    void EnsureScript();
    void ParseScript(const char* text, size_t size, const char* name);
    void Clear();
    void Report(int line, const std::string& what);
    void LogOnce(hgeResourceItem* item, const std::string& what);
    hgeResourceItem* Find(const char* name, int type);
    // Find, logging once a name the script lacks as that type (kind names it).
    hgeResourceItem* Lookup(const char* name, int type, const char* kind);
    bool Load(hgeResourceItem* item);
    const std::vector<size_t>* Group(int groupid);

    std::string scriptName;
    bool scriptRead = false;
    std::vector<std::unique_ptr<hgeResourceItem>> items;      // script order
    std::unordered_map<std::string, size_t> byName;          // lowered name -> index
    std::map<int, std::vector<size_t>> groups;                // group -> indices in script order
    std::vector<std::string> messages;
    std::unordered_map<std::string, int> missing;             // lowered name -> lookups that failed
};
