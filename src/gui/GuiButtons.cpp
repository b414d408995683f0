// The plain buttons: image button, four-frame button, check box, tab button.
#include <algorithm>

#include "app/Sound.h"
#include "gui/GuiControl.h"

namespace {

// A copy of the sprite showing the w x h area at (x, y) of its texture, with
// its hot spot at 0, 0; it keeps the sprite's texture link and blend mode.
hgeSprite* CutFrame(const hgeSprite& spr, float x, float y, float w, float h) {
    hgeSprite* frame = new hgeSprite(spr);
    frame->SetTextureRect(x, y, w, h);
    frame->SetHotSpot(0, 0);
    frame->SetColor(0xFFFFFFFF);
    return frame;
}

// The texture's height, 0 when it cannot be told (no engine or no texture).
float TextureHeight(const hgeSprite& spr) {
    HGE* engine = hgeGetInstance();
    HTEXTURE tex = spr.GetTexture();
    if (!engine || !tex) return 0;
    return float(engine->Texture_GetHeight(tex));
}

DWORD WithAlpha(DWORD col, float a) {
    int n = int(a);
    if (n < 0) n = 0;
    if (n > 255) n = 255;
    return SETA(col, DWORD(n));
}

} // namespace

// ---- CGuiImageButton

CGuiImageButton::CGuiImageButton(int _id, const hgeSprite* sprite, float scale, float hitRadius, float w, float h)
    : CGuiControl(_id), m_fScale(scale) {
    if (sprite) {
        m_pSprite = new hgeSprite(*sprite);
        m_pSprite->SetHotSpot(0, 0);
        m_bDrawn = true;
        w = sprite->GetWidth();
        h = sprite->GetHeight();
    } else {
        m_pSprite = new hgeSprite(0, 0, 0, w, h);
    }
    rect.Set(0, 0, w * scale * hitRadius, h * scale * hitRadius);
    m_fDx = w * scale * (hitRadius - 1) / 2;
    m_fDy = h * scale * (hitRadius - 1) / 2;
}

CGuiImageButton::~CGuiImageButton() { delete m_pSprite; }

void CGuiImageButton::Render() {
    if (!m_bDrawn) return;
    m_pSprite->SetColor(color);
    m_pSprite->RenderEx(rect.x1 + m_fDx, rect.y1 + m_fDy, 0, m_fScale, m_fScale);
}

// ---- CGuiButton

CGuiButton::CGuiButton(int _id, const Desc& desc) : CGuiControl(_id) {
    float w = 0, h = 0;
    if (desc.pSprite) {
        float tx, ty;
        desc.pSprite->GetTextureRect(&tx, &ty, &w, &h);
        w = desc.pSprite->GetWidth();
        h = desc.pSprite->GetHeight();
        float texH = TextureHeight(*desc.pSprite);
        for (int k = 0; k < FRAME_COUNT; k++) {
            float y = ty + float(k) * (h + 1);
            // A frame below the end of the texture is left out (the locked
            // frame then is not drawn); frame 0 is the sprite itself.
            if (k > 0 && texH > 0 && y + h > texH) break;
            m_pFrames[k] = CutFrame(*desc.pSprite, tx, y, w, h);
        }
    }
    rect.Set(0, 0, w * desc.fHitRadius, h * desc.fHitRadius);
    m_fDx = w * (desc.fHitRadius - 1) / 2;
    m_fDy = h * (desc.fHitRadius - 1) / 2;
}

CGuiButton::~CGuiButton() {
    for (hgeSprite*& f : m_pFrames) {
        delete f;
        f = nullptr;
    }
}

