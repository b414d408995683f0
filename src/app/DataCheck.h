// The start-up check of the game's own data: the pack "game.paq" in the
// program's folder and the files the game cannot run without. A run whose
// data is missing or broken stops at once with a message that names the
// file, instead of showing a black screen that cannot even be left.
#pragma once

#include <string>

// The files without which the game does not start, in the order checked.
extern const char* const kRequiredDataFiles[];
extern const int kRequiredDataFileCount;

// One resource of the shipped resource script: its type as the script
// reader names it ("sprite", "stringtable") and its name.
struct CShippedResource {
    const char* type;
    const char* name;
};
// Every resource of the shipped script, in its order (made by the build
// from data/verdigrove.res).
extern const CShippedResource kShippedResources[];
extern const int kShippedResourceCount;

// After Resource_AttachPack("game.paq") answered packAttached: true when
// every required file can be read through the engine (from the pack, or
// from the program's folder), the resource script is the game's (every
// resource of the shipped script is in it, of its type, and no line of it
// is malformed), the string tables the game needs are whole, the level
// data and the plant file are whole, and every data ini file is there and
// read to its end without a format error. Otherwise false with the message
// for the player in problem, which names the file. A pack that is missing
// while the files are found loose is only logged.
bool CheckGameData(bool packAttached, std::string& problem);
