/*
 * Builds and runs a page that shows one plant with its parents, seed, name, date and place, and
 * after it a small title page. Open picks the list in which the plant is browsed and finds its
 * position there; ShowPlant then fills the controls from the library record. Stepping moves
 * m_nPosition and calls ShowPlant, while following a parent goes through Open again and may change
 * the list. m_nPosition indexes m_Plants and is -1 when the shown plant is not in it. PushHistory
 * has to run before such a move, because it stores the plant and position being left.
 */
#include "screens/encyclopedia/EncyclPlantPage.h"

#include <algorithm>
#include <cstdio>

#include "app/Game.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "app/Utils.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/GuiPicture.h"
#include "gui/GuiPlantView.h"
#include "gui/GuiText.h"
#include "gui/GuiTextButton.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "plants/DNATable.h"
#include "plants/SeedIcon.h"
#include "screens/encyclopedia/EncyclHistory.h"

namespace {

const char* const kSection = "Encycl.PlantScreen";
const char* const kBookSection = "Encycl";


void Lock(hgeGUIObject* o, bool locked) {
    if (auto* b = dynamic_cast<CGuiControl*>(o)) {
        b->bLocked = locked;
        if (locked) b->bPressed = false;
    }
}

const char* CommonString(const char* key) {
    if (!g_pResources || !key) return nullptr;
    hgeStringTable* table = g_pResources->GetStringTable("strCommon");
    return table ? table->GetString(key) : nullptr;
}

// Replaces the first occurrence of tag in s.
void ReplaceFirst(std::string& s, const char* tag, const std::string& with) {
    size_t p = s.find(tag);
    if (p != std::string::npos) s.replace(p, std::string(tag).size(), with);
}

} // namespace

