// What the engine asks the X11 window system directly. Kept apart: the X11 headers define names
// (Bool, Status, ...) that clash with ours.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <functional>
#include <string>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace engine {

// The size the window system really gave a window, when it can be asked (X11). SDL reports what
// it asked for: without a window manager a fullscreen request changes SDL's idea of the size but
// not the window.
bool realWindowSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    w = a.width;
    h = a.height;
    return true;
#else
    (void)window, (void)w, (void)h;
    return false;
#endif
}

// A CPU rasteriser (no GPU) pays for every pixel it moves. Swapping shows the whole back buffer
// and leaves it undefined, so a frame that changed a small part of the screen would still be
// copied whole, twice (kept frame to back buffer, back buffer to window). Where GLX can copy part
// of the back buffer to the window (GLX_MESA_copy_sub_buffer), the back buffer is never swapped:
// it keeps the whole frame, each frame redraws only what changed into it, and only those rects
// go to the window. With a GPU, swapping stays (it is cheap there, and it waits for the display).
// MEADOW_PARTIAL_PRESENT=0 turns this off, =1 uses it with any GL driver that can.
// Returns how to copy a rect (output pixels, top-left origin) of an output outH pixels high;
// empty when the window cannot do it. Call with the renderer's GL context current.
std::function<void(const SDL_Rect&, int outH)> subBufferCopier(SDL_Window* window, std::string& why) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* setting = SDL_getenv("MEADOW_PARTIAL_PRESENT");
    const std::string mode = setting ? setting : "";
    if (mode == "0") return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return {};
    using GetString = const unsigned char* (*)(unsigned);
    using QueryExtensions = const char* (*)(Display*, int);
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto queryExtensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto currentDrawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto copySubBuffer = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!getString || !queryExtensions || !currentDrawable || !copySubBuffer) return {};
    Display* display = info.info.x11.display;
    const char* extensions = queryExtensions(display, DefaultScreen(display));
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return {};
    const auto* rendererName = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
    const std::string name = rendererName ? rendererName : "";
    const bool cpu = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                     name.find("Software Rasterizer") != std::string::npos;
    if (!cpu && mode != "1") return {};
    const unsigned long drawable = currentDrawable();
    if (!drawable) return {};
    why = cpu ? "the GL driver draws on the CPU (" + name + ")" : "MEADOW_PARTIAL_PRESENT=1";
    return [display, drawable, copySubBuffer](const SDL_Rect& r, int outH) {
        copySubBuffer(display, drawable, r.x, outH - r.y - r.h, r.w, r.h);
    };
#else
    (void)window, (void)why;
    return {};
#endif
}

// What the X display tells before SDL starts on it (SDL's video start-up takes about 10 ms, in
// which the first scene's pictures can be read already).
// gpu: whether GL would run on a GPU. A GPU shows as direct rendering (DRI3 or DRI2, or NVIDIA's
// own GLX); without them Mesa runs GL on the CPU (llvmpipe), which costs about 110 MB and 100 ms
// to start and pays for every pixel through an emulated GPU: SDL's software renderer draws the
// same frames for a fraction of both.
// usableW, usableH: the area for windows (the window manager's work area, else the screen): a
// guess at what SDL will say, which may differ with several monitors.
// False when the display is not X11's (SDL_VIDEODRIVER names another) or cannot be opened.
bool probeX11Display(bool& gpu, std::string& why, int& usableW, int& usableH) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver && std::strcmp(driver, "x11") != 0) return false;
    if (!SDL_getenv("DISPLAY")) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int opcode = 0, event = 0, error = 0;
    const char* found = nullptr;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(display, name, &opcode, &event, &error)) {
            found = name;
            break;
        }
    gpu = found != nullptr;
    why = found ? std::string("the display renders directly (") + found + ")"
                : "the display has no GPU (no DRI3, DRI2 or NV-GLX)";
    const int screen = DefaultScreen(display);
    usableW = DisplayWidth(display, screen);
    usableH = DisplayHeight(display, screen);
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (workArea != None &&
        XGetWindowProperty(display, RootWindow(display, screen), workArea, 0, 4, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success &&
        data && format == 32 && items >= 4) {
        const long* area = reinterpret_cast<const long*>(data);
        if (area[2] > 0 && area[3] > 0) usableW = static_cast<int>(area[2]), usableH = static_cast<int>(area[3]);
    }
    if (data) XFree(data);
    XCloseDisplay(display);
    return true;
#else
    (void)gpu, (void)why, (void)usableW, (void)usableH;
    return false;
#endif
}

}  // namespace engine
