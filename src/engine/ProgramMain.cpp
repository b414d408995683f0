// The program's main(): the engine's own options first (a bad one ends the
// run with status 2 before anything starts), then the game, whose own entry
// reads no command line.
#include "Platform.h"

int main(int argc, char** argv)
{
    int status = Platform_ParseCommandLine(argc, argv);
    if (status != 0)
        return status;
    GameMain();
    return Platform_ExitStatus();
}
