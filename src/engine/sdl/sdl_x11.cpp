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

// Whether GL on this display would run on a GPU. On X11 a GPU shows as direct rendering (DRI3 or
// DRI2, or NVIDIA's own GLX); without them Mesa runs GL on the CPU (llvmpipe), which costs about
// 110 MB and 100 ms to start and pays for every pixel through an emulated GPU: SDL's software
// renderer draws the same frames for a fraction of both. Other window systems are taken to have
// a GPU. why: what was found.
bool glRunsOnGpu(std::string& why) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    int opcode = 0, event = 0, error = 0;
    const char* found = nullptr;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(display, name, &opcode, &event, &error)) {
            found = name;
            break;
        }
    XCloseDisplay(display);
    why = found ? std::string("the display renders directly (") + found + ")"
                : "the display has no GPU (no DRI3, DRI2 or NV-GLX)";
    return found != nullptr;
#else
    (void)why;
    return true;
#endif
}

}  // namespace engine
