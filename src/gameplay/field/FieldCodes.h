// Who reports to the field, and with what. The field listens to its ten
// holes, which report with their own number as sender, to the holes' insects,
// to the storm and to the level clock. It tells them apart by the sender, so
// the senders stand in one list, and the build fails when two of them share
// a number or one of them falls among the holes' numbers; the holes' codes
// stand in a second list. What the field tells the level screen is in
// app/LevelCodes.h.
#pragma once

#include "app/EventCodes.h"
#include "app/LevelCodes.h"

// X(name, sender): the senders besides the holes.
// clang-format off
#define VG_FIELD_SENDERS(X)                                                                             \
    X(kClock, -1)    /* the level clock: (kClock, FieldCode::kTimeOut) once the time is up */           \
    X(kInsects, 11)  /* insects appeared on a hole's plant: (kInsects, FieldCode::kInsectsCame) */       \
    X(kStorm, 12)    /* the storm began: (kStorm, FieldCode::kStormCame) */

// X(name, code): what hole n tells the field as (n, code).
#define VG_HOLE_CODES(X)                                                                                \
    X(kGrown, 0)     /* the plant passed the completion growth threshold */                              \
    X(kFlowered, 1)  /* the plant came into full flower */                                               \
    X(kDeleted, 2)   /* the plant was deleted */                                                         \
    X(kSeedRipe, 3)  /* the ripe-seed countdown ended */
// clang-format on

VG_CODE_LIST(FieldSender, VG_FIELD_SENDERS)
VG_CODE_LIST(HoleCode, VG_HOLE_CODES)

namespace FieldSender {
// Hole n reports as n, with a HoleCode.
constexpr int kFirstHole = 1;
constexpr int kLastHole = 10;
static_assert(EventCodes::NoneIn(detail::kAll, kFirstHole, kLastHole),
              "a sender of the field takes a hole's number (VG_FIELD_SENDERS)");
} // namespace FieldSender

// The one code of each sender besides the holes.
namespace FieldCode {
enum : int {
    kTimeOut = LevelCode::kTimeOut, // from the clock
    kInsectsCame = 0,               // from the insects
    kStormCame = 0,                 // from the storm
};
} // namespace FieldCode
