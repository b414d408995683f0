// vg_pack PACK STAGE: zips every file below STAGE into PACK (paths relative to
// STAGE, "/" separated, sorted so the pack is the same on every build).
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vg_pack PACK STAGE_FOLDER\n");
        return 2;
    }
    const std::string packPath = argv[1];
    const fs::path stage = argv[2];
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(stage))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), stage).generic_string());
    std::sort(files.begin(), files.end());

    constexpr time_t kPackDate = 1577836800; // 2020-01-01
    std::string tmp = packPath + ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    int err = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        std::fprintf(stderr, "vg_pack: cannot create %s\n", tmp.c_str());
        return 1;
    }
    for (auto& f : files) {
        std::string host = (stage / f).string();
        zip_source_t* src = zip_source_file(z, host.c_str(), 0, -1);
        const zip_int64_t index = src ? zip_file_add(z, f.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            std::fprintf(stderr, "vg_pack: cannot add %s: %s\n", f.c_str(), zip_strerror(z));
            if (src)
                zip_source_free(src);
            zip_discard(z);
            return 1;
        }
        // One date for every file, so the same data gives the same pack.
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), kPackDate, 0);
        // Music is compressed already: stored as it is, it reads faster.
        if (fs::path(f).extension() == ".ogg")
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) < 0) {
        std::fprintf(stderr, "vg_pack: cannot write %s\n", tmp.c_str());
        zip_discard(z);
        return 1;
    }
    fs::rename(tmp, packPath, ec);
    if (ec) {
        std::fprintf(stderr, "vg_pack: cannot rename to %s\n", packPath.c_str());
        return 1;
    }
    std::printf("vg_pack: %zu files into %s\n", files.size(), packPath.c_str());
    return 0;
}
