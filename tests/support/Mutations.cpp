/*
 * Makes damaged variants of valid input for fuzz tests, as raw bytes, as one region of a larger
 * image, or as lines of text. Each function works on a copy of the seed and takes its choices from
 * the caller's generator, so the same generator state gives the same variant. The region form
 * passes its slice through the byte form and then restores the slice's length.
 */
#include "Mutations.h"

#include <cstring>
#include <iterator>

namespace fuzz {

const uint32_t kExtremeWords[12] = {0,           1,           0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x7F800000u,
                                    0xFF800000u, 0x7FC00000u, 0x00000001u, 0x4B800000u, 1000000000u, 0xC2C80000u};

namespace {

// An index below n. For n = 0 the result is 0, which is no valid index, so callers rule out empty
// containers first.
int Pick(CRandom& rnd, size_t n) { return n == 0 ? 0 : rnd.Int(0, static_cast<int>(n) - 1); }

} // namespace

std::vector<uint8_t> MutateBytes(const std::vector<uint8_t>& seed, CRandom& rnd, size_t maxRandomSize) {
    std::vector<uint8_t> d = seed;
    // Values 3 and 4 both reach the default case, giving the extreme words two of the five draws.
    switch (rnd.Int(0, 4)) {
    case 0: // bit flips
        // Flips may hit the same bit twice and cancel out, so a result equal to the seed is
        // possible.
        for (int n = rnd.Int(1, 16); n > 0 && !d.empty(); --n)
            d[size_t(Pick(rnd, d.size()))] ^= static_cast<uint8_t>(1u << rnd.Int(0, 7));
        break;
    case 1: // a cut
        d.resize(size_t(rnd.Int(0, static_cast<int>(d.size()))));
        break;
    case 2: // random size and bytes
        d.resize(size_t(rnd.Int(0, static_cast<int>(maxRandomSize))));
        for (auto& b : d) b = static_cast<uint8_t>(rnd.Next());
        break;
    default: // extreme words at aligned places
        for (int n = rnd.Int(1, 40); n > 0 && d.size() >= 4; --n) {
            // Only whole words are picked: with 10 bytes the offset is 0 or 4, and the last two
            // bytes stay as they are.
            const size_t at = size_t(Pick(rnd, d.size() / 4)) * 4;
            const uint32_t v = kExtremeWords[Pick(rnd, std::size(kExtremeWords))];
            std::memcpy(&d[at], &v, 4);
        }
        break;
    }
    return d;
}

std::vector<uint8_t> MutateRegion(const std::vector<uint8_t>& seed, size_t from, size_t to, CRandom& rnd) {
    std::vector<uint8_t> d = seed;
    if (to > d.size()) to = d.size();
    // An empty, reversed or out-of-range region gives back the seed unchanged.
    if (from >= to) return d;
    const std::vector<uint8_t> part(d.begin() + std::ptrdiff_t(from), d.begin() + std::ptrdiff_t(to));
    std::vector<uint8_t> changed = MutateBytes(part, rnd, part.size());
    // A cut or a random refill can shorten the slice. Padding keeps everything after the region at
    // its offset: an 8-byte slice cut to 3 gets five 0xFF bytes.
    changed.resize(part.size(), 0xFF);
    std::memcpy(&d[from], changed.data(), changed.size());
    return d;
}

std::string MutateText(const std::string& seed, CRandom& rnd) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= keeps the empty piece after a final newline, so "a\n" splits into "a" and "" and
    // joins back the same. An empty seed gives one empty line.
    while (start <= seed.size()) {
        const size_t nl = seed.find('\n', start);
        lines.push_back(seed.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    static const char* const kValues[] = {"99999999999999999999",
                                          "-2147483649",
                                          "1e39",
                                          "-1e39",
                                          "nan",
                                          "inf",
                                          "0x7FFFFFFF",
                                          "%s%s%s%n",
                                          "%2147483647d",
                                          "\"",
                                          "\"\\",
                                          "[",
                                          "]",
                                          "=",
                                          "",
                                          ";",
                                          "\\n\\n",
                                          "FFFFFFFFFFFFFFFFFFFF",
                                          "-0",
                                          "1,2,3,4,5,6,7,8"};
    for (int n = rnd.Int(1, 12); n > 0 && !lines.empty(); --n) {
        const size_t at = size_t(Pick(rnd, lines.size()));
        // This reference points into lines, so the cases that erase or insert a line must not use
        // it afterwards.
        std::string& line = lines[at];
        switch (rnd.Int(0, 7)) {
        case 0:
            lines.erase(lines.begin() + std::ptrdiff_t(at));
            break;
        case 1:
            lines.insert(lines.begin() + std::ptrdiff_t(at), line);
            break;
        case 2:
            // The + 1 allows the full length as well as 0, and keeps the range valid for an empty
            // line.
            line.resize(size_t(Pick(rnd, line.size() + 1)));
            break;
        case 3: { // a value changed
            const size_t eq = line.find('=');
            const std::string v = kValues[Pick(rnd, std::size(kValues))];
            // The name and its = stay: "a=5" can become "a=nan", while a line without = gets the
            // value appended.
            line = eq == std::string::npos ? line + v : line.substr(0, eq + 1) + v;
            break;
        }
        case 4:
            line = std::string(size_t(rnd.Int(100, 9000)), char('A' + rnd.Int(0, 25))) + "=" + line;
            break;
        case 5:
            // The range includes the newline, which splits the line in two in the output.
            line.insert(size_t(Pick(rnd, line.size() + 1)), 1, char(rnd.Int(0, 31)));
            break;
        case 6:
            line = "[" + line;
            break;
        default:
            // The count constructor is needed because a "\0" literal would append nothing.
            line += std::string(size_t(rnd.Int(1, 3)), '\0');
            break;
        }
    }
    // About one text in ten starts with the UTF-8 byte order mark.
    std::string out = rnd.Int(0, 9) == 0 ? "\xEF\xBB\xBF" : "";
    for (size_t i = 0; i < lines.size(); i++) out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return out;
}

} // namespace fuzz
