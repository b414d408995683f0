#include "screens/start/LoadingScreen.h"

#include "app/Game.h"
#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/IniRegistry.h"
#include "app/Settings.h"
#include "hgeresource.h"
#include "screens/start/ResourceLoaderView.h"

namespace {
// The interface sounds every screen shares (sections of sound.ini).
const char* const kSharedSounds[] = {kSoundButtonOver, kSoundButtonPress, kSoundLockOver, kSoundMapPlayPress,
                                     kSoundIntroOkPress};
} // namespace

CLoadingScreen::CLoadingScreen(CGame* game) : CScreen(game) {}

CLoadingScreen::~CLoadingScreen() = default;

void CLoadingScreen::Load() {
    if (!m_pView) m_pView = std::make_unique<CResourceLoaderView>(g_pResources);
}

void CLoadingScreen::Unload() {
    m_pView.reset(); // frees its own group (RES_GROUP_LOADER)
}

void CLoadingScreen::Enter() {
    m_fDelay = kMinTime;
    CScreen::Enter();
}

void CLoadingScreen::OnFadeInDone() {
    if (m_pView && !m_pView->IsDone()) LoadAll();
}

void CLoadingScreen::LoadAll() {
    if (!m_pView) return;
    CResourceLoaderView& v = *m_pView;
    v.Reset();
    // The groups of the main menu, the maps and the shared dialogs; with
    // Precache on, those of every other screen too.
    v.AddGroup(RES_GROUP_SHARED);
    v.AddGroup(RES_GROUP_MENU_SHARED);
    v.AddGroup(RES_GROUP_MAIN_MENU);
    if (g_Settings.Precache)
        for (int g = RES_GROUP_ENCYCLOPEDIA; g <= RES_GROUP_LAST_PRECACHED; g++) v.AddGroup(g);
    // "common" is loaded already: its step only counts.
    for (const CIniFile* f : g_Settings.Registry().Files()) v.AddIni(f->shortName.c_str());
    for (const char* s : kSharedSounds) v.AddSound(s);
    v.Run();
}

bool CLoadingScreen::Update(float dt) {
    if (!m_bRunning) return false;
    m_fDelay -= dt;
    if (m_fDelay <= 0 && m_pView && m_pView->IsDone()) {
        m_bRunning = false;
        m_bInitDone = true;
        m_pGame->Init();
    }
    return false;
}

void CLoadingScreen::Render() {
    if (m_pView)
        m_pView->Render();
    else
        hge->Gfx_Clear(0);
}
