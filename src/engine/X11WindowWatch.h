// CX11WindowWatch: asks the X server where the pointer is in the game's window,
// and notices when the X server takes the game's window away
// (another client destroys it, as `xdotool windowclose` does without a window
// manager). Xlib's own answer to the errors that follow, on the next picture
// presented to a window that is gone, is to end the process on the spot, so
// nothing would be saved; the watch takes those errors instead and says the
// window is lost, and the engine then ends its loop as for a close request.
// The engine owns one; it does nothing for other video drivers.
#pragma once

struct SDL_Window;

class CX11WindowWatch {
public:
    // Starts watching the window (an X11 window of SDL's): its X errors are
    // taken from here on. Anything else does nothing.
    void Watch(SDL_Window* window);
    // Forgets the window; called once SDL has closed its display.
    void Forget();
    // The X server reported the window gone since Watch.
    bool Lost() const;
    // Where the pointer is in the watched window as the X server has it now;
    // false without a watched X11 window.
    bool PointerInWindow(int* x, int* y) const;
};
