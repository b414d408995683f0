/*
 * Plays a scene's texts and pictures as two timed lists, with an optional button that ends the
 * scene. Load turns strings and settings into items with chained delays, and Start turns the
 * delays into negative timers, so that an item begins when its own timer passes 0. Update scales
 * the frame time by m_fSpeed and lets Advance move timers and fades; a key jumps ahead through
 * SkipTime and Skip. Without a button the window closes when the last text's time is up, with one
 * it waits for OnAgree. The button has to be added before Start, which hides and disables it.
 */
#include "screens/intro/IntroTextWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Cursor.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "gui/ControlFactory.h"
#include "gui/GuiControl.h"
#include "gui/GuiUtil.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "scene/ParticlePreset.h"
#include "scene/SceneEllipseParticles.h"
#include "scene/SceneSpriteGroup.h"
#include "scene/SceneText.h"

namespace {

const char* const kDefaultFont = "french_script_37";
constexpr float kVoiceAt = 0.3f; // seconds into an item when its voice starts

std::string Numbered(const std::string& base, const char* kind, int n) {
    char buf[160];
    snprintf(buf, sizeof buf, "%s.%s.%d", base.c_str(), kind, n);
    return buf;
}

void SetCursorAlpha(DWORD alpha) {
    if (g_pCursor && g_pCursor->GetDefault()) g_pCursor->GetDefault()->SetColor(GuiWithAlpha(0xFFFFFFFF, alpha));
}

} // namespace

CIntroTextWindow::CIntroTextWindow() { m_Events.Bind(ID_AGREE, GUI_EVENT_PRESS, &CIntroTextWindow::OnAgree); }

CIntroTextWindow::~CIntroTextWindow() { Clear(); }

void CIntroTextWindow::Clear() {
    for (auto& list : m_Items)
        for (CIntroItem& item : list) {
            // A voice may still be playing when another scene is loaded or the window is
            // destroyed.
            if (item.voice) item.voice->Stop();
            item.voice.reset();
            item.node.reset();
        }
    m_Items[0].clear();
    m_Items[1].clear();
}

bool CIntroTextWindow::AddAgreeButton(const char* section) {
    if (HasButton()) return true;
    CControlCreator* creator = Creator(CT_BUTTON);
    CCreatorListenerScope scope(creator, &m_Events);
    hgeGUIObject* button = creator ? creator->Create(ID_AGREE, "Button.IAgree") : nullptr;
    if (!button) return false;
    if (auto* b = dynamic_cast<CGuiControl*>(button)) b->SetPressSound(CControlFactory::FindSound("Sound.IntroOkPress"));
    AddCtrl(section, "Button.IAgree", button);
    return true;
}

bool CIntroTextWindow::HasButton() const { return m_pGui->GetCtrl(ID_AGREE) != nullptr; }

void CIntroTextWindow::ReadTimes(CIntroItem& item, const char* section, bool text) {
    const char* intro = m_szIntro.c_str();
    // A time comes from the item's own section, else from the scene's section, else it is 1
    // second. Pictures have no scene-wide display or delay time and fall back to 0 for both.
    float defIn = g_Settings.GetFloat(intro, text ? "txt_fadein" : "spr_fadein", 1.0f);
    float defOut = g_Settings.GetFloat(intro, text ? "txt_fadeout" : "spr_fadeout", 1.0f);
    float defDisplay = text ? g_Settings.GetFloat(intro, "txt_display", 1.0f) : 0.0f;
    float defDelay = text ? g_Settings.GetFloat(intro, "txt_delay", 1.0f) : 0.0f;
    item.fadeIn = g_Settings.GetFloat(section, "time_fadein", defIn);
    item.fadeOut = g_Settings.GetFloat(section, "time_fadeout", defOut);
    item.display = g_Settings.GetFloat(section, "time_display", defDisplay);
    item.delay = g_Settings.GetFloat(section, "time_delay", defDelay);
    if (item.fadeIn <= 0 || item.fadeOut <= 0)
        Log(2, "Intro -- %s fades in no time: it shows or goes at once", section);
    // Advance stops the node when its timer passes this value: fades of 1 and a display of 3 make
    // it 5.
    item.total = item.fadeIn + item.fadeOut + item.display;
    std::string voice = g_Settings.GetString(section, "voice", "");
    if (!voice.empty()) {
        item.voice = std::make_unique<CMusic>();
        item.voice->Load(voice.c_str());
    }
}

