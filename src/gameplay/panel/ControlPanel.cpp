/*
 * Runs the player's side of a level: it builds the controls for story or free gardening and turns
 * mouse input into actions on the field. PollInput samples a frame: buttons, the control hit, the
 * tool in hand and the hole under the mouse. Update then spends that sample through UpdateField,
 * RefreshInfo and UpdateRipeMarkers and wipes it, so PollInput has to run first. Control presses
 * take another way, through m_Events to the On... handlers. Both ways share the tool cursor, which
 * knows the held tool, seed or pollen, and both report to the level screen with Notify.
 */
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/effects/MagicEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Cursor.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/SeedButton.h"
#include "gameplay/panel/SeedInfoPanel.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/panel/TimeControl.h"
#include "gameplay/panel/ToolButton.h"
#include "gameplay/panel/ToolCursor.h"
#include "gui/ControlFactory.h"
#include "gui/GuiButton.h"
#include "gui/GuiControl.h"
#include "gui/GuiPicture.h"
#include "hgefont.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"
#include "plants/Plant.h"

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;

// The panel tells its controls apart by id alone: the ranges of the seed
// slots, the ripe-seed markers and the tools must not overlap each other,
// the single controls or the tutorial's virtual ids (FindControl).
static_assert(CControlPanel::ID_SEEDS_BACK < CControlPanel::ID_SLOT_BASE &&
                  CControlPanel::ID_SLOT_BASE + CControlPanel::kSeedSlots <= CControlPanel::ID_MARKER_BASE + 1 &&
                  CControlPanel::ID_MARKER_BASE + CField::kHoles < CControlPanel::ID_TOOLS_BACK &&
                  CControlPanel::ID_TOOLS_BACK <= CControlPanel::ID_TOOL_BASE &&
                  CControlPanel::ID_TOOL_BASE + CToolButton::kKinds < CControlPanel::ID_INFO_METER &&
                  CControlPanel::ID_INFO_METER < CControlPanel::ID_SPEED_UP_BUTTON &&
                  CControlPanel::ID_SPEED_UP_BUTTON < CControlPanel::ID_CLOCK &&
                  CControlPanel::ID_CLOCK < CControlPanel::ID_TRANSFORM_ON,
              "two controls of the control panel share an id");

// Sets the engine's transform to the field's camera (or back to none) while drawing.
class CGuiTransform : public hgeGUIObject {
public:
    // Static and disabled, so it takes no mouse input; it sits in the gui's list just to have its
    // Render called at its place in the drawing order.
    CGuiTransform(int _id, const CField* field) : m_pField(field) {
        id = _id;
        bStatic = true;
        bEnabled = false;
    }
    void Render() override {
        if (!hge) return;
        if (m_pField) {
            const CViewTransform& c = m_pField->Camera();
            hge->Gfx_SetTransform(c.x, c.y, c.dx, c.dy, c.rotation, c.scale, c.scale);
        } else {
            // Called without arguments, the engine's function goes back to the plain screen
            // transform.
            hge->Gfx_SetTransform();
        }
    }

private:
    const CField* m_pField;
};
} // namespace

// Angles are given in degrees in the settings and kept in radians: 45 becomes about 0.785. The
// call at the end also loads the tool cursor's own shared flower settings, so one Read serves
// both.
void CToolSettings::Read() {
    const char* s = "Gameplay.Tools";
    cursorHitSize = g_Settings.GetFloat(s, "cursor_hit_size", 5.0f);
    waterIconAngle = g_Settings.GetFloat(s, "water_icon_angle", 0) * kDegToRad;
    killIconAngle = g_Settings.GetFloat(s, "kill_icon_angle", 0) * kDegToRad;
    killInsectIconAngle = g_Settings.GetFloat(s, "kill_insect_icon_angle", 0) * kDegToRad;
    flowerPsRadius = g_Settings.GetFloat(s, "flower_ps_radius", 0);
    waterPsRadius = g_Settings.GetFloat(s, "water_ps_radius", 0);
    waterPsDx = g_Settings.GetFloat(s, "water_ps_dx", 0);
    waterPsDy = g_Settings.GetFloat(s, "water_ps_dy", 0);
    CToolCursor::ReadFlowerSettings();
}

