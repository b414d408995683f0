// CGuiTextListBox: the list box of texts the control factory makes (control
// type 6): each row is a CGuiTextListItem, and a bar sprite (not owned)
// glides behind the texts to the selected row. The players dialog lists the
// player names in one. Owned by its window's container.
#pragma once

#include "gui/GuiListBox.h"
#include "hgefont.h"
#include "hgesprite.h"

class CGuiTextListBox;

class CGuiTextListItem : public CGuiListItem {
public:
    static constexpr size_t kTextSize = 64; // at most 63 characters

    CGuiTextListItem(uint32_t value, const char* text, CGuiTextListBox* box);
    void Render(float x, float y, bool selected) override;
    const char* GetText() const { return m_szText; }

private:
    char m_szText[kTextSize] = {};
    CGuiTextListBox* m_pBox;
};

class CGuiTextListBox : public CGuiListBox {
public:
    struct Desc {
        int rows = 10;
        float itemHeight = 1.0f;
        float fontScale = 1.0f;
        hgeFont* font = nullptr;
        hgeSprite* bar = nullptr;
    };

    // Rectangle (0, 0, the bar's width (0 without one), item height x rows).
    CGuiTextListBox(int id, const Desc& desc);

    void Update(float dt) override;
    bool MouseWheel(int notches) override;
    void SelectItem(int index) override;
    void OnSelectionChanged(int previous) override;
    void OnRenderBack() override;

    // Appends a text row.
    int AddText(uint32_t value, const char* text) { return AddItem(new CGuiTextListItem(value, text, this)); }

    hgeFont* GetFont() const { return m_pFont; }
    float GetBarY() const { return m_fBarY; }
    float GetBarTargetY() const { return m_fBarTarget; }

    float fFontScale = 1.0f;
    DWORD dwTextColor = 0xFF000000;
    DWORD dwSelTextColor = 0xFFFF0000;
    DWORD dwBarColor = 0xFFFFFFFF;

private:
    void AimBar();

    hgeFont* m_pFont;
    hgeSprite* m_pBar;
    float m_fBarY = 0;
    float m_fBarTarget = 0;
};
