/*
 * Draws the tool buttons and the trash can, and turns a press on a tool button into a change of
 * what the tool cursor carries. A button lends the cursor its own cursor sprite, so it must
 * outlive the time its tool is held. Positions are taken from rect at drawing time, so a control
 * can be moved after it is built.
 */
#include "gameplay/panel/ToolButton.h"

#include <cmath>

#include "app/Sound.h"
#include "gameplay/panel/ToolCursor.h"
#include "hgeparticle.h"

namespace {
// The new sprite belongs to the caller. Rounding down keeps the hot spot on a whole pixel: a width
// of 33 gives 16.
hgeSprite* CenteredCopy(const hgeSprite* s) {
    if (!s) return nullptr;
    auto* c = new hgeSprite(*s);
    c->SetHotSpot(std::floor(s->GetWidth() / 2), std::floor(s->GetHeight() / 2));
    return c;
}
} // namespace

CToolButton::CToolButton(int _id, const Desc& desc, CToolCursor* cursor)
    : CGuiControl(_id), m_pCursor(cursor), m_nKind(desc.kind), m_fScale(desc.scale) {
    m_pSprite = CenteredCopy(desc.sprite);
    // The cursor picture keeps its own hot spot, the point it turns about
    // while the tool is used; the Book has none and carries the button's.
    m_pCursorSprite = desc.cursor ? new hgeSprite(*desc.cursor) : CenteredCopy(desc.sprite);
    m_pShadow = CenteredCopy(desc.shadow);
    pListener = desc.listener;
    float w = m_pSprite ? m_pSprite->GetWidth() : 32, h = m_pSprite ? m_pSprite->GetHeight() : 32;
    rect.Set(0, 0, w * m_fScale, h * m_fScale);
    // Distance from the rect's corner to the sprite's centred hot spot, in scaled pixels: a width
    // of 65 at scale 0.5 gives 16.
    m_fHalfW = std::floor(w * m_fScale / 2);
    m_fHalfH = std::floor(h * m_fScale / 2);
}

CToolButton::~CToolButton() {
    delete m_pSprite;
    delete m_pCursorSprite;
    delete m_pShadow;
}

// The base call comes first, so the sound plays even without a cursor. Tools are compared by kind,
// not by button; HoldTool itself puts back a different tool that is still carried.
void CToolButton::PlayPressSound(bool down) {
    CGuiControl::PlayPressSound(down);
    if (!down || !m_pCursor) return;
    if (m_pCursor->GetHeldKind() == m_nKind)
        m_pCursor->HoldTool(nullptr, nullptr);
    else
        m_pCursor->HoldTool(this, m_pCursorSprite);
}

void CToolButton::Update(float dt) {
    CGuiControl::Update(dt);
    // Done after the base update, so that a button disabled in mid-press does not stay pressed.
    if (!bEnabled) bPressed = false;
}

void CToolButton::Render() {
    float x = rect.x1 + m_fHalfW, y = rect.y1 + m_fHalfH;
    if (m_pShadow) {
        m_pShadow->SetColor(color);
        m_pShadow->RenderEx(x, y, 0, m_fScale);
    }
    if (m_pSprite) {
        m_pSprite->SetColor(color);
        m_pSprite->RenderEx(x, y, 0, m_fScale);
    }
}

CTrashCan::CTrashCan(int _id) : CGuiControl(_id) {}

CTrashCan::~CTrashCan() { delete m_pParticles; }

// Null keeps the former picture. The rect grows from its present corner, and the zero hot spot
// makes that corner the drawing point.
void CTrashCan::SetSprite(const hgeSprite* sprite) {
    if (!sprite) return;
    m_Sprite = *sprite;
    m_Sprite.SetHotSpot(0, 0);
    m_bHasSprite = true;
    rect.Set(rect.x1, rect.y1, rect.x1 + sprite->GetWidth(), rect.y1 + sprite->GetHeight());
}

// The old system is deleted first, which also ends particles still in flight. The offsets px and
// py count from the can's top left corner.
void CTrashCan::SetParticles(const hgeParticleSystem* resource, float px, float py, float lifeTime) {
    delete m_pParticles;
    m_pParticles = resource ? new hgeParticleSystem(*resource) : nullptr;
    m_fPx = px;
    m_fPy = py;
    if (m_pParticles) m_pParticles->info.fLifetime = lifeTime;
}

void CTrashCan::FireParticles() {
    if (m_pParticles) m_pParticles->FireAt(rect.x1 + m_fPx, rect.y1 + m_fPy);
}

void CTrashCan::Update(float dt) {
    CGuiControl::Update(dt);
    if (m_pParticles) m_pParticles->Update(dt);
}

void CTrashCan::Render() {
    if (m_bHasSprite) {
        m_Sprite.SetColor(color);
        m_Sprite.Render(rect.x1, rect.y1);
    }
    if (m_pParticles) m_pParticles->Render();
}
