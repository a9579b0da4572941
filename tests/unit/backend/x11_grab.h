#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

struct WindowPixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // row by row, 3 bytes a pixel
};

/// What the window system shows in the window; false when it cannot be read (not X11).
bool grabWindow(SDL_Window* window, WindowPixels& out);
