// Zip packs and the program folder behind Resource_*; see Pack.h.
//
// Lookup order: the packs from the last attached to the first (a pack
// attached later overrides the ones before it), then the program folder.
#include "Pack.h"

#include <SDL.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

// Owned by m_Packs through a raw pointer. Its address also tells lent and kept blocks which pack
// they came from, so Forget must run before it is deleted.
struct CResourcePacks::Pack {
    std::string filename;
    zip_t* archive = nullptr;
    std::unordered_map<std::string, zip_uint64_t> index; // normalised name -> entry
};

namespace {

// "\" made "/", and leading "./" dropped.
std::string Slashes(const char* name)
{
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '\\', '/');
    // Repeated, so that "././a" becomes "a".
    while (s.size() >= 2 && s[0] == '.' && s[1] == '/')
        s.erase(0, 2);
    return s;
}

// The key a name is matched by inside a pack: slashes, no leading "/", lower case.
std::string PackKey(const char* name)
{
    // Both the index and the lookups use this key, so they must keep sharing it. "\Data\Foo.PNG"
    // becomes "data/foo.png".
    std::string s = Slashes(name);
    while (!s.empty() && s[0] == '/')
        s.erase(0, 1);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// The slashes are turned first, so a name beginning with "\" counts as absolute too.
std::string FullPath(const std::string& programFolder, const char* filename)
{
    const std::string name = Slashes(filename);
    return IsAbsolute(name) ? name : programFolder + name;
}

// Answers a malloc'ed block with a zero byte after the end, or null. The size is written only on
// success.
void* ReadDiskFile(const std::string& path, uint32_t* size)
{
    // Opened without waiting, so that a pipe in a file's place cannot hold
    // the game before the check turns it away.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // Only regular files pass. The size limit keeps the length within the 32-bit size handed back,
    // with room for the extra byte.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 0xFFFFFFF0LL) {
        close(fd);
        return nullptr;
    }
    const size_t len = static_cast<size_t>(st.st_size);
    char* block = static_cast<char*>(std::malloc(len + 1));
    if (!block) {
        close(fd);
        return nullptr;
    }
    size_t got = 0;
    while (got < len) {
        const ssize_t n = read(fd, block + got, len - got);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    close(fd);
    // The file ended early or a read failed; part of a file is never handed out.
    if (got != len) {
        std::free(block);
        return nullptr;
    }
    block[len] = 0;
    if (size)
        *size = static_cast<uint32_t>(len);
    return block;
}

} // namespace

CResourcePacks::CResourcePacks()
{
    if (char* base = SDL_GetBasePath()) {
        SetProgramFolder(base);
        SDL_free(base);
    } else {
        SetProgramFolder("./");
    }
}

CResourcePacks::~CResourcePacks()
{
    RemoveAllPacks();
}

// Kept blocks of the pack are freed. Lent ones belong to their callers and stay valid, but lose
// their pack pointer, so that a later Keep frees them instead of storing them under a deleted
// pack.
void CResourcePacks::Forget(const Pack* pack)
{
    for (auto it = m_Kept.begin(); it != m_Kept.end();) {
        if (it->second.second.pack == pack) {
            std::free(it->second.first);
            it = m_Kept.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& lent : m_Lent)
        if (lent.second.pack == pack)
            lent.second.pack = nullptr;
}

void CResourcePacks::SetProgramFolder(const std::string& folder)
{
    m_szProgramFolder = Slashes(folder.c_str());
    if (m_szProgramFolder.empty())
        m_szProgramFolder = "./";
    // FullPath simply joins folder and name, so the slash has to be there: "data" becomes "data/".
    if (m_szProgramFolder.back() != '/')
        m_szProgramFolder += '/';
}

bool CResourcePacks::AttachPack(const char* filename, const char* password)
{
    if (!filename || !*filename)
        return false;
    const std::string path = FullPath(m_szProgramFolder, filename);
    // Attaching a pack again succeeds but leaves its place in the lookup order as it was.
    for (Pack* p : m_Packs)
        if (p->filename == path)
            return true;

    int err = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!archive)
        return false;
    if (password && *password)
        zip_set_default_password(archive, password);

    Pack* pack = new Pack;
    pack->filename = path;
    pack->archive = archive;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Raw names skip libzip's character set conversion, so the bytes are matched as the
        // archive stores them.
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name || !*name || name[std::strlen(name) - 1] == '/')
            continue; // folder entries
        pack->index.emplace(PackKey(name), static_cast<zip_uint64_t>(i)); // first of duplicates wins
    }
    m_Packs.push_back(pack);
    return true;
}

void CResourcePacks::RemovePack(const char* filename)
{
    if (!filename)
        return;
    // Resolved as in AttachPack, so a relative name finds its pack only while the program folder
    // is the same as when it was attached.
    const std::string path = FullPath(m_szProgramFolder, filename);
    for (auto it = m_Packs.begin(); it != m_Packs.end(); ++it) {
        if ((*it)->filename == path) {
            Forget(*it);
            // Closes the archive without writing anything back.
            zip_discard((*it)->archive);
            delete *it;
            m_Packs.erase(it);
            return;
        }
    }
}

void CResourcePacks::RemoveAllPacks()
{
    for (Pack* p : m_Packs) {
        Forget(p);
        zip_discard(p->archive);
        delete p;
    }
    m_Packs.clear();
}

