#include "app/DataCheck.h"

#include <sys/stat.h>

#include "app/Globals.h"
#include "app/Utils.h"

const char* const kRequiredDataFiles[] = {
    "data/verdigrove.res", "data/common.ini", "data/window.ini", "data/gamedata.dat", "data/dna.dat",
};
const int kRequiredDataFileCount = int(sizeof kRequiredDataFiles / sizeof kRequiredDataFiles[0]);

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
        bool ok = block != nullptr;
        if (ok && i == 0) ok = DefinesAResource(static_cast<const char*>(block), size);
        // Kept for the game, which reads each of these files next.
        if (block) hge->Resource_Keep(block);
        if (ok) continue;
        problem = std::string("cannot start: ") + name +
                  (block ? " defines no resources" : " cannot be found or read");
        if (!packState.empty()) problem += " (" + packState + ")";
        return false;
    }
    if (!packState.empty()) Log(2, "Data -- %s; the data is read from the program's folder", packState.c_str());
    return true;
}
