// Fixtures of the plant body tests: part sprites of the game's sizes made
// from a small resource script (untextured, so no engine is needed), plant
// settings from a given "Gameplay.Plant" text, and a record that grows a
// sensible tree.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "FakeEngine.h"
#include "ImageTestUtil.h"
#include "PlantFixtures.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "hgesprite.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"

namespace plantbody {

// Reads the given "Gameplay.Plant" keys (ini lines) into the plant settings;
// every other key takes its default. The registry goes back to the game's
// files afterwards.
inline void LoadSettings(const std::string& lines = "")
{
    const std::string path = plantfix::TempPath("gameplay.ini");
    const std::string text = "[Gameplay.Plant]\n" + lines + "\n";
    plantfix::WriteBytes(path, text.data(), text.size());
    g_Settings.Registry().SetFilesForTest({{"gameplay.ini", path}});
    g_Settings.Registry().Load("");
    g_PlantSettings = CPlantSettings();
    LoadPlantSettings();
    g_Settings.Registry().SetFilesForTest({});
}

// The part sprite library over sprites of the shipped sizes: `bark` sets of
// `barkVariants` strips of 32 x 64 (hot spot at the bottom centre), leaves
// and petals of 16 x 32, centres of 16 x 16; a count of 0 leaves a list empty.
struct PartSprites {
    explicit PartSprites(int bark = 2, int leaves = 3, int petals = 3, int centers = 2, int barkVariants = 3)
    {
        auto add = [this](const std::string& name, float w, float h, float hx, float hy) {
            auto s = std::make_unique<hgeSprite>(0, 0.0f, 0.0f, w, h);
            s->SetHotSpot(hx, hy);
            made[name] = std::move(s);
        };
        for (int s = 1; s <= bark; ++s)
            for (int v = 1; v <= barkVariants; ++v) add("trunk" + std::to_string(s) + "_" + std::to_string(v), 32, 64, 16, 64);
        for (int n = 1; n <= leaves; ++n) add("leaves" + std::to_string(n), 16, 32, 8, 32);
        for (int n = 1; n <= petals; ++n) add("flowers" + std::to_string(n), 16, 32, 8, 32);
        for (int n = 1; n <= centers; ++n) add("flowers_center" + std::to_string(n), 16, 16, 8, 8);
        library.Init([this](const char* name) -> hgeSprite* {
            auto it = made.find(name);
            return it == made.end() ? nullptr : it->second.get();
        });
        saved = g_pPartSprites;
        g_pPartSprites = &library;
    }
    ~PartSprites() { g_pPartSprites = saved; }

    std::map<std::string, std::unique_ptr<hgeSprite>> made;
    CPartSpriteLibrary library;
    CPartSpriteLibrary* saved = nullptr;
};

// A tree inside the shipped plants' envelope: a trunk with side limbs,
// sub-limbs, leaves and flowers.
inline CDNARecord TreeRecord()
{
    CDNARecord r;
    CGeneBlock& g = r.genes;
    const std::pair<int, float> words[] = {
        {0, 0.0f},   {2, 0.5f},   {12, 0.3f},  {13, 1.5f},  {16, 0.5f},  {18, 1.0f},  {19, 0.82f}, {20, 0.1f},
        {22, 0.0f},  {23, 0.1f},  {24, 0.2f},  {26, 0.5f},  {27, 1.4f},  {28, -0.05f}, {29, -0.05f}, {30, 0.35f},
        {32, 0.6f},  {34, 0.7f},  {35, 0.1f},  {37, 0.1f},  {38, 0.9f},  {39, 0.5f},  {55, 2.0f},  {57, 0.3f},
        {58, 1.0f},  {59, 0.2f},  {61, 1.5f},  {64, 0.7f},  {65, 0.4f},  {91, 0.3f},  {93, 0.25f}, {94, 0.7f},
        {96, 0.2f},  {97, 1.0f},  {99, 0.4f},  {101, 1.0f},
    };
    for (auto [w, v] : words) g.SetFloat(w, v);
    g.SetInt(CGeneBlock::kTrunkSprite, 0);
    g.SetInt(CGeneBlock::kLeafSprite, 1);
    g.SetInt(CGeneBlock::kPetalSprite, 2);
    g.SetInt(CGeneBlock::kCenterSprite, 1);
    g.SetInt(CGeneBlock::kPetalCount, 6);
    return r;
}

// Everything generation decides about a tree, as text: one line per part in
// tree order, then the render list, the extent and the trunk line.
inline std::string Describe(const CPlant& plant)
{
    std::string out;
    char line[256];
    struct W {
        static void Walk(const CPlantPart* p, int depth, std::string& out, char* line)
        {
            for (; p; p = p->next) {
                std::snprintf(line, 256, "%d t%d #%d s%p v%d a%.6f st%.4f,%.4f e%.4f,%.4f ws%.5f ls%.5f c%08X,%08X\n",
                              depth, p->type, p->segment, static_cast<const void*>(p->sprite), p->visible, p->angle,
                              p->start[0], p->start[1], p->curEnd[0], p->curEnd[1], p->widthScale, p->lengthScale,
                              p->packedColor, p->packedColor2);
                out += line;
                if (p->child) Walk(p->child, depth + 1, out, line);
            }
        }
    };
    W::Walk(plant.GetRoot(), 0, out, line);
    for (const CPlantPart* p : plant.GetRenderList()) {
        std::snprintf(line, 256, "r%d ", p->segment * 100 + p->type);
        out += line;
    }
    std::snprintf(line, 256, "\nh%.4f x%.4f..%.4f d%d n%d l%d f%d\n", plant.GetHeight(), plant.GetMinX(), plant.GetMaxX(),
                  plant.GetMaxDepth(), plant.GetSegmentCount(), plant.GetLeafCount(), plant.GetFlowerCount());
    out += line;
    for (float v : plant.GetTrunkLine()) {
        std::snprintf(line, 256, "%.4f ", v);
        out += line;
    }
    return out;
}

} // namespace plantbody
