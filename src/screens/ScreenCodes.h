// The codes the side screens' windows report to their owners as (-1, code),
// one list for each listener that hears more than one window: the main menu
// with its players dialog, the book, the story map, the tree designer. A
// listener tells its windows apart by the code alone, so the build fails when
// two codes of one list share a number. The windows keep their own names for
// the codes they send (CPlayersWindow::RESULT_CHOSEN, CMapWindow::RESULT_PLAY,
// ...); those stand for the entries here. What reaches the level screen is in
// app/LevelCodes.h.
#pragma once

#include "app/EventCodes.h"
#include "app/LevelCodes.h"

// X(name, code): one entry a line.
// clang-format off

// The main menu window hears the players dialog; the players dialog hears
// its name dialog and its question.
#define VG_MENU_CODES(X)                                                                                \
    X(kPlayerChosen, 1)      /* players dialog: a player was chosen or created */                       \
    X(kPlayerDeleted, 2)     /* players dialog: a player was deleted */                                 \
    X(kNameEntered, 3)       /* name dialog: a name was entered */                                      \
    X(kDeleteConfirmed, 4)   /* the question "delete this player?": yes */

// The book hears its list page and its plant page.
#define VG_BOOK_CODES(X)                                                                                \
    X(kPlantChosen, 47)      /* list page: a plant was chosen */                                        \
    X(kListChosen, 48)       /* list page: a new list was chosen */                                     \
    X(kContentsShown, 49)    /* list page: the contents are shown */                                    \
    X(kPlantsShown, 50)      /* list page: a list of plants is shown, or the page was left */           \
    X(kPlantPageShown, 51)   /* plant page: it became active */                                         \
    X(kPlantPageLeft, 52)    /* plant page: it was left */

// The story map screen hears the map window and its new-game question (the
// free-gardening map hears the map window's level and back).
#define VG_MAP_CODES(X)                                                                                 \
    X(kNewGame, 54)          /* map window: Start New Game */                                           \
    X(kNewGameConfirmed, 55) /* the question "start a new game?": yes */                                \
    X(kLevelChosen, 56)      /* map window: a level button */                                           \
    X(kMapShown, 57)         /* map window: shown */                                                    \
    X(kPlay, 58)             /* map window: Play */                                                     \
    X(kBack, 59)             /* map window: Back or Escape */

// The tree designer screen hears its window, the book and the new-plant
// dialog.
#define VG_DESIGNER_CODES(X)                                                                            \
    X(kPickPlant, 61)        /* designer window: pick a plant from the book */                         \
    X(kSavePlant, 62)        /* designer window: save the design */                                     \
    X(kBookClosed, LevelCode::kBookClosed) /* the book: closed, a plant picked or not */               \
    X(kNewPlant, 63)         /* new-plant dialog: the design was new and is added */                    \
    X(kExistingPlant, 64)    /* new-plant dialog: the design was in the library */
// clang-format on

VG_CODE_LIST(MenuCode, VG_MENU_CODES)
VG_CODE_LIST(BookCode, VG_BOOK_CODES)
VG_CODE_LIST(MapCode, VG_MAP_CODES)
VG_CODE_LIST(DesignerCode, VG_DESIGNER_CODES)