CControlPanel::CControlPanel(CField* field, bool freeGardening, const CToolSettings* settings, CDNATable* library)
    : m_pField(field), m_bFree(freeGardening), m_pLibrary(library),
      m_pCursor(std::make_unique<CToolCursor>(library)), m_pTime(std::make_unique<CTimeControl>(ID_SPEED_UP)),
      m_pMagicName(std::make_unique<CMagicNameEffect>()), m_pInfo(std::make_unique<CSeedInfoPanel>(library)) {
    // Without settings the defaults of CToolSettings stay in force. The particle values are copied
    // into the cursor here, so this must come before them.
    if (settings) m_Set = *settings;
    m_pCursor->Particles().flowerRadius = m_Set.flowerPsRadius;
    m_pCursor->Particles().waterRadius = m_Set.waterPsRadius;
    m_pCursor->Particles().waterDx = m_Set.waterPsDx;
    m_pCursor->Particles().waterDy = m_Set.waterPsDy;
    SetSectionName(kSection);
    const char* sec = kSection;
    m_SeedTake.Load("Sound.SeedTake");
    m_SeedToTrash.Load("Sound.SeedToTrash");
    m_ToolTake.Load("Sound.ToolTake");
    m_GiveWater.Load("Sound.TreeGiveWater");
    m_ToolKill.Load("Sound.ToolKill");

    // The markers, drawn in the field's space between the two transforms.
    m_pGui->AddCtrl(new CGuiTransform(ID_TRANSFORM_ON, field));
    hgeSprite* container = CControlFactory::FindSprite("sprGameplay.Effect.SeedContainer");
    float showTime = g_Settings.GetFloat("Gameplay.ControlPanel.RipedSeed", "show_time", 0.15f);
    // Holes count from 1, so the marker of hole 1 has id 18 and id 17 belongs to no marker. The
    // markers are pushed in hole order, which GetMarker relies on when it reads entry hole - 1.
    for (int n = 1; n <= CField::kHoles; n++) {
        auto* m = new CRipeSeedMarker(ID_MARKER_BASE + n, library);
        m->field = field;
        m->hole = n;
        m->pListener = &m_Events;
        m->pCursor = m_pCursor.get();
        m->container = container;
        m->showTime = showTime;
        m->SetPressSound(&m_SeedTake);
        m->SetRecord(nullptr, false);
        m_pGui->AddCtrl(m);
        m_Markers.push_back(m);
    }
    m_pGui->AddCtrl(new CGuiTransform(ID_TRANSFORM_OFF, nullptr));

    CControlCreator* pic = Creator(CT_PICTURE);
    CreateAndAddCtrl(ID_SEEDS_BACK, sec, "Gameplay.ControlPanel.SeedsBack", pic);
    CreateAndAddCtrl(ID_TOOLS_BACK, sec, m_bFree ? "Gameplay.ControlPanel.ToolsBackShort" : "Gameplay.ControlPanel.ToolsBack",
                     pic);

    float x0 = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.x0", 140);
    float y0 = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.y0", 555);
    float w = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.w", 37);
    float scale = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.scale", 1.0f);
    float cx = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.count_x", 23);
    float cy = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.count_y", -2);
    float sx = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.shadow_x", 0);
    float sy = g_Settings.GetFloat(sec, "Gameplay.ControlPanel.Seeds.shadow_y", 10);
    hgeSprite* shadow = CControlFactory::FindSprite("sprGameplay.ControlPanel.SeedsShadow");
    hgeFont* font = CControlFactory::FindFont("book_antiqua_12_num");
    CSeedSlot* head = nullptr;
    for (int i = 0; i < kSeedSlots; i++) {
        // The first slot is built with a null head and becomes the head handed to the later ones,
        // so it has to be created before them.
        auto* s = new CSeedSlot(ID_SLOT_BASE + i, head, library);
        if (!head) head = s;
        s->rect.Set(0, 0, w, w);
        // Half the slot's width puts the icon in its middle: 18.5 for the default width of 37. The
        // slots stand edge to edge, so with the defaults slot 3 starts at 140 + 3 * 37 = 251.
        s->iconDx = s->iconDy = w / 2;
        s->iconScale = scale;
        s->countX = cx;
        s->countY = cy;
        s->shadow = shadow;
        s->shadowX = sx;
        s->shadowY = sy;
        s->font = font;
        s->pListener = &m_Events;
        s->pCursor = m_pCursor.get();
        s->SetPressSound(&m_SeedTake);
        s->SetRecord(nullptr, false);
        AddCtrlAt(s, x0 + float(i) * w, y0);
    }

    // The cross result exists in the story alone. In free gardening m_pCross stays null, so its
    // users test it first.
    if (!m_bFree) {
        m_pCross = std::make_unique<CCrossResult>(29);
        m_pCross->pCursor = m_pCursor.get();
        m_pCursor->crossResult = m_pCross.get();
    }

    struct ToolRow {
        int kind;
        const char* name;
        bool story, free, listen, shadowCursor;
    };
    // The columns after the name say whether the tool exists in the story, whether it exists in
    // free gardening, whether its press is reported to m_Events, and whether it has cursor and
    // shadow sprites. The story gets all but the book; free gardening gets Poll, KillPlant and
    // Book.
    const ToolRow tools[] = {{CToolButton::KIND_POLL, "Poll", true, true, true, true},
                             {CToolButton::KIND_KILL, "KillPlant", true, true, false, true},
                             {CToolButton::KIND_WATER, "Water", true, false, true, true},
                             {CToolButton::KIND_INSECT, "Insect", true, false, false, true},
                             {CToolButton::KIND_UMBRELLA, "Umbrella", true, false, false, true},
                             {CToolButton::KIND_BOOK, "Book", false, true, true, false}};
    for (const ToolRow& t : tools) {
        if (m_bFree ? !t.free : !t.story) continue;
        char spr[64], cur[64], shd[64], key[64];
        snprintf(spr, sizeof(spr), "sprTool.%s", t.name);
        snprintf(cur, sizeof(cur), "sprTool.%sCursor", t.name);
        snprintf(shd, sizeof(shd), "sprTool.%sShadow", t.name);
        snprintf(key, sizeof(key), "Gameplay.ControlPanel.Tool.%s", t.name);
        CToolButton::Desc d;
        d.kind = t.kind;
        d.sprite = CControlFactory::FindSprite(spr);
        d.cursor = t.shadowCursor ? CControlFactory::FindSprite(cur) : nullptr;
        d.shadow = t.shadowCursor ? CControlFactory::FindSprite(shd) : nullptr;
        d.listener = t.listen ? &m_Events : nullptr;
        // The id is made from the kind, so GetToolButton and the bindings below find a tool by its
        // kind. For a kind skipped in this mode GetToolButton finds nothing, which is why the
        // loops over kinds test the pointer.
        auto* b = new CToolButton(ID_TOOL_BASE + t.kind, d, m_pCursor.get());
        b->SetPressSound(&m_ToolTake);
        AddCtrl(sec, key, b);
    }

    auto* trash = new CTrashCan(ID_TRASH);
    trash->SetSprite(CControlFactory::FindSprite("sprGameplay.ControlPanel.Trash"));
    trash->SetParticles(CControlFactory::FindParticles("parGameplay.Trash"),
                        g_Settings.GetFloat("Gameplay.ControlPanel.Trash", "psx", 0),
                        g_Settings.GetFloat("Gameplay.ControlPanel.Trash", "psy", 0),
                        g_Settings.GetFloat("Gameplay.ControlPanel.Trash", "pstime", -1));
    trash->pListener = &m_Events;
    AddCtrl(sec, "Gameplay.ControlPanel.Trash", trash);

    {
        CControlCreator* b = Creator(CT_BUTTON);
        CCreatorListenerScope scope(b, &m_Events);
        if (!m_bFree) {
            CreateAndAddCtrl(ID_MENU, sec, "Gameplay.ControlPanel.Button.Menu", b);
        } else {
            CreateAndAddCtrl(ID_SCREENSHOT, sec, "Button.TakeScreenshot", b);
            CreateAndAddCtrl(ID_BACK_TO_MAP, sec, "Button.BackToMap", b);
        }
    }
    m_pTime->SetOwnerListener(&m_Events);

    // The same bindings serve both modes; one for a control that was not created just has no
    // sender. The seed slots and markers are not bound here: OnUnhandledEvent reports their
    // presses by id range.
    m_Events.Bind(ID_SPEED_UP, GUI_EVENT_PRESS, &CControlPanel::OnSpeedUpPressed);
    m_Events.Bind(ID_SPEED_UP, GUI_EVENT_RELEASE, &CControlPanel::OnSpeedUpReleased);
    m_Events.Bind(ID_MENU, GUI_EVENT_PRESS, &CControlPanel::OnMenu);
    m_Events.Bind(ID_TRASH, GUI_EVENT_PRESS, &CControlPanel::OnTrash);
    m_Events.Bind(ID_TOOL_BASE + int(CToolButton::KIND_WATER), GUI_EVENT_PRESS, &CControlPanel::OnWaterTaken);
    m_Events.Bind(ID_TOOL_BASE + int(CToolButton::KIND_BOOK), GUI_EVENT_PRESS, &CControlPanel::OnBook);
    m_Events.Bind(ID_TOOL_BASE + int(CToolButton::KIND_POLL), GUI_EVENT_PRESS, &CControlPanel::OnPollTaken);
    m_Events.Bind(ID_BACK_TO_MAP, GUI_EVENT_PRESS, &CControlPanel::OnBackToMap);
    m_Events.Bind(ID_SCREENSHOT, GUI_EVENT_PRESS, &CControlPanel::OnTakeScreenshot);
    SetPosFromIni(kSection);
}

