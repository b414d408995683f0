// CGuiPlantNameText: a label (control type 5) that shows the name of the
// plant whose gene hash it watches (a variable of its owner), or a fallback
// text when no plant is watched. Reset refreshes the text. Owned by its
// window's container; the library is the game's plant library unless set.
#pragma once

#include <cstdint>

#include "gui/GuiText.h"

class CDNATable;

class CGuiPlantNameText : public CGuiText {
public:
    explicit CGuiPlantNameText(int id);

    // Refreshes the text from the watched hash.
    void Reset() override;
    // The fallback text (at most 255 characters); a null format changes nothing.
    void SetEmptyText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* GetEmptyText() const { return m_szEmpty; }

    const uint32_t* pWatched = nullptr; // the owner's gene hash, not owned
    CDNATable* pTable = nullptr;        // null: g_pDNATable

private:
    char m_szEmpty[kTextSize] = {};
};
