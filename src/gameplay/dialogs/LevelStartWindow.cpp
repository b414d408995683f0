/*
 * Builds the dialog that introduces a level, with a row of plant icons and one large plant view.
 * Setup fills the texts and gathers m_Line, the plant numbers behind the icons, whose last entry
 * belongs to the level now starting. OnEnter resets the picture for the opening, OnShown starts
 * the backing, texts and particles, and OnUpdate runs the fade and the spiral and follows the
 * mouse. m_nShown is the index in m_Line of the plant in the large view; when it changes,
 * SelectPlant swaps the plant. Setup comes before OnEnter, which reads the length of m_Line.
 */
#include "gameplay/dialogs/LevelStartWindow.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/LevelTimer.h"
#include "gui/ControlFactory.h"
#include "gui/GuiPicture.h"
#include "gui/GuiPlantView.h"
#include "gui/GuiPresetParticles.h"
#include "gui/GuiPulsePicture.h"
#include "gui/GuiText.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "hgestrings.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "plants/PlantThumbnails.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"
#include "scene/ParticlePreset.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Gives null when the resources or the table are absent; SetText turns a null into an empty text.
const char* CommonString(const char* key) {
    if (!g_pResources) return nullptr;
    hgeStringTable* t = g_pResources->GetStringTable("strCommon");
    return t ? t->GetString(key) : nullptr;
}

// A text of the string table with its one "%d" replaced by n; the text is
// never used as a format.
std::string WithNumber(const char* format, int n) {
    std::string out;
    if (!format) return out;
    // Only the first "%d" is replaced and a later one is copied as it stands, while "%%" becomes
    // one percent sign: "%d%% of %d" with 5 gives "5% of %d".
    bool used = false;
    for (const char* c = format; *c; c++) {
        if (c[0] == '%' && c[1] == 'd' && !used) {
            out += std::to_string(n);
            used = true;
            c++;
        } else if (c[0] == '%' && c[1] == '%') {
            out += '%';
            c++;
        } else {
            out += *c;
        }
    }
    return out;
}

float Key(const char* key, float def = 0) { return g_Settings.GetFloat(CLevelStartWindow::kSection, key, def); }

} // namespace

// ---- One icon of the row

CLevelStartPlantIcon::CLevelStartPlantIcon(int id, bool last) : CGuiControl(id) {
    // The last place in the row has its own set of three sprites; all the others share the plain
    // set.
    m_pEmpty = CControlFactory::FindSprite(last ? "sprGameplay.LevelStart.SmNoPlantLast" : "sprGameplay.LevelStart.SmNoPlant");
    m_pBack = CControlFactory::FindSprite(last ? "sprGameplay.LevelStart.SmPlantLastBack" : "sprGameplay.LevelStart.SmPlant");
    m_pHighlightSprite = CControlFactory::FindSprite(last ? "sprGameplay.LevelStart.PlantHighlightLast"
                                                          : "sprGameplay.LevelStart.PlantHighlight");
    bStatic = true;
    // The size comes from the plant backing, also while the icon shows the empty sprite, so the
    // area that takes the mouse doesn't change with the content.
    if (m_pBack) rect.Set(0, 0, m_pBack->GetWidth(), m_pBack->GetHeight());
}

void CLevelStartPlantIcon::OnReset() {
    m_fHighlight = 0;
    m_fPulseTime = 0;
}

void CLevelStartPlantIcon::Update(float dt) {
    if (pulsing) {
        // A period of zero or less would break the division and the fmod below, so it counts as
        // one second.
        const float period = pulsePeriod > 0 ? pulsePeriod : 1.0f;
        // Wrapping the time at the period keeps it small however long the window stays open, and
        // the sine goes on without a jump.
        m_fPulseTime = std::fmod(m_fPulseTime + dt, period);
        // Moves the sine from -1..1 to 0..1. The pulse starts halfway, reaches pulseHigh after a
        // quarter of the period and pulseLow after three quarters.
        const float s = (std::sin(2 * kPi * m_fPulseTime / period) + 1) / 2;
        m_fHighlight = (1 - s) * pulseLow + s * pulseHigh;
    } else {
        // The highlight moves by 5 a second, so it takes 0.2 s to come up fully under the mouse
        // and as long to go.
        m_fHighlight += (bOver ? 5.0f : -5.0f) * dt;
        if (m_fHighlight < 0) m_fHighlight = 0;
        if (m_fHighlight > 1) m_fHighlight = 1;
    }
}

