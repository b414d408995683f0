/*
 * Builds the designer's pages and keeps three things in step: the parameter block the controls are
 * bound to, the work record, and the preview plant grown from that record. Controls hold pointers
 * straight into the block; a slider release or grid choice goes through OnChanged, which writes
 * the block into the record and then regenerates the plant. Loading runs the other way, from
 * record to block to a reset of the pages. Four tabs each hold numbered sub-pages, and tables at
 * the top tie control ids to those numbers, so the tables and the build order in BuildTab must
 * agree.
 */
#include "screens/designer/TreeDesignWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/ControlFactory.h"
#include "gui/GuiAnimStackButton.h"
#include "gui/GuiAnimStackTabButton.h"
#include "gui/GuiAnimTabButton.h"
#include "gui/GuiColorSlider.h"
#include "gui/GuiRadiusButton.h"
#include "gui/GuiControl.h"
#include "gui/GuiPicture.h"
#include "gui/GuiPlantPreview.h"
#include "gui/GuiPlantNameText.h"
#include "gui/GuiSpriteGrid.h"
#include "gui/GuiStretchSliderEx.h"
#include "gui/GuiTabPanel.h"
#include "gui/GuiText.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/Plant.h"

namespace {

const char* const kSection = "TreeDesign";

hgeSprite* Sprite(const char* name) { return CControlFactory::FindSprite(name); }

// The value names of the 25 parameter sliders, in the block's order; each
// also names the slider's placement key and its caption's window text.
const char* const kParamNames[] = {"trunkSize",
                                   "trunkThickness",
                                   "trunkCrookedness",
                                   "limbsSize",
                                   "limbsThickness",
                                   "limbsQuantity",
                                   "limbsOrientation",
                                   "limbsBend",
                                   "limbsSpread",
                                   "leavesSize",
                                   "leavesSizeVariation",
                                   "leavesSizeShift",
                                   "leavesProportion",
                                   "leavesOrientation",
                                   "leavesSpread",
                                   "leavesCoverage",
                                   "leavesDensity",
                                   "flowersSize",
                                   "flowersSizeVariation",
                                   "flowersSizeShift",
                                   "flowersCenterSize",
                                   "flowersPetalsCount",
                                   "flowersPetalsProportion",
                                   "flowersCoverage",
                                   "flowersDensity"};
// AddParamSliders indexes this table with the result of ParamIndex, 0 to 24, so it needs exactly 9
// trunk, 8 leaves and 8 flowers names in that order.
static_assert(std::size(kParamNames) == DesignerSlider::kParamCount);

// A colour picker sub-page: its tab and sub-page, the colour's name, its
// first slider (hue; the swatch and the Done button come after the three),
// and its kind.
enum PickerKind { BASE = 0, SHIFT = 1, VARIATION = 2 };
struct Picker {
    int tab, page;
    const char* name;
    int firstSlider;
    PickerKind kind;
    int mode; // the swatch's colour mode
    // The ids of one picker run on from its first slider. For trunkColor, first slider 34, the
    // sliders are 34, 35 and 36, the swatch is 37 and Done is 38; trunkColorShift then starts at
    // 39.
    int Swatch() const { return firstSlider + DesignerSlider::kSwatchAfterFirst; }
    int Done() const { return firstSlider + DesignerSlider::kDoneAfterFirst; }
};
// AddColourPage takes a row number of this table, and its local colour table follows the same row
// order. The page column must equal the position at which BuildTab adds the page: in the flowers
// tab the petal grid is sub-page 4, which is why the rows go from 3 to 5.
const Picker kPickers[9] = {
    {0, 2, "trunkColor", DesignerSlider::kTrunkColor, BASE, 0},
    {0, 3, "trunkColorShift", DesignerSlider::kTrunkColorShift, SHIFT, 2},
    {1, 2, "leavesColor", DesignerSlider::kLeavesColor, BASE, 0},
    {1, 3, "leavesColorShift", DesignerSlider::kLeavesColorShift, SHIFT, 2},
    {1, 4, "leavesColorVar", DesignerSlider::kLeavesColorVariation, VARIATION, 1},
    {2, 2, "flowersColor", DesignerSlider::kFlowerColor, BASE, 0},
    {2, 3, "flowersColorVar", DesignerSlider::kFlowerColorVariation, VARIATION, 1},
    {2, 5, "flowersInnerColor", DesignerSlider::kInnerColor, BASE, 0},
    {2, 6, "flowersOuterColor", DesignerSlider::kOuterColor, BASE, 0},
};

// Sub-tab buttons on sub-page 0: id, key, kind (0 picture, 1 colour, 2 three
// stripes), colour mode, the sub-page it opens, its text sprite.
struct SubTab {
    int tab, id;
    const char* key;
    int kind, mode, opens;
    const char* text;
};
// The opens column is a sub-page number within the row's tab. It counts BuildTab's additions, with
// 0 being the page these buttons stand on, so adding or moving a sub-page there means changing the
// numbers here as well.
const SubTab kSubTabs[] = {
    {0, CTreeDesignWindow::ID_SUB_TRUNK_TEXTURE, "TreeDesign.tabbtn.tab1.Texture", 0, 0, 1,
     "sprTreeDesign.subtab.text.texture"},
    {0, CTreeDesignWindow::ID_SUB_TRUNK_COLOR, "TreeDesign.tabbtn.tab1.Color", 1, 0, 2,
     "sprTreeDesign.subtab.text.color"},
    {0, CTreeDesignWindow::ID_SUB_TRUNK_COLOR_SHIFT, "TreeDesign.tabbtn.tab1.ColorShift", 1, 2, 3,
     "sprTreeDesign.subtab.text.colorShift"},
    {1, CTreeDesignWindow::ID_SUB_LEAF_TEXTURE, "TreeDesign.tabbtn.tab2.Texture", 0, 0, 1,
     "sprTreeDesign.subtab.text.leaf"},
    {1, CTreeDesignWindow::ID_SUB_LEAF_COLOR, "TreeDesign.tabbtn.tab2.Color", 1, 0, 2,
     "sprTreeDesign.subtab.text.color"},
    {1, CTreeDesignWindow::ID_SUB_LEAF_COLOR_SHIFT, "TreeDesign.tabbtn.tab2.ColorShift", 1, 2, 3,
     "sprTreeDesign.subtab.text.colorShift"},
    {1, CTreeDesignWindow::ID_SUB_LEAF_COLOR_VAR, "TreeDesign.tabbtn.tab2.ColorVar", 1, 1, 4,
     "sprTreeDesign.subtab.text.colorVar"},
    {2, CTreeDesignWindow::ID_SUB_CENTER_TEXTURE, "TreeDesign.tabbtn.tab3.TextureCenter", 0, 0, 1,
     "sprTreeDesign.subtab.text.center"},
    {2, CTreeDesignWindow::ID_SUB_FLOWER_COLOR, "TreeDesign.tabbtn.tab3.Color", 1, 0, 2,
     "sprTreeDesign.subtab.text.color"},
    {2, CTreeDesignWindow::ID_SUB_FLOWER_COLOR_VAR, "TreeDesign.tabbtn.tab3.ColorVar", 2, 1, 3,
     "sprTreeDesign.subtab.text.colorVar"},
    {2, CTreeDesignWindow::ID_SUB_PETAL_TEXTURE, "TreeDesign.tabbtn.tab3.TexturePetal", 0, 0, 4,
     "sprTreeDesign.subtab.text.petal"},
    {2, CTreeDesignWindow::ID_SUB_INNER_COLOR, "TreeDesign.tabbtn.tab3.InnerColor", 1, 0, 5,
     "sprTreeDesign.subtab.text.colorInner"},
    {2, CTreeDesignWindow::ID_SUB_OUTER_COLOR, "TreeDesign.tabbtn.tab3.OuterColor", 1, 0, 6,
     "sprTreeDesign.subtab.text.colorOuter"},
};

// Null means that the id is no sub-tab button, which OnUnhandledEvent uses as its test.
const SubTab* FindSubTab(int id) {
    for (const SubTab& s : kSubTabs)
        if (s.id == id) return &s;
    return nullptr;
}

// Done ids come from two places: the four grid pages have named ids, while those of the colour
// pages are worked out from the first slider, such as 58 + 4 = 62 for leavesColor.
bool IsDone(int id) {
    using W = CTreeDesignWindow;
    if (id == W::ID_DONE_TRUNK || id == W::ID_DONE_LEAVES || id == W::ID_DONE_CENTER || id == W::ID_DONE_PETAL)
        return true;
    for (const Picker& p : kPickers)
        if (p.Done() == id) return true;
    return false;
}

void ReadSounds(CGuiControl* c, const char* section) {
    if (!c) return;
    c->SetOverSound(CControlFactory::ReadSound(section, "sound_over", "Sound.defaultButtonOver"));
    c->SetPressSound(CControlFactory::ReadSound(section, "sound_press", "Sound.defaultButtonPress"));
}

} // namespace

