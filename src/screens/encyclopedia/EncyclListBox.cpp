/*
 * Draws and drives the encyclopedia's numbered list of plants and zones, and a row of letters to
 * press. Each list item keeps a pointer to its box and takes its fonts, colours, offsets and
 * transparency from there while drawing, so a change to the box shows in its rows at once. The
 * box's selection and mouse callbacks start and stop a particle effect, while its update fades the
 * selection bar and moves the effect to the bar's row. In the letter row, mouse movement settles
 * the hovered letter, and a press stores that letter before telling the listener.
 */
#include "screens/encyclopedia/EncyclListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "gui/GuiListener.h"
#include "gui/GuiUtil.h"
#include "scene/EllipseParticleSystem.h"
#include "scene/ParticlePreset.h"

namespace {

// The colour with its alpha multiplied by a (0..255).
DWORD AlphaTimes(DWORD c, DWORD a) { return GuiWithAlpha(c, GuiAlpha(c) * a / 255); }

// Builds what the base class needs before the box's own constructor body can run. A row count
// below 1 in the settings is raised to 1.
CGuiTextListBox::Desc ReadDesc(const char* look) {
    CGuiTextListBox::Desc d;
    d.font = CControlFactory::FindFont(CControlFactory::ReadName(look, "font", "defaultFont"));
    d.bar = CControlFactory::FindSprite(CControlFactory::ReadName(look, "bar", ""));
    d.rows = std::max(1, g_Settings.GetInt(look, "rows", 10));
    d.itemHeight = g_Settings.GetFloat(look, "item_height", 20.0f);
    return d;
}

// One text drawn with a font in a colour, the font's colour put back after.
void DrawText(hgeFont* font, float x, float y, DWORD col, const char* text) {
    if (!font || !text) return;
    DWORD saved = font->GetColor();
    font->SetColor(col);
    font->Render(x, y, HGETEXT_LEFT, text);
    font->SetColor(saved);
}

} // namespace

// The text is copied into the item's own buffer, cut to fit if it is too long; a null text becomes
// an empty one.
CEncyclListItem::CEncyclListItem(CEncyclListBox* box, Kind kind, uint32_t index, int number, int icon,
                                 const char* text)
    : m_pBox(box), m_eKind(kind), m_nNumber(number), m_nIcon(icon) {
    value = index;
    snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
}

// Every colour's alpha is scaled by the box's, so the rows fade with it: a text alpha of 200 in a
// box at 128 draws at 200 * 128 / 255 = 100. A zone row looks the same selected or not, and has no
// icon.
void CEncyclListItem::Render(float x, float y, bool selected) {
    CEncyclListBox* b = m_pBox;
    if (!b) return;
    DWORD a = GuiAlpha(b->color);
    if (b->pLine) {
        b->pLine->SetColor(AlphaTimes(b->dwLineColor, a));
        b->pLine->Render(x, y + b->GetItemHeight() - b->pLine->GetHeight());
    }
    char num[16];
    snprintf(num, sizeof(num), "%d", m_nNumber);
    DrawText(b->pNumFont, x + b->numX, y + b->numY, AlphaTimes(b->dwNumColor, a), num);
    hgeFont* font = b->GetFont();
    if (m_eKind == ZONE) {
        // The first letter in the selection colour, the rest right after it.
        if (font && m_szText[0]) {
            char first[2] = {m_szText[0], 0};
            DrawText(font, x + b->txtX, y + b->txtY, AlphaTimes(b->dwSelTextColor, a), first);
            DrawText(font, x + b->txtX + font->GetStringWidth(first), y + b->txtY, AlphaTimes(b->dwTextColor, a),
                     m_szText + 1);
        }
        return;
    }
    DrawText(font, x + b->txtX, y + b->txtY, AlphaTimes(selected ? b->dwSelTextColor : b->dwTextColor, a), m_szText);
    hgeSprite* icon = m_nIcon == ICON_MAGIC ? b->pIconMagic : m_nIcon == ICON_LAB ? b->pIconLab : nullptr;
    if (icon) {
        // Rows with the same icon share one sprite, so its colour is put back after the box's
        // tint.
        DWORD saved = icon->GetColor();
        icon->SetColor(b->color);
        icon->Render(x + b->markX, y + b->markY);
        icon->SetColor(saved);
    }
}

