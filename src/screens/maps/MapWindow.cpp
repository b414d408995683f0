/*
 * Shows the map and reports the player's choices to its owner. The constructor builds the controls
 * for the story or free mode; SetCurrentLevel stores the progress, and Refresh derives from it
 * what is visible and where it stands. Markers for finished or last levels, the fly-in and the
 * zone celebration are added on top by separate calls, which should follow SetCurrentLevel because
 * Refresh resets the markers' sprites and glow. Button presses arrive through the event map and
 * leave as RESULT codes.
 */
#include "screens/maps/MapWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"
#include "gui/GuiPicture.h"
#include "records/GameData.h"
#include "screens/maps/MapClouds.h"
#include "screens/maps/MapFreeTitle.h"
#include "screens/maps/MapLevelButton.h"

namespace {

std::unique_ptr<CSound> LoadSound(const char* section) {
    auto s = std::make_unique<CSound>();
    s->Load(section);
    return s;
}
} // namespace

// The tuning is copied, but the layout is kept as a pointer and read at each Refresh and fly-in,
// so it must outlive the window.
CMapWindow::CMapWindow(int mode, const CMapLayout* layout, const CGameTuning* tuning)
    : m_nMode(mode), m_pLayout(layout) {
    if (tuning) m_Tuning = *tuning;
    SetSectionName(kSection);
    SetDimFactor(0);
    const char* sec = kSection;
    if (layout) {
        // The counts are held to the layout's array sizes, because levels and zones index those
        // arrays directly.
        m_nLevels = std::clamp(int(layout->levelCount), 0, int(CMapLayout::kLevels));
        m_nZones = std::clamp(int(layout->zoneCount), 0, int(CMapLayout::kZones));
    }
    m_pZoneFinished = LoadSound("Sound.MapZoneFinished");
    m_pLevelFinished = LoadSound("Sound.MapLevelFinished");
    m_pButtonOver = LoadSound("Sound.MapButtonOver");
    m_dwZoneColor = g_Settings.GetColor(sec, "ZoneColorize", "0x1F104080");
    m_pSprFinished = CControlFactory::FindSprite("sprMap.LevelFinished");
    m_pSprFinishedGlow = CControlFactory::FindSprite("sprMap.LevelFinishedGlow");
    m_pSprLast = CControlFactory::FindSprite("sprMap.LevelLast");
    m_pSprLastGlow = CControlFactory::FindSprite("sprMap.LevelLastGlow");
    m_pSprLastShadow = CControlFactory::FindSprite("sprMap.LevelLastShadow");
    for (hgeSprite* g : {m_pSprFinishedGlow, m_pSprLastGlow})
        if (g) g->SetColor(0x80FFFFFF);
    m_fSignDx = g_Settings.GetFloat(sec, "sign_to_char_x", -50);
    m_fSignDy = g_Settings.GetFloat(sec, "sign_to_char_y", 50);

    CControlCreator* pic = Creator(CT_PICTURE);
    // HGE's GUI draws controls in the order they were added, so the order of these blocks is the
    // layering: background, zones, level buttons, clouds, characters, signs, borders, title, then
    // the buttons.
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Map.Background", pic);
    char name[48], key[16];
    for (int z = 1; z <= m_nZones; z++) {
        snprintf(key, sizeof(key), "Zone%d", z);
        const char* zoneName = g_Settings.GetString(sec, key, "Map.Zone");
        if (pic && zoneName)
            if (hgeGUIObject* o = pic->Create(ID_ZONE_BASE + z, zoneName)) m_pGui->AddCtrl(o);
    }
    {
        CControlCreator* lb = Creator(CT_MAP_LEVEL_BUTTON);
        // Level buttons made under this scope report to m_Events. Their ids get no binding of
        // their own; OnUnhandledEvent turns them into level numbers.
        CCreatorListenerScope scope(lb, &m_Events);
        CSound* press = CControlFactory::FindSound("Sound.MapPlayPress");
        for (int l = 1; l <= m_nLevels && lb; l++) {
            hgeGUIObject* o = lb->Create(ID_LEVEL_BASE + l, "Window.Map.FieldButton");
            // A button that could not be made leaves a gap; GetLevelButton returns null for it and
            // its callers check for that.
            if (!o) continue;
            if (auto* b = dynamic_cast<CMapLevelButton*>(o)) {
                b->SetOverSound(m_pButtonOver.get());
                b->SetPressSound(press);
            }
            m_pGui->AddCtrl(o);
        }
    }
    // The clouds are placed in their band first; their layer then lies at the
    // window's origin, where the clouds that come later take their heights.
    auto* clouds = new CMapClouds(ID_CLOUDS);
    clouds->Place();
    AddCtrlAt(clouds, 0, 0);
    for (int z = 1; z <= m_nZones && pic; z++) {
        snprintf(name, sizeof(name), "Map.Character.%d", z);
        if (hgeGUIObject* o = pic->Create(ID_CHARACTER_BASE + z, name)) m_pGui->AddCtrl(o);
    }
    // A second loop rather than part of the one above, so that every sign lies over every
    // character.
    for (int z = 1; z <= m_nZones && pic; z++) {
        snprintf(name, sizeof(name), "Map.Sign.%d", z);
        if (hgeGUIObject* o = pic->Create(ID_SIGN_BASE + z, name)) m_pGui->AddCtrl(o);
    }
    CreateAndAddCtrl(ID_BORDER_TOP, sec, "Map.BorderTop", pic);
    CreateAndAddCtrl(ID_BORDER_LEFT, sec, "Map.BorderLeft", pic);
    CreateAndAddCtrl(ID_BORDER_RIGHT, sec, "Map.BorderRight", pic);
    CreateAndAddCtrl(ID_BORDER_BOTTOM, sec, "Map.BorderBottom", pic);
    CreateAndAddCtrl(ID_TITLE, sec, "Map.Title", pic);

    {
        CControlCreator* b = Creator(CT_BUTTON);
        CCreatorListenerScope scope(b, &m_Events);
        if (mode == MODE_STORY) {
            if (auto* play = dynamic_cast<CGuiControl*>(CreateAndAddCtrl(ID_PLAY, sec, "Map.Play", b)))
                play->SetPressSound(CControlFactory::FindSound("Sound.MapPlayPress"));
            CreateAndAddCtrl(ID_BACK, sec, "Map.Back", b);
            CreateAndAddCtrl(ID_NEW_GAME, sec, "Map.StartNewGame", b);
        } else if (mode == MODE_FREE) {
            // The larger button uses the same id as the story map's back button, so one binding
            // serves both modes.
            CreateAndAddCtrl(ID_BACK, sec, "Map.BackBig", b);
        }
    }
    if (mode == MODE_FREE) AddCtrl(sec, "Map.Title.Freedarden", new CMapFreeTitle(ID_FREE_TITLE));

    m_Events.Bind(ID_PLAY, GUI_EVENT_PRESS, &CMapWindow::OnPlay);
    m_Events.Bind(ID_BACK, GUI_EVENT_PRESS, &CMapWindow::OnBack);
    m_Events.Bind(ID_NEW_GAME, GUI_EVENT_PRESS, &CMapWindow::OnNewGame);
    BindKey(HGEK_ESCAPE, &CMapWindow::OnBack);
    SetPosFromIni(kSection);
}