CEncyclPlantPage::CEncyclPlantPage(CEncyclHistory* history, const std::vector<std::string>* zoneNames)
    : m_pFlip(std::make_unique<CSound>()), m_pHistory(history), m_pZoneNames(zoneNames), m_Catalog(g_pDNATable) {
    SetSectionName(kSection);
    SetDimFactor(0); // a page of the book: it never darkens the book under it
    m_pFlip->Load("Sound.PageFlip");
    // Adds twelve names, using the number itself where a name is missing, so FormatDate can index
    // them by tm_mon: element 0 comes from MonthName.1.
    for (int m = 1; m <= 12; m++) {
        char key[32];
        snprintf(key, sizeof(key), "%s.%d", "MonthName", m);
        const char* name = CommonString(key);
        m_Months.push_back(name ? name : std::to_string(m));
    }
    const char* sec = kSection;
    CControlCreator* pic = Creator(CT_PICTURE);
    CControlCreator* txt = Creator(CT_TEXT);
    CreateAndAddCtrl(ID_PLANT_BACK, sec, "Encycl.PlantScreen.PlantBack", pic);
    CreateAndAddCtrl(ID_PARENT_BACK, sec, "Encycl.PlantScreen.ParentBack", pic);
    if (pic) {
        AddCtrl(sec, "Encycl.PlantScreen.InfoAreaBar", pic->Create(ID_AREA_BAR, "Encycl.Image.InfoBar"));
        AddCtrl(sec, "Encycl.PlantScreen.InfoSeedBar", pic->Create(ID_SEED_BAR, "Encycl.Image.InfoBar"));
        AddCtrl(sec, "Encycl.PlantScreen.Line2", pic->Create(ID_LINE2, "Encycl.PlantScreen.Line"));
    }
    CreateAndAddCtrl(ID_RPAGE_TOP, sec, "Encycl.Image.RPageTop", pic);
    CreateAndAddCtrl(ID_SEED_SHADOW, sec, "Encycl.PlantScreen.SeedShadow", pic);
    CreateAndAddCtrl(ID_SEED, sec, "Encycl.PlantScreen.Seed", pic);
    if (pic) {
        // The order of the keys must match four consecutive ids starting at ID_BRACE_SEED1. The
        // second brace of a pair is mirrored sideways by a negative horizontal scale, so one
        // picture serves both sides.
        const char* keys[] = {"Encycl.PlantScreen.BraceSeed1", "Encycl.PlantScreen.BraceSeed2",
                              "Encycl.PlantScreen.BraceArea1", "Encycl.PlantScreen.BraceArea2"};
        for (int i = 0; i < 4; i++) {
            hgeGUIObject* o = pic->Create(ID_BRACE_SEED1 + i, "Encycl.PlantScreen.Brace");
            if (auto* p = dynamic_cast<CGuiPicture*>(o); p && (i % 2) == 1) p->SetScale(-1.0f, 1.0f);
            AddCtrl(sec, keys[i], o);
        }
    }
    // `key` creates and places the control; `string` names its fixed text in strCommon, and null
    // means that no text is set here. Open and ShowPlant fill the texts that depend on the plant
    // or the list.
    struct TextDef { int id; const char* key; bool centred; const char* string; };
    const TextDef texts[] = {
        {ID_MAGIC_TEXT, "Encycl.PlantScreen.MagicText", true, nullptr},
        {ID_HEADER, "Encycl.PlantScreen.HeaderRight", true, nullptr},
        {ID_AREA, "Encycl.PlantScreen.Area", false, "Encycl.PlantScreen.Area"},
        {ID_AREA_VAL, "Encycl.PlantScreen.AreaVal", false, nullptr},
        {ID_SEED_TITLE, "Encycl.PlantScreen.SeedTitle", false, "Encycl.PlantScreen.SeedTitle"},
        {ID_ENV_HEADER, "Encycl.PlantScreen.EnvironmentHeader", false, nullptr},
        {ID_PREDECESSORS, "Encycl.PlantScreen.Predecessors", true, "Encycl.PlantScreen.Predecessors"},
        {ID_NAME, "Encycl.PlantScreen.PlantName", true, nullptr},
        {ID_DISCOVERED, "Encycl.PlantScreen.Discovered", true, nullptr},
    };
    for (const TextDef& t : texts) {
        CreateAndAddCtrl(t.id, sec, t.key, txt);
        if (t.centred) CenterText(t.id);
        if (t.string) SetTextOf(t.id, Str(t.string, ""));
    }
    {
        CCreatorListenerScope scope(Creator(CT_TEXT_BUTTON), &m_Events);
        if (CControlCreator* tb = Creator(CT_TEXT_BUTTON)) {
            AddCtrl(sec, "Encycl.PlantScreen.ParentAButton",
                    tb->Create(ID_PARENT_A_BUTTON, "Encycl.PlantScreen.ParentButton"));
            AddCtrl(sec, "Encycl.PlantScreen.ParentBButton",
                    tb->Create(ID_PARENT_B_BUTTON, "Encycl.PlantScreen.ParentButton"));
        }
    }
    for (int id : {ID_PARENT_A_BUTTON, ID_PARENT_B_BUTTON})
        if (auto* b = dynamic_cast<CGuiTextButton*>(m_pGui->GetCtrl(id))) b->bBoxed = true;
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        // Prev, Next and the page number are read from the book's section under the same keys as
        // on the list page, so a change to those settings affects both pages.
        CreateAndAddCtrl(ID_PREV, kBookSection, "Button.Prev", Creator(CT_BUTTON));
        CreateAndAddCtrl(ID_NEXT, kBookSection, "Button.Next", Creator(CT_BUTTON));
    }
    for (int id : {ID_NEXT, ID_PREV})
        if (auto* b = dynamic_cast<CGuiControl*>(m_pGui->GetCtrl(id))) b->SetPressSound(nullptr);
    CreateAndAddCtrl(ID_PAGENUM, kBookSection, "Encycl.Text.Pagenum", txt);
    CenterText(ID_PAGENUM);
    CreatePlantViews();

    // A parent's picture and its name button run the same handler. Hovering over the picture also
    // sets the button's hover flag, so the two act as one control.
    m_Events.Bind(ID_PREV, GUI_EVENT_PRESS, &CEncyclPlantPage::OnPrevPlant);
    m_Events.Bind(ID_NEXT, GUI_EVENT_PRESS, &CEncyclPlantPage::OnNextPlant);
    m_Events.Bind(ID_PARENT_A_BUTTON, GUI_EVENT_PRESS, &CEncyclPlantPage::OnParentA);
    m_Events.Bind(ID_PARENT_A, GUI_EVENT_PRESS, &CEncyclPlantPage::OnParentA);
    m_Events.Bind(ID_PARENT_B_BUTTON, GUI_EVENT_PRESS, &CEncyclPlantPage::OnParentB);
    m_Events.Bind(ID_PARENT_B, GUI_EVENT_PRESS, &CEncyclPlantPage::OnParentB);
    m_Events.Bind(ID_PARENT_A, GUI_EVENT_ENTER, &CEncyclPlantPage::OnParentAOver);
    m_Events.Bind(ID_PARENT_A, GUI_EVENT_LEAVE, &CEncyclPlantPage::OnParentAOut);
    m_Events.Bind(ID_PARENT_B, GUI_EVENT_ENTER, &CEncyclPlantPage::OnParentBOver);
    m_Events.Bind(ID_PARENT_B, GUI_EVENT_LEAVE, &CEncyclPlantPage::OnParentBOut);
    BindKey(HGEK_LEFT, &CEncyclPlantPage::OnPrevPlant);
    BindKey(HGEK_RIGHT, &CEncyclPlantPage::OnNextPlant);
    SetPosFromIni(kSection);
}

