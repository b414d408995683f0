// Small helpers the widgets share: colour arithmetic on packed ARGB values,
// frames cut from a sprite's texture and bounded printf-style formatting into
// fixed text fields.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "hge.h"
#include "hgecolor.h"
#include "hgesprite.h"

// a x b channel by channel (as 0..1 values).
inline DWORD GuiMulColor(DWORD a, DWORD b) {
    hgeColorRGB ca(a), cb(b);
    return (ca * cb).GetHWColor();
}

// The colour with its alpha byte replaced.
inline DWORD GuiWithAlpha(DWORD c, DWORD alpha) { return (c & 0x00FFFFFF) | ((alpha & 0xFF) << 24); }

inline DWORD GuiAlpha(DWORD c) { return c >> 24; }

// A copy of the sprite showing the w x h area at (x, y) of its texture, with
// its hot spot at 0, 0; it keeps the sprite's texture link and blend mode.
inline hgeSprite* GuiCutFrame(const hgeSprite& spr, float x, float y, float w, float h) {
    hgeSprite* frame = new hgeSprite(spr);
    frame->SetTextureRect(x, y, w, h);
    frame->SetHotSpot(0, 0);
    frame->SetColor(0xFFFFFFFF);
    return frame;
}

// vsnprintf into buf (always terminated, cut to size - 1 characters); a null
// format leaves the buffer alone and answers false.
inline bool GuiFormatV(char* buf, size_t size, const char* format, va_list args) {
    if (!buf || size == 0 || !format) return false;
    int n = vsnprintf(buf, size, format, args);
    if (n < 0) buf[0] = 0;
    buf[size - 1] = 0;
    return true;
}
