// Resource access of the engine: attached zip packs (read with libzip, no
// password), then the program's folder. Names are matched ignoring case, with
// "\" read as "/". Absolute paths are read from disk only.
#pragma once

#include <cstdint>
#include <string>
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

    // The program folder + name (absolute unchanged), "\" made "/".
    const char* MakePath(const char* filename);

    // Enumeration on disk, relative to the program folder unless absolute.
    // A listing is taken at the first call (with a pattern) and stepped through
    // by later calls with null; bare names; null at the end.
    const char* EnumFiles(const char* wildcard);
    const char* EnumFolders(const char* wildcard);

    void SetProgramFolder(const std::string& folder); // with trailing slash
    const std::string& ProgramFolder() const { return m_programFolder; }

private:
    // Load searches the packs from the last attached to the first, so a pack
    // attached later overrides the earlier ones, and then the program folder.
    struct Pack;
    std::vector<Pack*> m_packs;
    std::string m_programFolder;
    std::string m_madePath;
    std::vector<std::string> m_enumFiles, m_enumFolders;
    size_t m_enumFilePos = 0, m_enumFolderPos = 0;
};
