// Deterministic mutations of files for the fuzz tests: the same generator
// state always makes the same file, so that a failure can be run again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Random.h"

namespace fuzz {

// The slowest frame a fuzzed run may take, in seconds of processor time: a
// second, four under the address sanitizer, which slows everything down.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowestFrame = 4.0;
#else
constexpr double kSlowestFrame = 1.0;
#endif

// 32-bit words that break careless readers: zero, one, all bits, the
// extremes of signed integers, infinities, not-a-number, a denormal, 2^24,
// a billion, -100.0f.
extern const uint32_t kExtremeWords[12];

// One of: a few bit flips; a cut at a random length; random bytes of a
// random size up to maxRandomSize; extreme words written at aligned places.
std::vector<uint8_t> MutateBytes(const std::vector<uint8_t>& seed, CRandom& rnd, size_t maxRandomSize = 2240);

// The same within [from, to) of the block only, its size kept: how a file
// whose reader checks the size is mutated where its content is read.
std::vector<uint8_t> MutateRegion(const std::vector<uint8_t>& seed, size_t from, size_t to, CRandom& rnd);

// A text file (ini, resource script, string table, settings) with a few of
// its lines dropped, repeated, cut or changed: values that are huge, not
// numbers or printf formats, unclosed quotes and sections, a byte order
// mark, NUL and other control bytes, very long names and values.
std::string MutateText(const std::string& seed, CRandom& rnd);

} // namespace fuzz
