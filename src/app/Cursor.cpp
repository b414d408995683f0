/*
 * Draws the mouse cursor at the pointer while it is over the window, updating and drawing any
 * attached object before it.
 */
#include "app/Cursor.h"

#include "app/Globals.h"
#include "hgeresource.h"
#include "hgesprite.h"

void CCursorSprite::Render() {
    if (!hge || !hge->Input_IsMouseOver()) return;
    float x = 0, y = 0;
    hge->Input_GetMousePos(&x, &y);
    if (!m_pSprite) return;
    m_pSprite->SetColor(m_dwColor);
    m_pSprite->Render(x, y);
}

CCursor::CCursor() {
    m_pDefault = new CCursorSprite;
    // Without a resource manager the sprite is null, and Render then draws nothing.
    m_pDefault->SetSprite(g_pResources ? g_pResources->GetSprite("cursor") : nullptr);
    m_pCurrent = m_pDefault;
}

CCursor::~CCursor() {
    if (m_pCurrent == m_pDefault) m_pCurrent = nullptr;
    delete m_pDefault;
}

void CCursor::Update(float dt) {
    if (m_pAttached) m_pAttached->Update(dt);
    if (m_pCurrent) m_pCurrent->Update(dt);
}

void CCursor::Render() {
    // Goes first so that the cursor lies on top of the attached object.
    if (m_pAttached) m_pAttached->Render();
    if (m_pCurrent) m_pCurrent->Render();
}

void CCursor::ShowDefault() {
    m_pCurrent = m_pDefault;
    m_pDefault->SetColor(0xFFFFFFFF);
}
