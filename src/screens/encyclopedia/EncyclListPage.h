// CEncyclListPage: the right-hand page of the encyclopedia book. It shows
// the contents (the zones with their counts of discovered plants, the
// player's own designs and the full index), the plants of one zone, the
// artificial plants, or the full index with a row of initials. Lists of
// plants are split into pages of the list box's rows; only one page of rows
// is ever built. Before every change the page pushes its state onto the
// book's history, and it tells the book (its owner) what it shows:
// a plant was chosen, a new list was chosen, the contents are shown, a list
// of plants is shown or the page was left (BookCode, ScreenCodes.h). Made once by the book.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"
#include "screens/ScreenCodes.h"
#include "screens/encyclopedia/PlantCatalog.h"

class CEncyclHistory;
class CEncyclListBox;
class CEncyclLetterRow;
class CSound;

class CEncyclListPage : public CDialog {
public:
    enum ListType { LIST_CONTENTS = 0, LIST_ZONE = 1, LIST_ARTIFICIAL = 2, LIST_FULL_INDEX = 3 };
    enum {
        ID_ARTIFICIAL = 14, ID_PLANTS = 15, ID_ZONES = 16, ID_FULL_INDEX = 17, ID_RPAGE_TOP = 19,
        ID_LIST_TOP = 20, ID_LIST_BTM = 21, ID_CONTENTS_HEADER = 22, ID_HEADER = 23, ID_LETTERS = 24,
        ID_NEXT = 25, ID_PREV = 26, ID_PAGENUM = 27
    };
    enum {
        RESULT_PLANT_CHOSEN = BookCode::kPlantChosen,
        RESULT_LIST_CHOSEN = BookCode::kListChosen,
        RESULT_CONTENTS = BookCode::kContentsShown,
        RESULT_PLANTS = BookCode::kPlantsShown
    };

    // zoneNames: the book's seven zone names (not owned).
    CEncyclListPage(CEncyclHistory* history, const std::vector<std::string>* zoneNames);
    ~CEncyclListPage() override;

    void OnEnter() override;
    void OnLeave() override;

    void Open(int type, int zone, int page, bool quiet);
    void ShowType(int type);
    int GetSelectedPlant() const;
    void PushHistory();
    int CountAll() const;

    int GetListType() const { return m_nType; }
    int GetPage() const { return m_nPage; }
    int GetLastPage() const { return m_nLastPage; }
    int GetZone() const { return m_nZone; }
    const std::vector<int>& GetPlantList() const { return m_Plants; }
    CEncyclListBox* GetList(int id) const;
    CEncyclLetterRow* GetLetterRow() const;
    CPlantCatalog& Catalog() { return m_Catalog; }

    // The page's handlers (public for the tests that drive them).
    void OnPlantChosen();
    void OnZoneChosen();
    void OnFullIndex();
    void OnArtificial();
    void OnNext();
    void OnPrev();
    void OnLetter();

private:
    void FillContents();
    // collect: the list is read from the library again.
    void FillPlantList(bool collect);
    void RefreshLetterRow();
    void SetHeader(const char* text);
    const char* ZoneName(int zone) const;
    std::string Text(const char* key) const;

    CEventMap<CEncyclListPage> m_Events{this};
    CEncyclHistory* m_pHistory;
    const std::vector<std::string>* m_pZoneNames;
    CPlantCatalog m_Catalog;
    std::unique_ptr<CSound> m_pFlip;
    int m_nType = LIST_CONTENTS;
    int m_nPage = 0, m_nLastPage = 0;
    int m_nZone = -1;
    int m_nQueryZone = 0;
    bool m_bQueryArtificial = false;
    char m_cJumpLetter = 0;
    std::vector<int> m_Plants;
};
