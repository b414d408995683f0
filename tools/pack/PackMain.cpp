// vg_pack PACK STAGE: zips every file below STAGE into PACK (paths relative to
// STAGE, "/" separated). The pack is the same bytes on every build of the
// same files: the entries are sorted, and each gets one fixed time and one
// fixed mode in place of the staged file's, which differ from build to build.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 2000-01-01 00:00:00 as a zip entry's DOS date and time (no time zone).
const zip_uint16_t kEntryDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
const zip_uint16_t kEntryDosTime = 0;
// A plain file readable by everyone, as the mode of a Unix zip entry.
const zip_uint32_t kEntryAttributes = 0100644u << 16;

} // namespace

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
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_file_set_dostime(z, entry, kEntryDosTime, kEntryDosDate, 0) < 0 ||
            zip_file_set_external_attributes(z, entry, 0, ZIP_OPSYS_UNIX, kEntryAttributes) < 0) {
            std::fprintf(stderr, "vg_pack: cannot set the time of %s: %s\n", f.c_str(), zip_strerror(z));
            zip_discard(z);
            return 1;
        }
        // Music is compressed already: stored as it is, it reads faster.
        if (fs::path(f).extension() == ".ogg")
            zip_set_file_compression(z, entry, ZIP_CM_STORE, 0);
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