CEncyclPlantPage::~CEncyclPlantPage() { DeletePlantParts(); }

std::string CEncyclPlantPage::Str(const char* key, const char* def) const {
    const char* s = CommonString(key);
    return s ? s : (def ? def : "");
}

// Serves texts and text buttons alike, so callers need only the id; an id that belongs to neither
// is ignored. Passing the text through "%s" keeps a percent sign in a plant's name from being read
// as a format.
void CEncyclPlantPage::SetTextOf(int id, const std::string& text) {
    hgeGUIObject* o = m_pGui->GetCtrl(id);
    if (auto* t = dynamic_cast<CGuiText*>(o)) t->SetText("%s", text.c_str());
    else if (auto* b = dynamic_cast<CGuiTextButton*>(o)) b->SetText(text.c_str(), CGuiTextButton::ALIGN_CENTER);
}

std::string CEncyclPlantPage::GetTextOf(int id) const {
    hgeGUIObject* o = m_pGui->GetCtrl(id);
    if (auto* t = dynamic_cast<CGuiText*>(o)) return t->GetText();
    if (auto* b = dynamic_cast<CGuiTextButton*>(o)) return b->GetText();
    return "";
}

const char* CEncyclPlantPage::ZoneName(int zone) const {
    if (!m_pZoneNames || zone < 1 || zone > int(m_pZoneNames->size())) return "";
    return (*m_pZoneNames)[size_t(zone - 1)].c_str();
}

// Fills the tags [dd], [mm] and [yy] in local time. tm_year counts from 1900, so 100 becomes
// "2000", with four digits. tm_mon counts from 0, so 2 takes the third name, or "3" if there is
// none. The month goes in last, so nothing inside its name can be taken for a day or year tag. If
// the time cannot be converted, the format comes back with its tags still in it.
std::string CEncyclPlantPage::FormatDate(const std::string& format, int64_t time,
                                         const std::vector<std::string>& months) {
    std::string s = format;
    time_t t = time_t(time);
    struct tm tmv = {};
    if (!localtime_r(&t, &tmv)) return s;
    ReplaceFirst(s, "[dd]", std::to_string(tmv.tm_mday));
    ReplaceFirst(s, "[yy]", std::to_string(tmv.tm_year + 1900));
    int m = tmv.tm_mon;
    ReplaceFirst(s, "[mm]", (m >= 0 && m < int(months.size())) ? months[size_t(m)] : std::to_string(m + 1));
    return s;
}

// Chooses the list around a plant and shows the plant. In list mode zone 0 means the artificial
// plants, and -1 means that the zone is taken from the plant's own record; the full index ignores
// `zone`.
void CEncyclPlantPage::Open(int mode, int zone, int plant) {
    m_nMode = mode == MODE_LIST ? MODE_LIST : MODE_FULL_INDEX;
    const CDNARecord* r = g_pDNATable ? g_pDNATable->Get(plant) : nullptr;
    if (m_nMode == MODE_LIST) {
        // Records mark laboratory plants with -1, while the page's own zone for them is 0. A
        // parent that grows in zone 3 therefore brings up the list of zone 3. Without a record the
        // zone stays -1, and the current list and header are kept.
        if (zone == -1 && r) zone = r->zone == -1 ? 0 : r->zone;
        if (zone != m_nZone && zone >= 0) {
            m_nZone = zone;
            if (zone == 0) {
                SetTextOf(ID_HEADER, Str("Encycl.Header.Page.Artificial", ""));
                m_Plants = m_Catalog.GetPlantList(0, true);
            } else {
                std::string fmt = Str("Encycl.Header.Page", "%s");
                char buf[64];
                if (FormatMatches(fmt.c_str(), "s")) snprintf(buf, 32, fmt.c_str(), ZoneName(zone));
                else snprintf(buf, 32, "%s", ZoneName(zone));
                SetTextOf(ID_HEADER, buf);
                m_Plants = m_Catalog.GetPlantList(zone, false);
            }
        }
    } else {
        m_nZone = 0;
        m_Plants = m_Catalog.GetPlantList(0, false);
        SetTextOf(ID_HEADER, Str("Encycl.Header.Page.Fullindex", ""));
    }
    // Must come before ShowPlant, which uses the position for the page number and the locks. A
    // plant that is not in the list gets -1.
    auto it = std::find(m_Plants.begin(), m_Plants.end(), plant);
    m_nPosition = it == m_Plants.end() ? -1 : int(it - m_Plants.begin());
    ShowPlant(plant);
}

