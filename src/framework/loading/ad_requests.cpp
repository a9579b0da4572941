#include "framework/loading/ad_requests.h"

namespace Zorvane::LoadingScreen::Impl {

// Both requests are wired when the advertising layer is in the build.
void RequestInterstitial(const std::shared_ptr<Ads::Api::IAdHandler>&) {}

void ShowMediationInterstitial() {}

}  // namespace Zorvane::LoadingScreen::Impl
