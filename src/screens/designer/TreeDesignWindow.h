// CTreeDesignWindow: the tree designer. The player shapes one work plant
// with sliders, sprite grids and colour pickers on four tabs (trunk, leaves,
// flowers, environment with the likes and dislikes), watches it grow in a
// preview, and asks the owning screen to save it (-1, RESULT_SAVE) or to
// pick a plant from the encyclopedia (-1, RESULT_PICK). The window owns the work record and the
// CTreeDesignParams block every control is bound to and keeps the two in
// step; it never touches the plant library itself. Made by the designer
// screen when it loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/GuiRadioGroup.h"
#include "gui/GuiSpriteCellButton.h"
#include "gui/KeyHandler.h"
#include "records/DNARecord.h"
#include "screens/ScreenCodes.h"
#include "screens/designer/TreeDesignParams.h"

class CGame;
class CSound;
class CGuiTabPanel;
class CGuiSpriteGrid;
class CGuiPlantPreview;
class CPlant;
class hgeSprite;

class CTreeDesignWindow : public CDialog {
public:
    // The window's control ids; the sliders' are in DesignerSlider
    // (TreeDesignParams.h).
    enum {
        ID_BACKGROUND = 0,
        ID_PREVIEW = 1,
        ID_PLANT_ZONE = 2,
        ID_BACK = 3,
        ID_SAVE = 4,
        ID_RANDOM = 5,
        ID_PICK = 6,
        // A tab's background (the leaves' own), and the dividers between its
        // sliders and its sub-tab buttons (the flowers' own; the environment's two).
        ID_TAB_BACK = 7,
        ID_TAB_BACK_LEAVES = 8,
        ID_DIVIDER = 11,
        ID_DIVIDER_FLOWERS = 13,
        ID_DIVIDER_ENV1 = 14,
        ID_DIVIDER_ENV2 = 15,
        ID_TAB_TRUNK = 16,
        ID_TAB_LEAVES = 17,
        ID_TAB_FLOWERS = 18,
        ID_TAB_ENVIRONMENT = 19,
        // The sub-tab buttons on a tab's first page, each opening one of its pages.
        ID_SUB_TRUNK_TEXTURE = 20,
        ID_SUB_TRUNK_COLOR = 21,
        ID_SUB_TRUNK_COLOR_SHIFT = 22,
        ID_SUB_LEAF_TEXTURE = 44,
        ID_SUB_LEAF_COLOR = 45,
        ID_SUB_LEAF_COLOR_SHIFT = 46,
        ID_SUB_LEAF_COLOR_VAR = 47,
        ID_SUB_CENTER_TEXTURE = 73,
        ID_SUB_FLOWER_COLOR = 74,
        ID_SUB_FLOWER_COLOR_VAR = 75,
        ID_SUB_PETAL_TEXTURE = 76,
        ID_SUB_INNER_COLOR = 77,
        ID_SUB_OUTER_COLOR = 78,
        // The sprite grids, each with its page's Done button after it.
        ID_GRID_TRUNK = 32,
        ID_DONE_TRUNK = 33,
        ID_GRID_LEAVES = 56,
        ID_DONE_LEAVES = 57,
        ID_GRID_CENTER = 87,
        ID_DONE_CENTER = 88,
        ID_GRID_PETAL = 89,
        ID_DONE_PETAL = 90,
        ID_ENV_HEADER = 111,
        ID_LIKES_HEADER = 112,
        ID_DISLIKES_HEADER = 113,
        // A like slot: its plant's name, then its add and remove buttons and
        // its frame (kLikeAdd, kLikeRemove, kLikeFrame after it).
        ID_LIKES1 = 118,
        ID_LIKES2 = 122,
        ID_DISLIKES1 = 126,
        ID_DISLIKES2 = 130
    };
    static constexpr int kLikeAdd = 1, kLikeRemove = 2, kLikeFrame = 3, kLikeIds = 4;
    // A slider's caption takes the slider's id plus this.
    static constexpr int kCaptionIdOffset = 600;
    enum { TAB_TRUNK = 0, TAB_LEAVES = 1, TAB_FLOWERS = 2, TAB_ENVIRONMENT = 3 };
    enum { RESULT_PICK = DesignerCode::kPickPlant, RESULT_SAVE = DesignerCode::kSavePlant };
    static constexpr int kTrunkLists = 20;
    enum { SLOT_NONE = -1, SLOT_LIKED1 = 0, SLOT_LIKED2 = 1, SLOT_DISLIKED1 = 2, SLOT_DISLIKED2 = 3 };

    explicit CTreeDesignWindow(CGame* game);
    ~CTreeDesignWindow() override;

    void OnEnter() override;
    bool Update(float dt) override;
    void Render() override;

