// CEffect: a scene node that a game event switches on and off: every effect
// of a field hole (sounds, ring, health bar, thirst, insects, shelter, storm
// damage, ideal glow, magic) and the three field-wide events (storm, drought,
// insect epidemic). The owner creates, starts, stops, updates and draws it;
// an effect may tell a listener (sender id, event code) what happened.
#pragma once

#include "scene/SceneNode.h"

class IGuiListener;

class CEffect : public CSceneNode {
public:
    CEffect();

    // After the seven node operations: the effect's sound, Reset (empty
    // unless a kind says otherwise) and whether it runs.
    virtual void PlaySound() {}
    virtual void Reset() {}
    virtual bool IsActive() const { return active; }

    void SetListener(IGuiListener* l, int senderId, int eventCode);
    void Activate() { active = true; }
    void Deactivate() { active = false; }
    // The saved on byte of an effect: 0 Stop, else Start (no sound); then Reset.
    void Restore(uint8_t on);
    // Tells the listener (sender id, event code); nothing without a listener.
    void Notify();

    bool active = false;
    CSceneNode* owner = nullptr; // the hole, or the field for the field-wide events
    bool enabled = true;         // a hole may disable its water, insects and storm damage

private:
    IGuiListener* m_pListener = nullptr;
    int m_nEventCode = 0;
    int m_nSenderId = 0;
};
