#pragma once
// Scene components that ask the framework's advertisement facade to preload one ad kind when
// their scene starts. Reading the facade is the composition root's first use, if nothing used it
// before.
#include "engine/component.h"

namespace Zorvane::Ads {

class PreloadInterstitialAd : public engine::Component {
    MEADOW_COMPONENT(PreloadInterstitialAd)
  public:
    void start() override;
    static void describe(engine::Describe<PreloadInterstitialAd>&) {}
};

class PreloadRewardedVideoAd : public engine::Component {
    MEADOW_COMPONENT(PreloadRewardedVideoAd)
  public:
    void start() override;
    static void describe(engine::Describe<PreloadRewardedVideoAd>&) {}
};

}  // namespace Zorvane::Ads
