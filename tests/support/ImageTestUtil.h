// Helpers of the tests on whole-file images (the save and the game data):
// the byte offset of a member within its image, and a file written with
// exactly the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace imagetest {

// The offset of p from the start of image, in bytes.
template <class Image>
size_t OffsetIn(const Image& image, const void* p) {
    return static_cast<size_t>(static_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(&image));
}

// Writes the file at path with these bytes (a fatal test failure when it cannot be made).
void WriteBytes(const std::string& path, const void* data, size_t size);

} // namespace imagetest
