// Helpers of the scene tests: an ini fixture of particle presets loaded into
// the game's registry through the fake engine, and a node that records what
// its owner calls on it.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "HeadlessEngine.h"
#include "app/Settings.h"
#include "scene/SceneNode.h"

namespace scenetest {

// The presets the particle tests use, as a user of the particle system would
// write them in its own data file.
inline const char* kPresetIni =
    "[Scene.Test.Full]\n"
    "spr = sprSceneTestDot\n"
    "emission = 120\n"
    "fps = 25\n"
    "lifetime = 3.5\n"
    "w = 120\n"
    "h = 60\n"
    "life_min = 1.5\n"
    "life_max = 2.5\n"
    "speed_min = 10\n"
    "speed_max = 20\n"
    "size_min = 0.25\n"
    "size_max = 0.75\n"
    "drift_speed_min = 3\n"
    "drift_speed_max = 6\n"
    "drift_angle = 1.5\n"
    "color_start = 80FF4020\n"
    "color_end = 4000FF00\n"
    "alpha_var = 0.3\n"
    "[Scene.Test.Partial]\n"
    "emission = 7\n"
    "w = 10\n"
    // A section name of exactly 39 characters, and a longer sprite name whose
    // first 39 characters name the sprite.
    "[Scene.Test.ThirtyNineCharacters.abcdefg]\n"
    "emission = 39\n"
    "spr = sprSceneTestDot_________________________xyz\n";

// Loads kPresetIni as the registry's only file for the fixture's life.
class PresetIni {
public:
    PresetIni()
    {
        std::ofstream(m_dir.Path() + "/scenetest.ini", std::ios::binary) << kPresetIni;
        CFakeEngineScope fake; // the registry reads through the engine's resources
        g_Settings.Registry().SetFilesForTest({{"scenetest", m_dir.Path() + "/scenetest.ini"}});
        g_Settings.Registry().Load("");
    }
    ~PresetIni() { g_Settings.Registry().SetFilesForTest({}); }

private:
    TempFolder m_dir;
};

// Appends "name:Op" to a shared log for every operation, and counts deaths.
class CRecordingNode : public CSceneNode {
public:
    CRecordingNode(std::vector<std::string>* log, const std::string& name, int* deaths = nullptr)
        : m_log(log), m_name(name), m_deaths(deaths)
    {
    }
    ~CRecordingNode() override
    {
        if (m_deaths) ++*m_deaths;
    }
    void Render() override { m_log->push_back(m_name + ":Render"); }
    void Update(float dt) override { m_log->push_back(m_name + ":Update" + std::to_string(int(dt * 1000))); }
    void Start() override { m_log->push_back(m_name + ":Start"); }
    void Stop() override { m_log->push_back(m_name + ":Stop"); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    int* m_deaths;
};

} // namespace scenetest
