/*
 * Defines the shared pointers, all null at first, so code can test them before the objects exist.
 */
#include "app/Globals.h"

HGE* hge = nullptr;

hgeResourceManager* g_pResources = nullptr;
CCursor* g_pCursor = nullptr;
CDNATable* g_pDNATable = nullptr;
CPartSpriteLibrary* g_pPartSprites = nullptr;
CSoundManager* g_pSoundManager = nullptr;
CControlFactory* g_pControlFactory = nullptr;
CGame* g_pGame = nullptr;
CMusicManager* g_pMusicManager = nullptr;
