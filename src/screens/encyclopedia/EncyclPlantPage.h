// The encyclopedia's pages besides the lists. CEncyclPlantPage: one plant,
// grown in its pot, with its two parents (their pictures and name buttons
// open their pages), its name, the date it was discovered, its area (zone or
// laboratory), its seed, its magic text, and Prev and Next through the list
// it was opened from. It tells the book (its owner) when it becomes active
// and when it is left (BookCode, ScreenCodes.h). CEncyclMainPage: the title page on the
// left of the book with a greeting that counts the player's plants. Both are
// made once by the book.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/KeyHandler.h"
#include "screens/ScreenCodes.h"
#include "screens/encyclopedia/PlantCatalog.h"

class CEncyclHistory;
class CSound;
class CGuiPlantView;
class CSeedIcon;
struct CDNARecord;

class CEncyclPlantPage : public CDialog {
public:
    enum {
        ID_PLANT = 9, ID_PLANT_BACK = 10, ID_MAGIC_TEXT = 11, ID_PARENT_BACK = 12, ID_PARENT_A = 13,
        ID_PARENT_B = 14, ID_HEADER = 15, ID_AREA = 16, ID_AREA_VAL = 17, ID_ENV_HEADER = 18,
        ID_PREDECESSORS = 19, ID_AREA_BAR = 20, ID_SEED_BAR = 21, ID_PARENT_A_BUTTON = 22,
        ID_PARENT_B_BUTTON = 23, ID_LINE2 = 24, ID_RPAGE_TOP = 25, ID_BRACE_SEED1 = 26, ID_BRACE_SEED2 = 27,
        ID_BRACE_AREA1 = 28, ID_BRACE_AREA2 = 29, ID_SEED = 30, ID_SEED_SHADOW = 31, ID_SEED_TITLE = 32,
        ID_NAME = 33, ID_DISCOVERED = 34, ID_PREV = 35, ID_NEXT = 36, ID_PAGENUM = 37
    };
    enum { RESULT_SHOWN = BookCode::kPlantPageShown, RESULT_LEFT = BookCode::kPlantPageLeft };
    enum { MODE_LIST = 0, MODE_FULL_INDEX = 2 };

    CEncyclPlantPage(CEncyclHistory* history, const std::vector<std::string>* zoneNames);
    ~CEncyclPlantPage() override;

    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate(float dt) override;

    void Open(int mode, int zone, int plant);
    void ShowPlant(int plant);
    void PushHistory();

    int GetMode() const { return m_nMode; }
    int GetPosition() const { return m_nPosition; }
    int GetPlant() const { return m_nPlant; }
    int GetZone() const { return m_nZone; }
    const std::vector<int>& GetPlantList() const { return m_Plants; }
    std::string GetTextOf(int id) const;

    // The discovery date: the format's first "[dd]", "[yy]" and "[mm]"
    // replaced by the day, the four-digit year and the month's name of the
    // time in local time.
    static std::string FormatDate(const std::string& format, int64_t time, const std::vector<std::string>& months);

    void OnPrevPlant();
    void OnNextPlant();
    void OnParentA();
    void OnParentB();

private:
    void OnParentAOver();
    void OnParentAOut();
    void OnParentBOver();
    void OnParentBOut();
    void OpenParent(bool a);
    void SetTextOf(int id, const std::string& text);
    // The plant pictures and the seed icon.
    void CreatePlantViews();
    void DeletePlantParts();
    void ShowPlantViews(const CDNARecord* r, const CDNARecord* pa, const CDNARecord* pb);
    void UpdatePlantViews(float dt);
    void StopAura();
    const char* ZoneName(int zone) const;
    std::string Str(const char* key, const char* def) const;
    void ShowSeed(const CDNARecord* r);

    CEventMap<CEncyclPlantPage> m_Events{this};
    int m_nMode = MODE_FULL_INDEX;
    int m_nPosition = 0;
    int m_nPlant = -1;
    int m_nZone = -1;
    std::vector<std::string> m_Months;
    std::unique_ptr<CSound> m_pFlip;
    CEncyclHistory* m_pHistory;
    const std::vector<std::string>* m_pZoneNames;
    CPlantCatalog m_Catalog;
    std::unique_ptr<CSeedIcon> m_pSeedIcon;
    std::vector<int> m_Plants;
    CGuiPlantView* m_pView = nullptr;
    CGuiPlantView* m_pParentViews[2] = {nullptr, nullptr};
};

class CEncyclMainPage : public CDialog {
public:
    enum { ID_SUBTITLE = 9, ID_INFO = 10, ID_TITLE = 11, ID_TREE = 12, ID_LPAGE_BOTTOM = 13 };

    CEncyclMainPage();
    // The book shows and hides the title page itself: entering keeps it as it is.
    void OnEnter() override {}
    // Keeps the fade state (the book's stack resets its pages on every swap).
    void Reset() override { CWindow::Reset(); }
    // Text 10 := "MainInfo" with the count, then the name.
    void SetInfo(const char* name, int count);
    std::string GetInfo() const;
};
