// The settings file is a Windows profile file: reads must follow its rules
// and a write must leave the rest of the player's file as it was.
#include "ProfileIni.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProfileIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.Path().empty());
        dir = folder.Path();
        ini.SetPath((dir / "settings.ini").string());
    }
    void Write(const std::string& text) { std::ofstream(ini.Path(), std::ios::binary) << text; }
    std::string Read() const { return ReadFileText(ini.Path()); }

    TempFolder folder;
    fs::path dir;
    CProfileIni ini;
};

} // namespace

TEST_F(ProfileIniTest, ReadsFollowProfileRules)
{
    Write("; player settings\n"
          "top=1\n"
          "[Settings]\n"
          "MusicVol = 42abc\n"
          "soundvol=  -7  \n"
          "Word=x\n"
          "Empty=\n"
          "Big=99999999999\n"
          "Name =  Rose Garden  \n"
          ";Fullscreen=1\n"
          "Ratio=0.25\n"
          "[ settings2 ]\n"
          "MusicVol=5\n"
          "[Settings]\n"
          "Late=3\n"
          "[Other]\n"
          "Key=8\r\n");

    struct Case {
        const char* section;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"Settings", "MusicVol", 42},     // leading integer
        {"SETTINGS", "musicvol", 42},     // names ignore case
        {"Settings", "SoundVol", -7},     // sign and spaces
        {"Settings", "Word", 0},          // present but not a number
        {"Settings", "Empty", 55},        // empty value: the default
        {"Settings", "Big", 2147483647},  // clamped, not wrapped
        {"Settings", "Fullscreen", 55},   // a comment is not an entry
        {"Settings", "top", 55},          // lines before any section belong to none
        {"Settings", "Late", 3},          // a section may appear twice
        {"Settings2", "MusicVol", 5},     // header names are trimmed
        {"Other", "Key", 8},              // CRLF line
        {"Missing", "MusicVol", 55},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetInt(c.section, c.key, 55), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(ini.GetString("settings", "NAME", "def"), "Rose Garden");
    EXPECT_EQ(ini.GetString("Settings", "Nope", "def"), "def");
    EXPECT_FLOAT_EQ(ini.GetFloat("Settings", "Ratio", 9.0f), 0.25f);
    EXPECT_FLOAT_EQ(ini.GetFloat("Settings", "Word", 9.0f), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("Settings", "Nope", 9.0f), 9.0f);
}

TEST_F(ProfileIniTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(ini.GetInt("Settings", "MusicVol", 100), 100);
    EXPECT_EQ(ini.GetString("Settings", "Name", "x"), "x");
    CProfileIni unset;
    EXPECT_EQ(unset.GetInt("Settings", "MusicVol", 7), 7);
    EXPECT_FALSE(unset.SetInt("Settings", "MusicVol", 7));
}

TEST_F(ProfileIniTest, SetCreatesFileSectionAndKey)
{
    ASSERT_TRUE(ini.SetInt("Settings", "Fullscreen", 1));
    ASSERT_TRUE(ini.SetInt("Settings", "MusicVol", 80));
    ASSERT_TRUE(ini.SetInt("Audio", "Rate", -3));
    EXPECT_EQ(Read(), "[Settings]\nFullscreen=1\nMusicVol=80\n\n[Audio]\nRate=-3\n");
    EXPECT_EQ(ini.GetInt("settings", "musicvol", 0), 80);
    EXPECT_EQ(ini.GetInt("Audio", "Rate", 0), -3);

    ASSERT_TRUE(ini.SetFloat("Audio", "Gain", 0.1f));
    EXPECT_FLOAT_EQ(ini.GetFloat("Audio", "Gain", 0), 0.1f);
    ASSERT_TRUE(ini.SetString("Audio", "Name", "Rose"));
    EXPECT_EQ(ini.GetString("Audio", "Name", ""), "Rose");
}

TEST_F(ProfileIniTest, SetKeepsEveryOtherLine)
{
    Write("; written by hand\n"
          "[Settings]\n"
          "MusicVol=100 ; loud\n"
          "\n"
          "; sound next\n"
          "SoundVol=100\n"
          "\n"
          "[Other]\n"
          "A=1\n");
    ASSERT_TRUE(ini.SetInt("settings", "soundvol", 30));  // existing key, original spelling kept
    ASSERT_TRUE(ini.SetInt("Settings", "Precache", 0));   // new key at the end of its section
    ASSERT_TRUE(ini.SetInt("other", "A", 2));
    EXPECT_EQ(Read(), "; written by hand\n"
                      "[Settings]\n"
                      "MusicVol=100 ; loud\n"
                      "\n"
                      "; sound next\n"
                      "SoundVol=30\n"
                      "Precache=0\n"
                      "\n"
                      "[Other]\n"
                      "A=2\n");

    Write("[S]\r\nA=1\r\n");
    ASSERT_TRUE(ini.SetInt("S", "B", 2));
    EXPECT_EQ(Read(), "[S]\r\nA=1\r\nB=2\r\n");

    // No temporary file is left behind.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(ProfileIniTest, SetFailsCleanlyWhenTheFolderIsMissing)
{
    ini.SetPath((dir / "no_such_folder" / "settings.ini").string());
    EXPECT_FALSE(ini.SetInt("Settings", "MusicVol", 1));
    EXPECT_EQ(ini.GetInt("Settings", "MusicVol", 4), 4);
}

TEST_F(ProfileIniTest, SetRefusesTextThatWouldBreakTheFile)
{
    ASSERT_TRUE(ini.SetString("Player", "Name", "Rose"));
    EXPECT_FALSE(ini.SetString("Player", "Name", "Rose\n[Settings]\nMusicVol=0"));
    EXPECT_FALSE(ini.SetString("Player", "A=B", "1"));
    EXPECT_FALSE(ini.SetString("Pla]yer", "Name", "1"));
    EXPECT_EQ(ini.GetString("Player", "Name", ""), "Rose");
    EXPECT_EQ(Read(), "[Player]\nName=Rose\n");
}

TEST_F(ProfileIniTest, AByteOrderMarkOrNulBytesAtTheStartStillReadAndAreKept)
{
    // As an editor or a crash can leave it: a byte order mark, or NUL bytes,
    // before the section. The values read, and a write changes its key in
    // that section instead of adding a second one.
    const std::string starts[] = {"\xEF\xBB\xBF", std::string(4, '\0'), std::string("\xEF\xBB\xBF") + '\0'};
    for (const std::string& start : starts) {
        SCOPED_TRACE(testing::PrintToString(start));
        const std::string rest = "[Settings]\nFullscreen=0\nMusicVol=30\nSoundVol=40\n";
        Write(start + rest);
        EXPECT_EQ(ini.GetInt("Settings", "Fullscreen", 1), 0);
        EXPECT_EQ(ini.GetInt("Settings", "MusicVol", 100), 30);
        ASSERT_TRUE(ini.SetInt("Settings", "SoundVol", 45));
        const std::string after = Read();
        EXPECT_EQ(after, start + "[Settings]\nFullscreen=0\nMusicVol=30\nSoundVol=45\n");
    }
}
