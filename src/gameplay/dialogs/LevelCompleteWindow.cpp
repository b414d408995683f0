/*
 * Runs the won-level dialog as a small state machine over two copies of the score record: m_Target
 * holds the final values and m_Counted the ones on screen. SetResults loads both and rewinds the
 * timers. OnUpdate then takes the current line through pause, label fade, tick wait and CountStep,
 * and Advance moves on to the next line. Skip jumps to the end or to the magic line, and Finish
 * marks the end with a negative m_fTick. Until SetResults has rewound that timer, OnUpdate counts
 * nothing.
 */
#include "gameplay/dialogs/LevelCompleteWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "app/Utils.h"
#include "gui/ControlFactory.h"
#include "gui/GuiParticles.h"
#include "gui/GuiPicture.h"
#include "gui/GuiText.h"
#include "gui/GuiUtil.h"

namespace {

// One counted line: value and coef are indexes into the score record (the amount and the points
// for one unit), step is the most one tick adds, and label, val and par are control ids, with -1
// for none.
struct Line {
    int value, coef, step, label, val, par;
};
// The order must match STATE_GROWN to STATE_MAGIC, because m_nState is used as the index into this
// table. Hours go up by four a tick, the other lines by one.
const Line kLines[4] = {
    {CLevelScore::PLANTS_GROWN, CLevelScore::K_PLANTS_GROWN, 1, CLevelCompleteWindow::ID_GROWN,
     CLevelCompleteWindow::ID_GROWN_VAL, CLevelCompleteWindow::ID_GROWN_PAR},
    {CLevelScore::PLANTS_DISCOVERED, CLevelScore::K_PLANTS_DISCOVERED, 1, CLevelCompleteWindow::ID_DISCOVERED,
     CLevelCompleteWindow::ID_DISCOVERED_VAL, CLevelCompleteWindow::ID_DISCOVERED_PAR},
    {CLevelScore::TIME_REMAIN, CLevelScore::K_TIME_REMAIN, 4, CLevelCompleteWindow::ID_TIME,
     CLevelCompleteWindow::ID_TIME_VAL, CLevelCompleteWindow::ID_TIME_PAR},
    {CLevelScore::MAGIC, CLevelScore::K_MAGIC, 1, -1, -1, -1},
};

} // namespace

void CLevelCompleteSettings::Read() {
    const char* s = CLevelCompleteWindow::kSection;
    // A value of 0.001 or less falls back to the default, so a tick of 0 becomes 0.05.
    // titleShowMax and magicMax are divisors later on, and a negative tick would read as a
    // finished count. The delays below may be zero and are only kept from going negative.
    auto pos = [](float v, float def) { return v > 0.001f ? v : def; };
    tickMax = pos(g_Settings.GetFloat(s, "timer_count_tick_max", 0.05f), 0.05f);
    delay = std::max(0.0f, g_Settings.GetFloat(s, "timer_count_delay", 1.0f));
    delayStart = std::max(0.0f, g_Settings.GetFloat(s, "timer_count_delay_start", 2.0f));
    delayMagic = std::max(0.0f, g_Settings.GetFloat(s, "timer_count_delay_magic", 1.0f));
    magicMax = pos(g_Settings.GetFloat(s, "timer_magic_max", 1.0f), 1.0f);
    magicScaleMax = g_Settings.GetFloat(s, "magic_scale_max", 1.0f);
    titleShowMax = pos(g_Settings.GetFloat(s, "timer_title_show_max", 1.0f), 1.0f);
}

