/*
 * Connects the screens, the switcher and the player's data. Init reads the tuning, the profile
 * list and the data files, loads the current player's game and opens the main menu. The flow
 * functions then choose the next screen from the player's progress, set flags on the screens
 * involved and hand the change to the switcher. One save image and one DNA table serve whichever
 * player is current, so loading a player first clears what the previous one left there.
 */
#include "game/GameManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/Cursor.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "app/Screen.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/LevelStart.h"
#include "gui/Dialog.h"
#include "hgeresource.h"
#include "plants/DNAClusterProcessor.h"
#include "plants/DNATable.h"
#include "plants/PlantThumbnails.h"
#include "records/GameData.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"
#include "screens/designer/TreeDesignScreen.h"
#include "screens/encyclopedia/EncyclScreen.h"
#include "screens/intro/IntroScreen.h"
#include "screens/maps/FreeGardenMapScreen.h"
#include "screens/maps/MapLevelButton.h"
#include "screens/maps/StoryMapScreen.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/menu/MenuLockButton.h"
#include "screens/start/LoadingScreen.h"
#include "screens/start/LogoScreen.h"

// Stays zero until LoadTuningValues fills it in.
hgeVector g_vMapSignOffset(0, 0);

namespace {

// A function-local static is built on first use, so the maker can be set even during the static
// initialisation of another file.
std::function<CScreen*(CGame*)>& StartScreenMaker() {
    static std::function<CScreen*(CGame*)> maker;
    return maker;
}

const char* const kGameDataFile = "data/gamedata.dat";
const char* const kDefaultDNAFile = "data/dna.dat";

float Tune(const char* section, const char* key, float def) { return g_Settings.GetFloat(section, key, def); }

// The members are plain CScreen pointers, and these casts reach the setters of the concrete
// classes. A null pointer or a screen of another class gives null, which the callers test.
CMainMenuScreen* AsMainMenu(CScreen* s) { return dynamic_cast<CMainMenuScreen*>(s); }
CStoryMapScreen* AsStoryMap(CScreen* s) { return dynamic_cast<CStoryMapScreen*>(s); }
CIntroScreen* AsIntro(CScreen* s) { return dynamic_cast<CIntroScreen*>(s); }

// StartStory plays this name and PlayIntro compares against it to keep the music running, so both
// have to use the same text.
const char* const kGameIntro = "Intro.GameIntro";

} // namespace

void CGameManager::SetStartScreenMaker(std::function<CScreen*(CGame*)> maker) { StartScreenMaker() = std::move(maker); }

// The order matters: the global pointers, the images and the profile list exist before the first
// screen receives this. While the screens are being made, those further down are still null.
CGameManager::CGameManager() {
    m_pSwitcher = std::make_unique<CScreenSwitcher>();
    // The callback holds a bare this, which is sound because the manager owns the switcher and
    // deletes it in its destructor.
    m_pSwitcher->SetOnScreenEnter([this] { OnScreenEnter(); });
    m_pGameData = std::make_unique<CGameData>();
    m_pSave = std::make_unique<CSaveData>();
    m_pProfiles = std::make_unique<CProfileList>();
    m_pMusicManager = std::make_unique<CMusicManager>();
    g_pMusicManager = m_pMusicManager.get();
    g_pGame = this;
    m_pThumbnails = std::make_unique<CPlantThumbnails>(56, 56);

    // The screens, in this order: free-gardening map, main menu, level, story
    // map, encyclopedia, tree designer, loading, intro, logo. The main menu's
    // lock buttons are control type 16.
    if (g_pControlFactory) InstallMenuLockButtonCreator(*g_pControlFactory);
    // The tuning is passed by address, so values that LoadTuningValues fills in later are seen
    // through the same pointer.
    if (g_pControlFactory) InstallMapLevelButtonCreator(*g_pControlFactory, &m_Tuning);
    m_pFreeGardenMap = std::make_unique<CFreeGardenMapScreen>(this);
    m_pMainMenu = std::make_unique<CMainMenuScreen>(this);
    m_pGameplay = std::make_unique<CGameplayScreen>(this);
    m_pStoryMap = std::make_unique<CStoryMapScreen>(this);
    m_pEncyclopedia = std::make_unique<CEncyclScreen>(this);
    m_pTreeDesigner = std::make_unique<CTreeDesignScreen>(this);
    m_pLoading = std::make_unique<CLoadingScreen>(this);
    m_pIntro = std::make_unique<CIntroScreen>(this);
    m_pLogo = std::make_unique<CLogoScreen>(this);
    m_pStartScreen = m_pLogo.get();

    // An empty maker leaves the logo as the start screen. m_pMadeStartScreen owns the made screen;
    // m_pStartScreen only points at it.
    if (StartScreenMaker()) {
        m_pMadeStartScreen.reset(StartScreenMaker()(this));
        m_pStartScreen = m_pMadeStartScreen.get();
    }
}

