// The tools under the mouse in the real game: on level 1 a player plants two
// seeds side by side from the seed bar; both plants get thirsty and the can
// poured over one of them waters that one only. Every seed dropped on an
// empty hole is told to the level screen once: a planting, and a seed the
// field refuses (dropped while the level is completing), which stays in the
// hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataPlaces.h"
#include "HeadlessEngine.h"
#include "LevelRunSupport.h"
#include "ScriptRunner.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/ToolCursor.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"
#include "plants/Plant.h"

int GameMain();

namespace {

int GameMainEntry() { return GameMain(); }

// Between the control panel and the level screen: counts what the panel
// tells and passes it on.
struct PanelSpy : IGuiListener {
    void OnEvent(int id, int code) override {
        codes.push_back(code);
        if (next) next->OnEvent(id, code);
    }
    int Count(int code) const {
        int n = 0;
        for (int c : codes) n += c == code;
        return n;
    }
    IGuiListener* next = nullptr;
    std::vector<int> codes;
};

CGameplayScreen* Level() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

// Steps of a frame hook, each tried once a frame until it answers true.
class Steps {
public:
    void Add(std::function<bool()> step, int framesAfter = 3) { m_Steps.push_back({std::move(step), framesAfter}); }
    // True when every step is done.
    bool Run() {
        if (m_nNext >= m_Steps.size()) return true;
        if (m_nWait > 0) {
            m_nWait--;
            return false;
        }
        if (m_Steps[m_nNext].step()) m_nWait = m_Steps[m_nNext++].framesAfter;
        return m_nNext >= m_Steps.size();
    }
    size_t Done() const { return m_nNext; }
    size_t Size() const { return m_Steps.size(); }

private:
    struct Step {
        std::function<bool()> step;
        int framesAfter;
    };
    std::vector<Step> m_Steps;
    size_t m_nNext = 0;
    int m_nWait = 0;
};

} // namespace

