/*
 * Backs the fake engine's few working calls with a counted random generator and plain disk reads
 * into malloc blocks, while the scope swaps the global engine pointer and later restores it.
 */
#include "FakeEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Globals.h"

void CFakeEngine::Random_Seed(int seed)
{
    ++seeds;
    lastSeed = seed;
    random.Seed(seed);
}

int CFakeEngine::Random_Int(int min, int max)
{
    ++draws;
    return random.Int(min, max);
}

float CFakeEngine::Random_Float(float min, float max)
{
    ++draws;
    return random.Float(min, max);
}

void* CFakeEngine::Resource_Load(const char* filename, DWORD* size)
{
    if (size)
        *size = 0;
    if (!filename)
        return nullptr;
    FILE* f = std::fopen(filename, "rb");
    if (!f)
        return nullptr;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // ftell reports failure as -1, which would turn into a huge size in the casts below.
    if (n < 0) {
        std::fclose(f);
        return nullptr;
    }
    // The extra byte, left unset, gives even an empty file a real block, so null means only
    // failure.
    void* data = std::malloc(static_cast<size_t>(n) + 1);
    const size_t got = data ? std::fread(data, 1, static_cast<size_t>(n), f) : 0;
    std::fclose(f);
    if (!data || got != static_cast<size_t>(n)) {
        std::free(data);
        return nullptr;
    }
    // Set only after a complete read; on failure it stays 0.
    if (size)
        *size = static_cast<DWORD>(n);
    return data;
}

void CFakeEngine::Resource_Free(void* res)
{
    std::free(res);
}

const char* CFakeEngine::Resource_MakePath(const char* filename)
{
    m_path = filename ? filename : "";
    return m_path.c_str();
}

CFakeEngineScope::CFakeEngineScope()
    : m_previous(hge)
{
    hge = &engine;
}

CFakeEngineScope::~CFakeEngineScope()
{
    hge = m_previous;
}
