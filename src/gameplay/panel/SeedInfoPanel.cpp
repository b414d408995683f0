/*
 * Shows facts about a plant and about a possible cross. CSeedInfoPanel::Show is the centre: it
 * looks the index up in the plant table and then updates name, icon, background and meter
 * together. The meter's fill comes from the processor's star count, so the processor must be set
 * before Show for the stars to mean anything. CMagicMeter turns that fill into whole and partial
 * stars at drawing time. CCrossResult works apart from the panel and draws whatever gain, height
 * and bonus sprite were last put in its public fields.
 */
#include "gameplay/panel/SeedInfoPanel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/panel/SeedButton.h"
#include "gameplay/panel/ToolCursor.h"
#include "gui/ControlFactory.h"
#include "gui/GuiPicture.h"
#include "gui/GuiText.h"
#include "hgefont.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "hgestrings.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"

namespace {
// Keeps a format from the string table only when it takes exactly one %s
// (and %% otherwise), so a plant's name can never be read as a format.
bool IsNameFormat(const char* f) {
    // "%s seed 100%%" passes. "%d" fails, and so does a lone % at the end, where p[1] is the
    // terminator.
    int strings = 0;
    for (const char* p = f; *p; p++) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            p++;
        } else if (p[1] == 's') {
            strings++;
            p++;
        } else {
            return false;
        }
    }
    return strings == 1;
}
} // namespace

// ---------------------------------------------------------------- meter

CMagicMeter::CMagicMeter(int _id, int stars, float dx) : m_nCount(stars < 1 ? 1 : stars), m_fDx(dx) {
    id = _id;
    bStatic = true;
    bEnabled = false;
    // Private copies, because Render changes the star's texture rectangle for a while; the
    // destructor deletes them.
    if (hgeSprite* s = CControlFactory::FindSprite("sprGameplay.ControlPanel.SeedsStar")) m_pStar = new hgeSprite(*s);
    if (hgeSprite* s = CControlFactory::FindSprite("sprGameplay.ControlPanel.SeedsNoStar")) m_pNoStar = new hgeSprite(*s);
    Layout();
}

CMagicMeter::~CMagicMeter() {
    delete m_pStar;
    delete m_pNoStar;
}

void CMagicMeter::Layout() {
    // The width comes from the spacing and not from the sprite: 5 stars at 13 apart make 65.
    const float h = m_pNoStar ? m_pNoStar->GetHeight() : 0;
    rect.Set(rect.x1, rect.y1, rect.x1 + float(m_nCount) * m_fDx, rect.y1 + h);
}

void CMagicMeter::SetFill(float f) {
    if (!(f >= 0)) f = 0; // NaN too
    m_fFill = f > 1 ? 1 : f;
}

void CMagicMeter::Split(int count, float fill, int* full, float* part) {
    // With 5 stars, a fill of 0.5 gives v 2.5, so 2 full stars and a part of 0.5. A fill of
    // 0.99999 gives 4.99995, which is close enough to become 5 full stars.
    const float v = float(count) * fill;
    int n = int(std::floor(v));
    float p = v - float(n);
    // 5 x 0.6 may come out a hair above 3: no sliver of a star.
    constexpr float kEps = 1e-4f;
    if (p < kEps) p = 0;
    if (p > 1 - kEps) {
        n += 1;
        p = 0;
    }
    if (n > count) n = count;
    *full = n;
    *part = n >= count ? 0 : p;
}

float CMagicMeter::StarX(int i) const {
    const float r = rect.x2;
    // Measured back from the right edge, so the row stays right-aligned if the rectangle is wider
    // than the stars. Adding 0.5 before floor rounds to a whole pixel.
    return std::floor(float(i) * m_fDx + (r - float(m_nCount) * m_fDx) + 0.5f);
}

