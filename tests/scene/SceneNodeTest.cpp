// Scene nodes without a display: defaults, ownership, the order in which
// groups pass operations on, rectangles, hit tests, text formatting and the
// particle nodes' start and stop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneTestUtil.h"
#include "scene/SceneEllipseParticles.h"
#include "scene/SceneGroup.h"
#include "scene/SceneMesh.h"
#include "scene/SceneParticles.h"
#include "scene/SceneSpriteGroup.h"
#include "scene/SceneText.h"

using scenetest::CRecordingNode;

namespace {

// Ten births a second from an emitter that never times out. The 100 s life far outlasts the 1.1 s
// of updates made with it here, so a count of live particles equals the births so far.
CParticlePreset StillPreset()
{
    CParticlePreset p;
    p.emission = 10;
    p.lifetime = -1;
    p.life_min = p.life_max = 100;
    p.size_min = p.size_max = 1;
    return p;
}

} // namespace

TEST(SceneNode, BaseDefaultsRectAndHitTest)
{
    CSceneNode n;
    EXPECT_EQ(n.id, 0);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.depth, 0);
    EXPECT_EQ(n.rotation, 0);
    EXPECT_EQ(n.hscale, 1.0f);
    // Zero is a marker, not a flat node: sprite groups draw with hscale in its place, so setting
    // hscale alone keeps the proportions.
    EXPECT_EQ(n.vscale, 0.0f);
    EXPECT_EQ(n.color, 0xFFFFFFFFu);
    EXPECT_TRUE(n.visible);

    n.x = 12;
    n.y = -7;
    // Starting from -1 shows that GetRect writes all four outputs, the zero width and height
    // included.
    float x = -1, y = -1, w = -1, h = -1;
    n.GetRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -7);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    // No kind of the framework answers a hit, not even on its own rectangle.
    CParticlePreset preset = StillPreset();
    // The nodes are deleted through base pointers, so this also relies on CSceneNode having a
    // virtual destructor.
    std::vector<std::unique_ptr<CSceneNode>> kinds;
    kinds.emplace_back(new CSceneNode(3));
    kinds.emplace_back(new CSceneGroup());
    kinds.emplace_back(new CSceneSpriteGroup(4));
    kinds.emplace_back(new CSceneMesh(5));
    kinds.emplace_back(new CSceneParticles(preset));
    kinds.emplace_back(new CSceneEllipseParticles(6, preset));
    kinds.emplace_back(new CSceneText(7));
    // Same order as the list above. The plain group and the rectangle particles are built without
    // an id and so keep 0.
    const int ids[] = {3, 0, 4, 5, 0, 6, 7};
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i]->id, ids[i]) << i;
        EXPECT_FALSE(kinds[i]->HitTest(0, 0)) << i;
        EXPECT_FALSE(kinds[i]->HitTest(kinds[i]->x + 1, kinds[i]->y + 1)) << i;
    }
}

TEST(SceneGroup, OwnsChildrenAndPassesOnlyStartAndStop)
{
    std::vector<std::string> log;
    // Declared outside the block so that it outlives the group and can be read after the group's
    // destructor has run.
    int deaths = 0;
    {
        CSceneGroup g;
        // Children must come from new and must not be deleted here, because the group takes them
        // over.
        g.children.push_back(new CRecordingNode(&log, "a", &deaths));
        g.children.push_back(new CRecordingNode(&log, "b", &deaths));
        auto* inner = new CSceneGroup();
        inner->children.push_back(new CRecordingNode(&log, "c", &deaths));
        g.children.push_back(inner);

        g.Render();
        g.Update(0.5f);
        EXPECT_TRUE(log.empty()) << "a plain group draws and updates nothing, not even its children";

        g.Start();
        g.Stop();
        // Start and Stop go depth first in list order: "c" comes last because its group is the
        // third child.
        EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "b:Start", "c:Start", "a:Stop", "b:Stop", "c:Stop"}));
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 3) << "the group deletes its children, and nested groups theirs";
}

TEST(SceneSpriteGroup, TurnsThenUpdatesAndDrawsChildrenInOrder)
{
    std::vector<std::string> log;
    CSceneSpriteGroup g(9);
    g.rotationSpeed = 2.0f;
    g.rotation = 0.5f;
    g.children.push_back(new CRecordingNode(&log, "a"));
    g.children.push_back(new CRecordingNode(&log, "b"));

    // Rotation grows by speed times step: 0.5 + 2 x 0.25 = 1.0, then 1.0 + 2 x 0.5 = 2.0.
    g.Update(0.25f);
    EXPECT_FLOAT_EQ(g.rotation, 1.0f);
    g.Update(0.5f);
    EXPECT_FLOAT_EQ(g.rotation, 2.0f);

    // Without a sprite, and with colour 0, the children are still drawn.
    g.Render();
    g.color = 0;
    g.Render();
    g.Start();
    g.Stop();
    // The number after "Update" is the step in milliseconds, so 250 and 500 show that children
    // receive the group's own step unchanged.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update250", "b:Update250", "a:Update500", "b:Update500", "a:Render",
                                             "b:Render", "a:Render", "b:Render", "a:Start", "b:Start", "a:Stop",
                                             "b:Stop"}));
}

