/*
 * Shows a rewarded video through a RewardedVideoSource and turns its events into callbacks that
 * run once. ShowRewardVideo stores the callbacks, subscribes if needed and shows the video; the
 * rewarded event runs the success callback, and the closed event ends the subscription and
 * requests the next video. The callbacks are static and so shared by all handlers, while the
 * subscription flag and the event queue belong to each handler.
 */
#include "game/market/video_ad_handler.h"

#include <map>

#include "engine/ads/ads_sdk.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/ads/brevan_mediation_handler.h"

namespace game {
using namespace engine;

Ref<VideoAdHandler> VideoAdHandler::Instance;
VideoAdHandler::Callback VideoAdHandler::callBack;
VideoAdHandler::Callback VideoAdHandler::failedCallback;
VideoAdHandler::StartCallback VideoAdHandler::startCallback;

namespace {

// The live ad handler's rewarded video (the SDK's one shared video object).
class MediationRewardedVideo final : public RewardedVideoSource {
  public:
    bool isLoaded() const override {
        const ads::RewardedVideoAd* v = video();
        return v && v->isLoaded();
    }
    void request() override {
        if (Brevan_MediationHandler* m = Brevan_MediationHandler::Instance.get())
            m->RequestRewardBasedVideo();
    }
    void show() override {
        if (Brevan_MediationHandler* m = Brevan_MediationHandler::Instance.get()) m->ShowRewardBasedVideo();
    }
    void subscribe(VideoAdHandler* h) override {
        ads::RewardedVideoAd* v = video();
        if (!v) return;
        // Drops an earlier subscription of h to this video, so that one event does not call h
        // twice.
        unsubscribe(h);
        // Bound to the handler's object: the SDK drops the subscriptions when it is gone.
        Ref<VideoAdHandler> ref(h);
        Subscription& s = subscriptions_[h];
        s.video = v;
        s.rewarded = v->onRewarded.connect(h->gameObject(), [ref](const ads::Reward& r) {
            // The reference is resolved when the event arrives and gives null once the handler is
            // gone, where a captured raw pointer would dangle.
            if (VideoAdHandler* x = ref.get()) x->OnVideoCompleted(r.type, r.amount);
        });
        s.closed = v->onClosed.connect(h->gameObject(), [ref] {
            if (VideoAdHandler* x = ref.get()) x->OnVideoClosed();
        });
    }
    void unsubscribe(VideoAdHandler* h) override {
        auto it = subscriptions_.find(h);
        if (it == subscriptions_.end()) return;
        // The stored pointer is only compared until it proves to be the current video, because a
        // replaced video object may no longer exist.
        if (it->second.video == video()) {
            it->second.video->onRewarded.disconnect(it->second.rewarded);
            it->second.video->onClosed.disconnect(it->second.closed);
        }
        subscriptions_.erase(it);
    }

  private:
    struct Subscription {
        ads::RewardedVideoAd* video = nullptr;
        uint64_t rewarded = 0, closed = 0;
    };
    // Looked up on every call, so a replaced mediation handler is picked up. Null means there is
    // no live handler or it has no video.
    static ads::RewardedVideoAd* video() {
        Brevan_MediationHandler* m = Brevan_MediationHandler::Instance.get();
        return m ? m->rewardBasedVideo : nullptr;
    }
    std::map<VideoAdHandler*, Subscription> subscriptions_;
};

RewardedVideoSource* mediationVideo() {
    // One source serves all handlers and lives until the program ends, which is why subscriptions
    // are keyed by handler.
    static MediationRewardedVideo source;
    return &source;
}

}  // namespace

RewardedVideoSource* (*VideoAdHandler::videoSource)() = &mediationVideo;

void VideoAdHandler::describe(Describe<VideoAdHandler>& d) {
    d.handler("OnVideoClosed", &VideoAdHandler::OnVideoClosed)
        .handler("OnVideoFailed", &VideoAdHandler::OnVideoFailed)
        .handler("OnStartCallback", &VideoAdHandler::OnStartCallback);
}

// Can return null, so each caller tests the result before using it.
RewardedVideoSource* VideoAdHandler::source() {
    return videoSource ? videoSource() : nullptr;
}

void VideoAdHandler::awake() {
    Instance = this;
    // onFrameThread compares against this id, so awake has to run on the thread that also runs
    // update.
    frameThread_ = std::this_thread::get_id();
    world().keepAcrossLoads(gameObject());
}

void VideoAdHandler::onDestroy() {
    // The ad layer drops subscriptions of objects that are gone; its SDK may already be shut
    // down when the app quits, so nothing is called here.
    subscribed_ = false;
}

// Callable from any thread: fn is only stored here and runs later in update.
void VideoAdHandler::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueLock_);
    queued_.push_back(std::move(fn));
}

void VideoAdHandler::update() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        // Takes the whole queue under the lock and runs it after release. A queued function may
        // therefore call post without deadlocking on queueLock_; what it adds waits for the next
        // update.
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
    // The callbacks are in place before show, so an event that arrives during that call already
    // finds them.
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
        // The reward type is copied into the queued function, since the caller's string may be
        // gone by the next frame.
        post([this, rewardType, amount] { OnVideoCompleted(rewardType, amount); });
        return;
    }
    log::info("reward video granted {} {}", amount, rewardType);
    // The callback is moved out and all three fields are cleared before it runs, so it can start
    // another video without its new callbacks being wiped afterwards.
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
    // Lets the next ShowRewardVideo subscribe afresh, to whichever video is current by then.
    subscribed_ = false;
    if (v) v->request();
}

void VideoAdHandler::OnVideoFailed(std::string) {
    // Taken out before the call for the same reason as in OnVideoCompleted; the success callback
    // is dropped unrun.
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