CLevelCompleteWindow::CLevelCompleteWindow(const CLevelCompleteSettings* settings) {
    if (settings) m_Set = *settings;
    SetSectionName(kSection);
    const char* sec = kSection;
    float speed = g_Settings.GetFloat(sec, "alpha_inc_speed", 5.0f);
    SetFadeSpeeds(speed, speed);
    CControlCreator* pic = Creator(CT_PICTURE);
    CControlCreator* text = Creator(CT_TEXT);
    CControlCreator* par = Creator(CT_PARTICLES);
    CreateAndAddCtrl(ID_BACKGROUND, sec, "Window.Background.Medium", pic);
    CreateAndAddCtrl(ID_LINE, sec, "Gameplay.LevelComplete.Line", pic);
    {
        CControlCreator* b = Creator(CT_BUTTON);
        // The scope ends with this block, so the texts, pictures and particles made further down
        // are created outside it.
        CCreatorListenerScope scope(b, &m_Events);
        if (b) AddCtrl(sec, "Button.OK", b->Create(ID_OK, "Button.Okay"));
    }
    struct T {
        int id;
        const char* name;
        int align;
    };
    const T texts[] = {{ID_TITLE, "Window.Complete.Title", CGuiText::ALIGN_CENTER},
                       {ID_ENERGY, "Window.Complete.Energy", CGuiText::ALIGN_RIGHT},
                       {ID_GROWN, "Window.Complete.PlantsGrown", CGuiText::ALIGN_RIGHT},
                       {ID_DISCOVERED, "Window.Complete.PlantsDiscovered", CGuiText::ALIGN_RIGHT},
                       {ID_TIME, "Window.Complete.TimeRemain", CGuiText::ALIGN_RIGHT},
                       {ID_SCORE, "Window.Complete.Score", CGuiText::ALIGN_RIGHT},
                       {ID_ENERGY_VAL, "Window.Complete.EnergyVal", -1},
                       {ID_GROWN_VAL, "Window.Complete.PlantsGrownVal", -1},
                       {ID_DISCOVERED_VAL, "Window.Complete.PlantsDiscoveredVal", -1},
                       {ID_TIME_VAL, "Window.Complete.TimeRemainVal", -1},
                       {ID_SCORE_VAL, "Window.Complete.ScoreVal", -1}};
    for (const T& t : texts) {
        if (!text) break;
        AddCtrl(sec, t.name, text->Create(t.id, t.name));
        // The low two bits hold the horizontal alignment; they are replaced and the other flags
        // kept. An align of -1 leaves the text as it was created.
        if (auto* c = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(t.id)); c && t.align >= 0)
            c->SetAlign((c->GetAlign() & ~0x03) | t.align);
    }
    const char* words[] = {"Energy", "PlantsGrown", "PlantsDiscovered", "TimeRemain", "Score"};
    const int labelIds[] = {ID_ENERGY, ID_GROWN, ID_DISCOVERED, ID_TIME, ID_SCORE};
    for (int i = 0; i < 5; i++) {
        const char* w = GetText(words[i]);
        SetText(labelIds[i], w ? w : "");
    }
    const char* parNames[] = {"Window.Complete.EnergyPar", "Window.Complete.PlantsGrownPar",
                              "Window.Complete.PlantsDiscoveredPar", "Window.Complete.TimeRemainPar"};
    const int parIds[] = {ID_ENERGY_PAR, ID_GROWN_PAR, ID_DISCOVERED_PAR, ID_TIME_PAR};
    for (int i = 0; i < 4; i++)
        if (par) AddCtrl(sec, parNames[i], par->Create(parIds[i], parNames[i]));
    if (pic) {
        AddCtrl(sec, "Gameplay.LevelComplete.Magic", pic->Create(ID_MAGIC, "Gameplay.LevelComplete.Magic"));
        if (auto* m = dynamic_cast<CGuiPicture*>(m_pGui->GetCtrl(ID_MAGIC))) {
            m->SetUseHotSpot(true);
            m->bVisible = false;
        }
    }
    if (par) AddCtrl(sec, "Window.Complete.MagicPar", par->Create(ID_MAGIC_PAR, "Window.Complete.MagicPar"));
    if (pic) {
        AddCtrl(sec, "Gameplay.LevelComplete.MagicText", pic->Create(ID_MAGIC_TEXT, "Gameplay.LevelComplete.MagicText"));
        if (auto* m = dynamic_cast<CGuiPicture*>(m_pGui->GetCtrl(ID_MAGIC_TEXT))) m->bVisible = false;
    }
    // The title format is copied bounded and used only when it takes exactly one number.
    const char* title = GetText("Title");
    // A title format from the string table must take exactly one integer.
    if (title && FormatMatches(title, "d")) snprintf(m_szTitle, sizeof(m_szTitle), "%s", title);

    m_pTick = new CSound;
    m_pTick->Load("Sound.ScoreTick");
    m_pMagicSound = new CSound;
    m_pMagicSound->Load("Sound.ScoreMagic");
    m_Events.Bind(ID_OK, GUI_EVENT_PRESS, &CLevelCompleteWindow::OnOK);
    BindKey(HGEK_ENTER, &CLevelCompleteWindow::OnOK);
    SetPosFromIni(kSection);
}

