/*
 * Reads a text script of "[type name]" sections into a list of items and creates the object behind
 * each item when it is first asked for. ParseScript makes the items and ApplyKey fills their
 * settings; the getters find an item by name and pass it to Load, which keeps the result in the
 * item for later calls. Loading follows references, from particle preset to sprite to texture.
 * Lookups call EnsureScript first, so the script can wait until the engine exists. Purge frees
 * textures and sounds by group but keeps sprites, fonts, tables and presets, while Clear drops
 * everything.
 */
#include "hgeresource.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The values index kTypeNames, so both lists must keep the same order; RES_COUNT sizes the table
// and ends the search in ParseScript.
enum ResType {
    RES_TEXTURE,
    RES_SPRITE,
    RES_ANIMATION,
    RES_FONT,
    RES_STRINGTABLE,
    RES_PARTICLE,
    RES_EFFECT,
    RES_STREAM,
    RES_COUNT
};

// Kept in lower case, because ParseScript lowers the type word before comparing it.
const char* const kTypeNames[RES_COUNT] = {"texture", "sprite", "animation", "font", "stringtable", "particle", "effect", "stream"};

const float kDegToRad = 3.14159265358979f / 180.0f;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// Also removes the '\r' that a script with CRLF line ends leaves on each line. Text made up of
// white space alone gives an empty string.
std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b])) ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Accepts the text only if strtof used all of it, so "1.5x" fails; infinities, NaN and overflowing
// numbers fail too. *out is written on success alone.
bool ParseFloat(const std::string& v, float* out)
{
    if (v.empty()) return false;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    if (!end || *end != 0 || !std::isfinite(f)) return false;
    *out = f;
    return true;
}

bool ParseInt(const std::string& v, int* out)
{
    if (v.empty()) return false;
    char* end = nullptr;
    // An overflowing number comes back from strtol as the largest or smallest long, which the
    // range test below then rejects. The limit of a thousand million also makes the result fit an
    // int where long is wider.
    long n = std::strtol(v.c_str(), &end, 10);
    if (!end || *end != 0 || n < -1000000000L || n > 1000000000L) return false;
    *out = int(n);
    return true;
}

// A Unicode code point written "U+2767" or in hexadecimal digits alone.
bool ParseCodePoint(const std::string& v, unsigned* out)
{
    std::string s = v;
    // "U+2767" becomes "2767" and is read as 0x2767. The prefix does not count towards the limit
    // of six characters below.
    if (s.size() > 2 && (s[0] == 'U' || s[0] == 'u') && s[1] == '+') s = s.substr(2);
    if (s.empty() || s.size() > 6) return false;
    char* end = nullptr;
    unsigned long n = std::strtoul(s.c_str(), &end, 16);
    if (!end || *end != 0 || n == 0 || n > 0x10FFFF) return false;
    *out = unsigned(n);
    return true;
}

// The return value tells whether the word was understood; the boolean itself goes to *out, which
// stays as it was for an unknown word.
bool ParseBool(const std::string& v, bool* out)
{
    std::string l = Lower(v);
    if (l == "1" || l == "true" || l == "yes") { *out = true; return true; }
    if (l == "0" || l == "false" || l == "no") { *out = false; return true; }
    return false;
}

// Comma-separated floats, exactly n of them.
bool ParseFloats(const std::string& v, int n, float* out)
{
    size_t p = 0;
    for (int i = 0; i < n; ++i) {
        size_t c = v.find(',', p);
        // A comma must be missing at the last field and at no other. With n = 4, "1,2,3" fails at
        // the third field for want of a comma, and "1,2,3,4,5" fails at the fourth because one
        // follows.
        if ((c == std::string::npos) != (i == n - 1)) return false;
        // Numbers read before a failing field are already in out, so a caller that must keep its
        // old values parses into a local array.
        if (!ParseFloat(Trim(v.substr(p, c == std::string::npos ? std::string::npos : c - p)), &out[i])) return false;
        p = c + 1;
    }
    return true;
}

bool ParseHexColor(const std::string& v, DWORD* out)
{
    std::string s = v;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2);
    // All eight digits are required, so the alpha has to be written out: "80FF0000" or
    // "0x80FF0000" is half-transparent red.
    if (s.size() != 8) return false;
    DWORD c = 0;
    for (char ch : s) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        // Each digit pushes the earlier ones up by four bits, so the first pair ends up in the top
        // byte, the alpha.
        c = (c << 4) | DWORD(d);
    }
    *out = c;
    return true;
}

