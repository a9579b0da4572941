/*
 * Connects a logging callback to every event of the game's ad handler. A constant table pairs each
 * event name with a function that fetches that event from a handler, and the callbacks are built
 * from the same table. Starting the component walks both by index, so entry and callback at one
 * position belong together.
 */
#include "framework/ads/ad_handler_debugger.h"

#include <array>

#include "engine/log.h"
#include "framework/ads/ad_handler.h"
#include "framework/common/kelbrix_game_manager.h"

namespace Zorvane::Ads::Debugging {
using namespace Api;

namespace {

// The name is a string literal and the function a captureless lambda turned into a plain pointer,
// so entries hold no state and work with whichever handler they are given.
struct Logged {
    const char* name;
    AdEventSlot& (*event)(IAdHandler&);
};

// In subscription order.
const std::array<Logged, 13> kEvents{{
    {"OnBannerAdError", [](IAdHandler& h) -> AdEventSlot& { return h.OnBannerAdError(); }},
    {"OnBannerAdLoaded", [](IAdHandler& h) -> AdEventSlot& { return h.OnBannerAdLoaded(); }},
    {"OnInterstitialAdAvailable",
     [](IAdHandler& h) -> AdEventSlot& { return h.OnInterstitialAdAvailable(); }},
    {"OnInterstitialAdFetchFailed",
     [](IAdHandler& h) -> AdEventSlot& { return h.OnInterstitialAdFetchFailed(); }},
    {"OnInterstitialAdHide", [](IAdHandler& h) -> AdEventSlot& { return h.OnInterstitialAdHide(); }},
    {"OnInterstitialAdShow", [](IAdHandler& h) -> AdEventSlot& { return h.OnInterstitialAdShow(); }},
    {"OnInterstitialAdShowFailed",
     [](IAdHandler& h) -> AdEventSlot& { return h.OnInterstitialAdShowFailed(); }},
    {"OnRewardedVideoAdAvailable",
     [](IAdHandler& h) -> AdEventSlot& { return h.OnRewardedVideoAdAvailable(); }},
    {"OnRewardedVideoAdFetchFailed",
     [](IAdHandler& h) -> AdEventSlot& { return h.OnRewardedVideoAdFetchFailed(); }},
    {"OnRewardedVideoAdHide", [](IAdHandler& h) -> AdEventSlot& { return h.OnRewardedVideoAdHide(); }},
    {"OnRewardedVideoAdResultComplete",
     [](IAdHandler& h) -> AdEventSlot& { return h.OnRewardedVideoAdResultComplete(); }},
    {"OnRewardedVideoAdShow", [](IAdHandler& h) -> AdEventSlot& { return h.OnRewardedVideoAdShow(); }},
    {"OnRewardedVideoAdShowFailed",
     [](IAdHandler& h) -> AdEventSlot& { return h.OnRewardedVideoAdShowFailed(); }},
}};

// The logging callbacks, made once and shared by every debugger.
const std::array<AdEventHandler, 13>& callbacks() {
    static const std::array<AdEventHandler, 13> all = [] {
        std::array<AdEventHandler, 13> made;
        for (size_t i = 0; i < kEvents.size(); ++i) {
            // Captures just the pointer to the literal, which outlives the callbacks; for i = 2
            // the log line starts with OnInterstitialAdAvailable.
            const char* name = kEvents[i].name;
            made[i] = AdEventHandler(nullptr, &kEvents[i], [name](const std::string& message) {
                engine::log::info("{} {}", name, message);
            });
        }
        return made;
    }();
    return all;
}

}  // namespace

// Without an advertisement facade nothing is subscribed. When there is one it must already have a
// handler, since the pointer is dereferenced for each event.
void AdHandlerDebugger::start() {
    IAdvertisement* ad = KelbrixGameManager::Advertisement();
    if (!ad) return;
    const std::shared_ptr<IAdHandler> handler = ad->AdHandler();
    for (size_t i = 0; i < kEvents.size(); ++i) kEvents[i].event(*handler).add(callbacks()[i]);
}

}  // namespace Zorvane::Ads::Debugging
