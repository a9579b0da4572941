/*
 * Collects shorthand for moving, scaling, fading, showing and measuring scene objects. The timed
 * moves and scalings gather in startTween, which builds one request and hands it to the tween
 * system, so these calls return before the motion is done. Whoever needs the end of a motion
 * passes an object and a handler name. ValueUpdate builds its own request, and FadeTo uses the
 * image's cross-fade. Object arguments are used without a null check, and a missing component is
 * either added or reported by an EngineError, depending on the helper.
 */
#include "game/shell/extension_methods.h"

#include "engine/components/animator.h"
#include "engine/components/camera.h"
#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/random.h"

namespace game {
using namespace engine;

namespace {

void jumpToStart(Obj obj, Obj startPosObj) { obj->setPosition(startPosObj->position()); }

void startTween(Obj obj, TweenKind kind, Vec3 to, float time, Ease ease, bool loop, Obj target,
                const std::string& onComplete, Arg param) {
    TweenRequest r{obj, kind, to};
    r.duration = time;
    r.ease = ease;
    r.loop = loop;
    // Without a handler name, target and param are dropped and the tween ends without a message.
    if (!onComplete.empty()) {
        r.onComplete = Name(onComplete);
        r.completeTarget = target;
        r.completeParam = std::move(param);
    }
    tweens().start(r);
}

void startMove(Obj obj, Vec3 to, float time, Obj target, const std::string& onComplete, Arg param, bool loop = false) {
    startTween(obj, TweenKind::Move, to, time, Ease::Linear, loop, target, onComplete, std::move(param));
}

void startScale(Obj obj, Vec3 to, float time, Ease ease, Obj target, const std::string& onComplete, Arg param) {
    startTween(obj, TweenKind::Scale, to, time, ease, false, target, onComplete, std::move(param));
}

// The object-to-object moves: the end is read now; the object is shown and put at its start.
void moveBetween(Obj obj, Obj startPosObj, Obj endPosObj, float time, Obj target, const std::string& onComplete,
                 Arg param) {
    // Read before the jump, so an end object that is obj itself, or a child of it, still gives its
    // place from before the move.
    const Vec3 end = endPosObj->position();
    obj->setActive(true);
    jumpToStart(obj, startPosObj);
    startMove(obj, end, time, target, onComplete, std::move(param));
}

// For callers that need an existing group: it throws with the object's path instead of adding one.
CanvasGroup& groupOf(Obj obj) {
    auto* g = obj->getComponent<CanvasGroup>();
    if (!g) throw EngineError(obj->path() + " has no CanvasGroup");
    return *g;
}

// For callers that change the group: it adds one when the object has none, so they work on plain
// objects too.
CanvasGroup& ensureGroup(Obj obj) {
    auto* g = obj->getComponent<CanvasGroup>();
    return g ? *g : *obj->addComponent<CanvasGroup>();
}

Image& imageOf(Obj obj) {
    auto* i = obj->getComponent<Image>();
    if (!i) throw EngineError(obj->path() + " has no Image");
    return *i;
}

}  // namespace

// ---- motion ------------------------------------------------------------------------------------

void ExtensionMethods::moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time) {
    moveTo(obj, startPosObj, endPosObj, time, Obj(), std::string());
}

void ExtensionMethods::moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time, Obj ScriptRef,
                              const std::string& onComplete) {
    moveBetween(obj, startPosObj, endPosObj, time, ScriptRef, onComplete, Arg());
}

void ExtensionMethods::moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time, Obj ScriptRef,
                              const std::string& onComplete, int paramInt) {
    moveBetween(obj, startPosObj, endPosObj, time, ScriptRef, onComplete, Arg(paramInt));
}

void ExtensionMethods::moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time, Obj ScriptRef,
                              const std::string& onComplete, Obj paramObj) {
    moveBetween(obj, startPosObj, endPosObj, time, ScriptRef, onComplete, Arg(paramObj));
}

// The moves to a fixed position don't activate the object, unlike the moves between two objects.
// An inactive object has to be shown by the caller.
void ExtensionMethods::moveTo(Obj obj, Obj startPosObj, Vec3 Position, float time) {
    moveTo(obj, startPosObj, Position, time, Obj(), std::string());
}