CEncyclListBox::CEncyclListBox(int _id, const char* look) : CGuiTextListBox(_id, ReadDesc(look)) {
    m_pBarSprite = CControlFactory::FindSprite(CControlFactory::ReadName(look, "bar", ""));
    pNumFont = CControlFactory::FindFont(CControlFactory::ReadName(look, "font_num", "defaultFont"));
    pLine = CControlFactory::FindSprite(CControlFactory::ReadName(look, "line", ""));
    pIconMagic = CControlFactory::FindSprite("sprEncycl.List.IconMagic");
    pIconLab = CControlFactory::FindSprite("sprEncycl.List.IconLab");
    txtX = g_Settings.GetFloat(look, "txt_x", 0);
    txtY = g_Settings.GetFloat(look, "txt_y", 0);
    numX = g_Settings.GetFloat(look, "num_x", 0);
    numY = g_Settings.GetFloat(look, "num_y", 0);
    markX = g_Settings.GetFloat(look, "mark_x", 0);
    markY = g_Settings.GetFloat(look, "mark_y", 0);
    parX = g_Settings.GetFloat(look, "par_x", 0);
    parY = g_Settings.GetFloat(look, "par_y", 0);
    dwTextColor = g_Settings.GetColor(look, "colorText", "FF000000");
    dwSelTextColor = g_Settings.GetColor(look, "colorTextSel", "FFFFFFFF");
    dwBarColor = g_Settings.GetColor(look, "colorBar", "FF000000");
    dwLineColor = g_Settings.GetColor(look, "colorLine", "FF000000");
    dwNumColor = g_Settings.GetColor(look, "colorNum", "FF000000");
    pOverSound = CControlFactory::ReadSound(look, "sound_over", "Sound.defaultButtonOver");
    pPressSound = CControlFactory::ReadSound(look, "sound_press", "Sound.defaultButtonPress");
    nHoverMode = 1;
    CParticlePreset preset;
    LoadParticlePreset(&preset, "Encycl.ListParticles");
    // Without a sprite in the preset there is no particle system, which is why each use of the
    // pointer checks it first.
    if (preset.spr) m_pParticles = std::make_unique<CEllipseParticleSystem>(preset);
}

CEncyclListBox::~CEncyclListBox() = default;

int CEncyclListBox::AddPlant(uint32_t index, int number, int icon, const char* name) {
    return AddItem(new CEncyclListItem(this, CEncyclListItem::PLANT, index, number, icon, name));
}

int CEncyclListBox::AddZone(uint32_t zone, int number, const char* text) {
    return AddItem(new CEncyclListItem(this, CEncyclListItem::ZONE, zone, number, CEncyclListItem::ICON_NONE, text));
}

void CEncyclListBox::Clear() {
    CGuiTextListBox::Clear();
    StopParticles();
    // Starting again from 0 makes the bar of the next selection fade in fully, not carry on from
    // the old list's value.
    m_fBarAlpha = 0;
}

void CEncyclListBox::StartParticles() {
    m_bParticles = true;
    // Fired at the origin because Update places the effect through its render offset.
    if (m_pParticles) m_pParticles->FireAt(0, 0);
}

void CEncyclListBox::StopParticles() {
    m_bParticles = false;
    if (m_pParticles) m_pParticles->Stop(true);
}

void CEncyclListBox::MouseOver(bool bOver) {
    CGuiTextListBox::MouseOver(bOver);
    if (bOver) StartParticles();
    else StopParticles();
}

void CEncyclListBox::OnSelectionChanged(int previous) {
    CGuiTextListBox::OnSelectionChanged(previous);
    // Only going from no selection to a row starts the effect: -1 to 3 does, while 3 to 5 leaves
    // it as it is and lets Update move it.
    if (m_nSelected >= 0 && previous < 0) StartParticles();
    if (m_nSelected < 0) StopParticles();
}

void CEncyclListBox::Update(float dt) {
    CGuiTextListBox::Update(dt);
    // A full fade in takes 1/7 of a second and a full fade out 1/10. The clamp keeps long frames
    // within 0 to 1.
    m_fBarAlpha += (m_nSelected >= 0 ? 7.0f : -10.0f) * dt;
    m_fBarAlpha = std::clamp(m_fBarAlpha, 0.0f, 1.0f);
    if (m_pParticles) {
        float y = GetBarY() + GetItemHeight() / 2;
        // The offset is the middle of the selected row plus the look's own shift; GetBarY counts
        // from the box's top, hence the added rect.y1.
        m_pParticles->SetRenderOffset(rect.x1 + (rect.x2 - rect.x1) / 2 + parX, rect.y1 + y + parY);
        m_pParticles->Update(dt);
    }
}

void CEncyclListBox::OnRenderBack() {
    if (!m_pBarSprite || m_nSelected < 0 || !SelectionVisible()) return;
    // Three alphas combine: a bar colour of 200, half faded in, in a box at 128 gives 100 * 128 /
    // 255 = 50. With no selection nothing is drawn, so the falling fade value only decides where
    // the next fade in begins.
    DWORD a = DWORD(float(GuiAlpha(dwBarColor)) * m_fBarAlpha) * GuiAlpha(color) / 255;
    m_pBarSprite->SetColor(GuiWithAlpha(dwBarColor, a));
    m_pBarSprite->Render(rect.x1, rect.y1 + GetBarY());
}

void CEncyclListBox::Render() {
    CGuiTextListBox::Render();
    if (m_pParticles && bVisible) m_pParticles->Render();
}

// ---- Letter row

