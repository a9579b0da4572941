/*
 * Adapts the mediation handler to the live game: it detects the first run, publishes itself
 * through Instance and changes how interstitials are shown and retried. Waking lets the base class
 * read the account ids, then checks the stored volume marker; the flag set there later blocks
 * ShowInterstitial.
 */
#include "framework/ads/brevan_mediation_handler.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/progress_store.h"

using namespace engine;

Ref<Brevan_MediationHandler> Brevan_MediationHandler::Instance;
std::string Brevan_MediationHandler::outputMessage;
bool Brevan_MediationHandler::gameFirstStart = false;

void Brevan_MediationHandler::describe(Describe<Brevan_MediationHandler>& d) {
    d.base<MediationHandler>()
        .field("ShowTestSuite", &Brevan_MediationHandler::ShowTestSuite)
        .state("InterstitialFailedToLoadChecker", &Brevan_MediationHandler::InterstitialFailedToLoadChecker)
        .handler("RequestBanner", &Brevan_MediationHandler::RequestBanner)
        .handler("DestroyBanner", &Brevan_MediationHandler::DestroyBanner)
        .handler("ShowInterstitial", &Brevan_MediationHandler::ShowInterstitial);
}

void Brevan_MediationHandler::awake() {
    MediationHandler::awake();
    ProgressStore& s = store();
    // SetVolume marks a finished first run: writing 1 keeps later starts from overwriting the
    // stored volumes.
    if (s.getInt("SetVolume") == 0) {
        s.setInt("SetVolume", 1);
        s.setFloat("BGMVolume", 1.0f);
        s.setFloat("SoundVolume", 1.0f);
        gameFirstStart = true;
    }
    Instance = this;
    world().keepAcrossLoads(gameObject());
}

void Brevan_MediationHandler::update() {
    // Moves a tenth of the way to the newest frame time: from 0.010 with a frame of 0.020 it
    // becomes 0.011.
    deltaTime += (time().unscaledDeltaTime - deltaTime) * 0.1f;
}

void Brevan_MediationHandler::RequestBanner(const std::string& position) {
    requestBannerAt(position == "BOTTOM" ? ads::BannerPosition::Bottom : ads::BannerPosition::Top);
}

void Brevan_MediationHandler::ShowInterstitial() {
    // Checked before the base method, so the banner also stays up. The test panel's button lands
    // here too, as the call is virtual.
    if (gameFirstStart) {
        // A child's very first visit to the game is never interrupted by an advertisement.
        log::info("Interstitial is not shown in the game's first start");
        return;
    }
    MediationHandler::ShowInterstitial();
}

void Brevan_MediationHandler::HandleInterstitialFailedToLoad(const std::string& message) {
    MediationHandler::HandleInterstitialFailedToLoad(message);
    // Failures one and two request again; the third raises the counter to 3 and stops. A
    // successful load does not reset the counter here.
    if (++InterstitialFailedToLoadChecker <= 2) RequestInterstitial();
}

ads::AdRequest Brevan_MediationHandler::CreateAdRequest() {
    return ads::AdRequest::Builder()
        .tagForChildDirectedTreatment(Engine::current().ads().settings().childDirected)
        .build();
}
