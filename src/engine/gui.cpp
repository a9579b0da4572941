/*
 * Collects the frame's labels, boxes and buttons in one shared list, in call order, and checks
 * buttons against the clicks that Input gathered. beginFrame empties the list, so it must run
 * before the frame's first widget.
 */
#include "engine/gui.h"

#include "engine/engine.h"

namespace engine {
namespace {
std::vector<Gui::Command> g_commands;
bool g_modal = false;

// Pointer positions are bottom-left based; immediate-mode rects are top-left based.
Vec2 toGui(Vec2 p) { return {p.x, static_cast<float>(Engine::current().outputHeight()) - p.y}; }
}  // namespace

std::vector<Gui::Command>& Gui::commands() { return g_commands; }
void Gui::beginFrame() { g_commands.clear(); }

void Gui::label(const GuiRect& r, const std::string& text, const GuiStyle& style) {
    g_commands.push_back({r, text, style, false});
}

void Gui::panel(const GuiRect& r, Color color) {
    GuiStyle st;
    st.background = color;
    g_commands.push_back({r, {}, st, false, true});
}

bool Gui::button(const GuiRect& r, const std::string& text, const GuiStyle& style) {
    g_commands.push_back({r, text, style, true});
    // The command is already queued, so a modal layer stops the click but not the drawing.
    if (g_modal) return false;
    // Both ends are flipped before the test: at an output height of 1080, a pointer y of 1000
    // becomes 80.
    for (const auto& c : Engine::current().input().guiClicks())
        if (r.contains(toGui(c.down)) && r.contains(toGui(c.up))) return true;
    return false;
}

void Gui::setModal(bool on) { g_modal = on; }
bool Gui::modal() { return g_modal; }

float Gui::screenWidth() { return static_cast<float>(Engine::current().outputWidth()); }
float Gui::screenHeight() { return static_cast<float>(Engine::current().outputHeight()); }

}  // namespace engine