void CIntroTextWindow::Load(const CIntroParams& params) {
    Clear();
    m_szIntro = params.introName;
    const char* intro = m_szIntro.c_str();
    float okFade = g_Settings.GetFloat(intro, "ok_fadein", 1.0f);
    m_fButtonFadeRate = IntroRate(okFade);

    // The texts.
    hgeStringTable* table = g_pResources ? g_pResources->GetStringTable("strIntro") : nullptr;
    float txtY = g_Settings.GetFloat(intro, "txt_y", 0), txtW = g_Settings.GetFloat(intro, "txt_w", 0),
          txtH = g_Settings.GetFloat(intro, "txt_h", 0);
    for (int n = 1; table && n <= kMaxItems; n++) {
        std::string name = Numbered(m_szIntro, "Text", n);
        const char* s = table->FindString(name.c_str());
        if (!s) break;
        const char* sec = name.c_str();
        CIntroItem item;
        auto node = std::make_unique<CSceneText>(n);
        std::string font = g_Settings.GetString(sec, "fnt", kDefaultFont);
        node->font = g_pResources->GetFont(font.c_str());
        if (!node->font) Log(2, "Intro -- font %s of %s is missing", font.c_str(), sec);
        node->boxed = true;
        node->align = HGETEXT_CENTER | HGETEXT_TOP;
        node->boxWidth = g_Settings.GetFloat(sec, "w", txtW);
        node->boxHeight = g_Settings.GetFloat(sec, "h", txtH);
        node->hscale = g_Settings.GetFloat(sec, "scale", 1.0f);
        // Centres the box on x 400: a width of 600 starts at 100.
        node->x = 400.0f - node->boxWidth / 2.0f;
        node->y = g_Settings.GetFloat(sec, "y", txtY) + 300.0f;
        node->color = 0xFFFFFFFF;
        node->SetText("%s", FormatWithName(s, params.playerName.c_str()).c_str());
        item.node = std::move(node);
        ReadTimes(item, sec, true);
        m_Items[LIST_TEXTS].push_back(std::move(item));
    }
    if (m_Items[LIST_TEXTS].empty()) Log(2, "Intro -- %s has no texts in strIntro", intro);

    // The pictures.
    float sprY = g_Settings.GetFloat(intro, "spr_y", 0), parX = g_Settings.GetFloat(intro, "par_x", 0),
          parY = g_Settings.GetFloat(intro, "par_y", 0);
    for (int n = 1; n <= kMaxItems; n++) {
        std::string name = Numbered(m_szIntro, "Image", n);
        const char* sec = name.c_str();
        std::string spr = g_Settings.GetString(sec, "spr", "");
        hgeSprite* sprite = (!spr.empty() && g_pResources) ? g_pResources->GetSprite(spr.c_str()) : nullptr;
        if (!sprite) {
            if (!spr.empty()) Log(2, "Intro -- picture %s of %s is missing: the pictures end here", spr.c_str(), sec);
            break;
        }
        CIntroItem item;
        auto node = std::make_unique<CSceneSpriteGroup>(n);
        node->sprite = sprite;
        node->x = 400.0f;
        node->y = g_Settings.GetFloat(sec, "y", sprY) + 300.0f;
        node->color = 0xFFFFFFFF;
        ReadTimes(item, sec, false);
        std::string par = g_Settings.GetString(sec, "par", "");
        if (!par.empty()) {
            CParticlePreset preset;
            LoadParticlePreset(&preset, par.c_str());
            auto* emitter = new CSceneEllipseParticles(100 + n, preset);
            emitter->x = node->x + g_Settings.GetFloat(sec, "par_x", parX);
            emitter->y = node->y + g_Settings.GetFloat(sec, "par_y", parY);
            node->children.push_back(emitter);
            // The emitter stops that much before the picture has faded out.
            item.total -= preset.life_max / 2.0f;
        }
        item.node = std::move(node);
        m_Items[LIST_PICTURES].push_back(std::move(item));
    }

    // Items of a list play one after another.
    for (auto& list : m_Items)
        for (size_t k = list.size(); k-- > 1;) {
            // Until here a delay is the gap after the previous item; now it counts from that
            // item's start. Two texts with delay 1, fades of 1 and display 3 get the delays 1 and
            // 6. The three times are added up instead of using total, which is shortened for a
            // picture with particles.
            const CIntroItem& prev = list[k - 1];
            list[k].delay += prev.fadeIn + prev.display + prev.fadeOut;
        }
}