CGameManager::~CGameManager() {
    // At exit only a screen that saves the player's game whenever it is left
    // (a level, a map, the tree designer) writes it, exactly as leaving it
    // through the game would, so no progress is lost; nothing else is written.
    CScreen* current = m_pSwitcher->GetCurrent();
    bool savesOnLeave = current && (current == m_pGameplay.get() || current == m_pStoryMap.get() ||
                                    current == m_pFreeGardenMap.get() || current == m_pTreeDesigner.get());
    // Save looks at this flag. It is false while LeaveAll leaves a level, a map or the tree
    // designer, so their save goes through; for another screen, such as the main menu, it is true
    // and Save writes nothing.
    m_bExiting = !savesOnLeave;
    m_pSwitcher->LeaveAll();
    // Set in both cases before the deletions, so a Save called from a destructor below returns
    // early.
    m_bExiting = true;
    m_pMadeStartScreen.reset();
    // The screens, in this order: intro, loading, story map, level, main
    // menu, encyclopedia, free-gardening map, tree designer, logo; then the
    // profile list, the save image, the game-data image, the switcher, the
    // thumbnail cache and the music manager.
    m_pIntro.reset();
    m_pLoading.reset();
    m_pStoryMap.reset();
    m_pGameplay.reset();
    m_pMainMenu.reset();
    m_pEncyclopedia.reset();
    m_pFreeGardenMap.reset();
    m_pTreeDesigner.reset();
    m_pLogo.reset();
    // The data goes only after the screens, which hold a pointer to this manager and can reach the
    // images through its accessors until they are deleted.
    m_pProfiles.reset();
    m_pSave.reset();
    m_pGameData.reset();
    m_pSwitcher.reset();
    m_pThumbnails.reset();
    m_pMusicManager.reset();
    g_pMusicManager = nullptr;
    // Another manager made in the meantime has put itself into g_pGame, and its pointer must
    // survive the end of this one.
    if (g_pGame == this) g_pGame = nullptr;
}

// ---- Frame hooks

void CGameManager::Start() {
    if (g_pCursor) g_pCursor->Hide();
    Go(m_pStartScreen, "the logo screen", 0.0f, g_Settings.fFaderTime);
}

bool CGameManager::Frame(float dt) {
    // The test comes before the updates, so a last screen that goes away during Update is noticed
    // on the next call, which then ends the loop.
    if (!m_pSwitcher->GetCurrent() && !m_pSwitcher->GetNext()) return true;
    m_pMusicManager->Update(dt);
    m_pSwitcher->Update(dt);
    return false;
}

void CGameManager::Render() {
    m_pSwitcher->Render();
    if (g_pCursor) g_pCursor->Render();
    // Drawn last so that a fade covers the cursor as well as the screen.
    m_pSwitcher->RenderFader();
}

void CGameManager::OnGfxRestore() {
    // Only the current screen is told, while the thumbnails are restored whichever screen is
    // showing, or none.
    if (CScreen* s = m_pSwitcher->GetCurrent()) s->OnGfxRestore();
    if (m_pThumbnails) m_pThumbnails->Restore();
}

