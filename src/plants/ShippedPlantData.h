// The shipped data a plant needs to be grown and drawn outside the game's own
// start-up (the tools, the benchmarks and the picture tests): every ini file,
// the plant settings read from them, the resource script, an empty plant
// library naming plants from the shipped names, and the part sprites. Held in
// the globals while it lives and freed, in reverse, at the end. The engine
// must be running with the game's pack attached.
#pragma once

#include "app/Globals.h"
#include "app/Settings.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/PlantSettings.h"

class CShippedPlantData {
public:
    CShippedPlantData()
    {
        g_Settings.Registry().Load("");
        LoadPlantSettings();
        g_pResources = new hgeResourceManager("data/verdigrove.res");
        g_pDNATable = new CDNATable(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
        g_pPartSprites = new CPartSpriteLibrary;
        g_pPartSprites->Init(g_pResources);
    }
    ~CShippedPlantData()
    {
        delete g_pPartSprites;
        g_pPartSprites = nullptr;
        delete g_pDNATable;
        g_pDNATable = nullptr;
        delete g_pResources;
        g_pResources = nullptr;
        g_Settings.Registry().UnloadAll();
    }
    CShippedPlantData(const CShippedPlantData&) = delete;
    CShippedPlantData& operator=(const CShippedPlantData&) = delete;
};
