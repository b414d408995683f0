// CMapFreeTitle: the free-gardening map's animated title (id 15 of
// "Window.Map"): the title picture cut from "sprMap.Title.Freedarden" with a
// highlight frame (the same size, one pixel below it on the texture) swept in
// from the left behind a moving mask, its colour running from
// free_title_col_start to free_title_col_end from the restart on, and a
// particle trail ("parMap.Title.Freedarden") fired below the title's top
// left and then riding the mask along the title's top edge. Owned by the
// map window.
#pragma once

#include <memory>

#include "hgecolor.h"
#include "hgegui.h"

class hgeSprite;
class hgeParticleSystem;
class CSound;

class CMapFreeTitle : public hgeGUIObject {
public:
    explicit CMapFreeTitle(int id);
    ~CMapFreeTitle() override;

    // Timers 0, one update by the mask time (the end state), particles cleared.
    void Reset() override;
    // Reset, then the sweep from the start after free_title_mask_delay.
    void Restart();
    void Update(float dt) override;
    void Render() override;

    float GetMaskPos() const { return m_fMaskPos; }
    float GetMaskTimer() const { return m_fMaskTimer; }
    DWORD GetHighlightColor() const { return m_Color.GetHWColor(); }
    const hgeParticleSystem* GetParticles() const { return m_pParticles.get(); }

private:
    std::unique_ptr<hgeSprite> m_pTitle;
    std::unique_ptr<hgeSprite> m_pHighlight;
    std::unique_ptr<hgeParticleSystem> m_pParticles;
    std::unique_ptr<CSound> m_pSound;
    hgeColorRGB m_ColStart, m_ColEnd, m_Color;
    float m_fParY, m_fMaskTime, m_fColorTime, m_fMaskDelay, m_fMargin;
    float m_fW = 0, m_fH = 0, m_fTx = 0, m_fTy = 0;
    float m_fMaskTimer = 0, m_fColorTimer = 0, m_fMaskPos = 0;
};
