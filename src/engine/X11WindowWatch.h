// CX11WindowWatch: asks the X server where the pointer is in the game's window,
// and notices when the X server takes the game's window away (another client
// destroys it, as `xdotool windowclose` does, also after an unmap or when the
// window manager has gone). Xlib's own answer to the errors that follow, on
// the next picture presented to a window that is gone or on SDL's wake-up
// message to it, is to end the process on the spot with status 1, so nothing
// would be saved; the watch takes those errors instead and says the window is
// lost, and the engine then ends its loop as for a close request and leaves
// SDL's video alone, which would otherwise wait for ever for news of the
// window. The engine owns one; it does nothing for other video drivers.
#pragma once

union SDL_Event;
struct SDL_Window;

class CX11WindowWatch {
public:
    // Before SDL's video starts: the watch's error handler goes in first, so
    // SDL's own handler hands errors on to it and SDL puts it back (not
    // Xlib's, which ends the process) when it closes its connections.
    void TakeErrors();
    // Starts watching the window (an X11 window of SDL's): from here on its X
    // errors are taken (after TakeErrors) and SDL passes on the X server's
    // events (Notice). Anything else does nothing.
    void Watch(SDL_Window* window);
    // Forgets the window; called once SDL has closed its display.
    void Forget();
    // The X server reported the window gone since Watch.
    bool Lost() const;
    // An event SDL passed on (SDL_SYSWMEVENT): the window destroyed makes it
    // lost, even when nothing is drawn into it any more (unmapped, or a game
    // that waits while it has no focus).
    void Notice(const SDL_Event& event);
    // Where the pointer is in the watched window as the X server has it now;
    // false without a watched X11 window.
    bool PointerInWindow(int* x, int* y) const;
};
