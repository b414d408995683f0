/*
 * Shares one engine handle among the key handlers: the first one constructed takes it, the last
 * one destroyed releases it.
 */
#include "gui/KeyHandler.h"

HGE* CKeyHandlerBase::s_pHGE = nullptr;
int CKeyHandlerBase::s_nRefs = 0;

CKeyHandlerBase::CKeyHandlerBase() {
    if (s_nRefs++ == 0) s_pHGE = hgeCreate(HGE_VERSION);
}

CKeyHandlerBase::~CKeyHandlerBase() {
    if (--s_nRefs == 0) {
        if (s_pHGE) s_pHGE->Release();
        s_pHGE = nullptr;
    }
}

void CKeyHandlerBase::Process() {
    if (!s_pHGE) return;
    Dispatch(s_pHGE->Input_GetKey());
}