CLevelCompleteWindow::~CLevelCompleteWindow() {
    delete m_pTick;
    delete m_pMagicSound;
}

void CLevelCompleteWindow::SetText(int id, const char* text) {
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(id))) t->SetText("%s", text ? text : "");
}

void CLevelCompleteWindow::SetLabelAlpha(int id, float a, bool show) {
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(id))) {
        t->fAlphaFactor = a;
        if (show) t->bVisible = true;
    }
}

void CLevelCompleteWindow::FireParticles(int id) {
    if (auto* p = dynamic_cast<CGuiParticles*>(m_pGui->GetCtrl(id))) p->Fire();
}

void CLevelCompleteWindow::ApplyMagicColor() {
    // Turns a fraction into a colour byte by cutting it off, so 0.5 gives 127; results outside
    // 0..255 are clamped.
    auto byte = [](float f) { return DWORD(std::clamp(int(f * 255.0f), 0, 255)); };
    // ARGB takes alpha first, while m_fMagicColor keeps it last, at index 3.
    DWORD c = ARGB(byte(m_fMagicColor[3]), byte(m_fMagicColor[0]), byte(m_fMagicColor[1]), byte(m_fMagicColor[2]));
    for (int id : {int(ID_MAGIC), int(ID_MAGIC_TEXT)})
        if (auto* m = dynamic_cast<CGuiPicture*>(m_pGui->GetCtrl(id))) m->SetTint(c);
}

void CLevelCompleteWindow::ShowValue(int line) {
    const Line& l = kLines[line];
    if (l.val < 0) return;
    int n = m_Counted[l.value];
    if (line == STATE_TIME) {
        // The count is in hours and goes to FormatTimeLeft as seconds: 10 hours are passed as
        // 36000.
        SetText(l.val, FormatTimeLeft(float(n) * 3600.0f).c_str());
    } else {
        char buf[16];
        snprintf(buf, sizeof(buf), "%d", n);
        SetText(l.val, buf);
    }
}

void CLevelCompleteWindow::SetResults(const CLevelScore& record) {
    m_Target = record;
    // In the target the running score is the new total, while m_Counted takes the record unchanged
    // here and so starts from the score before the level.
    m_Target[CLevelScore::SCORE_BEFORE] = record[CLevelScore::SCORE_AFTER];
    m_Counted = record;
    for (int i = 0; i <= CLevelScore::TIME_REMAIN; i++) m_Counted[i] = 0;
    m_nState = STATE_GROWN;
    // Finish leaves m_fTick at -1, so a reused window counts again only after this reset. The
    // first line waits delayStart, the later ones delay.
    m_fTick = m_Set.tickMax;
    m_fLabel = m_Set.titleShowMax;
    m_fMagic = 0;
    m_fDelay = m_Set.delayStart;
    m_nClosedReports = 0;
    if (auto* t = dynamic_cast<CGuiText*>(m_pGui->GetCtrl(ID_TITLE))) {
        // The format is empty when the text was missing or failed its check; the title is then
        // blank.
        if (m_szTitle[0]) {
            char buf[96];
            // The format was checked to take exactly one integer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            snprintf(buf, sizeof(buf), m_szTitle, int(record[CLevelScore::LEVEL]));
#pragma GCC diagnostic pop
            t->SetText("%s", buf);
        } else {
            t->SetText("%s", "");
        }
    }
    for (int id : {int(ID_ENERGY_VAL), int(ID_GROWN_VAL), int(ID_DISCOVERED_VAL), int(ID_TIME_VAL)}) SetText(id, "");
    ShowRunningScore();
    for (int id : {int(ID_ENERGY), int(ID_GROWN), int(ID_DISCOVERED), int(ID_TIME)}) SetLabelAlpha(id, 0, false);
    m_fMagicColor[0] = m_fMagicColor[1] = m_fMagicColor[2] = 1;
    m_fMagicColor[3] = 0;
    ApplyMagicColor();
    for (int id : {int(ID_MAGIC), int(ID_MAGIC_TEXT)}) m_pGui->ShowCtrl(id, false);
    if (auto* p = dynamic_cast<CGuiParticles*>(m_pGui->GetCtrl(ID_MAGIC_PAR))) p->Stop();
    // The OK button works all the time, also during the count-up.
    m_pGui->ShowCtrl(ID_OK, true);
    m_pGui->EnableCtrl(ID_OK, true);
}