CMapWindow::~CMapWindow() = default;

// Level numbers start at 1, so ID_LEVEL_BASE + 12 is level 12 if the map has that many; other ids
// give -1.
int CMapWindow::LevelOfId(int id) const {
    int l = id - ID_LEVEL_BASE;
    return (l >= 1 && l <= m_nLevels) ? l : -1;
}

CMapLevelButton* CMapWindow::GetLevelButton(int level) const {
    if (level < 1 || level > m_nLevels) return nullptr;
    return dynamic_cast<CMapLevelButton*>(m_pGui->GetCtrl(ID_LEVEL_BASE + level));
}

CGuiPicture* CMapWindow::Picture(int id) const { return dynamic_cast<CGuiPicture*>(m_pGui->GetCtrl(id)); }

void CMapWindow::SetCurrentLevel(int level, bool finished) {
    // The inner max keeps the upper bound from falling below the lower one when there are no
    // levels. A level of 0 becomes 1.
    m_nCurrent = std::clamp(level, 1, std::max(1, m_nLevels));
    m_bFinished = finished;
    Refresh();
}

// Counts the zone's ten levels opened so far and maps 1..10 to 0..1. Zone 2 starts at level 11: at
// level 11 the result is 0, at level 15 it is (5 - 1) / 9, about 0.44, and from level 20 on it is
// 1.
float CMapWindow::GetZoneProgress(int zone) const {
    int first = 10 * zone - 9;
    int n = m_nCurrent >= first ? m_nCurrent - first + 1 : 0;
    n = std::clamp(n, 0, 10);
    return n < 2 ? 0.0f : float(n - 1) / 9.0f;
}

