#pragma once
// Keyframe animation states defined in scene files: position offset (from the rest position),
// scale, rotation, alpha and picture swaps, looping or once. Play(state) starts from the
// beginning; a disabled animator holds its pose.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct AnimKey {
    float t = 0;  ///< seconds from the state's start
    std::optional<Vec2> offset;  ///< local position offset from the rest position (parent units)
    std::optional<Vec2> scale;   ///< local scale x, y
    std::optional<float> rotation;  ///< degrees
    std::optional<float> alpha;     ///< image colour alpha (or canvas group alpha), 0..1
    std::optional<Sprite> sprite;   ///< picture shown from this key on
};

struct AnimState {
    std::string name;
    bool loop = false;
    float length = 0;  ///< seconds; the last key's time when not given
    std::vector<AnimKey> keys;
};

class Animator : public Behaviour {
    MEADOW_COMPONENT(Animator)
public:
    std::vector<AnimState> states;
    /// State that plays when the object becomes active (empty: none).
    std::string defaultState;

    /// Starts `state` from its beginning (enable the animator to see it move).
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    bool isPlaying() const;
    const AnimState* find(const std::string& name) const;

    void awake() override;
    void onEnable() override;
    void update() override;
    bool loadCustom(std::string_view key, const yaml::Node& value, SceneLoadContext& ctx) override;
    void copyCustom(const Component& from, const CloneMap& map) override;
    static void describe(Describe<Animator>& d);

private:
    void apply();
    std::string current_;
    float time_ = 0;
    Vec3 rest_{};
    bool restKnown_ = false;
};

}  // namespace engine
