#pragma once
// Video locks: a lock button over each locked object; tapping it offers a reward video (or says
// that none is there), and a video watched to its reward frees the object for good. Which locks
// are open is one string under rewardName, as for coin locks.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/particles.h"
#include "engine/math.h"
#include "game/shell/event_list.h"

namespace game {

class RewardManager : public engine::Component {
    MEADOW_COMPONENT(RewardManager)
  public:
    // ---- designer-set ----
    std::vector<engine::Obj> rewardObjs;
    std::vector<engine::Obj> ParentObj;  ///< parent of lock button i
    engine::Obj RewardBtnD;              ///< lock button template
    engine::Ref<engine::ParticleSystem> rewardPart;
    engine::Sprite BtnImg1;  ///< what a locked object shows
    engine::Sprite BtnImg2;  ///< what an unlocked object shows
    engine::Obj adPop1;      ///< watch-a-video popup
    engine::Obj adPop2;      ///< no-video popup
    EventList unlockHome;    ///< raised after each unlock
    std::string rewardName;
    bool isTesting = false;  ///< the watch button closes the popup without a video
    bool resetAll = false;   ///< wipes the whole progress store at start
    bool rewardOnStart = true;
    bool alignWithObj = true;
    engine::Vec2 BtnOffset{};

    // ---- run-time state ----
    std::vector<engine::Obj> rewardBtns;
    engine::Obj curRewardBtn;
    int curRewardId = 0;
    std::vector<std::string> levelsComplete;
    std::string rewardDefault;
    int rewardLength = 0;
    bool isAvailable = false;

    static engine::Ref<RewardManager> instance;

    void start() override;
    void StartReward();
    void rewardAdClick(engine::Obj rew);
    void closeAndPlayAd();
    void videoAvailable();
    void OnReward();
    /// The video granted its reward: opens the lock on offer.
    void onVideoComplete();
    bool loadCustom(std::string_view key, const engine::yaml::Node& value,
                    engine::SceneLoadContext& ctx) override;
    void copyCustom(const engine::Component& from, const engine::CloneMap& map) override;
    static void describe(engine::Describe<RewardManager>& d);

  private:
    void showPicture(size_t i, const engine::Sprite& s);
};

}  // namespace game