void CGameManager::OnScreenEnter() {
    // Ends the period begun by RestartStory, during which GetFieldBackup returns null.
    m_bRestarting = false;
    m_pMusicManager->Muffle(1.0f, 0.0f);
}

// ---- Screen changes

void CGameManager::SwitchTo(CScreen* screen, float fadeOut, float fadeIn) {
    // Null has to stop here, because for the switcher it means leaving the game, as in Quit.
    if (!screen) {
        Log(0, "Game -- no such screen yet: the current screen stays");
        return;
    }
    m_pSwitcher->Switch(screen, fadeOut, fadeIn);
}

void CGameManager::Go(CScreen* screen, const char* name, float fadeOut, float fadeIn) {
    if (!screen) {
        Log(0, "Game -- %s is not part of the game yet: the current screen stays", name);
        return;
    }
    m_pSwitcher->Switch(screen, fadeOut, fadeIn);
}

void CGameManager::GoLoadingScreen() { Go(m_pLoading.get(), "the loading screen", 0.0f, g_Settings.fLoaderFadeTime); }

void CGameManager::GoMainMenu() { Go(m_pMainMenu.get(), "the main menu", -1.0f, -1.0f); }

void CGameManager::GoStoryMap() { Go(m_pStoryMap.get(), "the story map", -1.0f, -1.0f); }

void CGameManager::GoFreeGardenMap() {
    // The main menu frees resource group 3 too when it unloads.
    bool fromMenu = m_pSwitcher->GetCurrent() == m_pMainMenu.get();
    // fromMenu was read before this call, since the switch may change which screen is current.
    Go(m_pFreeGardenMap.get(), "the free-gardening map", -1.0f, -1.0f);
    if (CMainMenuScreen* menu = AsMainMenu(m_pMainMenu.get()); menu && fromMenu && m_pFreeGardenMap)
        menu->SetPurgeGroup3(true);
}

void CGameManager::GoGameplay() { Go(m_pGameplay.get(), "the level screen", -1.0f, -1.0f); }

void CGameManager::GoTreeDesigner() {
    // The main menu keeps its music playing when it fades out (only when the
    // switch happens: a flag left set would keep the music on a later way out).
    if (CMainMenuScreen* menu = AsMainMenu(m_pMainMenu.get()); menu && m_pTreeDesigner) menu->SetKeepMusic(true);
    Go(m_pTreeDesigner.get(), "the tree designer", -1.0f, -1.0f);
}

void CGameManager::GoEncyclopedia() {
    // The main menu keeps its music playing when it fades out.
    if (CMainMenuScreen* menu = AsMainMenu(m_pMainMenu.get()); menu && m_pEncyclopedia) menu->SetKeepMusic(true);
    Go(m_pEncyclopedia.get(), "the encyclopedia", -1.0f, -1.0f);
}

// Calls the switcher directly because Go refuses a null screen. With nothing pending, Frame
// returns true once the current screen has gone.
void CGameManager::Quit() { m_pSwitcher->Switch(nullptr, 0.0f, -1.0f); }

// The fade times are not parameters: the intro uses whatever m_fIntroFadeIn and m_fIntroFadeOut
// hold, so a caller sets them first, as PlayZoneIntro and StartStory do. Otherwise the times of
// the previous intro apply again.
void CGameManager::PlayIntro(const char* name, CScreen* next) {
    // A null name becomes an empty one, and a name too long for the buffer is cut to
    // kIntroNameSize - 1 characters.
    snprintf(m_szIntroName, sizeof(m_szIntroName), "%s", name ? name : "");
    m_pAfterIntro = next;
    // The story music of the game intro runs on into the story map.
    if (CIntroScreen* intro = AsIntro(m_pIntro.get()); intro && strcmp(m_szIntroName, kGameIntro) == 0)
        intro->SetKeepMusic(true);
    Go(m_pIntro.get(), "the intro screen", -1.0f, m_fIntroFadeIn);
}

