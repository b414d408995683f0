// The story map's path, shared by the map's pictures (GenMap.cpp) and the map
// layout of the game data (GenGameData.cpp): the seven zones' centres, the
// centre of every level's marker, and the path that runs through the markers
// in order of the levels, with the bends that carry it from zone to zone
// around the keepers and their signs.
#pragma once

#include <vector>

namespace mappath {

constexpr int kZones = 7;
constexpr int kLevelsPerZone = 10;
// The size of a level marker ("w" and "h" of "Window.Map.FieldButton").
constexpr float kMarkerSize = 25;

struct Point {
    float x = 0, y = 0;
};

// Zone z (0..6): the centre of its patch.
Point ZoneCentre(int z);
// Where zone z's keeper stands (top-left of the 44 x 60 picture); the sign
// stands at kSignFromKeeper from there ("sign_to_char_x", "sign_to_char_y").
Point KeeperCorner(int z);
constexpr float kSignFromKeeperX = -3, kSignFromKeeperY = 58;
// The centre of level l's marker (1..70).
Point LevelCentre(int level);
// The whole path: every level's centre in order, with the bends between zones.
std::vector<Point> Path();

} // namespace mappath
