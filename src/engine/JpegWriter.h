// JPEG files through libjpeg: the screenshots are encoded here (the game then
// writes the block safely), and tests and tools decode them again.
#pragma once

#include <cstdint>
#include <vector>

typedef uint32_t DWORD;

// Encodes w x h ARGB pixels (row by row, alpha dropped) at quality 1..100.
bool Jpeg_Encode(int w, int h, const DWORD* argb, int quality, std::vector<unsigned char>& out);
// Encodes and writes the file through a temporary file and a rename.
bool Jpeg_WriteFile(const char* path, int w, int h, const DWORD* argb, int quality);
// Decodes a JPEG file into opaque ARGB pixels.
bool Jpeg_DecodeFile(const char* path, int* w, int* h, std::vector<DWORD>& argb);
