// The resource loader of the loading screen: it counts and performs the
// start-up loading steps (every resource of the chosen resource groups, the
// data ini files into the registry, the shared interface sounds) and after
// each step reports the progress and draws one whole frame, so a view (see
// ResourceLoaderView.h) can show the progress although the whole load runs
// inside one frame callback. Owned by the loading screen.
#pragma once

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
    // One step done: the progress, then one whole frame.
    void Step();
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
};