void CGameManager::PlayZoneIntro(const char* kind, int zone, CScreen* next) {
    char name[kIntroNameSize];
    // Kind "ZoneIntro" and zone 3 give "ZoneIntro.3".
    snprintf(name, sizeof(name), "%s.%d", kind, zone);
    m_fIntroFadeIn = m_Tuning.introZoneFadeIn;
    m_fIntroFadeOut = m_Tuning.introZoneFadeOut;
    PlayIntro(name, next);
}

void CGameManager::OnIntroDone() {
    // An intro started without a following screen leads to the main menu.
    if (!m_pAfterIntro) {
        Go(m_pMainMenu.get(), "the main menu", m_fIntroFadeOut, -1.0f);
        return;
    }
    Go(m_pAfterIntro, "the screen after the intro", m_fIntroFadeOut, -1.0f);
}

void CGameManager::StartStory(bool skipIntro) {
    CProfile* p = GetCurrentProfile();
    if (!p) return;
    // The main menu frees resource group 3 too when it unloads.
    if (CMainMenuScreen* menu = AsMainMenu(m_pMainMenu.get()); menu && m_pStoryMap) menu->SetPurgeGroup3(true);
    // The intro plays only if it has not been seen and the caller does not skip it. A skipped
    // intro counts as seen too, since the flag is set on both paths.
    if (!p->Progress().introSeen && !skipIntro) {
        m_fIntroFadeIn = m_Tuning.introGameFadeIn;
        m_fIntroFadeOut = m_Tuning.introGameFadeOut;
        PlayIntro(kGameIntro, m_pStoryMap.get());
    } else {
        Go(m_pStoryMap.get(), "the story map", -1.0f, -1.0f);
    }
    // Seen from now on: nothing is saved before the story map is left, so a
    // game ended during the intro shows it again at the next start.
    p->Progress().introSeen = 1;
}

void CGameManager::StartLevel() {
    int l = GetCurrentLevel();
    CStoryMapScreen* map = AsStoryMap(m_pStoryMap.get());
    // Level and played state both follow the game mode, so in free gardening it is the free level
    // and its own record that decide whether the zone intro comes first.
    if (IsFirstLevelOfZone(l) && !IsLevelPlayed(l)) {
        // The story map keeps its music playing into the zone intro.
        if (map) map->SetKeepMusic(true);
        PlayZoneIntro("ZoneIntro", ZoneOfLevel(l), m_pGameplay.get());
    } else {
        // The story map frees resource group 7 too when it unloads.
        if (map && m_pGameplay) map->SetPurge(true);
        Go(m_pGameplay.get(), "the level screen", -1.0f, -1.0f);
    }
}

bool CGameManager::IsEndOfStory(int level) const {
    // A player who has reached a level the game's data does not hold (data
    // of fewer levels than the player's game) has not finished the story,
    // whatever that data says: the player's numbers stay as they are.
    const CProfile* p = GetCurrentProfile();
    // With 50 levels in the data, level 51 ends the story for a player whose highestLevel is 50,
    // but not for one who has reached 55. Without a profile the answer is false.
    return level > GetLevelCount() && p && p->Progress().highestLevel <= GetLevelCount();
}

void CGameManager::OnLevelFinished() {
    CProfile* p = GetCurrentProfile();
    if (!p) return;
    // The level after the one just finished; it decides between the outro, a zone's closing intro
    // and the plain story map.
    int n = p->Progress().storyLevel + 1;
    if (IsEndOfStory(n)) {
        m_fIntroFadeIn = m_Tuning.introGameFadeIn;
        m_fIntroFadeOut = m_Tuning.introGameFadeOut;
        if (CIntroScreen* intro = AsIntro(m_pIntro.get())) intro->SetPurgeMapGroup(true);
        PlayIntro("Intro.GameOutro", m_pMainMenu.get());
    } else if (!IsLevelPlayed(n) && n > 1 && IsFirstLevelOfZone(n)) {
        if (CIntroScreen* intro = AsIntro(m_pIntro.get())) intro->SetKeepMusic(true);
        // n already belongs to the next zone, so the finished one is the zone of n - 1. If level
        // 11 opens zone 2, finishing level 10 plays "ZoneFinish.1", unless level 11 has been
        // played before.
        PlayZoneIntro("ZoneFinish", ZoneOfLevel(n - 1), m_pStoryMap.get());
    } else {
        Go(m_pStoryMap.get(), "the story map", -1.0f, -1.0f);
    }
}

