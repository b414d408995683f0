// The program's main(): the engine's own options first (a bad one ends the
// run with status 2 before anything starts), then the game, whose own entry
// reads no command line.
#include "Platform.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A write beyond the file-size limit (ulimit -f) fails as a write, with
    // EFBIG, and is told like any other file that cannot be written, instead
    // of the signal ending the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal to end (a log-out, kill, Ctrl+C) ends the game as a close of
    // its window does, at whatever moment it comes.
    Platform_CatchEndSignals();
    int status = Platform_ParseCommandLine(argc, argv);
    if (status != 0)
        return status;
    GameMain();
    return Platform_ExitStatus();
}
