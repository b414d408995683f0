/*
 * Builds the dialog that introduces a level and refills it for each one. The constructor makes the
 * controls and sets the one caption that stays the same; Setup then looks up the zone's texts and
 * picture and works out the days from the field's clock. Enter and a left click both end in Close,
 * which hides the window and reports the result to its listener.
 */
#include "gameplay/LevelStartWindow.h"

#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/Globals.h"
#include "gameplay/Field.h"
#include "gameplay/LevelTimer.h"
#include "gui/ControlFactory.h"
#include "gui/GuiPicture.h"
#include "gui/GuiText.h"
#include "hgeresource.h"
#include "hgestrings.h"

namespace {
const char* CommonString(const char* key) {
    if (!g_pResources) return nullptr;
    hgeStringTable* t = g_pResources->GetStringTable("strCommon");
    return t ? t->GetString(key) : nullptr;
}

// A text of the string table with its one "%d" replaced by n; the text is
// never used as a format.
std::string WithNumber(const char* format, int n) {
    // Only the first "%d" is replaced: "Day %d of %d" with 3 gives "Day 3 of %d". "%%" becomes
    // "%", and a null text gives an empty string.
    std::string out;
    if (!format) return out;
    bool used = false;
    for (const char* c = format; *c; c++) {
        if (c[0] == '%' && c[1] == 'd' && !used) {
            out += std::to_string(n);
            used = true;
            c++;
        } else if (c[0] == '%' && c[1] == '%') {
            out += '%';
            c++;
        } else {
            out += *c;
        }
    }
    return out;
}
} // namespace

CLevelStartWindow::CLevelStartWindow() {
    SetSectionName(kSection);
    const char* sec = kSection;
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Large", Creator(CT_PICTURE));
    if (CControlCreator* pic = Creator(CT_PICTURE)) {
        AddCtrl(sec, "Window.StartLevel.CharSpr", pic->Create(ID_CHAR_SPR, "Window.StartLevel.CharSpr"));
        if (auto* p = GetCtrl<CGuiPicture>(ID_CHAR_SPR)) p->SetUseHotSpot(true);
    }
    if (CControlCreator* text = Creator(CT_TEXT)) {
        struct T {
            int id;
            const char* name;
            int align;
        };
        const T texts[] = {{ID_ZONE_NAME, "Window.StartLevel.ZoneName", CGuiText::ALIGN_CENTER},
                           {ID_CHAR_NAME, "Window.StartLevel.CharName", CGuiText::ALIGN_CENTER},
                           {ID_LEVEL_NUMBER, "Window.StartLevel.LevelNumber", CGuiText::ALIGN_RIGHT},
                           {ID_TIME, "Window.StartLevel.Time", CGuiText::ALIGN_RIGHT},
                           {ID_TIME_VAL, "Window.StartLevel.TimeVal", CGuiText::ALIGN_RIGHT}};
        for (const T& t : texts) {
            AddCtrl(sec, t.name, text->Create(t.id, t.name));
            // Replaces just the two low alignment bits and keeps the control's other flags.
            if (auto* c = GetCtrl<CGuiText>(t.id)) c->SetAlign((c->GetAlign() & ~0x03) | t.align);
        }
    }
    SetText(ID_TIME, GetText("Time"));
    BindKey(HGEK_ENTER, &CLevelStartWindow::Close);
    SetPosFromIni(kSection);
}

void CLevelStartWindow::SetText(int id, const char* text) {
    // Passing the text through "%s" keeps a percent sign in it from being read as a format; null
    // clears the control.
    if (auto* t = GetCtrl<CGuiText>(id)) t->SetText("%s", text ? text : "");
}

void CLevelStartWindow::Setup(CGame* game, const CField* field) {
    m_nClosed = 0;
    m_nLevel = game ? game->GetCurrentLevel() : 1;
    int zone = CGame::ZoneOfLevel(m_nLevel);
    char key[40];
    snprintf(key, sizeof(key), "ZoneName.%d", zone);
    SetText(ID_ZONE_NAME, CommonString(key));
    snprintf(key, sizeof(key), "CharName.%d", zone);
    SetText(ID_CHAR_NAME, CommonString(key));
    snprintf(key, sizeof(key), "sprCharacterSmall.%d", zone);
    hgeSprite* ch = CControlFactory::FindSprite(key);
    // Without a small portrait the map's picture of the same zone is used; if that is missing too,
    // the control gets a null sprite.
    if (!ch) {
        snprintf(key, sizeof(key), "sprMap.Character.%d", zone);
        ch = CControlFactory::FindSprite(key);
    }
    if (auto* p = GetCtrl<CGuiPicture>(ID_CHAR_SPR)) p->SetSprite(ch);
    float limit = field ? const_cast<CField*>(field)->Clock().Limit() : 0;
    // The limit is in hours and a part day is dropped: 60 hours show as 2 days. Without a field it
    // is 0.
    m_nDays = int(limit / 24);
    SetText(ID_LEVEL_NUMBER, WithNumber(GetText("LevelNumber"), m_nLevel).c_str());
    SetText(ID_TIME_VAL, WithNumber(GetText("TimeVal"), m_nDays).c_str());
}

void CLevelStartWindow::Close() {
    if (!m_bActive) return;
    // Cleared before reporting, so a second call returns at the check above and one closing is
    // counted and reported once.
    m_bActive = false;
    Show(false, true);
    m_nClosed++;
    Report(kResultClosed);
}

// Input_KeyDown is true only for the frame of the press, so a button already held doesn't close
// the window.
void CLevelStartWindow::OnUpdate(float) {
    // A click closes it too, so a player with only the mouse can start.
    if (m_bActive && m_bSettled && m_bVisible && hge && hge->Input_KeyDown(HGEK_LBUTTON)) Close();
}
