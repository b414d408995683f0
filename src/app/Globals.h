// Process-wide pointers of the game: the engine interface and the singletons
// the entry function creates and deletes (GameMain in game/Main.cpp). Each is null
// outside the run. The settings object is a static object of its own
// (g_Settings in Settings.h).
#pragma once

#include "hge.h"

class hgeResourceManager;
class CCursor;
class CSoundManager;
class CMusicManager;
class CGame;
class CDNATable;
class CPartSpriteLibrary;
class CControlFactory;

extern HGE* hge;

extern hgeResourceManager* g_pResources;   // on "data/verdigrove.res"
extern CCursor* g_pCursor;                 // the game's own mouse cursor
extern CDNATable* g_pDNATable;             // the plant library
extern CPartSpriteLibrary* g_pPartSprites; // the plant part sprites
extern CSoundManager* g_pSoundManager;     // the shared sounds
extern CControlFactory* g_pControlFactory; // builds GUI controls from window.ini
extern CGame* g_pGame;                     // the game manager; set by its constructor
extern CMusicManager* g_pMusicManager;     // owned by the game manager; set and cleared by it