void CLevelStartPlantIcon::Render() {
    const float x = rect.x1 + offsetX, y = rect.y1 + offsetY;
    if (m_pThumbnail && m_pBack) {
        m_pBack->SetColor(color);
        m_pBack->Render(x, y);
        m_pThumbnail->SetColor(color);
        // The thumbnail is set at the middle of the backing, with the offset rounded to a whole
        // pixel: a width of 75 gives 38.
        m_pThumbnail->Render(x + std::floor(m_pBack->GetWidth() / 2 + 0.5f), y + std::floor(m_pBack->GetHeight() / 2 + 0.5f));
    } else if (m_pEmpty) {
        m_pEmpty->SetColor(color);
        m_pEmpty->Render(x, y);
    }
    // A pulsing icon shows its highlight even without a thumbnail, so the level now starting stays
    // marked when its plant is not known.
    if ((pulsing || m_pThumbnail) && m_fHighlight != 0 && m_pHighlightSprite) {
        // The highlight follows the icon's own alpha: 255 at a highlight of 0.5 gives 128.
        const DWORD a = DWORD(float(GETA(color)) * m_fHighlight + 0.5f);
        m_pHighlightSprite->SetColor(SETA(0x00FFFFFF, a));
        m_pHighlightSprite->Render(x, y);
    }
}

// ---- The window

