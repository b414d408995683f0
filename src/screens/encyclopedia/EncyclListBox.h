// The encyclopedia's list widgets. CEncyclListBox: a text list box whose rows
// are plants (a number column, the name, a magic or laboratory icon) or zones
// (the first letter coloured, the count of plants), with a highlight bar that
// fades in while a row is selected and a small particle glow at the selected
// row. CEncyclLetterRow: the row of initials of the full index; the letters
// no listed plant begins with are drawn disabled and cannot be clicked.
// Both are owned by their window's container; fonts and sprites are
// resources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/GuiTextListBox.h"

class CEllipseParticleSystem;
class CEncyclListBox;

class CEncyclListItem : public CGuiListItem {
public:
    enum Kind { PLANT = 0, ZONE = 1 };
    enum Icon { ICON_NONE = 0, ICON_MAGIC = 1, ICON_LAB = 2 };
    static constexpr size_t kTextSize = 64; // at most 63 characters

    CEncyclListItem(CEncyclListBox* box, Kind kind, uint32_t index, int number, int icon, const char* text);
    void Render(float x, float y, bool selected) override;

    Kind GetKind() const { return m_eKind; }
    int GetNumber() const { return m_nNumber; }
    int GetIcon() const { return m_nIcon; }
    const char* GetText() const { return m_szText; }

private:
    CEncyclListBox* m_pBox;
    Kind m_eKind;
    int m_nNumber;
    int m_nIcon;
    char m_szText[kTextSize] = {};
};

class CEncyclListBox : public CGuiTextListBox {
public:
    // Reads the look from the ini section `look` (fonts, bar, line, rows,
    // offsets, colours, sounds); hover selection.
    CEncyclListBox(int id, const char* look);
    ~CEncyclListBox() override;

    void Update(float dt) override;
    void Render() override;
    void MouseOver(bool bOver) override;
    void OnSelectionChanged(int previous) override;
    void OnRenderBack() override;
    void Clear() override;

    int AddPlant(uint32_t index, int number, int icon, const char* name);
    int AddZone(uint32_t zone, int number, const char* text);
    CEncyclListItem* GetEntry(int index) const { return static_cast<CEncyclListItem*>(GetItem(index)); }
    float GetBarAlpha() const { return m_fBarAlpha; }
    bool ParticlesRunning() const { return m_bParticles; }

    // Look values the items read.
    hgeFont* pNumFont = nullptr;
    hgeSprite* pLine = nullptr;
    hgeSprite* pIconMagic = nullptr;
    hgeSprite* pIconLab = nullptr;
    float txtX = 0, txtY = 0, numX = 0, numY = 0, markX = 0, markY = 0, parX = 0, parY = 0;
    DWORD dwLineColor = 0xFF000000, dwNumColor = 0xFF000000;

private:
    void StartParticles();
    void StopParticles();

    hgeSprite* m_pBarSprite = nullptr;
    std::unique_ptr<CEllipseParticleSystem> m_pParticles;
    float m_fBarAlpha = 0;
    bool m_bParticles = false;
};

class CEncyclLetterRow : public hgeGUIObject {
public:
    static constexpr int kMaxLetters = 35;

    // The look from section "Encycl.LetterRow".
    CEncyclLetterRow(int id, const char* section);
    ~CEncyclLetterRow() override;
    CEncyclLetterRow(const CEncyclLetterRow&) = delete;
    CEncyclLetterRow& operator=(const CEncyclLetterRow&) = delete;

    void Render() override;
    bool MouseMove(float x, float y) override;
    void MouseOver(bool bOver) override;
    bool MouseLButton(bool bDown) override;

    // Every letter disabled, then those equal to one of the initials enabled.
    void EnableInitials(const std::string& initials);
    bool IsLetterEnabled(int i) const { return i >= 0 && i < m_nLetters && m_bEnabled[i]; }
    int GetLetterCount() const { return m_nLetters; }
    char GetLetter(int i) const { return (i >= 0 && i < m_nLetters) ? m_szLetters[i] : 0; }
    int GetHovered() const { return m_nHovered; }
    // The clicked letter's byte (0 when none or disabled).
    char GetClickedLetter() const { return m_cClicked; }
    // Left edge of letter i from the row's left (tests place the mouse by it).
    float LetterX(int i) const;
    float LetterWidth(int i) const;

    IGuiListener* pListener = nullptr;

private:
    char m_szLetters[kMaxLetters + 1] = {};
    int m_nLetters = 0;
    bool m_bEnabled[kMaxLetters] = {};
    hgeFont* m_pFont = nullptr;
    std::unique_ptr<hgeSprite> m_pUnder;
    DWORD m_dwColor, m_dwColorDown, m_dwColorDisabled;
    float m_fTracking = 0;
    int m_nHovered = -1;
    char m_cClicked = 0;
};
