#pragma once
// Pointer and key input, and the event system that turns pointer events into begin-drag, drag,
// end-drag and click events of scene objects. One pointer at a time (mouse or first finger).
#include <optional>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

/// A rect in output pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

struct PointerEvent {
    enum Type { Down, Move, Up } type = Move;
    Vec2 screen;  ///< output pixels, origin bottom-left
    /// Scene changes that had happened when the event happened (Input::sceneEpoch()); -1: the
    /// current one. A backend that learns of events late (a long frame) stamps older ones.
    int epoch = -1;
};

class Input {
public:
    /// Queued by the backend or the script runner; handled at the start of the next frame.
    void push(PointerEvent e) {
        if (e.epoch < 0) e.epoch = epoch_;
        queue_.push_back(e);
    }
    /// Number of scene changes so far. A touch that began before the latest one does nothing.
    int sceneEpoch() const { return epoch_; }
    /// Called when a scene replaces the previous one: the touch in progress is over.
    void sceneChanged() {
        ++epoch_;
        guiDown_.reset();
    }
    void pushBackKey() { backPending_ = true; }
    /// Current pointer position in output pixels (origin bottom-left).
    Vec2 pointer() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    /// True in the frame in which the back key went down.
    /// Not while a full-screen layer owns the input (a shown ad answers the back key itself).
    bool backKeyDown() const { return backDown_ && !shieldAll_; }
    /// The back key of this frame whatever layer is up (for that layer).
    bool backKeyDownUnshielded() const { return backDown_; }

    /// Screen areas that a layer drawn over the scene owns (a banner; everything while a
    /// full-screen ad shows): a press there does not reach scene objects. The layer sets them
    /// every frame; they apply to the presses of the next frames.
    void setShield(bool fullScreen, const std::vector<ScreenRect>& areas) {
        shieldAll_ = fullScreen;
        shield_.assign(areas.begin(), areas.end());  // keeps its capacity: no allocation per frame
    }
    bool shielded(Vec2 screen) const {
        if (shieldAll_) return true;
        for (const ScreenRect& r : shield_)
            if (r.contains(screen)) return true;
        return false;
    }
    /// Events and back key waiting for the next frame (for session recording).
    const std::vector<PointerEvent>& queued() const { return queue_; }
    bool backPending() const { return backPending_; }

    // Engine side.
    std::vector<PointerEvent> takeQueue();
    void beginFrame();
    void setPointer(Vec2 p, bool held) {
        pointer_ = p;
        held_ = held;
    }
    /// Clicks of this frame for the immediate-mode GUI: press and release positions.
    struct GuiClick {
        Vec2 down, up;
    };
    std::vector<GuiClick>& guiClicks() { return guiClicks_; }

private:
    std::vector<PointerEvent> queue_;
    Vec2 pointer_{};
    bool held_ = false;
    bool backPending_ = false;
    bool backDown_ = false;
    std::vector<GuiClick> guiClicks_;
    std::optional<Vec2> guiDown_;
    int epoch_ = 0;
    int touchEpoch_ = -1;  // epoch of the touch held down now (-1: none, or one that is void)
    bool shieldAll_ = false;
    std::vector<ScreenRect> shield_;
    friend class EventSystem;
};

/// Hit tests and dispatches pointer events to event bindings and buttons.
class EventSystem {
public:
    /// Pixels the pointer must move from the press before a drag begins.
    float dragThreshold = 10;

    void process(Input& input);
    /// Topmost object under the screen point whose raycast target and canvas groups allow a hit.
    Obj raycast(Vec2 screen) const;
    /// True when canvas groups above g (and g's own) let the pointer hit it.
    static bool groupsAllowRaycast(const GameObject& g);
    /// True when canvas groups let g's buttons be clicked.
    static bool groupsInteractable(const GameObject& g);
    /// True when a touch on g does something: g is a visible hit target under open canvas groups
    /// and a drag, pointer or click binding or a clickable button answers from g or a parent.
    static bool takesTouches(const GameObject& g);
    Obj pressed() const { return press_; }
    /// Forgets the touch in progress (a scene change): its release clicks nothing.
    void cancel();
    /// The object hit by a press that began in this frame (also when released in it), or null.
    Obj pressedThisFrame() const { return pressedNow_; }
    /// True when a press began in this frame (whatever it hit); pressPosition() is where.
    bool pressBeganThisFrame() const { return pressBegan_; }
    /// Screen pixels (origin bottom-left) of the last press.
    Vec2 pressPosition() const { return pressPos_; }
    Obj dragging() const { return dragging_ ? drag_ : Obj(); }
    /// Fires the bindings of kind k on g (and Button clicks for ButtonClick).
    static void fire(GameObject& g, EventKind k);
    /// The same, giving `value` to the bindings that have no arg of their own.
    static void fire(GameObject& g, EventKind k, const Arg& value);

private:
    void down(Vec2 p);
    void move(Vec2 p);
    void up(Vec2 p);
    Obj handlerFor(Obj hit, EventKind k) const;
    Obj dragHandlerFor(Obj hit) const;
    Obj clickTarget(Obj hit) const;

    Obj press_;      // object hit at the press
    Obj drag_;       // object that receives drag events
    Obj click_;      // object that would receive the click
    Obj downObj_;    // receiver of pointerDown / pointerUp
    Obj pressedNow_; // hit by a press of this frame
    bool pressBegan_ = false;
    Vec2 pressPos_{};
    bool dragging_ = false;
};

}  // namespace engine
