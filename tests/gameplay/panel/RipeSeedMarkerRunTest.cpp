// The ripe-seed marker through the real game: a prepared player enters
// level 2 and crosses two of its plants. When the seed is ripe its marker
// pops in with "Sound.TreeSeed" and the name of the plant never bred before
// waves over it (the picture is kept in "artefacts/mechanics"); the same
// cross again gives the known plant's seed with the sound and no name. The
// player goes to the map and back: the seeds still wait, announced by
// nothing at the level's start. Each marker's top-left corner is its hole's
// place plus the data's offset scaled with the hole; over a full-size hole
// the marker sits centred 40 pixels above it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "RealGame.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/effects/SoundEffects.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/SeedButton.h"
#include "gameplay/panel/SeedInventory.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "scene/TextEffectWave.h"
#include "screens/maps/StoryMapScreen.h"

namespace {

// What a marker announced.
struct Announced {
    bool sound = false;
    bool name = false;
    std::string text;
};

Announced Look(HGE* hge, CRipeSeedMarker* m) {
    Announced a;
    if (!m) return a;
    const CSound& s = m->SeedEffect()->Sound();
    a.sound = s.GetChannel() && hge->Channel_IsPlaying(s.GetChannel());
    a.name = m->NameText()->IsActive();
    a.text = m->NameText()->Text()->GetText();
    return a;
}

} // namespace

TEST(RipeSeedMarkerRun, ANewPlantsSeedSaysItsNameAKnownOneOnlySoundsAndALevelStartIsQuiet) {
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 2, false);
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/mechanics";
    std::filesystem::create_directories(shots);
    std::vector<std::string> script = realgame::ToStoryLevel(6);
    script.insert(script.end(), {"wait 60", "quit"});

    enum Phase { kToLevel, kPlant, kGrow, kFirstCross, kSecondCross, kLeaving, kBack, kDone };
    Phase phase = kToLevel;
    int holes[4] = {};
    int kinds[2] = {-1, -1};
    Announced first, second, atStart;
    std::string childName;
    bool seedsWaitAtStart = false;
    std::vector<std::string> misplaced;
    int fullSizeHoles = 0;
    float phaseTime = 0;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE* hge, int) {
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if ((phase == kToLevel || phase == kLeaving) && dynamic_cast<CStoryMapScreen*>(now)) {
                phase = phase == kToLevel ? kPlant : kBack;
                phaseTime = 0;
                g_pGame->StartLevel();
                return false;
            }
            CGameplayScreen* level = realgame::LevelInPlay();
            if (!level) return false;
            CField* f = level->GetField();
            CControlPanel* panel = level->GetPanel();
            phaseTime += 1.0f / 60.0f;
            if (phase == kPlant) {
                const float dx = g_Settings.GetFloat("Gameplay.ControlPanel.RipedSeed", "x", 0);
                const float dy = g_Settings.GetFloat("Gameplay.ControlPanel.RipedSeed", "y", 0);
                for (int n = 1; n <= CField::kHoles; n++) {
                    const CFieldHole* h = f->GetHole(n);
                    const CRipeSeedMarker* m = panel->GetMarker(n);
                    if (!h || !m || !h->visible) continue;
                    const float x = std::floor(h->x + 0.5f + h->hscale * dx),
                                y = std::floor(h->y + 0.5f + h->hscale * dy);
                    if (m->rect.x1 != x || m->rect.y1 != y) misplaced.push_back("hole " + std::to_string(n));
                    if (h->hscale == 1.0f) {
                        fullSizeHoles++;
                        const float cx = (m->rect.x1 + m->rect.x2) / 2, cy = (m->rect.y1 + m->rect.y2) / 2;
                        if (std::fabs(cx - h->x) > 1 || std::fabs(cy - (h->y - 40)) > 1)
                            misplaced.push_back("not centred 40 px above hole " + std::to_string(n));
                    }
                }
                // Two kinds, each in two holes.
                CSlotList& bar = f->Inventory().Bar();
                kinds[0] = bar.GetIndex(0);
                kinds[1] = bar.GetIndex(1);
                int k = 0;
                for (int n = 1; n <= CField::kHoles && k < 4; n++)
                    if (CFieldHole* h = f->GetHole(n);
                        h && h->visible && !h->GetPlant() && f->PlantSeed(kinds[k % 2], 500 + n, n))
                        holes[k++] = n;
                panel->SyncSeedSlots();
                phase = k == 4 ? kGrow : kDone;
            } else if (phase == kGrow) {
                // The days run on (the clock waits) until all four flower.
                f->Clock().running = false;
                f->Clock().speedFactor = 20;
                bool all = true;
                for (int n : holes) all = all && f->GetHole(n)->CanReceivePollen();
                if (all) {
                    f->Clock().speedFactor = 1;
                    f->Clock().running = true;
                    f->StartPollination(holes[0], kinds[1]);
                    phase = kFirstCross;
                    phaseTime = 0;
                }
                if (phaseTime > 30) phase = kDone;
            } else if (phase == kFirstCross) {
                CRipeSeedMarker* m = panel->GetMarker(holes[0]);
                if (!m->IsEmpty() && !first.sound) {
                    first = Look(hge, m);
                    if (const CDNARecord* r = g_pDNATable->Get(m->GetDNA())) childName = r->name;
                    phaseTime = 0;
                }
                if (first.sound && phaseTime > 0.8f) {
                    realgame::ShotScreen(hge, shots + "/ripe_seed_with_a_new_plant_name.png");
                    // The same cross again: the plant is known now.
                    f->StartPollination(holes[2], kinds[1]);
                    phase = kSecondCross;
                    phaseTime = 0;
                }
                if (phaseTime > 10) phase = kDone;
            } else if (phase == kSecondCross) {
                CRipeSeedMarker* m = panel->GetMarker(holes[2]);
                if (!m->IsEmpty() && !second.sound) {
                    second = Look(hge, m);
                    g_pGame->GoStoryMap();
                    phase = kLeaving;
                }
                if (phaseTime > 10) phase = kDone;
            } else if (phase == kBack) {
                // The markers hold their seeds again, and say nothing.
                seedsWaitAtStart = !panel->GetMarker(holes[0])->IsEmpty() && !panel->GetMarker(holes[2])->IsEmpty();
                for (int n : {holes[0], holes[2]}) {
                    const Announced a = Look(hge, panel->GetMarker(n));
                    atStart.sound = atStart.sound || a.sound;
                    atStart.name = atStart.name || a.name;
                }
                if (phaseTime > 2) phase = kDone;
            }
            return phase == kDone;
        },
        120.0f, 1.0f / 60.0f);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(phase, kDone);
    EXPECT_GT(fullSizeHoles, 0);
    for (const std::string& m : misplaced) ADD_FAILURE() << "ripe-seed marker misplaced: " << m;
    ASSERT_FALSE(childName.empty()) << "the first cross gave no seed";
    EXPECT_TRUE(first.sound) << "the ripe seed made no sound";
    EXPECT_TRUE(first.name) << "the new plant's name did not show";
    EXPECT_EQ(first.text, childName);
    EXPECT_TRUE(second.sound) << "the second ripe seed made no sound";
    EXPECT_FALSE(second.name) << "a known plant's seed showed a name";
    EXPECT_TRUE(seedsWaitAtStart) << "the seeds did not wait over their holes";
    EXPECT_FALSE(atStart.sound) << "the level's start sounded a waiting seed";
    EXPECT_FALSE(atStart.name) << "the level's start named a waiting seed";
    EXPECT_TRUE(std::filesystem::exists(shots + "/ripe_seed_with_a_new_plant_name.png"));
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
