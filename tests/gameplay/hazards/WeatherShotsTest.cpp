// The weather and the thirst through the real game: a prepared player enters
// level 12, plants every hole, and the field then shows a thirsty plant with
// its drop and rings next to a plant under an open umbrella, and after that a
// storm over the level: rain, splashes, the darkening towards the storm tint
// and the umbrella dripping, then a lightning flash. Pictures of each are kept
// in the build folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "ImageTestUtil.h"
#include "RealGame.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/effects/WaterEffect.h"
#include "gameplay/field/Field.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/StormEvent.h"
#include "gameplay/panel/SeedInventory.h"
#include "hgeresource.h"
#include "plants/Plant.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"
#include "screens/maps/StoryMapScreen.h"

namespace {

std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/weather";
    std::filesystem::create_directories(dir);
    return dir;
}

// The mean brightness (0..255) of the screen's field part.
float Brightness(HGE* hge) {
    std::vector<DWORD> px(800 * 420);
    if (!hge->Gfx_ReadPixels(0, 0, 60, 800, 420, px.data())) return -1;
    double sum = 0;
    for (DWORD c : px) sum += (GETR(c) + GETG(c) + GETB(c)) / 3.0;
    return static_cast<float>(sum / static_cast<double>(px.size()));
}

} // namespace

TEST(WeatherShots, ThirstUmbrellaAndAStormOverALevel) {
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 12, false);
    const std::string shots = ShotDir();
    // To the story map, into the level (started by the frame hook), past the
    // start window; then the hook sets the scene up while the script waits.
    std::vector<std::string> script = realgame::ToStoryLevel(10);
    script.insert(script.end(), {"wait 30", "quit"});
    auto shot = [&](HGE* hge, const char* name) { realgame::ShotScreen(hge, shots + "/" + name + ".png"); };

    bool started = false, ready = false, thirstSet = false, stormSet = false;
    int readyFrame = 0;
    float calm = -1, stormy = -1, strength = 0, flash = -1, light = 0;
    bool flashSet = false;
    int drops = 0, planted = 0, sheltered = 0, thirstyRings = 0, umbrellaDrops = 0;
    bool art = false;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE* hge, int frame) {
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if (!started && dynamic_cast<CStoryMapScreen*>(now)) {
                started = true;
                g_pGame->StartLevel();
                return false;
            }
            auto* level = dynamic_cast<CGameplayScreen*>(now);
            CField* f = level ? level->GetField() : nullptr;
            if (!f) return false;
            if (!ready && realgame::LevelInPlay()) {
                ready = true;
                readyFrame = frame;
                // Only what the test starts happens on the field.
                f->Events().SetEnabled(false);
                for (int n = 1; n <= CField::kHoles; n++)
                    if (CFieldHole* h = f->GetHole(n); h && h->visible && !h->GetPlant() &&
                                                       f->PlantSeed(f->Inventory().Bar().GetIndex(0), 100 + n, n))
                        planted++;
                art = g_pResources && g_pResources->GetSprite("sprGameplay.Effect.Storm.Drop") &&
                      g_pResources->GetSprite("sprGameplay.Effect.StormShelter") &&
                      g_pResources->GetSprite("sprGameplay.Effect.WaterWave") &&
                      g_pResources->GetEffect("soundSound.RainLoop") && g_pResources->GetEffect("soundSound.Thunder") &&
                      g_pResources->GetEffect("soundSound.ShelterShow");
            }
            if (!ready) return false;
            const float t = static_cast<float>(frame - readyFrame) / 60.0f;
            // Two holes near the front: one thirsty, one under an umbrella.
            CFieldHole* dry = nullptr;
            CFieldHole* covered = nullptr;
            for (int n = 1; n <= CField::kHoles; n++) {
                CFieldHole* h = f->GetHole(n);
                if (!h || !h->visible || !h->GetPlant()) continue;
                if (!dry) dry = h;
                else if (!covered && std::abs(h->x - dry->x) > 150) covered = h;
            }
            if (!thirstSet && t > 14 && dry && covered) {
                thirstSet = true;
                covered->UmbrellaEffect()->durationMin = covered->UmbrellaEffect()->durationMax = 60;
                dry->SetThirsty(true);
                covered->SwitchUmbrella(true);
            }
            if (thirstSet && !stormSet && calm < 0 && t > 16.5f) {
                calm = Brightness(hge);
                shot(hge, "weather_thirst_and_umbrella");
                for (const CWaterEffect::Wave& w : dry->WaterEffect()->Waves()) thirstyRings += w.alive;
                sheltered = covered->IsSheltered();
            }
            if (thirstSet && !stormSet && t > 17.6f) {
                stormSet = true;
                g_StormSettings.light_delay = 1000; // no flash in the picture
                f->Events().Storm()->SetDurationRange(60, 60);
                f->Events().Storm()->Start();
            }
            if (stormSet && stormy < 0 && t > 22.6f) {
                stormy = Brightness(hge);
                shot(hge, "weather_storm");
                strength = f->Events().Storm()->Strength();
                drops = f->Events().Storm()->ActiveDrops();
                umbrellaDrops = covered->UmbrellaEffect()->VisibleDrops();
            }
            // A second storm right after the first, with its flash at once.
            if (stormy >= 0 && !flashSet && t > 23) {
                flashSet = true;
                g_StormSettings.light_delay = 0.05f;
                g_StormSettings.light_prob_percent = 100;
                g_StormSettings.light_time = 2;
                g_StormSettings.rain_delay = 0;
                f->Events().Storm()->Stop();
                f->Events().Storm()->Start();
            }
            if (flashSet && flash < 0 && t > 23.3f) {
                flash = Brightness(hge);
                light = f->Events().Storm()->Light();
                shot(hge, "weather_lightning");
            }
            return false;
        },
        90.0f, 1.0f / 60.0f);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the level was entered";
    EXPECT_TRUE(art) << "the weather's art and sounds are in the data";
    EXPECT_GE(planted, 4);
    EXPECT_TRUE(thirstSet);
    EXPECT_EQ(thirstyRings, g_WaterSettings.waves_num) << "the thirsty plant's rings run";
    EXPECT_TRUE(sheltered);
    EXPECT_TRUE(stormSet);
    EXPECT_EQ(strength, 1);
    EXPECT_GT(drops, 100) << "it rains";
    EXPECT_GT(umbrellaDrops, 5) << "the umbrella drips";
    EXPECT_GT(calm, 0);
    EXPECT_LT(stormy, calm * 0.9f) << "the storm darkens the field";
    EXPECT_GT(light, 0) << "the lightning flashes";
    EXPECT_GT(flash, stormy * 1.3f) << "and lights the field";
    for (const char* name : {"weather_thirst_and_umbrella", "weather_storm", "weather_lightning"})
        EXPECT_TRUE(std::filesystem::exists(shots + "/" + std::string(name) + ".png")) << name;
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}
