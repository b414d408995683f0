// Every mode's save through the real program, twice. A first run plays the
// mode a little and leaves it the way a player does, so the game writes the
// player's files; a second run starts on those files, goes into the same
// mode, finds there the state the first run left (level, plants, seeds,
// clock, the designer's plant, the options, the progress, the plants the
// encyclopedia shows as discovered), leaves it the same way, and writes the
// first run's files again: byte for byte, but for the level's own clock and
// growth, which run on in the frames the second run spends in the level
// (those are compared value by value, within what a few frames add).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "ImageTestUtil.h"
#include "RealGame.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/SeedInventory.h"
#include "gui/WindowStack.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "records/DNARecord.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "saves/ProfileList.h"
#include "screens/designer/TreeDesignScreen.h"
#include "screens/designer/TreeDesignWindow.h"
#include "screens/encyclopedia/EncyclListBox.h"
#include "screens/encyclopedia/EncyclListPage.h"
#include "screens/encyclopedia/EncyclScreen.h"
#include "screens/encyclopedia/EncyclWindow.h"
#include "screens/maps/StoryMapScreen.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MainMenuWindow.h"

namespace {

// Named values of a mode's state. A name starting with "~" is a time or
// what grows with it: the second run may find it a few frames further on.
using State = std::map<std::string, double>;

// The files of the per-user folder a run writes.
const char* const kFiles[] = {"profiles.dat", "settings.ini", "player1/save.dat", "player1/dna.dat"};
using Files = std::map<std::string, std::vector<uint8_t>>;

Files Snapshot(const std::string& user) {
    Files f;
    for (const char* name : kFiles) f[name] = ReadFileBytes(user + "/" + name);
    return f;
}

template <class T>
T* Current() {
    return g_pGame ? dynamic_cast<T*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

bool InMainMenu() {
    auto* menu = Current<CMainMenuScreen>();
    return menu && g_pGame->GetCurrentProfile() && menu->GetStack()->Top() == static_cast<CWindow*>(menu->GetWindow());
}

// ---------------------------------------------------------------- levels

void LevelState(State& s, const CFieldBackup& b, const CInventoryBackup& inv, float hour) {
    s["~elapsed"] = b.elapsed;
    s["limit"] = b.timeLimit;
    s["run id"] = b.runId;
    s["scene variant"] = b.sceneVariant;
    s["target"] = b.targetPlant;
    s["grown"] = b.plantsGrown;
    s["discovered"] = b.plantsDiscovered;
    s["~hour"] = hour;
    int plants = 0;
    for (int k = 1; k <= CFieldBackup::kHoles; k++) {
        const CHoleBackup& h = *b.Hole(k);
        const std::string p = "hole " + std::to_string(k) + " ";
        s[p + "plant"] = h.plant.plantIndex;
        if (h.plant.plantIndex < 0) continue;
        plants++;
        s[p + "seed"] = h.plant.seed;
        s[p + "~age"] = h.plant.age;
        s[p + "~health"] = h.plant.health;
        s[p + "seeds waiting"] = h.seedCount;
        s[p + "pollen"] = h.pollenPlant;
        s[p + "thirsty"] = h.thirsty;
        s[p + "umbrella"] = h.umbrella;
    }
    for (int i = 0; i < CInventoryBackup::kBarSlots; i++) {
        s["bar " + std::to_string(i) + " plant"] = inv.bar[i].plantIndex;
        s["bar " + std::to_string(i) + " count"] = inv.bar[i].count;
    }
    int waiting = 0;
    for (const CSlotRecord& r : inv.discoveries) waiting += r.plantIndex >= 0;
    s["discoveries waiting"] = waiting;
    s["plants"] = plants;
}

// The state of the level as the save holds it.
void SavedLevelState(State& s, const std::string& user, int level, bool free) {
    auto save = std::make_unique<CSaveData>();
    if (!save->Load((user + "/player1/save.dat").c_str())) return;
    LevelState(s, *save->Level(level, free), *save->Inventory(free), save->progress.hour);
    s["free gardening"] = free;
}

// The state of the level on the screen, in the records' own terms.
void LiveLevelState(State& s, CField& f, int level, bool free) {
    CFieldBackup b = *g_pGame->GetFieldBackup(level, free);
    for (int k = 1; k <= CField::kHoles; k++) {
        CFieldHole* h = f.GetHole(k);
        if (!h) continue;
        h->Backup(b.Hole(k));
        b.Hole(k)->plant = CPlantState();
        if (const CPlant* p = h->GetPlant()) p->SaveState(&b.Hole(k)->plant);
    }
    f.Clock().GetTime(&b.elapsed, &b.timeLimit);
    b.plantsGrown = f.PlantsGrown();
    b.plantsDiscovered = f.PlantsDiscovered();
    auto inv = std::make_unique<CInventoryBackup>();
    f.Inventory().Backup(inv.get());
    LevelState(s, b, *inv, f.Sky().Hour());
    s["free gardening"] = g_pGame->GetGameMode() == CGame::MODE_FREE_GARDENING;
}

// ---------------------------------------------------------------- modes

struct ModeRun {
    bool first = true;   // the first run of the mode (the second finds its state)
    bool sent = false;   // the game was sent into the mode
    bool acted = false;  // the first run did what it does there
    bool captured = false;
    State state;         // the mode's state as the run saw it
};

struct Mode {
    std::string name;
    // Files of a player before the first run; empty: a new installation.
    std::function<void(const std::string& user)> prepare;
    std::vector<std::string> first, second; // the two runs' scripts after the logos
    // Called after every frame of both runs.
    std::function<void(ModeRun&)> frame;
    // The state the first run left, read from its files after it (empty:
    // what frame put in the first run's state).
    std::function<void(State&, const std::string& user)> saved;
    // What the first run must have changed, as entries of its state.
    State changed;
    int level = 0; // a level's mode: the level and whether it is free gardening's
    bool free = false;
};

const std::vector<std::string> kLogos = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2",
                                         "key Escape", "wait 0.2", "key Escape", "wait 4"};
// What the runs click, where the game's data puts it. The modes are listed
// before any test runs (for the tests' names), with no places yet; a test
// lists them again with the places read.
struct Places {
    CPlace playStory, agree, options, encyclopedia;              // the main menu, the game intro
    CPlace fullScreen, showTutor, music, sound, optionsOk, quit; // the options dialog
    CPlace save, newPlantOk, trunkSize, bookDone;                // the designer, the book
    std::string missing;
};

Places ReadPlaces() {
    Places at;
    CDataPlaces places;
    const char* menu = "Window.MainScreen";
    const char* options = "Window.Options";
    at.playStory = places.Control(menu, "Button.MM.PlayStory");
    at.options = places.Control(menu, "Button.MM.Options");
    at.encyclopedia = places.Control(menu, "Button.MM.Encyclopedia");
    at.agree = places.Control("Intro.GameIntro", "Button.IAgree");
    at.fullScreen = places.Control(options, "CheckBox.FullScreen", CT_CHECK_BOX, "Checkbox");
    at.showTutor = places.Control(options, "CheckBox.ShowTutor", CT_CHECK_BOX, "Checkbox");
    at.music = places.UprightSlider(options, "Slider.MusicVol", "Window.Slider.Options");
    at.sound = places.UprightSlider(options, "Slider.SoundVol", "Window.Slider.Options");
    at.optionsOk = places.Control(options, "Button.OK");
    at.quit = places.Control(options, "Button.Quit");
    at.save = places.Control("TreeDesign", "Button.TreeDesign.Save");
    at.newPlantOk = places.Control("Window.NewPlant", "Button.OK");
    at.trunkSize =
        places.Control("TreeDesign", "TreeDesign.slider.trunkSize", CT_STRETCH_SLIDER_EX, "TreeDesign.slider");
    at.bookDone = places.Control("Encycl", "Encycl.Button.Done");
    at.missing = places.Missing();
    return at;
}

// In a level: the menu, its Quit to the main menu.
std::vector<std::string> LeaveLevel(const Places& at) {
    return {"key Escape", "wait 1.5", Click(at.quit), "wait 3", "quit"};
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A level of the story or of free gardening: the first run closes the start
// window, plants three seeds of the bar, lets them grow and leaves by the
// menu; the second run looks and leaves the same way.
Mode LevelMode(const Places& at, const std::string& name, int level, bool free) {
    Mode m;
    m.name = name;
    m.prepare = [level, free](const std::string& user) { realgame::WriteStoryPlayer(user, free ? 3 : level, false); };
    // The player's save holds no state of the level yet: the first visit
    // finds it lost and offers the restart (Enter), then the start window
    // (Enter again).
    m.first = Join({"wait 5", "key Enter", "wait 3", "key Enter", "wait 2", "wait 5"}, LeaveLevel(at));
    m.second = Join({"wait 3", "shot roundtrip_" + name}, LeaveLevel(at));
    m.frame = [level, free](ModeRun& r) {
        if (!r.sent && InMainMenu()) {
            if (free && r.first)
                // The player knows the first plants of zone 1: the first
                // visit of free gardening hands out seeds of them.
                for (int i = 0; i < 5; i++) g_pDNATable->Get(i)->discoveryTime = 1700000000 + i;
            g_pGame->SetGameMode(free ? CGame::MODE_FREE_GARDENING : CGame::MODE_STORY);
            g_pGame->SetCurrentLevel(level);
            g_pGame->GoGameplay();
            r.sent = true;
        }
        auto* s = Current<CGameplayScreen>();
        CField* f = s ? s->GetField() : nullptr;
        if (!f || !f->IsActive() || s->IsStartPending()) return;
        if (r.first && !r.acted) {
            r.acted = true;
            // As the seed buttons do: one seed off its slot, planted.
            CSlotList& bar = f->Inventory().Bar();
            int planted = 0;
            for (int n = 1; n <= CField::kHoles && planted < 3; n++) {
                CFieldHole* h = f->GetHole(n);
                int slot = 0;
                while (slot < bar.Size() && (bar.GetIndex(slot) < 0 || bar.GetCount(slot) <= 0)) slot++;
                if (slot == bar.Size() || !h || !h->visible || h->GetPlant()) continue;
                if (f->PlantSeed(bar.GetIndex(slot), 500 + n, n)) {
                    bar.Record(slot)->count -= 1;
                    planted++;
                }
            }
            s->GetPanel()->SyncSeedSlots();
        }
        if (!r.first && !r.captured) {
            r.captured = true;
            LiveLevelState(r.state, *f, level, free);
        }
    };
    m.saved = [level, free](State& s, const std::string& user) { SavedLevelState(s, user, level, free); };
    m.level = level;
    m.free = free;
    m.changed = {{"plants", 3}};
    return m;
}

// ---------------------------------------------------------------- side screens

// The player's progress and the game's own counts, as the main menu has them.
void ProgressState(State& s) {
    CProfile* p = g_pGame->GetCurrentProfile();
    const CPlayerProgress& pr = p->Progress();
    s["player " + std::string(p->GetName())] = g_pGame->GetProfileList()->GetCurrentNumber();
    s["players"] = double(g_pGame->GetProfileList()->GetNames().size());
    s["game seed"] = g_pGame->GetSaveData()->seed;
    s["story level"] = pr.storyLevel;
    s["highest level"] = pr.highestLevel;
    s["free levels open"] = pr.freeLevelsOpen;
    s["score"] = pr.score;
    s["hints"] = pr.showTutorial;
    int marks = 0;
    for (uint8_t b : pr.tutorialShown) marks += b;
    s["hints seen"] = marks;
    s["intro seen"] = pr.introSeen;
    s["new level shown"] = pr.newLevelShown;
    s["zone reveal shown"] = pr.zoneRevealShown;
    s["free gardening locked"] = pr.freeGardeningLocked;
    s["designer locked"] = pr.treeDesignerLocked;
    s["encyclopedia locked"] = pr.encyclopediaLocked;
    s["bonuses locked"] = pr.bonusesLocked;
    s["library"] = g_pDNATable->GetCount();
}

// The story map seen, then back to the main menu (the map saves as it is left).
void MapThenMenu(ModeRun& r) {
    if (r.sent && !r.acted && Current<CStoryMapScreen>()) {
        r.acted = true;
        g_pGame->GoMainMenu();
    }
}

std::vector<std::string> PlayStoryThenQuit(const Places& at) {
    return {"wait 2", Click(at.playStory), "wait 5", "wait 3", "quit"};
}

// A new installation: the offered name, Play Story, the game intro agreed
// to, the story map, back to the menu.
Mode NewPlayerMode(const Places& at) {
    Mode m;
    m.name = "NewPlayersProgress";
    m.first = {"key Enter", "wait 1.5", Click(at.playStory), "wait 3"};
    for (int i = 0; i < 7; i++) m.first.insert(m.first.end(), {"key Space", "wait 1.6"});
    m.first.insert(m.first.end(), {"wait 2", Click(at.agree), "wait 6", "wait 2", "quit"});
    m.second = PlayStoryThenQuit(at);
    m.changed = {{"players", 1}, {"intro seen", 1}};
    m.frame = [](ModeRun& r) {
        if (g_pGame && g_pGame->GetCurrentProfile() && Current<CStoryMapScreen>()) r.sent = true;
        MapThenMenu(r);
        if (!InMainMenu()) return;
        // First run: the progress it left; second: the progress it starts with.
        if (r.first ? r.acted : !r.captured) {
            r.state.clear();
            ProgressState(r.state);
            r.captured = true;
        }
    };
    return m;
}

// The options of the main menu: full screen off, hints off, music and sound
// turned down (the music's head dragged from 134 to 188 pixels down its
// track, below its end; the sound's track pressed 104 pixels down); the game
// is ended, and started again.
Mode OptionsMode(const Places& at) {
    Mode m;
    m.name = "Options";
    m.prepare = [](const std::string& user) { realgame::WriteStoryPlayer(user, 2, true); };
    // clang-format off
    m.first = {"wait 2", Click(at.options), "wait 1",
               Click(at.fullScreen), "wait 0.2", Click(at.showTutor), "wait 0.2",
               Move(at.music.Down(134)), "down", "wait 0.1", Move(at.music.Down(188)), "wait 0.1", "up", "wait 0.2",
               Move(at.sound.Down(104)), "down", "wait 0.1", "up", "wait 0.2",
               "shot roundtrip_options", Click(at.optionsOk), "wait 1", "quit"};
    // clang-format on
    m.second = {"wait 2", Click(at.options), "wait 1", "shot roundtrip_options_again", Click(at.optionsOk), "wait 1",
                "quit"};
    m.changed = {{"windowed", 1}, {"hints", 0}, {"music volume", 0}, {"sound volume", 32}};
    m.frame = [](ModeRun& r) {
        if (!InMainMenu()) return;
        r.sent = true;
        if (!r.first && r.captured) return;
        r.state.clear();
        ProgressState(r.state);
        r.state["music volume"] = g_Settings.MusicVol;
        r.state["sound volume"] = g_Settings.SoundVol;
        r.state["windowed"] = hge->System_GetStateBool(HGE_WINDOWED);
        r.captured = true;
    };
    return m;
}

// The tree designer: a trunk slider moved, the design saved as a new plant
// (which goes to the main menu); the second run opens the designer on the
// same work plant and leaves it by Escape.
Mode DesignerMode(const Places& at) {
    Mode m;
    m.name = "TreeDesigner";
    m.prepare = [](const std::string& user) { realgame::WriteStoryPlayer(user, 5, false); };
    // The trunk tab's first slider dragged 30 pixels along its track.
    // clang-format off
    m.first = {"wait 4", Move(at.trunkSize.At(158, 5)), "wait 0.1", "down", "wait 0.1", Move(at.trunkSize.At(188, 5)),
               "wait 0.1", "up", "wait 0.5",
               "shot roundtrip_designer", Click(at.save), "wait 1.0", Click(at.newPlantOk), "wait 3", "quit"};
    // clang-format on
    m.second = {"wait 4", "shot roundtrip_designer_again", "key Escape", "wait 3", "quit"};
    m.changed = {{"last plant is a design", 1}};
    m.frame = [](ModeRun& r) {
        if (!r.sent && InMainMenu()) {
            g_pGame->GoTreeDesigner();
            r.sent = true;
        }
        auto* s = Current<CTreeDesignScreen>();
        CTreeDesignWindow* w = s ? s->GetDesigner() : nullptr;
        if (w && (r.first || !r.captured)) {
            r.state["work plant"] = g_pDNATable->Hash(w->GetWorkRecord());
            r.state["preview seed"] = w->GetPreviewSeed();
            if (!r.first) {
                r.state["library"] = g_pDNATable->GetCount();
                r.captured = true;
            }
        }
        if (r.first && r.sent && InMainMenu()) {
            r.acted = true;
            r.state["library"] = g_pDNATable->GetCount();
        }
        if (r.state.count("library")) {
            const CDNARecord* last = g_pDNATable->Get(g_pDNATable->GetMaxIndex());
            r.state["last plant"] = g_pDNATable->Hash(*last);
            r.state["last plant is a design"] = last->zone == -1 && last->discoveryTime > 0;
        }
    };
    return m;
}

// The plants the encyclopedia shows as discovered: a player whose library
// marks some plants discovered opens the book's contents, goes back to the
// menu and through the story map (which saves the library).
Mode EncyclopediaMode(const Places& at) {
    Mode m;
    m.name = "EncyclopediaMarks";
    m.prepare = [](const std::string& user) {
        realgame::WriteStoryPlayer(user, 5, false);
        std::vector<uint8_t> dna = ReadFileBytes(std::string(VG_BIN_DIR) + "/../stage/data/dna.dat");
        for (int i : {0, 1, 2, 3, 12, 25, 40}) {
            const int64_t when = 1700000000 + 3600 * i;
            if (size_t(i + 1) * sizeof(CDNARecord) <= dna.size())
                memcpy(&dna[size_t(i) * sizeof(CDNARecord) + offsetof(CDNARecord, discoveryTime)], &when, sizeof when);
        }
        imagetest::WriteBytes(user + "/player1/dna.dat", dna.data(), dna.size());
    };
    m.first = ClickAt(at.encyclopedia);
    m.first.insert(m.first.begin(), "wait 2");
    m.first.insert(m.first.end(), {"wait 2.5", "shot roundtrip_encyclopedia", Click(at.bookDone), "wait 2",
                                   Click(at.playStory), "wait 5", "wait 3", "quit"});
    m.second = m.first;
    m.changed = {{"discovered 0", 1700000000}, {"discovered 40", 1700000000 + 3600 * 40}};
    m.frame = [](ModeRun& r) {
        MapThenMenu(r);
        auto* e = Current<CEncyclScreen>();
        CEncyclWindow* book = e ? e->GetBook() : nullptr;
        CEncyclListPage* list = book ? book->GetListPage() : nullptr;
        if (!list || book->GetShownPage() != list || list->GetListType() != CEncyclListPage::LIST_CONTENTS) return;
        CEncyclListBox* zones = list->GetList(CEncyclListPage::ID_ZONES);
        if (!zones || zones->GetCount() == 0 || r.captured) return;
        r.sent = r.captured = true;
        for (int i = 0; i < zones->GetCount(); i++)
            if (CEncyclListItem* item = zones->GetEntry(i)) r.state["contents: " + std::string(item->GetText())] = i;
        for (int i : g_pDNATable->GetDiscovered())
            r.state["discovered " + std::to_string(i)] = double(g_pDNATable->Get(i)->discoveryTime);
    };
    return m;
}

std::vector<Mode> Modes(const Places& at = Places()) {
    std::vector<Mode> modes;
    // A level of every zone of the story, the first, a middle one and the last.
    for (int level : {1, 12, 23, 34, 45, 56, 70})
        modes.push_back(
            LevelMode(at, "StoryZone" + std::to_string(CGame::ZoneOfLevel(level)) + "Level" + std::to_string(level),
                      level, false));
    modes.push_back(LevelMode(at, "FreeGardening", 1, true));
    modes.push_back(NewPlayerMode(at));
    modes.push_back(OptionsMode(at));
    modes.push_back(DesignerMode(at));
    modes.push_back(EncyclopediaMode(at));
    return modes;
}

class SaveRoundTrip : public testing::TestWithParam<size_t> {};

std::string Differences(const State& left, const State& found, double tolerance) {
    std::ostringstream out;
    for (const auto& [name, value] : left) {
        auto it = found.find(name);
        if (it == found.end()) {
            out << name << ": missing\n";
            continue;
        }
        const double tol = name.find('~') != std::string::npos ? tolerance : 0.0;
        if (std::fabs(it->second - value) > tol) out << name << ": " << value << " then " << it->second << "\n";
    }
    for (const auto& [name, value] : found)
        if (!left.count(name)) out << name << ": new, " << value << "\n";
    return out.str();
}

// Where two files differ, as byte ranges ("" when they are equal), leaving
// out the ranges [from, to) given.
using Ranges = std::vector<std::pair<size_t, size_t>>;
std::string ByteDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const Ranges& skip) {
    std::ostringstream out;
    if (a.size() != b.size()) out << "size " << a.size() << " then " << b.size() << "; ";
    int ranges = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()) && ranges < 8; i++) {
        if (a[i] == b[i] ||
            std::any_of(skip.begin(), skip.end(), [i](const auto& r) { return i >= r.first && i < r.second; }))
            continue;
        size_t j = i;
        while (j + 1 < std::min(a.size(), b.size()) && a[j + 1] != b[j + 1]) j++;
        out << "bytes " << i << ".." << j << "; ";
        ranges++;
        i = j;
    }
    return out.str();
}

} // namespace