// Fills the page from the record; without one the name, date, magic and area texts are blank and
// the seed is hidden. It does not work out m_nPosition, so callers set that first.
void CEncyclPlantPage::ShowPlant(int plant) {
    m_nPlant = plant;
    CDNATable* lib = g_pDNATable;
    const CDNARecord* r = lib ? lib->Get(plant) : nullptr;
    const CDNARecord* pa = (r && lib) ? lib->Get(r->parentA) : nullptr;
    const CDNARecord* pb = (r && lib) ? lib->Get(r->parentB) : nullptr;
    ShowPlantViews(r, pa, pb);
    std::string noParent = Str("Encycl.PlantScreen.ParentDefaultName", "");
    auto nameOf = [](const CDNARecord* rec) {
        char buf[CDNARecord::kNameSize + 1];
        snprintf(buf, sizeof(buf), "%.*s", CDNARecord::kNameSize - 1, rec->name);
        return std::string(buf);
    };
    SetTextOf(ID_PARENT_A_BUTTON, pa ? nameOf(pa) : noParent);
    SetTextOf(ID_PARENT_B_BUTTON, pb ? nameOf(pb) : noParent);
    if (hgeGUIObject* b = m_pGui->GetCtrl(ID_PARENT_A_BUTTON)) b->bEnabled = pa != nullptr;
    if (hgeGUIObject* b = m_pGui->GetCtrl(ID_PARENT_B_BUTTON)) b->bEnabled = pb != nullptr;
    SetTextOf(ID_NAME, r ? nameOf(r) : "");
    // A plant never discovered (a parent opened from its child) has no date.
    SetTextOf(ID_DISCOVERED, r && r->discoveryTime > 0
                                 ? FormatDate(Str("Encycl.PlantScreen.Discovered", "[dd] [mm] [yy]"), r->discoveryTime,
                                              m_Months)
                                 : "");
    std::string magic;
    if (r && r->magicZone != 0) {
        char key[32];
        // A magicZone of 3 reads the string Plant.Magic.3; if that is missing, the text stays
        // empty.
        snprintf(key, sizeof(key), "Plant.Magic.%d", r->magicZone);
        magic = Str(key, "");
    }
    SetTextOf(ID_MAGIC_TEXT, magic);
    if (r) SetTextOf(ID_AREA_VAL, r->zone == -1 ? Str("Encycl.PlantScreen.AreaName.Lab", "") : ZoneName(r->zone));
    else SetTextOf(ID_AREA_VAL, "");
    ShowSeed(r);
    int count = int(m_Plants.size());
    std::string fmt = Str("Encycl.Pagenum", "");
    char buf[64];
    if (FormatMatches(fmt.c_str(), "cddc"))
        snprintf(buf, sizeof(buf), fmt.c_str(), char(-128), m_nPosition + 1, count, char(-128));
    else snprintf(buf, sizeof(buf), "%d / %d", m_nPosition + 1, count);
    SetTextOf(ID_PAGENUM, buf);
    // At position -1 in a list of 12 the page number reads 0, Prev is locked and Next is free,
    // since -1 is below 11. In an empty list Next is locked too, since -1 >= -1 holds.
    Lock(m_pGui->GetCtrl(ID_PREV), m_nPosition < 1);
    Lock(m_pGui->GetCtrl(ID_NEXT), m_nPosition >= count - 1);
    // The only place where this page plays the flip, so opening a plant, stepping and following a
    // parent sound the same. That is why Next and Prev have no press sound.
    if (m_pFlip) m_pFlip->Play();
}

void CEncyclPlantPage::PushHistory() {
    // The plant is stored along with the position, because a plant outside the list has position
    // -1 and could not be found again from that.
    if (m_pHistory) m_pHistory->Push(1, m_nMode, m_nPosition, m_nZone, m_nPlant);
}

