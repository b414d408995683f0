#include "app/FileUtil.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::string target = NormalizeSlashes(path);
    if (target.empty() || target.back() == '/') return false;
    std::string tmpl = target + ".tmpXXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    // mkstemp makes the file private; give it the usual rights.
    if (ok) fchmod(fd, 0644);
    if (close(fd) != 0) ok = false;
    if (ok && rename(tmpl.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) unlink(tmpl.c_str());
    return ok;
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
