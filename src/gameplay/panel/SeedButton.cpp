/*
 * Joins seed records to the screen and to the tool cursor. Buttons form a linked chain from a
 * shared head, and a press hands the records of the whole chain to the cursor, which decides
 * whether a seed is dropped or taken. The records are shared by pointer, so counts change without
 * any call here, but the icon is built from the record and needs RefreshIcon after the plant
 * changes. The ripe marker adds its own path for taking, a pop-in animation and the progress ring.
 */
#include "gameplay/panel/SeedButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Globals.h"
#include "app/Sound.h"
#include "gameplay/effects/PlantEffects.h"
#include "gameplay/effects/SoundEffects.h"
#include "gameplay/field/Field.h"
#include "gameplay/panel/ToolCursor.h"
#include "hgefont.h"
#include "hgesprite.h"
#include "plants/DNATable.h"
#include "plants/SeedIcon.h"

CSeedButton::CSeedButton(int _id, CSeedButton* chainHead, CDNATable* library)
    : CGuiControl(_id), m_pHead(chainHead ? chainHead : this), m_pLibrary(library),
      m_pIcon(std::make_unique<CSeedIcon>(0, -1)) {
    rect.Set(0, 0, 32, 32);
    if (m_pHead != this) {
        // Appends at the tail, so the chain keeps the order of construction. With a null chainHead
        // the button is its own head and starts a new chain.
        CSeedButton* b = m_pHead;
        while (b->m_pNext) b = b->m_pNext;
        b->m_pNext = this;
    }
}

CSeedButton::~CSeedButton() = default;

void CSeedButton::SetRecord(CSlotRecord* record, bool isNew) {
    m_pRecord = record;
    newPlant = isNew;
    if (!record) {
        bVisible = false;
        bEnabled = false;
    } else {
        bVisible = true;
    }
    RefreshIcon();
}

void CSeedButton::RefreshIcon() {
    // The count is not looked at: a record that still names a plant keeps its icon at count 0.
    // Without a plant the new-plant mark is dropped too.
    const CDNARecord* r = (m_pRecord && m_pLibrary && m_pRecord->plantIndex >= 0) ? m_pLibrary->Get(m_pRecord->plantIndex) : nullptr;
    if (r) {
        m_pIcon->Build(m_pLibrary->Hash(r->genes), r->zone);
    } else {
        newPlant = false;
        m_pIcon->Build(uint32_t(-1), 0);
    }
}

void CSeedButton::Clear() {
    // Empties the shared record itself, so its owner sees the change as well.
    if (m_pRecord) *m_pRecord = CSlotRecord{};
    RefreshIcon();
}

void CSeedButton::MouseOver(bool over) {
    CGuiControl::MouseOver(over);
    // Leaving the button, or hovering over an empty one, resets the cursor's hovered plant to -1.
    if (pCursor) pCursor->hoveredSeed = (over && m_pRecord && m_pRecord->count > 0) ? m_pRecord->plantIndex : -1;
}

void CSeedButton::Click() {
    std::vector<CSlotRecord*> chain;
    for (CSeedButton* b = m_pHead; b; b = b->m_pNext) chain.push_back(b->m_pRecord);
    CSlotRecord* moved = nullptr;
    // A take needs no icon refresh, because the record still names its plant; a drop can change
    // the plant of this slot and of one other.
    if (pCursor->ClickSlot(m_pRecord, chain, canTake, &moved) != CSeedHand::Click::kDropped) return;
    // The slot whose seeds came along shows empty now.
    for (CSeedButton* b = m_pHead; b && moved; b = b->m_pNext)
        if (b != this && b->m_pRecord == moved) b->RefreshIcon();
    RefreshIcon();
}

void CSeedButton::PlayPressSound(bool down) {
    if (!down) return;
    CGuiControl::PlayPressSound(true);
    if (pCursor) Click();
    // The click has already been done on the press, so the button is not left in the pressed
    // state.
    bPressed = false;
}

CSeedSlot::CSeedSlot(int _id, CSeedButton* chainHead, CDNATable* library) : CSeedButton(_id, chainHead, library) {}

void CSeedSlot::Render() {
    if (IsEmpty()) return;
    float cx = rect.x1 + iconDx, cy = rect.y1 + iconDy;
    if (shadow) {
        shadow->SetColor(color);
        shadow->Render(cx + shadowX, cy + shadowY);
    }
    m_pIcon->Render(cx, cy, iconScale);
    if (showCount && font) {
        font->SetColor(color);
        font->printf(rect.x1 + countX, rect.y1 + countY, HGETEXT_LEFT, "%d", int(m_pRecord->count));
    }
}

CRipeSeedMarker::CRipeSeedMarker(int _id, CDNATable* library)
    : CSeedButton(_id, nullptr, library), m_pSeedEffect(std::make_unique<CSeedEffect>()),
      m_pNameText(std::make_unique<CNewSeedTextEffect>()) {}