// The first pack in lookup order that gives the whole entry wins. An entry that cannot be read is
// passed over for the next pack, and finally for the disk. The caller returns the block through
// Free or Keep.
void* CResourcePacks::Load(const char* filename, uint32_t* size)
{
    // Set first, so that every failure leaves a size of 0.
    if (size)
        *size = 0;
    if (!filename || !*filename)
        return nullptr;

    const std::string name = Slashes(filename);
    if (IsAbsolute(name))
        return ReadDiskFile(name, size);

    const std::string key = PackKey(filename);
    for (auto it = m_Packs.rbegin(); it != m_Packs.rend(); ++it) {
        Pack* pack = *it;
        auto found = pack->index.find(key);
        if (found == pack->index.end())
            continue;
        // A kept block serves only if it came from the pack being searched. If a pack attached
        // since then holds the same name, that one is reached first and its own entry is read.
        if (auto kept = m_Kept.find(key); kept != m_Kept.end() && kept->second.second.pack == pack) {
            void* block = kept->second.first;
            if (size)
                *size = kept->second.second.size;
            // Ownership moves back to the caller. The record is copied before the erase, which
            // destroys it.
            m_Lent[block] = kept->second.second;
            m_Kept.erase(kept);
            return block;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(pack->archive, found->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > 0xFFFFFFF0ULL)
            continue;
        zip_file_t* zf = zip_fopen_index(pack->archive, found->second, 0);
        if (!zf)
            continue;
        ++m_nEntriesRead;
        const size_t len = static_cast<size_t>(st.size);
        char* block = static_cast<char*>(std::malloc(len + 1));
        zip_int64_t got = block ? zip_fread(zf, block, len) : -1;
        zip_fclose(zf);
        // A failed allocation counts as a failed read; free accepts the null block.
        if (!block || got < 0 || static_cast<size_t>(got) != len) {
            std::free(block);
            continue;
        }
        block[len] = 0;
        if (size)
            *size = static_cast<uint32_t>(len);
        // Recorded so that Keep can tell a block from a pack and knows its key and size. Disk
        // blocks get no record.
        m_Lent[block] = PackBlock{pack, key, static_cast<uint32_t>(len)};
        return block;
    }
    // The disk gets the name in the case given, not the lower-case key, so a case-sensitive file
    // system needs the exact spelling.
    return ReadDiskFile(m_szProgramFolder + name, size);
}

void CResourcePacks::Free(void* block)
{
    // Does nothing for disk blocks and null, which have no record. The record must go, since
    // malloc may give the same address to another block later.
    m_Lent.erase(block);
    std::free(block);
}

void CResourcePacks::Keep(void* block)
{
    auto lent = m_Lent.find(block);
    // Disk blocks, and blocks whose pack has been removed, are simply freed, so a disk file is
    // read anew at each Load.
    if (lent == m_Lent.end() || !lent->second.pack) {
        Free(block);
        return;
    }
    // Copied, because erasing the entry destroys the original.
    const PackBlock b = lent->second;
    m_Lent.erase(lent);
    // One block is kept for each key. If a name was loaded twice and both blocks are given back,
    // the second replaces the first.
    auto old = m_Kept.find(b.key);
    if (old != m_Kept.end()) {
        std::free(old->second.first);
        m_Kept.erase(old);
    }
    m_Kept.emplace(b.key, std::make_pair(block, b));
}

// The answer points into a member and lasts only until the next MakePath.
const char* CResourcePacks::MakePath(const char* filename)
{
    m_szMadePath = FullPath(m_szProgramFolder, filename);
    return m_szMadePath.c_str();
}

namespace {

// The sorted bare names in the pattern's folder that match it, folders or files.
std::vector<std::string> ListFolder(const std::string& programFolder, const char* wildcard, bool folders)
{
    std::vector<std::string> names;
    std::string pattern = Slashes(wildcard);
    std::string dir;
    const size_t slash = pattern.rfind('/');
    if (slash != std::string::npos) {
        dir = pattern.substr(0, slash + 1);
        pattern.erase(0, slash + 1);
    }
    if (!IsAbsolute(dir))
        dir = programFolder + dir;
    if (pattern.empty())
        return names;

    DIR* d = opendir(dir.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d)) {
        const char* n = e->d_name;
        if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0)
            continue;
        // Case is ignored for the names matched, but not for the folder, which is opened as
        // written.
        if (fnmatch(pattern.c_str(), n, FNM_CASEFOLD) != 0)
            continue;
        struct stat st;
        // stat needs the folder in front of the bare name. It follows symbolic links, so a link to
        // a file is listed as a file; a broken link is left out.
        if (stat((dir + n).c_str(), &st) != 0)
            continue;
        if (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            names.emplace_back(n);
    }
    closedir(d);
    // readdir gives no fixed order; sorting makes the listing repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The names point into the stored listing and last until the next call with a pattern. Files and
// folders have separate listings, so the two enumerations can be interleaved, but two file
// enumerations cannot.
const char* CResourcePacks::EnumFiles(const char* wildcard)
{
    if (wildcard) {
        m_EnumFiles = ListFolder(m_szProgramFolder, wildcard, false);
        m_nEnumFilePos = 0;
    }
    if (m_nEnumFilePos >= m_EnumFiles.size())
        return nullptr;
    return m_EnumFiles[m_nEnumFilePos++].c_str();
}

const char* CResourcePacks::EnumFolders(const char* wildcard)
{
    // A new pattern replaces the listing and starts over, even if the last one was not finished.
    if (wildcard) {
        m_EnumFolders = ListFolder(m_szProgramFolder, wildcard, true);
        m_nEnumFolderPos = 0;
    }
    if (m_nEnumFolderPos >= m_EnumFolders.size())
        return nullptr;
    return m_EnumFolders[m_nEnumFolderPos++].c_str();
}
