// Where the game puts what a scenario test clicks, found by name in the
// shipped data as the game itself finds it: a window's corner from its
// window.ini section ("x", "y"), a control's offset from the key of its name
// there, its size from the control the control factory makes of it (its
// look section and sprite), a level's button from the map layout of
// "gamedata.dat". A test reads the places before its run and clicks them
// with ClickAt, so a control that moves in the data moves in the test too.
// CDataPlaces owns the shipped data (realgame::ShippedData) while it lives;
// let it go before the game runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/ControlFactory.h"

namespace realgame {
class ShippedData;
}
class CGameData;

// A rectangle of the screen, in pixels; `missing` names what the data lacks.
struct CPlace {
    float x = 0, y = 0, w = 0, h = 0;
    std::string missing; // empty when found
    float CentreX() const { return x + w / 2; }
    float CentreY() const { return y + h / 2; }
    // The point `dy` pixels down from the top edge, at the middle across (a
    // place on an upright slider's track).
    CPlace Down(float dy) const { return Point(CentreX(), y + dy); }
    // A point of the screen that is no control (a spot between the holes).
    static CPlace Point(float px, float py) {
        CPlace p;
        p.x = px;
        p.y = py;
        return p;
    }
    // The point `dx`, `dy` pixels from the top left corner (a place along a
    // slider's track).
    CPlace At(float dx, float dy) const { return Point(x + dx, y + dy); }
    // The same place `dy` pixels higher up (a plant's leaves above its hole).
    CPlace Raised(float dy) const {
        CPlace p = *this;
        p.y -= dy;
        return p;
    }
};

class CDataPlaces {
public:
    CDataPlaces();
    ~CDataPlaces();
    CDataPlaces(const CDataPlaces&) = delete;
    CDataPlaces& operator=(const CDataPlaces&) = delete;

    // The control `name` of the window whose window.ini section is `window`,
    // made by the factory's creator of `type` from the look section `look`
    // (the name itself when null).
    CPlace Control(const char* window, const char* name, int type = CT_BUTTON, const char* look = nullptr);
    // A slider of the window made as Control makes it, stood upright as the
    // options window stands its volume sliders (its track runs down).
    CPlace UprightSlider(const char* window, const char* name, const char* look);
    // A control the game makes itself (a tool button, the trash can): placed
    // by the key `key` of the window's section, as large as the sprite.
    CPlace Placed(const char* window, const char* key, const char* sprite);
    // Row `row` (from 0) of a list placed by `key` whose look section `look`
    // gives its rows' height ("item_height") and its selection bar ("bar"),
    // as wide as the bar.
    CPlace ListRow(const char* window, const char* key, const char* look, int row);
    // The story map's button of a level (1 ..), centred on its layout point.
    CPlace MapLevel(int level);
    // The level screen's seed slot `slot` (1 ..) of the control panel's bar.
    CPlace SeedSlot(int slot);
    // The control panel's tool button "Gameplay.ControlPanel.Tool.<name>"
    // (Poll, KillPlant, Water, Insect, Umbrella, Book).
    CPlace Tool(const char* name);
    // Hole `hole` (1 ..) of a level as its template in "gamedata.dat" puts
    // it, an empty hole's hit square round its place (the field's camera at
    // rest); a plant in it stands up from the centre.
    CPlace Hole(int level, int hole);
    // Icon `icon` (from 0, not the last) of the start window's row of the
    // zone's targets.
    CPlace StartIcon(int icon);

    // What every place asked for so far lacks in the data, joined; empty
    // when all were found.
    const std::string& Missing() const { return m_sMissing; }

private:
    CPlace Found(CPlace p);

    std::unique_ptr<realgame::ShippedData> m_pData;
    std::unique_ptr<CGameData> m_pGameData;
    std::string m_sMissing;
};

// "click X Y" at the centre of the place.
std::string Click(const CPlace& place);
// "move X Y" to the centre of the place (the pointer over it).
std::string Move(const CPlace& place);
// "move X Y", "wait 0.1", "click X Y" there: the pointer rests over the
// control for a frame before the press, as a player's would.
std::vector<std::string> ClickAt(const CPlace& place);
