// The lists of event codes and senders that meet at one listener. A listener
// tells what happened by the number alone, so each list is written once, as
// X(name, number) lines, and the build fails when two entries of a list
// share a number:
//
//     #define VG_MY_CODES(X) X(kOpened, 1) X(kClosed, 2)
//     VG_CODE_LIST(MyCode, VG_MY_CODES) // MyCode::kOpened, MyCode::kClosed
//
// The lists: app/LevelCodes.h (what reaches the level screen),
// gameplay/field/FieldCodes.h (what reaches the field), screens/ScreenCodes.h
// (what the side screens' windows report).
#pragma once

#include <cstddef>

#define VG_CODE_ENTRY(name, code) name = (code),
#define VG_CODE_VALUE(name, code) (code),

// The list's names in namespace `space` (detail::kAll holds its numbers), and
// the check that no two of them share a number.
#define VG_CODE_LIST(space, list)                                                                                      \
    namespace space {                                                                                                  \
    enum : int { list(VG_CODE_ENTRY) };                                                                                \
    namespace detail {                                                                                                 \
    inline constexpr int kAll[] = {list(VG_CODE_VALUE)};                                                               \
    }                                                                                                                  \
    static_assert(EventCodes::AllDistinct(detail::kAll), "two entries of " #list " share a number");                   \
    }

namespace EventCodes {

template <std::size_t N>
constexpr bool AllDistinct(const int (&codes)[N]) {
    for (std::size_t i = 0; i < N; i++)
        for (std::size_t j = i + 1; j < N; j++)
            if (codes[i] == codes[j]) return false;
    return true;
}

// No entry of the list lies in first..last (a range of senders kept apart).
template <std::size_t N>
constexpr bool NoneIn(const int (&codes)[N], int first, int last) {
    for (std::size_t i = 0; i < N; i++)
        if (codes[i] >= first && codes[i] <= last) return false;
    return true;
}

} // namespace EventCodes
