/*
 * A set of helpers shared by the game: CP1251 and list text, plural forms, clock arithmetic,
 * printf-style format checks, sprite lists, folder removal and logging. The largest piece is
 * FormatTimeLeft, which on first use takes its formats and words from the string table, checks
 * them, and keeps them until ResetTimeLeftFormats drops them. It then splits the seconds with the
 * time helpers and picks each word through PluralForm. Formats from data reach snprintf only after
 * FormatMatches has accepted them.
 */
#include "app/Utils.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Platform.h"
#include "app/FileUtil.h"
#include "app/Globals.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "hgestrings.h"

// ---- Text

char CharToUpperCP1251(char& c) {
    // The comparisons need 0..255, and a plain char may be negative for Cyrillic letters. In
    // CP1251 the small letters from 224 up lie 32 above their capitals; the letter yo stands
    // apart, at 184 and 168.
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 224)
        u = static_cast<unsigned char>(u - 32);
    else if (u == 184)
        u = 168;
    else if (u >= 'a' && u <= 'z')
        u = static_cast<unsigned char>(u - 'a' + 'A');
    c = static_cast<char>(u);
    return c;
}

void StrToUpperCP1251(char* text) {
    if (!text) return;
    // Only the first 256 characters are converted; a longer text keeps the rest unchanged.
    for (int i = 0; i < 256 && text[i]; i++) CharToUpperCP1251(text[i]);
}