// The order of the steps matters. The ground sprite is found before MakePreview hands it to the
// preview, the offsets are read before BuildTab places controls with them, and ReadSprites runs
// before FillGrids turns its lists into cells.
CTreeDesignWindow::CTreeDesignWindow(CGame* game)
    : m_pGame(game), m_pFlip(std::make_unique<CSound>()), m_pTreePut(std::make_unique<CSound>()),
      m_pSavePlant(std::make_unique<CSound>()) {
    SetSectionName(kSection);
    const char* sec = kSection;
    CreateAndAddCtrl(ID_BACKGROUND, sec, "TreeDesign.Back", Creator(CT_PICTURE));
    m_pFlip->Load("Sound.PageFlip");
    m_pTreePut->Load("Sound.TreePut");
    m_pSavePlant->Load("Sound.SavePlant");
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        CControlCreator* b = Creator(CT_BUTTON);
        CreateAndAddCtrl(ID_BACK, sec, "Button.TreeDesign.Back", b);
        CreateAndAddCtrl(ID_RANDOM, sec, "Button.TreeDesign.Rand", b);
        CreateAndAddCtrl(ID_PICK, sec, "Button.TreeDesign.Pick", b);
        CreateAndAddCtrl(ID_SAVE, sec, "Button.TreeDesign.Save", b);
    }
    m_pGround = Sprite("sprGrassMod");
    MakePreview();
    m_fMaxHeight = g_Settings.GetFloat(sec, "TreeDesign.plant.max_height", PreviewY());
    {
        // The click zone over the plant: an enabled picture that is never drawn.
        const char* zone = "TreeDesign.img.plantHitZone";
        float w = g_Settings.GetFloat(zone, "w", 0), h = g_Settings.GetFloat(zone, "h", 0);
        hgeSprite blank(0, 0, 0, w, h);
        auto* pic = new CGuiPicture(ID_PLANT_ZONE, &blank);
        pic->bStatic = false;
        pic->bEnabled = true;
        pic->bVisible = false;
        pic->pListener = &m_Events;
        AddCtrl(sec, zone, pic);
    }
    m_fCaptionDx = g_Settings.GetFloat(sec, "TreeDesign.slider.caption_offset_x", 0);
    m_fCaptionDy = g_Settings.GetFloat(sec, "TreeDesign.slider.caption_offset_y", 0);
    m_fTabTextDy = g_Settings.GetFloat(sec, "TreeDesign.tabbtn.text_offset_y", 0);
    m_fSpriteFrameDx = g_Settings.GetFloat(sec, "TreeDesign.sprite_frame_offset_x", 0);
    m_fSpriteFrameDy = g_Settings.GetFloat(sec, "TreeDesign.sprite_frame_offset_y", 0);
    m_fGridFrameDx = g_Settings.GetFloat(sec, "TreeDesign.sprite_grid_frame_offset_x", 0);
    m_fGridFrameDy = g_Settings.GetFloat(sec, "TreeDesign.sprite_grid_frame_offset_y", 0);
    m_fColorSmallDx = g_Settings.GetFloat(sec, "TreeDesign.slider.color_small_offset_x", 0);
    m_fColorSmallDy = g_Settings.GetFloat(sec, "TreeDesign.slider.color_small_offset_y", 0);
    ReadSprites();
    for (int t = 0; t < 4; t++) BuildTab(t);
    // The grids point at their bindings: only once every grid is made.
    FillGrids();
    m_Tabs.Select(TAB_TRUNK);
    RefreshPage();
    {
        // The tab hot zones: invisible, yet they take the mouse. The fourth
        // opens the environment tab with the likes and dislikes.
        CCreatorListenerScope scope(Creator(CT_RADIUS_BUTTON), &m_Events);
        const char* keys[4] = {"TreeDesign.tabbtn.Trunk", "TreeDesign.tabbtn.Leaves", "TreeDesign.tabbtn.Flowers",
                               "TreeDesign.tabbtn.Environment"};
        for (int i = 0; i < 4; i++) {
            // The four tab ids must be consecutive and in tab order, since OnUnhandledEvent gets
            // the tab number back by subtracting ID_TAB_TRUNK.
            hgeGUIObject* o = CreateAndAddCtrl(ID_TAB_TRUNK + i, sec, keys[i], Creator(CT_RADIUS_BUTTON));
            if (auto* r = dynamic_cast<CGuiRadiusButton*>(o)) {
                r->pGroup = &m_Tabs;
                r->nIndex = i;
                r->bVisible = false;
            }
        }
    }
    // Only the window's fixed buttons and the plant zone are bound one by one. Controls on the tab
    // pages report to the same map, and OnUnhandledEvent sorts them out by id and event code.
    m_Events.Bind(ID_PLANT_ZONE, GUI_EVENT_PRESS, &CTreeDesignWindow::OnPlantZone);
    m_Events.Bind(ID_BACK, GUI_EVENT_PRESS, &CTreeDesignWindow::OnBackButton);
    m_Events.Bind(ID_SAVE, GUI_EVENT_PRESS, &CTreeDesignWindow::OnSaveButton);
    m_Events.Bind(ID_RANDOM, GUI_EVENT_PRESS, &CTreeDesignWindow::OnRandomButton);
    m_Events.Bind(ID_PICK, GUI_EVENT_PRESS, &CTreeDesignWindow::OnPickButton);
    BindKey(HGEK_ESCAPE, &CTreeDesignWindow::OnBackButton);
    // Runs after the tabs are built because FindCtrl has to reach the sliders on their sub-pages.
    // An id that finds no slider is passed over by the cast.
    CTreeDesignParams::SetSliderRanges([this](int id, float min, float max) {
        if (auto* s = dynamic_cast<CGuiSlider*>(FindCtrl(id))) s->SetRange(min, max);
    });
    SetPosFromIni(sec);
}

