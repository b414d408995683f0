// The resource loader of the loading screen: it counts and performs the
// start-up loading steps (every resource of the chosen resource groups, the
// data ini files into the registry, the shared interface sounds) and after
// each step reports the progress, so a view (see ResourceLoaderView.h) can
// show it although the whole load runs inside one frame callback. A whole
// frame is drawn after a step once kFrameInterval has passed since the last
// one: a frame costs as much as many steps, and a window may wait for the
// display at each, so the load runs as many steps between frames as fit.
// Owned by the loading screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

class hgeResourceManager;

class CResourceLoader {
public:
    explicit CResourceLoader(hgeResourceManager* resources) : m_pResources(resources) {}
    virtual ~CResourceLoader() = default;
    CResourceLoader(const CResourceLoader&) = delete;
    CResourceLoader& operator=(const CResourceLoader&) = delete;

    // The frame drawn after every step; the plain loader draws nothing.
    virtual void Render() {}
    virtual void SetProgress(int percent) { (void)percent; }
    // Every resource of the group, in script order, each followed by a
    // step; one that fails to load is skipped without a message.
    virtual void LoadGroup(int group);

    void Reset();
    void AddGroup(int group);
    void AddIni(const char* shortName);
    void AddSound(const char* section);
    // The groups, then the ini files, then the sounds; then done.
    void Run();
    // One step done: the progress, then one whole frame when it is time.
    void Step();
    // Seconds of real time between the frames drawn during the load.
    static constexpr double kFrameInterval = 0.066;
    // The clock the frames are paced by, in seconds (a steady clock unless
    // a test sets another).
    void SetClock(std::function<double()> clock) { m_Clock = std::move(clock); }
    // Frames drawn during the last Run.
    int GetFramesDrawn() const { return m_nFramesDrawn; }
    int CountGroupResources(int group) const;

    bool IsDone() const { return m_bDone; }
    int GetStepsDone() const { return m_nStepsDone; }
    int GetStepsTotal() const { return m_nStepsTotal; }
    const std::vector<int>& GetGroups() const { return m_Groups; }
    const std::vector<std::string>& GetIniFiles() const { return m_IniFiles; }
    const std::vector<std::string>& GetSounds() const { return m_Sounds; }

protected:
    bool m_bDone = false;
    hgeResourceManager* m_pResources;
    std::vector<int> m_Groups;
    std::vector<std::string> m_IniFiles;
    std::vector<std::string> m_Sounds;
    int m_nStepsDone = 0;
    int m_nStepsTotal = 0;

private:
    std::function<double()> m_Clock;
    double m_fLastFrame = 0; // when the last frame was drawn (or the run began)
    int m_nFramesDrawn = 0;
};
