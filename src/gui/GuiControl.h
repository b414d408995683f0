// CGuiControl: the game's base for every clickable control, on the kit's
// hgeGUIObject. It adds a listener told of presses (code 0), releases (1) and
// the mouse entering (2) and leaving (3); firing on press and/or on release;
// a toggle mode; a locked state; an over sound and a press sound (shared
// sounds, not owned).
//
// This header also holds the plain buttons built on it: the image button
// (control type 12), the four-frame button (15), the check box (13), the tab
// button with a hit radius (18), and the tree designer's colour swatches with
// their colour object CColorAnimSprite. Controls live in a window's hgeGUI,
// which owns and deletes them.
#pragma once

#include "hgecolor.h"
#include "hgegui.h"
#include "hgesprite.h"

#include "gui/GuiListener.h"

class CSound;

// What a tab button reads to know whether it is the selected one. The radio
// group of the tab panels (CGuiRadioGroup) derives from it.
class IRadioSelection {
public:
    virtual int GetSelectedIndex() const = 0;

protected:
    ~IRadioSelection() = default;
};

class CGuiControl : public hgeGUIObject {
public:
    // Not static, visible, enabled, an empty rectangle, colour 0xFFFFFFFF.
    explicit CGuiControl(int id);

    // Clears pressed and over, then OnReset.
    void Reset() override;
    // Over flag, over sound, and (unless locked) (id, 2) or (id, 3).
    void MouseOver(bool bOver) override;
    // The press/release state machine; answers whether the control fired.
    bool MouseLButton(bool bDown) override;

    // Called at the end of Reset.
    virtual void OnReset() {}
    // Plays the press sound when down and one is set.
    virtual void PlayPressSound(bool bDown);
    // Plays the over sound when over, one is set, and the control is enabled and not locked.
    virtual void PlayOverSound(bool bOver);

    void SetOverSound(CSound* sound) { m_pOverSound = sound; }
    void SetPressSound(CSound* sound) { m_pPressSound = sound; }
    CSound* GetOverSound() const { return m_pOverSound; }
    CSound* GetPressSound() const { return m_pPressSound; }

    // Set directly by owners.
    IGuiListener* pListener = nullptr;
    bool bFireOnPress = true;
    bool bFireOnRelease = false;
    bool bPressed = false; // held, or in toggle mode toggled on
    bool bOver = false;
    bool bLocked = false;  // shown locked; neither fires nor reports enter and leave
    bool bToggle = false;  // every press flips bPressed and fires

protected:
    // Plays the press sound (down), then tells the listener (id, 0 or 1).
    bool Fire(bool bDown);
    // The tab buttons' and swatches' mouse rules: they sound on every press
    // and report enter and leave even when locked, and never touch bPressed.
    bool TabLButton(bool bDown);
    void TabMouseOver(bool bOver);

    CSound* m_pOverSound = nullptr;
    CSound* m_pPressSound = nullptr;
};

// Type 12: one sprite, scaled, with a hit radius that grows (above 1) or
// shrinks (below 1) the clickable area evenly around the picture.
class CGuiImageButton : public CGuiControl {
public:
    // The sprite is copied (hot spot 0, 0). Without a sprite the button is an
    // empty area of w x h that draws nothing but still takes clicks.
    CGuiImageButton(int id, const hgeSprite* sprite, float scale, float hitRadius, float w = 0, float h = 0);
    void Render() override;

    const hgeSprite* GetSprite() const { return m_pSprite; }
    float GetDrawOffsetX() const { return m_fDx; }
    float GetDrawOffsetY() const { return m_fDy; }
    ~CGuiImageButton() override;

private:
    hgeSprite* m_pSprite = nullptr;
    bool m_bDrawn = false; // false for the empty area made without a sprite
    float m_fDx = 0, m_fDy = 0;
    float m_fScale = 1.0f;
};

// Type 15: four frames (normal, over, pressed, locked) cut from the sprite's
// texture, stacked downwards with one pixel between them, and a 0.1 s
// cross-fade of the over frame.
class CGuiButton : public CGuiControl {
public:
    struct Desc {
        float fHitRadius = 1.0f;
        const hgeSprite* pSprite = nullptr;
    };
    enum { FRAME_NORMAL = 0, FRAME_OVER, FRAME_PRESSED, FRAME_LOCKED, FRAME_COUNT };

    CGuiButton(int id, const Desc& desc);
    ~CGuiButton() override;

    void Render() override;
    void Update(float dt) override;
    void OnReset() override;

    // Null for a frame that lies outside the texture.
    const hgeSprite* GetFrame(int i) const { return (i >= 0 && i < FRAME_COUNT) ? m_pFrames[i] : nullptr; }
    float GetDrawOffsetX() const { return m_fDx; }
    float GetDrawOffsetY() const { return m_fDy; }
    float GetOverFade() const { return m_fOverFade; }

    float fNormalOpacity = 1.0f; // scales the normal frame's alpha

protected:
    hgeSprite* m_pFrames[FRAME_COUNT] = {};
    float m_fDx = 0, m_fDy = 0;
    float m_fOverFade = 0;
};

// Type 13: the normal frame, with the checked frame (cut h + 1 pixels below
// it) drawn on top while checked. A click flips the box (on the press with
// the factory's defaults).
class CGuiCheckBox : public CGuiControl {
public:
    CGuiCheckBox(int id, const hgeSprite* sprite);
    ~CGuiCheckBox() override;