// The tabs are cleared before the event map because their pages and controls hold its address as
// their listener.
CTreeDesignWindow::~CTreeDesignWindow() {
    m_Tabs.Clear();
    m_Events.Clear();
}

CGuiTabPanel* CTreeDesignWindow::GetTab(int i) const { return dynamic_cast<CGuiTabPanel*>(m_Tabs.GetPage(i)); }

// Searches the window's own controls, then each tab's panel followed by that tab's sub-pages, and
// returns the first hit. An id used in two tabs, such as ID_DIVIDER, therefore gives the trunk
// tab's control; RefreshPage asks the panel's own gui for that reason.
hgeGUIObject* CTreeDesignWindow::FindCtrl(int id) const {
    if (hgeGUIObject* o = m_pGui->GetCtrl(id)) return o;
    for (int t = 0; t < m_Tabs.GetCount(); t++) {
        CGuiTabPanel* panel = GetTab(t);
        if (!panel) continue;
        if (hgeGUIObject* o = panel->GetGui()->GetCtrl(id)) return o;
        for (int p = 0; p < panel->Group().GetCount(); p++)
            if (hgeGUIObject* o = panel->Group().GetPage(p)->GetGui()->GetCtrl(id)) return o;
    }
    return nullptr;
}

// ---- Building

void CTreeDesignWindow::ReadSprites() {
    // The library's lists come in a fixed order: kTrunkLists trunk lists, then one list each for
    // leaves, petals and centres. The trunk items are sized in full first, so an item's index is
    // its list number even where a list is empty or absent.
    m_Counts = {};
    m_TrunkItems.assign(kTrunkLists, SSpriteListEntry{});
    m_LeafItems.clear();
    m_PetalItems.clear();
    m_CenterItems.clear();
    std::vector<std::vector<hgeSprite*>> lists = DesignerSpriteLists();
    for (int i = 0; i < kTrunkLists && i < int(lists.size()); i++) {
        // A trunk item stands for a whole list and shows the list's first sprite. With lists 0, 1
        // and 3 filled and 2 empty, the count below stops at 2, because at i = 3 it no longer
        // equals i.
        m_TrunkItems[size_t(i)] = {i, lists[size_t(i)].empty() ? nullptr : lists[size_t(i)][0]};
        // The random design counts the lists from the first one up to the first empty one.
        if (m_Counts.trunkLists == i && !lists[size_t(i)].empty()) m_Counts.trunkLists = i + 1;
    }
    // For these parts an item stands for one sprite, and its value is the sprite's number within
    // the list. A list number past the end adds nothing, so the count returned is 0.
    auto fill = [&](std::vector<SSpriteListEntry>& items, int list) {
        if (list < int(lists.size()))
            for (size_t k = 0; k < lists[size_t(list)].size(); k++) items.push_back({int(k), lists[size_t(list)][k]});
        return int(items.size());
    };
    m_Counts.leaves = fill(m_LeafItems, kTrunkLists);
    m_Counts.flowers = fill(m_PetalItems, kTrunkLists + 1);
    m_Counts.centers = fill(m_CenterItems, kTrunkLists + 2);
}

// A sub-page's number is its order of creation within the panel's group, and the sub-tab and
// picker tables refer to it by that number.
CWindow* CTreeDesignWindow::NewPage(CGuiTabPanel* panel) {
    auto* page = new CWindow;
    page->SetSectionName(kSection);
    page->SetOwnerListener(&m_Events);
    panel->Group().Add(page);
    return page;
}

// Each id gives both a range and a position in the block. Id 48, the first leaves slider, has k =
// 9, so its name is leavesSize and its placement key TreeDesign.slider.leavesSize; the same name
// finds the caption text. An id without a slider entry or a position is skipped.
void CTreeDesignWindow::AddParamSliders(CWindow* page, int firstId, int count) {
    CControlCreator* sl = Creator(CT_STRETCH_SLIDER_EX);
    CControlCreator* txt = Creator(CT_TEXT);
    CCreatorListenerScope scope(sl, &m_Events);
    for (int id = firstId; id < firstId + count; id++) {
        const CDesignSlider* d = CTreeDesignParams::FindSlider(id);
        int k = CTreeDesignParams::ParamIndex(id);
        if (!d || k < 0 || !sl) continue;
        std::string key = std::string("TreeDesign.slider.") + kParamNames[k];
        hgeGUIObject* o = sl->Create(id, d->centred ? "TreeDesign.slider.Centered" : "TreeDesign.slider");
        page->AddCtrl(kSection, key.c_str(), o);
        if (auto* s = dynamic_cast<CGuiStretchSliderEx*>(o)) {
            s->SetRange(d->min, d->max);
            // The slider works on the address of a float inside m_Params, so the block must stay
            // where it is for as long as the pages live. New values are therefore copied into it
            // and the block itself is not replaced.
            s->Bind(m_Params.GetSliderValue(id));
        }
        if (!txt || !o) continue;
        // The offset gives the caption an id apart from its slider's, so that FindCtrl with the
        // slider's id does not meet the caption.
        hgeGUIObject* c = txt->Create(id + kCaptionIdOffset, "TreeDesign.slider.Caption");
        if (auto* t = dynamic_cast<CGuiText*>(c)) {
            const char* text = GetText(kParamNames[k]);
            t->SetText("%s", text ? text : kParamNames[k]);
            float fh = t->GetFont() ? t->GetFont()->GetHeight() : 0;
            // The slider's rectangle includes the page's position, which is taken off again to get
            // page coordinates; the font height then lifts the caption above the slider. With the
            // slider's top at 200, the page at 50, a font height of 16 and no offset, the caption
            // goes to 200 - 50 - 16 = 134.
            page->AddCtrlAt(t, o->rect.x1 - page->GetX() + m_fCaptionDx, o->rect.y1 - page->GetY() - fh + m_fCaptionDy);
        } else {
            // A control that is not a text is not added to the page, so it is deleted here;
            // deleting null does nothing.
            delete c;
        }
    }
}

