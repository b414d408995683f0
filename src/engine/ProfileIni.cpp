// Windows-style profile ini reading and writing; see ProfileIni.h.
#include "ProfileIni.h"

#include "Platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

// NUL bytes count as blanks: a file an editor or a crash filled with them
// still reads by its text.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0';
}

// The UTF-8 byte order mark some editors put at the start of a file.
const char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The longest profile file read: a settings file is a few lines.
constexpr size_t kMaxFileSize = 1 << 20;

// Reads the whole file into lines without their line ends; `crlf` tells
// whether the file uses "\r\n" and `bom` whether it begins with a byte
// order mark (both kept when the file is written). Only a regular file is
// read (a pipe would block, a device might never end); err is 0 or why the
// file could not be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& crlf, bool& endsWithNewline, bool& bom,
               int* err = nullptr)
{
    lines.clear();
    crlf = false;
    endsWithNewline = true;
    bom = false;
    std::string data;
    const int e = Platform_ReadRegularFile(path, data, kMaxFileSize);
    if (err)
        *err = e;
    if (e != 0)
        return false;

    size_t start = 0;
    if (data.compare(0, 3, kByteOrderMark) == 0) {
        bom = true;
        start = 3;
    }
    while (start < data.size()) {
        size_t nl = data.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(data.substr(start));
            endsWithNewline = false;
            break;
        }
        size_t end = nl;
        if (end > start && data[end - 1] == '\r') {
            --end;
            crlf = true;
        }
        lines.push_back(data.substr(start, end - start));
        start = nl + 1;
    }
    return true;
}

// "[Name]" gives true and the trimmed name.
bool ParseSection(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t[0] != '[')
        return false;
    const size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// "key=value" gives true with the trimmed key and value; comments (";") and
// lines without "=" are not entries.
bool ParseEntry(const std::string& line, std::string& key, std::string& value)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return !key.empty();
}

} // namespace

bool CProfileIni::Lookup(const char* section, const char* key, std::string& out) const
{
    if (m_szPath.empty() || !section || !key)
        return false;
    std::vector<std::string> lines;
    bool crlf, endsWithNewline, bom;
    if (!ReadLines(m_szPath, lines, crlf, endsWithNewline, bom))
        return false;
    bool inSection = false;
    std::string name, k, v;
    for (const std::string& line : lines) {
        if (ParseSection(line, name)) {
            inSection = SameName(name, section);
            continue;
        }
        if (inSection && ParseEntry(line, k, v) && SameName(k, key)) {
            out = v;
            return true;
        }
    }
    return false;
}

int CProfileIni::GetInt(const char* section, const char* key, int def) const
{
    std::string v;
    // An empty value counts as absent, as on Windows.
    if (!Lookup(section, key, v) || v.empty())
        return def;
    long n = std::strtol(v.c_str(), nullptr, 10);
    if (n > INT_MAX)
        n = INT_MAX;
    if (n < INT_MIN)
        n = INT_MIN;
    return static_cast<int>(n);
}

float CProfileIni::GetFloat(const char* section, const char* key, float def) const
{
    std::string v;
    if (!Lookup(section, key, v) || v.empty())
        return def;
    return std::strtof(v.c_str(), nullptr);
}

std::string CProfileIni::GetString(const char* section, const char* key, const char* def) const
{
    std::string v;
    if (!Lookup(section, key, v))
        return def ? def : "";
    return v;
}

bool CProfileIni::SetInt(const char* section, const char* key, int value)
{
    return SetString(section, key, std::to_string(value).c_str());
}

bool CProfileIni::SetFloat(const char* section, const char* key, float value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return SetString(section, key, buf);
}

bool CProfileIni::SetString(const char* section, const char* key, const char* value)
{
    if (!key)
        return false;
    return SetStrings(section, {{key, value ? value : ""}});
}

bool CProfileIni::SetStrings(const char* section, const std::vector<std::pair<std::string, std::string>>& values)
{
    m_szError.clear();
    if (m_szPath.empty() || !section || values.empty())
        return false;
    // A line break, or "=" in a key or "]" in a section name, would write a
    // line that reads back as something else.
    if (std::strpbrk(section, "\r\n]"))
        return false;
    for (const auto& kv : values)
        if (kv.first.empty() || std::strpbrk(kv.first.c_str(), "\r\n=") || std::strpbrk(kv.second.c_str(), "\r\n"))
            return false;

    std::vector<std::string> lines;
    bool crlf = false, endsWithNewline = true, bom = false;
    // A missing file starts empty; one that is there but cannot be read, is
    // no regular file (a pipe, a device) or is far too large to be ours is
    // left as it is.
    int err = 0;
    if (!ReadLines(m_szPath, lines, crlf, endsWithNewline, bom, &err) && err != ENOENT) {
        struct stat st;
        const bool folder = err == EINVAL && stat(m_szPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        m_szError =
            m_szPath + ": " +
            (err == EINVAL && !folder ? std::string("not a regular file") : std::strerror(folder ? EISDIR : err));
        return false;
    }
    bool lastLineOpen = !endsWithNewline;

    for (const auto& kv : values) {
        // Find the first section of that name, then the key within it.
        size_t sectionLine = std::string::npos;
        size_t lastEntry = std::string::npos; // last non-blank line of the section
        size_t keyLine = std::string::npos;
        std::string keyName = kv.first;
        std::string name, k, v;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (ParseSection(lines[i], name)) {
                if (sectionLine != std::string::npos)
                    break;
                if (SameName(name, section)) {
                    sectionLine = i;
                    lastEntry = i;
                }
                continue;
            }
            if (sectionLine == std::string::npos)
                continue;
            if (!Trim(lines[i]).empty())
                lastEntry = i;
            if (ParseEntry(lines[i], k, v) && SameName(k, kv.first.c_str())) {
                keyLine = i;
                keyName = k; // keep the spelling the file already has
                break;
            }
        }

        const std::string entry = keyName + "=" + kv.second;
        if (keyLine != std::string::npos) {
            lines[keyLine] = entry;
        } else if (sectionLine != std::string::npos) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), entry);
            lastLineOpen = false;
        } else {
            if (!lines.empty() && !Trim(lines.back()).empty())
                lines.push_back("");
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
            lastLineOpen = false;
        }
    }

    // The last line keeps a missing line end only when it was not touched
    // by a new line.
    const char* eol = crlf ? "\r\n" : "\n";
    std::string out = bom ? kByteOrderMark : "";
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || !lastLineOpen)
            out += eol;
    }
    return Platform_WriteFileAtomic(m_szPath, out.data(), out.size(), &m_szError);
}
