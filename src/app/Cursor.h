// The game's own mouse cursor (the system cursor is hidden). CCursor, the one
// holder (g_pCursor, made by GameMain), draws an optional attached object and
// then the current cursor object, after the screen and under the fader. The
// default cursor is the sprite "cursor" at the mouse; the level's tool cursor
// takes the current place while a tool or seed is held.
#pragma once

#include "hge.h"

class hgeSprite;

class ICursor {
public:
    virtual void Render() = 0;
    virtual void Update(float dt) = 0;
    virtual ~ICursor() = default;
};

// The default cursor: a sprite drawn at the mouse while it is over the window.
class CCursorSprite : public ICursor {
public:
    void Render() override;
    void Update(float) override {}

    void SetSprite(hgeSprite* sprite) { m_pSprite = sprite; }
    hgeSprite* GetSprite() const { return m_pSprite; }
    void SetColor(DWORD color) { m_dwColor = color; }
    DWORD GetColor() const { return m_dwColor; }

private:
    DWORD m_dwColor = 0xFFFFFFFF;
    hgeSprite* m_pSprite = nullptr; // owned by the resource manager
};

class CCursor {
public:
    // Takes the sprite "cursor" from the resource manager (which must exist).
    CCursor();
    ~CCursor(); // deletes the default cursor only
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    void Update(float dt); // attached, then current
    void Render();         // attached, then current

    // The default cursor becomes current, opaque white.
    void ShowDefault();
    // No cursor is drawn.
    void Hide() { m_pCurrent = nullptr; }
    // Not owned; an owner deleting its cursor while current must give the
    // place back first (ShowDefault).
    void SetCurrent(ICursor* cursor) { m_pCurrent = cursor; }
    ICursor* GetCurrent() const { return m_pCurrent; }
    // Drawn under the current cursor; not owned; null clears it.
    void Attach(ICursor* attached) { m_pAttached = attached; }
    ICursor* GetAttached() const { return m_pAttached; }
    CCursorSprite* GetDefault() const { return m_pDefault; }

private:
    ICursor* m_pCurrent = nullptr;
    CCursorSprite* m_pDefault = nullptr;
    ICursor* m_pAttached = nullptr;
};