    void Render() override;
    // Flips the box: on the press when firing on press, else on the release
    // (after sounding on the press).
    void PlayPressSound(bool bDown) override;

    bool bChecked = false;

private:
    hgeSprite* m_pNormal = nullptr;
    hgeSprite* m_pChecked = nullptr;
};

// Type 18: a tab button; the normal frame and, right of it on the texture,
// the selected frame, shown while its radio group selects its index. It
// sounds on every press and reports enter and leave even when locked.
class CGuiRadiusButton : public CGuiControl {
public:
    CGuiRadiusButton(int id, float x, float y, float w, float h, HTEXTURE tex, float tx, float ty, float hitRadius);
    ~CGuiRadiusButton() override;

    void Render() override;
    void MouseOver(bool bOver) override;
    bool MouseLButton(bool bDown) override;

    // The frames keep drawing after their resource group was purged.
    void SetTextureSource(hgeTextureSource* source);
    // Selected: the group is set and selects this button's index.
    bool IsSelected() const { return pGroup && pGroup->GetSelectedIndex() == nIndex; }

    const IRadioSelection* pGroup = nullptr; // not owned
    int nIndex = -1;

private:
    hgeSprite* m_pNormal = nullptr;
    hgeSprite* m_pSelected = nullptr;
    float m_fDx = 0, m_fDy = 0;
};

// The colour of a swatch: a sprite copy whose corners take the caller's HSV
// colours. Mode 0 flat base colour; 1 horizontal gradient base -/+ second;
// 2 vertical gradient base + k x third (top) to base (bottom), k being the
// multiplier's value or 2.
class CColorAnimSprite {
public:
    explicit CColorAnimSprite(const hgeSprite* sprite);
    ~CColorAnimSprite();
    CColorAnimSprite(const CColorAnimSprite&) = delete;
    CColorAnimSprite& operator=(const CColorAnimSprite&) = delete;

    void SetSources(const hgeColorHSV* base, const hgeColorHSV* second, const hgeColorHSV* third);
    void Apply();
    void Render(float x, float y);
    hgeSprite* GetSprite() const { return m_pSprite; }

    int nMode = 0;
    const int* pMultiplier = nullptr; // caller's, may be null

private:
    const hgeColorHSV* m_pBase = nullptr;
    const hgeColorHSV* m_pSecond = nullptr;
    const hgeColorHSV* m_pThird = nullptr;
    hgeSprite* m_pSprite = nullptr;
};

// The tree designer's colour swatch: a CColorAnimSprite with a frame and a
// glow that fades in while the button is pressed. Mouse handling as the tab
// button.
class CGuiAnimButton : public CGuiControl {
public:
    // frame and glow are resource sprites (not owned, may be null).
    CGuiAnimButton(int id, const hgeSprite* sprite, hgeSprite* frame, hgeSprite* glow);
    ~CGuiAnimButton() override;

    void Render() override;
    void Update(float dt) override;
    void Reset() override;
    void MouseOver(bool bOver) override;
    bool MouseLButton(bool bDown) override;

    CColorAnimSprite* GetColorSprite() const { return m_pColor; }
    float GetFade() const { return m_fFade; }

    hgeSprite* pMarker = nullptr; // not owned; drawn under the swatch when set
    float fMarkerOffset = 0;

protected:
    void UpdateFade(float dt);
    void RenderMarker();
    void RenderGlow();

    CColorAnimSprite* m_pColor = nullptr;
    float m_fCenterX = 0, m_fHeight = 0;
    float m_fFade = 0;
    hgeSprite* m_pFrame = nullptr;
    hgeSprite* m_pGlow = nullptr;
};

class CGuiAnimTabButton : public CGuiAnimButton {
public:
    using CGuiAnimButton::CGuiAnimButton;
    void Update(float dt) override;

    const IRadioSelection* pGroup = nullptr;
    int nIndex = -1;
};

// Three stacked colour stripes with an optional background, a frame and a glow.
class CGuiAnimStackButton : public CGuiAnimButton {
public:
    CGuiAnimStackButton(int id, const hgeSprite* s1, const hgeSprite* s2, const hgeSprite* s3, hgeSprite* frame,
                        hgeSprite* glow, const hgeSprite* background, float spacing);
    ~CGuiAnimStackButton() override;

    void Render() override;
    void Reset() override;

    CColorAnimSprite* GetColorSprite2() const { return m_pColor2; }
    CColorAnimSprite* GetColorSprite3() const { return m_pColor3; }
    float GetStripeOffset(int i) const { return (i >= 0 && i < 3) ? m_fOffsets[i] : 0.0f; }

    DWORD dwBackgroundColor = 0xFFFFFFFF;

protected:
    CColorAnimSprite* m_pColor2 = nullptr;
    CColorAnimSprite* m_pColor3 = nullptr;
    float m_fSpacing = 0;
    float m_fOffsets[3] = {};
    hgeSprite* m_pBackground = nullptr;
};

class CGuiAnimStackTabButton : public CGuiAnimStackButton {
public:
    using CGuiAnimStackButton::CGuiAnimStackButton;
    void Render() override;

    const IRadioSelection* pGroup = nullptr;
    int nIndex = -1;
};
