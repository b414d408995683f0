// CGuiControl: the game's base for every clickable control, on the kit's
// hgeGUIObject. It adds a listener told of presses (code 0), releases (1) and
// the mouse entering (2) and leaving (3); firing on press and/or on release;
// a toggle mode; a locked state; an over sound and a press sound (shared
// sounds, not owned). Controls live in a window's hgeGUI, which owns and
// deletes them.
#pragma once

#include "gui/GuiListener.h"
#include "hgegui.h"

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
    // Its window stopped taking input under the mouse (a dialog covers it):
    // neither lit nor held any longer; a toggle keeps its state. No event.
    virtual void DropMouse();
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