// AARRGGBB, or four floats a,r,g,b (which may be out of 0..1: red -1 asks
// for the sprite's colour).
bool ParseColorRGB(const std::string& v, hgeColorRGB* out)
{
    DWORD c;
    if (ParseHexColor(v, &c)) {
        out->SetHWColor(c);
        return true;
    }
    // The script puts alpha first and the constructor takes it last. "1,-1,0,0" thus gives alpha 1
    // and red -1, the request for the sprite's colour.
    float f[4];
    if (!ParseFloats(v, 4, f)) return false;
    *out = hgeColorRGB(f[1], f[2], f[3], f[0]);
    return true;
}

// One word of a "token+token" flag value: the bits it clears, then the bits it sets.
struct FlagToken {
    const char* token;
    // The table rows give the set bits before the clear bits, but clearing is done first. A row
    // may therefore name a bit in both, as "default" does to wipe all three blend bits and put its
    // own back.
    int set;
    int clear;
};

// Flags written as words joined by '+', ' ' or '|' (case ignored) and applied
// in order to initial, or a plain number 0..7. An empty value or an unknown
// word is an error.
template <size_t N>
bool ParseFlags(const std::string& v, int initial, const FlagToken (&table)[N], int* out)
{
    int n;
    // A number replaces the flags outright; initial and the table play no part in it.
    if (ParseInt(v, &n)) {
        if (n < 0 || n > 7) return false;
        *out = n;
        return true;
    }
    int flags = initial;
    std::string s = Lower(v);
    size_t p = 0;
    bool any = false;
    while (p <= s.size()) {
        size_t e = s.find_first_of("+ |", p);
        std::string tok = s.substr(p, e == std::string::npos ? std::string::npos : e - p);
        // Neighbouring separators give empty words, which are passed over, so "alphaadd + zwrite"
        // reads like "alphaadd+zwrite".
        if (!tok.empty()) {
            any = true;
            const FlagToken* hit = nullptr;
            for (const FlagToken& t : table)
                if (tok == t.token) { hit = &t; break; }
            if (!hit) return false;
            // Words apply from left to right and the later one wins: "zwrite+nozwrite" ends with
            // the bit clear.
            flags = (flags & ~hit->clear) | hit->set;
        }
        if (e == std::string::npos) break;
        p = e + 1;
    }
    // Catches an empty value and one made of separators alone, which would otherwise quietly yield
    // initial.
    if (!any) return false;
    *out = flags;
    return true;
}

// alphablend|alphaadd [+coloradd|+colormul] [+zwrite|+nozwrite], "default", or 0..7.
const FlagToken kBlendTokens[] = {
    {"alphablend", BLEND_ALPHABLEND, 0},
    {"alphaadd", 0, BLEND_ALPHABLEND},
    {"coloradd", BLEND_COLORADD, 0},
    {"colormul", 0, BLEND_COLORADD},
    {"zwrite", BLEND_ZWRITE, 0},
    {"nozwrite", 0, BLEND_ZWRITE},
    {"default", BLEND_DEFAULT, BLEND_ALPHABLEND | BLEND_COLORADD | BLEND_ZWRITE},
};

bool ParseBlend(const std::string& v, int* out)
{
    // Starting from BLEND_DEFAULT means that a word changes its own bit and the others keep their
    // default.
    return ParseFlags(v, BLEND_DEFAULT, kBlendTokens, out);
}

// forward|reverse|pingpong [+loop|+noloop], or a number.
const FlagToken kModeTokens[] = {
    {"forward", 0, HGEANIM_REV},
    {"reverse", HGEANIM_REV, 0},
    {"pingpong", HGEANIM_PINGPONG, 0},
    {"loop", HGEANIM_LOOP, 0},
    {"noloop", 0, HGEANIM_LOOP},
};

bool ParseMode(const std::string& v, int* out)
{
    // Starts from HGEANIM_FWD and not from the item's default, which includes HGEANIM_LOOP. An
    // animation whose mode line says just "reverse" therefore needs "+loop" to repeat.
    return ParseFlags(v, HGEANIM_FWD, kModeTokens, out);
}

} // namespace

// One resource of the script with its settings and, once loaded, its object.
struct hgeResourceItem : public hgeTextureSource {
    // The manager that holds this item in its list; Acquire loads through it. Not owned.
    hgeResourceManager* owner = nullptr;
    // A ResType value. It decides which keys ApplyKey takes and which of the objects below Load
    // fills.
    int type = RES_TEXTURE;
    std::string name;
    // Group 0 is where items without a group line stay, and Purge leaves that group alone.
    int group = 0;
    // Line of the section header, quoted in log messages.
    int line = 0;
    std::string file;
    bool failed = false; // the last load failed; not retried until purged
    // Set by LogOnce after its first message. Purge does not reset it, so a file that fails again
    // after a purge is not logged a second time.
    bool reported = false;

