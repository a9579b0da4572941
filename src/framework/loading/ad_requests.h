#pragma once
// The two places where scene loading asks for an interstitial ad, kept in one visible spot: the
// null loading screen asks the framework's ad handler, the loading screen's ad step asks the live
// mediation handler (Brevan_MediationHandler::Instance), which shows one only if one is loaded.
#include <memory>

namespace Zorvane::Ads::Api {
class IAdHandler;
}

namespace Zorvane::LoadingScreen::Impl {

/// Asks the framework's ad handler for an interstitial, with two callbacks that do nothing.
/// A missing handler asks nothing.
void RequestInterstitial(const std::shared_ptr<Ads::Api::IAdHandler>& adHandler);

/// Asks the mediation ad handler to show its interstitial (it shows one only if one is loaded).
/// The caller learns nothing of the outcome.
void ShowMediationInterstitial();

}  // namespace Zorvane::LoadingScreen::Impl