CLevelStartWindow::CLevelStartWindow() {
    SetSectionName(kSection);
    const char* sec = kSection;
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Large", Creator(CT_PICTURE));
    CControlCreator* pic = Creator(CT_PICTURE);
    CreateAndAddCtrl(ID_BIG_PLANT_BACK, sec, "Gameplay.LevelStart.BigPlantBackZone", pic);
    if (auto* s = static_cast<CGuiPicture*>(CreateAndAddCtrl(ID_SPIRAL, sec, "Gameplay.LevelStart.Spiral", pic))) {
        s->SetUseHotSpot(true);
        s->SetTint(g_Settings.GetColor(sec, "spiral_color", "4CFFFFFF"));
    }
    if (pic) {
        AddCtrl(sec, "Window.StartLevel.CharSpr", pic->Create(ID_CHAR_SPR, "Window.StartLevel.CharSpr"));
        if (auto* p = GetCtrl<CGuiPicture>(ID_CHAR_SPR)) p->SetUseHotSpot(true);
    }
    for (int i = 0; i < 3; i++) {
        const std::string name = "Gameplay.LevelStart.Text" + std::to_string(i + 1);
        if (auto* t = static_cast<CGuiPicture*>(CreateAndAddCtrl(ID_TEXT_BASE + i, sec, name.c_str(), pic))) {
            t->SetUseHotSpot(true);
            // The three text pictures stay hidden until SelectPlant finds no plant to show or
            // their tweens are started.
            t->bVisible = false;
            auto* tw = new CLevelStartTextTween(ID_TWEEN_BASE + i, t);
            tw->fFromY = 45;
            tw->colFrom = hgeColorRGB(1, 1, 1, 0);
            tw->colTo = hgeColorRGB(1, 1, 1, 1);
            tw->fDuration = 0.3f;
            // The texts follow one another by 0.1 s: they start at 0, 0.1 and 0.2 s, and the last
            // one is done after 0.5 s.
            tw->fDelay = 0.1f * float(i);
            GetGui()->AddCtrl(tw);
            m_pTweens[i] = tw;
        }
    }
    if (CControlCreator* text = Creator(CT_TEXT)) {
        struct T {
            int id;
            const char* name;
            int align;
        };
        const T texts[] = {{ID_ZONE_NAME, "Window.StartLevel.ZoneName", CGuiText::ALIGN_CENTER},
                           {ID_CHAR_NAME, "Window.StartLevel.CharName", CGuiText::ALIGN_CENTER},
                           {ID_LEVEL_NUMBER, "Window.StartLevel.LevelNumber", CGuiText::ALIGN_RIGHT},
                           {ID_TIME, "Window.StartLevel.Time", CGuiText::ALIGN_RIGHT},
                           {ID_TIME_VAL, "Window.StartLevel.TimeVal", CGuiText::ALIGN_RIGHT}};
        for (const T& t : texts) {
            AddCtrl(sec, t.name, text->Create(t.id, t.name));
            if (auto* c = GetCtrl<CGuiText>(t.id)) c->SetAlign((c->GetAlign() & ~0x03) | t.align);
        }
    }
    // The large plant.
    auto* view = new CGuiPlantView(ID_BIG_PLANT, CControlFactory::FindSprite("sprGrassMod"), nullptr, nullptr);
    view->rect.Set(0, 0, Key("big_plant_rect_w"), Key("big_plant_rect_h"));
    // SelectPlant shows the view once it has a plant's record.
    view->bVisible = false;
    AddCtrlAt(view, Key("big_plant_rect_x"), Key("big_plant_rect_y"));

    // The row of small icons and the arrows between them.
    m_HoverSound.Load("Sound.LevelStartPlantOver");
    const float x0 = Key("sm_plant_x0"), y0 = Key("sm_plant_y0"), dx = Key("sm_plant_dx", 100);
    for (int i = 0; i < kIcons; i++) {
        const bool last = i == kIcons - 1;
        auto* icon = new CLevelStartPlantIcon(ID_ICON_BASE + i, last);
        icon->offsetX = Key("sm_plant_rect_dx");
        icon->offsetY = Key("sm_plant_rect_dy");
        icon->SetOverSound(&m_HoverSound);
        // The icons stand dx apart, and the last one gets an extra offset of its own. With a dx of
        // 100 the third icon is at x0 + 200.
        AddCtrlAt(icon, x0 + float(i) * dx + (last ? Key("sm_plant_last_dx") : 0), y0 + (last ? Key("sm_plant_last_dy") : 0));
    }
    // Arrow k stands between icons k and k + 1, so there is one arrow fewer than icons. Setup
    // relies on this numbering.
    if (CControlCreator* pulse = Creator(CT_PULSE_PICTURE))
        for (int k = 0; k < kIcons - 1; k++)
            AddCtrlAt(pulse->Create(ID_ARROW_BASE + k, "Gameplay.LevelStart.Arrow"),
                      x0 + float(k) * dx + Key("sm_plant_arrow_x"), y0 + Key("sm_plant_arrow_y"));

    CParticlePreset preset;
    LoadParticlePreset(&preset, "Window.StartLevel.Particles");
    AddCtrl(sec, "Window.StartLevel.Particles", new CGuiPresetParticles(ID_PARTICLES, &preset));

    m_pPreviewBack = CControlFactory::FindSprite("sprGameplay.LevelStart.PreviewPlantBack");
    m_pPreviewBackLast = CControlFactory::FindSprite("sprGameplay.LevelStart.PreviewPlantBackLast");
    // The setting is in degrees a second and is kept in radians: 10 becomes about 0.175.
    m_fSpiralSpeed = Key("spiral_ang_speed", 10) * kPi / 180;

    SetText(ID_TIME, GetText("Time"));
    BindKey(HGEK_ENTER, &CLevelStartWindow::Close);
    SetPosFromIni(kSection);
    // This waits until SetPosFromIni has placed the window, as the rectangles are not final before
    // that.
    for (CLevelStartTextTween* tw : m_pTweens)
        if (tw) tw->SyncRect();
}

CGuiPlantView* CLevelStartWindow::GetBigPlant() const { return GetCtrl<CGuiPlantView>(ID_BIG_PLANT); }

void CLevelStartWindow::SetText(int id, const char* text) {
    if (auto* t = GetCtrl<CGuiText>(id)) t->SetText("%s", text ? text : "");
}