// Makes the buttons on a tab's first sub-page. Each kind needs its own button class, but all get
// the same wiring: the panel's group, the sub-page to open, a marker sprite and the event map as
// listener. They are created directly and not by a creator, so listener and sounds are set by
// hand.
void CTreeDesignWindow::AddSubTabButtons(CWindow* page, int tab) {
    CTreeDesignParams& p = m_Params;
    CGuiTabPanel* panel = GetTab(tab);
    for (const SubTab& s : kSubTabs) {
        if (s.tab != tab) continue;
        CGuiControl* ctrl = nullptr;
        if (s.kind == 0) {
            // The trunk and leaves tabs have one texture button each, so the tab decides. The
            // flowers tab has two, and there the id separates centre from petal; the choices of
            // index and colour below split the same way.
            const std::vector<SSpriteListEntry>* items = tab == 0                        ? &m_TrunkItems
                                                         : tab == 1                      ? &m_LeafItems
                                                         : s.id == ID_SUB_CENTER_TEXTURE ? &m_CenterItems
                                                                                         : &m_PetalItems;
            // A pointer into the block and not a copy, so the button can follow the sprite chosen
            // later on the grid page.
            const int* index = tab == 0                        ? &p.trunkSprite
                               : tab == 1                      ? &p.leavesSprite
                               : s.id == ID_SUB_CENTER_TEXTURE ? &p.flowerCenterSprite
                                                               : &p.petalSprite;
            auto* b = new CGuiSpriteCellButton(s.id, Sprite("sprTreeDesign.sprite.fill.small"),
                                               Sprite("sprTreeDesign.sprite.frame.small"),
                                               Sprite("sprTreeDesign.sprite.frame.small.selected"), m_fSpriteFrameDx,
                                               m_fSpriteFrameDy, nullptr, 0, index, items);
            // Petals are drawn with two colours: the inner one here and the outer one as the top
            // colour.
            b->pColour = tab == 0                        ? &p.trunkColor
                         : tab == 1                      ? &p.leavesColor
                         : s.id == ID_SUB_CENTER_TEXTURE ? &p.flowerColor
                                                         : &p.innerColor;
            if (s.id == ID_SUB_PETAL_TEXTURE) b->pTopColour = &p.outerColor;
            b->pGroup = panel ? &panel->Group() : nullptr;
            b->nIndex = s.opens;
            b->pMarker = Sprite(s.text);
            b->fMarkerOffset = m_fTabTextDy;
            ctrl = b;
        } else if (s.kind == 1) {
            auto* b = new CGuiAnimTabButton(s.id, Sprite("sprTreeDesign.color.fill.small"),
                                            Sprite("sprTreeDesign.color.frame.small"),
                                            Sprite("sprTreeDesign.color.frame.small.selected"));
            if (CColorAnimSprite* c = b->GetColorSprite()) {
                c->nMode = s.mode;
                // The address of the value that GeneratePreview sets from the plant's greatest
                // depth, so every colour sprite wired this way reads the same number for the
                // current preview.
                c->pMultiplier = &m_nColorInput;
                // The arguments are base, variation and shift in that order, with null for a part
                // the colour lacks. The trunk has no variation, the leaves have all three parts,
                // and the flower colours show only their base here.
                if (tab == 0) c->SetSources(&p.trunkColor, nullptr, &p.trunkColorShift);
                else if (tab == 1) c->SetSources(&p.leavesColor, &p.leavesColorVariation, &p.leavesColorShift);
                else
                    c->SetSources(s.id == ID_SUB_INNER_COLOR   ? &p.innerColor
                                  : s.id == ID_SUB_OUTER_COLOR ? &p.outerColor
                                                               : &p.flowerColor,
                                  nullptr, nullptr);
            }
            b->pGroup = panel ? &panel->Group() : nullptr;
            b->nIndex = s.opens;
            b->pMarker = Sprite(s.text);
            b->fMarkerOffset = m_fTabTextDy;
            ctrl = b;
        } else {
            auto* b = new CGuiAnimStackTabButton(s.id, Sprite("sprTreeDesign.color.fill.small.stripe1"),
                                                 Sprite("sprTreeDesign.color.fill.small.stripe2"),
                                                 Sprite("sprTreeDesign.color.fill.small.stripe3"),
                                                 Sprite("sprTreeDesign.color.frame.small"),
                                                 Sprite("sprTreeDesign.color.frame.small.selected"), nullptr, 0);
            CColorAnimSprite* c[3] = {b->GetColorSprite(), b->GetColorSprite2(), b->GetColorSprite3()};
            // One variation applies to the three flower colours alike, so each stripe has its own
            // base and shares flowerColorVariation.
            hgeColorHSV* base[3] = {&p.flowerColor, &p.innerColor, &p.outerColor};
            for (int i = 0; i < 3; i++)
                if (c[i]) {
                    c[i]->nMode = s.mode;
                    c[i]->pMultiplier = &m_nColorInput;
                    c[i]->SetSources(base[i], &p.flowerColorVariation, nullptr);
                }
            b->pGroup = panel ? &panel->Group() : nullptr;
            b->nIndex = s.opens;
            b->pMarker = Sprite(s.text);
            b->fMarkerOffset = m_fTabTextDy;
            ctrl = b;
        }
        ctrl->pListener = &m_Events;
        ReadSounds(ctrl, s.key);
        page->AddCtrl(kSection, s.key, ctrl);
        // This one button is moved after being placed, because the small-colour offsets are added
        // to the position AddCtrl has just given it.
        if (s.id == ID_SUB_FLOWER_COLOR_VAR)
            page->GetGui()->MoveCtrl(s.id, ctrl->rect.x1 + m_fColorSmallDx, ctrl->rect.y1 + m_fColorSmallDy);
    }
}

void CTreeDesignWindow::AddGridPage(CGuiTabPanel* panel, int gridId, int doneId, const char* gridKey,
                                    const char* doneKey) {
    CWindow* page = NewPage(panel);
    const char* gs = "TreeDesign.sprite_grid";
    auto* grid = new CGuiSpriteGrid(gridId, 3, 9, g_Settings.GetFloat(gs, "cell_width", 0),
                                    g_Settings.GetFloat(gs, "cell_height", 0), Sprite("sprTreeDesign.sprite.grid_back"),
                                    Sprite("sprTreeDesign.sprite.grid_frame"), Sprite("sprTreeDesign.sprite.grid_cell_select"),
                                    m_fGridFrameDx, m_fGridFrameDy, 0);
    grid->dwBackColor = g_Settings.GetColor(gs, "back_color", "FFFFFFFF");
    grid->pSelectSound = CControlFactory::FindSound("Sound.defaultButtonPress");
    grid->pListener = &m_Events;
    page->AddCtrl(kSection, gridKey, grid);
    // The grid id selects which sprite number of the block this page edits; anything that is not
    // trunk, leaves or centre counts as the petal grid.
    int32_t* value = gridId == ID_GRID_TRUNK ? &m_Params.trunkSprite : gridId == ID_GRID_LEAVES ? &m_Params.leavesSprite
                     : gridId == ID_GRID_CENTER ? &m_Params.flowerCenterSprite : &m_Params.petalSprite;
    // The cell starts at -1, meaning none selected. A later push_back can move the entries already
    // in the vector, so the address of cell is not taken until FillGrids, after the last grid has
    // been added.
    m_Grids.push_back({gridId, value, -1});
    CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
    if (CControlCreator* b = Creator(CT_BUTTON)) page->AddCtrl(kSection, doneKey, b->Create(doneId, "Button.Done"));
}