    // Texture
    HTEXTURE tex = 0;

    // Sprite and animation
    std::string texName;
    // While false, Load uses the whole texture as the rectangle.
    bool hasRect = false;
    float rect[4] = {0, 0, 0, 0};
    float hot[2] = {0, 0};
    int blend = BLEND_DEFAULT;
    DWORD color = 0xFFFFFFFF;
    bool flipX = false, flipY = false;
    float z = 0.5f;
    int frames = 1;
    float fps = 0;
    int mode = HGEANIM_FWD | HGEANIM_LOOP;

    // Font
    int size = 16;
    bool bold = false;
    float tracking = 0, spacing = 1;
    std::string fallback, markFile;
    unsigned mark = 0;

    // Particle preset
    std::string spriteName;
    // Settings as parsed. The sprite pointer in here stays null; Load fills it in on a copy.
    hgeParticleSystemInfo psi;

    // Loaded objects
    std::unique_ptr<hgeSprite> sprite; // a plain sprite, or the animation
    // Points at the same object that sprite owns, so it must not be deleted. Null for a plain
    // sprite.
    hgeAnimation* anim = nullptr;      // sprite, as an animation
    std::unique_ptr<hgeFont> font;
    std::unique_ptr<hgeStringTable> strings;
    std::unique_ptr<hgeParticleSystem> ps;
    HEFFECT eff = 0;
    HSTREAM stream = 0;

    // Gives the texture handle, loading it when there is none. Sprites get this item as their
    // texture source, which is how one made before a purge finds its texture again. Returns 0
    // after a failed load, without another try until Purge clears the flag.
    HTEXTURE Acquire() override
    {
        if (!tex && !failed) owner->Load(this);
        return tex;
    }

    // Frees the texture and sound data; the objects handed out stay, and
    // load their data again on the next use.
    void FreeHeavyData(HGE* hge)
    {
        if (hge) {
            if (tex) hge->Texture_Free(tex);
            if (eff) hge->Effect_Free(eff);
            if (stream) hge->Stream_Free(stream);
        }
        // Zero is what makes Load read the file again; it returns early for any handle that is not
        // 0.
        tex = 0;
        eff = 0;
        stream = 0;
    }

    bool ApplyKey(const std::string& key, const std::string& value, std::string* err);
};

