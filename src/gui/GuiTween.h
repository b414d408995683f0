// CGuiTween: an invisible control that animates another control of the same
// window (not owned): after a delay it moves the target from an offset to
// another, relative to the target's rest position, and blends its colour,
// over a duration. Ease gives the curve (linear here; subclasses give
// others). Owned by its window's container.
#pragma once

#include "hgecolor.h"
#include "hgegui.h"

class CGuiTween : public hgeGUIObject {
public:
    // Visible, draws nothing, takes no mouse (so that it never hides its
    // target's clicks); its rectangle is the target's rest position.
    CGuiTween(int id, hgeGUIObject* target);

    void Update(float dt) override;

    virtual bool IsPlaying() const { return m_bStarted && m_fTime < fDuration; }
    virtual void Apply(float progress) { SetProgress(Ease(progress)); }
    virtual void SetProgress(float p);
    virtual void OnStart() {}
    virtual float Ease(float p) const { return p; }

    // The target shows at its rest position, the time goes back to -delay.
    // Until the first Start the tween leaves its target alone.
    void Start();
    // The tween's rectangle becomes the target's (its rest position).
    void SyncRect();

    hgeGUIObject* GetTarget() const { return m_pTarget; }
    float GetTime() const { return m_fTime; }

    float fFromX = 0, fFromY = 0, fToX = 0, fToY = 0;
    hgeColorRGB colFrom{1, 1, 1, 1};
    hgeColorRGB colTo{1, 1, 1, 1};
    float fDuration = 1.0f;
    float fDelay = 0;

protected:
    hgeGUIObject* m_pTarget;
    float m_fTime = 0;
    bool m_bStarted = false;
};
