/*
 * Builds and runs a page that shows either a contents list or one of three plant lists, one page
 * of rows at a time. Open only records the type, zone, page and query; ShowType then switches
 * controls on and off, and FillContents or FillPlantList fills them from the catalog. Paging and
 * letter jumps skip ShowType and refill from m_Plants, the library indices collected when ShowType
 * last ran for a plant list. The press handlers call PushHistory before they change the type, page
 * or zone, since it stores the current ones, and results go to the owner through Report.
 */
#include "screens/encyclopedia/EncyclListPage.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "app/Sound.h"
#include "app/Utils.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/GuiPicture.h"
#include "gui/GuiText.h"
#include "plants/DNATable.h"
#include "screens/encyclopedia/EncyclHistory.h"
#include "screens/encyclopedia/EncyclListBox.h"

namespace {

const char* const kSection = "Encycl";


// Ids of the controls whose visibility depends on the list type. ShowType hides these and then
// shows the kShown row of the type, so an id added to a kShown row must be here too, or it stays
// on screen after a change of type.
const int kSwitchable[] = {24, 25, 26, 15, 16, 17, 14, 20, 21, 19, 27, 23, 22};
// Indexed by ListType, so the rows must follow the order of that enum. The zone and artificial
// lists use the same controls; the full index adds the letter row, id 24.
const std::vector<int> kShown[4] = {
    {16, 17, 14, 22, 20, 21},
    {15, 26, 25, 27, 23, 19},
    {15, 26, 25, 27, 23, 19},
    {24, 15, 26, 25, 27, 23, 19},
};

void Lock(hgeGUIObject* o, bool locked) {
    if (auto* b = dynamic_cast<CGuiControl*>(o)) {
        b->bLocked = locked;
        if (locked) b->bPressed = false;
    }
}

} // namespace

CEncyclListPage::CEncyclListPage(CEncyclHistory* history, const std::vector<std::string>* zoneNames)
    : m_pHistory(history), m_pZoneNames(zoneNames), m_Catalog(g_pDNATable), m_pFlip(std::make_unique<CSound>()) {
    SetSectionName(kSection);
    SetDimFactor(0); // a page of the book: it never darkens the book under it
    m_pFlip->Load("Sound.PageFlip");
    const char* sec = kSection;

    auto addList = [&](int id, const char* key, const char* look) {
        auto* list = new CEncyclListBox(id, look);
        list->pListener = &m_Events;
        AddCtrl(sec, key, list);
        return list;
    };
    CEncyclListBox* art = addList(ID_ARTIFICIAL, "Encycl.List.Artificial", "Encycl.List.Contents");
    // The artificial and full index entries are list boxes with a single row and the same look as
    // the zone list. FillContents replaces the count of 0 given here.
    art->SetRows(1);
    art->AddZone(0, 0, Text("Header.Artificial").c_str());
    addList(ID_PLANTS, "Encycl.List.Plants", "Encycl.List.Plants");
    addList(ID_ZONES, "Encycl.List.Zones", "Encycl.List.Contents");
    CEncyclListBox* full = addList(ID_FULL_INDEX, "Encycl.List.FullIndex", "Encycl.List.Contents");
    full->SetRows(1);
    full->AddZone(0, 0, Text("Header.Fullindex").c_str());

    CreateAndAddCtrl(ID_RPAGE_TOP, sec, "Encycl.Image.RPageTop", Creator(CT_PICTURE));
    if (CControlCreator* pic = Creator(CT_PICTURE)) {
        AddCtrl(sec, "Encycl.Image.ListTop", pic->Create(ID_LIST_TOP, "Encycl.Image.ListDecoration"));
        hgeGUIObject* btm = pic->Create(ID_LIST_BTM, "Encycl.Image.ListDecoration");
        if (auto* p = dynamic_cast<CGuiPicture*>(btm)) p->SetScale(1.0f, -1.0f);
        AddCtrl(sec, "Encycl.Image.ListBtm", btm);
    }
    CreateAndAddCtrl(ID_CONTENTS_HEADER, sec, "Encycl.Text.ContentsHeader", Creator(CT_TEXT));
    if (auto* t = GetCtrl<CGuiText>(ID_CONTENTS_HEADER)) t->SetText("%s", Text("Header.Contents").c_str());
    CenterText(ID_CONTENTS_HEADER);
    CreateAndAddCtrl(ID_HEADER, sec, "Encycl.Text.Header", Creator(CT_TEXT));
    CenterText(ID_HEADER);
    auto* letters = new CEncyclLetterRow(ID_LETTERS, "Encycl.LetterRow");
    letters->pListener = &m_Events;
    AddCtrl(sec, "Encycl.LetterRow", letters);
    {
        CCreatorListenerScope scope(Creator(CT_BUTTON), &m_Events);
        CreateAndAddCtrl(ID_NEXT, sec, "Button.Next", Creator(CT_BUTTON));
        CreateAndAddCtrl(ID_PREV, sec, "Button.Prev", Creator(CT_BUTTON));
    }
    // No press sound on these two, because Open plays the page flip when they turn a page.
    for (int id : {ID_NEXT, ID_PREV})
        if (auto* b = dynamic_cast<CGuiControl*>(m_pGui->GetCtrl(id))) b->SetPressSound(nullptr);
    CreateAndAddCtrl(ID_PAGENUM, sec, "Encycl.Text.Pagenum", Creator(CT_TEXT));
    CenterText(ID_PAGENUM);

    m_Events.Bind(ID_PLANTS, GUI_EVENT_PRESS, &CEncyclListPage::OnPlantChosen);
    m_Events.Bind(ID_ZONES, GUI_EVENT_PRESS, &CEncyclListPage::OnZoneChosen);
    m_Events.Bind(ID_FULL_INDEX, GUI_EVENT_PRESS, &CEncyclListPage::OnFullIndex);
    m_Events.Bind(ID_ARTIFICIAL, GUI_EVENT_PRESS, &CEncyclListPage::OnArtificial);
    m_Events.Bind(ID_NEXT, GUI_EVENT_PRESS, &CEncyclListPage::OnNext);
    m_Events.Bind(ID_PREV, GUI_EVENT_PRESS, &CEncyclListPage::OnPrev);
    m_Events.Bind(ID_LETTERS, GUI_EVENT_PRESS, &CEncyclListPage::OnLetter);
    // The arrow keys call the same handlers as the buttons, so the handlers test the page limits
    // themselves instead of relying on the locks.
    BindKey(HGEK_RIGHT, &CEncyclListPage::OnNext);
    BindKey(HGEK_LEFT, &CEncyclListPage::OnPrev);
    SetPosFromIni(kSection);
}

