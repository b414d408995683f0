// The level screen's speed-up and release through the real game: a prepared
// player enters level 31 (storms, droughts and insect epidemics), plants
// every hole and meets the level's first insect epidemic as the shipped data
// brings it (the picture is kept in "artefacts/mechanics"). A thirsty plant
// loses health; then the speed-up button runs a whole day forward: the
// hazards stand still meanwhile (no storm, drought or epidemic comes nearer,
// the thirsty plant loses nothing), and once the day has passed they all run
// again. Leaving the level for the map frees the level's art and the zone's.
// A restart chosen from the level's menu while the days run fast gives a
// level whose clock runs and whose speed-up button works.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "LevelRunSupport.h"
#include "ProgramRun.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/panel/TimeControl.h"
#include "gui/GuiButton.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "plants/Plant.h"
#include "records/GameData.h"
#include "records/SaveData.h"
#include "screens/maps/StoryMapScreen.h"
#include "screens/menu/MainMenuScreen.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

std::string ShotDir() {
    std::string dir = std::string(VG_BIN_DIR) + "/../artefacts/mechanics";
    std::filesystem::create_directories(dir);
    return dir;
}

// The timers of the level's hazards.
struct Hazards {
    uint32_t stormIndex = 0, droughtIndex = 0;
    float stormElapsed = 0, droughtElapsed = 0, epidemicElapsed = 0, clock = 0;
    Hazards() = default;
    explicit Hazards(CField& f) {
        clock = f.Clock().Elapsed();
        CFieldEvents& e = f.Events();
        stormIndex = e.StormList().nextIndex;
        droughtIndex = e.DroughtList().nextIndex;
        stormElapsed = e.StormList().elapsed;
        droughtElapsed = e.DroughtList().elapsed;
        epidemicElapsed = e.EpidemicTrigger().elapsed;
    }
    bool operator==(const Hazards& o) const {
        return stormIndex == o.stormIndex && droughtIndex == o.droughtIndex && stormElapsed == o.stormElapsed &&
               droughtElapsed == o.droughtElapsed && epidemicElapsed == o.epidemicElapsed && clock == o.clock;
    }
};

} // namespace

