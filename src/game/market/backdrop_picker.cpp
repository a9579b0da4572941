/*
 * Copies a chosen button's sprite onto the backdrop and stores the button's index, which start
 * reads back through the same show step. Reordering Choices therefore changes what an old save
 * displays.
 */
#include "game/market/backdrop_picker.h"

#include <algorithm>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"

namespace game {
using namespace engine;

namespace {
constexpr const char* SavedKey = "DressBackdrop";
constexpr int SoundChosen = 1;
}  // namespace

void BackdropPicker::describe(Describe<BackdropPicker>& d) {
    d.field("Backdrop", &BackdropPicker::Backdrop)
        .field("Choices", &BackdropPicker::Choices)
        .handler("Choose", &BackdropPicker::Choose);
}

void BackdropPicker::start() {
    const int saved = store().getInt(SavedKey);
    // show indexes Choices unchecked, so a saved index left over from a longer list is dropped
    // here.
    if (saved >= 0 && static_cast<size_t>(saved) < Choices.size()) show(static_cast<size_t>(saved));
}

void BackdropPicker::show(size_t i) {
    const Image* from = Choices[i]->getComponent<Image>();
    Image* to = Backdrop ? Backdrop->getComponent<Image>() : nullptr;
    if (from && to) to->sprite = from->sprite;
}

void BackdropPicker::Choose(Obj obj) {
    auto it = std::find(Choices.begin(), Choices.end(), obj);
    // An object outside the list changes and saves nothing, and plays no sound.
    if (it == Choices.end()) return;
    const size_t i = static_cast<size_t>(it - Choices.begin());
    show(i);
    store().setInt(SavedKey, static_cast<int>(i));
    AudioControl::playOnce(SoundChosen);
}

}  // namespace game
