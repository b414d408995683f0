#include "gui/GuiRadioGroup.h"

#include "gui/GuiListener.h"
#include "gui/Window.h"

void CGuiRadioGroup::Init() {
    for (auto& p : m_Pages) p = nullptr;
    m_nSelected = -1;
    m_nCount = 0;
}

void CGuiRadioGroup::Add(CWindow* page) {
    if (!page) return;
    // A fixed table of 20: a page past it could never be selected, drawn or
    // deleted safely, so it is not counted and is deleted here.
    if (m_nCount >= kMaxPages) {
        delete page;
        return;
    }
    m_Pages[m_nCount++] = page;
    if (m_nCount == 1) m_nSelected = 0;
}

void CGuiRadioGroup::Select(int i) {
    if (i < 0 || i >= m_nCount) return;
    for (int k = 0; k < m_nCount; ++k) {
        m_Pages[k]->Show(false, false);
        m_Pages[k]->SetActive(false);
    }
    m_Pages[i]->Show(true, false);
    m_Pages[i]->SetActive(true);
    bool changed = i != m_nSelected;
    m_nSelected = i;
    if (changed && m_Pages[i]->GetOwnerListener())
        m_Pages[i]->GetOwnerListener()->OnEvent(GUI_WINDOW_ID, GUI_RESULT_PAGE_SELECTED);
}

void CGuiRadioGroup::Clear() {
    for (int k = 0; k < m_nCount; ++k) {
        delete m_Pages[k];
        m_Pages[k] = nullptr;
    }
    m_nCount = 0;
    m_nSelected = -1;
}

void CGuiRadioGroup::Render() {
    if (CWindow* p = GetSelectedPage()) p->Render();
}

bool CGuiRadioGroup::Update(float dt) {
    CWindow* p = GetSelectedPage();
    return p ? p->Update(dt) : false;
}