CEncyclListPage::~CEncyclListPage() = default;

std::string CEncyclListPage::Text(const char* key) const {
    const char* t = GetText(key);
    return t ? t : "";
}

const char* CEncyclListPage::ZoneName(int zone) const {
    // Zones count from 1 and the vector from 0: zone 3 reads element 2. Zone 0, zone -1 or one
    // past the end gives an empty string. The result points into the book's vector and holds only
    // while that string is unchanged.
    if (!m_pZoneNames || zone < 1 || zone > int(m_pZoneNames->size())) return "";
    return (*m_pZoneNames)[size_t(zone - 1)].c_str();
}

CEncyclListBox* CEncyclListPage::GetList(int id) const { return dynamic_cast<CEncyclListBox*>(m_pGui->GetCtrl(id)); }
CEncyclLetterRow* CEncyclListPage::GetLetterRow() const {
    return dynamic_cast<CEncyclLetterRow*>(m_pGui->GetCtrl(ID_LETTERS));
}

void CEncyclListPage::SetHeader(const char* text) {
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_HEADER))) t->SetText("%s", text ? text : "");
}

void CEncyclListPage::Open(int type, int zone, int page, bool quiet) {
    m_nType = std::clamp(type, 0, 3);
    m_nZone = zone;
    m_nPage = std::max(0, page);
    switch (m_nType) {
    case LIST_ZONE: m_nQueryZone = zone; m_bQueryArtificial = false; break;
    case LIST_ARTIFICIAL: m_nQueryZone = 0; m_bQueryArtificial = true; break;
    case LIST_FULL_INDEX: m_nQueryZone = 0; m_bQueryArtificial = false; break;
    // The contents leave the last query as it was; FillContents does not use it.
    default: break;
    }
    if (!quiet && m_pFlip) m_pFlip->Play();
}