void CLevelCompleteWindow::OnOK() {
    // The button and Enter both lead here. Clearing m_bActive before Report lets only the first
    // press through, so one closing gives one report.
    if (!m_bActive) return;
    m_bActive = false;
    m_nClosedReports++;
    Report(kResultClosed);
}

void CLevelCompleteWindow::Finish() {
    m_nState = STATE_DONE;
    // A negative m_fTick is the mark that OnUpdate and Skip test for a finished count.
    m_fTick = -1;
    m_pGui->ShowCtrl(ID_OK, true);
    m_pGui->EnableCtrl(ID_OK, true);
}

void CLevelCompleteWindow::Advance() {
    m_nState++;
    m_fTick = m_Set.tickMax;
    m_fLabel = m_Set.titleShowMax;
    m_fDelay = m_Set.delay;
    // Without a magic target the line is passed over and the count finishes below. Otherwise its
    // first step waits longer: with the default settings 1.0 s of delay and then a tick of 0.5 +
    // 1.0 s, about 2.5 s in all.
    if (m_nState == STATE_MAGIC) {
        if (m_Target[CLevelScore::MAGIC] == 0)
            m_nState = STATE_DONE;
        else
            m_fTick = m_Set.magicMax / 2 + m_Set.delayMagic;
    }
    if (m_nState > STATE_MAGIC) Finish();
}

void CLevelCompleteWindow::Skip() {
    // Once the magic line is reached it is counted out step by step and can't be skipped.
    if (m_fTick < 0 || m_nState >= STATE_MAGIC) return;
    // Finished lines have already fired their particles, so only the current and the later ones
    // fire. This reads m_nState and so comes before the state changes below.
    for (int line = m_nState; line < STATE_MAGIC; line++) FireParticles(kLines[line].par);
    for (int i = 0; i <= CLevelScore::TIME_REMAIN; i++) m_Counted[i] = m_Target[i];
    m_Counted[CLevelScore::SCORE_BEFORE] = m_Target[CLevelScore::SCORE_BEFORE];
    for (int line = 0; line < STATE_MAGIC; line++) {
        ShowValue(line);
        SetLabelAlpha(kLines[line].label, 1, true);
    }
    if (m_pTick) {
        m_pTick->Stop();
        m_pTick->Play();
    }
    if (m_Target[CLevelScore::MAGIC] == 0) {
        Finish();
    } else {
        // The magic line is still to be counted: the running score holds
        // everything but its points, so counting it ends at the new total.
        m_Counted[CLevelScore::MAGIC] = 0;
        // With a new total of 1200 and 2 magic at 100 points each, the score goes back to 1000,
        // and two steps of 100 bring it to 1200.
        m_Counted[CLevelScore::SCORE_BEFORE] =
            m_Target[CLevelScore::SCORE_BEFORE] - m_Target[CLevelScore::MAGIC] * m_Target[CLevelScore::K_MAGIC];
        m_nState = STATE_MAGIC;
        m_fTick = m_Set.tickMax;
        m_fDelay = 0;
        m_fLabel = 0;
    }
    ShowRunningScore();
}

void CLevelCompleteWindow::OnUpdate(float dt) {
    // This comes before the test for the end because the magic animation can outlast the counting:
    // a single magic step finishes the count in the same call that starts the animation.
    AnimateMagic(dt);
    if (m_fTick < 0) return; // the counting is over
    // The calls stand in the order of a line's stages. A stage still running returns true, and the
    // || then keeps the later ones from using up their time in the same frame.
    if (FillInOnClick() || WaitBeforeLine(dt) || FadeInLabel(dt) || WaitForTick(dt)) return;
    CountStep();
    ShowRunningScore();
}

