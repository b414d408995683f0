// An X server of the test's own (Xvfb) for the tests of the real window: a
// free display number, the screen kept in a file (Xvfb's -fbdir) so a test
// sees what a player would, optionally a window manager (openbox). Also the
// child processes such a test starts: quiet, in their own process group.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "TestFiles.h"

// Starts argv[0] (looked up in PATH) with the rest as its arguments; its
// standard input and output go to /dev/null, its standard error too or to
// the file errorsTo when given; of the other descriptors only keepFd stays
// open. The child's pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, int keepFd = -1, const std::string& errorsTo = "");
// Ends the child: SIGTERM, then SIGKILL when it is still there after 2 s.
void Stop(pid_t pid);
// Runs a shell command; its standard output and error as text.
std::string Shell(const std::string& command);

class XServer {
public:
    // A screen of width x height at 24 bits; with a window manager that is
    // up before the constructor returns.
    explicit XServer(bool windowManager, int width = 1920, int height = 1080);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Ok() const { return m_ok; }
    // Xvfb itself is missing or did not start: no X server can run here.
    bool ServerMissing() const { return m_server < 0; }
    const std::string& Why() const { return m_why; }
    const std::string& Display() const { return m_display; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Ends the window manager, as when it quits or crashes under the windows.
    void StopWindowManager();

    // The screen now as 0xRRGGBB pixels, row by row; false when unreadable.
    bool Grab(std::vector<uint32_t>* out) const;

private:
    TempFolder m_fb;
    pid_t m_server = -1, m_wm = -1;
    int m_width, m_height;
    std::string m_display, m_why;
    bool m_ok = false;
};
