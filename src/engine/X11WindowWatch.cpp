#include "X11WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VG_HAVE_X11)
#include <X11/Xlib.h>

namespace {

// The error handler is one for the whole process, as Xlib has it.
Display* s_display = nullptr;
Window s_window = 0;
bool s_lost = false;
XErrorHandler s_previous = nullptr;

int OnXError(Display* display, XErrorEvent* e)
{
    // An error about the game's window, on any of the process's connections
    // (SDL sends its wake-up messages on one of its own), says it is gone.
    // Once it is, the requests still on their way on the game's connection
    // (and those of the shut-down) fail too: all of them are expected.
    if (s_window && (e->resourceid == s_window || (display == s_display && s_lost))) {
        s_lost = true;
        return 0;
    }
    return s_previous ? s_previous(display, e) : 0;
}

} // namespace

void CX11WindowWatch::TakeErrors()
{
    XErrorHandler before = XSetErrorHandler(OnXError);
    if (before != OnXError)
        s_previous = before;
}

void CX11WindowWatch::Watch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    s_display = info.info.x11.display;
    s_window = info.info.x11.window;
    s_lost = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void CX11WindowWatch::Forget()
{
    // The handler stays: SDL put it back when it closed its connections.
    s_display = nullptr;
    s_window = 0;
    s_lost = false;
}

bool CX11WindowWatch::Lost() const { return s_display && s_lost; }

void CX11WindowWatch::Notice(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11 || !s_window)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == s_window)
        s_lost = true;
}

bool CX11WindowWatch::PointerInWindow(int* x, int* y) const
{
    if (!s_display || !s_window || s_lost)
        return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    return XQueryPointer(s_display, s_window, &root, &child, &rootX, &rootY, x, y, &mask) != 0;
}

#else

void CX11WindowWatch::TakeErrors() {}
void CX11WindowWatch::Watch(SDL_Window*) {}
void CX11WindowWatch::Forget() {}
bool CX11WindowWatch::Lost() const { return false; }
void CX11WindowWatch::Notice(const SDL_Event&) {}
bool CX11WindowWatch::PointerInWindow(int*, int*) const { return false; }

#endif
