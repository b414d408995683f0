/*
 * Turns a watched gene hash into label text: Reset reads the hash through the owner's pointer,
 * looks it up in the plant table and copies the name found, or the stored fallback when the hash
 * is 0.
 */
#include "gui/GuiPlantNameText.h"

#include <cstdarg>

#include "app/Globals.h"
#include "gui/GuiUtil.h"
#include "plants/DNATable.h"
#include "records/DNARecord.h"

CGuiPlantNameText::CGuiPlantNameText(int _id) : CGuiText(_id) {}

void CGuiPlantNameText::SetEmptyText(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    GuiFormatV(m_szEmpty, sizeof(m_szEmpty), format, args);
    va_end(args);
}

void CGuiPlantNameText::Reset() {
    if (!pWatched || *pWatched == 0) {
        SetText("%s", m_szEmpty);
        return;
    }
    CDNATable* table = pTable ? pTable : g_pDNATable;
    // Without a table, or with a hash it does not hold, the previous text stays.
    if (!table) return;
    int index = table->FindByHash(*pWatched);
    CDNARecord* record = index >= 0 ? table->Get(index) : nullptr;
    // The name comes from a plant file: shown as plain text, bounded by its field.
    if (record) SetText("%.*s", int(CDNARecord::kNameSize - 1), record->name);
}