TEST(LevelSpeedUp, TheDayRunsOnWhileEveryHazardWaitsAndLeavingFreesTheZone) {
    TempFolder user;
    realgame::WriteStoryPlayer(user.Path(), 31, false);
    const std::string shots = ShotDir();
    std::vector<std::string> script = realgame::ToStoryLevel(10);
    script.insert(script.end(), {"wait 150", "quit"});

    enum Phase { kToLevel, kPlay, kInsects, kThirst, kSpeedUp, kAfter, kLeft, kDone };
    Phase phase = kToLevel;
    int planted = 0, insectsHole = 0, livingInsects = 0, charges = -1;
    CFieldHole* dry = nullptr;
    float phaseTime = 0, healthBefore = -1, healthAtPress = -1, healthAfter = -1, dayHours = 0, lastHour = 0;
    float speedSeen = 0;
    bool stillDuringSpeedUp = true, healthKept = true, hazardsRunAfter = false;
    Hazards atPress;
    HTEXTURE zoneArt = 0, levelArt = 0;
    int zoneArtWidth = -1, levelArtWidth = -1;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE* hge, int) {
            CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
            if (phase == kToLevel && dynamic_cast<CStoryMapScreen*>(now)) {
                g_pGame->StartLevel();
                phase = kPlay;
                return false;
            }
            if (phase == kLeft && dynamic_cast<CStoryMapScreen*>(now)) {
                zoneArtWidth = hge->Texture_GetWidth(zoneArt);
                levelArtWidth = hge->Texture_GetWidth(levelArt);
                phase = kDone;
                return true;
            }
            CGameplayScreen* level = realgame::LevelInPlay();
            if (!level) return false;
            CField* f = level->GetField();
            phaseTime += 1.0f / 60.0f;
            if (phase == kPlay) {
                // Every hole planted, as a player does at the start.
                for (int n = 1; n <= CField::kHoles; n++)
                    if (CFieldHole* h = f->GetHole(n);
                        h && h->visible && !h->GetPlant() && f->PlantSeed(f->Inventory().Bar().GetIndex(0), 300 + n, n))
                        planted++;
                level->GetPanel()->SyncSeedSlots();
                zoneArt = g_pResources->GetTexture("texFieldBackground.4");
                levelArt = g_pResources->GetTexture("texFieldGround");
                phase = kInsects;
                phaseTime = 0;
            } else if (phase == kInsects) {
                // The level's own first epidemic, within its first minute; its
                // insects climb for a while.
                for (int n = 1; n <= CField::kHoles && !insectsHole; n++)
                    if (CFieldHole* h = f->GetHole(n); h && h->HasInsects()) {
                        insectsHole = n;
                        phaseTime = 0;
                    }
                if (insectsHole && phaseTime > 10.0f) {
                    livingInsects = f->GetHole(insectsHole)->InsectsEffect()->LivingCount();
                    realgame::ShotScreen(hge, shots + "/insects_in_a_story_level.png");
                    // Sprayed away; one plant goes thirsty.
                    for (int n = 1; n <= CField::kHoles; n++)
                        if (CFieldHole* h = f->GetHole(n); h && h->HasInsects()) h->SetInsects(false);
                    for (int n = 1; n <= CField::kHoles && !dry; n++)
                        if (CFieldHole* h = f->GetHole(n); h && h->GetPlant()) dry = h;
                    phase = dry ? kThirst : kDone;
                    phaseTime = 0;
                }
                if (phaseTime > 60) phase = kDone;
            } else if (phase == kThirst) {
                // Thirst harms after a few seconds (HealthDecDelay); a storm
                // quenches it, and the plant is made thirsty again after it.
                // A storm may have taken the plant: another one thirsts then.
                if (!dry->GetPlant()) {
                    dry = nullptr;
                    for (int n = 1; n <= CField::kHoles && !dry; n++)
                        if (CFieldHole* h = f->GetHole(n); h && h->GetPlant() && !h->IsBeingRemoved()) dry = h;
                    phaseTime = 0;
                    healthBefore = -1;
                    if (!dry) phase = kDone;
                    return false;
                }
                if (f->IsStormActive()) {
                    // Under umbrellas, as a player keeps them.
                    for (int n = 1; n <= CField::kHoles; n++)
                        if (CFieldHole* h = f->GetHole(n); h && h->GetPlant() && !h->IsSheltered()) f->Shelter(n);
                    phaseTime = 0;
                    healthBefore = -1;
                    return false;
                }
                if (!dry->IsThirsty()) dry->SetThirsty(true);
                if (healthBefore < 0 && phaseTime > 5.0f) healthBefore = dry->GetPlant()->GetHealth();
                if (phaseTime > 7.0f) {
                    // The speed-up button pressed.
                    CGuiButton* b = level->GetPanel()->GetTimeControl()->GetSpeedUpButton();
                    charges = level->GetPanel()->GetCharges();
                    b->pListener->OnEvent(b->id, 0);
                    atPress = Hazards(*f);
                    healthAtPress = dry->GetPlant()->GetHealth();
                    lastHour = f->Sky().Hour();
                    phase = kSpeedUp;
                    phaseTime = 0;
                }
            } else if ((phase == kSpeedUp || phase == kAfter) && !dry->GetPlant()) {
                phase = kDone; // the plant went: nothing more to measure
            } else if (phase == kSpeedUp) {
                const float hour = f->Sky().Hour();
                dayHours += std::fmod(hour - lastHour + 24.0f, 24.0f);
                lastHour = hour;
                speedSeen = std::max(speedSeen, f->Clock().speedFactor);
                if (f->Clock().running) {
                    phase = kAfter;
                    phaseTime = 0;
                    atPress = Hazards(*f);
                    healthAtPress = dry->GetPlant()->GetHealth();
                } else {
                    stillDuringSpeedUp = stillDuringSpeedUp && Hazards(*f) == atPress;
                    healthKept = healthKept && dry->GetPlant()->GetHealth() == healthAtPress;
                }
                if (phaseTime > 30) phase = kDone;
            } else if (phase == kAfter && phaseTime > 3.0f) {
                // The timers moved on (or fired).
                const Hazards now(*f);
                hazardsRunAfter = (now.stormElapsed != atPress.stormElapsed || now.stormIndex != atPress.stormIndex) &&
                                  now.epidemicElapsed != atPress.epidemicElapsed && now.clock > atPress.clock;
                healthAfter = dry->GetPlant()->GetHealth();
                g_pGame->GoStoryMap();
                phase = kLeft;
            }
            return false;
        },
        240.0f, 1.0f / 60.0f);
    EXPECT_EQ(status, 0);
    ASSERT_GE(planted, 4) << "the level was entered and planted";
    ASSERT_GT(insectsHole, 0) << "the level's insects never came";
    EXPECT_GE(livingInsects, 1) << "insects sit on the plant";
    ASSERT_NE(dry, nullptr);
    ASSERT_GT(healthBefore, 0);
    EXPECT_LT(healthAtPress, healthBefore) << "the thirsty plant was losing health before the speed-up";
    EXPECT_GE(charges, 1) << "the level gives the speed-up";
    ASSERT_GE(phase, kAfter) << "the speed-up never ended";
    EXPECT_GT(speedSeen, 10.0f) << "the days ran fast";
    EXPECT_NEAR(dayHours, 24.0f, 2.0f) << "a limited speed-up runs one day";
    EXPECT_TRUE(stillDuringSpeedUp) << "the time limit was spent, or a storm, drought or epidemic came nearer, "
                                       "during the speed-up";
    EXPECT_TRUE(healthKept) << "the thirsty plant lost health during the speed-up";
    EXPECT_TRUE(hazardsRunAfter) << "the hazards did not run again after the speed-up";
    EXPECT_LT(healthAfter, healthAtPress) << "thirst harms again after the speed-up";
    ASSERT_EQ(phase, kDone) << "the map did not come back";
    EXPECT_GT(zoneArt, 0u);
    EXPECT_EQ(zoneArtWidth, 0) << "the zone's art stays loaded after the level";
    EXPECT_EQ(levelArtWidth, 0) << "the level's art stays loaded after the level";
    EXPECT_TRUE(std::filesystem::exists(shots + "/insects_in_a_story_level.png"));
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
}

