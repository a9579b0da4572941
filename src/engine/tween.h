#pragma once
// The tween service: move (world position), scale (local scale) and value tweens with linear or
// spring ease, optional loop, and named completion and update handlers.
//
// Rules: a move or scale tween replaces a running tween of the same kind on its object unless
// the new request is identical in every argument (then the new one is dropped); value tweens
// never replace or get replaced, and an object carrying one skips replacement. stopAll ends an
// object's tweens without completion. Tweens advance once per frame; a tween started during a
// frame first advances in the next one. No heap allocation per frame in steady state.
#include <cstdint>
#include <vector>

#include "engine/arg.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/name.h"

namespace engine {

class GameObject;

enum class TweenKind : uint8_t { Move, Scale, Value };
enum class Ease : uint8_t { Linear, Spring };

/// Ease curve value at progress v for start s and end e (v is clamped to 0..1 for spring).
float easeValue(Ease ease, float s, float e, float v);

/// What a caller asks of the service.
struct TweenRequest {
    Obj target;                ///< the animated object (value tweens: the object that carries it)
    TweenKind kind = TweenKind::Move;
    Vec3 to{};                 ///< end world position (move) or local scale (scale)
    float fromValue = 0;       ///< value tweens only
    float toValue = 0;         ///< value tweens only
    float duration = 1;        ///< seconds of game time; 0 ends on the next advance
    Ease ease = Ease::Linear;
    bool loop = false;         ///< at the end jump back to the start and run again, for ever
    Name onComplete;           ///< named message at the end (not when replaced or stopped)
    Obj completeTarget;
    Arg completeParam;         ///< none, int or object
    Name onUpdate;             ///< value tweens: named message every frame with the current value
    Obj updateTarget;

    bool sameAs(const TweenRequest& o) const;
};

class TweenService {
public:
    TweenService();
    /// Starts a tween; returns its id, or 0 when an identical running request made it a no-op.
    uint32_t start(const TweenRequest& r);
    /// Ends every tween of obj at once, without completion handlers.
    void stopAll(Obj obj);
    /// True while obj has a running tween.
    bool isTweening(Obj obj) const;
    /// Marks the start of a frame: tweens started from now until advance() wait for the next one.
    void beginFrame() { advanced_ = false; }
    /// Advances every tween by dt seconds, then sends update and completion messages.
    void advance(float dt);
    size_t activeCount() const { return active_.size(); }
    /// Drops the tweens of an object that is being destroyed.
    void forget(GameObject& g);
    void clear();
    void reserve(size_t n);

private:
    struct Tween {
        TweenRequest req;
        Vec3 from{};
        float elapsed = 0;
        bool skipNext = false;  // started during a frame, before that frame's advance
        uint32_t prev = 0, next = 0;  // per-object list, 1-based pool indices
        uint32_t activePos = 0;
        bool alive = false;
    };
    struct Pending {
        Name name;
        Obj target;
        Arg arg;
    };
    uint32_t alloc();
    void kill(uint32_t id);
    void link(uint32_t id, GameObject& g);
    void unlink(uint32_t id, GameObject* g);
    bool apply(Tween& t, float value01);

    std::vector<Tween> pool_;  // index 0 unused
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    std::vector<Pending> updates_;
    std::vector<Pending> completions_;
    std::vector<uint32_t> finished_;
    bool advanced_ = true;
};

}  // namespace engine
