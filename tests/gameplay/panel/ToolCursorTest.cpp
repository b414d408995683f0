// The tool cursor's carried flower: a copy of the flower part with its own
// children, as the plant shows it at that moment (a flower still opening or
// already closing stays so under the mouse), without the part's siblings.
#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "gameplay/panel/ToolCursor.h"
#include "plants/PlantPart.h"

TEST(ToolCursor, TheCarriedFlowerIsTheFlowerAsItIs) {
    CFakeEngineScope scope;
    // A segment's flower between two siblings, with two petals, one of them
    // not shown yet.
    CPlantPart segment;
    auto* flower = new CPlantPart;
    auto* leaf = new CPlantPart;
    segment.AddChild(leaf);
    segment.AddChild(flower); // the flower comes first, the leaf follows it
    flower->widthFactor = 0.6f;
    flower->lengthFactor = 0.4f;
    auto* petalA = new CPlantPart;
    auto* petalB = new CPlantPart;
    flower->AddChild(petalB);
    flower->AddChild(petalA);
    petalA->widthFactor = petalA->lengthFactor = 0.3f;
    petalB->widthFactor = petalB->lengthFactor = 0.0f;
    petalB->visible = 0;
    ASSERT_EQ(flower->next, leaf);

    CToolCursor cursor(nullptr);
    cursor.SetPollen(4, flower);
    const CPlantPart* carried = cursor.GetFlower();
    ASSERT_NE(carried, nullptr);
    EXPECT_NE(carried, flower) << "a copy";
    EXPECT_EQ(carried->next, nullptr) << "the part's siblings stay on the plant";
    EXPECT_FLOAT_EQ(carried->widthFactor, 0.6f);
    EXPECT_FLOAT_EQ(carried->lengthFactor, 0.4f);
    ASSERT_NE(carried->child, nullptr);
    EXPECT_FLOAT_EQ(carried->child->widthFactor, 0.3f);
    ASSERT_NE(carried->child->next, nullptr);
    EXPECT_FLOAT_EQ(carried->child->next->lengthFactor, 0.0f);
    EXPECT_EQ(carried->child->next->visible, 0) << "a petal not shown yet stays hidden";
    // The plant's own flower is untouched.
    EXPECT_EQ(flower->next, leaf);
    EXPECT_FLOAT_EQ(flower->widthFactor, 0.6f);

    cursor.SetPollen(-1, nullptr);
    EXPECT_EQ(cursor.GetFlower(), nullptr);
}
