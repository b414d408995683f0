// The program's icon, a green leaf lying on the diagonal, drawn at any size.
// The window takes its icon from here, and the data tools write the
// desktop's copies of it (the hicolor PNGs) from the same drawing, so the
// menu entry and the window show one picture.
#pragma once

#include <cstdint>
#include <vector>

// size x size ARGB pixels, row by row, transparent around the leaf; each
// pixel is the mean of 4 x 4 samples, so the edge is smooth at every size.
// Empty for a size below 1.
std::vector<uint32_t> GameIcon_Draw(int size);
