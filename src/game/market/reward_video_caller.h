#pragma once
// Scene wiring for a "watch a video" button: Show() asks the reward video handler for a video
// and raises OnRewarded when the video grants its reward (not when it is closed early).
// Prepare() asks for a video when there is none.
#include "engine/component.h"
#include "game/shell/event_list.h"

namespace game {

class RewardVideoCaller : public engine::Component {
    MEADOW_COMPONENT(RewardVideoCaller)
  public:
    EventList OnRewarded;

    void Show();
    /// Asks the ad layer for a video when none is loaded (bound where the child learns that
    /// there is none, so that the next try finds one).
    void Prepare();
    bool loadCustom(std::string_view key, const engine::yaml::Node& value,
                    engine::SceneLoadContext& ctx) override;
    void copyCustom(const engine::Component& from, const engine::CloneMap& map) override;
    static void describe(engine::Describe<RewardVideoCaller>& d);
};

}  // namespace game