void CIntroTextWindow::Start() {
    m_fSpeed = 1.0f;
    m_fClock = 0;
    m_bActive = true;
    m_bClosed = false;
    m_bRunning = true;
    m_bEnded = false;
    float sums[2] = {0, 0};
    for (int l = 0; l < 2; l++)
        for (CIntroItem& item : m_Items[l]) {
            sums[l] += item.delay;
            // The running sum is the item's start on the window's clock. Delays of 1 and 6 give
            // the timers -1 and -7, so the second text starts at 7, one second after the first has
            // gone, and m_fTextEnd becomes 7 + 1 + 3 = 11.
            item.timer = -sums[l];
            item.alpha = 0;
            item.started = item.stopped = false;
        }
    m_fLastTextStart = sums[LIST_TEXTS];
    // The moment the last text starts to fade out; with a full list, the
    // moment it starts.
    m_fTextEnd = sums[LIST_TEXTS];
    if (!m_Items[LIST_TEXTS].empty() && m_Items[LIST_TEXTS].size() < size_t(kMaxItems))
        m_fTextEnd += m_Items[LIST_TEXTS].back().fadeIn + m_Items[LIST_TEXTS].back().display;
    m_fButtonAlpha = 0;
    // A speed of 0 also tells Update that the button has not begun to appear.
    m_fButtonFadeSpeed = 0;
    if (hgeGUIObject* b = m_pGui->GetCtrl(ID_AGREE)) {
        b->bEnabled = false;
        b->SetColor(GuiWithAlpha(0xFFFFFFFF, 0));
    }
    SetCursorAlpha(0);
}

void CIntroTextWindow::OnAgree() {
    // With a button present nothing else closes the window; the end of the texts alone leaves it
    // open.
    m_bClosed = true;
    m_bActive = false;
}

void CIntroTextWindow::Advance(float s) {
    for (auto& list : m_Items)
        for (CIntroItem& item : list) {
            // The old timer is needed to catch the one step that crosses kVoiceAt, so the voice
            // starts once. If Skip carries the timer across that point, the voice is not played.
            float before = item.timer;
            item.timer += s;
            if (!item.started && item.timer > 0 && item.timer < item.total) {
                // The first item to start after a skip, text or picture, ends the fast run. An
                // item whose whole span falls within one step is never started.
                item.started = true;
                if (item.node) item.node->Start();
                m_fSpeed = 1.0f;
            } else if (item.started && !item.stopped && item.timer > item.total) {
                item.stopped = true;
                if (item.node) item.node->Stop();
            }
            if (item.timer < 0) {
                item.alpha = 0;
            } else if (item.timer > 0 && item.timer < item.fadeIn + item.display) {
                // The alpha is added up step by step and not computed from the timer, so after a
                // skip a fade goes on from the level it had reached.
                item.alpha += s * IntroRate(item.fadeIn);
                if (item.voice && before < kVoiceAt && item.timer >= kVoiceAt) item.voice->Play();
            } else if (item.timer > item.fadeIn + item.display) {
                item.alpha -= s * IntroRate(item.fadeOut);
            }
            item.alpha = std::clamp(item.alpha, 0.0f, 1.0f);
        }
}

