// What a player met while playing one level, for the level bot's census: the
// storms, the droughts that made every plant thirsty, the insect epidemics
// that put insects on a plant (and when the first came), the bonuses taken,
// the magic lit, the rainbow and whether the ideal plant grew. A level's run
// owns one, hands it the field's notifications and calls its steps around
// the player's part and the field's step; Print writes the census columns.
#pragma once

#include <cstdint>

#include "records/FieldBackup.h"

class CField;

class CLevelCensus {
public:
    // A notification of the field (the code of CField's events).
    void OnFieldEvent(int code);

    // Around the player's part: a bonus taken sets its timer anew (only the
    // field's step runs the timers down).
    void BeforePlayer(CField& field);
    void AfterPlayer(CField& field);
    // Around the field's step.
    void BeforeStep(CField& field);
    void AfterStep(CField& field);

    // The columns after a level's line: the breeding problem of the level's
    // template (start plants, ideal value, step), then what was met; limit is
    // the level's own time limit in game hours, plusDays the days the
    // PlusDay bonuses added, sprayed the insects the player killed.
    void Print(const CFieldBackup& levelTemplate, float limit, float plusDays, int sprayed) const;

    int storms = 0, droughts = 0, epidemics = 0, bonuses = 0, magic = 0;
    // Plants that died in a field step, by what harmed them then: a storm
    // (unsheltered), insects, thirst, or nothing of these.
    int stormDeaths = 0, insectDeaths = 0, thirstDeaths = 0, otherDeaths = 0;
    bool rainbow = false, ideal = false;
    float firstInsects = -1; // game hours into the level; -1 none

private:
    // What a hole's plant had before the field's step: health, and harm.
    struct HoleBefore {
        float health = 0;
        bool storm = false, insects = false, thirst = false;
    };
    HoleBefore m_Holes[10];
    float m_fTimers[CBonusBlock::kKinds] = {};
    uint32_t m_nDroughtIndex = 0;
    bool m_bInsects = false;
};
