// CFieldSetup: what the level screen hands to the field's Backup and
// Restore for one call: the level's records and flags. Built on the stack;
// the records belong to the game data and the save image.
#pragma once

#include <cstdint>

struct CFieldBackup;
struct CSceneRecord;
struct CInventoryBackup;
struct CBaseSet;

struct CFieldSetup {
    float hour = 12;                 // hour of day to start the sky at
    bool viewMode = false;           // shown without play (a passed story level)
    bool magicLevel = false;         // the tenth level of its zone
    bool firstOfZone = false;
    bool freeGardening = false;
    int32_t zone = 1;                // from the scene record
    int32_t level = 1;               // 1..70
    float reserved = 0;
    CFieldBackup* state = nullptr;           // the level's state in the save image
    const CFieldBackup* levelTemplate = nullptr; // the level's template in the game data
    const CSceneRecord* scene = nullptr;     // the zone's scene record of the state's variant
    CInventoryBackup* inventory = nullptr;   // the game mode's seed inventory
    CBaseSet* baseSet = nullptr;             // the zone's base plants; null on backup
};
