/*
 * Keeps a grid of covered cells over an object's rect and clears those a moving brush passes.
 * update follows the brush point, or the tool when there is none, and calls eraseAt along its
 * path. The erased count and the version number change together with the cells, so progress needs
 * no scan of the grid.
 */
#include "engine/components/erase_mask.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

void EraseMask::describe(Describe<EraseMask>& d) {
    d.field("tool", &EraseMask::tool)
        .field("brushPoint", &EraseMask::brushPoint)
        .field("brushRadius", &EraseMask::brushRadius)
        .field("gridWidth", &EraseMask::gridWidth)
        .field("gridHeight", &EraseMask::gridHeight)
        .field("onlyWhileMoving", &EraseMask::onlyWhileMoving)
        .handler("ResetMask", &EraseMask::reset);
}

void EraseMask::awake() { reset(); }

void EraseMask::reset() {
    gridWidth = std::clamp(gridWidth, 1, 1024);
    gridHeight = std::clamp(gridHeight, 1, 1024);
    // 1 means still covered and 0 erased. The grid size is clamped first, so there is at least one
    // cell and the product fits an int.
    cells_.assign(static_cast<size_t>(gridWidth * gridHeight), 1);
    erased_ = 0;
    ++version_;
}

float EraseMask::erasedFraction() const {
    return cells_.empty() ? 0.0f : static_cast<float>(erased_) / static_cast<float>(cells_.size());
}

void EraseMask::eraseAt(Vec2 world, float radius) {
    if (cells_.empty()) reset();
    GameObject& g = go();
    const Affine2 inv = g.worldMatrix().inverse();
    const Vec2 local = inv.apply(world);
    const Vec2 size = g.size();
    // The brush radius in local units (the cover may be scaled, e.g. under a canvas).
    const Vec2 rx = inv.applyVector({radius, 0});
    const float rl = rx.length();
    // Rows count down from the top edge while local y points up, hence the flipped sign for y. The
    // ranges are clamped to the grid, so a brush partly off the cover touches only existing cells.
    const float cw = size.x / static_cast<float>(gridWidth), ch = size.y / static_cast<float>(gridHeight);
    const int x0 = std::max(0, static_cast<int>((local.x - rl + size.x * 0.5f) / cw));
    const int x1 = std::min(gridWidth - 1, static_cast<int>((local.x + rl + size.x * 0.5f) / cw));
    const int y0 = std::max(0, static_cast<int>((size.y * 0.5f - local.y - rl) / ch));
    const int y1 = std::min(gridHeight - 1, static_cast<int>((size.y * 0.5f - local.y + rl) / ch));
    bool changed = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float cx = -size.x * 0.5f + (static_cast<float>(x) + 0.5f) * cw;
            const float cy = size.y * 0.5f - (static_cast<float>(y) + 0.5f) * ch;
            const float dx = cx - local.x, dy = cy - local.y;
            // A cell goes when its centre lies within the brush circle; the box around the brush
            // only limits the search.
            if (dx * dx + dy * dy > rl * rl) continue;
            uint8_t& cell = cells_[static_cast<size_t>(y * gridWidth + x)];
            // Cells already erased are skipped, so the count cannot exceed the grid and going over
            // bare cells leaves the version alone.
            if (cell) {
                cell = 0;
                ++erased_;
                changed = true;
            }
        }
    if (changed) ++version_;
}

void EraseMask::update() {
    GameObject* t = (brushPoint ? brushPoint : tool).get();
    if (!t) return;
    const Vec2 p = t->position().xy();
    if (onlyWhileMoving && (p - lastTool_).length() < 1e-4f) return;
    // Erase along the path since the last frame, so fast strokes leave no gaps.
    const Vec2 from = lastTool_.x > 1e8f ? p : lastTool_;
    lastTool_ = p;
    const float dist = (p - from).length();
    // Steps are about half a radius apart so the circles overlap: a move of 2 with radius 0.5
    // takes 8 steps. At least one step runs, which covers a resting brush.
    const int steps = std::max(1, static_cast<int>(dist / (brushRadius * 0.5f)));
    for (int i = 1; i <= steps; ++i) eraseAt(from + (p - from) * (static_cast<float>(i) / static_cast<float>(steps)), brushRadius);
}

}  // namespace engine