void CEncyclListPage::ShowType(int type) {
    for (int id : kSwitchable)
        if (hgeGUIObject* o = m_pGui->GetCtrl(id)) o->bVisible = o->bEnabled = false;
    m_nType = std::clamp(type, 0, 3);
    for (int id : kShown[m_nType])
        if (hgeGUIObject* o = m_pGui->GetCtrl(id)) o->bVisible = o->bEnabled = true;
    switch (m_nType) {
    case LIST_CONTENTS:
        SetHeader("");
        // Runs after the controls are shown above, because it hides the artificial and full index
        // entries again when their counts are 0.
        FillContents();
        for (int id : {ID_ZONES, ID_ARTIFICIAL, ID_FULL_INDEX})
            if (CEncyclListBox* l = GetList(id)) l->Select(-1);
        break;
    case LIST_ZONE: {
        std::string fmt = Text("Header.Zone");
        char buf[128];
        if (FormatMatches(fmt.c_str(), "s")) snprintf(buf, sizeof(buf), fmt.c_str(), ZoneName(m_nZone));
        else snprintf(buf, sizeof(buf), "%s", ZoneName(m_nZone));
        SetHeader(buf);
        FillPlantList(true);
        break;
    }
    case LIST_ARTIFICIAL:
        SetHeader(Text("Header.Zone.Artificial").c_str());
        FillPlantList(true);
        break;
    case LIST_FULL_INDEX:
        SetHeader(Text("Header.Zone.Fullindex").c_str());
        FillPlantList(true);
        // Must follow FillPlantList, which collects the plants whose initials are enabled here.
        RefreshLetterRow();
        break;
    }
    Report(m_nType == LIST_CONTENTS ? RESULT_CONTENTS : RESULT_PLANTS);
}

void CEncyclListPage::FillContents() {
    CEncyclListBox* zones = GetList(ID_ZONES);
    if (zones) zones->Clear();
    std::string fmt = Text("ZoneList");
    bool fmtOk = FormatMatches(fmt.c_str(), "s");
    int zoneCount = m_pZoneNames ? int(m_pZoneNames->size()) : 0;
    for (int z = 1; z <= zoneCount && zones; z++) {
        int n = m_Catalog.CountPlants(z, false);
        // Zones without a counted plant get no row, so a row's position does not tell its zone.
        // The zone number travels as the row's value, and OnZoneChosen reads it back.
        if (n <= 0) continue;
        char text[64];
        if (fmtOk) snprintf(text, sizeof(text), fmt.c_str(), ZoneName(z));
        else snprintf(text, sizeof(text), "%s", ZoneName(z));
        zones->AddZone(uint32_t(z), n, text);
    }
    auto setEntry = [&](int id, int count) {
        CEncyclListBox* l = GetList(id);
        if (!l) return;
        bool show = count > 0;
        l->bVisible = l->bEnabled = show;
        if (CEncyclListItem* item = l->GetEntry(0)) {
            // Copied before Clear, because GetText points into the row's own buffer. The row is
            // then added again with the fresh count.
            std::string text = item->GetText();
            l->Clear();
            l->AddZone(0, count, text.c_str());
        }
    };
    setEntry(ID_ARTIFICIAL, m_Catalog.CountPlants(0, true));
    setEntry(ID_FULL_INDEX, CountAll());
}

void CEncyclListPage::FillPlantList(bool collect) {
    CEncyclListBox* list = GetList(ID_PLANTS);
    int rows = list ? std::max(1, list->GetRows()) : 1;
    // Paging and letter jumps keep the list the page was shown with.
    if (collect) m_Plants = m_Catalog.GetPlantList(m_nQueryZone, m_bQueryArtificial);
    int count = int(m_Plants.size());
    // A letter jump turns the position of the match into a page: with 20 rows, position 27 gives
    // page 1. Without a match the page stays. The letter is then cleared so that later refills do
    // not jump again.
    if (m_cJumpLetter) {
        int pos = m_Catalog.FindFirstByLetter(m_cJumpLetter, m_Plants);
        if (pos >= 0) m_nPage = pos / rows;
        m_cJumpLetter = 0;
    }
    // Subtracting 1 before the division avoids an empty last page: with 20 rows, 40 plants give 39
    // / 20 = 1 and 41 plants give 2. An empty list has the single page 0.
    m_nLastPage = count > 0 ? (count - 1) / rows : 0;
    // A page beyond the list (a history entry of a list that shrank) shows the last one.
    m_nPage = std::clamp(m_nPage, 0, m_nLastPage);
    if (list) {
        list->Clear();
        // With 45 plants and 20 rows, page 2 runs from position 40 up to min(60, 45) = 45, so its
        // rows are numbered 41 to 45.
        int end = std::min((m_nPage + 1) * rows, count);
        for (int pos = m_nPage * rows; pos < end; pos++) {
            const CDNARecord* r = g_pDNATable ? g_pDNATable->Get(m_Plants[size_t(pos)]) : nullptr;
            // A plant without a record is left out, but the rows after it keep their numbers,
            // which come from the position in the list.
            if (!r) continue;
            // Magic is tested first, so a magic plant from the laboratory gets the magic icon.
            int icon = r->magicZone != 0 ? CEncyclListItem::ICON_MAGIC
                       : r->zone == -1 ? CEncyclListItem::ICON_LAB : CEncyclListItem::ICON_NONE;
            char name[CDNARecord::kNameSize + 1];
            // The precision limits how far the name is read, so a name that fills its field
            // without a terminator is not read past its end.
            snprintf(name, sizeof(name), "%.*s", CDNARecord::kNameSize - 1, r->name);
            list->AddPlant(uint32_t(m_Plants[size_t(pos)]), pos + 1, icon, name);
        }
        list->Select(-1);
    }
    std::string fmt = Text("Pagenum");
    char buf[64];
    if (FormatMatches(fmt.c_str(), "cddc"))
        snprintf(buf, sizeof(buf), fmt.c_str(), char(-128), m_nPage + 1, m_nLastPage + 1, char(-128));
    else snprintf(buf, sizeof(buf), "%d / %d", m_nPage + 1, m_nLastPage + 1);
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_PAGENUM))) t->SetText("%s", buf);
    // When everything fits on one page, m_nPage and m_nLastPage are both 0 and both buttons are
    // locked.
    Lock(m_pGui->GetCtrl(ID_NEXT), m_nPage >= m_nLastPage);
    Lock(m_pGui->GetCtrl(ID_PREV), m_nPage <= 0);
}

