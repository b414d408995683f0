// The one settings object of the program (g_Settings, a static object built
// before GameMain): the player's settings kept in the per-user "settings.ini",
// the framework values of section Common, the per-user folder, and the ini
// registry through which every module reads an ini value.
#pragma once

#include <map>
#include <string>

#include "app/IniRegistry.h"
#include "hge.h"

class CSettings {
public:
    CSettings();

    // Reads "data/common.ini", section Settings of "settings.ini" (through the
    // engine) and section Common. Called once before the engine is initiated.
    void Load();
    // Writes Fullscreen, MusicVol and SoundVol to "settings.ini" in one write.
    // Once at exit. False (logged, the old file kept) when it failed.
    bool Save();

    int GetInt(const char* section, const char* key, int def);
    float GetFloat(const char* section, const char* key, float def);
    const char* GetString(const char* section, const char* key, const char* def);
    // A key that its section may leave out, meaning the default (the
    // registry's GetOptional...): its absence is not logged.
    int GetOptionalInt(const char* section, const char* key, int def);
    float GetOptionalFloat(const char* section, const char* key, float def);
    const char* GetOptionalString(const char* section, const char* key, const char* def);
    // HexToColor of the text found, or of the default text.
    DWORD GetColor(const char* section, const char* key, const char* def);

    // Hexadecimal ARGB text ("FF102030"); stray characters count as 0.
    static DWORD HexToColor(const char* text);

    // While a log is set (tests), every value read through the four getters
    // above is noted in it: "section.key" to the value read, as text.
    void SetReadLog(std::map<std::string, std::string>* log) { m_pReadLog = log; }

    CIniRegistry& Registry() { return m_Registry; }
    const std::string& UserFolder() const { return m_szUserFolder; }
    const std::string& SettingsFile() const { return m_szSettingsFile; }

    float fFaderTime = 0.25f;
    float fLoaderFadeTime = 0.25f;
    float fStartLogoFadeTime = 0.25f;
    float fStartLogoDisplayTime = 0.25f;
    int nJPEGQuality = 98;
    int nFreeplayUnlockLevel = 1;
    int nEncyclopediaUnlockLevel = 2;
    int nTreeDesignerUnlockLevel = 3;
    int nBonusUnlockLevel = 4;
    int MusicVol = 100; // 0..100
    int SoundVol = 100; // 0..100
    bool Fullscreen = true;
    bool Precache = false;
    float fFaderSoundTime = 0.0f;

    // Finds the per-user folder again (never creating it: Load does): Load
    // does this, since the runner's --user-dir is read after static
    // construction; tests that move the folder call it too.
    void FindFolders();

private:
    void NoteRead(const char* section, const char* key, const std::string& value);

    std::string m_szUserFolder;
    std::string m_szSettingsFile;
    CIniRegistry m_Registry;
    std::map<std::string, std::string>* m_pReadLog = nullptr;
};

extern CSettings g_Settings;
