#include "app/Globals.h"

HGE* hge = nullptr;