void CTreeDesignWindow::AddColourPage(CGuiTabPanel* panel, int picker) {
    // The picker argument is a row of kPickers, from 0 to 8. The page gets a swatch, three sliders
    // with captions and a Done button, all with ids counted from the row's first slider.
    const Picker& pk = kPickers[picker];
    CWindow* page = NewPage(panel);
    CTreeDesignParams& p = m_Params;
    std::string swatchKey = std::string("TreeDesign.color.") + pk.name + "Preview";
    CGuiAnimButton* swatch;
    // The flowers' colour variation shows the three flower colours in stripes.
    if (pk.firstSlider == DesignerSlider::kFlowerColorVariation) {
        auto* b = new CGuiAnimStackButton(pk.Swatch(), Sprite("sprTreeDesign.color.fill.big.stripe1"),
                                          Sprite("sprTreeDesign.color.fill.big.stripe2"),
                                          Sprite("sprTreeDesign.color.fill.big.stripe3"),
                                          Sprite("sprTreeDesign.color.frame.big"), nullptr, nullptr, 0);
        b->dwBackgroundColor = g_Settings.GetColor(swatchKey.c_str(), "bg_color", "00ffffff");
        CColorAnimSprite* c[3] = {b->GetColorSprite(), b->GetColorSprite2(), b->GetColorSprite3()};
        hgeColorHSV* base[3] = {&p.flowerColor, &p.innerColor, &p.outerColor};
        for (int i = 0; i < 3; i++)
            if (c[i]) {
                c[i]->nMode = pk.mode;
                c[i]->pMultiplier = &m_nColorInput;
                c[i]->SetSources(base[i], &p.flowerColorVariation, nullptr);
            }
        swatch = b;
    } else {
        swatch = new CGuiAnimButton(pk.Swatch(), Sprite("sprTreeDesign.color.fill.big"),
                                    Sprite("sprTreeDesign.color.frame.big"), nullptr);
        if (CColorAnimSprite* c = swatch->GetColorSprite()) {
            c->nMode = pk.mode;
            c->pMultiplier = &m_nColorInput;
            // Rows follow kPickers, columns are base, variation and shift. Row 6 is empty because
            // the flower variation takes the striped branch above. The three leaves rows are the
            // same, so each leaves page shows the combined effect of all three settings.
            hgeColorHSV* colours[9][3] = {
                {&p.trunkColor, nullptr, nullptr}, {&p.trunkColor, nullptr, &p.trunkColorShift},
                {&p.leavesColor, &p.leavesColorVariation, &p.leavesColorShift},
                {&p.leavesColor, &p.leavesColorVariation, &p.leavesColorShift},
                {&p.leavesColor, &p.leavesColorVariation, &p.leavesColorShift},
                {&p.flowerColor, nullptr, nullptr}, {nullptr, nullptr, nullptr},
                {&p.innerColor, nullptr, nullptr}, {&p.outerColor, nullptr, nullptr}};
            c->SetSources(colours[picker][0], colours[picker][1], colours[picker][2]);
        }
    }
    swatch->bEnabled = false; // a picture of the colour, not a button
    page->AddCtrl(kSection, swatchKey.c_str(), swatch);
    // Finds the colour this page edits by comparing addresses: the first slider is bound to the
    // hue of one of the nine colours, so the one whose h has that address is the match. This
    // spares the picker table a pointer of its own.
    hgeColorHSV* colour = nullptr;
    for (hgeColorHSV* c : {&p.trunkColor, &p.trunkColorShift, &p.leavesColor, &p.leavesColorShift,
                           &p.leavesColorVariation, &p.flowerColor, &p.flowerColorVariation, &p.innerColor, &p.outerColor})
        if (float* v = m_Params.GetSliderValue(pk.firstSlider); v == &c->h) colour = c;
    const char* hsv = "HSV";
    const char* colourLooks[3] = {"TreeDesign.slider.color.h", "TreeDesign.slider.color.s", "TreeDesign.slider.color.v"};
    const int modes[3] = {0, 2, 1};
    const char* captions[3] = {"ColorH", "ColorS", "ColorV"};
    for (int i = 0; i < 3; i++) {
        // The three sliders are hue, saturation and value in that order, matching the arrays
        // above. For flowersInnerColor with i = 2 the id is 101 + 2 = 103 and the key ends in
        // flowersInnerColorV.
        int id = pk.firstSlider + i;
        std::string key = std::string("TreeDesign.slider.") + pk.name + hsv[i];
        hgeGUIObject* o;
        // A base colour gets gradient sliders over 0 to 1. Shifts and variations get stretch
        // sliders whose range comes from the slider table, and a shift also uses the centred look.
        if (pk.kind == BASE) {
            CCreatorListenerScope scope(Creator(CT_COLOR_SLIDER), &m_Events);
            o = Creator(CT_COLOR_SLIDER) ? Creator(CT_COLOR_SLIDER)->Create(id, colourLooks[i]) : nullptr;
            if (auto* s = dynamic_cast<CGuiColorSlider*>(o)) {
                s->SetGradientMode(modes[i]);
                s->SetRange(0, 1);
                s->pColorSource = colour;
                s->Bind(m_Params.GetSliderValue(id));
                s->pLinked = swatch;
            }
        } else {
            CCreatorListenerScope scope(Creator(CT_STRETCH_SLIDER_EX), &m_Events);
            const char* look = pk.kind == SHIFT ? "TreeDesign.slider.long.Centered" : "TreeDesign.slider.long";
            o = Creator(CT_STRETCH_SLIDER_EX) ? Creator(CT_STRETCH_SLIDER_EX)->Create(id, look) : nullptr;
            if (auto* s = dynamic_cast<CGuiStretchSliderEx*>(o)) {
                if (const CDesignSlider* d = CTreeDesignParams::FindSlider(id)) s->SetRange(d->min, d->max);
                s->Bind(m_Params.GetSliderValue(id));
                s->pLinked = swatch;
            }
        }
        page->AddCtrl(kSection, key.c_str(), o);
        if (CControlCreator* txt = Creator(CT_TEXT)) {
            std::string capKey = std::string("TreeDesign.txt.") + pk.name + hsv[i];
            hgeGUIObject* c = txt->Create(id + kCaptionIdOffset, "TreeDesign.slider.Caption.right");
            if (auto* t = dynamic_cast<CGuiText*>(c)) {
                const char* text = GetText(captions[i]);
                t->SetText("%s", text ? text : "");
            }
            page->AddCtrl(kSection, capKey.c_str(), c);
        }
    }
    // Keys count tabs and sub-pages from 1 while the table counts from 0: tab 2, page 5 becomes
    // subtab3_6. BuildTab passes the grid pages' keys in the same pattern, such as subtab3_5 for
    // the petal grid on page 4.
    std::string doneKey = "TreeDesign.Button.OK.subtab" + std::to_string(pk.tab + 1) + "_" + std::to_string(pk.page + 1);
    CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
    if (CControlCreator* b = Creator(CT_BUTTON))
        page->AddCtrl(kSection, doneKey.c_str(), b->Create(pk.Done(), "Button.Done"));
}

// A slot takes a run of ids from baseId: the name text itself, then the add button, the remove
// button and the frame at fixed offsets. OnUnhandledEvent relies on that spacing to work out slot
// and button.
void CTreeDesignWindow::AddLikeSlot(CWindow* page, int baseId, const char* name, uint32_t* slot) {
    std::string n = name;
    auto* text = dynamic_cast<CGuiPlantNameText*>(
        Creator(CT_PLANT_NAME_TEXT) ? Creator(CT_PLANT_NAME_TEXT)->Create(baseId, "TreeDesign.text.likes") : nullptr);
    if (text) {
        // The text watches the slot's hash in the block, so it needs no call of its own when
        // StoreLike or OnRemoveLike changes the slot. The empty text is for a slot without a
        // plant, which OnRemoveLike marks with 0.
        text->pWatched = slot;
        const char* none = GetText("Likes.None");
        text->SetEmptyText("%s", none ? none : "");
        text->Reset();
    }
    page->AddCtrl(kSection, ("TreeDesign.text." + n).c_str(), text);
    CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
    if (CControlCreator* b = Creator(CT_BUTTON)) {
        page->AddCtrl(kSection, ("Button.TreeDesign." + n + ".Add").c_str(),
                      b->Create(baseId + kLikeAdd, "Button.TreeDesign.add_likes"));
        page->AddCtrl(kSection, ("Button.TreeDesign." + n + ".Remove").c_str(),
                      b->Create(baseId + kLikeRemove, "Button.TreeDesign.remove_likes"));
    }
    if (CControlCreator* pic = Creator(CT_PICTURE))
        page->AddCtrl(kSection, ("TreeDesign.sprite." + n).c_str(),
                      pic->Create(baseId + kLikeFrame, "TreeDesign.sprite.likes_frame"));
}