void CEncyclPlantPage::OnEnter() {
    Show(true, true);
    Report(RESULT_SHOWN);
}

void CEncyclPlantPage::OnLeave() {
    m_nPlant = -1;
    StopAura();
    Report(RESULT_LEFT);
}

void CEncyclPlantPage::OnPrevPlant() {
    // Positions 0 and -1 have nothing before them. The second test protects the index if the
    // position lies beyond the list. From position 3 the page steps to element 2.
    if (m_nPosition > 0 && m_nPosition - 1 < int(m_Plants.size())) {
        PushHistory();
        m_nPosition--;
        ShowPlant(m_Plants[size_t(m_nPosition)]);
    } else if (m_nPosition > 0) {
        // A plant shown from outside the list (-1) keeps its place: nothing to step to.
        m_nPosition = 0;
    }
}

void CEncyclPlantPage::OnNextPlant() {
    int count = int(m_Plants.size());
    // Position -1 passes this test whenever the list is not empty, and max(0, -1 + 1) then gives
    // element 0. On the last of 12 plants, 11 < 11 fails and nothing new is shown.
    if (m_nPosition < count - 1) {
        PushHistory();
        // A plant shown from outside the list (a parent) steps to the list's first.
        m_nPosition = std::max(0, m_nPosition + 1);
        ShowPlant(m_Plants[size_t(m_nPosition)]);
    } else {
        m_nPosition = std::max(0, count - 1);
    }
}

void CEncyclPlantPage::OpenParent(bool a) {
    const CDNARecord* r = g_pDNATable ? g_pDNATable->Get(m_nPlant) : nullptr;
    // Having a record also proves that g_pDNATable is not null, so the parent lookup below uses it
    // without a check.
    if (!r) return;
    int parent = a ? r->parentA : r->parentB;
    // A parent index past the library (a damaged file) opens nothing.
    if (parent < 0 || !g_pDNATable->Get(parent)) return;
    // Pushed before Open replaces the plant, the position and perhaps the zone. The -1 lets Open
    // take the zone from the parent's record in list mode; in the full index the parent is looked
    // up in the whole list.
    PushHistory();
    Open(m_nMode, -1, parent);
}

void CEncyclPlantPage::OnParentA() { OpenParent(true); }
void CEncyclPlantPage::OnParentB() { OpenParent(false); }

void CEncyclPlantPage::OnParentAOver() {
    if (auto* b = dynamic_cast<CGuiControl*>(m_pGui->GetCtrl(ID_PARENT_A_BUTTON))) b->bOver = true;
}
void CEncyclPlantPage::OnParentAOut() {
    if (auto* b = dynamic_cast<CGuiControl*>(m_pGui->GetCtrl(ID_PARENT_A_BUTTON))) b->bOver = false;
}
void CEncyclPlantPage::OnParentBOver() {
    if (auto* b = dynamic_cast<CGuiControl*>(m_pGui->GetCtrl(ID_PARENT_B_BUTTON))) b->bOver = true;
}
void CEncyclPlantPage::OnParentBOut() {
    if (auto* b = dynamic_cast<CGuiControl*>(m_pGui->GetCtrl(ID_PARENT_B_BUTTON))) b->bOver = false;
}

void CEncyclPlantPage::OnUpdate(float dt) { UpdatePlantViews(dt); }

// ---- The plant pictures (the plant, its parents) and the seed.

void CEncyclPlantPage::CreatePlantViews() {
    hgeSprite* ground = CControlFactory::FindSprite("sprGrassMod");
    auto add = [&](int id, const char* key, float w, float h, hgeSprite* empty, hgeSprite* pot) {
        // AddCtrl hands the view to the page's container, so m_pView and m_pParentViews are plain
        // pointers and must not be deleted here. Without the listener, presses and hovering on the
        // parent pictures would not reach m_Events.
        auto* v = new CGuiPlantView(id, ground, empty, pot);
        v->rect.Set(0, 0, w, h);
        v->pListener = &m_Events;
        AddCtrl(kSection, key, v);
        return v;
    };
    m_pView = add(ID_PLANT, "Plant", g_Settings.GetFloat(kSection, "Plant.w", 310), g_Settings.GetFloat(kSection, "Plant.h", 350),
                  nullptr, nullptr);
    float pw = g_Settings.GetFloat(kSection, "Parent.w", 100), ph = g_Settings.GetFloat(kSection, "Parent.h", 120);
    hgeSprite* none = CControlFactory::FindSprite("sprEncycl.PlantScreen.ParentNoPlant");
    hgeSprite* shadow = CControlFactory::FindSprite("sprEncycl.PlantScreen.ParentShadow");
    m_pParentViews[0] = add(ID_PARENT_A, "ParentA", pw, ph, none, shadow);
    m_pParentViews[1] = add(ID_PARENT_B, "ParentB", pw, ph, none, shadow);
}

