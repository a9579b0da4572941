#pragma once
// Shows or removes the live ad handler's banner when its scene starts.
#include "engine/component.h"
#include "framework/ads/banner_position.h"

class BannerActivate : public engine::Component {
    MEADOW_COMPONENT(BannerActivate)
  public:
    bool AdShow = true;  ///< designer-set: request the banner, else remove it
    int position =
        static_cast<int>(BannerPosition::Bottom);  ///< designer-set: BannerPosition (0 top, 1 bottom)

    void start() override;
    static void describe(engine::Describe<BannerActivate>& d);
};
