// dnatool: lists and crosses plant files with the game's own classes, for
// people who author or inspect "data/dna.dat" or a player's "dna.dat".
//
//   dnatool list FILE        one line per record
//   dnatool cross FILE A B   the child of records A and B, crossed as the field
//                            crosses them in a level of record A's zone
//
// A line: index, gene hash (8 hexadecimal digits), name, zone, parents, value
// and discovery time. Names come from "data/strings/names.txt", read from the
// game.paq next to the program or from the program's folder, and so is the
// crossing tuning, "Gameplay.DNAProcessor" of "data/dna.ini" (the game's
// defaults when it is missing).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/Globals.h"
#include "app/Settings.h"
#include "hge.h"
#include "hgestrings.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "plants/DNAValueProcessor.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: dnatool list FILE\n"
                 "       dnatool cross FILE A B\n");
    return 2;
}

bool ParseIndex(const char* text, int& out)
{
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && *text;
}

void PrintRecord(int index, const CDNARecord& r, const char* name)
{
    std::printf("%d %08X \"%s\" zone=%d parents=%d,%d value=%d discovered=%lld", index, r.hash, name, r.zone,
                r.parentA, r.parentB, r.value, static_cast<long long>(r.discoveryTime));
    if (r.discoveryTime > 0) {
        const std::time_t t = static_cast<std::time_t>(r.discoveryTime);
        std::tm utc{};
        char text[64];
        if (gmtime_r(&t, &utc) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc))
            std::printf(" (%s)", text);
    }
    std::printf("\n");
}

// A file the user names on disk is read from there; any other name goes to the
// engine's resources (the pack, then the program's folder).
std::string ResolvePlantFile(const char* arg)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(arg, ec))
        return std::filesystem::absolute(arg, ec).string();
    return arg;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    if (!((command == "list" && argc == 3) || (command == "cross" && argc == 5)))
        return Usage();

    hge = hgeCreate(HGE_VERSION);
    if (!hge) {
        std::fprintf(stderr, "dnatool: no engine\n");
        return 1;
    }
    const std::string pack = hge->Resource_MakePath("game.paq");
    std::error_code ec;
    if (std::filesystem::exists(pack, ec))
        hge->Resource_AttachPack(pack.c_str());

    g_Settings.Registry().Load("dna");
    LoadDNAProcessorSettings();

    int status = 0;
    {
        hgeStringTable names("data/strings/names.txt");
        CDNATable lib(CPlantNameGenerator::FromStringTable(&names));
        const std::string file = ResolvePlantFile(argv[2]);
        if (!lib.Load(file.c_str())) {
            std::fprintf(stderr, "dnatool: cannot read plant records from %s\n", argv[2]);
            status = 1;
        } else if (command == "list") {
            for (int i = 0; i <= lib.GetMaxIndex(); ++i)
                PrintRecord(i, *lib.Get(i), lib.Get(i)->name);
        } else {
            int a = -1, b = -1;
            if (!ParseIndex(argv[3], a) || !ParseIndex(argv[4], b) || !lib.Get(a) || !lib.Get(b)) {
                std::fprintf(stderr, "dnatool: records are numbered 0 to %d\n", lib.GetMaxIndex());
                status = 1;
            } else {
                CBaseSet baseSet{};
                for (auto& e : baseSet.entries)
                    e.plantIndex = -1;
                CDNAValueProcessor proc(&lib);
                proc.SetBaseSet(&baseSet);
                proc.SetZone(lib.Get(a)->zone);
                proc.Init(false);
                CDNARecord child;
                proc.CrossByIndex(a, b, &child, false);
                child.hash = lib.Hash(child);
                int index = lib.FindByHash(child.hash);
                if (index < 0)
                    index = lib.IsFull() ? -1 : lib.GetMaxIndex() + 1;
                const std::string name = lib.GetNameGenerator().GetName(child.hash);
                PrintRecord(index, child, name.c_str());
            }
        }
    }
    hge->Release();
    hge = nullptr;
    return status;
}
