// File helpers of the game: every file the game writes goes through
// WriteFileAtomic (a temporary file in the same folder, then a rename), and
// paths are joined with "/" only.
#pragma once

#include <cstddef>
#include <string>

#include "Platform.h"

// The largest file ReadWholeFile reads (a saved game is about 2.4 MB).
constexpr size_t kMaxReadSize = size_t(64) << 20;

// Writes the whole block to a temporary file next to path and renames it over
// path (Platform_WriteFileAtomic, after NormalizeSlashes). False (and path
// untouched) when anything fails; the file and the reason are then logged
// and told on standard error.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

// a + "/" + b, without doubling a slash; backslashes in either become "/".
std::string JoinPath(const std::string& a, const std::string& b);

// Backslashes made "/".
std::string NormalizeSlashes(const std::string& path);

// A path as it is told to the player: the home folder ($HOME) at its start
// written "~".
std::string PathForPlayer(const std::string& path);

// Whole file into out; false when it cannot be read, is no regular file or
// is larger than kMaxReadSize.
bool ReadWholeFile(const std::string& path, std::string& out);

// Renames a player's file that is not what the game writes to the first
// free "<path>.wrong-size", "<path>.wrong-size-2", ... (an earlier one is
// never overwritten), so that nothing is saved over it. The new name; ""
// when it could not be moved, with the reason (an errno value) in *error.
std::string MoveFileAside(const std::string& path, int* error = nullptr);