// A player speeds the days up on level 3, opens the level's menu with
// Escape while the speed-up runs, and restarts the level. The new start
// must not keep anything of the old speed-up: its clock runs, its time
// limit is spent, and the speed-up button can be pressed again.
TEST(LevelSpeedUp, ARestartDuringASpeedUpGivesALevelWhoseClockRuns) {
    TempFolder user;
    CPlace speedUp, restart;
    {
        CDataPlaces places;
        speedUp = places.Control("Gameplay.ControlPanel", "Gameplay.ControlPanel.Time.Button");
        restart = places.Control("Window.Options", "Button.RestartLevel");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    const float dt = 1.0f / 30.0f;
    std::vector<std::string> script = levelrun::ToTheMenu();
    // The start window, ten frames of play, the speed-up; Escape 2.5 s into
    // it, Restart, OK; the new start window; 8 s of play; the speed-up again.
    for (const std::string& l : {std::string("wait 6"), std::string("key Enter"), std::string("wait 2")})
        script.push_back(l);
    for (const std::string& l : ClickAt(speedUp)) script.push_back(l);
    for (const char* l : {"wait 2.5", "key Escape", "wait 0.5"}) script.push_back(l);
    for (const std::string& l : ClickAt(restart)) script.push_back(l);
    for (const char* l : {"wait 0.4", "key Enter", "wait 4", "key Enter", "wait 8"}) script.push_back(l);
    for (const std::string& l : ClickAt(speedUp)) script.push_back(l);
    for (const char* l : {"wait 1", "quit"}) script.push_back(l);

    enum Phase { kToLevel, kFirstPlay, kRestarted, kSecondPlay };
    Phase phase = kToLevel;
    bool spedUp = false, clockStoppedAgain = false, runningBefore = true, stoppedAtRestart = false;
    int chargesAtRestart = -1;
    float playTime = 0, elapsedAt7 = -1;
    bool runningAt7 = false, buttonFreeAt7 = false, lockedAt7 = true;
    float speedAt7 = 0;
    int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE*, int) {
            if (phase == kToLevel) {
                if (levelrun::GoStoryLevel(3)) phase = kFirstPlay;
                return false;
            }
            auto* s = dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent());
            if (!s || !s->GetField()) return false;
            CField* f = s->GetField();
            CControlPanel* panel = s->GetPanel();
            if (phase == kFirstPlay) {
                if (s->IsSpeedingUp()) spedUp = true;
                if (spedUp && s->IsStartPending()) {
                    phase = kRestarted;
                    chargesAtRestart = panel->GetCharges();
                    stoppedAtRestart = !runningBefore; // as the frame before the restart left it
                }
                runningBefore = f->Clock().running;
            } else if (phase == kRestarted) {
                if (!s->IsStartPending() && f->IsActive() && s->GetStack()->Top() == panel) {
                    phase = kSecondPlay;
                    playTime = 0;
                }
            } else {
                playTime += dt;
                if (elapsedAt7 < 0 && playTime >= 7) {
                    elapsedAt7 = f->Clock().Elapsed();
                    runningAt7 = f->Clock().running;
                    speedAt7 = f->Clock().speedFactor;
                    CGuiButton* b = panel->GetTimeControl()->GetSpeedUpButton();
                    buttonFreeAt7 = b && b->bEnabled;
                    lockedAt7 = panel->speedingUp;
                }
                if (elapsedAt7 >= 0 && !f->Clock().running && s->IsSpeedingUp()) clockStoppedAgain = true;
            }
            return false;
        },
        90, dt);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(spedUp) << "the speed-up button did not start a speed-up";
    ASSERT_GE(phase, kRestarted) << "the level was not restarted";
    ASSERT_TRUE(stoppedAtRestart) << "the restart did not come while the speed-up ran";
    EXPECT_GE(chargesAtRestart, 0);
    ASSERT_EQ(phase, kSecondPlay) << "the restarted level's start window did not close";
    ASSERT_GE(elapsedAt7, 0) << "the restarted level was not played for 7 s";
    EXPECT_TRUE(runningAt7) << "the restarted level's clock stays stopped";
    EXPECT_GT(elapsedAt7, 0.0f) << "no time of the restarted level's limit was spent";
    EXPECT_FLOAT_EQ(speedAt7, 1.0f);
    EXPECT_FALSE(lockedAt7) << "the panel still thinks a speed-up runs";
    EXPECT_TRUE(buttonFreeAt7) << "the speed-up button stays disabled";
    EXPECT_TRUE(clockStoppedAgain) << "the speed-up button did not start a second speed-up";
    EXPECT_EQ(MissingLookups(user.Path()), "");
}