std::vector<std::string> SplitString(const std::string& text, const char* delimiters) {
    std::vector<std::string> out;
    std::string piece;
    const char* delims = delimiters ? delimiters : "";
    for (char c : text) {
        // strchr also finds the terminating zero of the delimiters, so a zero character in the
        // text has to be excluded or it would split. Empty pieces are dropped: "a,,b" split at ","
        // gives two pieces.
        if (c != '\0' && strchr(delims, c)) {
            if (!piece.empty()) out.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) out.push_back(piece);
    return out;
}

std::vector<float> StringsToFloats(const std::vector<std::string>& strings) {
    std::vector<float> out;
    out.reserve(strings.size());
    // Text that is no number gives 0, so the result keeps the length and order of the input.
    for (const std::string& s : strings) out.push_back(float(atof(s.c_str())));
    return out;
}

std::string IntToString(int n) {
    // The longest int, -2147483648, needs 12 bytes with its terminator.
    char buf[16];
    snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

void AddUniqueInt(std::vector<int>& v, int value) {
    for (int x : v)
        if (x == value) return;
    v.push_back(value);
}

// ---- Numbers and time

int PluralForm(int n, bool russian) {
    if (!russian) return n > 1 ? 1 : 0;
    // Russian has three forms, chosen by the last digits: 1 and 21 take form 0, 3 and 22 form 1, 5
    // and 20 form 2. The teens break the pattern, which is why d2 is looked at: 11 and 12 both end
    // at form 2.
    int d1 = n % 10;
    int d2 = n % 100;
    if (d1 == 1 && d2 != 11) return 0;
    if (d1 == 0 || d1 >= 5) return 2;
    if (d2 < 11 || d2 >= 20) return 1;
    return 2;
}

int SecondsToHours(float seconds) { return int(std::floor(double(seconds) / 3600.0)); }

int SecondsToDays(float seconds) { return SecondsToHours(seconds) / 24; }

int SecondsToMinuteOfHour(float seconds) {
    double s = seconds;
    // 3725 seconds less one whole hour leaves 125, which is minute 2.
    return int(std::floor((s - 3600.0 * std::floor(s / 3600.0)) / 60.0));
}

int SecondsToSecondOfMinute(float seconds) {
    double s = seconds;
    return int(std::floor(s - 60.0 * std::floor(s / 60.0)));
}

float TimeWindowFraction(float hour, float start, float length) {
    // Written as a negation so that a NaN length is refused as well.
    if (!(length > 0) || !std::isfinite(start) || !std::isfinite(hour)) return 0;
    // Into 0..24 by a remainder: a loop of steps of 24 never ends for a
    // value so large that adding 24 no longer changes it.
    auto wrap = [](float h) {
        float r = std::fmod(h, 24.0f);
        return r < 0 ? r + 24.0f : r;
    };
    // Both are brought into one day before comparing. A window may run past midnight, so the hour
    // is also tried a day later: start 22, length 4, hour 1 fails as 1 but fits as 25, giving (25
    // - 22) / 4 = 0.75. An hour outside the window gives 0, just as its very start does.
    start = wrap(start);
    hour = wrap(hour);
    float taken;
    if (start < hour && hour < start + length)
        taken = hour;
    else if (start < hour + 24 && hour + 24 < start + length)
        taken = hour + 24;
    else
        return 0;
    return (taken - start) / length;
}

void ShuffleInts(std::vector<int>& v) {
    if (v.empty() || !hge) return;
    int size = int(v.size());
    // Makes as many swaps as there are elements, each between two random positions; the upper
    // bound of Random_Int is inclusive, hence size - 1.
    for (int i = 0; i < size; i++) {
        int a = hge->Random_Int(0, size - 1);
        int b = hge->Random_Int(0, size - 1);
        if (a != b) std::swap(v[a], v[b]);
    }
}

// Compares the conversions of a format, in order, with one letter per expected argument: "%d %s,
// %02d %s" matches "dsds". A mismatch would make printf read arguments of the wrong type, or ones
// not passed.
bool FormatMatches(const char* fmt, const char* expected) {
    if (!fmt || !expected) return false;
    const char* want = expected;
    for (const char* p = fmt; *p; p++) {
        if (*p != '%') continue;
        p++;
        // A doubled percent sign takes no argument.
        if (*p == '%') continue;
        // Widths and precisions of at most two digits: a text is never
        // padded to millions of characters.
        auto digits = [&p] {
            int n = 0;
            for (; *p >= '0' && *p <= '9'; p++) n++;
            return n;
        };
        while (*p && strchr("-+ #0", *p)) p++;
        if (digits() > 2) return false;
        if (*p == '.') {
            p++;
            if (digits() > 2) return false;
        }
        // A format that breaks off after its percent sign gives the zero character here and is
        // refused below, so the loop never steps past the end.
        char conv = *p;
        if (conv == 'i') conv = 'd';
        if (conv != 'd' && conv != 's' && conv != 'c') return false; // also "*", length modifiers, the end
        // When the expected letters have run out, this compares with the terminator, so a surplus
        // conversion is refused too.
        if (*want != conv) return false;
        want++;
    }
    // Letters left over mean the format takes too few arguments.
    return *want == '\0';
}

std::string FormatWithName(const char* format, const char* name) {
    std::string out;
    if (!format) return out;
    bool used = false;
    for (const char* c = format; *c; c++) {
        // Only the first %s is replaced; later ones are copied as they stand. The format is never
        // given to printf, so other conversions in it stay plain text: "100%% %s" with "Oak" gives
        // "100% Oak".
        if (c[0] == '%' && c[1] == 's' && !used) {
            out += name ? name : "";
            used = true;
            c++;
        } else if (c[0] == '%' && c[1] == '%') {
            out += '%';
            c++;
        } else {
            out += *c;
        }
    }
    return out;
}

namespace {

struct TimeLeftFormats {
    bool loaded = false;
    std::string days, lessThanDay, lessThanHour;
    std::vector<std::string> dayWords, hourWords;
    bool dayRussian = false, hourRussian = false;
};

TimeLeftFormats& Formats() {
    // One cache for the whole program, built at the first call.
    static TimeLeftFormats f;
    return f;
}

const char* TableString(hgeStringTable* table, const char* key) {
    return table ? table->GetString(key) : nullptr;
}

// The table's format when it takes exactly the arguments given, else ours.
std::string CheckedFormat(hgeStringTable* table, const char* key, const char* def, const char* expected) {
    // A missing string falls back silently; one of the wrong shape is logged before the default is
    // taken.
    const char* s = TableString(table, key);
    if (!s) return def;
    if (!FormatMatches(s, expected)) {
        Log(2, "Utils -- string %s is not a valid format, the default is used", key);
        return def;
    }
    return s;
}

void LoadWords(hgeStringTable* table, const char* ru, const char* en, const char* def,
               std::vector<std::string>& words, bool& russian) {
    // Russian words when the table has them: asked without logging a gap.
    if (const char* s = table ? table->FindString(ru) : nullptr) {
        words = SplitString(s, ",");
        russian = true;
    } else if (const char* s2 = TableString(table, en)) {
        words = SplitString(s2, ",");
        russian = false;
    } else {
        words = SplitString(def, ",");
        russian = false;
    }
}

const char* Word(const std::vector<std::string>& words, int n, bool russian) {
    if (words.empty()) return "";
    // The form is an index into the list, so the words must be stored in the order of PluralForm.
    size_t i = size_t(PluralForm(n, russian));
    if (i >= words.size()) i = words.size() - 1; // a short list: its last form
    return words[i].c_str();
}

} // namespace

// Clears the loaded flag as well, so the next FormatTimeLeft reads the string table again.
void ResetTimeLeftFormats() { Formats() = TimeLeftFormats(); }

std::string FormatTimeLeft(float seconds) {
    TimeLeftFormats& f = Formats();
    // The flag is set even when there was no table, so the defaults then stay until the formats
    // are reset.
    if (!f.loaded) {
        hgeStringTable* table = g_pResources ? g_pResources->GetStringTable("strCommon") : nullptr;
        f.days = CheckedFormat(table, "DateFormat.Days", "%d %s, %02d %s", "dsds");
        f.lessThanDay = CheckedFormat(table, "DateFormat.LessThanDay", "%02d %s", "ds");
        f.lessThanHour = CheckedFormat(table, "DateFormat.LessThanHour", "%02d min, %02d sec", "dd");
        LoadWords(table, "DateFormat.Days.ru", "DateFormat.Days.en", "day,days", f.dayWords, f.dayRussian);
        LoadWords(table, "DateFormat.Hours.ru", "DateFormat.Hours.en", "hr,hrs", f.hourWords, f.hourRussian);
        f.loaded = true;
    }
    // No time left is no time left: a negative (or broken) time shows as
    // none rather than wrapping round to the end of an hour.
    if (!(seconds > 0)) seconds = 0;
    // The cap keeps the conversions to int in range: 1e9 seconds are 277777 hours, or 11574 days.
    if (seconds > 1e9f) seconds = 1e9f;
    // With the default texts, 93784 seconds are 26 hours, so 1 day and 2 hours: "1 day, 02 hrs".
    // Minutes and seconds, here 3 and 4, are shown only below one hour.
    int h = SecondsToHours(seconds);
    int days = h / 24;
    int hours = h % 24;
    int minutes = SecondsToMinuteOfHour(seconds);
    int secs = SecondsToSecondOfMinute(seconds);

    // A result is cut to 19 characters, whatever the formats and words add up to.
    char buf[20];
    // The formats were checked against these arguments above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (days >= 1)
        snprintf(buf, sizeof buf, f.days.c_str(), days, Word(f.dayWords, days, f.dayRussian), hours,
                 Word(f.hourWords, hours, f.hourRussian));
    else if (hours >= 1)
        snprintf(buf, sizeof buf, f.lessThanDay.c_str(), hours, Word(f.hourWords, hours, f.hourRussian));
    else
        snprintf(buf, sizeof buf, f.lessThanHour.c_str(), minutes, secs);
#pragma GCC diagnostic pop
    return buf;
}

// ---- Resources, folders, drawing

int CSpriteList::Load(const char* prefix) {
    m_nCount = 0;
    // Names count from 1, so prefix "leaf" asks for "leaf1", "leaf2" and so on.
    for (int n = 1; n <= kMaxSprites; n++) {
        char name[64];
        snprintf(name, sizeof name, "%s%d", prefix ? prefix : "", n);
        // The list ends at its first gap, which is no missing resource.
        hgeSprite* s = g_pResources && g_pResources->Has(name) ? g_pResources->GetSprite(name) : nullptr;
        if (!s) break;
        m_pSprites[m_nCount++] = s;
    }
    return m_nCount;
}

bool DeleteFolder(const char* path) {
    if (!path || !*path || !hge) return false;
    std::string folder = NormalizeSlashes(path);
    std::vector<std::string> names;
    std::string pattern = JoinPath(folder, "*");
    // The names are gathered first, so that files are not removed while the engine is still
    // listing them.
    for (const char* n = hge->Resource_EnumFiles(pattern.c_str()); n; n = hge->Resource_EnumFiles(nullptr))
        names.push_back(n);
    std::error_code ec;
    // A file that cannot be removed only sets ec, and the rest are still tried. Nothing here
    // descends into subfolders; one left inside keeps the folder from being removed.
    for (const std::string& n : names) std::filesystem::remove(JoinPath(folder, n), ec);
    if (hge->Resource_EnumFolders(folder.c_str())) std::filesystem::remove(folder, ec);
    // Success means the folder is gone, so one that was never there also gives true.
    return !std::filesystem::exists(folder, ec);
}

void DrawRectOutline(float x1, float y1, float x2, float y2, DWORD color) {
    if (!hge) return;
    hge->Gfx_RenderLine(x1, y1, x2, y1, color, 0.5f);
    hge->Gfx_RenderLine(x1, y1, x1, y2, color, 0.5f);
    hge->Gfx_RenderLine(x2, y2, x2, y1, color, 0.5f);
    hge->Gfx_RenderLine(x2, y2, x1, y2, color, 0.5f);
}

// ---- Logging

void Log(int level, const char* fmt, ...) {
    if (!hge || !fmt) return;
    // Information is for the trace only; an error goes to the log file too.
    const PlatformOptions& o = Platform_Options();
    // Checked before formatting, so unwanted information costs little.
    if (level < 2 && !o.trace && !o.onTrace) return;
    char line[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (level >= 2) {
        // Passed through "%s", because a percent sign in the finished line would otherwise be read
        // as a conversion.
        hge->System_Log("%s", line);
        return;
    }
    if (o.onTrace) o.onTrace(line);
    hge->System_Trace(line);
}

void LogAndTell(const char* fmt, ...) {
    // Unlike Log, this goes on without an engine: the line then goes to standard error alone.
    if (!fmt) return;
    char line[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (hge) hge->System_Log("%s", line);
    // With --trace the log line went to standard error already.
    if (!hge || !Platform_Options().trace) fprintf(stderr, "verdigrove: %s\n", line);
}
