// The tree designer's colour swatches and their colour object.
#include <algorithm>
#include <cmath>

#include "gui/GuiControl.h"

namespace {

// Hue wrapped into 0..1, the other three clamped.
hgeColorHSV Normalised(hgeColorHSV c) {
    // floor also wraps negative hues: -0.25 becomes 0.75 and 1.25 becomes 0.25. The sums and
    // differences built in Apply can leave the range either way.
    c.h -= std::floor(c.h);
    c.s = std::clamp(c.s, 0.0f, 1.0f);
    c.v = std::clamp(c.v, 0.0f, 1.0f);
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    return c;
}

// Adding or subtracting HSV colours changes their alpha too, so it is forced to full here.
DWORD Opaque(const hgeColorHSV& c) { return Normalised(c).GetHWColor() | 0xFF000000; }

DWORD ScaledAlpha(DWORD col, float f) {
    int a = int(float(GETA(col)) * f);
    return SETA(col, DWORD(std::clamp(a, 0, 255)));
}

} // namespace

// ---- CColorAnimSprite

CColorAnimSprite::CColorAnimSprite(const hgeSprite* sprite) {
    // A private copy, because Apply recolours the corners. Without a source an empty sprite stands
    // in, so m_pSprite is never null and the other methods need no check.
    m_pSprite = sprite ? new hgeSprite(*sprite) : new hgeSprite(0, 0, 0, 0, 0);
    m_pSprite->SetColor(0);
}

CColorAnimSprite::~CColorAnimSprite() { delete m_pSprite; }

// Keeps the pointers, not the colours: later changes to the sources show at the next Render, and
// the sources must stay alive as long as they are set here.
void CColorAnimSprite::SetSources(const hgeColorHSV* base, const hgeColorHSV* second, const hgeColorHSV* third) {
    m_pBase = base;
    m_pSecond = second;
    m_pThird = third;
    Apply();
}

// When a source the mode needs is null, the sprite keeps the colours it had, which at first is the
// transparent 0 from the constructor.
void CColorAnimSprite::Apply() {
    if (nMode == 0) {
        // The flat mode is the one that keeps the base colour's alpha.
        if (m_pBase) m_pSprite->SetColor(Normalised(*m_pBase).GetHWColor());
    } else if (nMode == 1) {
        if (m_pBase && m_pSecond) {
            // A left to right gradient: corners 0 and 3 are the left edge, 1 and 2 the right. Base
            // hue 0.1 with second hue 0.2 runs from 0.9 (wrapped from -0.1) to 0.3.
            DWORD a = Opaque(*m_pBase - *m_pSecond), b = Opaque(*m_pBase + *m_pSecond);
            m_pSprite->SetColor(a, 0);
            m_pSprite->SetColor(a, 3);
            m_pSprite->SetColor(b, 1);
            m_pSprite->SetColor(b, 2);
        }
    } else if (nMode == 2) {
        if (m_pBase && m_pThird) {
            // A top to bottom gradient ending in the plain base colour. With the default factor 2,
            // base value 0.4 and third value 0.1 give 0.6 at the top.
            float k = pMultiplier ? float(*pMultiplier) : 2.0f;
            DWORD c = Opaque(*m_pBase + *m_pThird * k), base = Opaque(*m_pBase);
            m_pSprite->SetColor(c, 0);
            m_pSprite->SetColor(c, 1);
            m_pSprite->SetColor(base, 2);
            m_pSprite->SetColor(base, 3);
        }
    }
}

void CColorAnimSprite::Render(float x, float y) {
    Apply();
    m_pSprite->Render(x, y);
}

// ---- CGuiAnimButton

CGuiAnimButton::CGuiAnimButton(int _id, const hgeSprite* sprite, hgeSprite* frame, hgeSprite* glow)
    : CGuiControl(_id), m_pFrame(frame), m_pGlow(glow) {
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    float w = sprite ? sprite->GetWidth() : 0, h = sprite ? sprite->GetHeight() : 0;
    // Without a sprite there is no swatch and the rect is empty, hence the null checks in Render
    // and Reset.
    if (sprite) m_pColor = new CColorAnimSprite(sprite);
    rect.Set(0, 0, w, h);
    m_fCenterX = w / 2;
    m_fHeight = h;
}

CGuiAnimButton::~CGuiAnimButton() { delete m_pColor; }

void CGuiAnimButton::RenderMarker() {
    // Placed from the current rect, so the marker follows the button when it is moved; it hangs at
    // the middle of the lower edge.
    if (pMarker) pMarker->Render(rect.x1 + m_fCenterX, rect.y1 + m_fHeight + fMarkerOffset);
}

