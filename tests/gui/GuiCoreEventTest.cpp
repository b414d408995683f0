// Event maps and key handlers: which handler one event or key runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/EventMap.h"
#include "gui/KeyHandler.h"

namespace {

class Owner {
public:
    void A() { log.push_back("A"); }
    void B() { log.push_back("B"); }
    void C() { log.push_back("C"); }
    std::vector<std::string> log;
};

// An owner that catches every pair it did not bind.
class CatchingOwner : public Owner {
public:
    void OnUnhandledEvent(int id, int code) { log.push_back("unhandled " + std::to_string(id) + "," + std::to_string(code)); }
};

TEST(GuiCoreEvents, EventMapDispatchesExactPairsOnly) {
    CatchingOwner owner;
    CEventMap<CatchingOwner> map(&owner);
    map.Bind(1, 0, &Owner::A);
    map.Bind(3, 0, &Owner::B);
    map.Bind(-1, 7, &Owner::C);
    map.Bind(3, 0, &Owner::C); // a pair bound twice keeps the last handler

    struct Case {
        int id, code;
        const char* ran;
    };
    const Case cases[] = {
        {1, 0, "A"},          {3, 0, "C"},          {-1, 7, "C"},
        {1, 1, "unhandled 1,1"}, // a fire-on-release control bound only at code 0
        {0, 1, "unhandled 0,1"}, {1, 2, "unhandled 1,2"}, {1, 3, "unhandled 1,3"},
        {-1, 0, "unhandled -1,0"}, {7, 0, "unhandled 7,0"},
    };
    IGuiListener* listener = &map; // controls only know the interface
    for (const Case& c : cases) {
        owner.log.clear();
        listener->OnEvent(c.id, c.code);
        ASSERT_EQ(owner.log.size(), 1u) << c.id << "," << c.code;
        EXPECT_EQ(owner.log[0], c.ran) << c.id << "," << c.code;
    }
}

TEST(GuiCoreEvents, UnmatchedPairDoesNothingByDefault) {
    Owner owner;
    CEventMap<Owner> map(&owner);
    map.Bind(1, 0, &Owner::A);
    map.OnEvent(1, 1);
    map.OnEvent(1, 2);
    map.OnEvent(2, 0);
    EXPECT_TRUE(owner.log.empty());
    map.OnEvent(1, 0);
    EXPECT_EQ(owner.log, std::vector<std::string>{"A"});
}

TEST(GuiCoreEvents, KeyHandlerBindingAndCatchAll) {
    Owner owner;
    CKeyHandler<Owner> keys(&owner);
    keys.Bind(HGEK_ENTER, &Owner::A);
    keys.Bind(HGEK_ESCAPE, &Owner::B);

    // Without a catch-all every other key is ignored.
    for (int key : {int(HGEK_A), int(HGEK_SPACE), 0}) EXPECT_FALSE(keys.Dispatch(key));
    EXPECT_TRUE(owner.log.empty());
    EXPECT_TRUE(keys.Dispatch(HGEK_ENTER));
    EXPECT_TRUE(keys.Dispatch(HGEK_ESCAPE));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"A", "B"}));

    keys.Bind(-1, &Owner::C);
    struct Case {
        int key;
        const char* ran; // "" when nothing runs
    };
    for (const Case& c : {Case{HGEK_ENTER, "A"}, Case{HGEK_ESCAPE, "B"}, Case{HGEK_A, "C"}, Case{HGEK_Z, "C"},
                          Case{HGEK_SPACE, "C"}, Case{0, ""}}) {
        owner.log.clear();
        keys.Dispatch(c.key);
        if (c.ran[0]) EXPECT_EQ(owner.log, std::vector<std::string>{c.ran}) << c.key;
        else EXPECT_TRUE(owner.log.empty()) << "a frame without a key runs nothing, not even the catch-all";
    }
}

} // namespace
