// Writes ARGB pixels (row by row) as a PNG file, for tests that keep a
// picture of what they drew in the build folder. False when it cannot.
#pragma once

#include <string>
#include <vector>

#include "hge.h"

bool WritePngShot(const std::string& path, int w, int h, const std::vector<DWORD>& argb);
// Reads a PNG file into ARGB pixels (row by row) and its size; false when it
// cannot be read.
bool ReadPngShot(const std::string& path, int& w, int& h, std::vector<DWORD>& argb);

// The folder of the kept pictures, "shots" next to the test programs (made
// when missing).
std::string ShotFolder();
