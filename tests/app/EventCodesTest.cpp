// The check every list of event codes goes through at build time: it finds
// a number two entries share, wherever they stand in the list, and a sender
// that falls among the holes' numbers.
#include <gtest/gtest.h>

#include "app/EventCodes.h"
#include "gameplay/field/FieldCodes.h"

TEST(EventCodes, ASharedNumberAnywhereInAListIsFound) {
    constexpr int apart[] = {8, 9, 10}, first[] = {8, 8, 9}, ends[] = {4, 2, 3, 4}, negative[] = {-1, 0, 1, -1};
    static_assert(EventCodes::AllDistinct(apart));
    EXPECT_FALSE(EventCodes::AllDistinct(first));
    EXPECT_FALSE(EventCodes::AllDistinct(ends));
    EXPECT_FALSE(EventCodes::AllDistinct(negative));
}

TEST(EventCodes, ASenderAmongTheHolesNumbersIsFound) {
    constexpr int outside[] = {-1, 11, 12}, firstHole[] = {-1, 1}, lastHole[] = {10, 12};
    static_assert(EventCodes::NoneIn(outside, FieldSender::kFirstHole, FieldSender::kLastHole));
    EXPECT_FALSE(EventCodes::NoneIn(firstHole, FieldSender::kFirstHole, FieldSender::kLastHole));
    EXPECT_FALSE(EventCodes::NoneIn(lastHole, FieldSender::kFirstHole, FieldSender::kLastHole));
}
