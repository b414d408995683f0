// Small helpers the widgets share: colour arithmetic on packed ARGB values
// and bounded printf-style formatting into fixed text fields.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "hge.h"
#include "hgecolor.h"

// a x b channel by channel (as 0..1 values).
inline DWORD GuiMulColor(DWORD a, DWORD b) {
    hgeColorRGB ca(a), cb(b);
    return (ca * cb).GetHWColor();
}

// The colour with its alpha byte replaced.
inline DWORD GuiWithAlpha(DWORD c, DWORD alpha) { return (c & 0x00FFFFFF) | ((alpha & 0xFF) << 24); }

inline DWORD GuiAlpha(DWORD c) { return c >> 24; }

// vsnprintf into buf (always terminated, cut to size - 1 characters); a null
// format leaves the buffer alone and answers false.
inline bool GuiFormatV(char* buf, size_t size, const char* format, va_list args) {
    if (!buf || size == 0 || !format) return false;
    int n = vsnprintf(buf, size, format, args);
    if (n < 0) buf[0] = 0;
    buf[size - 1] = 0;
    return true;
}
