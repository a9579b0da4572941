#pragma once
// Scene helper: draws, on its own object, the picture that the game sets on another image. The
// cow's need bubble uses it so that the need icon sits inside the bubble art instead of
// replacing it.
#include "engine/component.h"
#include "engine/components/ui.h"

namespace game {

class SpriteMirror : public engine::Behaviour {
    MEADOW_COMPONENT(SpriteMirror)
public:
    engine::Ref<engine::Image> Source;  ///< the image whose picture is shown here

    void onEnable() override { copy(); }
    void update() override { copy(); }
    static void describe(engine::Describe<SpriteMirror>& d) { d.field("Source", &SpriteMirror::Source); }

private:
    void copy();
};

}  // namespace game
