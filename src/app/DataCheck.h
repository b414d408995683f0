// The start-up check of the game's own data: the pack "game.paq" in the
// program's folder and the files the game cannot run without. A run whose
// data is missing or broken stops at once with a message that names the
// file, instead of showing a black screen that cannot even be left.
#pragma once

#include <string>

// The files without which the game does not start, in the order checked.
extern const char* const kRequiredDataFiles[];
extern const int kRequiredDataFileCount;

// After Resource_AttachPack("game.paq") answered packAttached: true when
// every required file can be read through the engine (from the pack, or
// from the program's folder), the resource script is the game's (it names
// the resources the game starts with) and the string tables the game needs
// are whole. Otherwise false with the message for the player in problem,
// which names the file. A pack that is missing while the files are found
// loose is only logged.
bool CheckGameData(bool packAttached, std::string& problem);
