/*
 * Moves the scraping tool with the pointer and turns the erased share of the dirt into a progress
 * bar. When the bar is full, the same drag event puts the scraping objects away, saves the scene's
 * key and notifies the listeners, so completion does not wait for EndDrag.
 */
#include "game/crops/scratchcard_dust.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/store/progress_store.h"
#include "game/crops/dust_clean.h"
#include "game/shell/audio_control.h"
#include "game/shell/extension_methods.h"
#include "game/shell/scene_helpers.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

void ScratchcardDust::describe(Describe<ScratchcardDust>& d) {
    d.field("Dustobjs", &ScratchcardDust::Dustobjs)
        .field("ScartchCard", &ScratchcardDust::ScartchCard)
        .field("Loader", &ScratchcardDust::Loader)
        .field("Bar", &ScratchcardDust::Bar)
        .field("Dust", &ScratchcardDust::Dust)
        .field("Handanim", &ScratchcardDust::Handanim)
        .field("onComplete", &ScratchcardDust::onComplete)
        .state("prograssval", &ScratchcardDust::prograssval)
        .handler("onDragTool", &ScratchcardDust::onDragTool)
        .handler("EndDrag", &ScratchcardDust::EndDrag);
}

void ScratchcardDust::onDragTool() {
    Obj tool = gameObject();
    // Finished while the finger is still down: the tool is gone and stays quiet.
    if (!tool->activeSelf()) return;
    AudioControl::playLoop(4);
    EM::HideHand(Handanim);
    EM::getMousePosition(tool);
    // Mirrors the tool when the pointer's x is above 500.
    if (input().pointer().x > 500) EM::SetScale(tool, -1, 1, 1);
    else EM::SetScale(tool, 1, 1, 1);
    emitFromChild(tool, 3, 5);
    // The bar starts a quarter full, so erasing 0.75 of the dirt reaches 1. Without Dustobjs it
    // stays at 0.25 and the stage doesn't end.
    prograssval = (Dustobjs ? Dustobjs->erasedFraction() : 0.0f) + 0.25f;
    Loader->setActive(true);
    Bar->setActive(true);
    Bar->setLocalScale({prograssval, 1, 1});
    if (prograssval < 1) return;
    AudioControl::stopLooping();
    ScartchCard->setActive(false);
    tool->setActive(false);
    Loader->setActive(false);
    Dust->setActive(false);
    const std::string& key = cleanUpSceneFor(scenes().activeSceneName()).doneKey;
    if (!key.empty()) store().setInt(key, 1);
    // Fired after the key is stored, because a listener such as Manager::ShowStage reads it to
    // choose the stage.
    if (GameObject* listeners = onComplete.get()) EventSystem::fire(*listeners, EventKind::Click);
}

void ScratchcardDust::EndDrag() { AudioControl::stopLooping(); }

}  // namespace game
