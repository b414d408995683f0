#include "app/DataCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/IniRegistry.h"
#include "app/Utils.h"
#include "hgeresource.h"
#include "hgestrings.h"

const char* const kRequiredDataFiles[] = {
    "data/verdigrove.res",
    "data/gamedata.dat",
    "data/dna.dat",
};
const int kRequiredDataFileCount = int(sizeof kRequiredDataFiles / sizeof kRequiredDataFiles[0]);

// Listed from the shipped script by the build (tools/ShippedResources.cmake).
const CShippedResource kShippedResources[] = {
#include "ShippedResources.inc"
};
const int kShippedResourceCount = int(sizeof kShippedResources / sizeof kShippedResources[0]);

namespace {

const char* const kPack = "game.paq";

// A resource script with no "[Type name]" header defines nothing: the game
// would run without a single picture.
bool DefinesAResource(const char* text, size_t size) {
    bool lineStart = true;
    for (size_t i = 0; i < size; i++) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
        } else if (lineStart && (c == ' ' || c == '\t' || c == '\r')) {
            continue;
        } else {
            if (lineStart && c == '[') return true;
            lineStart = false;
        }
    }
    return false;
}

// What the game's own resource script names and the game cannot start
// without: the cursor, the loading screen's bar and the string tables. A
// script that lacks one of them is not the game's (another file of the pack
// in its place).
const char* const kScriptResources[] = {"cursor",        "sprLoaderLoading", "sprLoaderEmpty",
                                        "sprLoaderFull", "strCommon",        "strNames"};

// The string tables the game needs whole, with the keys it cannot do
// without: the plant names are made of "strNames" (its syllable lists and
// the first pattern of each word), and a save writes them into every plant.
struct CNeededTable {
    const char* name;
    std::vector<const char*> keys;
};
const CNeededTable kNeededTables[] = {
    {"strNames", {"C", "DC", "V", "DV", "T", "FE", "SE", "SM", "SF", "F0", "S0"}},
};

// What is wrong with the script's resources and tables, with the file it
// concerns in *file; "" when nothing is.
std::string ScriptFault(const char* text, size_t size, std::string* file) {
    hgeResourceManager script;
    script.LoadScriptText(text, size, *file->c_str() ? file->c_str() : "resource script");
    for (const char* name : kScriptResources)
        if (!script.Has(name)) return std::string(" is not the game's resource script: it names no \"") + name + "\"";
    // Every resource the shipped script defines, each of its own type: the
    // screens, their controls and the level's tools name them (in the code
    // and in the ini files), and a script cut short would leave a screen
    // without its buttons.
    int missing = 0;
    std::string first;
    for (const CShippedResource& r : kShippedResources) {
        const char* kind = script.KindOf(r.name);
        if (kind && strcmp(kind, r.type) == 0) continue;
        if (missing++ == 0) first = std::string(r.type) + " \"" + r.name + "\"";
    }
    if (missing > 0)
        return " is cut or is not the game's resource script: it has no " + first +
               (missing > 1 ? " (nor " + std::to_string(missing - 1) + " more of the game's resources)" : "");
    if (!script.GetScriptMessages().empty()) return " is cut or broken: " + script.GetScriptMessages().front();
    for (const CNeededTable& t : kNeededTables) {
        if (!script.GetFile(t.name).empty()) *file = script.GetFile(t.name);
        const hgeStringTable* table = script.GetStringTable(t.name);
        const std::string of = std::string(" (the string table ") + t.name + ")";
        if (!table) return of + " cannot be found or read";
        if (!table->IsWhole()) return of + " is cut or broken: a line of it cannot be read";
        for (const char* key : t.keys) {
            const char* value = table->FindString(key);
            if (!value || !*value) return of + " is cut or broken: it has no \"" + key + "\"";
        }
    }
    return "";
}

// The story lives in the level image: one of another size, or whose map
// names no level or more levels or zones than it holds, cannot be played,
// and would have the players' progress rewritten. What is wrong; "" when
// nothing is.
std::string GameDataFault(const void* block, size_t size) {
    if (size != kGameDataFileSize)
        return " is " + std::to_string(size) + " bytes long, not " + std::to_string(kGameDataFileSize);
    int32_t counts[2];
    memcpy(counts, static_cast<const char*>(block) + kGameDataMapOffset, sizeof counts);
    if (counts[0] < 1 || counts[0] > kZoneCount || counts[1] < 1 || counts[1] > kLevelCount)
        return " names " + std::to_string(counts[1]) + " levels in " + std::to_string(counts[0]) + " zones (1 to " +
               std::to_string(kLevelCount) + " levels in 1 to " + std::to_string(kZoneCount) + " zones)";
    return "";
}

// The plants every zone starts from: the shipped plant file holds whole
// records, at least those of the zones' base plants.
std::string PlantsFault(size_t size) {
    if (size % kPlantRecordSize != 0)
        return " is cut: " + std::to_string(size) + " bytes are not whole plant records of " +
               std::to_string(kPlantRecordSize) + " bytes";
    if (size / kPlantRecordSize < size_t(kShippedPlantsAtLeast))
        return " is cut: it holds " + std::to_string(size / kPlantRecordSize) + " plants, not the " +
               std::to_string(kShippedPlantsAtLeast) + " the zones start from";
    return "";
}

// Every data ini file the game reads, each read whole: a line the syntax
// does not allow ends a file's reading (the rest of it would silently take
// its defaults). The failing file in *file; "" when all are whole.
std::string IniFault(std::string* file) {
    CIniRegistry check;
    check.Load("");
    for (const CIniFile* f : check.Files()) {
        *file = f->path;
        if (!f->loaded) return " cannot be found or read";
        if (f->formatErrorLine > 0)
            return " has incorrect format at line " + std::to_string(f->formatErrorLine) +
                   ": a line that is not \"key = value\", a [section] or a ; comment";
    }
    return "";
}

} // namespace

bool CheckGameData(bool packAttached, std::string& problem) {
    problem.clear();
    if (!hge) return false;
    const std::string packPath = hge->Resource_MakePath(kPack);
    std::string packState;
    if (!packAttached) {
        struct stat st;
        packState = stat(packPath.c_str(), &st) == 0 ? packPath + " is damaged and cannot be read"
                                                     : packPath + " is missing";
    }
    for (int i = 0; i < kRequiredDataFileCount; i++) {
        const char* name = kRequiredDataFiles[i];
        DWORD size = 0;
        void* block = hge->Resource_Load(name, &size);
        std::string fault = block ? "" : " cannot be found or read";
        std::string file = name;
        if (block && i == 0 && !DefinesAResource(static_cast<const char*>(block), size))
            fault = " defines no resources";
        else if (block && i == 0)
            fault = ScriptFault(static_cast<const char*>(block), size, &file);
        if (block && strcmp(name, "data/gamedata.dat") == 0) fault = GameDataFault(block, size);
        if (block && strcmp(name, "data/dna.dat") == 0) fault = PlantsFault(size);
        // Kept for the game, which reads each of these files next.
        if (block) hge->Resource_Keep(block);
        if (fault.empty()) continue;
        problem = "cannot start: " + file + fault;
        if (!packState.empty()) problem += " (" + packState + ")";
        return false;
    }
    std::string file;
    const std::string fault = IniFault(&file);
    if (!fault.empty()) {
        problem = "cannot start: " + file + fault;
        if (!packState.empty()) problem += " (" + packState + ")";
        return false;
    }
    if (!packState.empty()) Log(2, "Data -- %s; the data is read from the program's folder", packState.c_str());
    return true;
}
