#include "ProgramRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

std::string GameProgramPath() { return std::string(VG_BIN_DIR) + "/verdigrove"; }

std::string HowItEnded(const ProgramRun& run, const ProgramResult& result) {
    std::ostringstream o;
    if (result.timedOut)
        o << "was stopped at its time limit of " << run.timeLimit << " s";
    else if (result.status < 0)
        o << "did not start or was killed";
    else
        o << "ended with status " << result.status;
    if (!result.errors.empty()) o << "; its standard error:\n" << result.errors;
    return o.str();
}

ProgramResult RunProgram(const ProgramRun& run) {
    ProgramResult result;
    char errName[] = "/tmp/vgrun_err_XXXXXX";
    char outName[] = "/tmp/vgrun_out_XXXXXX";
    int errFd = mkstemp(errName);
    if (errFd < 0) return result;
    unlink(errName);
    int outFd = mkstemp(outName);
    if (outFd < 0) {
        close(errFd);
        return result;
    }
    unlink(outName);

    std::vector<std::string> argv{run.program.empty() ? GameProgramPath() : run.program};
    argv.insert(argv.end(), run.args.begin(), run.args.end());

    pid_t pid = fork();
    if (pid == 0) {
        dup2(errFd, 2);
        dup2(outFd, 1);
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) dup2(devNull, 0);
        if (!run.workDir.empty() && chdir(run.workDir.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : run.env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) {
        close(errFd);
        close(outFd);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(run.timeLimit);
    int wstatus = 0;
    for (;;) {
        pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!result.timedOut && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);

    auto readAll = [](int fd, std::string& into) {
        lseek(fd, 0, SEEK_SET);
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) into.append(buf, size_t(n));
        close(fd);
    };
    readAll(errFd, result.errors);
    readAll(outFd, result.output);
    return result;
}

std::vector<std::string> ToTheMenuScript(double seconds) {
    std::ostringstream wait;
    wait << "wait " << seconds;
    return {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
            "wait 0.2", "key Escape", "wait 3",   wait.str(),   "quit"};
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
}
