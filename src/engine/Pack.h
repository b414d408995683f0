// Resource access of the engine: attached zip packs (read with libzip, no
// password), then the program's folder. Names are matched ignoring case, with
// "\" read as "/". Absolute paths are read from disk only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CResourcePacks {
public:
    CResourcePacks();
    ~CResourcePacks();

    bool AttachPack(const char* filename, const char* password);
    void RemovePack(const char* filename);
    void RemoveAllPacks();

    // A malloc'ed block (one spare zero byte after the end), null when absent.
    void* Load(const char* filename, uint32_t* size);
    void Free(void* block);
    // Free, but a block read from a pack is kept for the next Load of its
    // name from that pack, which takes it as it is instead of reading it.
    void Keep(void* block);
    // Entries read out of the packs so far (a kept block taken is not read).
    size_t EntriesRead() const { return m_nEntriesRead; }

    // The program folder + name (absolute unchanged), "\" made "/".
    const char* MakePath(const char* filename);

    // Enumeration on disk, relative to the program folder unless absolute.
    // A listing is taken at the first call (with a pattern) and stepped through
    // by later calls with null; bare names; null at the end.
    const char* EnumFiles(const char* wildcard);
    const char* EnumFolders(const char* wildcard);

    void SetProgramFolder(const std::string& folder); // with trailing slash
    const std::string& ProgramFolder() const { return m_szProgramFolder; }

private:
    // Load searches the packs from the last attached to the first, so a pack
    // attached later overrides the earlier ones, and then the program folder.
    struct Pack;
    struct PackBlock {
        const Pack* pack = nullptr; // null once the pack is gone
        std::string key;
        uint32_t size = 0;
    };
    // Drops what is kept of a pack about to go.
    void Forget(const Pack* pack);
    std::vector<Pack*> m_Packs;
    std::unordered_map<void*, PackBlock> m_Lent;                         // blocks from packs a caller holds
    std::unordered_map<std::string, std::pair<void*, PackBlock>> m_Kept; // by key
    size_t m_nEntriesRead = 0;
    std::string m_szProgramFolder;
    std::string m_szMadePath;
    std::vector<std::string> m_EnumFiles, m_EnumFolders;
    size_t m_nEnumFilePos = 0, m_nEnumFolderPos = 0;
};
