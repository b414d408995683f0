// Helpers of the whole-file image tests (see ImageTestUtil.h).
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace imagetest {

void WriteBytes(const std::string& path, const void* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}

} // namespace imagetest