// Applies one script line to the item. "group" is taken for every type, the other keys by type; a
// key that no case returns on falls through to the "unknown key" error at the end. On false, *err
// holds the text that ParseScript reports.
bool hgeResourceItem::ApplyKey(const std::string& key, const std::string& v, std::string* err)
{
    // Returns false so that a failed parse can fill the message and leave in a single expression.
    auto bad = [&](const char* what) {
        *err = std::string("bad ") + what + " '" + v + "'";
        return false;
    };
    if (key == "group") {
        // ParseInt may already have stored a negative number when the second test fails, so the
        // group is put back to 0.
        if (!ParseInt(v, &group) || group < 0) { group = 0; return bad("group"); }
        return true;
    }
    switch (type) {
    case RES_TEXTURE:
    case RES_STRINGTABLE:
    case RES_EFFECT:
    case RES_STREAM:
        if (key == "file") { if (v.empty()) return bad("file"); file = v; return true; }
        break;
    case RES_FONT:
        if (key == "file") { if (v.empty()) return bad("file"); file = v; return true; }
        if (key == "fallback") { fallback = v; return true; }
        if (key == "mark") return ParseCodePoint(v, &mark) ? true : bad("mark");
        if (key == "mark_file") { markFile = v; return true; }
        if (key == "size") return (ParseInt(v, &size) && size > 0 && size <= 256) ? true : bad("size");
        if (key == "bold") return ParseBool(v, &bold) ? true : bad("bold");
        if (key == "tracking") return ParseFloat(v, &tracking) ? true : bad("tracking");
        if (key == "spacing") return ParseFloat(v, &spacing) ? true : bad("spacing");
        break;
    case RES_SPRITE:
    case RES_ANIMATION:
        if (key == "texture") { texName = v; return true; }
        if (key == "rect") {
            float r[4];
            // Parsed into a local first, so a rejected line leaves an earlier rect untouched.
            // Width and height may not be negative, while x and y may.
            if (!ParseFloats(v, 4, r) || r[2] < 0 || r[3] < 0) return bad("rect");
            std::memcpy(rect, r, sizeof rect);
            hasRect = true;
            return true;
        }
        if (key == "hotspot") return ParseFloats(v, 2, hot) ? true : bad("hotspot");
        if (key == "blend") return ParseBlend(v, &blend) ? true : bad("blend");
        if (key == "color") return ParseHexColor(v, &color) ? true : bad("color");
        // Two numbers, for x and y; anything but 0 turns that flip on, so "1,0" flips in x alone.
        if (key == "flip") {
            float f[2];
            if (!ParseFloats(v, 2, f)) return bad("flip");
            flipX = f[0] != 0;
            flipY = f[1] != 0;
            return true;
        }
        if (key == "z") return ParseFloat(v, &z) ? true : bad("z");
        // On a plain sprite these three keys end up as unknown.
        if (type == RES_ANIMATION) {
            if (key == "frames") return (ParseInt(v, &frames) && frames > 0) ? true : bad("frames");
            if (key == "fps") return (ParseFloat(v, &fps) && fps >= 0) ? true : bad("fps");
            if (key == "mode") return ParseMode(v, &mode) ? true : bad("mode");
        }
        break;
    case RES_PARTICLE: {
        if (key == "sprite") { spriteName = v; return true; }
        if (key == "emission") return (ParseInt(v, &psi.nEmission) && psi.nEmission >= 0) ? true : bad("emission");
        if (key == "relative") return ParseBool(v, &psi.bRelative) ? true : bad("relative");
        if (key == "color_start") return ParseColorRGB(v, &psi.colColorStart) ? true : bad("colour");
        if (key == "color_end") return ParseColorRGB(v, &psi.colColorEnd) ? true : bad("colour");
        struct FloatKey { const char* key; float* field; float factor; };
        // Ties each key to a field of this item's psi, hence a table built anew for each call.
        // Angles are written in degrees and multiplied into radians, so direction = 90 is stored
        // as about 1.571; spin_var is a fraction and keeps factor 1.
        const FloatKey keys[] = {
            {"lifetime", &psi.fLifetime, 1},
            {"life_min", &psi.fParticleLifeMin, 1}, {"life_max", &psi.fParticleLifeMax, 1},
            {"direction", &psi.fDirection, kDegToRad}, {"spread", &psi.fSpread, kDegToRad},
            {"speed_min", &psi.fSpeedMin, 1}, {"speed_max", &psi.fSpeedMax, 1},
            {"gravity_min", &psi.fGravityMin, 1}, {"gravity_max", &psi.fGravityMax, 1},
            {"radial_min", &psi.fRadialAccelMin, 1}, {"radial_max", &psi.fRadialAccelMax, 1},
            {"tangential_min", &psi.fTangentialAccelMin, 1}, {"tangential_max", &psi.fTangentialAccelMax, 1},
            {"size_start", &psi.fSizeStart, 1}, {"size_end", &psi.fSizeEnd, 1}, {"size_var", &psi.fSizeVar, 1},
            {"spin_start", &psi.fSpinStart, kDegToRad}, {"spin_end", &psi.fSpinEnd, kDegToRad}, {"spin_var", &psi.fSpinVar, 1},
            {"color_var", &psi.fColorVar, 1}, {"alpha_var", &psi.fAlphaVar, 1},
        };
        for (const FloatKey& k : keys) {
            if (key != k.key) continue;
            float f;
            if (!ParseFloat(v, &f)) return bad(k.key);
            *k.field = f * k.factor;
            return true;
        }
        break;
    }
    default: break;
    }
    *err = "unknown key '" + key + "'";
    return false;
}

// Reads the script at once if the engine is already there. Otherwise the first lookup does it
// through EnsureScript.
hgeResourceManager::hgeResourceManager(const char* scriptname)
{
    if (scriptname) scriptName = scriptname;
    if (hgeGetInstance()) EnsureScript();
}

hgeResourceManager::~hgeResourceManager()
{
    Clear();
}

// Ends the life of every object the getters handed out, so their pointers and handles must not be
// used afterwards. The script name and scriptRead are left as they are; callers that want another
// script set them.
void hgeResourceManager::Clear()
{
    HGE* hge = hgeGetInstance();
    for (auto& it : items) it->FreeHeavyData(hge);
    // Particle presets point at sprites: let them go first.
    for (auto& it : items) it->ps.reset();
    items.clear();
    // byName and groups hold positions in items and mean nothing once that list is empty.
    byName.clear();
    groups.clear();
    messages.clear();
    missing.clear();
}