void ExtensionMethods::moveTo(Obj obj, Obj startPosObj, Vec3 Position, float time, Obj ScriptRef,
                              const std::string& onComplete) {
    jumpToStart(obj, startPosObj);
    startMove(obj, Position, time, ScriptRef, onComplete, Arg());
}

void ExtensionMethods::scaleTo(Obj obj, float x, float y, float z, float time) {
    startScale(obj, {x, y, z}, time, Ease::Linear, Obj(), std::string(), Arg());
}

void ExtensionMethods::scaleTo(Obj obj, float x, float y, float z, float time, Obj ScriptRef,
                               const std::string& onComplete) {
    startScale(obj, {x, y, z}, time, Ease::Linear, ScriptRef, onComplete, Arg());
}

void ExtensionMethods::scaleTo(Obj obj, float x, float y, float z, float time, Obj ScriptRef,
                               const std::string& onComplete, Obj paramObj) {
    startScale(obj, {x, y, z}, time, Ease::Linear, ScriptRef, onComplete, Arg(paramObj));
}

void ExtensionMethods::popUp(Obj obj, float StartScale, float endScale, float time) {
    popUp(obj, StartScale, endScale, time, Obj(), std::string());
}

void ExtensionMethods::popUp(Obj obj, float StartScale, float endScale, float time, Obj ScriptRef,
                             const std::string& onComplete) {
    obj->setActive(true);
    // The request carries only the end scale, so the start scale has to be on the object before
    // the tween starts.
    obj->setLocalScale({StartScale, StartScale, StartScale});
    startScale(obj, {endScale, endScale, endScale}, time, Ease::Spring, ScriptRef, onComplete, Arg());
}

// Runs a number from fromValue to toValue instead of moving anything. Both the update and the
// completion handler are looked for on ScriptRef; obj is the object the tween belongs to.
void ExtensionMethods::ValueUpdate(Obj obj, float fromValue, float toValue, float time, Obj ScriptRef,
                                   const std::string& onUpdate, const std::string& onComplete) {
    TweenRequest r{obj, TweenKind::Value};
    r.fromValue = fromValue;
    r.toValue = toValue;
    r.duration = time;
    r.onUpdate = Name(onUpdate);
    r.updateTarget = ScriptRef;
    r.onComplete = Name(onComplete);
    r.completeTarget = ScriptRef;
    tweens().start(r);
}

void ExtensionMethods::arrowhandAnim(Obj obj, Obj startPosObj, Obj endPosObj, float time) {
    const Vec3 end = endPosObj->position();
    obj->setActive(true);
    jumpToStart(obj, startPosObj);
    // The last argument makes the move loop, so it has no completion handler. HideHand ends it.
    startMove(obj, end, time, Obj(), std::string(), Arg(), true);
}

void ExtensionMethods::HideHand(Obj obj) {
    // Stops all tweens of the object, not just the looping move, before it is hidden.
    tweens().stopAll(obj);
    obj->setActive(false);
}

void ExtensionMethods::FadeTo(Obj obj, float startVal, float endVal, float time) {
    obj->setActive(true);
    Image& img = imageOf(obj);
    // The fade works on the image's own renderer alpha and not on a CanvasGroup, so getAlpha
    // doesn't see it. The start value is set first because crossFadeAlpha is given only the end.
    img.rendererAlpha = startVal;
    img.crossFadeAlpha(endVal, time);
}

// ---- objects -----------------------------------------------------------------------------------

Vec3 ExtensionMethods::GetPosition(Obj obj) { return obj->position(); }
void ExtensionMethods::SetPosition(Obj obj, Vec3 Pos) { obj->setPosition(Pos); }
void ExtensionMethods::SetPosition(Obj obj, Obj targetObj) { obj->setPosition(targetObj->position()); }
void ExtensionMethods::SetPosition(Obj obj, float posX, float posY, float posZ) { obj->setPosition({posX, posY, posZ}); }
Vec3 ExtensionMethods::GetScale(Obj obj) { return obj->localScale(); }
void ExtensionMethods::SetScale(Obj obj, float s) { obj->setLocalScale({s, s, s}); }
void ExtensionMethods::SetScale(Obj obj, float x, float y, float z) { obj->setLocalScale({x, y, z}); }

