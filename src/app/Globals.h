// Process-wide pointers of the game: the engine interface and the singletons
// the entry function creates and deletes (GameMain in Main.cpp). Each is null
// outside the run.
#pragma once

#include "hge.h"

extern HGE* hge;
