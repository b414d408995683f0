/*
 * Starts and ends child processes, and with them runs an Xvfb whose screen can be read back as
 * pixels. The constructor learns the display number through a pipe that Spawn leaves open in the
 * child, then starts openbox on that display if asked. Xvfb writes its screen to a file in the
 * temporary folder, and Grab decodes that file without talking to the server. Each pid from Spawn
 * has to reach Stop or a waitpid, or the ended child stays a zombie.
 */
#include "XServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

pid_t Spawn(const std::vector<std::string>& argv, int keepFd, const std::string& errorsTo)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Child: quiet, in its own process group, only the named descriptor kept.
    setpgid(0, 0);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    int err = errorsTo.empty() ? -1 : open(errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err >= 0 ? err : null, 2);
    // Descriptors inherited from the test would otherwise stay open in the child, and a pipe held
    // open there would not report its end to the reader.
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd)
            close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp failed. _exit skips the exit handlers and buffers copied from the
    // test by fork.
    _exit(127);
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    // 100 tries of 20 ms make the 2 s; a child that ends early is reaped at the next try.
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

XServer::XServer(bool windowManager, int width, int height) : m_width(width), m_height(height)
{
    int fds[2];
    if (pipe(fds) != 0) {
        m_why = "no pipe";
        return;
    }
    m_server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      std::to_string(width) + "x" + std::to_string(height) + "x24", "-fbdir", m_fb.Path(),
                      "-nolisten", "tcp"},
                     fds[1]);
    // The child now has the only write end, so a server that dies ends the read below at once
    // instead of after the 60 s poll.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Long waits, for a busy machine: only a server that cannot start
    // waits them out.
    while (poll(&p, 1, 60000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        m_why = "Xvfb did not start (is it installed? ./scripts/deps.sh installs it)";
        Stop(m_server);
        m_server = -1;
        return;
    }
    m_display = ":" + number;
    if (windowManager) {
        // openbox runs the touch once it is up, so the file's presence is the signal; 3000 waits
        // of 20 ms give it 60 s.
        const std::string ready = m_fb.Path() + "/wm-ready";
        m_wm = Spawn({"env", "DISPLAY=" + m_display, "openbox", "--startup", "touch " + ready});
        for (int i = 0; i < 3000 && !std::filesystem::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!std::filesystem::exists(ready)) {
            m_why = "the window manager (openbox) did not start; ./scripts/deps.sh installs it";
            return;
        }
    }
    m_ok = true;
}

void XServer::StopWindowManager() {
    Stop(m_wm);
    m_wm = -1;
}

XServer::~XServer()
{
    // The window manager goes first, as it is a client of the server.
    Stop(m_wm);
    Stop(m_server);
}

bool XServer::Grab(std::vector<uint32_t>* out) const
{
    std::ifstream f(m_fb.Path() + "/Xvfb_screen0", std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Reads the i-th 4-byte big-endian number, or 0 past the end, so a missing or cut file fails
    // the size check below.
    auto card = [&b](size_t i) {
        return b.size() < 4 * i + 4 ? 0u
                                    : uint32_t(b[4 * i]) << 24 | uint32_t(b[4 * i + 1]) << 16 |
                                          uint32_t(b[4 * i + 2]) << 8 | b[4 * i + 3];
    };
    // The XWD header, big-endian: its size, then the fields by index.
    const uint32_t headerSize = card(0), width = card(4), height = card(5), byteOrder = card(7),
                   bitsPerPixel = card(11), bytesPerLine = card(12), colours = card(19);
    if (width != uint32_t(m_width) || height != uint32_t(m_height) || bitsPerPixel != 32)
        return false;
    // The pixels follow the header and a colour map of 12 bytes an entry: 160 + 256 * 12 = 3232.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (b.size() < start + size_t(bytesPerLine) * height)
        return false;
    out->assign(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* q = &b[start + size_t(y) * bytesPerLine + size_t(x) * 4];
            // Byte order 0 is least significant first: bytes 33 22 11 00 give 0x112233, as do 00
            // 11 22 33 in the other order.
            uint32_t v = byteOrder == 0 ? uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16
                                        : uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3];
            (*out)[size_t(y) * width + x] = v & 0xFFFFFF;
        }
    return true;
}