void CEncyclPlantPage::DeletePlantParts() {
    // The views belong to the page's container; the seed icon is the page's.
    m_pSeedIcon.reset();
}

void CEncyclPlantPage::ShowPlantViews(const CDNARecord* r, const CDNARecord* pa, const CDNARecord* pb) {
    // Only the main view is given the magic state; a magic parent is shown without it.
    if (m_pView) m_pView->SetPlant(r, r && r->magicZone != 0);
    if (m_pParentViews[0]) m_pParentViews[0]->SetPlant(pa, false);
    if (m_pParentViews[1]) m_pParentViews[1]->SetPlant(pb, false);
}

void CEncyclPlantPage::UpdatePlantViews(float dt) { (void)dt; }

void CEncyclPlantPage::StopAura() {
    // Switches off the magic state without changing the plant in the view. ShowPlantViews sets it
    // again the next time a magic plant is shown.
    if (m_pView) m_pView->SetMagic(false, true);
}

void CEncyclPlantPage::ShowSeed(const CDNARecord* r) {
    auto* pic = GetCtrl<CGuiPicture>(ID_SEED);
    if (!pic) return;
    // Without a record the picture is only hidden; m_pSeedIcon is kept for the next plant.
    if (!r) {
        pic->bVisible = false;
        return;
    }
    // The icon is created for the first plant and rebuilt for later ones. A stored hash of 0
    // counts as absent, and the hash is then computed from the record.
    if (!m_pSeedIcon)
        m_pSeedIcon =
            std::make_unique<CSeedIcon>(r->hash ? r->hash : (g_pDNATable ? g_pDNATable->Hash(*r) : 0), r->zone);
    else m_pSeedIcon->Build(r->hash ? r->hash : (g_pDNATable ? g_pDNATable->Hash(*r) : 0), r->zone);
    pic->SetSprite(m_pSeedIcon->GetSprite());
    pic->bVisible = m_pSeedIcon->GetSprite() != nullptr;
}

// ---- Title page

CEncyclMainPage::CEncyclMainPage() {
    // The title page reads its layout from the same section as the list page. Its subtitle is set
    // once here, while the info line waits for SetInfo.
    SetSectionName(kBookSection);
    SetDimFactor(0);
    const char* sec = kBookSection;
    CControlCreator* pic = Creator(CT_PICTURE);
    CreateAndAddCtrl(ID_TITLE, sec, "Encycl.Image.Title", pic);
    CreateAndAddCtrl(ID_LPAGE_BOTTOM, sec, "Encycl.Image.LPageBottom", pic);
    CreateAndAddCtrl(ID_TREE, sec, "Encycl.Image.Tree", pic);
    CreateAndAddCtrl(ID_SUBTITLE, sec, "Encycl.Text.MainSubtitle", Creator(CT_TEXT));
    CreateAndAddCtrl(ID_INFO, sec, "Encycl.Text.MainInfo", Creator(CT_TEXT));
    CenterText(ID_SUBTITLE);
    CenterText(ID_INFO);
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_SUBTITLE))) {
        const char* s = GetText("MainSubtitle");
        t->SetText("%s", s ? s : "");
    }
    SetPosFromIni(sec);
}

void CEncyclMainPage::SetInfo(const char* name, int count) {
    auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_INFO));
    if (!t) return;
    const char* fmt = GetText("MainInfo");
    char buf[256];
    // The format takes the count before the name, the reverse of this method's parameters. If it
    // is missing or does not fit, only the count is shown.
    if (fmt && FormatMatches(fmt, "ds")) snprintf(buf, sizeof(buf), fmt, count, name ? name : "");
    else snprintf(buf, sizeof(buf), "%d", count);
    t->SetText("%s", buf);
}

std::string CEncyclMainPage::GetInfo() const {
    // Returns the finished line as displayed, wording included, not the values given to SetInfo;
    // it is empty if the control is missing.
    auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_INFO));
    return t ? t->GetText() : "";
}