void CGameManager::RestartStory() {
    if (m_nGameMode != MODE_STORY || !GetCurrentProfile()) return;
    // Must come before StartStory: it clears introSeen, and so the intro plays again.
    ResetProgress();
    // Until the next screen enters, GetFieldBackup returns null, so a screen asking for its field
    // in between does not reach the records that were just reset.
    m_bRestarting = true;
    StartStory(false);
}

// Without the first test, a missing menu and a missing previous screen would compare equal.
bool CGameManager::CameFromMainMenu() const { return m_pMainMenu && m_pSwitcher->GetPrevious() == m_pMainMenu.get(); }

// ---- Data

void CGameManager::Init() {
    // The order matters: LoadAllData resets the save image, so it has to run before
    // LoadProfileGame reads the player's file into it, and that step needs the profile list to
    // know the current player.
    LoadTuningValues();
    m_pProfiles->LoadList();
    LoadAllData();
    LoadProfileGame();
    GoMainMenu();
}

void CGameManager::LoadTuningValues() {
    CDialog::SetDimColor(g_Settings.GetColor("Common", "fader_color", "66000000"));

    CGameTuning& t = m_Tuning;
    t.creditsScrollDelay = Tune("Window.Credits", "scroll_delay", 1);
    t.creditsScrollHeight = Tune("Window.Credits", "scroll_height", 250);
    t.creditsScrollMaxDy = Tune("Window.Credits", "scroll_max_dy", 800);
    t.creditsScrollVy = Tune("Window.Credits", "scroll_vy", 100);
    t.creditsScrollStartY = Tune("Window.Credits", "scroll_start_y", 0);

    t.windPeriodMin = Tune("Scene.Wind", "PeriodMin", 4);
    t.windPeriodMax = Tune("Scene.Wind", "PeriodMax", 10);
    t.windPauseMin = Tune("Scene.Wind", "PauseMin", 0);
    t.windPauseMax = Tune("Scene.Wind", "PauseMax", 5);
    t.windAmpMin = Tune("Scene.Wind", "AmpMin", 15);
    t.windAmpMax = Tune("Scene.Wind", "WindAmpMax", 25);

    // The level's tunables, each read by its own module (LevelStart.h): the
    // same step starts the level bot's and the tests' levels.
    LoadLevelTuning();

    g_vMapSignOffset.x = Tune("Window.Map", "sign_to_char_x", -50);
    g_vMapSignOffset.y = Tune("Window.Map", "sign_to_char_y", 50);

    const char* fb = "Window.Map.FieldButton";
    t.glowAlpha = Tune(fb, "glow_alpha", 0.5f);
    t.glowDelay = Tune(fb, "glow_delay", 0.2f);
    t.glowScaleSpeed = Tune(fb, "glow_scale_speed", 0.8f);
    t.glowScaleStart = Tune(fb, "glow_scale_start", 0.6f);
    t.glowTimeLoop = Tune(fb, "glow_time_loop", 1.5f);
    t.glowTimeOnce = Tune(fb, "glow_time_once", 0.75f);
    t.scaleMax = Tune(fb, "scale_max", 1.4f);
    t.scaleSpeed = Tune(fb, "scale_speed", 10);
    t.moveTime = Tune(fb, "move_time", 0.5f);
    t.moveDelay = Tune(fb, "move_delay", 1.2f);
    t.growScaleSpeed = Tune(fb, "grow_scale_speed", 6);
    t.growDelay = Tune(fb, "grow_delay", 2.5f);

    // These are copied into m_fIntroFadeIn and m_fIntroFadeOut just before an intro starts, so a
    // changed value applies from the next intro on.
    t.introZoneFadeIn = Tune("Intro", "time_zone_fadein", 1);
    t.introZoneFadeOut = Tune("Intro", "time_zone_fadeout", 1);
    t.introGameFadeIn = Tune("Intro", "time_game_fadein", 1);
    t.introGameFadeOut = Tune("Intro", "time_game_fadeout", 1);

    t.textDisplayTime = Tune("Intro.Character", "text_display_time", 1);
    t.textPause = Tune("Intro.Character", "text_pause", 1);
    t.textShowTime = Tune("Intro.Character", "text_show_time", 1);
    t.textStartPause = Tune("Intro.Character", "text_start_pause", 1);
    t.textFinishPause = Tune("Intro.Character", "text_finish_pause", 1);
}