CControlPanel::~CControlPanel() {
    // Drops plain pointers and deletes no marker; the controls were handed to the gui with
    // AddCtrl.
    m_Markers.clear();
}

void CControlPanel::Notify(int code) { Report(code); }

// Does nothing for a hole that does not exist. The owner is set before SetFromHole, which takes no
// argument and has to know the hole by then; Start comes last, when text and place are set.
void CControlPanel::ShowMagicName(int hole) {
    CFieldHole* h = m_pField ? m_pField->GetHole(hole) : nullptr;
    if (!h) return;
    m_pMagicName->owner = h;
    m_pMagicName->SetFromHole();
    m_pMagicName->x = h->x;
    m_pMagicName->y = h->y;
    m_pMagicName->Start();
}

CToolButton* CControlPanel::GetToolButton(int kind) const { return GetCtrl<CToolButton>(ID_TOOL_BASE + kind); }
CSeedSlot* CControlPanel::GetSeedSlot(int i) const { return GetCtrl<CSeedSlot>(ID_SLOT_BASE + i); }
// Null for a number outside 1 to the marker count, so the "no hole" values 0 and -1 may be passed.
CRipeSeedMarker* CControlPanel::GetMarker(int hole) const {
    return (hole >= 1 && hole <= int(m_Markers.size())) ? m_Markers[size_t(hole - 1)] : nullptr;
}

