#include "MapPath.h"

namespace mappath {

namespace {

// Three rows and four columns of markers in every zone, 37 pixels apart so
// that even at the hover scale (1.4 x 25) no two touch, clear of the keeper
// and the sign on the zone's left.
const float kColumn[4] = {-45, -8, 29, 66};
const float kRow[3] = {-25, 12, 49};

struct Cell {
    int column, row;
};

// The zones' walks through their cells. The first zone starts at its top
// left and ends at its bottom right; the other zones enter and leave by
// their bottom row, so that the path between two zones passes under the
// keeper's sign, and the sixth zone leaves by its top left for the seventh.
const Cell kFirst[10] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}};
const Cell kRight[10] = {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {3, 1}, {3, 2}};
const Cell kLeft[10] = {{3, 2}, {3, 1}, {3, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 2}};
const Cell kLeftUp[10] = {{3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};

// Along the bottom left to right, back along the middle, then up to the top.
const Point kCentre[kZones] = {{160, 470}, {400, 470}, {640, 470}, {640, 330}, {400, 330}, {160, 330}, {400, 190}};
const Cell* const kWalk[kZones] = {kFirst, kRight, kRight, kLeft, kLeft, kLeftUp, kRight};

} // namespace

Point ZoneCentre(int z) { return kCentre[z]; }

Point KeeperCorner(int z) { return {kCentre[z].x - 114, kCentre[z].y - 64}; }

Point LevelCentre(int level)
{
    const int z = (level - 1) / kLevelsPerZone, i = (level - 1) % kLevelsPerZone;
    const Cell c = kWalk[z][i];
    return {kCentre[z].x + kColumn[c.column], kCentre[z].y + kRow[c.row]};
}

std::vector<Point> Path()
{
    std::vector<Point> p;
    for (int z = 0; z < kZones; z++) {
        for (int i = 1; i <= kLevelsPerZone; i++) p.push_back(LevelCentre(z * kLevelsPerZone + i));
        const Point last = p.back(), c = kCentre[z];
        if (z == 2) {
            // Up the right edge to the middle row, past the zone's last column.
            p.push_back({last.x + 36, last.y});
            p.push_back({last.x + 36, kCentre[3].y + kRow[2]});
        } else if (z == 5) {
            // Up from the top left and along over the middle row to the top.
            p.push_back({last.x + 15, c.y - 60});
            p.push_back({kCentre[6].x + kColumn[0] - 15, c.y - 85});
        }
    }
    return p;
}

} // namespace mappath