void CGameManager::LoadAllData() {
    // Comes before ClearSave, which builds the level records from this data. The result is not
    // checked here, and start-up goes on after a failure.
    LoadGameData();
    LoadDefaultDNA();
    ClearSave();
}

bool CGameManager::LoadGameData() {
    bool ok = m_pGameData->Load(kGameDataFile);
    if (!ok) Log(2, "Game -- %s is missing or of the wrong size: no levels", kGameDataFile);
    return ok;
}

void CGameManager::LoadDefaultDNA() {
    if (!g_pDNATable) return;
    // Emptied before the file is read, so a missing file leaves an empty library and not the
    // plants of the previous player.
    g_pDNATable->Clear();
    if (!hge) return;
    DWORD size = 0;
    void* data = hge->Resource_Load(kDefaultDNAFile, &size);
    if (!data) {
        Log(2, "Game -- %s is missing: the plant library is empty", kDefaultDNAFile);
        return;
    }
    // The division drops an incomplete record at the end: if a record took 100 bytes, a file of
    // 250 would give 2.
    int count = int(size / sizeof(CDNARecord));
    if (count > 0) g_pDNATable->Append(static_cast<const CDNARecord*>(data), count);
    // Reached with or without records, since a buffer from Resource_Load has to be released in
    // either case.
    hge->Resource_Free(data);
}

void CGameManager::ClearSave() {
    // A fresh image: nothing of the previous player (base-plant sets, the
    // designer's work plant, the reserved blocks) may reach the next save.
    m_pSave->Reset();
    // NewSeeds sets up the story levels and ResetFreeGarden the free ones, both in the image just
    // reset.
    NewSeeds();
    ResetFreeGarden();
}

void CGameManager::NewSeeds() {
    // In HGE a seed of 0 means the current time, so the number drawn next differs from run to run.
    hge->Random_Seed(0);
    // The crossing tables are built from this seed but not rebuilt here, so LoadProfileGame and
    // ResetProgress call ReseedCrossingTables afterwards.
    m_pSave->seed = hge->Random_Int(1, 100000);
    for (int l = 1; l <= kLevels; l++) InitLevelState(l);
    m_pSave->storyInventory.Clear();
}

void CGameManager::InitLevelState(int level) {
    // A level below 1 stands for the player's highest level: with highestLevel 7, a call with 0
    // opens level 7. Without a profile, 0 is passed on.
    if (level < 1) {
        CProfile* p = GetCurrentProfile();
        level = p ? p->Progress().highestLevel : 0;
    }
    OpenStoryLevel(*m_pSave, *m_pGameData, level);
}

void CGameManager::ResetFreeGarden() {
    // Copies whole records by value, so later play changes the save image and not the template.
    // The story's levels and inventory are left alone.
    for (int l = 1; l <= kLevels; l++) *m_pSave->FreeLevel(l) = *m_pGameData->Template(l);
    m_pSave->freeInventory.Clear();
}

