// CDialog: a window that fades in and out. Its controls get the colour white
// with the fade's alpha; a full-screen dim layer behind it darkens the screen
// in proportion to that alpha; input (clicks and the key handler) is taken
// only while it is active and the fade has settled. Subclasses fill the
// hooks OnEnter (by default a fade-in), OnLeave, OnUpdate, OnRenderBack,
// OnRenderFront, OnShown (a fade-in completed) and OnHide (a fade-out began).
// A dialog that has faded out to alpha 0 hides, goes inactive and marks
// itself closed; its window stack then takes it off.
//
// The dim layer is one static untextured 800 x 600 sprite drawn in the dim
// colour (Common "fader_color", default "66000000"), which is 0 until the
// game's tuning step sets it with SetDimColor.
#pragma once

#include "gui/Window.h"

class hgeSprite;

class CDialog : public CWindow {
public:
    // Hidden, inactive, empty section name, alpha 0.
    CDialog();
    ~CDialog() override = default;

    // Alpha 0, hidden, fading in false, settled.
    void Reset() override;
    // No dragged control; the container reset; OnEnter; the colour to every control.
    void Enter() override;
    void Leave() override;
    bool Update(float dt) override;
    void Render() override;
    // Keeps the alpha when visible (else from 0); fades in; visible.
    void FadeIn() override;
    // Fades out; OnHide.
    void FadeOut() override;
    // At once: visible = fading in = show, settled, alpha 1 or 0. The closed
    // flag is left alone.
    bool SetShown(bool bShow) override;

    // Fades in whenever the dialog is entered.
    virtual void OnEnter() { Show(true, true); }
    virtual void OnLeave() {}
    virtual void OnUpdate(float dt) { (void)dt; }
    virtual void OnRenderFront() {}
    virtual void OnRenderBack() {}
    virtual void OnShown() {}
    virtual void OnHide() {}

    void ClearDrag() { m_nDragId = -1; }
    // Alpha per second.
    void SetFadeSpeeds(float fadeIn, float fadeOut) {
        m_fFadeInSpeed = fadeIn;
        m_fFadeOutSpeed = fadeOut;
    }
    void SetDimFactor(float f) { m_fDimFactor = f; }
    float GetDimFactor() const { return m_fDimFactor; }

    float GetAlpha() const { return m_fA; }
    bool IsFadingIn() const { return m_bFadingIn; }
    bool IsSettled() const { return m_bSettled; }
    // The colour the controls get: white with the fade's alpha.
    DWORD ControlColor() const;
    // The dim layer's colour now; its alpha is 0 when nothing is drawn.
    DWORD DimLayerColor() const;

    static void SetDimColor(DWORD color);
    static DWORD GetDimColor();
    static hgeSprite& DimSprite();

protected:
    void ApplyColor();

    float m_fDragDx = 0, m_fDragDy = 0;
    int m_nDragId = -1; // above 0: that control follows the mouse (edit mode)
    float m_fDimFactor = 1.0f;
    float m_fFadeInSpeed = 5.0f;
    float m_fFadeOutSpeed = 5.0f;
    float m_fR = 1, m_fG = 1, m_fB = 1, m_fA = 0;
    bool m_bFadingIn = false;
    bool m_bSettled = true;
};