float CIntroTextWindow::SkipTime() const {
    float best = -1, f = 0;
    for (const CIntroItem& item : m_Items[LIST_TEXTS]) {
        float shown = item.fadeIn + item.display;
        if (item.timer >= 0 && item.timer < shown) {
            // The time until this text would begin to fade out; the smallest one is taken, so that
            // no shown text is jumped past that point.
            float left = shown - item.timer;
            best = best < 0 ? left : std::min(best, left);
            if (item.alpha < 1) f = item.fadeIn;
        }
    }
    if (best < 0) best = 0;
    // The last text stays on screen, so it must keep the time for its fade-in. In the example of
    // Start, a key at clock 7.5 finds 3.5 left and a fade-in of 1, and the jump is 2.5, to clock
    // 10. A key at clock 3 finds the first text fully shown with 2 left and jumps the whole 2.
    return (m_fTextEnd - m_fClock) - f <= best ? best - f : best;
}

void CIntroTextWindow::Skip(float t) {
    // SkipTime gives 0 when no text is showing, and less than 0 when the last text is still fading
    // in with less than its fade-in time left: 0.8 left and a fade-in of 1 give -0.2. Neither may
    // move the timers.
    if (t <= 0) return;
    for (auto& list : m_Items)
        for (CIntroItem& item : list) {
            // Both lists and the clock move by the same amount, which keeps pictures, texts and
            // the button's start in step.
            item.timer += t;
            if (item.voice) item.voice->FadeOut(-1.0f);
        }
    m_fClock += t;
    m_fSpeed = 3.0f;
}

bool CIntroTextWindow::Update(float dt) {
    if (!m_bActive) return false;
    // The dialog's fade and its controls (the agree button), once entered.
    if (m_bVisible) CDialog::Update(dt);
    if (!m_bActive) return false; // the button was pressed
    // A skip speeds up the clock, the nodes and the button's fade alike, but not the dialog's own
    // update above.
    float step = m_fSpeed * dt;
    m_fClock += step;
    for (auto& list : m_Items)
        for (CIntroItem& item : list)
            if (item.timer > 0 && item.node) item.node->Update(step);

    hgeGUIObject* button = m_pGui->GetCtrl(ID_AGREE);
    if (m_fButtonFadeSpeed != 0) m_fButtonAlpha = std::clamp(m_fButtonAlpha + m_fButtonFadeSpeed * step, 0.0f, 1.0f);
    // The button shows only as far as its own fade has come: the dialog's
    // fade-in colours every control and would show it, not yet pressable,
    // from the first text on.
    if (button) {
        button->bEnabled = m_fButtonFadeSpeed != 0;
        button->SetColor(GuiWithAlpha(0xFFFFFFFF, DWORD(m_fButtonAlpha * 255.0f)));
    }
    // The cursor appears together with the button. Without a button the alpha stays 0 and the
    // cursor remains invisible.
    SetCursorAlpha(DWORD(m_fButtonAlpha * 255.0f));
    // This comes after the button has been handled, so it becomes pressable in the update after
    // the last text's start.
    if (m_fClock >= m_fLastTextStart && m_fButtonFadeSpeed == 0 && button) m_fButtonFadeSpeed = m_fButtonFadeRate;

    float s = step;
    // Without texts m_fTextEnd is 0, so the first update already ends the scene, whatever pictures
    // it has.
    if (m_fClock >= m_fTextEnd) {
        // Nodes, button and cursor have been updated by now and go on living; only the timers and
        // fades stand still.
        if (m_bEnded) return false; // the last text stays; no key skips
        m_bEnded = true;
        m_bRunning = false;
        m_fSpeed = 1.0f;
        if (!button) {
            m_bClosed = true;
            m_bActive = false;
        }
        s = m_fClock - m_fTextEnd;
    }
    Advance(s);

    if (m_bRunning && hge) {
        int key = hge->Input_GetKey();
        // The jump comes after Advance, so its effect on the fades shows in the next update.
        if (key && hge->Input_KeyDown(key)) Skip(SkipTime());
    }
    return false;
}

void CIntroTextWindow::Render() {
    if (hge) hge->Gfx_Clear(0);
    for (auto& list : m_Items)
        for (CIntroItem& item : list)
            if (item.node) {
                // Only the alpha byte is replaced, so the node keeps its colour.
                item.node->color = GuiWithAlpha(item.node->color, DWORD(item.alpha * 255.0f));
                item.node->Render();
            }
    // Drawn last, so that the button lies over the texts and pictures.
    if (m_bVisible) m_pGui->Render();
}
