#pragma once
// An erase mask: a cover picture over a surface with a coverage grid. While the tool object
// moves over the cover, the grid under the tool's brush is erased; the renderer draws the
// erased cells transparent. erasedFraction() reports 0..1.
#include <cstdint>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class EraseMask : public Behaviour {
    MEADOW_COMPONENT(EraseMask)
public:
    EraseMask() { role_ = Role::Mask; }
    Obj tool;                 ///< the object that erases (its world position is the brush centre)
    Obj brushPoint;           ///< optional: a child of the tool to erase under instead
    float brushRadius = 0.6f; ///< world units
    int gridWidth = 96;
    int gridHeight = 48;
    bool onlyWhileMoving = true;

    /// Share of the grid erased, 0..1.
    float erasedFraction() const;
    /// Erases a disc at a world point (radius in world units).
    void eraseAt(Vec2 world, float radius);
    /// Restores the whole cover.
    void reset();
    const std::vector<uint8_t>& cells() const { return cells_; }  ///< 1 = covered, row 0 at the top
    uint32_t version() const { return version_; }

    void awake() override;
    void update() override;
    static void describe(Describe<EraseMask>& d);

private:
    std::vector<uint8_t> cells_;
    int erased_ = 0;
    uint32_t version_ = 0;
    Vec2 lastTool_{1e9f, 1e9f};
};

}  // namespace engine
