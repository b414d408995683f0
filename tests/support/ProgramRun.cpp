/*
 * Starts programs as child processes and collects how they ended, and prepares the scripts,
 * folders and packs such runs use. RunProgram forks, sets up the child before exec, then polls it
 * until it ends or its time is up. The child writes into temporary files that the parent reads,
 * during the run to look for the signal text and afterwards for the result. OwnProgramFolder
 * supplies a separate program and pack, so changes to them stay out of the build folder.
 */
#include "ProgramRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

std::string GameProgramPath() { return std::string(VG_BIN_DIR) + "/verdigrove"; }

std::string HowItEnded(const ProgramRun& run, const ProgramResult& result) {
    std::ostringstream o;
    // The time limit is tested first because such a run also keeps status -1 and would otherwise
    // be reported as not started or killed.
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
    // The name goes at once while the open descriptor keeps the file, so nothing is left in /tmp
    // however the run ends. A file, unlike a pipe, also cannot fill up and block a child that
    // writes much before the parent reads.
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
        // The folder changes before exec, so a relative program path containing a slash is
        // resolved from workDir.
        if (!run.workDir.empty() && chdir(run.workDir.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : run.env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // Comes after the changes from run.env, so a driver set there wins; if it was removed
        // there, the dummy one is used.
        if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (run.fileSizeLimit > 0) {
            // The limit also covers the child's standard output and error, as both are regular
            // files here.
            rlimit l{rlim_t(run.fileSizeLimit), rlim_t(run.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &l) != 0) _exit(126);
        }
        // Groups are dropped before the user: after setuid to an ordinary user the process may no
        // longer change them.
        if (run.group >= 0 && (setgroups(0, nullptr) != 0 || setgid(gid_t(run.group)) != 0)) _exit(126);
        if (run.user >= 0 && setuid(uid_t(run.user)) != 0) _exit(126);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if exec failed. _exit skips the exit handlers and stream buffers inherited
        // from the parent; the caller sees status 127, not -1.
        _exit(127);
    }
    if (pid < 0) {
        close(errFd);
        close(outFd);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(run.timeLimit);
    int wstatus = 0;
    // With no text or no signal asked for, this starts true and the loop never reads the error
    // file.
    bool signalled = run.signalAfter.empty() || run.signal == 0;
    for (;;) {
        pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (!signalled) {
            // Read in place, the child's offset untouched.
            struct stat st;
            std::string said(fstat(errFd, &st) == 0 ? size_t(st.st_size) : 0, '\0');
            // The whole file is searched on each round, so a text written in two pieces is still
            // found.
            if (pread(errFd, said.data(), said.size(), 0) == ssize_t(said.size()) &&
                said.find(run.signalAfter) != std::string::npos) {
                kill(pid, run.signal);
                signalled = true;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon; it also reaps the child.
            waitpid(pid, &wstatus, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a timeout neither field is set: status stays -1 and signal 0, and only timedOut tells
    // what happened.
    if (!result.timedOut && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    if (!result.timedOut && WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);

    auto readAll = [](int fd, std::string& into) {
        // The child shared this descriptor's offset and left it where its writing stopped, so
        // reading must start over from 0.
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
    // The stream prints 1.0 as "wait 1"; with the other waits (0.3 + 3 x 0.2 + 3) the script then
    // lasts about 4.9 s before quit.
    wait << "wait " << seconds;
    return {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
            "wait 0.2", "key Escape", "wait 3",   wait.str(),   "quit"};
}

OwnProgramFolder::OwnProgramFolder(const std::string& parent) {
    namespace fs = std::filesystem;
    std::string base = parent;
    if (base.empty()) {
        const char* tmp = getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string name = base + "/verdigrove-program-XXXXXX";
    // mkdtemp replaces the X's in name itself, so name is the real path afterwards.
    if (mkdtemp(name.data())) m_path = name;
    program = m_path + "/verdigrove";
    std::error_code ec;
    fs::create_hard_link(GameProgramPath(), program, ec);
    // A hard link cannot cross file systems, for instance when the temporary folder is on another
    // one; then the program is copied.
    if (ec) fs::copy_file(GameProgramPath(), program, ec);
}

OwnProgramFolder::~OwnProgramFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

bool OwnProgramFolder::CopyPack(const char* drop, const char* replace, const std::string& with) {
    std::error_code ec;
    // Each call starts again from the built pack, so changes of an earlier call do not add up.
    std::filesystem::copy_file(std::string(VG_BIN_DIR) + "/game.paq", Pack(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return false;
    int err = 0;
    zip_t* z = zip_open(Pack().c_str(), 0, &err);
    if (!z) return false;
    if (drop) {
        zip_int64_t i = zip_name_locate(z, drop, 0);
        // An entry that is not in the pack fails the call, rather than leaving a test with an
        // unchanged pack.
        if (i < 0 || zip_delete(z, zip_uint64_t(i)) != 0) {
            zip_discard(z);
            return false;
        }
    }
    if (replace) {
        // The source does not copy the bytes (last argument 0), so `with` must live until
        // zip_close has written them.
        zip_source_t* src = zip_source_buffer(z, with.data(), with.size(), 0);
        if (!src || zip_file_add(z, replace, src, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    // libzip applies the deletion and replacement only here, so a failed close fails the call.
    return zip_close(z) == 0;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
}
