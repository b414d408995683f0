// Small free functions shared by many modules: code page 1251 upper-casing,
// plural forms and the time-left text, a finite-or-default float, second
// conversions, the hour-window test, string splitting, a shuffle on the
// engine's generator, a numbered sprite list, folder deletion, a rectangle
// outline and the log call.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "hge.h"

class hgeSprite;

// ---- Text (code page 1251)
char CharToUpperCP1251(char& c);
void StrToUpperCP1251(char* text);
std::vector<std::string> SplitString(const std::string& text, const char* delimiters);
std::vector<float> StringsToFloats(const std::vector<std::string>& strings);
std::string IntToString(int n);
void AddUniqueInt(std::vector<int>& v, int value);

// ---- Numbers and time
// v itself, or def where v is infinite or not a number (a float read from a
// record file; settings are finite already).
inline float FiniteOr(float v, float def) { return std::isfinite(v) ? v : def; }
// English: 1 when n > 1, else 0. Russian: 0 one, 1 few, 2 many.
int PluralForm(int n, bool russian);
int SecondsToHours(float seconds);
int SecondsToDays(float seconds);
int SecondsToMinuteOfHour(float seconds);
int SecondsToSecondOfMinute(float seconds);
// Where hour lies inside the daily window [start, start + length), 0..1;
// 0 outside it and at its ends.
float TimeWindowFraction(float hour, float start, float length);
void ShuffleInts(std::vector<int>& v);
// "1 day, 02 hrs", "02 hrs", "50 min, 00 sec" from the "strCommon" formats.
std::string FormatTimeLeft(float seconds);
// Tests: forget the formats read by the first FormatTimeLeft.
void ResetTimeLeftFormats();

// True when fmt holds exactly the conversions of `expected` in order, e.g.
// "dsds" for "%d %s, %02d %s" (flags, and widths and precisions of at most
// two digits allowed, "%%" ignored; "c" for a character).
bool FormatMatches(const char* fmt, const char* expected);

// A data text that takes the player's name: its first "%s" becomes the name
// and "%%" a percent sign; every other '%' stays as it stands, so a text
// from the data can never read arguments that are not there. A null format
// gives an empty text.
std::string FormatWithName(const char* format, const char* name);

// ---- Resources, folders, drawing
class CSpriteList {
public:
    static constexpr int kMaxSprites = 30;
    int Load(const char* prefix); // sprites prefix1, prefix2, ... up to the first missing
    int Count() const { return m_nCount; }
    hgeSprite* Get(int i) const { return (i >= 0 && i < m_nCount) ? m_pSprites[i] : nullptr; }

private:
    int m_nCount = 0;
    hgeSprite* m_pSprites[kMaxSprites] = {};
};

// Removes the files directly in the folder (sub-folders are not descended
// into), then the folder itself. True when the folder is gone afterwards.
bool DeleteFolder(const char* path);
void DrawRectOutline(float x1, float y1, float x2, float y2, DWORD color);

// ---- Logging
// The game's one log call: level 0 information, 2 error; the format begins
// with the module name and " -- ". Information goes to the engine's trace
// (shown with --trace), an error to the log file "verdigrove.log" as well;
// without the engine nowhere.
void Log(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A failure the player must hear of (a file of theirs that could not be
// written): into the log file and onto standard error.
void LogAndTell(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

inline void NoOp(float) {}
inline void NoOp(void*) {}
