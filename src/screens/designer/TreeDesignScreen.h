// CTreeDesignScreen: the tree designer's screen. Its window stack shows the
// designer window, the encyclopedia book in pick mode (to load a plant into
// the designer or to fill a like slot) and the new-plant dialog, and it moves
// between them on their reports. Entering restores the player's work plant
// from the save image (or makes a random design); leaving keeps it there and
// saves the player's data. One of the game manager's screens; its resources
// are group 5.
#pragma once

#include <memory>

#include "app/Screen.h"
#include "gui/EventMap.h"

class CWindowStack;
class CTreeDesignWindow;
class CEncyclWindow;
class CNewPlantWindow;

class CTreeDesignScreen : public CScreen {
public:
    static constexpr int kGroup = 5;

    explicit CTreeDesignScreen(CGame* game);
    ~CTreeDesignScreen() override;

    void Leave() override;
    bool Update(float dt) override;
    void Render() override;
    void OnEnter() override;
    void OnLeave() override;
    void Load() override;
    void Unload() override;

    CWindowStack* GetStack() const { return m_pStack.get(); }
    CTreeDesignWindow* GetDesigner() const { return m_pDesigner.get(); }
    CEncyclWindow* GetBook() const { return m_pBook.get(); }
    CNewPlantWindow* GetNewPlant() const { return m_pNewPlant.get(); }

    void OnPickRequest();
    void OnPlantPicked();
    void OnSave();
    void OnNewPlantDone();
    void OnExistingPlantDone();

private:
    CEventMap<CTreeDesignScreen> m_Events{this};
    std::unique_ptr<CWindowStack> m_pStack;
    std::unique_ptr<CTreeDesignWindow> m_pDesigner;
    std::unique_ptr<CEncyclWindow> m_pBook;
    std::unique_ptr<CNewPlantWindow> m_pNewPlant;
};
