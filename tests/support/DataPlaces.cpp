// Where the game puts what a scenario test clicks (see DataPlaces.h).
#include "DataPlaces.h"

#include <cmath>

#include "RealGame.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/Window.h"
#include "hgegui.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "records/GameData.h"

CDataPlaces::CDataPlaces()
    : m_pData(std::make_unique<realgame::ShippedData>(true)), m_pGameData(std::make_unique<CGameData>()) {
    if (!m_pData->Ok()) m_sMissing = "the headless engine or game.paq;";
    if (!m_pGameData->Load((std::string(VG_BIN_DIR) + "/../stage/data/gamedata.dat").c_str()))
        m_sMissing += " gamedata.dat;";
}

CDataPlaces::~CDataPlaces() = default;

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
    w.SetSectionName(window);
    hgeGUIObject* c = creator ? creator->Create(1, look ? look : name) : nullptr;
    w.AddCtrl(window, name, c); // the window's container owns it
    w.SetPosFromIni(window);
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
    if (!p.missing.empty() || !(height > 0)) {
        if (p.missing.empty()) Found(CPlace{0, 0, 0, 0, std::string("[") + look + "] item_height"});
        return CPlace{0, 0, 0, 0, "a row of " + std::string(key)};
    }
    p.y += height * static_cast<float>(row);
    p.h = height;
    return p;
}

CPlace CDataPlaces::MapLevel(int level) {
    CPlace p;
    const CMapLayout* map = m_pGameData->Map();
    if (level < 1 || level > map->levelCount || level > CMapLayout::kLevels) {
        p.missing = "the map's level " + std::to_string(level);
        return Found(p);
    }
    const char* section = "Window.Map.FieldButton";
    p.w = g_Settings.GetFloat(section, "w", 0);
    p.h = g_Settings.GetFloat(section, "h", 0);
    p.x = g_Settings.GetFloat("Window.Map", "x", 0) + map->buttonX[level - 1] - p.w / 2;
    p.y = g_Settings.GetFloat("Window.Map", "y", 0) + map->buttonY[level - 1] - p.h / 2;
    return Found(p);
}

namespace {
std::string Centre(const CPlace& place) {
    return std::to_string(std::lround(place.CentreX())) + " " + std::to_string(std::lround(place.CentreY()));
}
} // namespace

std::string Click(const CPlace& place) { return "click " + Centre(place); }

std::string Move(const CPlace& place) { return "move " + Centre(place); }

std::vector<std::string> ClickAt(const CPlace& place) { return {Move(place), "wait 0.1", Click(place)}; }