TEST_P(SaveRoundTrip, TheSecondRunFindsTheStateAndWritesTheSameFiles) {
    const Places at = ReadPlaces();
    ASSERT_EQ(at.missing, "") << "not found in the game's data";
    Mode mode = Modes(at)[GetParam()];
    SCOPED_TRACE(mode.name);
    TempFolder user;
    if (mode.prepare) mode.prepare(user.Path());
    const std::string shots = std::string(VG_BIN_DIR) + "/../artefacts/roundtrip";
    std::filesystem::create_directories(shots);

    ModeRun r1;
    int status = realgame::RunGame(Join(kLogos, mode.first), user.Path(), [&](HGE*, int) {
        mode.frame(r1);
        return false;
    }, 120, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(r1.sent) << "the first run reached the mode";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the run asked for resources the data lacks";
    EXPECT_TRUE(!mode.saved || r1.acted) << "the first run played the mode";
    State left = r1.state;
    if (mode.saved) {
        left.clear();
        mode.saved(left, user.Path());
    }
    ASSERT_FALSE(left.empty()) << "the first run left a save";
    for (const auto& [name, value] : mode.changed)
        EXPECT_EQ(left.count(name) ? left.at(name) : -999, value) << "the first run left " << name;
    const Files written = Snapshot(user.Path());

    ModeRun r2;
    r2.first = false;
    status = realgame::RunGame(Join(kLogos, mode.second), user.Path(), [&](HGE*, int) {
        mode.frame(r2);
        return false;
    }, 120, 1.0f / 30.0f, shots);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(r2.captured) << "the second run reached the mode";
    EXPECT_EQ(MissingLookups(user.Path()), "") << "the second run in this process asked for resources the data lacks";
    EXPECT_EQ(Differences(left, r2.state, 0.5), "") << "the state the second run found differs";
    // The files the second run wrote on leaving the mode the same way: the
    // same bytes. In a level the second run's frames there ran its clock and
    // its plants on: that level's record and the hour of the day are compared
    // value by value, within what those frames add.
    const Files again = Snapshot(user.Path());
    for (const char* name : kFiles) {
        Ranges skip;
        if (mode.level > 0 && std::string(name) == "player1/save.dat") {
            size_t from = mode.free ? offsetof(CSaveData, freeLevels) : offsetof(CSaveData, storyLevels);
            from += size_t(mode.level - 1) * sizeof(CFieldBackup);
            skip = {{from, from + sizeof(CFieldBackup)},
                    {offsetof(CSaveData, progress) + offsetof(CPlayerProgress, hour),
                     offsetof(CSaveData, progress) + offsetof(CPlayerProgress, hour) + sizeof(float)}};
        }
        EXPECT_EQ(ByteDifferences(written.at(name), again.at(name), skip), "") << name << " written again";
    }
    if (mode.level > 0) {
        State after;
        mode.saved(after, user.Path());
        EXPECT_EQ(Differences(left, after, 10), "") << "the level as the second run left it";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveRoundTrip, testing::Range(size_t(0), Modes().size()),
                         [](const testing::TestParamInfo<size_t>& i) { return Modes()[i.param].name; });
