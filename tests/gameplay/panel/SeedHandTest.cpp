// The seed bar's rules for the seed in hand, which the seed widgets and the
// level bot share: a click takes one seed or drops the carried one, an empty
// slot takes the other seeds of the carried plant along, another plant
// refuses it, and a seed put away goes back unless its slot was refilled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/panel/SeedHand.h"

namespace {

using Bar = std::vector<CSlotRecord>;

std::string Show(const Bar& bar) {
    std::string s;
    for (const CSlotRecord& r : bar)
        s += CSeedHand::IsEmpty(&r) ? "- " : std::to_string(r.plantIndex) + "x" + std::to_string(r.count) + " ";
    return s;
}

std::vector<CSlotRecord*> Chain(Bar& bar) {
    std::vector<CSlotRecord*> chain;
    for (CSlotRecord& r : bar) chain.push_back(&r);
    return chain;
}

} // namespace

TEST(SeedHand, ClicksOnTheSeedBar) {
    struct Case {
        const char* what;
        Bar bar;
        int heldFrom; // slot the carried seed was taken from first; -1 none
        int click;    // slot clicked
        bool canTake;
        const char* after;
        int held; // plant in hand afterwards, -1 none
        CSeedHand::Click result;
        int moved; // slot emptied by the move, -1 none
    };
    constexpr auto kTaken = CSeedHand::Click::kTaken, kDropped = CSeedHand::Click::kDropped;
    constexpr auto kNothing = CSeedHand::Click::kNothing;
    const std::vector<Case> cases = {
        {"a click takes one seed", {{4, 3}, {}, {}}, -1, 0, true, "4x2 - - ", 4, kTaken, -1},
        {"a click on its slot puts it back", {{4, 3}, {}, {}}, 0, 0, true, "4x3 - - ", -1, kDropped, -1},
        {"the last seed taken empties the slot", {{4, 1}, {}}, -1, 0, true, "- - ", 4, kTaken, -1},
        {"an empty slot takes the rest along", {{4, 3}, {7, 2}, {}}, 0, 2, true, "- 7x2 4x3 ", -1, kDropped, 0},
        {"another plant's slot refuses it", {{4, 3}, {7, 2}, {}}, 0, 1, true, "4x2 7x2 - ", 4, kNothing, -1},
        {"a lone seed on an empty slot", {{4, 1}, {7, 2}, {}}, 0, 2, true, "- 7x2 4x1 ", -1, kDropped, -1},
        {"nothing to take from an empty slot", {{}, {7, 2}}, -1, 0, true, "- 7x2 ", -1, kNothing, -1},
        {"a slot that gives no seeds", {{4, 3}}, -1, 0, false, "4x3 ", -1, kNothing, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bar bar = c.bar;
        CSeedHand hand;
        if (c.heldFrom >= 0) {
            ASSERT_TRUE(hand.TakeFrom(&bar[size_t(c.heldFrom)]));
        }
        CSlotRecord* moved = nullptr;
        EXPECT_EQ(hand.ClickSlot(&bar[size_t(c.click)], Chain(bar), c.canTake, &moved), c.result);
        EXPECT_EQ(Show(bar), c.after);
        EXPECT_EQ(hand.Seed(), c.held);
        EXPECT_EQ(moved, c.moved >= 0 ? &bar[size_t(c.moved)] : nullptr);
    }
}

TEST(SeedHand, PutAwayGoesBackUnlessTheSlotHoldsAnotherPlant) {
    Bar bar = {{4, 1}, {7, 2}};
    CSeedHand hand;
    ASSERT_TRUE(hand.TakeFrom(&bar[0]));
    EXPECT_FALSE(hand.TakeFrom(&bar[1])) << "one seed at a time";
    hand.Return();
    EXPECT_EQ(Show(bar), "4x1 7x2 ") << "back into its emptied slot";
    EXPECT_FALSE(hand.Holds());

    ASSERT_TRUE(hand.TakeFrom(&bar[0]));
    bar[0] = {9, 5}; // the slot was filled with another plant meanwhile
    hand.Return();
    EXPECT_EQ(Show(bar), "9x5 7x2 ") << "the seed is lost";

    hand.HoldLoose(3);
    hand.Return();
    EXPECT_FALSE(hand.Holds()) << "a loose seed has nowhere to go";
    EXPECT_EQ(Show(bar), "9x5 7x2 ");

    ASSERT_TRUE(hand.TakeFrom(&bar[1]));
    hand.Release();
    EXPECT_EQ(Show(bar), "9x5 7x1 ") << "planted: the seed is gone from the bar";
}