void CControlPanel::OnUnhandledEvent(int id, int code) {
    // Releases are dropped. The code sent on tells a slot from a marker but not which one it was.
    if (code != GUI_EVENT_PRESS) return;
    if (id >= ID_SLOT_BASE && id <= ID_SLOT_BASE + kSeedSlots)
        Notify(EV_SLOT);
    else if (id >= ID_MARKER_BASE + 1 && id <= ID_MARKER_BASE + CField::kHoles + 1)
        Notify(EV_MARKER);
}

// Puts down whatever is held and shows the tool buttons again. The speed-up charges and the
// pending seed are left alone.
void CControlPanel::Reset() {
    m_pGui->Reset();
    m_pTime->Reset();
    m_pMagicName->Stop();
    m_pInfo->Reset();
    DropHeld(true);
    for (int k = 1; k <= CToolButton::kKinds; k++)
        if (CToolButton* b = GetToolButton(k)) b->bVisible = true;
}

void CControlPanel::Enter() {
    // A speed-up button without charges works while it is held down. If it still counts as pressed
    // on return, it is lifted and the release handler is called by hand, so that the level screen
    // hears of the end.
    if (m_pTime->IsSpeedUpPressed() && !m_bSpeedUpLimited) {
        m_pTime->SetSpeedUpPressed(false);
        OnSpeedUpReleased();
    }
    if (m_pField) m_pField->Resume();
    if (skipReset)
        skipReset = false;
    else
        Reset();
    // Has to follow Reset, whose DropHeld(true) would take the seed out of the hand again. The
    // index is cleared so that the seed is handed out once.
    if (m_nPendingSeed >= 0) {
        m_pCursor->HoldLooseSeed(m_nPendingSeed);
        m_nPendingSeed = -1;
    }
    if (m_pCursor->HoldsSomething() && g_pCursor) g_pCursor->SetCurrent(m_pCursor.get());
    Notify(EV_ENTERED);
}

void CControlPanel::Leave() {
    if (m_pField) m_pField->Pause();
    Notify(EV_LEFT);
}

// Returns held seeds and puts the tool down; with all set, the cursor's DropAll follows. The held
// kind is tested first, because once HoldTool has cleared it the spray could no longer be
// recognised and ended.
void CControlPanel::DropHeld(bool all) {
    // An insect sprayed under the tool falls when the tool is put down.
    if (m_pField && m_pCursor->GetHeldKind() == CToolButton::KIND_INSECT) {
        m_pField->EndSpray();
        m_pField->ArmInsectTool(false);
    }
    m_pCursor->ReturnSeeds();
    m_pCursor->HoldTool(nullptr, nullptr);
    if (all) m_pCursor->DropAll();
    if (m_pField) m_pField->HoldSeed(-1);
}

void CControlPanel::EnableControls(bool on) {
    m_bControlsOn = on;
    for (int k = 1; k <= CToolButton::kKinds; k++)
        if (CToolButton* b = GetToolButton(k)) b->bEnabled = on;
    // A slot without a record stays disabled even when the controls are switched on.
    for (int i = 0; i < kSeedSlots; i++)
        if (CSeedSlot* s = GetSeedSlot(i)) s->bEnabled = on && s->GetRecord();
    m_pGui->EnableCtrl(ID_TRASH, on);
    // The menu and free-gardening buttons freeze too, so no click reaches
    // them under a dialog; a running speed-up keeps its button locked.
    m_pGui->EnableCtrl(ID_SCREENSHOT, on);
    m_pGui->EnableCtrl(ID_BACK_TO_MAP, on);
    // The time control has its own gui, so its button is reached through m_pTime and not by an id
    // of this one.
    if (CGuiButton* b = m_pTime->GetSpeedUpButton()) b->bEnabled = on && !speedingUp;
    if (m_pField)
        for (int n = 1; n <= CField::kHoles; n++)
            if (CFieldHole* h = m_pField->GetHole(n)) h->SetMouseEnabled(on);
    for (CRipeSeedMarker* m : m_Markers) {
        // Switching on merely gives permission. The marker itself is disabled either way until
        // SyncRipeMarkers finds a seed in it and enables it.
        m->mayEnable = on;
        m->bEnabled = false;
    }
}

// Limited, the button is a toggle and a press costs a charge in the story; otherwise the speed-up
// ends with the release of the button.
void CControlPanel::SetSpeedUpLimited(bool limited) {
    m_bSpeedUpLimited = limited;
    if (CGuiButton* b = m_pTime->GetSpeedUpButton()) b->bToggle = limited;
}

