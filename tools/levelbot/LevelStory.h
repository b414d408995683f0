// What the level bot plays in: CBotGame, the game's start-up as far as a
// level needs it (the engine headless, the pack, section Common, every ini
// file, the resource script with the part sprites, the game's own level
// tuning step, the shipped plants); CStory, one player's story records as
// the game manager keeps them; CLevelField, one level's field started from
// them by the level screen's own steps (LevelStart.h), with the bonuses as
// the game has them, played step by step and backed up into the story when
// done. The level bot's main owns the game and the story; a level's field
// lives while it is played.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "LevelCensus.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSetup.h"
#include "gui/GuiListener.h"
#include "records/GameData.h"
#include "records/SaveData.h"

class CShippedPlantData;

class CBotGame {
public:
    // The pack is "game.paq" of the given folder.
    explicit CBotGame(const std::string& pack);
    ~CBotGame();
    CBotGame(const CBotGame&) = delete;
    CBotGame& operator=(const CBotGame&) = delete;

    bool ok = false;
    // The shipped plants into the library, after whatever it held.
    bool LoadPlants();

private:
    std::string m_szUserDir;
    std::unique_ptr<CShippedPlantData> m_pPlants;
};

struct CStory {
    CGameData data;
    CSaveData save;
    float hour = 12; // the hour of day carried from level to level

    // A level's fresh state, as a new story opens it.
    void OpenLevel(int level);
};

class CLevelField {
public:
    // What the field told its owner.
    struct Log : IGuiListener {
        void OnEvent(int, int code) override;
        bool complete = false, failed = false;
        int generations = 0;
        CLevelCensus census; // hears every notification too
    };

    // Opens the level from its template; problem names what is missing.
    CLevelField(CStory& story, int level);
    ~CLevelField(); // backs the level up into the story
    CLevelField(const CLevelField&) = delete;
    CLevelField& operator=(const CLevelField&) = delete;

    static constexpr float kStep = 0.25f;         // seconds of play a step
    static constexpr int kMaxSteps = 8 * 60 * 60; // two hours of play at most a level

    // Until the level is won or lost or kMaxSteps have passed: the player's
    // part, then a field step of kStep seconds; the log's census looks on
    // around both. True when won.
    bool Play(const std::function<void(CField&)>& player);
    bool Won() const { return log.complete && !log.failed; }
    // The generations bred one after the other from the start seeds to the
    // ideal plant (the longer line of its parents, back to plants nobody
    // bred); 0 while no ideal plant was planted.
    int GoalChain() const;

    const char* problem = nullptr;
    Log log;
    std::unique_ptr<CField> field;
    float limit = 0;   // the level's own time limit, before any PlusDay
    float seconds = 0; // played, in seconds at the clock's own speed

private:
    CStory& m_Story;
    CFieldSetup m_Setup;
};