CRipeSeedMarker::~CRipeSeedMarker() = default;

void CRipeSeedMarker::Click() {
    // Taken, the seed comes through the field's collecting and can go back
    // to the hole's list (the cursor returns it there).
    if (field && pCursor->GetHeldSeed() < 0) {
        if (canTake) pCursor->TakeRipeSeed(*field, hole);
        return;
    }
    // With a seed in hand the marker is an ordinary slot. It was built without a chain head, so
    // the chain is normally its own record alone.
    CSeedButton::Click();
}

void CRipeSeedMarker::OnReset() {
    m_fPop = 0;
    // Starting at full size keeps a seed that is already there from being announced, since
    // AnnounceRipe needs a factor of 0.
    m_fIconFactor = 1.0f;
    m_pNameText->Stop();
}

void CRipeSeedMarker::AnnounceRipe() {
    // The factor reaches 0 in an Update that finds the marker empty, so one must run before the
    // seed arrives. This also stops a second announcement while the seed is showing.
    if (m_fIconFactor != 0 || IsEmpty()) return;
    m_fPop = showTime;
    m_pSeedEffect->PlaySound();
    if (!newPlant) return;
    m_pNameText->SetPlant(m_pRecord->plantIndex);
    m_pNameText->x = rect.x1 + iconDx;
    m_pNameText->y = rect.y1 + iconDy;
    m_pNameText->Start();
    m_pNameText->PlaySound();
}

void CRipeSeedMarker::Update(float dt) {
    CSeedButton::Update(dt);
    if (mayEnable) bEnabled = !IsEmpty() && !blocked;
    if (m_fPop != 0) {
        m_fPop = std::max(m_fPop - dt, 0.0f);
        // u runs from 0 to 1 over showTime. The curve overshoots before settling: u 0.5 gives 1.0,
        // u 0.75 gives 1.125 and u 1 gives 1.0.
        float u = showTime > 0 ? 1 - m_fPop / showTime : 1;
        m_fIconFactor = 2 * u * (1.5f - u);
    } else {
        m_fIconFactor = IsEmpty() ? 0.0f : 1.0f;
    }
    m_pNameText->Update(dt);
}

void CRipeSeedMarker::Render() {
    float cx = rect.x1 + iconDx, cy = rect.y1 + iconDy;
    int n;
    float f;
    if (IsEmpty()) {
        // Splits progress into n full quarters and a fraction f of the next: 0.6 gives q 2.4, so
        // two full quarters and 0.4 of the third. Progress 1 would give n 4, so it is turned into
        // the fourth quarter at full span.
        float q = std::clamp(progress, 0.0f, 1.0f) * 4;
        n = int(std::floor(q));
        f = q - float(n);
        if (n >= 4) {
            n = 3;
            f = 1;
        }
    } else {
        n = 3;
        f = 1;
    }
    if (container && hge && !(progress <= 0 && IsEmpty())) {
        float tx, ty, tw, th;
        container->GetTextureRect(&tx, &ty, &tw, &th);
        HTEXTURE tex = container->GetTexture();
        float texW = tex ? float(hge->Texture_GetWidth(tex)) : tw, texH = tex ? float(hge->Texture_GetHeight(tex)) : th;
        float r = tw / 2;
        // Each quarter is cut into small wedges so the ring stays round.
        const int kWedges = 6;
        // Starts at the top, a quarter turn before the x axis; as y grows downwards, the ring
        // fills clockwise.
        float a = -1.5707963f;
        for (int k = 0; k <= n; k++) {
            float span = (k == n ? f : 1.0f) * 1.5707963f;
            if (span <= 0) break;
            for (int w = 0; w < kWedges; w++) {
                float a0 = a + span * float(w) / kWedges, a1 = a + span * float(w + 1) / kWedges;
                hgeTriple t{};
                float px[3] = {cx, cx + std::cos(a0) * r, cx + std::cos(a1) * r};
                float py[3] = {cy, cy + std::sin(a0) * r, cy + std::sin(a1) * r};
                for (int i = 0; i < 3; i++) {
                    t.v[i].x = px[i];
                    t.v[i].y = py[i];
                    t.v[i].z = 0.5f;
                    t.v[i].col = color;
                    // Texture coordinates follow the pixel offset from the centre, so the wedges
                    // uncover the picture in place without turning or stretching it. Dividing by
                    // the texture size gives the 0 to 1 range.
                    t.v[i].tx = (tx + tw / 2 + (px[i] - cx)) / texW;
                    t.v[i].ty = (ty + th / 2 + (py[i] - cy)) / texH;
                }
                t.tex = tex;
                t.blend = BLEND_DEFAULT;
                hge->Gfx_RenderTriple(&t);
            }
            a += 1.5707963f;
        }
    }
    if (!IsEmpty()) m_pIcon->Render(cx, cy, iconScale * m_fIconFactor);
    m_pNameText->Render();
}
