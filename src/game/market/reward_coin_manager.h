#pragma once
// Coin locks: a lock button with its price over each locked object. Tapping it opens the coin
// purchase popup; a purchase frees the object for good. Which locks are open is one string under
// rewardName ("010": lock 1 of three is open), written as soon as a lock opens.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace game {

class RewardCoinManager : public engine::Component {
    MEADOW_COMPONENT(RewardCoinManager)
  public:
    // ---- designer-set ----
    std::vector<engine::Obj> rewardObjs;        ///< lock i covers entry i
    std::vector<int> coinCounts;                ///< price on each lock button (and in its name)
    std::vector<engine::Sprite> rewardObjSprs;  ///< optional: the picture a locked object shows
    engine::Obj RewardBtnD;                     ///< lock button template: child 0 price text, child 1 image
    engine::Obj SetObject;                      ///< parent of the buttons for "VegFarms" / "FruitFarms"
    std::string rewardName;                     ///< store key of the lock string
    bool rewardOnStart = true;
    bool alignWithObj = true;
    engine::Vec2 BtnOffset{};  ///< added to each button's position (world units)
    bool isTesting = false;
    std::vector<engine::Obj> rewardBtns;  ///< the created lock buttons, one per lock

    // ---- run-time state ----
    std::vector<engine::Obj> newobj;  ///< the button recorded for each lock on offer
    std::vector<engine::Sprite> rewardObjCurSprs;
    std::vector<std::string> levelsComplete;  ///< the lock string, one entry per lock
    std::string rewardDefault;
    int rewardLength = 0;
    engine::Obj curRewardBtn;
    int curRewardId = 0;  ///< price read from the tapped button's name
    bool IsClk = false;
    bool isCreated = false;
    bool isAvailable = false;

    static engine::Ref<RewardCoinManager> instance;

    void start() override;
    void onEnable() override;
    void UnlockReward(engine::Obj obj);
    void AssignGamObj(int k);
    void EnableCurRewardObj(int n);
    void checkReward();
    static void describe(engine::Describe<RewardCoinManager>& d);

  private:
    void setUp();
    void createButtons();
};

}  // namespace game
