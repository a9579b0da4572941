/*
 * Wipes the progress store as soon as its object awakes, ahead of the check for a second "Demo"
 * object, so a duplicate wipes too.
 */
#include "game/shell/demo_txt.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/progress_store.h"

namespace game {
using namespace engine;

void DemoTxt::awake() {
    store().deleteAll();
    log::info("progress store wiped by the start-up wipe object");
    world().keepAcrossLoads(gameObject());
    if (world().findAllWithTag("Demo").size() >= 2) world().destroy(gameObject());
}

}  // namespace game
