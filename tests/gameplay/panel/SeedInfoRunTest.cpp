// The seed information in the real game, over the first minute of a story
// level: the name of the plant under the mouse and its stars stand at the
// top left, over the sky of the morning and the evening. They stand on a
// dark plate of their own, shown whenever a plant is named, so that they
// read whatever the sky (a contrast of at least 4.5 to 1, measured on the
// shots); on the bare morning sky the light name and the stars read at
// little more than 3 to 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataPlaces.h"
#include "RealGame.h"
#include "TestFiles.h"
#include "TextContrast.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/panel/ControlPanel.h"
#include "gameplay/panel/SeedInfoPanel.h"
#include "gui/GuiText.h"
#include "hgefont.h"

namespace {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

} // namespace

TEST(SeedInfoRun, TheNameAndTheStarsOfThePlantUnderTheMouseReadWhateverTheSky) {
    constexpr int kLevel = 12;
    constexpr int kShots = 8;
    TempFolder user;
    TempFolder shots;
    realgame::WriteStoryPlayer(user.Path(), kLevel, false);
    CPlace slot, onMap;
    {
        CDataPlaces places;
        slot = places.SeedSlot(1);
        onMap = places.MapLevel(kLevel);
        ASSERT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    // The level lost as it stands is restarted (Enter), its start window
    // closed (Enter); the mouse rests on the first seed of the bar while
    // the hours go by.
    std::vector<std::string> script = realgame::ToStoryLevel(0);
    for (const std::string& l : {Click(onMap), std::string("wait 5"), std::string("key Enter"), std::string("wait 3"),
                                 std::string("key Enter"), std::string("wait 3"), Move(slot)})
        script.push_back(l);
    for (int i = 0; i < kShots; i++) {
        script.push_back("wait 5");
        script.push_back("shot info_" + std::to_string(i));
    }
    script.push_back("quit");

    Box name, stars;
    std::string shown;
    int status = realgame::RunGame(
        script, user.Path(),
        [&](HGE*, int) {
            auto* level = dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent());
            CSeedInfoPanel* info = level && level->GetPanel() ? level->GetPanel()->GetSeedInfo() : nullptr;
            if (!info || info->GetShown() < 0) return false;
            shown = info->GetNameLine();
            // The name line as wide as its text, the stars as their row.
            if (auto* t = info->GetCtrl<CGuiText>(CSeedInfoPanel::ID_NAME); t && t->GetFont()) {
                const hgeRect& r = t->rect;
                const float h = t->GetFont()->GetHeight() * t->fScale;
                name = {int(r.x1) - 2, int(r.y1) - 2, int(r.x1 + t->GetTextWidth(t->GetText())) + 3, int(r.y1 + h) + 2};
            }
            if (auto* m = info->GetCtrl<hgeGUIObject>(CSeedInfoPanel::ID_METER))
                stars = {int(m->rect.x1) - 2, int(m->rect.y1) - 2, int(m->rect.x2) + 2, int(m->rect.y2) + 2};
            return false;
        },
        90.0f, 1.0f / 60.0f, shots.Path());
    EXPECT_EQ(status, 0);
    ASSERT_NE(shown, "") << "no plant was named under the mouse";
    ASSERT_GT(name.x1 - name.x0, 20) << shown;
    ASSERT_GT(stars.x1 - stars.x0, 20);
    for (int i = 0; i < kShots; i++) {
        SCOPED_TRACE("shot " + std::to_string(i) + ", " + std::to_string(5 * (i + 1)) + " s into play");
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(textcontrast::LoadPng(shots.File("info_" + std::to_string(i) + ".png"), &px, &w, &h));
        for (const auto& [what, b] : {std::pair{"the plant's name", name}, std::pair{"its stars", stars}}) {
            const textcontrast::Result r = textcontrast::Measure(px, w, b.x0, b.y0, b.x1, b.y1);
            EXPECT_GE(r.ratio, 4.5) << what << " against what stands behind it (text " << r.textL << ", backing "
                                    << r.backL << ")";
        }
    }
    EXPECT_EQ(MissingLookups(user.Path()), "");
}
