// A Windows-style profile ini file on disk: "[Section]" headers and
// "key=value" lines, section and key names compared ignoring case, integers
// read as the leading integer of the value (strtol rules, 0 when none), other
// lines kept as they are when a value is written. Writing creates the file,
// the section or the key as needed, through a temporary file and a rename.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CProfileIni {
public:
    void SetPath(const std::string& path) { m_szPath = path; }
    const std::string& Path() const { return m_szPath; }

    int GetInt(const char* section, const char* key, int def) const;
    float GetFloat(const char* section, const char* key, float def) const;
    std::string GetString(const char* section, const char* key, const char* def) const;
    bool SetInt(const char* section, const char* key, int value);
    bool SetFloat(const char* section, const char* key, float value);
    bool SetString(const char* section, const char* key, const char* value);
    // Several keys of one section in one write of the file; false (the file
    // as it was) when it could not be written, LastError then says why.
    bool SetStrings(const char* section, const std::vector<std::pair<std::string, std::string>>& values);
    const std::string& LastError() const { return m_szError; }

private:
    bool Lookup(const char* section, const char* key, std::string& out) const;
    std::string m_szPath;
    std::string m_szError;
};