// A zone counts as reached once its first level is done: zone 2 needs level 11 finished or the
// current level beyond it. Its character and sign depend on this, not on the zone's progress.
bool CMapWindow::IsZoneReached(int zone) const {
    int first = 10 * zone - 9;
    return m_nCurrent > first || (m_nCurrent == first && m_bFinished);
}

void CMapWindow::Refresh() {
    // Without a layout there are no places to put anything, so the controls stay as they were
    // created.
    if (!m_pLayout) return;
    for (int l = 1; l <= m_nLevels; l++) {
        CMapLevelButton* b = GetLevelButton(l);
        if (!b) continue;
        bool open = l <= m_nCurrent;
        b->bEnabled = open;
        b->bVisible = open;
        // Drops whatever MarkLevelFinished or MarkLast set earlier, so those marks have to be made
        // again after each refresh.
        b->SetSprites(m_pSprFinished, m_pSprFinishedGlow, nullptr);
        b->SetGlow(CMapLevelButton::GLOW_ONCE, m_Tuning.glowTimeOnce);
        // The layout gives each button's top-left corner.
        m_pGui->MoveCtrl(b->id, m_fX + m_pLayout->buttonX[l - 1], m_fY + m_pLayout->buttonY[l - 1]);
    }
    for (int z = 1; z <= m_nZones; z++) {
        float p = GetZoneProgress(z);
        bool r = IsZoneReached(z);
        const CMapZonePlaces& place = m_pLayout->zones[z - 1];
        if (CGuiPicture* zp = Picture(ID_ZONE_BASE + z)) {
            zp->bVisible = p > 0;
            zp->bEnabled = false;
            // Progress becomes opacity: 4/9 of 255 rounds to 113, so the zone picture grows more
            // solid with each level opened.
            zp->SetTint(SETA(0xFFFFFFFF, DWORD(std::lround(p * 255))));
            m_pGui->MoveCtrl(zp->id, m_fX + place.pictureX, m_fY + place.pictureY);
        }
        if (CGuiPicture* c = Picture(ID_CHARACTER_BASE + z)) {
            c->bVisible = r;
            m_pGui->MoveCtrl(c->id, m_fX + place.characterX, m_fY + place.characterY);
        }
        if (CGuiPicture* s = Picture(ID_SIGN_BASE + z)) {
            s->bVisible = r;
            // Signs have no place of their own in the layout; they follow their character by a
            // fixed offset from the settings.
            m_pGui->MoveCtrl(s->id, m_fX + place.characterX + m_fSignDx, m_fY + place.characterY + m_fSignDy);
        }
    }
}

void CMapWindow::MarkLevelFinished(int level) {
    if (CMapLevelButton* b = GetLevelButton(level)) {
        b->SetSprites(m_pSprFinished, m_pSprFinishedGlow, nullptr);
        b->SetGlow(CMapLevelButton::GLOW_LOOP, m_Tuning.glowTimeLoop);
    }
}

void CMapWindow::MarkLast() {
    if (CMapLevelButton* b = GetLevelButton(m_nCurrent)) {
        b->SetSprites(m_pSprLast, m_pSprLastGlow, m_pSprLastShadow);
        b->SetGlow(CMapLevelButton::GLOW_LOOP, m_Tuning.glowTimeLoop);
    }
}

// Sends the current marker from the previous level's place to its own while the previous marker
// grows in where the flight began. Level 1 has no predecessor, so nothing happens there.
void CMapWindow::StartFlyIn() {
    int l = m_nCurrent;
    if (l < 2 || !m_pLayout) return;
    CMapLevelButton* b = GetLevelButton(l);
    CMapLevelButton* prev = GetLevelButton(l - 1);
    if (!b || !prev) return;
    // The offset is the previous place minus the own one: from x 100 to x 160 it starts at -60 and
    // shrinks to 0.
    b->StartFlyIn(m_pLayout->buttonX[l - 2] - m_pLayout->buttonX[l - 1],
                  m_pLayout->buttonY[l - 2] - m_pLayout->buttonY[l - 1], m_pLevelFinished.get());
    prev->StartGrow();
}