TEST(SceneSpriteGroup, RectIsTheSpriteAroundItsHotSpot)
{
    CSceneSpriteGroup g;
    g.x = 100;
    g.y = 50;
    float x = -1, y = -1, w = -1, h = -1;
    // Without a sprite the rectangle is all zeros, not an empty one at (100, 50) as a base node
    // would give.
    g.GetRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    // The group only borrows its sprite: this one is on the stack and is destroyed before g.
    hgeSprite spr(0, 0, 0, 40, 30); // untextured: no engine needed
    spr.SetHotSpot(20, 10);
    g.sprite = &spr;
    g.GetRect(&x, &y, &w, &h);
    // Position less hot spot: 100 - 20 = 80 and 50 - 10 = 40.
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
}

TEST(SceneMesh, OwnsASixteenBySixteenMesh)
{
    CSceneMesh m(2);
    ASSERT_NE(m.GetMesh(), nullptr);
    EXPECT_EQ(m.GetMesh()->GetCols(), 16);
    EXPECT_EQ(m.GetMesh()->GetRows(), 16);
    // The owner sets the mesh; the node's own steps leave it as it is.
    m.GetMesh()->SetDisplacement(3, 4, 2.5f, -1.5f, HGEDISP_NODE);
    m.GetMesh()->SetColor(3, 4, 0x80FF0000);
    m.Update(1.0f);
    m.Start();
    m.Stop();
    float dx = 0, dy = 0;
    // Read with the same reference as the write. HGEDISP_NODE measures from the node's resting
    // place, while another mode would add that place to the result.
    m.GetMesh()->GetDisplacement(3, 4, &dx, &dy, HGEDISP_NODE);
    EXPECT_FLOAT_EQ(dx, 2.5f);
    EXPECT_FLOAT_EQ(dy, -1.5f);
    EXPECT_EQ(m.GetMesh()->GetColor(3, 4), 0x80FF0000u);
}

TEST(SceneText, SetTextFormatsCutsAndIgnoresNull)
{
    CSceneText t(1);
    EXPECT_STREQ(t.GetText(), "");
    t.SetText("%s has %d%% of %s", "Ann", 50, "it");
    EXPECT_STREQ(t.GetText(), "Ann has 50% of it");
    // A null format leaves the earlier text in place instead of clearing it.
    t.SetText(nullptr);
    EXPECT_STREQ(t.GetText(), "Ann has 50% of it");

    // Passed as an argument, so the limit of 255 characters is shown to apply to the formatted
    // result, not to the format string.
    std::string longText(300, 'x');
    t.SetText("%s", longText.c_str());
    EXPECT_EQ(std::string(t.GetText()), std::string(255, 'x'));

    t.Render(); // no font: nothing, no crash

    t.x = 5;
    t.y = 6;
    t.boxWidth = 300;
    t.boxHeight = 0;
    float x, y, w, h;
    // The box comes back as stored. Only drawing gives a meaning to zero, where a 0 x 0 box stands
    // for the whole screen.
    t.GetRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 0);
}

TEST(SceneParticles, StartFiresAtTheNodeAndStopLetsParticlesLive)
{
    // Must come before the particle nodes: births draw their random numbers from the engine, and
    // being declared first it is also destroyed last.
    CFakeEngineScope fake;
    CParticlePreset preset = StillPreset();
    preset.w = preset.h = 0; // born on the emitter

    CSceneParticles rect(preset);
    CSceneEllipseParticles ellipse(4, preset);
    // Both arrays keep the same order, since index k pairs a node with its own system.
    CSceneNode* nodes[] = {&rect, &ellipse};
    CParticleSystem* systems[] = {rect.GetSystem(), ellipse.GetSystem()};
    for (int k = 0; k < 2; ++k) {
        CSceneNode& n = *nodes[k];
        CParticleSystem& ps = *systems[k];
        EXPECT_LT(ps.GetAge(), 0) << "stopped until started";
        n.x = 30;
        n.y = 40;
        // Start reads the node's position at the call, so x and y have to be set first.
        n.Start();
        float ex, ey;
        ps.GetPosition(&ex, &ey);
        EXPECT_EQ(ex, 30);
        EXPECT_EQ(ey, 40);
        EXPECT_EQ(ps.GetAge(), 0);
        n.Update(0.5f); // 10 a second: 5 births
        ASSERT_EQ(ps.GetParticlesAlive(), 5) << k;
        EXPECT_NEAR(ps.GetParticle(0).x, 30, 1e-3);
        EXPECT_NEAR(ps.GetParticle(0).y, 40, 1e-3);

        n.Stop();
        // A system still emitting would add another 5 here.
        n.Update(0.5f);
        EXPECT_EQ(ps.GetParticlesAlive(), 5) << "stop ends births only";

        // Start again somewhere else: the old particles stay where they are.
        n.x = 200;
        n.Start();
        // 10 x 0.1 = 1 birth, with no fraction left over from the first run. New particles go to
        // the end, so index 5 is the one born at the new place.
        n.Update(0.1f);
        EXPECT_EQ(ps.GetParticlesAlive(), 6);
        EXPECT_NEAR(ps.GetParticle(0).x, 30, 1e-3);
        EXPECT_NEAR(ps.GetParticle(5).x, 200, 1e-3);
        n.Render(); // no sprite: nothing drawn
    }
}