void CTreeDesignWindow::BuildTab(int tab) {
    auto* panel = new CGuiTabPanel;
    panel->SetSectionName(kSection);
    panel->SetOwnerListener(&m_Events);
    // The panel joins the tabs before its pages are made, because AddSubTabButtons looks it up
    // again through GetTab.
    m_Tabs.Add(panel);
    CControlCreator* pic = Creator(CT_PICTURE);
    const char* bgKeys[4] = {"TreeDesign.tab.bg.Trunk", "TreeDesign.tab.bg.Leaves", "TreeDesign.tab.bg.Flowers",
                             "TreeDesign.tab.bg.Environment"};
    panel->CreateAndAddCtrl(tab == TAB_LEAVES ? ID_TAB_BACK_LEAVES : ID_TAB_BACK, kSection, bgKeys[tab], pic);
    if (tab == TAB_TRUNK) panel->CreateAndAddCtrl(ID_DIVIDER, kSection, "TreeDesign.divider.vertical.tab1", pic);
    if (tab == TAB_LEAVES) panel->CreateAndAddCtrl(ID_DIVIDER, kSection, "TreeDesign.divider.vertical.tab2", pic);
    if (tab == TAB_FLOWERS)
        panel->CreateAndAddCtrl(ID_DIVIDER_FLOWERS, kSection, "TreeDesign.divider.vertical.tab3", pic);
    if (tab == TAB_ENVIRONMENT) {
        panel->CreateAndAddCtrl(ID_DIVIDER_ENV1, kSection, "TreeDesign.divider.horizontal.tab4_1", pic);
        panel->CreateAndAddCtrl(ID_DIVIDER_ENV2, kSection, "TreeDesign.divider.horizontal.tab4_2", pic);
    }
    // Made first so that it becomes sub-page 0, the page SelectSubPage(0) returns to from every
    // Done button.
    CWindow* main = NewPage(panel);
    // The order of the calls in each case sets the sub-page numbers. For the flowers tab these are
    // 1 centre grid, 2 colour, 3 colour variation, 4 petal grid, 5 inner colour and 6 outer
    // colour, as the two tables expect.
    switch (tab) {
    case TAB_TRUNK:
        AddParamSliders(main, DesignerSlider::kTrunkParams, DesignerSlider::kTrunkParamCount);
        AddSubTabButtons(main, tab);
        AddGridPage(panel, ID_GRID_TRUNK, ID_DONE_TRUNK, "TreeDesign.sprite_grid.trunkSprite",
                    "TreeDesign.Button.OK.subtab1_2");
        AddColourPage(panel, 0);
        AddColourPage(panel, 1);
        break;
    case TAB_LEAVES:
        AddParamSliders(main, DesignerSlider::kLeavesParams, DesignerSlider::kLeavesParamCount);
        AddSubTabButtons(main, tab);
        AddGridPage(panel, ID_GRID_LEAVES, ID_DONE_LEAVES, "TreeDesign.sprite_grid.leavesSprite",
                    "TreeDesign.Button.OK.subtab2_2");
        AddColourPage(panel, 2);
        AddColourPage(panel, 3);
        AddColourPage(panel, 4);
        break;
    case TAB_FLOWERS:
        AddParamSliders(main, DesignerSlider::kFlowersParams, DesignerSlider::kFlowersParamCount);
        AddSubTabButtons(main, tab);
        AddGridPage(panel, ID_GRID_CENTER, ID_DONE_CENTER, "TreeDesign.sprite_grid.flowersCenterSprite",
                    "TreeDesign.Button.OK.subtab3_2");
        AddColourPage(panel, 5);
        AddColourPage(panel, 6);
        AddGridPage(panel, ID_GRID_PETAL, ID_DONE_PETAL, "TreeDesign.sprite_grid.flowersPetalSprite",
                    "TreeDesign.Button.OK.subtab3_5");
        AddColourPage(panel, 7);
        AddColourPage(panel, 8);
        break;
    case TAB_ENVIRONMENT: {
        CControlCreator* txt = Creator(CT_TEXT);
        const struct {
            int id;
            const char* key;
            const char* text;
        } texts[] = {{ID_ENV_HEADER, "TreeDesign.text.EnvHeader", "EnvHeader"},
                     {ID_LIKES_HEADER, "TreeDesign.text.LikesHeader", "LikesHeader"},
                     {ID_DISLIKES_HEADER, "TreeDesign.text.DislikesHeader", "DislikesHeader"}};
        for (const auto& t : texts) {
            hgeGUIObject* o = main->CreateAndAddCtrl(t.id, kSection, t.key, txt);
            if (auto* g = dynamic_cast<CGuiText*>(o)) {
                const char* s = GetText(t.text);
                g->SetText("%s", s ? s : "");
            }
        }
        // These four follow the order of the slot arrays in OnRemoveLike and StoreLike, where
        // slots 0 and 1 are likes and 2 and 3 are dislikes.
        AddLikeSlot(main, ID_LIKES1, "Likes1", &m_Params.liked1);
        AddLikeSlot(main, ID_LIKES2, "Likes2", &m_Params.liked2);
        AddLikeSlot(main, ID_DISLIKES1, "Dislikes1", &m_Params.disliked1);
        AddLikeSlot(main, ID_DISLIKES2, "Dislikes2", &m_Params.disliked2);
        break;
    }
    }
    panel->Group().Select(0);
}

void CTreeDesignWindow::FillGrids() {
    for (GridBinding& g : m_Grids) {
        auto* grid = dynamic_cast<CGuiSpriteGrid*>(FindCtrl(g.id));
        // A grid that already has cells is left alone, so a second call does not append the
        // sprites again.
        if (!grid || grid->GetCount() > 0) continue;
        const std::vector<SSpriteListEntry>* items = g.id == ID_GRID_TRUNK ? &m_TrunkItems
                                                     : g.id == ID_GRID_LEAVES ? &m_LeafItems
                                                     : g.id == ID_GRID_CENTER ? &m_CenterItems : &m_PetalItems;
        const hgeColorHSV* colour = g.id == ID_GRID_TRUNK ? &m_Params.trunkColor
                                    : g.id == ID_GRID_LEAVES ? &m_Params.leavesColor
                                    : g.id == ID_GRID_CENTER ? &m_Params.flowerColor : &m_Params.innerColor;
        const hgeColorHSV* top = g.id == ID_GRID_PETAL ? &m_Params.outerColor : nullptr;
        // Empty trunk lists are left out, so cell numbers and values can differ. If lists 0 and 2
        // hold sprites and 1 does not, the cells are 0 and 1 and their values 0 and 2.
        for (const SSpriteListEntry& e : *items)
            if (e.sprite) grid->SetCell(e.sprite, e.value, -1, colour, top);
        // The grid selects a cell; the block holds the cell's value (a trunk
        // list number, a sprite number), so the window maps between the two.
        grid->pBoundIndex = &g.cell;
    }
}

// Turns the block's values back into selected cells, the opposite of OnGridChanged. With cells
// holding the values 0 and 2, a trunkSprite of 2 selects cell 1; a value that no cell holds leaves
// -1, no selection.
void CTreeDesignWindow::GridsFromBlock() {
    for (GridBinding& g : m_Grids) {
        auto* grid = dynamic_cast<CGuiSpriteGrid*>(FindCtrl(g.id));
        g.cell = -1;
        if (!grid) continue;
        for (int i = 0; i < grid->GetCount(); i++)
            if (grid->GetCellValue(i) == *g.value) g.cell = i;
        grid->Refresh();
    }
}