// A speed-up is used up once its charges are: however the level is come to
// (from the story map, which makes the level screen anew, or by a restart),
// its button is locked exactly while no charge is left, and a press on it
// then takes nothing. One run plays level 52 with one charge (the shipped
// data), another with none (the same data but for that level's charges);
// the script is the same: the level lost as it stands is restarted, played,
// left for the main menu, entered again from the map, restarted from its
// menu, left, and entered from the map once more, the speed-up button
// clicked on each visit but the third. The charges the game keeps for the
// level are read from save.dat each time the main menu comes back.
TEST(LevelSpeedUp, NoChargeLeftLocksTheButtonHoweverTheLevelIsEntered) {
    constexpr int kLevel = 52;
    CPlace speedUp, playStory, onMap, quit, restart;
    {
        CDataPlaces places;
        speedUp = places.Control("Gameplay.ControlPanel", "Gameplay.ControlPanel.Time.Button");
        playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        onMap = places.MapLevel(kLevel);
        quit = places.Control("Window.Options", "Button.Quit");
        restart = places.Control("Window.Options", "Button.RestartLevel");
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    auto add = [](std::vector<std::string>& s, const std::vector<std::string>& lines) {
        s.insert(s.end(), lines.begin(), lines.end());
    };
    auto press = [&](std::vector<std::string>& s) {
        add(s, ClickAt(speedUp));
        s.push_back("wait 2");
    };
    auto toMenu = [&](std::vector<std::string>& s) {
        add(s, {"key Escape", "wait 1"});
        add(s, ClickAt(quit));
        s.push_back("wait 3");
    };
    auto fromMap = [&](std::vector<std::string>& s) {
        add(s, ClickAt(playStory));
        s.push_back("wait 4");
        add(s, ClickAt(onMap));
        s.push_back("wait 5");
    };
    std::vector<std::string> script = {"wait 0.3",   "key Escape", "wait 0.2",   "key Escape", "wait 0.2",
                                       "key Escape", "wait 0.2",   "key Escape", "wait 3"};
    // 1: lost as it stands, restarted (Enter), its start window closed.
    fromMap(script);
    add(script, {"key Enter", "wait 3", "key Enter", "wait 4"});
    press(script);
    toMenu(script);
    // 2: from the map; 3: restarted from its menu, no press.
    fromMap(script);
    press(script);
    add(script, {"key Escape", "wait 1"});
    add(script, ClickAt(restart));
    add(script, {"wait 0.5", "key Enter", "wait 4", "key Enter", "wait 4"});
    toMenu(script);
    // 4: from the map.
    fromMap(script);
    press(script);
    toMenu(script);
    script.push_back("quit");

    // One stretch of play on the level: how it began and how it ended.
    struct Visit {
        bool restarted = false;
        int chargesAtStart = -9, chargesAtEnd = -9;
        bool lockedAtStart = false, lockedAtEnd = false, spedUp = false;
    };
    for (int charges : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "level " << kLevel << " with " << charges << " charge(s)");
        OwnProgramFolder own;
        std::vector<uint8_t> data = ReadFileBytes(std::string(VG_BIN_DIR) + "/../stage/data/gamedata.dat");
        ASSERT_EQ(data.size(), sizeof(CGameData));
        auto game = std::make_unique<CGameData>();
        memcpy(game.get(), data.data(), sizeof(CGameData));
        ASSERT_EQ(game->Template(kLevel)->speedUpCharges, 1) << "the shipped level has one charge";
        game->Template(kLevel)->speedUpCharges = charges;
        ASSERT_TRUE(own.CopyPack(nullptr, "data/gamedata.dat",
                                 std::string(reinterpret_cast<const char*>(game.get()), sizeof(CGameData))));
        TempFolder user;
        realgame::WriteStoryPlayer(user.Path(), kLevel, false);

        std::vector<Visit> visits;
        std::vector<int> saved; // the level's charges in save.dat, each time the menu comes back
        bool inPlay = false, inLevel = false, restartSeen = false;
        int status = realgame::RunGame(
            script, user.Path(),
            [&](HGE*, int) {
                CScreen* now = g_pGame->GetSwitcher()->GetCurrent();
                auto* s = dynamic_cast<CGameplayScreen*>(now);
                if (s) {
                    inLevel = true;
                    if (s->IsStartPending()) restartSeen = true;
                } else if (inLevel && dynamic_cast<CMainMenuScreen*>(now)) {
                    inLevel = false;
                    auto save = std::make_unique<CSaveData>();
                    saved.push_back(save->Load((user.Path() + "/player1/save.dat").c_str())
                                        ? save->Level(kLevel, false)->speedUpCharges
                                        : -99);
                }
                CGameplayScreen* level = realgame::LevelInPlay();
                if (!level) {
                    inPlay = false;
                    return false;
                }
                CControlPanel* panel = level->GetPanel();
                const CGuiButton* b = panel->GetTimeControl()->GetSpeedUpButton();
                if (!inPlay) {
                    Visit& v = visits.emplace_back();
                    v.restarted = restartSeen;
                    v.chargesAtStart = panel->GetCharges();
                    v.lockedAtStart = b->bLocked;
                    restartSeen = false;
                }
                inPlay = true;
                Visit& v = visits.back();
                v.chargesAtEnd = panel->GetCharges();
                v.lockedAtEnd = b->bLocked;
                v.spedUp = v.spedUp || level->IsSpeedingUp();
                return false;
            },
            150.0f, 1.0f / 60.0f, "", own.Path());
        EXPECT_EQ(status, 0);
        ASSERT_EQ(visits.size(), 4u) << "the level was not played four times";
        const bool pressed[] = {true, true, false, true};
        const bool restarted[] = {true, false, true, false};
        for (size_t i = 0; i < visits.size(); i++) {
            const Visit& v = visits[i];
            SCOPED_TRACE(testing::Message() << "visit " << i + 1 << (v.restarted ? ", restarted" : ", from the map"));
            EXPECT_EQ(v.restarted, restarted[i]);
            EXPECT_EQ(v.lockedAtStart, v.chargesAtStart < 1)
                << "the speed-up button with " << v.chargesAtStart << " charge(s) left";
            if (pressed[i]) {
                EXPECT_EQ(v.spedUp, v.chargesAtStart >= 1) << "a press with " << v.chargesAtStart << " charge(s)";
                EXPECT_EQ(v.chargesAtEnd, 0) << "the charges after a press";
                EXPECT_TRUE(v.lockedAtEnd) << "the button after its last charge";
            } else {
                EXPECT_EQ(v.chargesAtEnd, v.chargesAtStart);
            }
        }
        EXPECT_EQ(visits[0].chargesAtStart, charges) << "a restart gives the level's own charges";
        EXPECT_EQ(visits[2].chargesAtStart, charges) << "a restart gives the level's own charges";
        EXPECT_EQ(visits[1].chargesAtStart, 0) << "the map gives the charges the level was left with";
        EXPECT_EQ(visits[3].chargesAtStart, charges) << "the map gives the charges the level was left with";
        const std::vector<int> expected = {0, charges, 0};
        EXPECT_EQ(saved, expected) << "the level's charges in save.dat after visits 1, 3 and 4";
        EXPECT_EQ(MissingLookups(user.Path()), "");
    }
}