void CGuiButton::Render() {
    float x = rect.x1 + m_fDx, y = rect.y1 + m_fDy;
    float a = float(GETA(color));
    if (m_pFrames[FRAME_NORMAL]) {
        m_pFrames[FRAME_NORMAL]->SetColor(WithAlpha(color, a * fNormalOpacity));
        m_pFrames[FRAME_NORMAL]->Render(x, y);
    }
    if (bLocked) {
        if (m_pFrames[FRAME_LOCKED]) {
            m_pFrames[FRAME_LOCKED]->SetColor(WithAlpha(color, std::min(255.0f, 2 * a)));
            m_pFrames[FRAME_LOCKED]->Render(x, y);
        }
    } else if (bPressed) {
        if (m_pFrames[FRAME_PRESSED]) {
            m_pFrames[FRAME_PRESSED]->SetColor(color);
            m_pFrames[FRAME_PRESSED]->Render(x, y);
        }
    } else if (m_fOverFade > 0 && m_pFrames[FRAME_OVER]) {
        m_pFrames[FRAME_OVER]->SetColor(WithAlpha(color, a * m_fOverFade));
        m_pFrames[FRAME_OVER]->Render(x, y);
    }
}

void CGuiButton::Update(float dt) {
    if (!bEnabled) return;
    if (bOver && m_fOverFade < 1) m_fOverFade += 10 * dt;
    else if (!bOver && m_fOverFade > 0) m_fOverFade -= 10 * dt;
    m_fOverFade = std::clamp(m_fOverFade, 0.0f, 1.0f);
}

void CGuiButton::OnReset() { m_fOverFade = 0; }

// ---- CGuiCheckBox

CGuiCheckBox::CGuiCheckBox(int _id, const hgeSprite* sprite) : CGuiControl(_id) {
    float w = 0, h = 0;
    if (sprite) {
        float tx, ty;
        sprite->GetTextureRect(&tx, &ty, &w, &h);
        w = sprite->GetWidth();
        h = sprite->GetHeight();
        m_pNormal = CutFrame(*sprite, tx, ty, w, h);
        m_pChecked = CutFrame(*sprite, tx, ty + h + 1, w, h);
    }
    rect.Set(0, 0, w, h);
}

CGuiCheckBox::~CGuiCheckBox() {
    delete m_pNormal;
    delete m_pChecked;
}

void CGuiCheckBox::Render() {
    if (m_pNormal) {
        m_pNormal->SetColor(color);
        m_pNormal->Render(rect.x1, rect.y1);
    }
    if (bChecked && m_pChecked) {
        m_pChecked->SetColor(color);
        m_pChecked->Render(rect.x1, rect.y1);
    }
}

void CGuiCheckBox::PlayPressSound(bool bDown) {
    if (bFireOnPress) {
        // A box that fires on the press flips there, and only there (with
        // firing on release as well it would flip back on the release).
        if (bDown) bChecked = !bChecked;
    } else if (bFireOnRelease) {
        if (!bDown) {
            bChecked = !bChecked;
            return;
        }
    }
    if (bDown && m_pPressSound) m_pPressSound->Play();
}

// ---- CGuiRadiusButton

CGuiRadiusButton::CGuiRadiusButton(int _id, float x, float y, float w, float h, HTEXTURE tex, float tx, float ty,
                                   float hitRadius)
    : CGuiControl(_id) {
    rect.Set(x, y, x + w * hitRadius, y + h * hitRadius);
    m_fDx = w * (hitRadius - 1) / 2;
    m_fDy = h * (hitRadius - 1) / 2;
    m_pNormal = new hgeSprite(tex, tx, ty, w, h);
    m_pSelected = new hgeSprite(tex, tx + w, ty, w, h);
}

CGuiRadiusButton::~CGuiRadiusButton() {
    delete m_pNormal;
    delete m_pSelected;
}

void CGuiRadiusButton::SetTextureSource(hgeTextureSource* source) {
    m_pNormal->SetTextureSource(source);
    m_pSelected->SetTextureSource(source);
}

void CGuiRadiusButton::Render() {
    // Without a group the button shows its normal frame.
    hgeSprite* spr = IsSelected() ? m_pSelected : m_pNormal;
    spr->SetColor(color);
    spr->Render(rect.x1 + m_fDx, rect.y1 + m_fDy);
}

void CGuiRadiusButton::MouseOver(bool _bOver) { TabMouseOver(_bOver); }

bool CGuiRadiusButton::MouseLButton(bool bDown) { return TabLButton(bDown); }