// The menu button has this switch of its own, apart from EnableControls. It is reset just on the
// change from off to on, so repeated calls with true do not disturb a button in use.
void CControlPanel::SetMenuEnabled(bool on) {
    auto* b = GetCtrl<CGuiControl>(ID_MENU);
    if (!b) return;
    if (on && !b->bEnabled) b->Reset();
    b->bEnabled = on;
}

bool CControlPanel::IsMenuEnabled() const {
    auto* b = GetCtrl<CGuiControl>(ID_MENU);
    return b && b->bEnabled;
}

// Lifts the button without calling OnSpeedUpReleased, unlike Enter.
void CControlPanel::ReleaseSpeedUp() { m_pTime->SetSpeedUpPressed(false); }

void CControlPanel::ResetSpeedUpButton(bool enabled) {
    CGuiButton* b = m_pTime->GetSpeedUpButton();
    if (!b) return;
    b->bPressed = false;
    // Charges count in the story with a limited speed-up alone. There, 0 charges lock and disable
    // the button even if enabled is true, and 1 is enough to free it.
    bool charged = m_bFree || !m_bSpeedUpLimited || m_nCharges >= 1;
    b->bLocked = !charged;
    b->bEnabled = enabled && charged;
}

// Slots past the end of the bar are emptied: with 4 records, slots 0 to 3 show them and the rest
// get null.
void CControlPanel::SyncSeedSlots() {
    if (!m_pField) return;
    CSlotList& bar = m_pField->Inventory().Bar();
    for (int i = 0; i < kSeedSlots; i++)
        if (CSeedSlot* s = GetSeedSlot(i)) s->SetRecord(i < bar.Size() ? bar.Record(i) : nullptr, false);
}

void CControlPanel::SyncRipeMarkers(bool quiet) {
    if (!m_pField) return;
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = m_pField->GetHole(n);
        CRipeSeedMarker* m = GetMarker(n);
        if (!m) continue;
        // The marker shows the first record of the hole's seeds. Without a hole it gets no record
        // and is hidden.
        CSlotRecord* r = h ? h->Seeds().Record(0) : nullptr;
        m->SetRecord(r, h && h->IsNewDiscovery());
        m->bVisible = h != nullptr;
        // A quiet sync skips the announcement, so that seeds already ripe when a level is set up
        // do not make themselves heard.
        if (!quiet) m->AnnounceRipe();
        // Needs both a seed in the marker and the permission given by EnableControls.
        m->bEnabled = !m->IsEmpty() && m->mayEnable;
    }
}

// Brings the panel in line with a new or restored field. A seed set with SetPendingSeed is cleared
// here, so it has to be set after this call; the charges are kept, so they are the caller's to
// set.
void CControlPanel::ResetForLevel() {
    Reset();
    m_pInfo->SetMode(m_bFree);
    m_pInfo->SetProcessor(m_pField ? m_pField->ActiveProcessor() : nullptr);
    m_pInfo->Show(-1);
    // The remembered values must match the emptied info panel, or RefreshInfo would see no change
    // and leave it blank over a plant it showed before.
    m_nShownInfo = -1;
    m_nInfoHole = m_nInfoPollen = -1;
    float dx = g_Settings.GetFloat("Gameplay.ControlPanel.RipedSeed", "x", 0);
    float dy = g_Settings.GetFloat("Gameplay.ControlPanel.RipedSeed", "y", 0);
    for (int n = 1; n <= CField::kHoles; n++) {
        CRipeSeedMarker* m = GetMarker(n);
        CFieldHole* h = m_pField ? m_pField->GetHole(n) : nullptr;
        if (!m) continue;
        if (h) {
            // The marker's top-left corner, the hole's scale applied to the offset.
            float x = h->x + 0.5f + h->hscale * dx, y = h->y + 0.5f + h->hscale * dy;
            // Adding 0.5 and rounding down gives the nearest whole pixel. With the hole at 200.4,
            // scale 0.8 and dx -12: 200.4 + 0.5 - 9.6 = 191.3, so 191.
            m_pGui->MoveCtrl(m->id, std::floor(x), std::floor(y));
        }
        m->bEnabled = false;
    }
    UpdateRipeMarkers();
    SyncSeedSlots();
    SyncRipeMarkers(true);
    RefreshInfo();
    m_nPendingSeed = -1;
    if (m_pCross) {
        // Comes after RefreshInfo, which may have made it visible.
        m_pCross->bVisible = false;
        m_pCross->superThreshold = m_pField ? m_pField->ValueProcessor().GetIdealValue() : 0;
    }
    ResetSpeedUpButton(true);
}