// A null name gives an empty one, which EnsureScript ignores, so the manager is simply left empty.
void hgeResourceManager::ChangeScript(const char* scriptname)
{
    Clear();
    scriptName = scriptname ? scriptname : "";
    // Must come before EnsureScript, which otherwise takes the old script for the new one and
    // returns.
    scriptRead = false;
    EnsureScript();
}

void hgeResourceManager::LoadScriptText(const char* text, size_t size, const char* name)
{
    Clear();
    scriptName = name ? name : "";
    // Marks the script as read, so that a later lookup does not go looking for a file called name
    // and parse it on top of this text.
    scriptRead = true;
    ParseScript(text, size, scriptName.c_str());
}

void hgeResourceManager::EnsureScript()
{
    if (scriptRead || scriptName.empty()) return;
    HGE* hge = hgeGetInstance();
    if (!hge) return;
    // Set before the load, so a missing script is tried and logged once and not at every lookup.
    // Without an engine the flag stays false, and a later call tries again.
    scriptRead = true;
    DWORD size = 0;
    void* data = hge->Resource_Load(scriptName.c_str(), &size);
    if (!data) {
        hge->System_Log("Resource script %s not found", scriptName.c_str());
        return;
    }
    ParseScript(static_cast<const char*>(data), size, scriptName.c_str());
    hge->Resource_Free(data);
}

// Keeps the message in messages even when there is no engine to log it.
void hgeResourceManager::Report(int line, const std::string& what)
{
    std::string msg = scriptName + ":" + std::to_string(line) + ": " + what;
    messages.push_back(msg);
    // The message quotes script text, so it goes in as an argument; a '%' in it would otherwise be
    // read as a format.
    if (HGE* hge = hgeGetInstance()) hge->System_Log("%s", msg.c_str());
}

// One message in an item's lifetime, as a sprite that cannot be loaded may be asked for again and
// again.
void hgeResourceManager::LogOnce(hgeResourceItem* item, const std::string& what)
{
    if (item->reported) return;
    item->reported = true;
    if (HGE* hge = hgeGetInstance()) hge->System_Log("Resource %s (%s:%d): %s", item->name.c_str(), scriptName.c_str(), item->line, what.c_str());
}

// Goes through the text line by line and carries on after an error: a bad key costs its line, a
// bad header its section. cur is the item being filled, or null when no accepted section is open.
// The text need not end in a zero, since size bounds it.
void hgeResourceManager::ParseScript(const char* text, size_t size, const char* /*name*/)
{
    hgeResourceItem* cur = nullptr;
    bool skipping = false; // inside a section that was rejected
    int lineNo = 0;
    size_t p = 0;
    while (p < size) {
        size_t e = p;
        while (e < size && text[e] != '\n') ++e;
        std::string line = Trim(std::string(text + p, e - p));
        // Steps over the newline; after a last line without one, p passes size and the loop ends.
        p = e + 1;
        ++lineNo;
        // Strips a UTF-8 byte order mark, which would otherwise hide the '[' or ';' that starts
        // the first line.
        if (lineNo == 1 && line.size() >= 3 && (unsigned char)line[0] == 0xEF && (unsigned char)line[1] == 0xBB &&
            (unsigned char)line[2] == 0xBF)
            line = Trim(line.substr(3));
        // Comments take whole lines: a ';' or '#' after a value is part of that value.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;

        if (line[0] == '[') {
            // The section counts as rejected until all checks are passed. Each continue below can
            // then leave at once, and the keys that follow are skipped without further reports.
            cur = nullptr;
            skipping = true;
            if (line.back() != ']') {
                Report(lineNo, "bad section header, section skipped");
                continue;
            }
            std::string inner = Trim(line.substr(1, line.size() - 2));
            // The type ends at the first blank: "[Texture  Hero]" gives "texture" and "Hero". With
            // no blank the name stays empty and is refused below.
            size_t sp = inner.find_first_of(" \t");
            std::string typeName = Lower(inner.substr(0, sp));
            std::string resName = sp == std::string::npos ? std::string() : Trim(inner.substr(sp));
            int type = -1;
            for (int t = 0; t < RES_COUNT; ++t)
                if (typeName == kTypeNames[t]) type = t;
            if (type < 0) {
                Report(lineNo, "unknown resource type '" + typeName + "', section skipped");
                continue;
            }
            if (resName.empty() || resName.find_first_of(" \t") != std::string::npos) {
                Report(lineNo, "bad resource name '" + resName + "', section skipped");
                continue;
            }
            // Names ignore case and are shared by all types, so a sprite "hero" clashes with a
            // texture "Hero". The first one stays.
            std::string key = Lower(resName);
            if (byName.count(key)) {
                Report(lineNo, "duplicate resource name '" + resName + "', section skipped");
                continue;
            }
            auto item = std::make_unique<hgeResourceItem>();
            item->owner = this;
            item->type = type;
            item->name = resName;
            item->line = lineNo;
            // Taken before push_back, so it is the index the item is about to get.
            byName[key] = items.size();
            // Points at the item on the heap, so it stays good when the vector grows and moves its
            // unique_ptrs.
            cur = item.get();
            items.push_back(std::move(item));
            skipping = false;
            continue;
        }

        // Splits at the first '='; further ones belong to the value.
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            if (!skipping) Report(lineNo, "expected 'key = value', line skipped");
            continue;
        }
        if (!cur) {
            // Reached before the first header; after a rejected one, skipping is true and keeps
            // this quiet.
            if (!skipping) Report(lineNo, "key outside a section, line skipped");
            continue;
        }
        std::string key = Lower(Trim(line.substr(0, eq)));
        std::string value = Trim(line.substr(eq + 1));
        std::string err;
        if (!cur->ApplyKey(key, value, &err)) Report(lineNo, err + ", line skipped");
    }

    // Groups are filled once all lines are read, because a group line may stand anywhere in its
    // section. Within a group the items keep the order of the script.
    for (size_t i = 0; i < items.size(); ++i) {
        hgeResourceItem* it = items[i].get();
        groups[it->group].push_back(i);
        bool needsFile = it->type == RES_TEXTURE || it->type == RES_FONT || it->type == RES_STRINGTABLE ||
                         it->type == RES_EFFECT || it->type == RES_STREAM;
        // The item stays in the list all the same; asking for it later fails in Load.
        if (needsFile && it->file.empty()) Report(it->line, "resource '" + it->name + "' has no file");
    }
}