CEncyclLetterRow::CEncyclLetterRow(int _id, const char* section) {
    id = _id;
    bStatic = false;
    snprintf(m_szLetters, sizeof(m_szLetters), "%s", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    m_nLetters = int(strlen(m_szLetters));
    m_pFont = CControlFactory::FindFont(CControlFactory::ReadName(section, "font", "defaultFont"));
    m_dwColor = g_Settings.GetColor(section, "color", "FF000000");
    m_dwColorDown = g_Settings.GetColor(section, "colorDown", "FF000000");
    m_dwColorDisabled = g_Settings.GetColor(section, "colorDisabled", "FF000000");
    m_fTracking = g_Settings.GetFloat(section, "tracking", 0);
    float underH = g_Settings.GetFloat(section, "UnderHeight", 2.0f);
    // LetterX needs the letters, font and tracking, so they are set before this. Asked for the
    // position after the last letter, it gives the whole row's width, including the last tracking.
    float w = LetterX(m_nLetters);
    // A sprite 1 wide with no texture, stretched in Render to the width of the hovered letter.
    m_pUnder = std::make_unique<hgeSprite>(0, 0, 0, 1, underH);
    float h = m_pFont ? m_pFont->GetHeight() + underH + 1 : underH;
    rect.Set(0, 0, w, h);
}

CEncyclLetterRow::~CEncyclLetterRow() = default;

float CEncyclLetterRow::LetterWidth(int i) const {
    if (!m_pFont || i < 0 || i >= m_nLetters) return 0;
    char s[2] = {m_szLetters[i], 0};
    return m_pFont->GetStringWidth(s, false);
}

// Adds up the widths and tracking of the letters before i: with widths of 10 and a tracking of 2,
// letter 3 starts at 36.
float CEncyclLetterRow::LetterX(int i) const {
    float x = 0;
    for (int k = 0; k < i && k < m_nLetters; k++) x += LetterWidth(k) + m_fTracking;
    return x;
}

void CEncyclLetterRow::EnableInitials(const std::string& initials) {
    // The match is case-sensitive against capitals, and repeats do no harm: "ACC" enables just A
    // and C.
    for (int i = 0; i < m_nLetters; i++) m_bEnabled[i] = initials.find(m_szLetters[i]) != std::string::npos;
    // A hovered letter that has just been disabled is let go, so a press without a further mouse
    // move cannot report it.
    if (m_nHovered >= 0 && !m_bEnabled[m_nHovered]) m_nHovered = -1;
}

void CEncyclLetterRow::Render() {
    if (!m_pFont) return;
    DWORD a = GuiAlpha(color);
    DWORD saved = m_pFont->GetColor();
    float x = rect.x1;
    for (int i = 0; i < m_nLetters; i++) {
        char s[2] = {m_szLetters[i], 0};
        DWORD c = !m_bEnabled[i] ? m_dwColorDisabled : (i == m_nHovered ? m_dwColorDown : m_dwColor);
        m_pFont->SetColor(AlphaTimes(c, a));
        // Only the drawn position is rounded to a whole pixel; x keeps its fraction, so rounding
        // errors do not add up along the row.
        float px = std::floor(x + 0.5f);
        m_pFont->Render(px, rect.y1, HGETEXT_LEFT, s);
        if (i == m_nHovered && m_bEnabled[i] && m_pUnder) {
            m_pUnder->SetColor(AlphaTimes(m_dwColorDown, a));
            m_pUnder->RenderStretch(px, rect.y1 + m_pFont->GetHeight(), px + LetterWidth(i),
                                    rect.y1 + m_pFont->GetHeight() + m_pUnder->GetHeight());
        }
        x += LetterWidth(i) + m_fTracking;
    }
    m_pFont->SetColor(saved);
}

// Takes a position relative to the row's corner. A letter's zone includes the tracking after it:
// with widths of 10 and a tracking of 2, x = 11 hits the first letter and x = 13 the second. A
// disabled letter counts as no hover.
bool CEncyclLetterRow::MouseMove(float x, float y) {
    m_nHovered = -1;
    if (x < 0 || y < 0 || y > rect.y2 - rect.y1) return false;
    float right = 0;
    for (int i = 0; i < m_nLetters; i++) {
        right += LetterWidth(i) + m_fTracking;
        if (right >= x) {
            m_nHovered = m_bEnabled[i] ? i : -1;
            break;
        }
    }
    return false;
}

void CEncyclLetterRow::MouseOver(bool bOver) {
    if (!bOver) m_nHovered = -1;
}

bool CEncyclLetterRow::MouseLButton(bool bDown) {
    if (!bDown) return false;
    // Set before the event goes out, so the listener can read the letter while handling it. A
    // press on no enabled letter stores 0 and sends nothing, yet still returns true.
    m_cClicked = (m_nHovered >= 0 && m_bEnabled[m_nHovered]) ? m_szLetters[m_nHovered] : 0;
    if (m_nHovered >= 0 && pListener) pListener->OnEvent(id, GUI_EVENT_PRESS);
    return true;
}
