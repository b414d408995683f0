/*
 * Plays a scene's texts as slides beside an animated portrait, driven by two clocks. Load builds
 * the nodes and the text list, Start resets the animation, and Update moves everything until it
 * marks the window closed. m_fTextTimer runs the slides: it is negative in a pause, fades a text
 * in and holds it from 0 on, and fades it out from showTime plus displayTime on. m_fClock drives
 * the portrait's wave and blocks Update while it is negative, so Start must follow every Load.
 */
#include "screens/intro/IntroSlidesWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "hgeresource.h"
#include "hgestrings.h"
#include "scene/ParticlePreset.h"
#include "scene/SceneEllipseParticles.h"
#include "scene/SceneMesh.h"
#include "scene/SceneSpriteGroup.h"
#include "scene/SceneText.h"

namespace {

const char* const kCharacterBase = "Intro.Character";
const char* const kDefaultFont = "french_script_37";
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

hgeSprite* FindSprite(const char* name) { return g_pResources ? g_pResources->GetSprite(name) : nullptr; }

std::string Numbered(const char* base, int n) {
    char buf[128];
    snprintf(buf, sizeof buf, "%s.%d", base, n);
    return buf;
}

// The clamp keeps the product within one byte: an alpha of 0.5 gives 127 and so 0x7FFFFFFF, and
// 1.2 gives the same 0xFFFFFFFF as 1.
DWORD White(float alpha) { return (DWORD(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24) | 0x00FFFFFF; }

} // namespace

CIntroSlidesWindow::CIntroSlidesWindow() { m_Sound.Load("Sound.IntroCharacterStart"); }

CIntroSlidesWindow::~CIntroSlidesWindow() {
    m_Sound.Stop();
    DeleteNodes();
}

void CIntroSlidesWindow::DeleteNodes() {
    m_pBack.reset();
    m_pGlow.reset();
    m_pText.reset();
    m_pPortrait.reset();
    m_pEmitter[0].reset();
    m_pEmitter[1].reset();
}

void CIntroSlidesWindow::Load(const CIntroParams& params) {
    SetSectionName(params.introName.c_str());
    DeleteNodes();
    m_Texts.clear();
    m_fClock = -1;
    m_bFinishing = false;
    m_szPlayer = params.playerName;

    m_nCharacter = IntroNumber(params.introName.c_str());
    // The number selects the portrait, the background and the settings section, so the fallback
    // has to be settled before any of them is read.
    if (!FindSprite(Numbered("sprCharacter", m_nCharacter).c_str())) {
        Log(2, "Intro -- no portrait sprCharacter.%d: character 1 tells %s", m_nCharacter, params.introName.c_str());
        m_nCharacter = 1;
    }
    m_szCharSection = Numbered(kCharacterBase, m_nCharacter);
    const char* sec = m_szCharSection.c_str();
    m_fShimmerMin = g_Settings.GetFloat(sec, "fDistortColorAmpMin", 5.0f);
    m_fShimmerMax = g_Settings.GetFloat(sec, "fDistortColorAmpMax", 25.0f);
    m_fShimmerSpeed = g_Settings.GetFloat(sec, "fDistortColorSpeed", 2.0f);
    // Update clamps the shimmer between these two, and std::clamp needs a lower bound that is not
    // above the upper one.
    if (m_fShimmerMin > m_fShimmerMax) std::swap(m_fShimmerMin, m_fShimmerMax);
    m_fDispX = g_Settings.GetFloat(sec, "char_disp_x", 0);
    m_fDispY = g_Settings.GetFloat(sec, "char_disp_y", 0);
    float tx = g_Settings.GetFloat(sec, "Txt.x", 0), ty = g_Settings.GetFloat(sec, "Txt.y", 0);
    float tw = g_Settings.GetFloat(sec, "Txt.w", 0), th = g_Settings.GetFloat(sec, "Txt.h", 0);
    std::string font = g_Settings.GetString(sec, "fnt", kDefaultFont);

    m_pBack = std::make_unique<CSceneSpriteGroup>(1);
    m_pBack->sprite = FindSprite(Numbered("sprCharacterBG", m_nCharacter).c_str());
    m_pGlow = std::make_unique<CSceneSpriteGroup>(2);
    m_pGlow->sprite = FindSprite("sprIntroSun");
    // The centre of the text box, rounded to a whole pixel: tx 100 and tw 401 give 300.5, which
    // becomes 301.
    m_pGlow->x = std::floor(tx + tw / 2 + 0.5f);
    m_pGlow->y = std::floor(ty + th / 2 + 0.5f);

    if (hgeStringTable* table = g_pResources ? g_pResources->GetStringTable("strIntro") : nullptr) {
        // Keys count from 1 and the first missing one ends the list, so a gap hides the texts
        // after it.
        for (int n = 1; n <= kMaxTexts; n++) {
            const char* s = table->FindString(Numbered(params.introName.c_str(), n).c_str());
            if (!s) break;
            m_Texts.push_back(s);
        }
    }
    if (m_Texts.empty()) Log(2, "Intro -- %s has no texts in strIntro", params.introName.c_str());

    m_pText = std::make_unique<CSceneText>(3);
    m_pText->font = g_pResources ? g_pResources->GetFont(font.c_str()) : nullptr;
    if (!m_pText->font) Log(2, "Intro -- font %s is missing: the texts of %s are not drawn", font.c_str(), sec);
    m_pText->x = tx;
    m_pText->y = ty;
    m_pText->boxWidth = tw;
    m_pText->boxHeight = th;
    m_pText->boxed = true;
    m_pText->align = HGETEXT_CENTER | HGETEXT_MIDDLE;
    m_nText = 0;
    ShowText(0);

    m_pPortrait = std::make_unique<CSceneMesh>(4);
    m_pPortrait->x = g_Settings.GetFloat(sec, "Char.x", 0);
    m_pPortrait->y = g_Settings.GetFloat(sec, "Char.y", 0);
    hgeDistortionMesh* mesh = m_pPortrait->GetMesh();
    if (hgeSprite* portrait = FindSprite(Numbered("sprCharacter", m_nCharacter).c_str())) {
        float x, y, w, h;
        portrait->GetTextureRect(&x, &y, &w, &h);
        mesh->SetTexture(portrait->GetTexture());
        mesh->SetTextureRect(x, y, w, h);
        mesh->SetBlendMode(portrait->GetBlendMode());
    }
    // Colour 0 has no alpha, so the portrait stays invisible until Update colours the mesh nodes.
    mesh->Clear(0, 0.5f);

    for (int k = 0; k < 2; k++) {
        const char* angleKey = k == 0 ? "fAngle1" : "fAngle2";
        const char* xKey = k == 0 ? "fPosX1" : "fPosX2";
        const char* yKey = k == 0 ? "fPosY1" : "fPosY2";
        std::string presetSection = m_szCharSection + (k == 0 ? ".Par1" : ".Par2");
        CParticlePreset preset;
        LoadParticlePreset(&preset, presetSection.c_str());
        m_pEmitter[k] = std::make_unique<CSceneEllipseParticles>(5 + k, preset);
        // The base position is kept because Update places the emitter from it again in each step.
        m_fEmitterX[k] = g_Settings.GetFloat(sec, xKey, k == 0 ? 130.0f : 45.0f);
        m_fEmitterY[k] = g_Settings.GetFloat(sec, yKey, k == 0 ? 120.0f : 380.0f);
        m_pEmitter[k]->x = m_fEmitterX[k];
        m_pEmitter[k]->y = m_fEmitterY[k];
        m_pEmitter[k]->GetSystem()->angle = g_Settings.GetFloat(sec, angleKey, k == 0 ? 135.0f : -15.0f) * kDegToRad;
        m_pEmitter[k]->Start();
    }

    if (m_Times.showTime <= 0 || m_Times.finishPause <= 0 || m_Times.pause < 0 || m_Times.startPause < 0 ||
        m_Times.displayTime < 0)
        Log(2, "Intro -- Intro.Character has zero or negative times: those steps pass at once");
}

// An index outside the list, such as 0 when there are no texts, shows an empty text.
void CIntroSlidesWindow::ShowText(int index) {
    if (!m_pText) return;
    std::string text = index >= 0 && index < int(m_Texts.size())
                           ? FormatWithName(m_Texts[size_t(index)].c_str(), m_szPlayer.c_str())
                           : std::string();
    // The finished text is passed as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    m_pText->SetText("%s", text.c_str());
}

const char* CIntroSlidesWindow::GetShownText() const { return m_pText ? m_pText->GetText() : ""; }

void CIntroSlidesWindow::Start() {
    m_fRippleAmp = 8.0f;
    m_bActive = true;
    m_bClosed = false;
    m_fShimmerAmp = m_fShimmerMax;
    m_nText = 0;
    m_fBackAlpha = m_fMeshFade = m_fTextAlpha = m_fClock = m_fFinishTimer = 0;
    m_bFinishing = false;
    // With a start pause of 2 the timer begins at -2, and the first text starts to fade in once it
    // has passed 0.
    m_fTextTimer = -m_Times.startPause;
    m_fTextSpeed = IntroRate(m_Times.showTime);
    m_Sound.Play();
}

void CIntroSlidesWindow::Wave(int col, int row, float clock, float amp, float dispX, float dispY, float colorSpeed,
                              float shimmer, float* dx, float* dy, int* grey) {
    // Nodes on two neighbouring diagonals share a band and so move together. Column 3, row 2 is
    // band 2: at clock 0 with amp 8, shimmer 25 and no displacement, dx is about -3.3, dy about
    // 7.3 and grey 14. The displacement is scaled by amp too, so the shift shrinks as the ripple
    // calms.
    float band = std::floor(float(row + col) / 2.0f);
    float phase = band + 2.0f * clock;
    *dx = (std::cos(phase) + dispX) * amp;
    *dy = (std::sin(phase) + dispY) * amp;
    *grey = std::clamp(int((std::cos(band + clock * colorSpeed) + 1.0f) * shimmer), 0, 255);
}

bool CIntroSlidesWindow::Update(float dt) {
    if (!m_bActive || m_fClock < 0) return false;
    m_fClock += dt;
    if (m_bFinishing) {
        m_fFinishTimer -= dt;
        if (m_fFinishTimer <= 0) {
            m_fFinishTimer = 0;
            m_bFinishing = false;
            m_bClosed = true;
            m_bActive = false;
            m_Sound.FadeOut(-1.0f);
        }
    }

    // The texts, until the last one has faded out.
    const float fadeOutStart = m_Times.displayTime + m_Times.showTime;
    // The closed flag is tested as well because the step that closes the window has just cleared
    // m_bFinishing; without it the fade-out branch would begin the last pause again.
    const bool textsRun = !m_bFinishing && !m_bClosed;
    if (textsRun) m_fTextTimer += dt;
    if (textsRun && hge) {
        int key = hge->Input_GetKey();
        // Input_KeyDown reports a key pressed since the last frame, so holding a key down does not
        // skip text after text.
        if (key && hge->Input_KeyDown(key)) {
            if (m_fTextTimer < 0) {
                m_fTextTimer = 0;
            } else if (m_fTextTimer < fadeOutStart) {
                // The jump leaves the alpha as it is, so a text that is only half faded in fades
                // out from there, at three times the usual rate. Once the fade-out runs, a further
                // key changes nothing.
                m_fTextTimer = fadeOutStart;
                m_fTextSpeed = 3.0f * IntroRate(m_Times.showTime);
            }
        }
    }
    if (textsRun && m_fTextTimer > 0) {
        if (m_fTextTimer < fadeOutStart) {
            // The sum keeps growing through the display time too; the clamp below holds it at 1.
            m_fTextAlpha += m_fTextSpeed * dt;
        } else {
            m_fTextAlpha -= m_fTextSpeed * dt;
            if (m_fTextAlpha <= 0) {
                // With an empty list this holds at once, so a scene without texts runs the times
                // of one empty slide and then finishes.
                if (m_nText + 1 >= int(m_Texts.size())) {
                    // Once: the window closes one finish pause later, also
                    // when that pause is 0.
                    m_bFinishing = true;
                    m_fFinishTimer = m_Times.finishPause;
                } else {
                    // The text is exchanged while its alpha is 0 or less, so the change is not
                    // seen.
                    ShowText(++m_nText);
                    m_fTextTimer = -m_Times.pause;
                    m_fTextSpeed = IntroRate(m_Times.showTime);
                }
            }
        }
    }
    m_fTextAlpha = std::clamp(m_fTextAlpha, 0.0f, 1.0f);
    if (m_pText) m_pText->color = White(m_fTextAlpha);
    if (m_pGlow) m_pGlow->color = White(m_fTextAlpha);

    // The nodes.
    for (CSceneNode* n : {static_cast<CSceneNode*>(m_pBack.get()), static_cast<CSceneNode*>(m_pGlow.get()),
                          static_cast<CSceneNode*>(m_pText.get()), static_cast<CSceneNode*>(m_pPortrait.get()),
                          static_cast<CSceneNode*>(m_pEmitter[0].get()), static_cast<CSceneNode*>(m_pEmitter[1].get())})
        if (n) n->Update(dt);
    m_fBackAlpha = std::clamp(m_fBackAlpha + 0.5f * dt, 0.0f, 1.0f);
    if (m_pBack) m_pBack->color = White(m_fBackAlpha);

    // The portrait's ripple and shimmer.
    m_fMeshFade = std::clamp(m_fMeshFade + 0.75f * dt, 0.0f, 1.0f);
    // The ripple dies away exponentially, from 8 to its floor of 0.4 in about three seconds. A dt
    // above 1 would make the factor negative, and the clamp turns that into the floor.
    m_fRippleAmp = std::clamp(m_fRippleAmp * (1.0f - dt), 0.4f, 8.0f);
    // The shimmer follows the ripple: with limits 5 and 25, a ripple of 8 gives 25 and one of 4
    // gives 12.5, and below 1.6 the lower limit takes over.
    m_fShimmerAmp = std::clamp(m_fRippleAmp / 8.0f * m_fShimmerMax, m_fShimmerMin, m_fShimmerMax);
    if (m_pPortrait) {
        hgeDistortionMesh* mesh = m_pPortrait->GetMesh();
        DWORD alpha = DWORD(m_fMeshFade * 255.0f) << 24;
        for (int r = 0; r < mesh->GetRows(); r++)
            for (int c = 0; c < mesh->GetCols(); c++) {
                float dx, dy;
                int g;
                Wave(c, r, m_fClock, m_fRippleAmp, m_fDispX, m_fDispY, m_fShimmerSpeed, m_fShimmerAmp, &dx, &dy, &g);
                mesh->SetDisplacement(c, r, dx, dy, HGEDISP_NODE);
                // The same level in red, green and blue keeps the shimmer grey, while the top byte
                // carries the portrait's own fade-in.
                mesh->SetColor(c, r, alpha | (DWORD(g) << 16) | (DWORD(g) << 8) | DWORD(g));
            }
    }
    // The emitters take the wave's constant shift without its oscillation, so they settle along
    // with the portrait but do not wobble.
    for (int k = 0; k < 2; k++)
        if (m_pEmitter[k])
            m_pEmitter[k]->GetSystem()->MoveTo(m_fEmitterX[k] + m_fDispX * m_fRippleAmp,
                                               m_fEmitterY[k] + m_fDispY * m_fRippleAmp);
    return false;
}

void CIntroSlidesWindow::Render() {
    if (hge) hge->Gfx_Clear(0);
    for (CSceneNode* n : {static_cast<CSceneNode*>(m_pBack.get()), static_cast<CSceneNode*>(m_pGlow.get()),
                          static_cast<CSceneNode*>(m_pText.get()), static_cast<CSceneNode*>(m_pPortrait.get()),
                          static_cast<CSceneNode*>(m_pEmitter[0].get()), static_cast<CSceneNode*>(m_pEmitter[1].get())})
        if (n) n->Render();
}
