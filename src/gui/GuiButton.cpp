/*
 * Cuts a button's state frames out of one texture and layers them. Render draws the normal frame
 * as the base and at most one state frame over it: locked wins over pressed, and pressed over the
 * mouse-over frame. Update moves the over fade from bOver, while OnReset and DropMouse clear it at
 * once.
 */
#include "gui/GuiButton.h"

#include <algorithm>

#include "gui/GuiUtil.h"

namespace {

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

CGuiButton::CGuiButton(int _id, const Desc& desc) : CGuiControl(_id) {
    float w = 0, h = 0;
    if (desc.pSprite) {
        float tx, ty;
        desc.pSprite->GetTextureRect(&tx, &ty, &w, &h);
        w = desc.pSprite->GetWidth();
        h = desc.pSprite->GetHeight();
        float texH = TextureHeight(*desc.pSprite);
        for (int k = 0; k < FRAME_COUNT; k++) {
            // With ty 0 and h 20 the frames start at 0, 21, 42 and 63. In a texture 64 high the
            // third ends at 62 and fits; the fourth would end at 83 and stays null. An unknown
            // height (0) skips this test.
            float y = ty + float(k) * (h + 1);
            // A frame below the end of the texture is left out (the locked
            // frame then is not drawn); frame 0 is the sprite itself.
            if (k > 0 && texH > 0 && y + h > texH) break;
            m_pFrames[k] = GuiCutFrame(*desc.pSprite, tx, y, w, h);
        }
    }
    rect.Set(0, 0, w * desc.fHitRadius, h * desc.fHitRadius);
    // Centres the image in the enlarged hit area: width 40 and radius 1.5 give a rect 60 wide and
    // an offset of 10.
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
            // Drawn at twice the control's alpha, so it is fully opaque from alpha 128 on and runs
            // ahead of the normal frame in a fade.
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
    // A long step can overshoot: 0.95 plus 10 * 0.02 is 1.15, cut back to 1.
    m_fOverFade = std::clamp(m_fOverFade, 0.0f, 1.0f);
}

void CGuiButton::OnReset() { m_fOverFade = 0; }

void CGuiButton::DropMouse() {
    CGuiControl::DropMouse();
    m_fOverFade = 0; // no update runs while covered: the over frame would stay
}
