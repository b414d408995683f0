// CToolButton: one tool of the control panel's tool bar (water, insect
// spray, umbrella, book, pollination, cutting). Pressing it hands its tool to
// the tool cursor, or puts the carried tool back, and it stays hidden while
// its tool is carried (a hidden button still takes the click that puts the
// tool back). It keeps its own copies of its button, cursor and shadow
// sprites, hot spots centred. CTrashCan is the panel's trash can. Both are
// owned by the control panel's container.
#pragma once

#include "gui/GuiControl.h"
#include "hgesprite.h"

class CToolCursor;
class hgeParticleSystem;

class CToolButton : public CGuiControl {
public:
    enum Kind { KIND_NONE = 0, KIND_WATER = 1, KIND_INSECT = 2, KIND_UMBRELLA = 3, KIND_BOOK = 4, KIND_POLL = 5,
                KIND_KILL = 6 };
    static constexpr int kKinds = KIND_KILL; // kinds 1..kKinds
    struct Desc {
        int kind = KIND_NONE;
        float scale = 1.0f;
        const hgeSprite* sprite = nullptr;
        const hgeSprite* cursor = nullptr;
        const hgeSprite* shadow = nullptr;
        IGuiListener* listener = nullptr;
    };

    // Without a button sprite the button is an empty 32 x 32 place.
    CToolButton(int id, const Desc& desc, CToolCursor* cursor);
    ~CToolButton() override;

    void Render() override;
    void Update(float dt) override;
    // The press: take the tool, or put it back.
    void PlayPressSound(bool bDown) override;

    int GetKind() const { return m_nKind; }
    hgeSprite* GetCursorSprite() const { return m_pCursorSprite; }

private:
    CToolCursor* m_pCursor;
    int m_nKind;
    float m_fScale;
    hgeSprite* m_pSprite = nullptr;
    hgeSprite* m_pCursorSprite = nullptr;
    hgeSprite* m_pShadow = nullptr;
    float m_fHalfW = 0, m_fHalfH = 0;
};

class CTrashCan : public CGuiControl {
public:
    explicit CTrashCan(int id);
    ~CTrashCan() override;

    void SetSprite(const hgeSprite* sprite);
    // A copy of the resource (none for null); life time -1 emits until stopped.
    void SetParticles(const hgeParticleSystem* resource, float px, float py, float lifeTime);
    void FireParticles();
    void Update(float dt) override;
    void Render() override;

private:
    hgeSprite m_Sprite{0, 0, 0, 0, 0};
    bool m_bHasSprite = false;
    hgeParticleSystem* m_pParticles = nullptr;
    float m_fPx = 0, m_fPy = 0;
};
