#pragma once
// Immediate-mode GUI: components draw labels and buttons every frame from onGui(). Rects are
// output pixels with the origin at the top-left, as immediate-mode GUIs do.
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct GuiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

struct GuiStyle {
    float fontSize = 32;  ///< output pixels
    int align = 1;        ///< 0 left, 1 centre, 2 right
    int valign = 1;       ///< 0 top, 1 middle, 2 bottom
    Color color{1, 1, 1, 1};
    Color background{0.2f, 0.2f, 0.25f, 0.85f};
};

class Gui {
public:
    struct Command {
        GuiRect rect;
        std::string text;
        GuiStyle style;
        bool isButton = false;
        bool filled = false;  ///< a plain box in style.background
    };
    /// Draws a label this frame.
    static void label(const GuiRect& r, const std::string& text, const GuiStyle& style = {});
    /// Draws a button this frame; true when it was clicked (pressed and released inside it).
    static bool button(const GuiRect& r, const std::string& text, const GuiStyle& style = {});
    /// Draws a filled box this frame (a backdrop for labels).
    static void panel(const GuiRect& r, Color color);
    /// While a full-screen layer (a shown ad) owns the pointer, buttons are drawn but report no
    /// clicks. Set by that layer every frame.
    static void setModal(bool on);
    static bool modal();
    /// Output size in pixels.
    static float screenWidth();
    static float screenHeight();

    // Engine side.
    static std::vector<Command>& commands();
    static void beginFrame();
};

}  // namespace engine
