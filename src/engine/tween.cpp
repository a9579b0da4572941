#include "engine/tween.h"

// GCC 12 reports a false maybe-uninitialized on copies of the argument variant in vectors.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

float easeValue(Ease ease, float s, float e, float v) {
    if (ease == Ease::Linear) return s + (e - s) * v;
    v = clamp01(v);
    const float k = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
                    (1.0f + 1.2f * (1.0f - v));
    return s + (e - s) * k;
}

bool TweenRequest::sameAs(const TweenRequest& o) const {
    return target == o.target && kind == o.kind && to == o.to && fromValue == o.fromValue &&
           toValue == o.toValue && duration == o.duration && ease == o.ease && loop == o.loop &&
           onComplete == o.onComplete && completeTarget == o.completeTarget &&
           completeParam.value == o.completeParam.value && onUpdate == o.onUpdate && updateTarget == o.updateTarget;
}

TweenService::TweenService() {
    pool_.resize(1);
    reserve(1024);
}

void TweenService::reserve(size_t n) {
    pool_.reserve(n + 1);
    free_.reserve(n);
    active_.reserve(n);
    updates_.reserve(n);
    completions_.reserve(n);
    finished_.reserve(n);
}

uint32_t TweenService::alloc() {
    if (!free_.empty()) {
        uint32_t id = free_.back();
        free_.pop_back();
        return id;
    }
    pool_.emplace_back();
    return static_cast<uint32_t>(pool_.size() - 1);
}

void TweenService::link(uint32_t id, GameObject& g) {
    Tween& t = pool_[id];
    t.prev = 0;
    t.next = g.tweenHead;
    if (g.tweenHead) pool_[g.tweenHead].prev = id;
    g.tweenHead = id;
}

void TweenService::unlink(uint32_t id, GameObject* g) {
    Tween& t = pool_[id];
    if (t.prev) pool_[t.prev].next = t.next;
    else if (g) g->tweenHead = t.next;
    if (t.next) pool_[t.next].prev = t.prev;
    t.prev = t.next = 0;
}

void TweenService::kill(uint32_t id) {
    Tween& t = pool_[id];
    if (!t.alive) return;
    t.alive = false;
    GameObject* g = World::current().resolve(t.req.target);
    unlink(id, g);
    if (g && t.req.kind == TweenKind::Value && g->valueTweens > 0) --g->valueTweens;
    // Swap-remove from the dense active list.
    const uint32_t pos = t.activePos;
    const uint32_t last = active_.back();
    active_[pos] = last;
    pool_[last].activePos = pos;
    active_.pop_back();
    t.req.completeParam = Arg();
    free_.push_back(id);
}

uint32_t TweenService::start(const TweenRequest& r) {
    GameObject* g = World::current().resolve(r.target);
    if (!g) return 0;
    if (r.kind != TweenKind::Value && g->valueTweens == 0) {
        for (uint32_t id = g->tweenHead; id;) {
            Tween& t = pool_[id];
            const uint32_t next = t.next;
            if (t.req.kind == r.kind) {
                if (t.req.sameAs(r)) return 0;
                kill(id);
            }
            id = next;
        }
    }
    const uint32_t id = alloc();
    Tween& t = pool_[id];
    t.req = r;
    t.elapsed = 0;
    t.skipNext = !advanced_;
    t.alive = true;
    switch (r.kind) {
        case TweenKind::Move: t.from = g->position(); break;
        case TweenKind::Scale: t.from = g->localScale(); break;
        case TweenKind::Value:
            t.from = {r.fromValue, 0, 0};
            ++g->valueTweens;
            break;
    }
    link(id, *g);
    t.activePos = static_cast<uint32_t>(active_.size());
    active_.push_back(id);
    return id;
}

void TweenService::stopAll(Obj obj) {
    GameObject* g = World::current().resolve(obj);
    if (!g) return;
    while (g->tweenHead) kill(g->tweenHead);
}

bool TweenService::isTweening(Obj obj) const {
    GameObject* g = World::current().resolve(obj);
    return g && g->tweenHead != 0;
}

void TweenService::forget(GameObject& g) {
    while (g.tweenHead) kill(g.tweenHead);
}

bool TweenService::apply(Tween& t, float v) {
    GameObject* g = World::current().resolve(t.req.target);
    if (!g) return false;
    const TweenRequest& r = t.req;
    switch (r.kind) {
        case TweenKind::Move: {
            const Vec3 p{easeValue(r.ease, t.from.x, r.to.x, v), easeValue(r.ease, t.from.y, r.to.y, v),
                         easeValue(r.ease, t.from.z, r.to.z, v)};
            g->setPosition(p);
            break;
        }
        case TweenKind::Scale:
            g->setLocalScale({easeValue(r.ease, t.from.x, r.to.x, v), easeValue(r.ease, t.from.y, r.to.y, v),
                              easeValue(r.ease, t.from.z, r.to.z, v)});
            break;
        case TweenKind::Value:
            if (!r.onUpdate.empty()) updates_.push_back({r.onUpdate, r.updateTarget, Arg(easeValue(r.ease, r.fromValue, r.toValue, v))});
            break;
    }
    return true;
}

void TweenService::advance(float dt) {
    finished_.clear();
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t id = active_[i];
        Tween& t = pool_[id];
        if (t.skipNext) {
            t.skipNext = false;
            continue;
        }
        t.elapsed += dt;
        bool ended = false;
        if (t.elapsed >= t.req.duration - 1e-5f) {  // float sums of frame steps fall just short
            if (t.req.loop && t.req.duration > 0) {
                t.elapsed = std::fmod(t.elapsed, t.req.duration);
            } else {
                t.elapsed = t.req.duration;
                ended = true;
            }
        }
        const float v = t.req.duration > 0 ? t.elapsed / t.req.duration : 1.0f;
        if (!apply(t, v)) {
            finished_.push_back(id);  // the object is gone: end quietly
            continue;
        }
        if (ended) {
            if (!t.req.onComplete.empty()) completions_.push_back({t.req.onComplete, t.req.completeTarget, t.req.completeParam});
            finished_.push_back(id);
        }
    }
    for (uint32_t id : finished_) kill(id);
    advanced_ = true;  // tweens started by the handlers below first advance next frame
    World& w = World::current();
    // Handlers may start or stop tweens; the lists are swapped out first so that works.
    for (size_t i = 0; i < updates_.size(); ++i) w.sendMessage(updates_[i].target, updates_[i].name, updates_[i].arg);
    updates_.clear();
    for (size_t i = 0; i < completions_.size(); ++i)
        w.sendMessage(completions_[i].target, completions_[i].name, completions_[i].arg);
    completions_.clear();
}

void TweenService::clear() {
    while (!active_.empty()) kill(active_.back());
}

}  // namespace engine
