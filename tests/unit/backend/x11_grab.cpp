// Reads what an X11 window shows, as the window system has it (not what the renderer drew).
// Apart from the tests: the X11 headers define names (Bool, None, Status) that clash.
#include "x11_grab.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool grabWindow(SDL_Window* window, WindowPixels& out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL's own connection: the request is answered after everything the renderer sent on it.
    Display* d = info.info.x11.display;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return false;
    XImage* im = XGetImage(d, info.info.x11.window, 0, 0, static_cast<unsigned>(a.width),
                           static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!im) return false;
    out.w = a.width;
    out.h = a.height;
    out.rgb.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 3);
    size_t i = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(im, x, y);
            out.rgb[i++] = static_cast<uint8_t>((p & im->red_mask) >> __builtin_ctzl(im->red_mask));
            out.rgb[i++] = static_cast<uint8_t>((p & im->green_mask) >> __builtin_ctzl(im->green_mask));
            out.rgb[i++] = static_cast<uint8_t>((p & im->blue_mask) >> __builtin_ctzl(im->blue_mask));
        }
    XDestroyImage(im);
    return true;
}
