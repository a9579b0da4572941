/*
 * Lets scene events ask for a reward video and raises an event list once the reward is granted.
 * Show does nothing when there is no ad handler.
 */
#include "game/market/reward_video_caller.h"

#include "game/market/video_ad_handler.h"

namespace game {
using namespace engine;

void RewardVideoCaller::describe(Describe<RewardVideoCaller>& d) {
    d.handler("Show", &RewardVideoCaller::Show).handler("Prepare", &RewardVideoCaller::Prepare);
}

void RewardVideoCaller::Prepare() {
    VideoAdHandler* h = VideoAdHandler::Instance.get();
    if (h && !h->IsRewardedVideoAvailable()) h->ShowRewardVideo(nullptr);  // no video: only asks for one
}

// OnRewarded is the one key handled here; false is returned for the rest.
bool RewardVideoCaller::loadCustom(std::string_view key, const yaml::Node& value, SceneLoadContext& ctx) {
    if (key != "OnRewarded") return false;
    OnRewarded.load(value, ctx, gameObject());
    return true;
}

void RewardVideoCaller::copyCustom(const Component& from, const CloneMap& map) {
    OnRewarded.copyFrom(static_cast<const RewardVideoCaller&>(from).OnRewarded, map);
}

void RewardVideoCaller::Show() {
    VideoAdHandler* h = VideoAdHandler::Instance.get();
    if (!h) return;
    // The callback tests this Ref before raising the event, because the component may be gone when
    // the video ends.
    Ref<RewardVideoCaller> self(this);
    h->ShowRewardVideo([self] {
        if (RewardVideoCaller* c = self.get()) c->OnRewarded.raise();
    });
}

}  // namespace game