// Finds an item by name, ignoring case, without loading or logging. A type of -1 accepts any; with
// another value, an item of a different type counts as not found.
hgeResourceItem* hgeResourceManager::Find(const char* name, int type)
{
    EnsureScript();
    if (!name) return nullptr;
    auto it = byName.find(Lower(name));
    if (it == byName.end()) return nullptr;
    hgeResourceItem* item = items[it->second].get();
    if (type >= 0 && item->type != type) return nullptr;
    return item;
}

hgeResourceItem* hgeResourceManager::Lookup(const char* name, int type, const char* kind)
{
    hgeResourceItem* item = Find(name, type);
    // The count per name starts at 0, so the first miss is logged and repeats are not, until Clear
    // empties the map.
    if (!item && name && missing[Lower(name)]++ == 0)
        if (HGE* hge = hgeGetInstance()) hge->System_Log("Missing %s: %s", kind, name);
    return item;
}

bool hgeResourceManager::Has(const char* name)
{
    return Find(name, -1) != nullptr;
}

const char* hgeResourceManager::KindOf(const char* name)
{
    const hgeResourceItem* item = Find(name, -1);
    return item ? kTypeNames[item->type] : nullptr;
}

std::string hgeResourceManager::GetFile(const char* name)
{
    hgeResourceItem* item = Find(name, -1);
    return item ? item->file : std::string();
}

