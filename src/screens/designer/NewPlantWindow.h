// CNewPlantWindow: the dialog the tree designer shows on Save. It decides by
// the gene hash whether the design is new to the plant library, adds it when
// it is (named from its hash, discovered now, an artificial plant), and says
// which case it was with the plant's name. OK reports RESULT_NEW or
// RESULT_EXISTING to the owner (DesignerCode, ScreenCodes.h). Made by the designer screen when it loads.
#pragma once

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "screens/ScreenCodes.h"

struct CDNARecord;
class CDNATable;

class CNewPlantWindow : public CDialog {
public:
    enum {
        ID_BACKGROUND = 0, ID_OK = 1, ID_TITLE = 4, ID_BOTTLES = 6, ID_NAME = 10, ID_SECTION = 11, ID_MODE = 12,
        ID_MESSAGE_NEW = 13, ID_MESSAGE_OLD = 14
    };
    enum { RESULT_NEW = DesignerCode::kNewPlant, RESULT_EXISTING = DesignerCode::kExistingPlant };
    static constexpr const char* kSection = "Window.NewPlant";

    CNewPlantWindow();
    ~CNewPlantWindow() override;

    // Looks the record up by its gene hash and appends it when it is new;
    // nothing for a null record. The library is the game's unless set.
    void SetRecord(const CDNARecord* record);
    void ShowPlant(bool isNew, const CDNARecord* record);
    bool IsNewPlant() const { return m_bNew; }
    // The library index the dialog shows (-1 before SetRecord).
    int GetShownIndex() const { return m_nShown; }
    void OnOk();

    CDNATable* pLibrary = nullptr;

private:
    CEventMap<CNewPlantWindow> m_Events{this};
    bool m_bNew = false;
    int m_nShown = -1;
};
