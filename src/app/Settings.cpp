/*
 * Fills one global object with the program's options and serves ini values to its callers from a
 * registry. Load finds the per-user paths, takes the player's values through the engine, then the
 * Common values through m_Registry, which has to be loaded before them. The plain getters pass a
 * lookup to the registry and, while a read log is set, note the result there; the optional getters
 * note nothing. Save writes back the display mode and the two volumes only.
 */
#include "app/Settings.h"

#include "Platform.h"
#include "ProfileIni.h"
#include "app/FileUtil.h"
#include "app/Globals.h"
#include "app/Utils.h"

CSettings g_Settings;

namespace {
const char* const kCommonIni = "data/common.ini";

// Holds a volume to 0..100 both on reading and on writing: -5 becomes 0, 130 becomes 100.
int ClampVolume(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }
} // namespace

CSettings::CSettings() {
    nJPEGQuality = 98;
    MusicVol = 100;
    SoundVol = 100;
    Fullscreen = true;
    fFaderSoundTime = 0.0f;
    FindFolders();
}

void CSettings::FindFolders() {
    m_szUserFolder = NormalizeSlashes(Platform_UserDataFolder());
    // Without a user folder the file path stays empty too, and that empty path is what makes Save
    // give up early.
    m_szSettingsFile = m_szUserFolder.empty() ? std::string() : JoinPath(m_szUserFolder, "settings.ini");
}

void CSettings::Load() {
    // The runner's --user-dir (and the tests) may have moved the folder since
    // the static construction. Only the folder in use is created, here.
    FindFolders();
    if (!m_szUserFolder.empty()) {
        if (!Platform_MakeFolders(m_szUserFolder))
            LogAndTell("Settings -- cannot create the per-user folder %s: nothing of the players can be saved",
                       m_szUserFolder.c_str());
        // What writes cut short by a crash left behind (the players' files
        // are the profile list's: a save cut short may still be finished).
        Platform_RemoveStaleTemporaries(m_szUserFolder, {"settings.ini", "screenshot.bmp"});
    }
    m_Registry.Load("common");
    if (hge) {
        // The engine's ini reads go to whichever file HGE_INIFILE names, so the player's file must
        // be set before them and the common file put back after the last one.
        hge->System_SetStateString(HGE_INIFILE, m_szSettingsFile.c_str());
        MusicVol = ClampVolume(hge->Ini_GetInt("Settings", "MusicVol", 100));
        SoundVol = ClampVolume(hge->Ini_GetInt("Settings", "SoundVol", 100));
        Fullscreen = hge->Ini_GetInt("Settings", "Fullscreen", 1) != 0;
        // Read here but not written by Save, so a change made while running does not last.
        Precache = hge->Ini_GetInt("Settings", "Precache", 0) != 0;
        hge->System_SetStateInt(HGE_STREAMVOLUME, MusicVol);
        hge->System_SetStateInt(HGE_FXVOLUME, SoundVol);
        hge->System_SetStateString(HGE_INIFILE, hge->Resource_MakePath(kCommonIni));
    }
    // These come from the registry, not the engine, so they are read even when hge is null.
    nJPEGQuality = GetInt("Common", "nJPEGQuality", 98);
    fFaderTime = GetFloat("Common", "fFaderTime", 0.25f);
    fLoaderFadeTime = GetFloat("Common", "fLoaderFadeTime", 0.25f);
    fStartLogoFadeTime = GetFloat("Common", "fStartLogoFadeTime", 0.25f);
    fStartLogoDisplayTime = GetFloat("Common", "fStartLogoDisplayTime", 0.25f);
    nFreeplayUnlockLevel = GetInt("Common", "nFreeplayUnlockLevel", 1);
    nEncyclopediaUnlockLevel = GetInt("Common", "nEncyclopediaUnlockLevel", 2);
    nTreeDesignerUnlockLevel = GetInt("Common", "nTreeDesignerUnlockLevel", 3);
    nBonusUnlockLevel = GetInt("Common", "nBonusUnlockLevel", 4);
    fFaderSoundTime = GetFloat("Common", "fFaderSoundTime", 0.0f);
}

bool CSettings::Save() {
    // The display mode is asked of the engine, so there is nothing to save without one.
    if (!hge || m_szSettingsFile.empty()) return false;
    MusicVol = ClampVolume(MusicVol);
    SoundVol = ClampVolume(SoundVol);
    // The three keys in one write of the file.
    CProfileIni ini;
    ini.SetPath(m_szSettingsFile);
    // Fullscreen comes from the engine's current window state, not from the field, which still
    // holds what Load read.
    const bool ok = ini.SetStrings("Settings", {{"Fullscreen", hge->System_GetStateBool(HGE_WINDOWED) ? "0" : "1"},
                                                {"MusicVol", std::to_string(MusicVol)},
                                                {"SoundVol", std::to_string(SoundVol)}});
    if (!ok)
        LogAndTell("Settings -- cannot write %s; the old file is kept",
                   ini.LastError().empty() ? m_szSettingsFile.c_str() : ini.LastError().c_str());
    return ok;
}

int CSettings::GetInt(const char* section, const char* key, int def) {
    const int v = m_Registry.GetInt(section, key, def);
    if (m_pReadLog) NoteRead(section, key, std::to_string(v));
    return v;
}

float CSettings::GetFloat(const char* section, const char* key, float def) {
    const float v = m_Registry.GetFloat(section, key, def);
    if (m_pReadLog) NoteRead(section, key, std::to_string(v));
    return v;
}

const char* CSettings::GetString(const char* section, const char* key, const char* def) {
    const char* v = m_Registry.GetString(section, key, def);
    // A null result is noted as empty text, but the caller still gets the null.
    if (m_pReadLog) NoteRead(section, key, v ? v : "");
    return v;
}

int CSettings::GetOptionalInt(const char* section, const char* key, int def) {
    return m_Registry.GetOptionalInt(section, key, def);
}

float CSettings::GetOptionalFloat(const char* section, const char* key, float def) {
    return m_Registry.GetOptionalFloat(section, key, def);
}

const char* CSettings::GetOptionalString(const char* section, const char* key, const char* def) {
    return m_Registry.GetOptionalString(section, key, def);
}

DWORD CSettings::GetColor(const char* section, const char* key, const char* def) {
    // The default is text as well and goes through the same conversion, so it must be written in
    // hexadecimal.
    return HexToColor(GetString(section, key, def));
}

// Must be called only while a log is set, as it uses the pointer unchecked. A second read of a key
// replaces the first; a float of 0.25 is noted as "0.250000".
void CSettings::NoteRead(const char* section, const char* key, const std::string& value) {
    (*m_pReadLog)[std::string(section ? section : "") + "." + (key ? key : "")] = value;
}

DWORD CSettings::HexToColor(const char* text) {
    DWORD value = 0;
    if (!text) return 0;
    for (int i = 0; i < 255 && text[i]; i++) {
        char c = text[i];
        DWORD d = 0;
        if (c >= '0' && c <= '9')
            d = DWORD(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = DWORD(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = DWORD(c - 'A' + 10);
        // Each character shifts the value by one hexadecimal digit: "1F" gives 1, then 1 * 16 + 15
        // = 31. A stray character still shifts, so "1G" gives 16. Beyond eight digits the top ones
        // fall out of a 32-bit value.
        value = value * 16 + d;
    }
    return value;
}
