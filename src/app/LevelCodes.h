// The codes that reach the level screen as (-1, code): from the field, the
// control panel and the view mode panel, the options dialog, the three level
// dialogs, the tutorial and the book, and the clock's to the field. The level
// screen tells its senders apart by the code alone, so every code stands in
// this one list, and the build fails when two of them share a number. The
// senders keep their own names for the codes they send (CField::kEvComplete,
// CControlPanel::EV_MENU, COptionsWindow::RESULT_QUIT, ...); those stand for
// the entries here. Two senders that mean the same (the restart of the
// options dialog and of the failed dialog, the back-to-map and screenshot
// buttons of both panels) send the same entry.
#pragma once

#include "app/EventCodes.h"

// X(name, code): one entry a line, in the order of the codes.
// clang-format off
#define VG_LEVEL_CODES(X)                                                                              \
    X(kPollinated, 8)         /* field: a pollination's seed lies in its hole */                     \
    X(kDiscovered, 9)         /* field: right after it, the new plant was never discovered */         \
    X(kSeedSlot, 10)          /* control panel: a seed slot was pressed */                            \
    X(kRipeMarker, 11)        /* control panel: a ripe-seed marker was pressed */                     \
    X(kThirstFired, 12)       /* field: the scheduled thirst fired */                                 \
    X(kWaterTaken, 13)        /* control panel: the watering can was taken */                         \
    X(kWatered, 14)           /* control panel: a plant was watered (every frame of it) */            \
    X(kFullFlower, 15)        /* field: a plant came into full flower */                              \
    X(kMagic, 16)             /* field: a magic plant lit its magic */                                \
    X(kPollTaken, 17)         /* control panel: the pollination tool was taken */                     \
    X(kPollenTaken, 18)       /* control panel: pollen was taken from a plant */                      \
    X(kPlanted, 19)           /* control panel: a seed was dropped on an empty hole */                \
    X(kPollenGiven, 20)       /* control panel: pollen was given to a plant */                        \
    X(kTimeControlBonus, 21)  /* field: a plant carrying the speed-up bonus was pollinated */         \
    X(kDayNight, 22)          /* field: night began or ended */                                       \
    X(kBook, 23)              /* control panel: the book tool (free gardening) */                     \
    X(kBackToMap, 24)         /* control and view mode panels: back to the map */                     \
    X(kQuit, 25)              /* options dialog: quit the level */                                    \
    X(kComplete, 26)          /* field: the level is complete */                                      \
    X(kFailed, 28)            /* field: the level has failed */                                       \
    X(kRestart, 29)           /* options and failed dialogs: play the level again */                 \
    X(kGoalReached, 30)       /* field: the completion countdown started */                           \
    X(kStartZoomDone, 31)     /* field: the opening camera move has ended */                          \
    X(kStartClosed, 32)       /* level start dialog: closed */                                        \
    X(kCompleteClosed, 33)    /* level complete dialog: closed */                                     \
    X(kScreenshot, 34)        /* control and view mode panels: take a screenshot */                   \
    X(kSpeedUp, 35)           /* control panel: the speed-up button went down */                      \
    X(kSpeedUpEnd, 36)        /* control panel: the speed-up button came up */                        \
    X(kMenu, 37)              /* control panel: the menu button */                                    \
    X(kTimeOut, 38)           /* the level clock, to the field: the time is up */                     \
    X(kInsects, 39)           /* field: insects appeared on a plant */                                \
    X(kStorm, 40)             /* field: from the storm */                                             \
    X(kPanelLeft, 41)         /* control panel: left (a dialog came over it) */                       \
    X(kPanelEntered, 42)      /* control panel: entered */                                            \
    X(kTutorialShowing, 43)   /* tutorial: a hint is shown */                                         \
    X(kTutorialClosed, 44)    /* tutorial: a hint was closed */                                       \
    X(kTutorialAcknowledged, 45) /* tutorial: a hint's OK button */                                   \
    X(kOptionsLeft, 46)       /* options dialog: closed */                                            \
    X(kBookClosed, 53)        /* the book: closed (a plant picked or not) */
// clang-format on

VG_CODE_LIST(LevelCode, VG_LEVEL_CODES)