// ---- Pages

void CTreeDesignWindow::RefreshPage() {
    // m_pTab and m_pPage are copies of the current selection, so this has to run after each change
    // of tab or sub-page. Both may be null, and the steps below check for that.
    m_pTab = dynamic_cast<CGuiTabPanel*>(m_Tabs.GetSelectedPage());
    m_pPage = m_pTab ? m_pTab->Group().GetSelectedPage() : nullptr;
    // The dividers part the sliders from the sub-tab buttons: only on the first sub-page.
    if (m_pTab)
        for (int id : {ID_DIVIDER, ID_DIVIDER_FLOWERS})
            if (hgeGUIObject* d = m_pTab->GetGui()->GetCtrl(id)) d->bVisible = m_pTab->Group().GetSelectedIndex() == 0;
    GridsFromBlock();
    if (m_pPage) m_pPage->Reset();
}

// Needed when the whole block has been replaced: RefreshPage resets only the visible sub-page,
// while this one also brings the hidden pages in line. The grid cells are worked out first so that
// the reset finds the right selection.
void CTreeDesignWindow::ResetAllPages() {
    GridsFromBlock();
    for (int t = 0; t < m_Tabs.GetCount(); t++)
        if (CGuiTabPanel* panel = GetTab(t)) {
            panel->Reset();
            for (int p = 0; p < panel->Group().GetCount(); p++) panel->Group().GetPage(p)->Reset();
        }
}

void CTreeDesignWindow::SelectTab(int tab) {
    if (tab < 0 || tab >= m_Tabs.GetCount()) return;
    // The page sound is kept for a real change of tab. Pressing the current tab again makes no
    // sound but still goes back to its first sub-page.
    if (m_Tabs.GetSelectedIndex() != tab && m_pFlip) m_pFlip->Play();
    m_Tabs.Select(tab);
    if (CGuiTabPanel* panel = GetTab(tab)) {
        panel->Reset();
        panel->Group().Select(0);
    }
    RefreshPage();
}

void CTreeDesignWindow::SelectSubPage(int page) {
    if (!m_pTab) return;
    m_pTab->Group().Select(page);
    RefreshPage();
}

// Sorts the reports of the page controls by event code first and then by id range. The press test
// further down cuts off other codes, so cell changes and slider releases have to be dealt with
// before it.
void CTreeDesignWindow::OnUnhandledEvent(int id, int code) {
    if (id == GUI_WINDOW_ID && code == GUI_RESULT_PAGE_SELECTED) {
        RefreshPage();
        return;
    }
    if (id >= ID_TAB_TRUNK && id <= ID_TAB_ENVIRONMENT && code == GUI_EVENT_PRESS) {
        OnTabPressed(id - ID_TAB_TRUNK);
        return;
    }
    if (code == GUI_EVENT_CELL) {
        OnGridChanged(id);
        return;
    }
    // Only the release of a slider counts, so the record is written and the plant generated once
    // per drag and not at each step of it.
    if (code == GUI_EVENT_RELEASE && CTreeDesignParams::FindSlider(id)) {
        OnChanged();
        return;
    }
    if (code != GUI_EVENT_PRESS) return;
    // Like buttons are told apart by arithmetic on the id: the quotient by kLikeIds is the slot,
    // the remainder the button. ID_LIKES1 + 2 * kLikeIds + kLikeAdd gives slot 2, the first
    // dislike, and the add button. This holds as long as the four slots' ids follow one another in
    // steps of kLikeIds.
    if (FindSubTab(id)) OnSubTab(id);
    else if (IsDone(id)) SelectSubPage(0);
    else if (id > ID_LIKES1 && id < ID_DISLIKES2 + kLikeIds && (id - ID_LIKES1) % kLikeIds == kLikeAdd)
        OnAddLike((id - ID_LIKES1) / kLikeIds);
    else if (id > ID_LIKES1 && id < ID_DISLIKES2 + kLikeIds && (id - ID_LIKES1) % kLikeIds == kLikeRemove)
        OnRemoveLike((id - ID_LIKES1) / kLikeIds);
}

void CTreeDesignWindow::OnTabPressed(int tab) { SelectTab(tab); }

void CTreeDesignWindow::OnSubTab(int id) {
    if (const SubTab* s = FindSubTab(id)) SelectSubPage(s->opens);
}

// The record is written first because the preview plant is generated from it. The -1 keeps the
// current seed, so the change shows on the same plant and not on a new one.
void CTreeDesignWindow::OnChanged() {
    ApplyParamsToRecord();
    RebuildPreview(-1);
}

void CTreeDesignWindow::OnGridChanged(int id) {
    for (GridBinding& g : m_Grids) {
        if (g.id != id) continue;
        auto* grid = dynamic_cast<CGuiSpriteGrid*>(FindCtrl(id));
        // The grid has already written its selection into g.cell through the bound pointer; here
        // the cell is translated to the value the block stores. A negative result leaves the
        // block's sprite as it was.
        int value = grid ? grid->GetCellValue(g.cell) : -1;
        if (value >= 0) *g.value = value;
    }
    OnChanged();
}

void CTreeDesignWindow::OnAddLike(int slot) {
    // Set before the report, because the owner learns from this slot whether the picked plant is
    // meant as a like or is to be loaded. The Pick button sends the same result code without
    // setting a slot.
    m_nEditedSlot = slot;
    Report(RESULT_PICK);
}

void CTreeDesignWindow::OnRemoveLike(int slot) {
    uint32_t* slots[4] = {&m_Params.liked1, &m_Params.liked2, &m_Params.disliked1, &m_Params.disliked2};
    // Slots run from 0 to 3; the check has to come before the array is indexed.
    if (slot < 0 || slot > 3) return;
    *slots[slot] = 0;
    // The record follows at once, so a removal is never lost on the way out.
    ApplyParamsToRecord();
    RefreshPage();
}

// Ends a like pick. A plant already in any of the four slots is not stored again, so it cannot be
// liked and disliked at once: a hash held by liked1 and picked for slot 2 changes nothing. The
// edited slot is cleared in either case, so the next pick loads a plant.
void CTreeDesignWindow::StoreLike(uint32_t hash) {
    uint32_t* slots[4] = {&m_Params.liked1, &m_Params.liked2, &m_Params.disliked1, &m_Params.disliked2};
    bool present = false;
    for (uint32_t* s : slots) present = present || *s == hash;
    if (!present && m_nEditedSlot >= 0 && m_nEditedSlot < 4) *slots[m_nEditedSlot] = hash;
    m_nEditedSlot = SLOT_NONE;
    ApplyParamsToRecord();
    RefreshPage();
}

// ---- Buttons and keys

void CTreeDesignWindow::OnPlantZone() {
    if (m_pTreePut) m_pTreePut->Play();
    // Passes seed 0 instead of the current one; GeneratePreview then keeps the seed the plant
    // reports.
    RegrowPreview(0);
}

void CTreeDesignWindow::OnBackButton() {
    if (m_pGame) m_pGame->GoMainMenu();
}

void CTreeDesignWindow::OnSaveButton() {
    if (m_pSavePlant) m_pSavePlant->Play();
    Report(RESULT_SAVE);
}

