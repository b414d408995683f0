/*
 * Path and file helpers that turn backslashes into slashes before a path reaches the platform
 * layer or the file system. Reading and writing are handed to the Platform functions, while
 * setting a file aside is done here with std::filesystem.
 */
#include "app/FileUtil.h"

#include "Platform.h"
#include "app/Utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string NormalizeSlashes(const std::string& path) {
    std::string s = path;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string PathForPlayer(const std::string& path) {
    const char* env = std::getenv("HOME");
    std::string home = env ? env : "";
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // The character after the home folder must be a slash or the end: with home "/home/a",
    // "/home/a/x" becomes "~/x" but "/home/ab" stays whole. A home of "/" or none shortens
    // nothing.
    if (home.size() > 1 && path.compare(0, home.size(), home) == 0 &&
        (path.size() == home.size() || path[home.size()] == '/'))
        return std::string("~").append(path, home.size());
    return path;
}

std::string JoinPath(const std::string& a, const std::string& b) {
    std::string left = NormalizeSlashes(a);
    std::string right = NormalizeSlashes(b);
    // An empty left side returns b with its leading slash, so "" and "/x" give "/x", while "data"
    // and "/x" give "data/x".
    if (left.empty()) return right;
    if (right.empty()) return left;
    while (!right.empty() && right.front() == '/') right.erase(right.begin());
    if (left.back() == '/') return left + right;
    return left + "/" + right;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    std::string error;
    if (Platform_WriteFileAtomic(NormalizeSlashes(path), data, size, &error)) return true;
    LogAndTell("File -- cannot write %s; the old file is kept", error.c_str());
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    return Platform_ReadRegularFile(NormalizeSlashes(path), out, kMaxReadSize) == 0;
}

std::string MoveFileAside(const std::string& path, int* error) {
    const std::string from = NormalizeSlashes(path);
    std::error_code ec;
    for (int n = 1; n < 1000; n++) {
        std::string to = from + ".wrong-size";
        if (n > 1) to.append("-").append(std::to_string(n));
        // A rename would silently replace an existing file, so taken names are skipped.
        // symlink_status does not follow links, so a dangling link counts as taken too.
        if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) continue;
        std::filesystem::rename(from, to, ec);
        if (ec) break;
        return to;
    }
    // ec is clear here only when all 999 names were taken, hence EEXIST.
    if (error) *error = ec ? ec.value() : EEXIST;
    return std::string();
}
