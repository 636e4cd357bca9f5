/*
 * Asks the X server whether a window manager has announced itself on the root window, and answers
 * true at once where SDL's window is not an X11 one.
 */
#include "platform/window/window_manager_check.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstring>

namespace engine {

bool windowManagerRunning(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop's conventions names a window of its own on
    // the root window.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup was told not to create the atom, so None means no client has registered that
    // name.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // One unit is enough: only the property's presence counts, not its value.
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    AnyPropertyType, &type, &format, &items, &after, &data);
    bool found = status == Success && type != None && items > 0;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

}  // namespace engine