void CEncyclListPage::RefreshLetterRow() {
    std::string initials;
    for (int idx : m_Plants) {
        const CDNARecord* r = g_pDNATable ? g_pDNATable->Get(idx) : nullptr;
        if (!r || !r->name[0]) continue;
        if (initials.find(r->name[0]) == std::string::npos) initials += r->name[0];
        if (initials.size() >= 31) break;
    }
    if (CEncyclLetterRow* row = GetLetterRow()) row->EnableInitials(initials);
}

int CEncyclListPage::GetSelectedPlant() const {
    CEncyclListBox* list = GetList(ID_PLANTS);
    if (!list) return -1;
    CEncyclListItem* item = list->GetEntry(list->GetSelected());
    return item ? int(item->value) : -1;
}

void CEncyclListPage::PushHistory() {
    if (m_pHistory) m_pHistory->Push(0, m_nType, m_nPage, m_nZone, -1);
}

int CEncyclListPage::CountAll() const { return m_Catalog.CountPlants(0, false); }

void CEncyclListPage::OnEnter() {
    ShowType(m_nType);
    Show(true, true);
}

void CEncyclListPage::OnLeave() { Report(RESULT_PLANTS); }

void CEncyclListPage::OnPlantChosen() {
    if (GetSelectedPlant() < 0) return;
    SetActive(false);
    PushHistory();
    Report(RESULT_PLANT_CHOSEN);
}

void CEncyclListPage::OnZoneChosen() {
    CEncyclListBox* zones = GetList(ID_ZONES);
    CEncyclListItem* item = zones ? zones->GetEntry(zones->GetSelected()) : nullptr;
    if (!item) return;
    PushHistory();
    m_nZone = int(item->value);
    m_nQueryZone = m_nZone;
    m_bQueryArtificial = false;
    m_nType = LIST_ZONE;
    Report(RESULT_LIST_CHOSEN);
}

void CEncyclListPage::OnFullIndex() {
    PushHistory();
    m_nQueryZone = 0;
    m_bQueryArtificial = false;
    Open(LIST_FULL_INDEX, -1, 0, true);
    Report(RESULT_LIST_CHOSEN);
}

void CEncyclListPage::OnArtificial() {
    PushHistory();
    m_nQueryZone = 0;
    m_bQueryArtificial = true;
    Open(LIST_ARTIFICIAL, -1, 0, true);
    Report(RESULT_LIST_CHOSEN);
}

void CEncyclListPage::OnNext() {
    if (m_nType == LIST_CONTENTS || m_nPage >= m_nLastPage) return;
    PushHistory();
    // Type and zone are passed on unchanged, so m_Plants still fits the query and need not be
    // collected again; only the page is new.
    Open(m_nType, m_nZone, m_nPage + 1, false);
    FillPlantList(false);
}

void CEncyclListPage::OnPrev() {
    if (m_nType == LIST_CONTENTS || m_nPage <= 0) return;
    PushHistory();
    Open(m_nType, m_nZone, m_nPage - 1, false);
    FillPlantList(false);
}

void CEncyclListPage::OnLetter() {
    CEncyclLetterRow* row = GetLetterRow();
    PushHistory();
    // The letter is only noted here; FillPlantList finds its page. A disabled letter gives 0, and
    // the same page is then rebuilt without a sound.
    m_cJumpLetter = row ? row->GetClickedLetter() : 0;
    if (m_cJumpLetter && m_pFlip) m_pFlip->Play();
    FillPlantList(false);
}