void CLevelStartWindow::Setup(CGame* game, const CField* field, CPlantThumbnails* thumbnails) {
    m_nClosed = 0;
    m_nLevel = game ? game->GetCurrentLevel() : 1;
    const int zone = CGame::ZoneOfLevel(m_nLevel);
    char key[40];
    snprintf(key, sizeof(key), "ZoneName.%d", zone);
    SetText(ID_ZONE_NAME, CommonString(key));
    snprintf(key, sizeof(key), "CharName.%d", zone);
    SetText(ID_CHAR_NAME, CommonString(key));
    snprintf(key, sizeof(key), "sprCharacterSmall.%d", zone);
    if (auto* p = GetCtrl<CGuiPicture>(ID_CHAR_SPR)) p->SetSprite(CControlFactory::FindSprite(key));
    CField* f = const_cast<CField*>(field);
    const float limit = f ? f->Clock().Limit() : 0;
    // The limit is in hours and is cut down to whole days, so 60 hours show as 2.
    m_nDays = int(limit / 24);
    SetText(ID_LEVEL_NUMBER, WithNumber(GetText("LevelNumber"), m_nLevel).c_str());
    SetText(ID_TIME_VAL, WithNumber(GetText("TimeVal"), m_nDays).c_str());
    if (auto* back = GetCtrl<CGuiPicture>(ID_BIG_PLANT_BACK)) back->bVisible = true;

    // The line of the zone's targets from its first level to the one now
    // starting; levels that kept no target are left out.
    const int first = 10 * zone - 9;
    const CProfile* p = game ? game->GetCurrentProfile() : nullptr;
    // n is the place in the zone of the last level to show. A highest level of 14 in zone 2 gives
    // 3, so levels 11 to 14 are looked at. The clamp covers a highest level outside this zone.
    int n = (p ? p->Progress().highestLevel : m_nLevel) - first;
    n = std::max(0, std::min(n, kIcons - 1));
    if (thumbnails) {
        thumbnails->SetOwner(zone);
        thumbnails->SetMargins(0, Key("sm_plant_vpad"));
    }
    m_Line.clear();
    std::vector<hgeSprite*> pictures;
    for (int i = 0; i <= n; i++) {
        int plant = -1;
        if (i == n) {
            CDNAProcessor* proc = f ? f->ActiveProcessor() : nullptr;
            // The last place takes its target from the running field, not from a backup. The plant
            // number is the first 32-bit integer of the processor's parameters.
            if (proc && proc->GetParams()) plant = *static_cast<const int32_t*>(proc->GetParams());
        } else if (const CFieldBackup* b = game ? game->GetFieldBackup(first + i, false) : nullptr) {
            plant = b->targetPlant;
        }
        // A number without a record in the table is treated as no target.
        if (plant >= 0 && g_pDNATable && !g_pDNATable->Get(plant)) plant = -1;
        if (plant >= 0) {
            // i counts levels, not icons, so the tenth level of the zone gets the last backing
            // even when earlier levels were left out.
            hgeSprite* back = i == 9 ? m_pPreviewBackLast : m_pPreviewBack;
            hgeSprite* picture = nullptr;
            if (thumbnails && back) {
                const int w = int(back->GetWidth()), h = int(back->GetHeight());
                thumbnails->Add(plant, back, w, h);
                picture = thumbnails->Find(plant, w, h);
            }
            // pictures and m_Line grow together, so one index serves both. A null picture is kept
            // as well, and its icon then shows as empty.
            pictures.push_back(picture);
            m_Line.push_back(plant);
        } else if (i == n) {
            // The level now starting keeps its place without a plant, so m_Line always ends with
            // it and count is at least 1.
            pictures.push_back(nullptr);
            m_Line.push_back(-1);
        }
    }
    const int count = int(m_Line.size());
    for (int i = 0; i < kIcons; i++) {
        CLevelStartPlantIcon* icon = GetIcon(i);
        if (!icon) continue;
        icon->SetThumbnail(i < count ? pictures[size_t(i)] : nullptr);
        // OnUpdate skips disabled icons, so places without a picture don't react to the mouse.
        icon->bEnabled = icon->GetThumbnail() != nullptr;
        icon->pulsing = i == count - 1;
        if (i >= 1)
            if (auto* arrow = GetCtrl<CGuiPulsePicture>(ID_ARROW_BASE + i - 1)) {
                // An arrow shows only when the icon to its right is in use, and only the one
                // leading to the last icon moves. With a count of 4, arrows 0 to 2 are visible and
                // arrow 2 pulses.
                arrow->bVisible = i < count;
                arrow->SetAmplitude(i == count - 1 ? 2.0f : 0.0f, 0);
            }
    }
    m_nShown = count - 1;
    SelectPlant(GetShownPlant(), true);
}

