// CGuiSlider: a float value set by dragging a head along a bar (control
// type 8). It draws a back sprite (the bar), a stretch sprite filling from
// an initial position to the head, the head and a top sprite, horizontally
// or turned upright (vertical). The value runs from a minimum at the start
// of the bar (left, or top) to a maximum. Its listener hears (id, 0) when
// the left button goes down on it and (id, 1) whenever dragging changes the
// value. The sprites are its own copies. Owned by its window's container.
#pragma once

#include "hgegui.h"
#include "hgesprite.h"

class IGuiListener;

class CGuiSlider : public hgeGUIObject {
public:
    // Not static, visible, enabled; rectangle (0, 0, back width, the larger
    // of the back and head heights); value 0.5 of 0..1.
    CGuiSlider(int id, const hgeSprite* back, const hgeSprite* head, const hgeSprite* stretch, float headSpacing,
               float stretchInitPos);
    ~CGuiSlider() override;
    CGuiSlider(const CGuiSlider&) = delete;
    CGuiSlider& operator=(const CGuiSlider&) = delete;

    void Render() override;
    bool MouseMove(float x, float y) override;
    bool MouseLButton(bool bDown) override;

    virtual void SetValue(float v);
    virtual float GetValue() const { return m_fValue; }
    // Only stores the range; the head moves at the next SetValue.
    virtual void SetRange(float min, float max);

    // Swaps the rectangle's width and height when the orientation changes.
    void SetVertical(bool vertical);
    // A copy of the sprite (null: none) drawn over everything.
    void SetTop(const hgeSprite* top);

    // The head's distance from the start of the bar for a value, and back.
    float ValueToPos(float v) const;
    float PosToValue(float p) const;
    float Clamp(float v) const { return v < m_fMin ? m_fMin : (v > m_fMax ? m_fMax : v); }
    // The bar's length: the rectangle's width, or its height when vertical.
    float Length() const;

    bool IsVertical() const { return m_bVertical; }
    bool IsDragging() const { return m_bDragging; }
    float GetHeadPos() const { return m_fHeadPos; }
    float GetMin() const { return m_fMin; }
    float GetMax() const { return m_fMax; }
    float GetHeadSpacing() const { return m_fHeadSpacing; }
    float GetStretchInitPos() const { return m_fInitPos; }
    const hgeSprite* GetBack() const { return m_pBack; }
    const hgeSprite* GetHead() const { return m_pHead; }
    const hgeSprite* GetTop() const { return m_pTop; }

    DWORD dwHeadColor = 0xFFFFFFFF;
    DWORD dwBackColor = 0xFFFFFFFF;
    DWORD dwStretchColor = 0xFFFFFFFF;
    IGuiListener* pListener = nullptr;

protected:
    // The two draw steps the colour slider shares.
    void RenderBack(float a);
    void RenderHead(float a);
    float LineX() const;
    float LineY() const;
    float Rotation() const;

    hgeSprite* m_pBack = nullptr;
    hgeSprite* m_pStretch = nullptr;
    hgeSprite* m_pHead = nullptr;
    hgeSprite* m_pTop = nullptr;
    bool m_bVertical = false;
    float m_fHeadPos = 0;
    float m_fHeadSpacing = 0;
    float m_fInitPos = 0;
    bool m_bDragging = false;
    float m_fMin = 0, m_fMax = 1;
    float m_fValue = 0.5f;
};
