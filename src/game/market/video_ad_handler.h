#pragma once
// The reward video handler: shows the ad layer's rewarded video and runs the caller's callback
// when the video grants its reward. One handler serves the whole run (Instance is the newest
// copy; copies are kept across scene loads). Events of the ad layer that arrive off the frame
// thread are queued and handled at the next frame, because the callbacks touch scene objects.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/component.h"

namespace game {

class VideoAdHandler;

/// The ad layer's rewarded video as this handler uses it: loaded?, load the next one, show it,
/// and its rewarded and closed events.
class RewardedVideoSource {
  public:
    virtual ~RewardedVideoSource() = default;
    virtual bool isLoaded() const = 0;
    virtual void request() = 0;
    virtual void show() = 0;
    /// From now on the rewarded event calls h->OnVideoCompleted and the closed event
    /// h->OnVideoClosed, until unsubscribe(h).
    virtual void subscribe(VideoAdHandler* h) = 0;
    virtual void unsubscribe(VideoAdHandler* h) = 0;
};

class VideoAdHandler : public engine::Behaviour {
    MEADOW_COMPONENT(VideoAdHandler)
  public:
    using Callback = std::function<void()>;
    using StartCallback = std::function<void(const std::string&)>;

    static engine::Ref<VideoAdHandler> Instance;
    static Callback callBack;
    static Callback failedCallback;
    static StartCallback startCallback;
    /// Where the rewarded video comes from: by default the live ad handler's
    /// (Brevan_MediationHandler::Instance); tests put a stand-in here.
    static RewardedVideoSource* (*videoSource)();

    void awake() override;
    void update() override;
    void onDestroy() override;

    /// True when the ad layer exists and its rewarded video is loaded.
    bool IsRewardedVideoAvailable() const;
    /// Shows the video when one is loaded, else asks for one and drops cb.
    void ShowRewardVideo(Callback cb);
    void ShowRewardVideo(Callback onComplete, Callback onFail, StartCallback onStart);
    /// The rewarded event: runs callBack once, then forgets every callback.
    void OnVideoCompleted(const std::string& rewardType, double amount);
    /// The closed event: stops listening and asks for the next video.
    void OnVideoClosed();
    void OnVideoFailed(std::string name);
    void OnStartCallback(std::string value);
    static void describe(engine::Describe<VideoAdHandler>& d);

  private:
    static RewardedVideoSource* source();
    bool onFrameThread() const { return std::this_thread::get_id() == frameThread_; }
    void post(std::function<void()> fn);
    std::thread::id frameThread_ = std::this_thread::get_id();
    std::mutex queueLock_;
    std::vector<std::function<void()>> queued_;
    bool subscribed_ = false;
};

}  // namespace game
