/*
 * Two free functions that find a component on the given object at each call and keep no state.
 */
#include "game/shell/scene_helpers.h"

#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/game_object.h"

namespace game {
using namespace engine;

void emitFromChild(Obj holder, size_t childIndex, int count) {
    if (GameObject* g = holder.get(); g && childIndex < g->childCount())
        if (auto* ps = g->child(childIndex)->getComponent<ParticleSystem>()) ps->emit(count);
}

void showPictureAtNaturalSize(Obj obj, Sprite s) {
    if (auto* img = obj->getComponent<Image>()) {
        // An empty sprite replaces the picture too, but the object then keeps its size.
        img->sprite = s;
        if (s) obj->setSize(s.sizePx());
    }
}

}  // namespace game
