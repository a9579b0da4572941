/*
 * Plays keyframed states on the animator's own object. loadCustom fills the state list from scene
 * data, play picks a state and rewinds the clock, and update advances that clock by the frame's
 * delta time and hands over to apply, which samples the keys and writes position, scale, rotation,
 * alpha and picture. Offsets are relative to a stored rest position, so play has to settle that
 * position before the first apply of a new state. States are looked up by name on each use, and an
 * unknown name leaves the object as it is.
 */
#include "engine/components/animator.h"

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_loader.h"
#include "engine/yaml/document.h"

namespace engine {

void Animator::describe(Describe<Animator>& d) {
    d.field("defaultState", &Animator::defaultState).state("currentState", &Animator::current_);
}

// Returns the first match, so a later state with a duplicate name is unreachable. The pointer goes
// into `states` and is invalid once that list is reloaded or reassigned.
const AnimState* Animator::find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::awake() {
    rest_ = go().localPosition();
    restKnown_ = true;
}

// The default state starts only while no state was ever chosen. Enabling again later keeps the
// current state and its time, so the animation resumes where it was held.
void Animator::onEnable() {
    if (current_.empty() && !defaultState.empty()) play(defaultState);
}

// Switching away from a state that has offset keys first puts the object back at rest, otherwise
// its last offset would be built into the new state. If the previous state had none, the present
// position becomes the new rest, which picks up moves made by other code meanwhile. The name is
// stored even when no such state exists; then nothing is applied.
void Animator::play(const std::string& state) {
    GameObject& g = go();
    const AnimState* prev = find(current_);
    bool prevMoved = false;
    if (prev)
        for (const auto& k : prev->keys) prevMoved = prevMoved || k.offset.has_value();
    if (!restKnown_ || !prevMoved) rest_ = g.localPosition();
    restKnown_ = true;
    if (prevMoved) g.setLocalPosition(rest_);
    current_ = state;
    time_ = 0;
    if (find(state)) apply();
}

bool Animator::isPlaying() const {
    const AnimState* s = find(current_);
    if (!s) return false;
    // The clock runs on past the end of a state played once, so with length 2 this is true at 1.9
    // and false from 2.0 on. A looping state counts as playing even while the animator is
    // disabled.
    return s->loop || time_ < s->length;
}

void Animator::update() {
    const AnimState* s = find(current_);
    if (!s) return;
    time_ += Engine::current().time().deltaTime;
    apply();
}

namespace {
// Interpolates one property at time t, skipping keys that do not set it. Keys must be listed in
// ascending time, because `before` is the last one at or before t and `after` the first one later.
// Values 0 at t=0 and 10 at t=2 give 2.5 at t=0.5. Outside the keyed range the nearest key's value
// holds, and with no key for the property the empty result tells apply to leave it alone.
template <typename T, typename Get>
std::optional<T> sample(const AnimState& s, float t, Get get) {
    const AnimKey* before = nullptr;
    const AnimKey* after = nullptr;
    for (const AnimKey& k : s.keys) {
        if (!get(k)) continue;
        if (k.t <= t) before = &k;
        else if (!after) after = &k;
    }
    if (!before && !after) return std::nullopt;
    if (!before) return *get(*after);
    if (!after) return *get(*before);
    const float span = after->t - before->t;
    const float f = span > 0 ? (t - before->t) / span : 1.0f;
    const T a = *get(*before), b = *get(*after);
    if constexpr (std::is_same_v<T, Vec2>) return Vec2{lerp(a.x, b.x, f), lerp(a.y, b.y, f)};
    else return lerp(a, b, f);
}
}  // namespace

void Animator::apply() {
    const AnimState* s = find(current_);
    if (!s) return;
    float t = time_;
    // At time 5 a state of length 2 samples t=1 when looping and t=2 when played once. Length 0
    // skips this and uses the raw clock.
    if (s->length > 0) t = s->loop ? std::fmod(time_, s->length) : std::min(time_, s->length);
    GameObject& g = go();
    if (auto o = sample<Vec2>(*s, t, [](const AnimKey& k) { return k.offset; }))
        g.setLocalPosition({rest_.x + o->x, rest_.y + o->y, rest_.z});
    if (auto sc = sample<Vec2>(*s, t, [](const AnimKey& k) { return k.scale; }))
        g.setLocalScale({sc->x, sc->y, g.localScale().z});
    if (auto r = sample<float>(*s, t, [](const AnimKey& k) { return k.rotation; })) g.setLocalRotation(*r);
    if (auto a = sample<float>(*s, t, [](const AnimKey& k) { return k.alpha; })) {
        if (auto* img = g.getComponent<Image>()) img->color.a = *a;
        else if (auto* cg = g.getComponent<CanvasGroup>()) cg->alpha = *a;
    }
    // Pictures switch without blending: the last sprite key already reached wins. Before the first
    // one is reached, that first picture is shown early, so the previous state's picture does not
    // linger.
    const AnimKey* pic = nullptr;
    for (const AnimKey& k : s->keys)
        if (k.sprite && k.t <= t) pic = &k;
    if (!pic)
        for (const AnimKey& k : s->keys)
            if (k.sprite) {
                pic = &k;
                break;
            }
    if (pic)
        if (auto* img = g.getComponent<Image>()) img->sprite = *pic->sprite;
}

bool Animator::loadCustom(std::string_view key, const yaml::Node& value, SceneLoadContext& ctx) {
    if (key != "states") return false;
    if (!value.isMap()) ctx.fail(value, "animator states must be a map of state name to clip");
    // Loading replaces the whole list, so states from an earlier load do not pile up.
    states.clear();
    for (const yaml::Entry& state : value.entries()) {
        AnimState st;
        st.name = ctx.readKey(state.key);
        const yaml::Node& n = state.value;
        if (!n.isMap()) ctx.fail(n, "animator state '" + st.name + "' must be a map");
        for (const yaml::Entry& f : n.entries()) {
            const std::string k = ctx.readKey(f.key);
            if (k == "loop") st.loop = ctx.readBool(f.value);
            else if (k == "length") st.length = ctx.readFloat(f.value);
            else if (k == "keys") {
                if (!f.value.isSequence()) ctx.fail(f.value, "keys must be a list");
                for (const yaml::Node& kn : f.value.items()) {
                    AnimKey key;
                    if (!kn.isMap()) ctx.fail(kn, "a key must be a map");
                    for (const yaml::Entry& kf : kn.entries()) {
                        const std::string kk = ctx.readKey(kf.key);
                        if (kk == "t") key.t = ctx.readFloat(kf.value);
                        else if (kk == "offset") key.offset = ctx.readVec2(kf.value);
                        else if (kk == "scale") {
                            if (kf.value.isScalar()) {
                                const float s = ctx.readFloat(kf.value);
                                key.scale = Vec2{s, s};
                            } else {
                                key.scale = ctx.readVec2(kf.value);
                            }
                        } else if (kk == "rotation") key.rotation = ctx.readFloat(kf.value);
                        else if (kk == "alpha") key.alpha = ctx.readFloat(kf.value);
                        else if (kk == "sprite") key.sprite = ctx.readSprite(kf.value);
                        else ctx.fail(kf.key, "unknown animator key field '" + kk + "'");
                    }
                    st.keys.push_back(key);
                }
            } else {
                ctx.fail(f.key, "unknown animator state field '" + k + "'");
            }
        }
        // A missing or non-positive length falls back to the time of the last listed key: keys at
        // 0, 0.5 and 1.5 give 1.5. A single key at 0 leaves the length 0.
        if (st.length <= 0 && !st.keys.empty()) st.length = st.keys.back().t;
        states.push_back(std::move(st));
    }
    return true;
}

// `from` must be an Animator, as the cast is unchecked. The states are copied by value, so a clone
// can change its own.
void Animator::copyCustom(const Component& from, const CloneMap&) {
    states = static_cast<const Animator&>(from).states;
}

}  // namespace engine
