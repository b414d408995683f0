// The data generator: each generator is a function registered with
// VG_DATAGEN(name) in a file of this folder; vg_datagen runs them all, in
// the order of their names, into a staging folder that vg_pack then zips
// into game.paq. Generated files are written with the game's own record
// types so their layouts always match what the game reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct DataGenContext {
    std::string stageDir; // the staging folder; game paths ("data/...") are relative to it
    std::string levelTable; // the level table the game data is made from (levels.txt)

    // Writes a file at a game path ("data/dna.dat"), creating folders.
    bool WriteFile(const std::string& gamePath, const void* data, size_t size) const;
    bool WriteText(const std::string& gamePath, const std::string& text) const;
    // A PNG of width x height ARGB pixels (row by row, no padding).
    bool WritePNG(const std::string& gamePath, int width, int height, const uint32_t* argb) const;
    // A JPEG of width x height ARGB pixels (alpha dropped).
    bool WriteJPEG(const std::string& gamePath, int width, int height, const uint32_t* argb, int quality = 90) const;
    // A 16-bit PCM WAV file; samples are interleaved when channels is 2.
    bool WriteWAV(const std::string& gamePath, const int16_t* samples, size_t frames, int rate, int channels) const;
    // Copies a file from the build machine (a font from a Debian package).
    bool CopyFrom(const std::string& hostPath, const std::string& gamePath) const;
    // The full host path of a game path.
    std::string HostPath(const std::string& gamePath) const;
};

using DataGenFn = bool (*)(DataGenContext&);

struct DataGenRegistrar {
    DataGenRegistrar(const char* name, DataGenFn fn);
};

#define VG_DATAGEN(name)                                             \
    static bool datagen_##name(DataGenContext& ctx);                 \
    static DataGenRegistrar datagen_reg_##name(#name, datagen_##name); \
    static bool datagen_##name(DataGenContext& ctx)