void CGameManager::AdvanceLevel() {
    CProfile* p = GetCurrentProfile();
    if (!p) return;
    CPlayerProgress& pr = p->Progress();
    // With storyLevel and highestLevel both 7, n is 8 and is opened below. With storyLevel 3, n is
    // 4, which was reached long ago, and nothing changes.
    int n = pr.storyLevel + 1;
    if (n > GetLevelCount()) {
        // The next SaveProgress takes this flag, clears it and resets the story before it writes.
        if (IsEndOfStory(n)) pr.gameCompleted = 1;
        return;
    }
    if (n <= pr.highestLevel) return; // an old level was replayed
    p->SetHighestLevel(n);
    pr.newLevelShown = 0;
    pr.zoneRevealShown = 0;

    // Taken before UpdateFeatureLocks changes the locks in place. A lock that was set here and is
    // clear afterwards has opened with this level; one that was open already is not reported
    // again.
    bool wasFree = pr.freeGardeningLocked, wasDesigner = pr.treeDesignerLocked, wasEncycl = pr.encyclopediaLocked,
         wasBonus = pr.bonusesLocked;
    p->UpdateFeatureLocks();
    // The level screen hears of each lock that opened, in this order, and
    // queues the matching tutorial hints.
    CGameplayScreen* level = dynamic_cast<CGameplayScreen*>(m_pGameplay.get());
    if (wasFree && !pr.freeGardeningLocked) {
        Log(0, "Game -- free gardening unlocked");
        if (level) level->NotifyFreeGardenUnlocked();
    }
    if (wasDesigner && !pr.treeDesignerLocked) {
        Log(0, "Game -- tree designer unlocked");
        if (level) level->NotifyTreeDesignerUnlocked();
    }
    if (wasEncycl && !pr.encyclopediaLocked) {
        Log(0, "Game -- encyclopedia unlocked");
        if (level) level->NotifyEncyclopediaUnlocked();
    }
    if (wasBonus && !pr.bonusesLocked) {
        Log(0, "Game -- bonuses unlocked");
        if (level) level->NotifyBonusUnlocked();
    }

    // Only the new level's record is set up, so the fields of earlier levels stay as the player
    // left them.
    InitLevelState(n);
}

void CGameManager::LoadProfileGame() {
    CProfile* p = GetCurrentProfile();
    // A player already loaded is not read again, because the file could be older than the progress
    // in memory.
    if (p && !p->IsLoaded()) {
        ClearSave();
        int saveError = 0, plantsError = 0;
        m_pSave->Load(p->GetSavePath().c_str(), &saveError);
        // Follows Load, since it takes the player's numbers from the image.
        p->LoadProgress(m_pSave.get());
        p->SetLoaded(true);
        // If the player's own plant file cannot be loaded, the default library takes its place.
        // Without a table, LoadDefaultDNA returns at once.
        if (!g_pDNATable || !g_pDNATable->LoadPlayerFile(p->GetDNAPath().c_str(), &plantsError)) LoadDefaultDNA();
        // A file that is there but cannot be read (its rights, another
        // user's backup) is the player's all the same: never replaced.
        p->SetFilesKept(false);
        for (const auto& [path, err] :
             {std::pair(&p->GetSavePath(), saveError), std::pair(&p->GetDNAPath(), plantsError)}) {
            // ENOENT and ENOTDIR mean that there is no file, as for a new player, so there is
            // nothing to protect. Another error, such as EACCES, on either file marks the
            // profile's files as kept.
            if (err == 0 || err == ENOENT || err == ENOTDIR) continue;
            p->SetFilesKept(true);
            LogAndTell("Save -- cannot read %s (%s): it is kept as it is, and %s's game is not saved over it in this "
                       "run",
                       path->c_str(), strerror(err), p->GetName());
        }
        // The seed may have come from the file just read, and the tables have to match it.
        ReseedCrossingTables();
    }
    // Runs on every path, also without a profile or with one loaded earlier.
    Save(true);
}

bool CGameManager::Save(bool profilesOnly) {
    if (m_bExiting) {
        Log(0, "Game -- exit: no player data is written");
        // True, so that a caller does not take the skipped write for a failed one.
        return true;
    }
    return m_pProfiles->SavePlayerData(m_pSave.get(), g_pDNATable, profilesOnly);
}

bool CGameManager::SaveProgress() {
    CProfile* p = GetCurrentProfile();
    // A finished story is written as a new one. The flag is cleared first, so later saves do not
    // reset the progress again.
    if (p && p->Progress().gameCompleted) {
        p->Progress().gameCompleted = 0;
        ResetProgress();
    }
    return Save(false);
}

