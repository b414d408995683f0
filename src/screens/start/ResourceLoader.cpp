/*
 * Runs a queue of loading steps in one blocking call while keeping a progress display alive. The
 * Add methods queue work and raise the total beforehand, so the percentage has a fixed end; Run
 * then works through the queues and calls Step after each item, which updates the progress and now
 * and then draws a frame through the virtual Render.
 */
#include "screens/start/ResourceLoader.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "hgeresource.h"

#include <chrono>

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void CResourceLoader::Reset() {
    m_nStepsTotal = 0;
    m_nStepsDone = 0;
    m_bDone = false;
}

void CResourceLoader::AddGroup(int group) {
    m_Groups.push_back(group);
    // Counts with the same call that LoadGroup loops over, so the steps done add up to the total.
    m_nStepsTotal += CountGroupResources(group);
    m_bDone = false;
}

void CResourceLoader::AddIni(const char* shortName) {
    m_IniFiles.emplace_back(shortName ? shortName : "");
    m_nStepsTotal++;
}

void CResourceLoader::AddSound(const char* section) {
    m_Sounds.emplace_back(section ? section : "");
    m_nStepsTotal++;
}

int CResourceLoader::CountGroupResources(int group) const {
    return m_pResources ? m_pResources->GetResourceCount(group) : 0;
}

void CResourceLoader::LoadGroup(int group) {
    if (!m_pResources) return;
    int n = m_pResources->GetResourceCount(group);
    for (int i = 0; i < n; i++) {
        m_pResources->LoadResource(group, i);
        Step();
    }
}

void CResourceLoader::Run() {
    if (!m_Clock) m_Clock = SteadySeconds;
    // The screen shows the view already: the first frame waits its turn too.
    m_fLastFrame = m_Clock();
    m_nFramesDrawn = 0;
    for (int g : m_Groups) LoadGroup(g);
    for (const std::string& name : m_IniFiles) {
        g_Settings.Registry().Load(name.c_str());
        Step();
    }
    for (const std::string& section : m_Sounds) {
        if (g_pSoundManager) g_pSoundManager->Create(section.c_str());
        Step();
    }
    m_bDone = true;
    m_Groups.clear();
}

void CResourceLoader::Step() {
    m_nStepsDone++;
    // Whole percent, rounded down: 50 of 200 steps give 25, and 199 of 200 give 99. An empty total
    // counts as complete and avoids a division by zero.
    SetProgress(m_nStepsTotal > 0 ? m_nStepsDone * 100 / m_nStepsTotal : 100);
    if (!hge || !m_Clock || m_Clock() - m_fLastFrame < kFrameInterval) return;
    if (hge->Gfx_BeginScene(0)) {
        Render();
        hge->Gfx_EndScene();
        m_nFramesDrawn++;
    }
    // Read again after drawing, so the time the frame itself took does not count towards the next
    // interval. A scene that could not begin also waits a full interval before the next try.
    m_fLastFrame = m_Clock();
}
