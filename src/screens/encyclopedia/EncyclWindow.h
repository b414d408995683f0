// CEncyclWindow: the encyclopedia book. It owns its title page, its list
// page and its plant page, a small window stack on which the title page and
// one content page are shown, and the history the pages push onto before
// every change (Back pops it). A host (the encyclopedia screen in browse
// mode; the tree designer and the free-gardening level in pick mode) pushes
// the book on its own stack and hears (-1, RESULT_CLOSED) when it closes by
// Pick, Done or Cancel; GetSelectedPlant then gives the picked library index or -1.
//
// Changing the content page fades the shown content page out and shows the
// next one (the pending page) when the fade is done; the title page stays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/LevelCodes.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "screens/encyclopedia/EncyclHistory.h"

class CWindowStack;
class CEncyclMainPage;
class CEncyclListPage;
class CEncyclPlantPage;

class CEncyclWindow : public CDialog {
public:
    static constexpr int kHistorySize = 1000;
    static constexpr int kZones = 7;
    enum { ID_BOOK_BACK = 11, ID_BACK = 9, ID_CONTENTS = 10, ID_DONE = 12, ID_PICK = 13, ID_CANCEL = 14 };
    enum { RESULT_CLOSED = LevelCode::kBookClosed };

    // hostStack: the host's window stack (the book is shown on it).
    explicit CEncyclWindow(CWindowStack* hostStack);
    ~CEncyclWindow() override;

    void OnEnter() override;
    bool Update(float dt) override;
    void Render() override;

    void SetPickMode(bool pick);
    bool IsPickMode() const { return m_bPickMode; }
    int GetSelectedPlant() const { return m_nSelected; }

    CEncyclHistory& History() { return m_History; }
    CEncyclListPage* GetListPage() const { return m_pListPage.get(); }
    CEncyclPlantPage* GetPlantPage() const { return m_pPlantPage.get(); }
    CEncyclMainPage* GetMainPage() const { return m_pMainPage.get(); }
    CWindowStack* GetBookStack() const { return m_pBookStack.get(); }
    // The content page on the book's stack (list or plant page), null while switching.
    CDialog* GetShownPage() const;
    CDialog* GetPendingPage() const { return m_pPending; }
    const std::vector<std::string>& GetZoneNames() const { return m_ZoneNames; }

    // Handlers (public for the tests).
    void OnBack();
    void OnContents();
    void OnDone();
    void OnPick();

private:
    void OnOpenPlant();
    void OnListAgain();
    void OnContentsShown();
    void OnPlantsShown();
    void OnPlantPageShown();
    void OnPlantPageLeft();
    void FadeContentOut(CDialog* next);
    void ShowNow(CDialog* page);
    void UpdateBack();
    void Close(int plant);
    bool IsShown(const CDialog* page) const;

    int m_nSelected = -1;
    CEncyclHistory m_History{kHistorySize};
    std::unique_ptr<CWindowStack> m_pBookStack;
    std::vector<std::string> m_ZoneNames;
    std::unique_ptr<CEncyclMainPage> m_pMainPage;
    std::unique_ptr<CEncyclListPage> m_pListPage;
    std::unique_ptr<CEncyclPlantPage> m_pPlantPage;
    CDialog* m_pPending = nullptr;
    CEventMap<CEncyclWindow> m_Events{this};
    bool m_bPickMode = false;
};