void CGameManager::ResetProgress() {
    CProfile* p = GetCurrentProfile();
    if (!p) return;
    CPlayerProgress& pr = p->Progress();
    pr.score = 0;
    p->SetLevel(0);
    p->SetHighestLevel(0);
    pr.zoneRevealShown = 0;
    pr.introSeen = 0;
    // Sets up the story levels afresh and empties the story inventory; the free garden is kept.
    // Nothing is written to disk here, so the caller has to save.
    NewSeeds();
    ReseedCrossingTables();
}

void CGameManager::ReseedCrossingTables() { CDNAClusterProcessor::BuildClusterMixTables(m_pSave->seed); }

bool CGameManager::DeleteProfile(int n) {
    if (!m_pProfiles->DeleteProfile(n)) return false;
    // Another player may be current now: a game not loaded yet is read in, and the profile list is
    // saved in any case.
    LoadProfileGame();
    return true;
}

void CGameManager::PurgeResourceGroup(int group) {
    // With Precache on, this does nothing and the group stays in memory.
    if (!IsPrecache() && g_pResources) g_pResources->Purge(group);
}

bool CGameManager::IsPrecache() const { return g_Settings.Precache; }

// ---- Accessors

CProfile* CGameManager::GetCurrentProfile() const {
    // A number of 0 or less means that no player is chosen, so callers have to expect null.
    if (m_pProfiles->GetCurrentNumber() <= 0) return nullptr;
    return m_pProfiles->GetCurrent();
}

int CGameManager::GetCurrentLevel() const {
    CProfile* p = GetCurrentProfile();
    // 0 is not a real level, as the level records are counted from 1.
    if (!p) return 0;
    return IsFreeGardening() ? p->Progress().freeLevel : p->Progress().storyLevel;
}

void CGameManager::SetCurrentLevel(int level) {
    CProfile* p = GetCurrentProfile();
    if (!p) return;
    // Story and free gardening each keep their own current level, so a change in one mode leaves
    // the other's place alone.
    if (IsFreeGardening())
        p->Progress().freeLevel = level;
    else
        p->SetLevel(level);
}

CFieldBackup* CGameManager::GetFieldBackup(int level, bool freeGardening) const {
    // Null during a restart, so callers must test the result. Otherwise the record belongs to the
    // save image, and changes made through the pointer are part of what Save hands on.
    if (m_bRestarting) return nullptr;
    return m_pSave->Level(level, freeGardening);
}

CFieldBackup* CGameManager::GetCurrentFieldBackup() const { return GetFieldBackup(GetCurrentLevel(), IsFreeGardening()); }

bool CGameManager::IsLevelPlayed(int level) const {
    // Asks the image directly and not GetFieldBackup, so a restart does not affect the answer. A
    // level without a record counts as not played.
    const CFieldBackup* r = m_pSave->Level(level, IsFreeGardening());
    return r && r->IsPlayed();
}

// This is the record ResetFreeGarden copies from, so writing through the pointer would change
// later resets.
CFieldBackup* CGameManager::GetLevelTemplate(int level) const { return m_pGameData->Template(level); }

CSceneRecord* CGameManager::GetSceneRecord(int zone, int variant) const { return m_pGameData->Scene(zone, variant); }

CMapLayout* CGameManager::GetMapLayout() const { return m_pGameData->Map(); }

// The count in the loaded data, which can be smaller than kLevels, the bound of the loops that set
// up the save image.
int CGameManager::GetLevelCount() const { return m_pGameData->LevelCount(); }

// The two modes have separate inventories: NewSeeds empties the story's and ResetFreeGarden the
// other.
CInventoryBackup* CGameManager::GetInventoryBackup(bool freeGardening) const { return m_pSave->Inventory(freeGardening); }

CBaseSet* CGameManager::GetBaseSet(int zone) const { return m_pSave->BaseSet(zone); }

// Part of the save image, so ClearSave wipes it when another player's game is loaded.
CDesignerBackup* CGameManager::GetDesignerBackup() const { return m_pSave->Designer(); }