void CLevelStartWindow::SelectPlant(int plant, bool restart) {
    CGuiPlantView* view = GetBigPlant();
    // A plant of -1, an absent table or an unknown number all give a null record, which hides the
    // large view and brings up the three texts in its place.
    const CDNARecord* r = plant >= 0 && g_pDNATable ? g_pDNATable->Get(plant) : nullptr;
    if (view) {
        view->SetPlant(r, false);
        // The growth starts over only for a real plant and only when the caller asks for it.
        if (r && restart) view->ResetGrowth();
        view->bVisible = r != nullptr;
    }
    for (int i = 0; i < 3; i++) {
        auto* t = GetCtrl<CGuiPicture>(ID_TEXT_BASE + i);
        if (!t) continue;
        t->bVisible = r == nullptr;
        if (!r && m_pTweens[i]) m_pTweens[i]->Start();
    }
}

void CLevelStartWindow::OnEnter() {
    Show(true, true);
    // The backing is hidden and its fade rewound here; OnShown makes it visible again and OnUpdate
    // brings it in.
    m_fFade = 0;
    if (auto* back = GetCtrl<CGuiPicture>(ID_BIG_PLANT_BACK)) back->bVisible = false;
    m_nShown = int(m_Line.size()) - 1;
    for (int i = 0; i < 3; i++)
        if (auto* t = GetCtrl<CGuiPicture>(ID_TEXT_BASE + i)) t->bVisible = false;
    m_fSpiralAngle = 0;
    if (auto* s = GetCtrl<CGuiPicture>(ID_SPIRAL)) s->SetAngle(0);
}

void CLevelStartWindow::OnShown() {
    if (auto* back = GetCtrl<CGuiPicture>(ID_BIG_PLANT_BACK)) {
        back->bVisible = true;
        // It starts fully transparent, so it doesn't flash up before the first step of the fade.
        back->SetColor(0x00FFFFFF);
    }
    // The texts slide in only while no plant is in the large view.
    const CGuiPlantView* view = GetBigPlant();
    if (!view || !view->bVisible)
        for (CLevelStartTextTween* tw : m_pTweens)
            if (tw) tw->Start();
    if (auto* p = GetCtrl<CGuiPresetParticles>(ID_PARTICLES)) p->Fire();
}

void CLevelStartWindow::Close() {
    // m_bActive is cleared at once, so a second Enter while the window is closing neither closes
    // nor reports again.
    if (!m_bActive) return;
    m_bActive = false;
    Show(false, true);
    if (auto* back = GetCtrl<CGuiPicture>(ID_BIG_PLANT_BACK)) back->bVisible = false;
    if (auto* p = GetCtrl<CGuiPresetParticles>(ID_PARTICLES)) p->Stop();
    m_nClosed++;
    Report(kResultClosed);
}

void CLevelStartWindow::OnUpdate(float dt) {
    if (m_bVisible && m_bSettled && m_fFade < 1) {
        // The backing takes 0.2 s to fade in, and only after the window has settled; the clamp at
        // 1 keeps its alpha within 255.
        m_fFade = std::min(m_fFade + 5 * dt, 1.0f);
        if (auto* back = GetCtrl<CGuiPicture>(ID_BIG_PLANT_BACK)) back->SetColor(SETA(0x00FFFFFF, DWORD(255 * m_fFade)));
    }
    m_fSpiralAngle += m_fSpiralSpeed * dt;
    if (auto* s = GetCtrl<CGuiPicture>(ID_SPIRAL)) s->SetAngle(m_fSpiralAngle);
    CGuiPlantView* view = GetBigPlant();
    if (view) view->SetGrowSpeed(1.7f);

    // The plant under the mouse, else the one of the level now starting.
    int candidate = int(m_Line.size()) - 1;
    // The mouse counts only while the window is active and at rest. If icons overlap, the one
    // further along the row wins.
    if (m_bActive && m_bSettled && hge) {
        float mx = 0, my = 0;
        hge->Input_GetMousePos(&mx, &my);
        for (int i = 0; i < int(m_Line.size()) && i < kIcons; i++)
            if (CLevelStartPlantIcon* icon = GetIcon(i); icon && icon->bEnabled && icon->rect.TestPoint(mx, my))
                candidate = i;
    }
    // SelectPlant restarts the growth, so it is called only on a change; calling it every frame
    // would keep the plant at its start. When the mouse leaves the icons, the starting level's
    // plant comes back.
    if (candidate != m_nShown) {
        m_nShown = candidate;
        SelectPlant(GetShownPlant(), true);
    }
}
