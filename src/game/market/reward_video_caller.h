#pragma once
// Scene wiring for a "watch a video" button: Show() asks the reward video handler for a video
// and raises OnRewarded when the video grants its reward (not when it is closed early).
#include "engine/component.h"
#include "game/shell/event_list.h"

namespace game {

class RewardVideoCaller : public engine::Component {
    MEADOW_COMPONENT(RewardVideoCaller)
public:
    EventList OnRewarded;

    void Show();
    bool loadCustom(std::string_view key, const engine::yaml::Node& value, engine::SceneLoadContext& ctx) override;
    void copyCustom(const engine::Component& from, const engine::CloneMap& map) override;
    static void describe(engine::Describe<RewardVideoCaller>& d);
};

}  // namespace game
