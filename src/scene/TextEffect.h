// CTextEffect: a short text drawn letter by letter from a kit font, each
// letter the font's sprite of its character with its own clock, offset,
// scale and colour, so that letters can move and fade one after another.
// The base centres the text on the render point and runs the letters; a
// variant (CTextEffectWave) decides what each letter does. Owned by whoever
// made it (the new-plant and magic-name effects); the font is not owned.
#pragma once

#include "hgecolor.h"
#include "hgefont.h"
#include "hgesprite.h"

struct CTextLetter {
    bool active = false;
    float clock = 0;        // seconds; drawn only from 0 on
    float endTime = 1.0f;   // seconds
    float baseX = 0, baseY = 0;
    float x = 0, y = 0;     // drawn offset from the render point
    float scale = 1.0f;
    hgeColorRGB color{1.0f, 1.0f, 1.0f, 1.0f};
    hgeColorRGB colorStep{0.0f, 0.0f, 0.0f, 0.0f}; // per second
    hgeSprite* sprite = nullptr; // the font's sprite of the letter, not owned
};

class CTextEffect {
public:
    static constexpr int kMaxLetters = 100;
    static constexpr int kMaxText = kMaxLetters - 1; // longer texts are cut here

    CTextEffect() = default;
    CTextEffect(const CTextEffect&) = delete;
    CTextEffect& operator=(const CTextEffect&) = delete;
    virtual ~CTextEffect() = default;

    // When active, every active letter whose clock is not negative, at
    // (x + letter x, y + letter y).
    virtual void Render(float x, float y);
    // Every active letter's clock += dt, then UpdateLetter; the effect stays
    // active while a letter is; then OnUpdate.
    virtual void Update(float dt);

    void SetFont(hgeFont* f) { m_pFont = f; }
    hgeFont* GetFont() const { return m_pFont; }
    // Copies the text (null counts as empty, at most 99 characters) and
    // measures it with the font, which must be set first.
    void SetText(const char* text);
    const char* GetText() const { return m_szText; }
    // Lays the letters out centred on the render point and starts them.
    void Start();
    // Every letter inactive.
    void Clear();

    bool IsActive() const { return m_bActive; }
    float GetTextWidth() const { return m_fTextWidth; }
    float GetTextHeight() const { return m_fTextHeight; }
    const CTextLetter& GetLetter(int i) const { return m_Letters[i]; }

protected:
    virtual void InitLetter(CTextLetter& letter, int index) { (void)letter; (void)index; }
    virtual void UpdateLetter(CTextLetter& letter, int index, float dt) { (void)letter; (void)index; (void)dt; }
    virtual void OnUpdate(float dt) { (void)dt; }
    virtual void OnStart() {}

    bool m_bActive = false;
    hgeFont* m_pFont = nullptr;
    char m_szText[kMaxLetters] = {};
    CTextLetter m_Letters[kMaxLetters];
    float m_fTextWidth = 0;
    float m_fTextHeight = 0;
};