    // The work record and the block.
    void LoadRecord(const CDNARecord& record);
    bool NewRandomPlant();
    void ApplyParamsToRecord();
    void LoadParamsFromRecord();
    // seed -1 keeps the stored preview seed; 0 draws a new one.
    void RebuildPreview(int seed);
    // RebuildPreview, then the plant grows again from age 0.
    void RegrowPreview(int seed);
    // The picked plant's gene hash into the edited like slot (unless one of
    // the four slots holds it already); the edited slot is cleared either way.
    void StoreLike(uint32_t hash);
    void SelectTab(int tab);
    void SelectSubPage(int page);

    CDNARecord& GetWorkRecord() { return m_Work; }
    CTreeDesignParams& Params() { return m_Params; }
    int GetPreviewSeed() const { return m_nPreviewSeed; }
    int GetColorInput() const { return m_nColorInput; }
    void SetPreviewSeed(int seed) { m_nPreviewSeed = seed; }
    bool GetSkipRegrow() const { return m_bSkipRegrow; }
    void SetSkipRegrow(bool skip) { m_bSkipRegrow = skip; }
    int GetEditedLikeSlot() const { return m_nEditedSlot; }
    void SetEditedLikeSlot(int slot) { m_nEditedSlot = slot; }
    // A key of the frame, as the engine's polled key state would give it
    // (the tests' way to press L, R and E).
    void HandleKey(int key);

    CGuiRadioGroup& Tabs() { return m_Tabs; }
    CGuiTabPanel* GetTab(int i) const;
    CWindow* GetCurrentPage() const { return m_pPage; }
    // A control anywhere in the window: its own, its tabs' or their pages'.
    hgeGUIObject* FindCtrl(int id) const;
    CGuiPlantPreview* GetPreview() const { return m_pPreview; }
    float GetPreviewScale() const;
    float GetMaxPlantHeight() const { return m_fMaxHeight; }
    const CDesignSpriteCounts& GetSpriteCounts() const { return m_Counts; }
    int GetRegrowCount() const { return m_nRegrows; }

    void OnUnhandledEvent(int id, int code);

private:
    struct GridBinding {
        int id;
        int32_t* value; // the block's sprite index
        int cell = -1;  // the grid's selected cell
    };

    void BuildTab(int tab);
    CWindow* NewPage(CGuiTabPanel* panel);
    void AddParamSliders(CWindow* page, int firstId, int count);
    void AddSubTabButtons(CWindow* page, int tab);
    void AddGridPage(CGuiTabPanel* panel, int gridId, int doneId, const char* gridKey, const char* doneKey);
    void AddColourPage(CGuiTabPanel* panel, int picker);
    void AddLikeSlot(CWindow* page, int baseId, const char* name, uint32_t* slot);
    void FillGrids();
    void GridsFromBlock();
    void RefreshPage();
    void ResetAllPages();
    void OnChanged();
    void OnGridChanged(int id);
    void OnSubTab(int id);
    void OnTabPressed(int tab);
    void OnAddLike(int slot);
    void OnRemoveLike(int slot);
    void OnPlantZone();
    void OnBackButton();
    void OnSaveButton();
    void OnRandomButton();
    void OnPickButton();
    // The part sprite lists the grids and the random design use.
    void ReadSprites();
    // The preview plant (see the end of the source).
    void MakePreview();
    void GeneratePreview(int seed);
    float PreviewHeight() const;
    float PreviewY() const;
    void SetPreviewScale(float scale);
    void RestartPreviewGrowth();
    // The part sprite lists: the 20 trunk lists, then leaves, flowers, flowers_center.
    static std::vector<std::vector<hgeSprite*>> DesignerSpriteLists();

    CGame* m_pGame;
    bool m_bSkipRegrow = false;
    CGuiRadioGroup m_Tabs;
    int m_nEditedSlot = SLOT_NONE;
    CPlant* m_pPlant = nullptr; // owned by the preview control
    hgeSprite* m_pGround = nullptr;
    // The colour input of the swatches: the preview plant's depth, so that a
    // colour shift shows the colour it reaches at the plant's top.
    int m_nColorInput = 0;
    CTreeDesignParams m_Params;
    CDNARecord m_Work;
    std::unique_ptr<CSound> m_pFlip;
    std::unique_ptr<CSound> m_pTreePut;
    std::unique_ptr<CSound> m_pSavePlant;
    CGuiTabPanel* m_pTab = nullptr;
    CWindow* m_pPage = nullptr;
    float m_fMaxHeight = 0;
    float m_fPreviewScale = 1.0f;
    int m_nPreviewSeed = 0;
    float m_fCaptionDx = 0, m_fCaptionDy = 0, m_fTabTextDy = 0, m_fSpriteFrameDx = 0, m_fSpriteFrameDy = 0,
          m_fGridFrameDx = 0, m_fGridFrameDy = 0, m_fColorSmallDx = 0, m_fColorSmallDy = 0;

    CGuiPlantPreview* m_pPreview = nullptr;
    CDesignSpriteCounts m_Counts;
    std::vector<SSpriteListEntry> m_TrunkItems, m_LeafItems, m_PetalItems, m_CenterItems;
    std::vector<GridBinding> m_Grids;
    CEventMap<CTreeDesignWindow> m_Events{this};
    int m_nRegrows = 0;
};