void CMagicMeter::Render() {
    int full = 0;
    float part = 0;
    Split(m_nCount, m_fFill, &full, &part);
    const float y = rect.y1;
    for (int i = 0; i < m_nCount; i++) {
        const float x = StarX(i);
        hgeSprite* s = i < full ? m_pStar : m_pNoStar;
        if (s) s->Render(x, y);
        // The empty star is already drawn here; the left part of the full one goes over it. The
        // full rectangle is put back afterwards, or the next whole star would be cut as well.
        if (i == full && part > 0 && m_pStar) {
            float tx, ty, tw, th;
            m_pStar->GetTextureRect(&tx, &ty, &tw, &th);
            m_pStar->SetTextureRect(tx, ty, tw * part, th);
            m_pStar->Render(x, y);
            m_pStar->SetTextureRect(tx, ty, tw, th);
        }
    }
}

// ---------------------------------------------------------------- panel

CSeedInfoPanel::CSeedInfoPanel(CDNATable* library) : m_pLibrary(library) {
    m_Record.plantIndex = -1;
    m_Record.count = 0;
    const char* sec = kSection;
    // The default format "%s" stays unless the table's text passes the check and fits the buffer
    // whole, since a shortened copy could lose its %s.
    if (g_pResources)
        if (hgeStringTable* t = g_pResources->GetStringTable("strGameplay"))
            if (const char* f = t->GetString("Gameplay.SeedInfo.Text.Name"); f && IsNameFormat(f) &&
                                                                              strlen(f) < sizeof(m_szFormat))
                snprintf(m_szFormat, sizeof(m_szFormat), "%s", f);

    CreateAndAddCtrl(ID_BACK, sec, "Gameplay.SeedInfo.Back", Creator(CT_PICTURE));
    if (CControlCreator* c = Creator(CT_TEXT)) {
        m_pName = dynamic_cast<CGuiText*>(c->Create(ID_NAME, "Gameplay.Text"));
        AddCtrl(sec, "Gameplay.SeedInfo.Text.Name", m_pName);
        AddCtrl(sec, "Gameplay.SeedInfo.Text.Energy", c->Create(ID_ENERGY, "Gameplay.Text"));
    }
    m_pSeed = new CSeedSlot(ID_SEED, nullptr, library);
    m_pSeed->iconScale = g_Settings.GetFloat(sec, "Gameplay.SeedInfo.Seed.scale", 1.0f);
    m_pSeed->showCount = false;
    // This slot is for display: no seed can be taken from it, and it is disabled again after
    // SetRecord.
    m_pSeed->canTake = false;
    m_pSeed->SetRecord(&m_Record, false);
    m_pSeed->bEnabled = false;
    AddCtrl(sec, "Gameplay.SeedInfo.Seed", m_pSeed);
    m_pMeter = new CMagicMeter(ID_METER, g_DNAProcessorSettings.ideal_stars_num,
                               g_Settings.GetFloat(sec, CMagicMeter::kDxKey, 13));
    AddCtrl(sec, "Gameplay.SeedInfo.MagicMeter", m_pMeter);
    m_pMeter->bVisible = false;
    SetPosFromIni(sec);
}

CSeedInfoPanel::~CSeedInfoPanel() = default;

void CSeedInfoPanel::Reset() {
    CWindow::Reset();
    locked = false;
}

void CSeedInfoPanel::SetMode(bool freeGardening) {
    // Changes neither the meter nor the shown plant; the new mode takes effect the next time Show
    // gets past its early return, or through Refresh.
    m_bFree = freeGardening;
    if (m_pName) m_pName->SetAlign(0);
    PlaceCtrl(ID_NAME, kSection, "Gameplay.SeedInfo.Text.Name");
}

const char* CSeedInfoPanel::GetNameLine() const { return m_pName ? m_pName->GetText() : ""; }

bool CSeedInfoPanel::IsMeterShown() const { return m_pMeter && m_pMeter->bVisible; }