// A zone out of range cancels a running celebration. Starting at -0.5 leaves half a second before
// the first ghost appears.
void CMapWindow::StartZoneCelebration(int zone) {
    m_pCelebrated = (zone >= 1 && zone <= m_nZones) ? Picture(ID_ZONE_BASE + zone) : nullptr;
    m_fCelebrationTimer = -0.5f;
}

void CMapWindow::RestartTitle() {
    if (auto* t = dynamic_cast<CMapFreeTitle*>(m_pGui->GetCtrl(ID_FREE_TITLE))) t->Restart();
}

void CMapWindow::OnEnter() {
    Show(true, false);
    Report(RESULT_SHOWN);
}

void CMapWindow::OnUpdate(float dt) {
    if (!m_pCelebrated) return;
    float before = m_fCelebrationTimer;
    m_fCelebrationTimer += dt;
    // Comparing the timer before and after the step plays the sound once, as it passes 0.5, about
    // one second after the start.
    if (before <= 0.5f && m_fCelebrationTimer > 0.5f && m_pZoneFinished) m_pZoneFinished->Play();
    if (m_fCelebrationTimer > 3.0f) m_pCelebrated = nullptr; // every ghost has faded
}

// Draws up to five fading, turning copies of the celebrated zone's picture over the map, each
// pushed from its place towards the point 400, 300.
void CMapWindow::OnRenderFront() {
    if (!m_pCelebrated || !m_pCelebrated->HasSprite()) return;
    float px = 0, py = 0;
    m_pCelebrated->GetPosition(&px, &py);
    float ux = 400 - px, uy = 300 - py;
    float len = std::hypot(ux, uy);
    // A picture exactly at that point has no direction; skipping the division leaves the offset at
    // zero.
    if (len > 0) {
        ux /= len;
        uy /= len;
    }
    hgeSprite& spr = m_pCelebrated->GetSprite();
    // The ghosts recolour the picture's own sprite, so its colour is saved here and restored after
    // the loop.
    DWORD saved = spr.GetColor();
    float t0 = m_fCelebrationTimer;
    for (int k = 0; k < 5; k++) {
        // Each later ghost starts 0.1 s after the one before and lives 0.4 s less: the first runs
        // from 0 to 2.5, the fifth from 0.4 to 1.3. All are over before OnUpdate drops the picture
        // at 3.0.
        float t = (t0 - 0.1f * float(k)) / (2.5f - 0.4f * float(k));
        if (t <= 0 || t >= 1) continue;
        // e rises from 0 to 1 at half life and falls back; its cube, used for the colour, keeps
        // the ghost faint for longer at both ends.
        float e = 4 * t * (1 - t), e3 = e * e * e;
        // The first ghost stays in place, while the fifth moves up to 5 * 4 = 20 pixels.
        float off = 5.0f * float(k) * e;
        DWORD c = ARGB(DWORD(float(GETA(m_dwZoneColor)) * e3), DWORD(float(GETR(m_dwZoneColor)) * e3),
                       DWORD(float(GETG(m_dwZoneColor)) * e3), DWORD(float(GETB(m_dwZoneColor)) * e3));
        // Later ghosts are larger: at e = 1 the first is drawn at 1.045 and the fifth at 1.225.
        float scale = 1 + (1 + e / 2) * 0.03f * float(k + 1);
        spr.SetColor(c);
        // The angle comes from the common timer, not from t, so all the ghosts turn together.
        spr.RenderEx(px + off * ux, py + off * uy, t0 * 5.0265486f, scale);
    }
    spr.SetColor(saved);
}

void CMapWindow::OnPlay() {
    // Set before the report, since the owner reads the selected level when it handles the result.
    m_nSelected = m_nCurrent;
    m_bActive = false;
    Report(RESULT_PLAY);
}

void CMapWindow::OnBack() {
    m_bActive = false;
    Report(RESULT_BACK);
}

// Unlike play, back and a level choice, this leaves the window active.
void CMapWindow::OnNewGame() { Report(RESULT_NEW_GAME); }

void CMapWindow::OnUnhandledEvent(int id, int code) {
    // Level buttons are set to fire on release as well, so any code but a press is ignored to
    // avoid choosing a level twice.
    if (code != GUI_EVENT_PRESS) return;
    int l = LevelOfId(id);
    if (l < 0) return;
    m_nSelected = l;
    m_bActive = false;
    Report(RESULT_LEVEL);
}