// Brings one item to its loaded state and tells whether it is there; a loaded item returns true
// straight away. Sprites load their texture and presets their sprite on the way. Handles are read
// from files, and the other objects are built from the item's settings.
bool hgeResourceManager::Load(hgeResourceItem* item)
{
    HGE* hge = hgeGetInstance();
    if (!hge || !item) return false;
    if (item->failed) return false;

    // A texture, sound or music from the item's file: the block is read,
    // handed to make and freed; kind says what the file should have been.
    auto fromFile = [&](auto make, const char* kind) -> DWORD {
        DWORD size = 0;
        // An item without a file skips the read and is logged as not found, with an empty name.
        void* data = item->file.empty() ? nullptr : hge->Resource_Load(item->file.c_str(), &size);
        if (!data) {
            LogOnce(item, "file '" + item->file + "' not found");
            return 0;
        }
        // The block is freed right after this call, so make must not leave anything pointing into
        // it.
        DWORD handle = make(static_cast<const char*>(data), size);
        hge->Resource_Free(data);
        if (!handle) LogOnce(item, "file '" + item->file + "' is not " + kind);
        return handle;
    };

    switch (item->type) {
    case RES_TEXTURE: {
        if (item->tex) return true;
        item->tex = fromFile([&](const char* data, DWORD size) { return hge->Texture_Load(data, size); }, "a picture");
        break;
    }
    case RES_SPRITE:
    case RES_ANIMATION: {
        if (item->sprite) return true;
        hgeResourceItem* texItem = nullptr;
        HTEXTURE tex = 0;
        float texW = 0, texH = 0;
        if (!item->texName.empty()) {
            texItem = Lookup(item->texName.c_str(), RES_TEXTURE, "texture");
            if (!texItem) {
                LogOnce(item, "no texture resource '" + item->texName + "'");
                break;
            }
            // Loaded now and not at the first draw, because the default rectangle needs the
            // texture's size.
            tex = texItem->Acquire();
            // The texture item has logged its own failure. The sprite is not marked as failed, so
            // it works again once the texture does.
            if (!tex) break;
            texW = float(hge->Texture_GetWidth(tex));
            texH = float(hge->Texture_GetHeight(tex));
        }
        float r[4] = {0, 0, texW, texH};
        if (item->hasRect) std::memcpy(r, item->rect, sizeof r);
        if (item->type == RES_ANIMATION) {
            auto* anim = new hgeAnimation(tex, item->frames, item->fps, r[0], r[1], r[2], r[3]);
            item->anim = anim;
            // From here the unique_ptr owns the animation, and item->anim is a second way to reach
            // it.
            item->sprite.reset(anim);
        } else {
            item->sprite = std::make_unique<hgeSprite>(tex, r[0], r[1], r[2], r[3]);
        }
        hgeSprite* s = item->sprite.get();
        // The handle given to the constructor dies when the texture is purged; through the source
        // the sprite can fetch a new one.
        if (texItem) s->SetTextureSource(texItem);
        s->SetHotSpot(item->hot[0], item->hot[1]);
        s->SetBlendMode(item->blend);
        s->SetColor(item->color);
        s->SetZ(item->z);
        if (item->flipX || item->flipY) s->SetFlip(item->flipX, item->flipY);
        if (item->anim) item->anim->SetMode(item->mode);
        return true;
    }
    case RES_FONT: {
        if (item->font) return true;
        // ParseScript has already reported the empty file name.
        if (item->file.empty()) break;
        auto font = std::make_unique<hgeFont>(item->file.c_str(), item->size, item->bold,
                                              item->fallback.empty() ? nullptr : item->fallback.c_str(), item->mark,
                                              item->markFile.empty() ? nullptr : item->markFile.c_str());
        // Checked on a local object, so item->font holds either null or a font that loaded.
        if (!font->IsLoaded()) {
            LogOnce(item, "font '" + item->file + "' cannot be loaded");
            break;
        }
        font->SetTracking(item->tracking);
        font->SetSpacing(item->spacing);
        item->font = std::move(font);
        return true;
    }
    case RES_STRINGTABLE: {
        if (item->strings) return true;
        if (item->file.empty()) break;
        auto table = std::make_unique<hgeStringTable>(item->file.c_str());
        if (!table->IsLoaded()) {
            LogOnce(item, "string table '" + item->file + "' cannot be loaded");
            break;
        }
        item->strings = std::move(table);
        return true;
    }
    case RES_PARTICLE: {
        if (item->ps) return true;
        // Works on a copy, so psi stays as the script gave it.
        hgeParticleSystemInfo info = item->psi;
        info.sprite = nullptr;
        if (!item->spriteName.empty()) {
            // Takes the name of an animation too, as GetSprite does. The preset borrows the
            // pointer and does not own it.
            info.sprite = GetSprite(item->spriteName.c_str());
            if (!info.sprite) {
                LogOnce(item, "no sprite '" + item->spriteName + "'");
                break;
            }
        }
        item->ps = std::make_unique<hgeParticleSystem>(&info);
        return true;
    }
    case RES_EFFECT: {
        if (item->eff) return true;
        item->eff = fromFile([&](const char* data, DWORD size) { return hge->Effect_Load(data, size); }, "a sound");
        break;
    }
    case RES_STREAM: {
        if (item->stream) return true;
        // By the file's name: the engine reads OGG music again whenever it
        // starts, so only the piece that plays is held in memory.
        item->stream = fromFile([&](const char*, DWORD) { return hge->Stream_Load(item->file.c_str()); }, "music");
        break;
    }
    default: break;
    }
    // Only what failed on its own file waits for a purge before it is tried
    // again; sprites and presets follow their texture or sprite.
    bool ok = item->tex || item->eff || item->stream;
    // Sprites, fonts, tables and presets return true inside their case and get here after a
    // failure, with ok false. Thus a font that fails is marked and a sprite is not.
    if (!ok && item->type != RES_SPRITE && item->type != RES_ANIMATION && item->type != RES_PARTICLE) item->failed = true;
    return ok;
}