void CTreeDesignWindow::OnRandomButton() {
    // The result is not needed: after a cross the seed is 0 for the new plant, and without one the
    // old seed still stands, so the next line grows the present plant again.
    NewRandomPlant();
    RegrowPreview(m_nPreviewSeed);
    RefreshPage();
}

void CTreeDesignWindow::OnPickButton() { Report(RESULT_PICK); }

// L drops block values that have not been applied by loading the record over them. R regenerates
// the plant without restarting its growth. E reports a pick, provided an owner is listening.
void CTreeDesignWindow::HandleKey(int key) {
    if (key == HGEK_L) {
        LoadParamsFromRecord();
        ResetAllPages();
    } else if (key == HGEK_R) {
        RebuildPreview(-1);
    } else if (key == HGEK_E && m_pOwnerListener) {
        Report(RESULT_PICK);
    }
}

// ---- The work record

void CTreeDesignWindow::ApplyParamsToRecord() { m_Params.ApplyParamsToRecord(m_Work); }

void CTreeDesignWindow::LoadParamsFromRecord() { m_Params.LoadParamsFromRecord(m_Work); }

void CTreeDesignWindow::LoadRecord(const CDNARecord& record) {
    m_Work = record;
    // The parents and zone of the loaded plant are dropped from the copy; the source record is not
    // touched.
    m_Work.parentA = m_Work.parentB = -1;
    m_Work.zone = -1;
    m_nPreviewSeed = 0;
    // Load, clamp and reset must run in this order, so that the pages show values within range.
    // The clamped values are in the block alone at this point and reach the record with the next
    // ApplyParamsToRecord.
    LoadParamsFromRecord();
    // Resetting the pages clamps every slider-bound value into its range.
    m_Params.ClampToSliderRanges();
    ResetAllPages();
}

// Returns false when there is no plant library or when it holds fewer than two plants; the seed is
// then kept. The pages are reset in both cases.
bool CTreeDesignWindow::NewRandomPlant() {
    bool crossed = g_pDNATable && m_Params.NewRandomPlant(*g_pDNATable, m_Work, m_Counts);
    if (crossed) m_nPreviewSeed = 0;
    ResetAllPages();
    return crossed;
}

void CTreeDesignWindow::RebuildPreview(int seed) {
    // -1 stands for the current seed; any other number, 0 included, goes to the plant as it is.
    GeneratePreview(seed == -1 ? m_nPreviewSeed : seed);
    float h = PreviewHeight();
    // Shrinks a tall plant to fit but never enlarges a small one. With a maximum of 300, a height
    // of 570 gives 300 / 600 = 0.5, while a height of 100 gives about 2.3 and is held at 1. The
    // added 30 leaves some room and keeps the divisor above zero when the height is 0.
    float scale = std::min(1.0f, m_fMaxHeight / (h + 30.0f));
    SetPreviewScale(scale);
}

// Differs from RebuildPreview in that the plant also starts growing from the beginning. Slider and
// grid changes use the rebuild alone, so editing does not set the growth back.
void CTreeDesignWindow::RegrowPreview(int seed) {
    RebuildPreview(seed);
    RestartPreviewGrowth();
    m_nRegrows++;
}

// ---- Life of the dialog

void CTreeDesignWindow::OnEnter() {
    // The flag works for one entry and is cleared here. It lets the designer return from a like
    // pick without growing the same plant again.
    if (m_bSkipRegrow) m_bSkipRegrow = false;
    else RegrowPreview(m_nPreviewSeed);
    if (m_pTab) m_pTab->Reset();
    RefreshPage();
    SetShown(true);
}

bool CTreeDesignWindow::Update(float dt) {
    CDialog::Update(dt);
    // The pages and the polled keys take input only while the designer does
    // (not under the encyclopedia or the new-plant dialog).
    if (m_bActive && m_bSettled) {
        m_Tabs.Update(dt);
        // The active flag is tested again because updating the tabs can run a handler that
        // switches it off, as adding a like does when the owner moves on to the book. The keys
        // polled below must then be ignored.
        if (hge && m_bActive) {
            for (int key : {HGEK_L, HGEK_R, HGEK_E})
                if (hge->Input_KeyDown(key)) HandleKey(key);
        }
    }
    return false;
}

void CTreeDesignWindow::Render() {
    CDialog::Render();
    // The tab pages are not among the dialog's own controls, so they are drawn here, after and
    // therefore over the background.
    if (m_bVisible) m_Tabs.Render();
}

// ---- The preview plant

float CTreeDesignWindow::GetPreviewScale() const { return m_fPreviewScale; }

// Gives one entry for each library list, left empty when the library or the list is absent, so
// that a list's number stays its index for ReadSprites.
std::vector<std::vector<hgeSprite*>> CTreeDesignWindow::DesignerSpriteLists() {
    std::vector<std::vector<hgeSprite*>> lists;
    for (int n = 0; n < CPartSpriteLibrary::kLists; n++) {
        std::vector<hgeSprite*> v;
        if (const CSpriteList* l = g_pPartSprites ? g_pPartSprites->GetList(n) : nullptr)
            for (int i = 0; i < l->count; i++) v.push_back(l->Get(i));
        lists.push_back(v);
    }
    return lists;
}

float CTreeDesignWindow::PreviewY() const {
    float dx = 0, dy = 0;
    std::string v = g_Settings.GetString(kSection, "TreeDesign.Plant", "");
    // The setting is an x,y pair of which only y is used; with fewer than two numbers the offset
    // is 0. For "400,520" and a window at y 10 the result is 530.
    if (sscanf(v.c_str(), "%f,%f", &dx, &dy) < 2) dy = 0;
    return m_fY + dy;
}

void CTreeDesignWindow::MakePreview() {
    m_pPreview = new CGuiPlantPreview(ID_PREVIEW);
    m_pPlant = new CPlant;
    // The plant is given the address of the work record, so m_Work is changed in place and must
    // live as long as the plant uses it.
    m_pPlant->SetDNARecord(&m_Work);
    m_pPreview->SetPlant(m_pPlant);
    m_pPreview->SetGroundSprite(m_pGround);
    m_pPreview->growSpeed = g_Settings.GetFloat(kSection, "TreeDesign.Plant.grow_speed", 1.0f);
    AddCtrl(kSection, "TreeDesign.Plant", m_pPreview);
}

void CTreeDesignWindow::GeneratePreview(int seed) {
    if (!m_pPlant) return;
    m_pPlant->SetDNARecord(&m_Work);
    m_pPlant->Generate(seed, true);
    m_pPlant->SetTint(nullptr, 1.0f, false);
    m_pPlant->RefreshColors();
    // Taken after generating, because the depth belongs to the new plant. The colour sprites hold
    // this member's address, so they pick up the new number without further calls.
    m_nColorInput = m_pPlant->GetMaxDepth();
    // Reading the seed back lets a later rebuild with -1 repeat this very plant, and it is also
    // the seed the screen stores when the player leaves.
    m_nPreviewSeed = m_pPlant->GetSeed();
}

float CTreeDesignWindow::PreviewHeight() const { return m_pPlant ? m_pPlant->GetHeight() : 0.0f; }

// The scale is kept even without a preview control, so GetPreviewScale returns the last value set.
void CTreeDesignWindow::SetPreviewScale(float scale) {
    m_fPreviewScale = scale;
    if (m_pPreview) m_pPreview->scale = scale;
}

void CTreeDesignWindow::RestartPreviewGrowth() {
    if (m_pPlant) m_pPlant->ResetGrowth(0);
}
