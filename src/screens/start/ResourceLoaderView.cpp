/*
 * Draws the loader's progress as a bar that fills upwards, by cutting rows off the top of the full
 * bar's texture rectangle. That changes a sprite owned by the resource manager, so the original
 * rectangle is saved at creation, used as the base for each frame and restored at the end.
 */
#include "screens/start/ResourceLoaderView.h"

#include <cmath>

#include "app/Globals.h"
#include "hgeresource.h"

CResourceLoaderView::CResourceLoaderView(hgeResourceManager* resources) : CResourceLoader(resources) {
    if (!resources) return;
    m_pLoading = resources->GetSprite("sprLoaderLoading");
    m_pEmpty = resources->GetSprite("sprLoaderEmpty");
    m_pFull = resources->GetSprite("sprLoaderFull");
    if (m_pFull) m_pFull->GetTextureRect(&m_fFullX, &m_fFullY, &m_fFullW, &m_fFullH);
}

// The rectangle is restored first, because the sprite must not be touched after its group is
// purged.
CResourceLoaderView::~CResourceLoaderView() {
    // The full bar's rectangle as it was, for the manager's later users.
    if (m_pFull) m_pFull->SetTextureRect(m_fFullX, m_fFullY, m_fFullW, m_fFullH);
    if (m_pResources) m_pResources->Purge(kGroup);
}

int CResourceLoaderView::HiddenRows() const {
    float p = m_fProgress < 0 ? 0 : (m_fProgress > 1 ? 1 : m_fProgress);
    return int(std::floor((1.0f - p) * m_fFullH));
}

void CResourceLoaderView::Render() {
    hge->Gfx_Clear(0);
    if (m_pLoading) m_pLoading->Render(400, 359);
    if (m_pEmpty) m_pEmpty->Render(330, 209);
    if (m_pFull) {
        float hidden = float(HiddenRows());
        // At 25 percent of a bar 200 high, 150 rows are hidden: the lower 50 are drawn at 209 +
        // 150 = 359, so the bottom edge stays in place.
        m_pFull->SetTextureRect(m_fFullX, m_fFullY + hidden, m_fFullW, m_fFullH - hidden);
        if (m_fFullH - hidden > 0) m_pFull->Render(330, 209 + hidden);
    }
}