void CGuiAnimButton::RenderGlow() {
    if (!m_pGlow || m_fFade <= 0) return;
    m_pGlow->SetColor(ScaledAlpha(0xFFFFFFFF, m_fFade * float(GETA(color)) / 255.0f));
    m_pGlow->Render(rect.x1, rect.y1);
}

void CGuiAnimButton::Render() {
    RenderMarker();
    if (m_pColor) m_pColor->Render(rect.x1, rect.y1);
    if (m_pFrame) m_pFrame->Render(rect.x1, rect.y1);
    RenderGlow();
}

void CGuiAnimButton::UpdateFade(float dt) {
    if (!bEnabled) return;
    m_fFade += (bPressed ? 10.0f : -10.0f) * dt;
    m_fFade = std::clamp(m_fFade, 0.0f, 1.0f);
}

void CGuiAnimButton::Update(float dt) { UpdateFade(dt); }

void CGuiAnimButton::Reset() {
    if (m_pColor) m_pColor->Apply();
    m_fFade = 0;
}

void CGuiAnimButton::MouseOver(bool _bOver) { TabMouseOver(_bOver); }

bool CGuiAnimButton::MouseLButton(bool bDown) { return TabLButton(bDown); }

void CGuiAnimTabButton::Update(float dt) {
    // Overwritten before the fade step, so the glow follows the group's selection and not the
    // mouse. Without a group the button counts as released.
    bPressed = pGroup && pGroup->GetSelectedIndex() == nIndex;
    CGuiAnimButton::Update(dt);
}

// ---- CGuiAnimStackButton

CGuiAnimStackButton::CGuiAnimStackButton(int _id, const hgeSprite* s1, const hgeSprite* s2, const hgeSprite* s3,
                                         hgeSprite* frame, hgeSprite* glow, const hgeSprite* background,
                                         float spacing)
    : CGuiAnimButton(_id, s1, frame, glow), m_fSpacing(spacing) {
    if (s2) m_pColor2 = new CColorAnimSprite(s2);
    if (s3) m_pColor3 = new CColorAnimSprite(s3);
    if (background) m_pBackground = new hgeSprite(*background);
    float w1 = s1 ? s1->GetWidth() : 0, h1 = s1 ? s1->GetHeight() : 0;
    float h2 = s2 ? s2->GetHeight() : 0, h3 = s3 ? s3->GetHeight() : 0;
    m_fOffsets[0] = 0;
    // With spacing 2 and three stripes 10 high the offsets are 0, 12 and 24, and the rect is 34
    // high. A missing stripe has height 0 but its spacing still counts.
    m_fOffsets[1] = spacing + h1;
    m_fOffsets[2] = spacing + h1 + h2 + spacing;
    rect.Set(0, 0, w1, m_fOffsets[2] + h3);
    // The base constructor measured the first stripe alone; the marker needs the middle and height
    // of the whole stack.
    m_fCenterX = w1 / 2;
    m_fHeight = rect.y2 - rect.y1;
}

CGuiAnimStackButton::~CGuiAnimStackButton() {
    // The first stripe, m_pColor, is deleted by the base destructor.
    delete m_pColor2;
    delete m_pColor3;
    delete m_pBackground;
}

void CGuiAnimStackButton::Render() {
    // The stripes are drawn below through GetSprite, which bypasses CColorAnimSprite::Render and
    // its Apply, so their colours must be refreshed here.
    if (m_pColor) m_pColor->Apply();
    if (m_pColor2) m_pColor2->Apply();
    if (m_pColor3) m_pColor3->Apply();
    if (m_pBackground) {
        m_pBackground->SetColor(dwBackgroundColor);
        m_pBackground->Render(rect.x1, rect.y1);
    }
    RenderMarker();
    CColorAnimSprite* stripes[3] = {m_pColor, m_pColor2, m_pColor3};
    for (int i = 0; i < 3; i++)
        if (stripes[i]) stripes[i]->GetSprite()->Render(rect.x1, rect.y1 + m_fOffsets[i]);
    if (m_pFrame) m_pFrame->Render(rect.x1, rect.y1);
    RenderGlow();
}

// No Apply is needed here, since Render refreshes all stripes before drawing.
void CGuiAnimStackButton::Reset() { m_fFade = 0; }

void CGuiAnimStackTabButton::Render() {
    // Set at the draw and not in Update, so a changed selection reaches the glow fade only in an
    // Update that follows this Render.
    bPressed = pGroup && pGroup->GetSelectedIndex() == nIndex;
    CGuiAnimStackButton::Render();
}
