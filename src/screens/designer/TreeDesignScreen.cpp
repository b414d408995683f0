/*
 * Runs three windows on one stack and lets their result codes drive what is shown next. Load makes
 * the windows and points their reports at one event map; OnEnter then fills the designer, from the
 * backup or with a random design, and puts it on the stack. The handlers share two pieces of state
 * kept in the designer: the edited like slot, which decides what a picked plant is used for, and
 * the skip-regrow flag, which decides whether the preview grows again on return. OnLeave copies
 * the work record and preview seed back to the backup.
 */
#include "screens/designer/TreeDesignScreen.h"

#include "app/Game.h"
#include "app/Globals.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "records/DesignerBackup.h"
#include "screens/designer/NewPlantWindow.h"
#include "screens/designer/TreeDesignWindow.h"
#include "screens/encyclopedia/EncyclWindow.h"

CTreeDesignScreen::CTreeDesignScreen(CGame* game) : CScreen(game) {}

CTreeDesignScreen::~CTreeDesignScreen() {
    if (m_bLoaded) {
        Unload();
        m_bLoaded = false;
    }
}

// A window that already exists is kept. All three windows report under GUI_WINDOW_ID, so the
// result codes alone tell the handlers apart and have to differ from one another.
void CTreeDesignScreen::Load() {
    if (g_pResources) g_pResources->Precache(kGroup);
    if (!m_pStack) m_pStack = std::make_unique<CWindowStack>();
    if (!m_pDesigner) m_pDesigner = std::make_unique<CTreeDesignWindow>(m_pGame);
    if (!m_pBook) m_pBook = std::make_unique<CEncyclWindow>(m_pStack.get());
    if (!m_pNewPlant) m_pNewPlant = std::make_unique<CNewPlantWindow>();
    m_pDesigner->SetOwnerListener(&m_Events);
    m_pBook->SetOwnerListener(&m_Events);
    m_pNewPlant->SetOwnerListener(&m_Events);
    m_Events.Bind(GUI_WINDOW_ID, CTreeDesignWindow::RESULT_PICK, &CTreeDesignScreen::OnPickRequest);
    m_Events.Bind(GUI_WINDOW_ID, CEncyclWindow::RESULT_CLOSED, &CTreeDesignScreen::OnPlantPicked);
    m_Events.Bind(GUI_WINDOW_ID, CTreeDesignWindow::RESULT_SAVE, &CTreeDesignScreen::OnSave);
    m_Events.Bind(GUI_WINDOW_ID, CNewPlantWindow::RESULT_NEW, &CTreeDesignScreen::OnNewPlantDone);
    m_Events.Bind(GUI_WINDOW_ID, CNewPlantWindow::RESULT_EXISTING, &CTreeDesignScreen::OnExistingPlantDone);
}

// The stack was given raw pointers to the windows, so it is emptied and destroyed before them.
void CTreeDesignScreen::Unload() {
    if (m_pStack) m_pStack->CloseAll();
    m_pStack.reset();
    m_pDesigner.reset();
    m_pBook.reset();
    m_pNewPlant.reset();
    m_pGame->PurgeResourceGroup(kGroup);
}

void CTreeDesignScreen::OnEnter() {
    if (!m_pStack || !m_pDesigner) return;
    CDesignerBackup* backup = m_pGame->GetDesignerBackup();
    // discoveryTime doubles as the mark of a filled slot: OnLeave writes 1, so 0 means that no
    // design was kept.
    if (backup && backup->record.discoveryTime != 0) {
        m_pDesigner->LoadRecord(backup->record);
        // Must follow LoadRecord, which sets the seed to 0; a negative stored seed leaves that 0
        // in place.
        if (backup->previewSeed >= 0) m_pDesigner->SetPreviewSeed(backup->previewSeed);
    } else {
        m_pDesigner->NewRandomPlant();
    }
    m_pDesigner->SetSkipRegrow(false);
    m_pDesigner->SetEditedLikeSlot(CTreeDesignWindow::SLOT_NONE);
    m_pStack->CloseAll();
    m_pStack->Push(m_pDesigner.get());
}

void CTreeDesignScreen::OnLeave() {
    CDesignerBackup* backup = m_pGame->GetDesignerBackup();
    if (!backup || !m_pDesigner) return;
    backup->record = m_pDesigner->GetWorkRecord();
    backup->record.discoveryTime = 1;
    backup->previewSeed = m_pDesigner->GetPreviewSeed();
}

void CTreeDesignScreen::Leave() {
    // The backup is filled first so that the save after it includes the current design.
    OnLeave();
    m_pGame->Save(false);
}

void CTreeDesignScreen::OnPickRequest() {
    m_pBook->SetPickMode(true);
    m_pDesigner->SetActive(false);
    m_pStack->ReplaceAfterFade(m_pBook.get(), -1.0f);
}

void CTreeDesignScreen::OnPlantPicked() {
    int index = m_pBook->GetSelectedPlant();
    const CDNARecord* r = (index >= 0 && g_pDNATable) ? g_pDNATable->Get(index) : nullptr;
    // Skipping is the rule here, since storing a like or picking nothing leaves the plant's shape
    // alone; loading a whole plant clears the flag again.
    m_pDesigner->SetSkipRegrow(true);
    if (r) {
        if (m_pDesigner->GetEditedLikeSlot() == CTreeDesignWindow::SLOT_NONE) {
            m_pDesigner->LoadRecord(*r);
            m_pDesigner->SetSkipRegrow(false);
        } else {
            m_pDesigner->StoreLike(g_pDNATable->Hash(*r));
        }
    } else {
        // A like pick that ended without a plant leaves no slot waiting, so
        // the next Pick loads its plant again.
        m_pDesigner->SetEditedLikeSlot(CTreeDesignWindow::SLOT_NONE);
    }
    m_pStack->ReplaceAfterFade(m_pDesigner.get(), -1.0f);
    m_pDesigner->SetActive(true);
}

void CTreeDesignScreen::OnSave() {
    m_pDesigner->SetActive(false);
    // The dialog receives the address of the designer's own record, so the designer has to outlive
    // that use.
    m_pNewPlant->SetRecord(&m_pDesigner->GetWorkRecord());
    m_pStack->Push(m_pNewPlant.get());
}

void CTreeDesignScreen::OnNewPlantDone() { m_pGame->GoMainMenu(); }

void CTreeDesignScreen::OnExistingPlantDone() {
    // The player goes on editing the same plant while the dialog fades out.
    m_pNewPlant->SetActive(false);
    m_pNewPlant->Show(false, true);
    m_pDesigner->SetActive(true);
    m_pDesigner->SetSkipRegrow(true);
}

bool CTreeDesignScreen::Update(float dt) {
    if (m_pStack) m_pStack->Update(dt);
    return false;
}

void CTreeDesignScreen::Render() {
    if (hge) hge->Gfx_Clear(0);
    if (m_pStack) m_pStack->Render();
}