// Sizes the object from the sprite, so the old size is lost: 1.5 by 2 units at ratio 100 give 150
// by 200. Returns the same object, so calls can be chained.
Obj ExtensionMethods::SetSprite(Obj obj, Sprite spr, float ratio, bool visible) {
    imageOf(obj).sprite = spr;
    const Vec2 units = spr.sizeUnits();
    obj->setSize({units.x * ratio, units.y * ratio});
    obj->setActive(visible);
    return obj;
}

Sprite ExtensionMethods::GetSprite(Obj obj) { return imageOf(obj).sprite; }

// Switches input on the object through its group and leaves the alpha alone, so a locked object
// looks the same.
void ExtensionMethods::EnableDrag(Obj obj, bool mode) {
    CanvasGroup& g = ensureGroup(obj);
    g.interactable = mode;
    g.blocksRaycasts = mode;
}

// Hides by alpha and input while the object stays active. Code that asks whether it is active gets
// the same answer either way.
void ExtensionMethods::VisibleObj(Obj obj, bool mode) {
    CanvasGroup& g = ensureGroup(obj);
    g.alpha = mode ? 1.0f : 0.0f;
    g.interactable = mode;
    g.blocksRaycasts = mode;
}

float ExtensionMethods::getAlpha(Obj obj) { return groupOf(obj).alpha; }

// This is a sum, not an average: three fully visible groups give 3, and an empty list gives 0. One
// object without a group makes the whole call throw.
float ExtensionMethods::getAlpha(const std::vector<Obj>& objs) {
    float sum = 0;
    for (Obj o : objs) sum += groupOf(o).alpha;
    return sum;
}

void ExtensionMethods::setAlpha(Obj obj, float alpha) { groupOf(obj).alpha = alpha; }

// Puts the object at the world point under the pointer. The camera is looked up by name on each
// call, so a new scene's camera is picked up, and a missing one throws.
void ExtensionMethods::getMousePosition(Obj obj) {
    Obj camObj = world().find("Main Camera");
    Camera* cam = camObj ? camObj->getComponent<Camera>() : nullptr;
    if (!cam) throw EngineError("no active \"Main Camera\" to follow the pointer with");
    obj->setPosition(cam->screenToWorld(input().pointer(), 100));
}

// Measures in x and y only, so depth doesn't count: (0, 0, 5) and (3, 4, 9) are 5 apart.
float ExtensionMethods::getDistance(Obj obj, Obj targetObj) {
    return (obj->position().xy() - targetObj->position().xy()).length();
}

int ExtensionMethods::Length(Obj obj) { return static_cast<int>(obj->childCount()); }

// Visible sets the active state before the animator is even looked up, so the object has already
// changed when the exception for a missing Animator is thrown.
void ExtensionMethods::Play(Obj obj, const std::string& StateName, bool Visible) {
    obj->setActive(Visible);
    auto* anim = obj->getComponent<Animator>();
    if (!anim) throw EngineError(obj->path() + " has no Animator");
    // Enabled first, so that an animator switched off earlier can play the state.
    anim->setEnabled(true);
    anim->play(StateName);
}

// Shuffles in place by drawing from a shrinking copy, so each element is used exactly once and
// duplicates keep their number. From {1, 2, 3}, the draws 1, 1, 0 give {2, 3, 1}. An empty array
// draws nothing. The result is the caller's own vector, not a copy.
std::vector<int>& ExtensionMethods::ShuffleArray(std::vector<int>& ary) {
    std::vector<int> list(ary.begin(), ary.end());
    for (size_t j = 0; j < ary.size(); ++j) {
        // The upper bound has to be exclusive, since the result is used directly as an index into
        // list.
        const int index = Random::shared().range(0, static_cast<int>(list.size()));
        ary[j] = list[static_cast<size_t>(index)];
        list.erase(list.begin() + index);
    }
    return ary;
}

}  // namespace game
