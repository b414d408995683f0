// Where the game puts what a scenario test clicks (see DataPlaces.h).
#include "DataPlaces.h"

#include <cmath>
#include <utility>

#include "RealGame.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/panel/ControlPanel.h"
#include "gui/Window.h"
#include "hgegui.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "records/FieldBackup.h"
#include "records/GameData.h"

// A failed load does not stop the constructor: it leaves its name in m_sMissing, so a test learns
// of it through Missing() together with the places it could not find. The headless data is built
// before the game data, in the order the members are declared.
CDataPlaces::CDataPlaces()
    : m_pData(std::make_unique<realgame::ShippedData>(true)), m_pGameData(std::make_unique<CGameData>()) {
    if (!m_pData->Ok()) m_sMissing = "the headless engine or game.paq;";
    if (!m_pGameData->Load((std::string(VG_BIN_DIR) + "/../stage/data/gamedata.dat").c_str()))
        m_sMissing += " gamedata.dat;";
}

// Defaulted here because the header only forward-declares ShippedData and CGameData, and
// unique_ptr needs the complete types to delete them.
CDataPlaces::~CDataPlaces() = default;

// Lookups end here so that one check of Missing() covers them all. Nothing is filtered: asking
// twice for the same absent place lists it twice.
CPlace CDataPlaces::Found(CPlace p) {
    if (!p.missing.empty()) m_sMissing += " " + p.missing + ";";
    return p;
}

CPlace CDataPlaces::Control(const char* window, const char* name, int type, const char* look) {
    CPlace p;
    CControlCreator* creator = g_pControlFactory ? g_pControlFactory->GetCreator(type) : nullptr;
    // A window of the section with the one control, placed as the game's
    // windows place theirs.
    CWindow w;
    // The window lives only for this call and its container owns the control, so the rectangle has
    // to be copied into p before returning.
    w.SetSectionName(window);
    hgeGUIObject* c = creator ? creator->Create(1, look ? look : name) : nullptr;
    w.AddCtrl(window, name, c); // the window's container owns it
    w.SetPosFromIni(window);
    // The null test comes first because the last test reads c->rect. A control without its own key
    // counts as missing instead of being returned at whatever position it was left with, and so
    // does one with no width.
    if (!c || !g_Settings.Registry().FindKey(window, name) || c->rect.x2 <= c->rect.x1) {
        p.missing = std::string("[") + window + "] " + name + (look ? std::string(" as ") + look : "");
        return Found(p);
    }
    p.x = c->rect.x1;
    p.y = c->rect.y1;
    p.w = c->rect.x2 - c->rect.x1;
    p.h = c->rect.y2 - c->rect.y1;
    return Found(p);
}

CPlace CDataPlaces::UprightSlider(const char* window, const char* name, const char* look) {
    CPlace p = Control(window, name, CT_SLIDER, look);
    // Only the size turns; the top left corner stays. A 120 by 20 slider at (50, 60) becomes 20 by
    // 120, and its centre moves from (110, 70) to (60, 120).
    std::swap(p.w, p.h);
    return p;
}

CPlace CDataPlaces::Placed(const char* window, const char* key, const char* sprite) {
    CPlace p;
    hgeSprite* s = g_pResources ? g_pResources->GetSprite(sprite) : nullptr;
    if (!s || !g_Settings.Registry().FindKey(window, key)) {
        p.missing = std::string("[") + window + "] " + key + " with " + sprite;
        return Found(p);
    }
    CWindow w;
    w.SetSectionName(window);
    auto* o = new hgeGUIObject;
    o->id = 1;
    // The sprite gives the size at the origin first; SetPosFromIni then places the rectangle, and
    // both corner and size are read back from it.
    o->rect.Set(0, 0, s->GetWidth(), s->GetHeight());
    w.AddCtrl(window, key, o); // the window's container owns it
    w.SetPosFromIni(window);
    p.x = o->rect.x1;
    p.y = o->rect.y1;
    p.w = o->rect.x2 - o->rect.x1;
    p.h = o->rect.y2 - o->rect.y1;
    return Found(p);
}

CPlace CDataPlaces::ListRow(const char* window, const char* key, const char* look, int row) {
    const float height = g_Settings.GetFloat(look, "item_height", 0);
    CPlace p = Placed(window, key, g_Settings.GetString(look, "bar", ""));
    // Written as !(height > 0) so that a NaN height is refused as well as zero and negative ones.
    if (!p.missing.empty() || !(height > 0)) {
        // Placed has already recorded its own failure, so only a bad height is added here;
        // otherwise one fault would be listed twice.
        if (p.missing.empty()) Found(CPlace{0, 0, 0, 0, std::string("[") + look + "] item_height"});
        return CPlace{0, 0, 0, 0, "a row of " + std::string(key)};
    }
    // Rows are counted from 0: with a list at y 100 and rows 20 high, row 3 starts at 160. The row
    // is not compared with the list's length.
    p.y += height * static_cast<float>(row);
    p.h = height;
    return p;
}

