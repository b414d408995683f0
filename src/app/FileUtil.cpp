#include "app/FileUtil.h"

#include "Platform.h"

#include <cstdio>

std::string NormalizeSlashes(const std::string& path) {
    std::string s = path;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string JoinPath(const std::string& a, const std::string& b) {
    std::string left = NormalizeSlashes(a);
    std::string right = NormalizeSlashes(b);
    if (left.empty()) return right;
    if (right.empty()) return left;
    while (!right.empty() && right.front() == '/') right.erase(right.begin());
    if (left.back() == '/') return left + right;
    return left + "/" + right;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    return Platform_WriteFileAtomic(NormalizeSlashes(path), data, size);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    FILE* f = fopen(NormalizeSlashes(path).c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}