void CControlPanel::PollInput(float dt) {
    if (!hge) return;
    m_bLeftDown = hge->Input_KeyDown(HGEK_LBUTTON);
    // ignoreRight hides the press alone; the release is still read.
    m_bRightDown = !ignoreRight && hge->Input_KeyDown(HGEK_RBUTTON);
    m_bLeftUp = hge->Input_KeyUp(HGEK_LBUTTON);
    m_bRightUp = hge->Input_KeyUp(HGEK_RBUTTON);
    // The panel's controls run at the game's speed, so they quicken with it; the time control and
    // the magic name below get the plain dt.
    float speed = m_pField ? m_pField->Clock().speedFactor : 1.0f;
    // Only while the panel is the top window, or under a tutorial hint that
    // asks for it: clicks never reach it through the other dialogs.
    m_nControlHit = (m_bActive || inputUnderHint) ? m_pGui->Update(dt * speed) : 0;
    // Read after the gui's update, so a tool taken or put down there already counts in this frame.
    m_nToolKind = m_pCursor->GetHeldKind();
    float mx = 0, my = 0;
    hge->Input_GetMousePos(&mx, &my);
    // The setting is the full size, the call takes half: 5 reaches 2.5 from the mouse point.
    m_nHole = m_pField ? m_pField->GetHoleAt(mx, my, m_Set.cursorHitSize / 2) : 0;
    if (m_nHole > 0 && m_nToolKind == CToolButton::KIND_POLL) {
        CFieldHole* h = m_pField->GetHole(m_nHole);
        CPlant* p = h ? h->GetPlant() : nullptr;
        // With the pollen tool, a plant without flowers counts as no hole, and so does one that
        // cannot receive the pollen in hand. Highlight, info and click then all ignore it alike.
        if (!p || p->GetFlowerCount() == 0 || (m_pCursor->GetPollen() >= 0 && !h->CanReceivePollen())) m_nHole = 0;
    }
    if (m_pField)
        for (int n = 1; n <= CField::kHoles; n++)
            if (CFieldHole* h = m_pField->GetHole(n)) h->SetToolHighlight(n == m_nHole && m_nToolKind != 0);
    if (m_bActive) m_pTime->Update(dt);
    // While the button is held for an unlimited speed-up, it counts as the control hit, so
    // UpdateField leaves the field alone.
    if (m_pTime->IsSpeedUpPressed() && !m_bSpeedUpLimited) m_nControlHit = ID_SPEED_UP;
    m_pMagicName->Update(dt);
}

bool CControlPanel::Update(float dt) {
    if (!m_bActive) return false;
    // The three steps read the sampled hole and tool, so they must run before the sample is wiped.
    UpdateField(dt);
    RefreshInfo();
    UpdateRipeMarkers();
    // Wiped so that a click is not used twice if Update runs again without a new PollInput.
    // GetHoleUnderMouse gives -1 from here until then.
    m_nControlHit = -1;
    m_nHole = -1;
    m_nToolKind = 0;
    m_bLeftDown = m_bRightDown = m_bLeftUp = m_bRightUp = false;
    return false;
}

void CControlPanel::UpdateField(float) {
    if (!m_pField) return;
    m_pField->HoldSeed(m_pCursor->GetHeldSeed());
    // Held, the spray highlights the insect under the mouse.
    m_pField->ArmInsectTool(m_nToolKind == CToolButton::KIND_INSECT);
    // A click taken by a control must not also work on the field behind it. After this the right
    // button goes first, then the tool, then the held seed.
    if (m_nControlHit > 0) return;
    if (m_bRightDown) {
        DropHeld(false);
        return;
    }
    if (m_nToolKind != 0) {
        ApplyToolToField();
        return;
    }
    if (m_bLeftDown && m_nHole > 0 && m_pCursor->GetHeldSeed() >= 0) PlantHeldSeed(m_nHole);
}

// m_nHole may be 0 or -1 here, and plant is then null; the field's calls get the number as it is.
void CControlPanel::ApplyToolToField() {
    CFieldHole* h = m_nHole > 0 ? m_pField->GetHole(m_nHole) : nullptr;
    CPlant* plant = h ? h->GetPlant() : nullptr;
    switch (m_nToolKind) {
    case CToolButton::KIND_UMBRELLA:
        if (m_bLeftDown) m_pField->Shelter(m_nHole);
        break;
    case CToolButton::KIND_POLL:
        if (m_bLeftDown && plant) OnPollClick(m_nHole);
        break;
    case CToolButton::KIND_KILL:
        if (m_bLeftDown) {
            // The sound needs a successful cut, while the tool tilts on any click.
            if (m_pField->Cut(m_nHole)) m_ToolKill.Play();
            m_pCursor->tilt = m_Set.killIconAngle;
        }
        if (m_bLeftUp) m_pCursor->tilt = 0;
        break;
    case CToolButton::KIND_INSECT:
        if (m_bLeftDown) {
            m_pCursor->tilt = m_Set.killInsectIconAngle;
            float mx = 0, my = 0;
            if (hge) hge->Input_GetMousePos(&mx, &my);
            // The spray goes to the mouse point, not to a hole, since insects need not sit at its
            // centre.
            m_pField->Spray(mx, my);
        }
        if (m_bLeftUp) {
            m_pField->EndSpray();
            m_pCursor->tilt = 0;
        }
        break;
    case CToolButton::KIND_WATER:
        if (m_bLeftDown) {
            m_pCursor->Particles().ShowWater(true);
            // waterIconAngle must not be 0, because the test below takes a zero tilt to mean that
            // no water flows.
            m_pCursor->tilt = m_Set.waterIconAngle;
            m_GiveWater.Play();
        }
        if (m_bLeftUp) {
            m_pCursor->Particles().ShowWater(false);
            m_pCursor->tilt = 0;
        }
        // The can's tilt says that water flows: a click waters in the frame
        // of its press, as the engine hands a release on to the next frame.
        if (m_pCursor->tilt != 0) {
            const CField::Watering w = m_pField->Water(m_nHole);
            // Leaves the switch without EV_WATERED; the can stays tilted and goes on watering once
            // it is moved over a plant.
            if (w == CField::Watering::kNoPlant) break;
            // The press has already played the sound, so it is repeated for later frames alone.
            if (!m_bLeftDown && w == CField::Watering::kQuenched) m_GiveWater.Play();
            Notify(EV_WATERED);
        }
        break;
    default:
        break;
    }
}

