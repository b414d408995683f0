/*
 * Draws list rows as texts and moves a bar behind the selected one. A selection change sets the
 * bar's target, Update brings the bar nearer to it over time, and OnRenderBack draws it.
 * SelectItem and wheel scrolling put the bar on its target at once. The items take font, scale and
 * colours from their box when drawn.
 */
#include "gui/GuiTextListBox.h"

#include <cmath>
#include <cstdio>

#include "app/Sound.h"
#include "gui/GuiUtil.h"

CGuiTextListItem::CGuiTextListItem(uint32_t v, const char* text, CGuiTextListBox* box) : m_pBox(box) {
    value = v;
    snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
}

void CGuiTextListItem::Render(float x, float y, bool selected) {
    hgeFont* font = m_pBox ? m_pBox->GetFont() : nullptr;
    if (!font) return;
    DWORD c = selected ? m_pBox->dwSelTextColor : m_pBox->dwTextColor;
    // The rows share the box's font, so its colour and scale are put back after each text.
    DWORD savedColor = font->GetColor();
    float savedScale = font->GetScale();
    font->SetColor(GuiWithAlpha(c, GuiAlpha(m_pBox->color)));
    font->SetScale(m_pBox->fFontScale);
    font->Render(x, y, HGETEXT_LEFT, m_szText);
    font->SetScale(savedScale);
    font->SetColor(savedColor);
}

CGuiTextListBox::CGuiTextListBox(int _id, const Desc& desc)
    : CGuiListBox(_id), fFontScale(desc.fontScale), m_pFont(desc.font), m_pBar(desc.bar) {
    SetItemHeight(desc.itemHeight);
    m_nRows = desc.rows;
    rect.Set(0, 0, m_pBar ? m_pBar->GetWidth() : 0.0f, m_fItemHeight * float(desc.rows));
}

void CGuiTextListBox::AimBar() {
    // The offset is measured from the list's top edge: item 5 with top row 2 and height 20 gives
    // 60. A selection scrolled off above the top leaves the target as it was.
    if (m_nSelected >= m_nTop) m_fBarTarget = float(m_nSelected - m_nTop) * m_fItemHeight;
}

void CGuiTextListBox::OnSelectionChanged(int previous) {
    if (m_nSelected >= 0 && m_nSelected >= m_nTop) {
        AimBar();
        if (bEnabled && bVisible && pOverSound && m_nSelected != previous) pOverSound->Play();
    }
    // With no earlier selection there is no row to glide from, so the bar jumps.
    if (previous < 0) m_fBarY = m_fBarTarget;
}

void CGuiTextListBox::SelectItem(int index) {
    Select(index);
    m_fBarY = m_fBarTarget;
}

bool CGuiTextListBox::MouseWheel(int notches) {
    int top = m_nTop;
    bool answer = CGuiListBox::MouseWheel(notches);
    // The bar stays on the selected item when the rows move under it.
    if (m_nTop != top) {
        AimBar();
        m_fBarY = m_fBarTarget;
    }
    return answer;
}

void CGuiTextListBox::Update(float dt) {
    float d = m_fBarTarget - m_fBarY;
    // Each step covers a share of the remaining distance, so the last bit is closed by a snap.
    if (std::fabs(d) < 0.05f) {
        m_fBarY = m_fBarTarget;
        return;
    }
    // At dt = 0.01 the bar covers half the remaining way. Above 0.02 the share would pass 1 and
    // overshoot, hence the limit.
    float k = 50.0f * dt;
    if (k > 1) k = 1;
    m_fBarY += d * k;
}

void CGuiTextListBox::OnRenderBack() {
    // Only behind a row that is shown and holds an item.
    if (!m_pBar || m_nSelected < 0 || !SelectionVisible()) return;
    // The bar's own alpha is multiplied by the control's, so it fades along with the list.
    m_pBar->SetColor(GuiWithAlpha(dwBarColor, GuiAlpha(dwBarColor) * GuiAlpha(color) / 255));
    m_pBar->Render(rect.x1, rect.y1 + m_fBarY);
}
