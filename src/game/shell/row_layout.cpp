/*
 * Lines up an object's active children in a row or column centred on its origin, again on every
 * update, so the line closes up when a child is hidden or resized. ObjectSwitch is independent of
 * this: its handlers click and set one target active or inactive.
 */
#include "game/shell/row_layout.h"

#include <vector>

#include "engine/game_object.h"
#include "game/shell/audio_control.h"

namespace game {
using namespace engine;

void RowLayout::describe(Describe<RowLayout>& d) {
    d.field("spacing", &RowLayout::spacing)
        .field("vertical", &RowLayout::vertical)
        .handler("arrange", &RowLayout::arrange);
}

void RowLayout::update() {
    arrange();
}

void RowLayout::arrange() {
    std::vector<GameObject*> shown;
    float total = 0;
    for (Obj c : go().children())
        if (GameObject* g = c.get(); g && g->activeSelf()) {
            shown.push_back(g);
            total += vertical ? g->size().y : g->size().x;
        }
    if (shown.empty()) return;
    total += spacing * static_cast<float>(shown.size() - 1);
    // Sizes 100 and 200 with spacing 20 total 320, so the line starts at -160 and the centres fall
    // at -110 and 60.
    float at = -total * 0.5f;
    for (GameObject* g : shown) {
        const float extent = vertical ? g->size().y : g->size().x;
        const float centre = at + extent * 0.5f;
        // Only the layout axis changes; a column negates it so the first child gets the highest y.
        Vec3 p = g->localPosition();
        if (vertical)
            p.y = -centre;
        else
            p.x = centre;
        g->setLocalPosition(p);
        at += extent + spacing;
    }
}

void ObjectSwitch::describe(Describe<ObjectSwitch>& d) {
    d.field("Target", &ObjectSwitch::Target)
        .handler("Show", &ObjectSwitch::Show)
        .handler("Hide", &ObjectSwitch::Hide);
}

void ObjectSwitch::Show() {
    AudioControl::click();
    if (GameObject* t = Target.get()) t->setActive(true);
}

void ObjectSwitch::Hide() {
    AudioControl::click();
    if (GameObject* t = Target.get()) t->setActive(false);
}

}  // namespace game
