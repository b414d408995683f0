// The settings object: Common values with their defaults, the per-user
// "settings.ini" read and written through the engine, colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

#include "AppTestUtil.h"
#include "app/Settings.h"

using namespace apptest;

namespace {

TEST(SettingsTest, DefaultsWithoutAnyFile) {
    EngineScope engine;
    CSettings s;
    s.Load();
    EXPECT_EQ(s.UserFolder(), engine.user.Path());
    EXPECT_EQ(s.SettingsFile(), engine.user.File("settings.ini"));
    EXPECT_FLOAT_EQ(s.fFaderTime, 0.25f);
    EXPECT_FLOAT_EQ(s.fLoaderFadeTime, 0.25f);
    EXPECT_FLOAT_EQ(s.fStartLogoFadeTime, 0.25f);
    EXPECT_FLOAT_EQ(s.fStartLogoDisplayTime, 0.25f);
    EXPECT_EQ(s.nJPEGQuality, 98);
    EXPECT_EQ(s.nFreeplayUnlockLevel, 1);
    EXPECT_EQ(s.nEncyclopediaUnlockLevel, 2);
    EXPECT_EQ(s.nTreeDesignerUnlockLevel, 3);
    EXPECT_EQ(s.nBonusUnlockLevel, 4);
    EXPECT_FLOAT_EQ(s.fFaderSoundTime, 0.0f);
    EXPECT_EQ(s.MusicVol, 100);
    EXPECT_EQ(s.SoundVol, 100);
    EXPECT_TRUE(s.Fullscreen);
    EXPECT_FALSE(s.Precache);
    EXPECT_EQ(s.GetColor("Common", "fader_color", "66000000"), 0x66000000u);

    // Save creates the file with the engine's current mode.
    hge->System_SetStateBool(HGE_WINDOWED, true);
    s.Save();
    CProfileIniReader ini(s.SettingsFile());
    EXPECT_EQ(ini.Int("Fullscreen"), 0);
    EXPECT_EQ(ini.Int("MusicVol"), 100);
    EXPECT_EQ(ini.Int("SoundVol"), 100);
}

TEST(SettingsTest, CommonFromThePackAndSettingsWrittenBack) {
    EngineScope engine;
    TempFolder dir;
    std::string pack = dir.File("t.paq");
    ASSERT_TRUE(WritePack(pack, {{"data/common.ini", "[Common]\nfFaderTime = 0.5\nnJPEGQuality = 70\n"
                                                     "nBonusUnlockLevel = 9\nfader_color = FF00ZZ00\n"}}));
    ASSERT_TRUE(hge->Resource_AttachPack(pack.c_str()));
    WriteFileText(engine.user.File("settings.ini"),
              "[Settings]\nFullscreen=0\nMusicVol=500\nSoundVol=-5\nPrecache=1\n");
    CSettings s;
    s.Load();
    EXPECT_FLOAT_EQ(s.fFaderTime, 0.5f);
    EXPECT_EQ(s.nJPEGQuality, 70);
    EXPECT_EQ(s.nBonusUnlockLevel, 9);
    EXPECT_FLOAT_EQ(s.fLoaderFadeTime, 0.25f);
    EXPECT_EQ(s.GetColor("Common", "fader_color", "66000000"), 0xFF000000u);
    EXPECT_FALSE(s.Fullscreen);
    EXPECT_TRUE(s.Precache);
    // Volumes are clamped before they reach the engine.
    EXPECT_EQ(s.MusicVol, 100);
    EXPECT_EQ(s.SoundVol, 0);
    EXPECT_EQ(hge->System_GetStateInt(HGE_STREAMVOLUME), 100);
    EXPECT_EQ(hge->System_GetStateInt(HGE_FXVOLUME), 0);
    // The engine's ini file points back at the common file.
    EXPECT_NE(std::string(hge->System_GetStateString(HGE_INIFILE)).find("data/common.ini"), std::string::npos);

    // The options dialog switched to full screen and changed a volume.
    hge->System_SetStateBool(HGE_WINDOWED, false);
    s.SoundVol = 40;
    s.Save();
    CProfileIniReader ini(s.SettingsFile());
    EXPECT_EQ(ini.Int("Fullscreen"), 1);
    EXPECT_EQ(ini.Int("MusicVol"), 100);
    EXPECT_EQ(ini.Int("SoundVol"), 40);
    EXPECT_EQ(ini.Int("Precache"), 1); // never written, survives
    hge->Resource_RemovePack(pack.c_str());
}

TEST(SettingsTest, TheSettingsFileIsWrittenOnceAndAFailureIsLogged) {
    EngineScope engine;
    CSettings s;
    s.Load();
    // Every file put in place in the folder is one rename into it.
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, engine.user.Path().c_str(), IN_MOVED_TO), 0);
    ASSERT_TRUE(s.Save());
    int renames = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len && std::string(e->name) == "settings.ini") renames++;
            p += sizeof(inotify_event) + e->len;
        }
    close(watch);
    EXPECT_EQ(renames, 1) << "Fullscreen, MusicVol and SoundVol in one write";

    // A folder in the file's place: the write fails, says why, and the
    // folder stays.
    std::filesystem::remove(s.SettingsFile());
    std::filesystem::create_directories(s.SettingsFile() + "/x");
    EXPECT_FALSE(s.Save());
    EXPECT_NE(engine.Log().find(s.SettingsFile() + ": Is a directory"), std::string::npos) << engine.Log();
    EXPECT_TRUE(std::filesystem::is_directory(s.SettingsFile() + "/x"));
}

TEST(SettingsTest, HexToColor) {
    const std::pair<const char*, DWORD> cases[] = {
        {"ff8", 0xFF8u},          {"123456789", 0x23456789u}, {"", 0u},
        {"FF00ZZ00", 0xFF000000u}, {"0x1F104080", 0x1F104080u}, {"66000000", 0x66000000u},
        {"aBcDeF01", 0xABCDEF01u},
    };
    for (const auto& c : cases) EXPECT_EQ(CSettings::HexToColor(c.first), c.second) << c.first;
    EXPECT_EQ(CSettings::HexToColor(nullptr), 0u);
    // Only the first 255 characters count.
    EXPECT_EQ(CSettings::HexToColor((std::string(254, '0') + "F").c_str()), 0xFu);
    EXPECT_EQ(CSettings::HexToColor((std::string(255, '0') + "F").c_str()), 0u);
}

} // namespace
