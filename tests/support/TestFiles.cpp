/*
 * Gives tests temporary folders, whole-file reads and writes, and the list of lookups that failed
 * in a run. Those "Missing " lines come from two places, the log in the user folder and the trace
 * lines kept in memory under that folder's name, and both MissingLookups and TraceCapture rely on
 * the same line prefix.
 */
#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "Platform.h"

namespace {

// The lines of text that begin with "Missing ".
std::string MissingLines(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // The last line counts even without a newline and gets one: "Missing a\nok\nMissing b"
        // gives "Missing a\nMissing b\n".
        if (text.compare(at, 8, "Missing ") == 0) out += text.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return out;
}

std::map<std::string, std::string>& TracedLookups() {
    static std::map<std::string, std::string> lines;
    return lines;
}

} // namespace

TempFolder::TempFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "verdigrove-test-XXXXXX").string();
    // If this fails m_path stays empty, and the destructor then removes nothing.
    if (char* p = mkdtemp(pattern.data())) m_path = p;
}

TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream(path, std::ios::binary) << text;
}

std::string MissingLookups(const std::string& userDir) {
    // The key is compared as text, so the folder must be spelled as it was in KeepTracedLookups.
    const auto traced = TracedLookups().find(userDir);
    return MissingLines(ReadFileText(userDir + "/verdigrove.log")) +
           (traced == TracedLookups().end() ? std::string() : traced->second);
}

void KeepTracedLookups(const std::string& userDir, const std::string& lines) { TracedLookups()[userDir] = lines; }

TraceCapture::TraceCapture() : m_saved(Platform_Options().onTrace) {
    // The lambda holds `this`, so the object must not move. The former hook is not called
    // meanwhile; nested captures must end in reverse order.
    Platform_Options().onTrace = [this](const char* line) {
        m_text += line;
        m_text += '\n';
    };
}

TraceCapture::~TraceCapture() { Platform_Options().onTrace = m_saved; }

std::string TraceCapture::Missing() const { return MissingLines(m_text); }
