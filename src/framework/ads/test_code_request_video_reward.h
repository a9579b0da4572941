#pragma once
// A test scene's read-out of a reward video's outcome. Nothing in the code calls GiveReward or
// GiveNoReward; a test scene binds them to its controls.
#include "engine/component.h"
#include "engine/components/ui.h"

class TestCode_RequestVideoReward : public engine::Component {
    MEADOW_COMPONENT(TestCode_RequestVideoReward)
  public:
    /// The one created last.
    static engine::Ref<TestCode_RequestVideoReward> Instance;
    engine::Ref<engine::Text> RewardVideoText;  ///< designer-set

    void awake() override { Instance = this; }
    void start() override;
    void GiveReward();
    void GiveNoReward();
    static void describe(engine::Describe<TestCode_RequestVideoReward>& d);

  private:
    void show(const char* text);
};
