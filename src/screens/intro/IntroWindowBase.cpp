/*
 * Turns the digits that begin the last dotted piece of a name into a number: "ZoneIntro.12b" gives
 * 12, a null name 0.
 */
#include "screens/intro/IntroWindowBase.h"

#include <cstdlib>

#include "app/Utils.h"

int IntroNumber(const char* name) {
    std::vector<std::string> pieces = SplitString(name ? name : "", ".");
    if (pieces.empty()) return 0;
    const std::string& last = pieces.back();
    long n = 0;
    for (char c : last) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 1000000) break; // far beyond any zone
    }
    return int(n);
}