TEST(ToolClicks, TheCanWatersOnePlantAndEverySeedDroppedOnAnEmptyHoleIsTold) {
    TempFolder user;
    CPlace slot1, slot2, water, middle, right;
    {
        CDataPlaces places;
        slot1 = places.SeedSlot(1);
        slot2 = places.SeedSlot(2);
        water = places.Tool("Water");
        middle = places.Hole(1, 7);
        right = places.Hole(1, 8);
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> script = levelrun::ToTheMenu();
    script.insert(script.end(), {"wait 6", "key Enter", "wait 90", "quit"});

    bool sent = false, started = false;
    IScriptSink* sink = nullptr;
    CGameplayScreen* s = nullptr;
    PanelSpy spy;
    const int hMiddle = 7, hRight = 8;
    int plantedBefore = 0, emptyHole = 0;
    bool bothThirsty = false, middleWatered = false, rightStillThirsty = false, goal = false, refusedKept = false,
         refusedEmpty = false;

    auto click = [&](const CPlace& p, bool down) {
        sink->ScriptMouseMove(p.CentreX(), p.CentreY());
        sink->ScriptKey(HGEK_LBUTTON, down);
        return true;
    };
    auto field = [&]() { return s->GetField(); };
    Steps steps;
    // A second for the start window to fade out and the panel to take input;
    // then two seeds planted side by side with the mouse.
    int settle = 30;
    steps.Add([&] { return --settle <= 0; }, 0);
    steps.Add([&] { return click(slot1, true); }, 1);
    steps.Add([&] { return click(slot1, false); });
    steps.Add([&] { return click(middle, true); }, 1);
    steps.Add([&] { return click(middle, false); });
    steps.Add([&] { return click(slot2, true); }, 1);
    steps.Add([&] { return click(slot2, false); });
    steps.Add([&] { return click(right, true); }, 1);
    steps.Add([&] { return click(right, false); });
    // Both grown and thirsty; the can poured over the middle one for a moment.
    steps.Add([&] {
        for (int n : {hMiddle, hRight}) {
            CFieldHole* h = field()->GetHole(n);
            if (!h->GetPlant()) return true; // checked after the run
            h->GetPlant()->Grow(30);
            h->EnableThirstTimer(false);
            h->SetThirsty(true);
        }
        bothThirsty = field()->GetHole(hMiddle)->IsThirsty() && field()->GetHole(hRight)->IsThirsty();
        return true;
    });
    steps.Add([&] { return click(water, true); }, 1);
    steps.Add([&] { return click(water, false); });
    steps.Add([&] { return click(middle.Raised(30), true); }, 15);
    steps.Add([&] {
        click(middle.Raised(30), false);
        middleWatered = !field()->GetHole(hMiddle)->IsThirsty();
        rightStillThirsty = field()->GetHole(hRight)->IsThirsty();
        return true;
    });
    steps.Add([&] { return click(water, true); }, 1); // the can put back
    steps.Add([&] { return click(water, false); });
    // The goal: the middle plant made ideal. The level locks the input; the
    // panel is opened again by hand and given a seed for an empty hole.
    steps.Add([&] {
        CField* f = field();
        CPlant* p = f->GetHole(hMiddle)->GetPlant();
        if (!p) return true;
        g_pDNATable->Get(p->GetIndex())->value = f->ValueProcessor().GetIdealValue();
        f->CheckCompletion(false);
        goal = f->CompletionCountdown() != 0;
        emptyHole = f->FindEmptyHole();
        plantedBefore = spy.Count(LevelCode::kPlanted);
        s->GetPanel()->EnableControls(true);
        s->GetPanel()->GetToolCursor()->HoldLooseSeed(p->GetIndex());
        return true;
    });
    steps.Add(
        [&] {
            CFieldHole* h = field()->GetHole(emptyHole);
            if (!h) return true;
            sink->ScriptMouseMove(h->x + h->GetTransform().dx, h->y + h->GetTransform().dy);
            sink->ScriptKey(HGEK_LBUTTON, true);
            return true;
        },
        1);
    steps.Add([&] {
        sink->ScriptKey(HGEK_LBUTTON, false);
        refusedKept = s->GetPanel()->GetToolCursor()->GetHeldSeed() >= 0;
        refusedEmpty = field()->GetHole(emptyHole) && !field()->GetHole(emptyHole)->GetPlant();
        return true;
    });

    const int status = RunGameHeadless(
        GameMainEntry, script, user.Path(),
        [&](HGE* h, int) {
            if (!sent) sent = levelrun::GoStoryLevel(1);
            s = Level();
            sink = dynamic_cast<IScriptSink*>(h);
            if (!s || !s->GetField() || !s->GetPanel() || !sink || s->IsStartPending()) return false;
            if (!started) {
                if (!s->GetField()->IsActive() || s->GetField()->StartZoomTimer() != 0) return false;
                spy.next = s->GetPanel()->GetOwnerListener();
                s->GetPanel()->SetOwnerListener(&spy);
                started = true;
            }
            return steps.Run();
        },
        120, 1.0f / 30.0f);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(steps.Done(), steps.Size()) << "the run stopped before its last step";
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(plantedBefore, 2) << "each of the two plantings told once";
    EXPECT_TRUE(bothThirsty);
    EXPECT_TRUE(middleWatered) << "the can watered the plant under it";
    EXPECT_TRUE(rightStillThirsty) << "the can left the neighbouring plant thirsty";
    EXPECT_TRUE(goal) << "the level is completing";
    EXPECT_NE(emptyHole, 0);
    EXPECT_TRUE(refusedKept) << "a seed the field refuses stays in the hand";
    EXPECT_TRUE(refusedEmpty) << "the hole stays empty";
    EXPECT_EQ(spy.Count(LevelCode::kPlanted), 3) << "a refused planting is told as well";
}
