// CTutorialWindow: the one hint window of the tutorial ("Window.Tutorial"), a
// speech bubble of the zone's character with the hint's text, an OK button
// (when the hint is acknowledged by OK), and an arrow and a clickable overlay
// at the hint's target (a control of the control panel or a hole). The
// bubble is laid out around the target, or centred without one; it grows in,
// the arrow fades in and the text types itself. It reports its close to the
// tutorial as (CTutorial::kWindowSender, CTutorial::RESULT_CLOSED). Owned by
// CTutorial.
#pragma once

#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "hgerect.h"

class CTutorial;
class CTutorialArrow;
class CTutorialControlTarget;
class CTutorialHoleTarget;
class ITutorialHost;
struct CTutorialRequest;

// Where a bubble goes around a target rectangle on the 800 x 600 screen.
struct CTutorialLayoutParams {
    float marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float bubbleW = 0, bubbleH = 0;
    float arrowMargin = 0, arrowLength = 0;
    float topClearance = 0; // room above the bubble for the character
    // How far the window's other parts (the character) stand out of the
    // bubble on each side: they must not cover the target either.
    float outLeft = 0, outTop = 0, outRight = 0, outBottom = 0;
};

struct CTutorialLayout {
    enum Side { ABOVE, BELOW, LEFT, RIGHT };
    Side side = ABOVE;
    float x = 0, y = 0;           // the bubble's top-left corner
    float pointX = 0, pointY = 0; // the arrow's centre
    float angle = 0;              // towards the target, radians
};

class CTutorialWindow : public CDialog {
public:
    enum { ID_BUBBLE = 1, ID_ARROW = 3, ID_CHARACTER = 4, ID_TEXT = 6, ID_OK = 7, ID_CONTROL_TARGET = 9,
           ID_HOLE_TARGET = 10 };
    static constexpr float kGrowTime = 0.3f;

    explicit CTutorialWindow(CTutorial& tutorial);
    ~CTutorialWindow() override = default;

    void Enter() override;
    void Leave() override;
    bool Update(float dt) override;
    void Render() override;
    void FadeIn() override;
    void OnShown() override;

    // Sets the window up for the request with the hint's formatted text.
    void Setup(const CTutorialRequest& request, const char* text);
    // Overlays hidden, fade-out.
    void CloseHint();
    // What a press on the target's overlay or the OK button does: the hint
    // counts as acknowledged and the window closes.
    void Acknowledge();
    // The hole overlay's test of this frame's click (CTutorial::PollInput).
    void PollInput();

    // Where a click answers the hint now: its OK button, the middle of its
    // target control, or the point of its hole's picture that the hole takes
    // nearest the hole's foot. False without one.
    bool AnswerPoint(float* x, float* y) const;
    // The point of hole n's picture (its rectangle on the screen) that the
    // hole takes nearest the hole's foot, with room around it where there
    // is: a click there lands on the hole while its plant sways and grows.
    static bool HolePoint(ITutorialHost& host, int hole, const hgeRect& rect, float* x, float* y);

    bool IsAcknowledged() const { return m_bAcknowledged; }
    bool IsOkMode() const { return m_bOkMode; }
    int GetTargetHole() const { return m_nHole; }
    hgeGUIObject* GetTargetControl() const;
    float GetBubbleScale() const { return m_fBubbleScale; }
    const CTutorialLayoutParams& GetLayoutParams() const { return m_Params; }
    CTutorialArrow* GetArrow() const;

    static CTutorialLayout LayOut(const hgeRect& target, const CTutorialLayoutParams& p);

private:
    void EnableOverlay();
    void HideOverlays();

    CTutorial& m_Tutorial;
    CEventMap<CTutorialWindow> m_Events{this};
    CTutorialLayoutParams m_Params;
    float m_fBubbleX = 0, m_fBubbleY = 0; // the bubble's place in the window
    float m_fTextHeight = 0, m_fButtonMargin = 0;
    float m_fBubbleMaxWait = 0, m_fArrowMaxWait = 0, m_fTextMaxWait = 0, m_fArrowShowMax = 0;

    bool m_bAcknowledged = false;
    bool m_bOkMode = false;
    bool m_bHasTarget = false;
    int m_nHole = 0;
    float m_fBubbleScale = 0, m_fGrowTimer = 0, m_fBubbleWait = -1, m_fArrowWait = -1, m_fTextWait = -1,
          m_fArrowFade = 0;
};
