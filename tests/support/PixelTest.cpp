// The headless pixel-test fixture (see PixelTest.h).
#include "PixelTest.h"

namespace pixeltest {

HeadlessEngine* PixelTest::engine = nullptr;
HTARGET PixelTest::target = 0;

Box InkBox(const Picture& p, int x0, int y0, int x1, int y1, DWORD threshold)
{
    // The box starts inside out, so the first ink pixel sets all four sides; without ink x2 stays
    // -1 and Empty() is true.
    Box b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.Ink(x, y, threshold)) {
                if (x < b.x1) b.x1 = x;
                if (x > b.x2) b.x2 = x;
                if (y < b.y1) b.y1 = y;
                if (y > b.y2) b.y2 = y;
            }
    return b;
}

void PixelTest::SetUpTestSuite()
{
    engine = new HeadlessEngine();
    // Without a started engine target stays 0, and SetUp fails each test before it draws.
    if (engine->Ok()) {
        (*engine)->Resource_AttachPack("game.paq");
        target = (*engine)->Target_Create(kW, kH, false);
    }
}

void PixelTest::TearDownTestSuite()
{
    // The target is freed through the engine, so this comes before the delete.
    if (engine && engine->Ok() && target) (*engine)->Target_Free(target);
    delete engine;
    engine = nullptr;
    target = 0;
}

Picture PixelTest::Draw(const std::function<void()>& draw)
{
    HGE* h = engine->Get();
    Picture p;
    p.px.assign(size_t(kW) * kH, 0);
    // Draw returns a Picture, so it uses EXPECT: ASSERT works only in functions returning void.
    EXPECT_TRUE(h->Gfx_BeginScene(target));
    h->Gfx_Clear(0xFF000000);
    draw();
    h->Gfx_EndScene();
    EXPECT_TRUE(h->Gfx_ReadPixels(target, 0, 0, kW, kH, p.px.data()));
    return p;
}

} // namespace pixeltest