bool hgeResourceManager::Precache(int groupid)
{
    EnsureScript();
    // Load stands before "&& all" in the loop, so a failure does not stop the remaining items from
    // loading. Group 0 asks for every item here.
    bool all = true;
    for (auto& it : items)
        if (groupid == 0 || it->group == groupid) all = Load(it.get()) && all;
    return all;
}

void hgeResourceManager::Purge(int groupid)
{
    EnsureScript();
    // Items without a group are in 0 and are kept for good, until Clear.
    if (groupid == 0) return;
    HGE* hge = hgeGetInstance();
    for (auto& it : items) {
        if (it->group != groupid) continue;
        it->FreeHeavyData(hge);
        // Gives files that failed a new chance at the next request.
        it->failed = false;
    }
}

// The handle ends with a purge of its group, so ask again afterwards instead of keeping it.
HTEXTURE hgeResourceManager::GetTexture(const char* name)
{
    hgeResourceItem* it = Lookup(name, RES_TEXTURE, "texture");
    return it ? it->Acquire() : 0;
}

hgeSprite* hgeResourceManager::GetSprite(const char* name)
{
    // Find is silent, so an animation asked for as a sprite is not logged as missing. Any other
    // name goes on to Lookup, which does log.
    hgeResourceItem* it = Find(name, -1);
    if (it && it->type == RES_ANIMATION) return Load(it) ? it->sprite.get() : nullptr;
    it = Lookup(name, RES_SPRITE, "sprite");
    return (it && Load(it)) ? it->sprite.get() : nullptr;
}

// Returns the same object that GetSprite gives for this name, so changes made through one pointer
// show in the other.
hgeAnimation* hgeResourceManager::GetAnimation(const char* name)
{
    hgeResourceItem* it = Lookup(name, RES_ANIMATION, "animation");
    return (it && Load(it)) ? it->anim : nullptr;
}

hgeFont* hgeResourceManager::GetFont(const char* name)
{
    hgeResourceItem* it = Lookup(name, RES_FONT, "font");
    return (it && Load(it)) ? it->font.get() : nullptr;
}

hgeStringTable* hgeResourceManager::GetStringTable(const char* name)
{
    hgeResourceItem* it = Lookup(name, RES_STRINGTABLE, "string table");
    return (it && Load(it)) ? it->strings.get() : nullptr;
}

// Gives the preset itself, which all callers share; firing or moving it directly would alter what
// later copies start from.
hgeParticleSystem* hgeResourceManager::GetParticleSystem(const char* name)
{
    hgeResourceItem* it = Lookup(name, RES_PARTICLE, "particle system");
    return (it && Load(it)) ? it->ps.get() : nullptr;
}

// Loads the sound again if a purge has freed it, so the handle may differ from an earlier one.
HEFFECT hgeResourceManager::GetEffect(const char* name)
{
    hgeResourceItem* it = Lookup(name, RES_EFFECT, "sound");
    return (it && Load(it)) ? it->eff : 0;
}

HSTREAM hgeResourceManager::GetStream(const char* name)
{
    hgeResourceItem* it = Lookup(name, RES_STREAM, "music");
    return (it && Load(it)) ? it->stream : 0;
}

// Positions in items for one group, or null if no item has that number. The pointer lasts until
// Clear empties the map.
const std::vector<size_t>* hgeResourceManager::Group(int groupid)
{
    EnsureScript();
    auto it = groups.find(groupid);
    return it == groups.end() ? nullptr : &it->second;
}

int hgeResourceManager::GetResourceCount(int groupid)
{
    const std::vector<size_t>* g = Group(groupid);
    return g ? int(g->size()) : 0;
}

const char* hgeResourceManager::GetResourceName(int groupid, int i)
{
    const std::vector<size_t>* g = Group(groupid);
    if (!g || i < 0 || size_t(i) >= g->size()) return nullptr;
    // The text belongs to the item and goes with it at Clear.
    return items[(*g)[size_t(i)]]->name.c_str();
}

// With GetResourceCount this lets a caller load a group step by step, i running from 0 to count -
// 1. False means a bad index or a failed load.
bool hgeResourceManager::LoadResource(int groupid, int i)
{
    const std::vector<size_t>* g = Group(groupid);
    if (!g || i < 0 || size_t(i) >= g->size()) return false;
    return Load(items[(*g)[size_t(i)]].get());
}