void CLevelCompleteWindow::AnimateMagic(float dt) {
    if (m_fMagic == 0) return;
    float half = m_Set.magicMax / 2;
    // m_fMagic runs down from magicMax to 0. This holds only in the frame that crosses the middle,
    // however long dt is, so the particles and the sound start once.
    if (m_fMagic > half && m_fMagic - dt <= half) {
        FireParticles(ID_MAGIC_PAR);
        if (m_pMagicSound) {
            m_pMagicSound->Stop();
            m_pMagicSound->Play();
        }
    }
    m_fMagic = std::max(m_fMagic - dt, 0.0f);
    // u goes from 0 to 1 over the animation. In the first half a climbs from 0 to 1 and b stays at
    // 0.5; in the second a stays at 1 and b climbs to 1. At u = 0.25, a is 0.5; at u = 0.75, b is
    // 0.75.
    float u = 1 - m_fMagic / m_Set.magicMax;
    float a = 2 * std::min(u, 0.5f), b = std::max(u, 0.5f);
    float e = std::pow(a, 6.0f);
    // The sixth power keeps the picture near magicScaleMax for most of the first half and then
    // brings it quickly to scale 1: at a = 0.5, e is only about 0.016.
    if (auto* m = dynamic_cast<CGuiPicture*>(m_pGui->GetCtrl(ID_MAGIC)))
        m->SetScale((1 - e) * m_Set.magicScaleMax + e, 0);
    // The colour stays at full white through the first half and goes down to 0 in the second,
    // passing 0.5 at b = 0.75.
    float c = 1 - 2 * (b - 0.5f);
    m_fMagicColor[0] = m_fMagicColor[1] = m_fMagicColor[2] = c;
    m_fMagicColor[3] = a;
    ApplyMagicColor();
}

bool CLevelCompleteWindow::FillInOnClick() {
    if (!m_bActive || !hge || !hge->Input_KeyDown(HGEK_LBUTTON) || m_nState >= STATE_MAGIC) return false;
    Skip();
    // When a magic line is left, Skip has cleared the delay and the fade, so the frame goes on to
    // that line's tick.
    return m_fTick < 0;
}

bool CLevelCompleteWindow::WaitBeforeLine(float dt) {
    if (m_fDelay == 0) return false;
    // The clamp ends at exactly 0, which the equality test above relies on. The frame that gets
    // there still returns true, so the next stage starts a frame later.
    m_fDelay = std::max(m_fDelay - dt, 0.0f);
    return true;
}

bool CLevelCompleteWindow::FadeInLabel(float dt) {
    int label = m_nState < STATE_DONE ? kLines[m_nState].label : -1;
    if (m_fLabel == 0 || label < 0) return false;
    m_fLabel = std::max(m_fLabel - dt, 0.0f);
    // Alpha grows as the time runs out: with 0.25 s left of a 1 s fade it is 0.75. The magic line
    // has no label and skips this stage.
    SetLabelAlpha(label, 1 - m_fLabel / m_Set.titleShowMax, true);
    return true;
}

bool CLevelCompleteWindow::WaitForTick(float dt) {
    if (m_fTick <= 0) return false;
    m_fTick -= dt;
    if (m_fTick > 0) return true;
    // Rewinding here drops the overshoot, so a value just below zero isn't taken for the finished
    // mark in the next frame.
    m_fTick = m_Set.tickMax;
    return false;
}

void CLevelCompleteWindow::CountStep() {
    // kLines has no entry for STATE_DONE, so this keeps the index below inside the table.
    if (m_nState >= STATE_DONE) {
        Advance();
        return;
    }
    const Line& l = kLines[m_nState];
    // A count still at zero means the line's first step, the time to start its effects.
    if (m_Counted[l.value] == 0) {
        FireParticles(l.par);
        if (m_nState == STATE_MAGIC) {
            m_fMagic = m_Set.magicMax;
            for (int id : {int(ID_MAGIC), int(ID_MAGIC_TEXT)}) m_pGui->ShowCtrl(id, true);
        }
    }
    // The last step is cut to what is left: 10 hours go up as 4, 4 and 2. A target of 0 gives a
    // step of 0, so the line shows its zero, ticks once and moves on.
    int step = std::min(l.step, m_Target[l.value] - m_Counted[l.value]);
    m_Counted[l.value] += step;
    // The score grows with the part just counted: 4 hours at 5 points each add 20.
    m_Counted[CLevelScore::SCORE_BEFORE] += m_Target[l.coef] * step;
    ShowValue(m_nState);
    if (m_pTick) {
        m_pTick->Stop();
        m_pTick->Play();
    }
    if (m_Counted[l.value] >= m_Target[l.value]) Advance();
}

void CLevelCompleteWindow::ShowRunningScore() {
    char buf[16];
    snprintf(buf, sizeof(buf), "%d", int(m_Counted[CLevelScore::SCORE_BEFORE]));
    SetText(ID_SCORE_VAL, buf);
}