CPlace CDataPlaces::MapLevel(int level) {
    CPlace p;
    const CMapLayout* map = m_pGameData->Map();
    // The level must fit both the count in the data and the fixed size kLevels, since level - 1
    // indexes the button arrays below.
    if (level < 1 || level > map->levelCount || level > CMapLayout::kLevels) {
        p.missing = "the map's level " + std::to_string(level);
        return Found(p);
    }
    const char* section = "Window.Map.FieldButton";
    p.w = g_Settings.GetFloat(section, "w", 0);
    p.h = g_Settings.GetFloat(section, "h", 0);
    // The layout point is the button's centre, relative to the map window. With the window at x
    // 10, a point at 200 and a width of 40, the left edge is 190 and CentreX() gives 210.
    p.x = g_Settings.GetFloat("Window.Map", "x", 0) + map->buttonX[level - 1] - p.w / 2;
    p.y = g_Settings.GetFloat("Window.Map", "y", 0) + map->buttonY[level - 1] - p.h / 2;
    return Found(p);
}

CPlace CDataPlaces::SeedSlot(int slot) {
    const char* panel = "Gameplay.ControlPanel";
    CPlace p;
    // One value serves as width, height and the step between slots, so the slots are square and
    // touch each other.
    p.w = p.h = g_Settings.GetFloat(panel, "Gameplay.ControlPanel.Seeds.w", 0);
    if (slot < 1 || slot > CControlPanel::kSeedSlots || !(p.w > 0) ||
        !g_Settings.Registry().FindKey(panel, "Gameplay.ControlPanel.Seeds.x0")) {
        p.missing = "[Gameplay.ControlPanel] the seed bar's slot " + std::to_string(slot);
        return Found(p);
    }
    // Slot 1 lies at the bar's start: with the panel at 10, x0 at 100 and slots 50 wide, slot 3
    // starts at 210.
    p.x = g_Settings.GetFloat(panel, "x", 0) + g_Settings.GetFloat(panel, "Gameplay.ControlPanel.Seeds.x0", 0) +
          float(slot - 1) * p.w;
    p.y = g_Settings.GetFloat(panel, "y", 0) + g_Settings.GetFloat(panel, "Gameplay.ControlPanel.Seeds.y0", 0);
    return Found(p);
}

CPlace CDataPlaces::Tool(const char* name) {
    // The temporary strings last until the whole call has finished, so the pointers stay valid
    // inside Placed.
    return Placed("Gameplay.ControlPanel", ("Gameplay.ControlPanel.Tool." + std::string(name)).c_str(),
                  ("sprTool." + std::string(name)).c_str());
}

CPlace CDataPlaces::Hole(int level, int hole) {
    CPlace p;
    // The level is checked before Template is asked; a null template, a null hole and a hole
    // marked as not existing all end as missing.
    const CFieldBackup* t = level >= 1 && level <= CGameData::kLevels ? m_pGameData->Template(level) : nullptr;
    const CHoleBackup* h = t ? t->Hole(hole) : nullptr;
    if (!h || !h->exists) {
        p.missing = "level " + std::to_string(level) + "'s hole " + std::to_string(hole);
        return Found(p);
    }
    p.w = p.h = 2 * CFieldHole::kPickHalfSize;
    p.x = h->x - p.w / 2;
    p.y = h->y - p.h / 2;
    return Found(p);
}

CPlace CDataPlaces::StartIcon(int icon) {
    const char* window = "Window.StartLevel";
    CPlace p;
    hgeSprite* s = g_pResources ? g_pResources->GetSprite("sprGameplay.LevelStart.SmPlant") : nullptr;
    if (!s || icon < 0 || !g_Settings.Registry().FindKey(window, "sm_plant_x0")) {
        p.missing = std::string("[") + window + "] the row's icon " + std::to_string(icon);
        return Found(p);
    }
    // Icons step by sm_plant_dx, not by the sprite's width. Only a negative icon is refused; the
    // upper end is left to the caller.
    p.x = g_Settings.GetFloat(window, "x", 0) + g_Settings.GetFloat(window, "sm_plant_x0", 0) +
          float(icon) * g_Settings.GetFloat(window, "sm_plant_dx", 0);
    p.y = g_Settings.GetFloat(window, "y", 0) + g_Settings.GetFloat(window, "sm_plant_y0", 0);
    p.w = s->GetWidth();
    p.h = s->GetHeight();
    return Found(p);
}

namespace {
// Script coordinates are whole pixels, and lround takes halves away from zero: x 10 with width 5
// gives 12.5, written as 13. A missing place still yields numbers, so check Missing() before using
// the line.
std::string Centre(const CPlace& place) {
    return std::to_string(std::lround(place.CentreX())) + " " + std::to_string(std::lround(place.CentreY()));
}
} // namespace

std::string Click(const CPlace& place) { return "click " + Centre(place); }

std::string Move(const CPlace& place) { return "move " + Centre(place); }

std::vector<std::string> ClickAt(const CPlace& place) { return {Move(place), "wait 0.1", Click(place)}; }