void CControlPanel::OnPollClick(int hole) {
    CFieldHole* h = m_pField->GetHole(hole);
    CPlant* plant = h ? h->GetPlant() : nullptr;
    if (!plant) return;
    // The first click takes pollen and a later one gives it. If either is refused, the hand stays
    // as it was, so the player can try another plant; a successful giving also puts the tool down.
    if (m_pCursor->GetPollen() < 0) {
        const int pollen = m_pField->TakePollen(hole);
        if (pollen < 0) return;
        m_pCursor->SetPollen(pollen, plant->GetSampleFlower());
        m_pInfo->Show(pollen);
        Notify(EV_POLLEN_TAKEN);
        return;
    }
    if (m_pField->Pollinate(hole, m_pCursor->GetPollen())) {
        m_pCursor->HoldTool(nullptr, nullptr);
        Notify(EV_POLLEN_GIVEN);
    }
}

void CControlPanel::PlantHeldSeed(int hole) {
    // On a hole that is not open the seed stays in hand and nothing is reported.
    if (!m_pField->IsOpenHole(hole)) return;
    // A planting the field refuses (the level completing) leaves the seed in
    // hand; the level hears of the seed dropped on the hole all the same.
    if (m_pField->Plant(m_pCursor->GetHeldSeed(), hole)) m_pCursor->ReleaseSeed();
    Notify(EV_PLANTED);
}

int CControlPanel::GetInfoDNA() const {
    if (m_pCursor->GetHeldSeed() >= 0) return m_pCursor->GetHeldSeed();
    if (m_pCursor->hoveredSeed >= 0) return m_pCursor->hoveredSeed;
    // The hole is known just between PollInput and the end of Update; at other times the answer
    // rests on the held or hovered seed.
    if (m_pField && m_nHole > 0)
        if (CFieldHole* h = m_pField->GetHole(m_nHole); h && h->GetPlant()) return h->GetPlant()->GetIndex();
    return -1;
}

void CControlPanel::RefreshInfo() {
    if (!m_pField) return;
    m_pTime->SetHour(m_pField->Sky().Hour());
    m_pTime->SetRemaining(m_bFree ? 0.0f : m_pField->Clock().Remaining());
    const int info = GetInfoDNA();
    // The cross result is worked out again whenever the plant, the hole or
    // the pollen in hand changes, so it is never left from before the
    // pollen was taken.
    const bool changed = info != m_nShownInfo || m_nHole != m_nInfoHole || m_pCursor->GetPollen() != m_nInfoPollen;
    if (info != m_nShownInfo) {
        m_nShownInfo = info;
        m_pInfo->Show(info);
    }
    if (!m_pCross) return;
    CFieldHole* h = m_nHole > 0 ? m_pField->GetHole(m_nHole) : nullptr;
    CPlant* plant = h ? h->GetPlant() : nullptr;
    const int pollen = m_pCursor->GetPollen();
    if (changed) {
        m_nInfoHole = m_nHole;
        m_nInfoPollen = pollen;
        // Without pollen or plant the old values may stay, because the result is then hidden
        // below.
        if (pollen >= 0 && plant) {
            CDNAProcessor* p = m_pField->ActiveProcessor();
            m_pCross->gain = p ? p->GetStarsGain(pollen, plant->GetIndex()) : 0;
            m_pCross->flowerHeight = m_pCursor->GetFlowerHeight();
            m_pCross->bonusSprite = m_pBonuses && m_pBonuses->IsEnabled() ? m_pBonuses->GetBonusSprite(m_nHole) : nullptr;
        }
    }
    // Set in each refresh and not just on a change, since a plant may stop or start receiving
    // pollen while the mouse rests on it. h is not null when plant is set.
    m_pCross->bVisible = pollen >= 0 && plant && h->CanReceivePollen();
}

