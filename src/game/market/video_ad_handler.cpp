#include "game/market/video_ad_handler.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {
using namespace engine;

Ref<VideoAdHandler> VideoAdHandler::Instance;
VideoAdHandler::Callback VideoAdHandler::callBack;
VideoAdHandler::Callback VideoAdHandler::failedCallback;
VideoAdHandler::StartCallback VideoAdHandler::startCallback;
RewardedVideoSource* (*VideoAdHandler::videoSource)() = nullptr;

void VideoAdHandler::describe(Describe<VideoAdHandler>& d) {
    d.handler("OnVideoClosed", &VideoAdHandler::OnVideoClosed)
        .handler("OnVideoFailed", &VideoAdHandler::OnVideoFailed)
        .handler("OnStartCallback", &VideoAdHandler::OnStartCallback);
}

RewardedVideoSource* VideoAdHandler::source() { return videoSource ? videoSource() : nullptr; }

void VideoAdHandler::awake() {
    Instance = this;
    frameThread_ = std::this_thread::get_id();
    world().keepAcrossLoads(gameObject());
}

void VideoAdHandler::onDestroy() {
    // The ad layer drops subscriptions of objects that are gone; its SDK may already be shut
    // down when the app quits, so nothing is called here.
    subscribed_ = false;
}

void VideoAdHandler::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueLock_);
    queued_.push_back(std::move(fn));
}

void VideoAdHandler::update() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        now.swap(queued_);
    }
    for (auto& fn : now) fn();
}

bool VideoAdHandler::IsRewardedVideoAvailable() const {
    RewardedVideoSource* v = source();
    return v && v->isLoaded();
}

void VideoAdHandler::ShowRewardVideo(Callback cb) {
    if (IsRewardedVideoAvailable()) {
        ShowRewardVideo(std::move(cb), nullptr, nullptr);
        return;
    }
    if (RewardedVideoSource* v = source()) v->request();
}

void VideoAdHandler::ShowRewardVideo(Callback onComplete, Callback onFail, StartCallback onStart) {
    RewardedVideoSource* v = source();
    if (!v || !v->isLoaded()) {
        if (v) v->request();
        return;
    }
    callBack = std::move(onComplete);
    failedCallback = std::move(onFail);
    if (!subscribed_) {
        v->subscribe(this);
        subscribed_ = true;
    }
    v->show();
    if (onStart) startCallback = std::move(onStart);
}

void VideoAdHandler::OnVideoCompleted(const std::string& rewardType, double amount) {
    if (!onFrameThread()) {
        post([this, rewardType, amount] { OnVideoCompleted(rewardType, amount); });
        return;
    }
    log::info("reward video granted {} {}", amount, rewardType);
    Callback cb = std::move(callBack);
    callBack = nullptr;
    failedCallback = nullptr;
    startCallback = nullptr;
    if (cb) cb();
}

void VideoAdHandler::OnVideoClosed() {
    if (!onFrameThread()) {
        post([this] { OnVideoClosed(); });
        return;
    }
    RewardedVideoSource* v = source();
    if (v && subscribed_) v->unsubscribe(this);
    subscribed_ = false;
    if (v) v->request();
}

void VideoAdHandler::OnVideoFailed(std::string) {
    Callback cb = std::move(failedCallback);
    callBack = nullptr;
    failedCallback = nullptr;
    startCallback = nullptr;
    if (cb) cb();
}

void VideoAdHandler::OnStartCallback(std::string value) {
    StartCallback cb = std::move(startCallback);
    startCallback = nullptr;
    if (cb) cb(value);
}

}  // namespace game