void CSeedInfoPanel::Show(int index) {
    // m_nShown starts at -2, so the first Show(-1) is not taken for a repeat and does clear the
    // panel.
    if (locked || index == m_nShown) return;
    m_nShown = index;
    const CDNARecord* r = (m_pLibrary && index >= 0) ? m_pLibrary->Get(index) : nullptr;
    if (m_pName) {
        if (r) {
            char name[81];
            // The precision stops reading at the size of the name field, so a name that fills it
            // needs no terminator.
            snprintf(name, sizeof(name), "%.*s", int(sizeof(r->name)), r->name);
            StrToUpperCP1251(name);
            m_pName->SetText(m_szFormat, name);
        } else {
            m_pName->SetText("%s", "");
        }
    }
    m_Record.plantIndex = index;
    // A count above 0 is needed because CSeedSlot::Render draws nothing for an empty record.
    m_Record.count = 999999;
    if (m_pSeed) {
        m_pSeed->SetRecord(&m_Record, false);
        m_pSeed->bEnabled = false;
        // Must follow SetRecord, which makes the slot visible for any record that is not null,
        // even one with index -1.
        m_pSeed->bVisible = r != nullptr;
    }
    if (m_pMeter) {
        m_pMeter->bVisible = !m_bFree && index >= 0 && r;
        if (m_pMeter->bVisible && m_pProcessor) {
            const int ideal = m_pProcessor->GetIdealStars();
            const int stars = m_pProcessor->GetStarsByIndex(index);
            // 3 stars against an ideal of 5 fill 0.6 of the meter. SetFill limits values outside 0
            // to 1, and an ideal of 0 or less gives an empty meter instead of a division by zero.
            m_pMeter->SetFill(ideal > 0 ? float(stars) / float(ideal) : 0.0f);
        } else {
            m_pMeter->SetFill(0);
        }
    }
    if (CGuiPicture* back = GetCtrl<CGuiPicture>(ID_BACK)) back->bVisible = r != nullptr;
}

void CSeedInfoPanel::Refresh() {
    const int old = m_nShown;
    const bool wasLocked = locked;
    // Show does nothing while locked or for an unchanged index, so the lock is lifted and -1 is
    // shown first to force a full rebuild. The caller's lock is then put back.
    locked = false;
    Show(-1);
    Show(old);
    locked = wasLocked;
}

// ---------------------------------------------------------------- cross result

CCrossResult::CCrossResult(int _id) {
    id = _id;
    bStatic = true;
    bEnabled = false;
    bVisible = false;
    m_pFont = CControlFactory::FindFont("goudy24");
    m_dwBad = g_Settings.GetColor(kSection, "col_bad", "FFFFFFFF");
    m_dwGood = g_Settings.GetColor(kSection, "col_good", "FFFFFFFF");
    m_dwSuper = g_Settings.GetColor(kSection, "col_super", "FFFFFFFF");
    m_fNumberDy = g_Settings.GetFloat(kSection, "dy_number", 5);
    m_fBonusDy = g_Settings.GetFloat(kSection, "dy_bonus", 25);
}

CCrossResult::Look CCrossResult::LookOf() const {
    if (gain < 0) return kBad;
    // The threshold itself is still good: with a threshold of 5, a gain of 5 is good and 6 is
    // super. A gain of 0 is good too.
    if (gain > superThreshold) return kSuper;
    return kGood;
}

void CCrossResult::Format(char* out, size_t size) const {
    if (gain >= 0)
        snprintf(out, size, "+%d", gain);
    else
        snprintf(out, size, "-%d", -gain);
}

void CCrossResult::Render() {
    if (!bVisible || !m_pFont || !pCursor || !hge) return;
    float x = 0, y = 0;
    hge->Input_GetMousePos(&x, &y);
    // Subtracting moves up the screen: the text is placed above the mouse by the flower's height,
    // the configured gap and the scaled height of the font.
    const float ty = y - flowerHeight - m_fNumberDy - m_pFont->GetHeight() * m_pFont->GetScale();
    char text[16];
    Format(text, sizeof(text));
    m_pFont->SetColor(ColorOf(LookOf()));
    m_pFont->Render(x, ty, HGETEXT_CENTER, text);
    // Sets the font back to white, so the colour of this number does not carry over to other text
    // drawn with the same font.
    m_pFont->SetColor(0xFFFFFFFF);
    if (bonusSprite) bonusSprite->Render(x, ty - m_fBonusDy);
}