void CControlPanel::UpdateRipeMarkers() {
    if (!m_pField) return;
    // A maximum that is not positive is replaced by 1, so the division below is defined.
    float max = g_LevelSettings.timer_ripeseed_max > 0 ? g_LevelSettings.timer_ripeseed_max : 1.0f;
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = m_pField->GetHole(n);
        CRipeSeedMarker* m = GetMarker(n);
        if (!h || !m) continue;
        // The share of the ripening time that has passed: with a maximum of 20 and 5 left, 1 - 5 /
        // 20 = 0.75. A countdown of 0 gives 0 and not 1, and one above the maximum is clamped to
        // 0.
        m->progress = h->RipeCountdown() == 0 ? 0 : std::clamp(1 - h->RipeCountdown() / max, 0.0f, 1.0f);
        // With the spray in hand, a hole with insects blocks its marker, so that the click reaches
        // the insects and does not take the seed. This method just disables; SyncRipeMarkers
        // enables again.
        m->canTake = !(m_nToolKind == CToolButton::KIND_INSECT && h->HasInsects());
        m->blocked = !m->canTake;
        if (m->blocked) m->bEnabled = false;
    }
}

void CControlPanel::Render() {
    if (!m_bVisible) return;
    m_pGui->Render();
    // The parts below have their own Render outside the gui and must not inherit the field's
    // camera.
    if (hge) hge->Gfx_SetTransform();
    m_pInfo->Render();
    m_pTime->Render();
    m_pMagicName->Render();
}

void CControlPanel::OnSpeedUpPressed() {
    DropHeld(false);
    if (m_bSpeedUpLimited && !m_bFree) {
        m_nCharges -= 1;
        // The last charge locks the button: from 2 to 1 it stays free, from 1 to 0 it locks until
        // ResetSpeedUpButton finds a charge again.
        if (m_nCharges < 1)
            if (CGuiButton* b = m_pTime->GetSpeedUpButton()) b->bLocked = true;
    }
    Notify(EV_SPEED_UP);
}

void CControlPanel::OnSpeedUpReleased() {
    if (!m_bFree && m_pBonuses)
        if (CBonus* b = m_pBonuses->Get(CBonusManager::kTimeControl); b && b->IsOn()) b->Activate(false, false);
    // With a limited speed-up, lifting the button does not report an end from here.
    if (!m_bSpeedUpLimited) Notify(EV_SPEED_UP_END);
}

void CControlPanel::OnMenu() { Notify(EV_MENU); }

void CControlPanel::OnTrash() {
    if (m_pCursor->GetHeldSeed() < 0) return;
    m_SeedToTrash.Play();
    // ReleaseSeed and not ReturnSeeds: the seed leaves the hand without going back to where it
    // came from.
    m_pCursor->ReleaseSeed();
    if (m_pField) m_pField->Trash();
    if (auto* t = GetCtrl<CTrashCan>(ID_TRASH)) t->FireParticles();
}

void CControlPanel::OnWaterTaken() { Notify(EV_WATER_TAKEN); }

void CControlPanel::OnBook() {
    DropHeld(false);
    Notify(EV_BOOK);
}

void CControlPanel::OnPollTaken() { Notify(EV_POLL_TAKEN); }

void CControlPanel::OnBackToMap() {
    // Made inactive before the report, so Update does no more work on the field while the level is
    // left.
    m_bActive = false;
    Notify(EV_BACK_TO_MAP);
}

void CControlPanel::OnTakeScreenshot() { Notify(EV_SCREENSHOT); }

void CControlPanel::OnTimeControlBonus(bool on) {
    if (on) {
        m_nCharges += 1;
        m_pTime->FireTimeControl();
    }
    // The button's lock follows the charges left; a running speed-up keeps
    // it locked until it ends.
    if (!speedingUp) ResetSpeedUpButton(m_bControlsOn);
}

void CControlPanel::FirePlusDay() { m_pTime->FirePlusDay(); }

void CControlPanel::ClearSeedInfo() {
    m_pInfo->Show(-1);
    // Forgetting the shown plant lets RefreshInfo show it again if the mouse is still on it.
    m_nShownInfo = -1;
    if (m_pCross) m_pCross->bVisible = false;
}

// The three virtual ids lead to controls kept in the guis of the info panel and the time control;
// any other id is looked up in the panel's own gui. A control that the current mode did not create
// is not found.
hgeGUIObject* CControlPanel::FindControl(int id) const {
    switch (id) {
    case ID_INFO_METER:
        return m_pInfo->GetGui()->GetCtrl(CSeedInfoPanel::ID_METER);
    case ID_SPEED_UP_BUTTON:
        return m_pTime->GetSpeedUpButton();
    case ID_CLOCK:
        return m_pTime->GetGui()->GetCtrl(CTimeControl::ID_TOP);
    default: return m_pGui->GetCtrl(id);
    }
}
