#pragma once
// The mobile ads SDK of this build: a simulation that never goes over the network. It offers the
// three ad formats the game uses (banner, interstitial, rewarded video), each with load, show,
// hide or destroy calls and the events a real SDK reports. Loads finish after a configurable
// delay with a loaded or a failed event; a shown interstitial or video is a full-screen test ad
// drawn by the game, with a countdown and a close button.
//
// Threads: every event reaches its subscribers in the ads stage of a frame, on the frame thread,
// never inside the call that caused it. post() may be called from any thread.
//
// Lifetime: the SDK belongs to the Engine. Ad objects are shared handles; destroy() ends an ad
// (no event is raised for it afterwards). A subscription bound to a scene object is dropped when
// that object is gone or being destroyed, so an event that arrives while a scene changes never
// reaches a handler of the scene that left.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ads/ad_request.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/input.h"

namespace engine::ads {

/// A list of event subscribers, called in subscription order (frame thread only).
template <typename... A>
class Signal {
  public:
    using Id = uint64_t;
    /// Subscribes fn while `owner` lives (a null owner: for as long as the signal lives).
    Id connect(Obj owner, std::function<void(A...)> fn) {
        const Id id = ++lastId_;
        slots_.push_back({id, owner, !owner.isNullHandle(), std::move(fn)});
        return id;
    }
    Id connect(std::function<void(A...)> fn) { return connect(Obj(), std::move(fn)); }
    void disconnect(Id id) {
        std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
    }
    void clear() { slots_.clear(); }
    bool empty() const { return slots_.empty(); }
    /// Calls every subscriber whose owner still lives. A subscriber connected during the call
    /// waits for the next one; one disconnected during the call is not called any more.
    void emit(A... a) {
        std::vector<Id> ids;
        ids.reserve(slots_.size());
        for (const Slot& s : slots_) ids.push_back(s.id);
        for (Id id : ids) {
            auto it = std::find_if(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
            if (it == slots_.end()) continue;
            if (it->owned) {
                GameObject* g = it->owner.get();
                if (!g || g->isBeingDestroyed()) {
                    slots_.erase(it);
                    continue;
                }
            }
            auto fn = it->fn;  // the subscriber may disconnect itself while it runs
            fn(a...);
        }
    }

  private:
    struct Slot {
        Id id;
        Obj owner;
        bool owned;
        std::function<void(A...)> fn;
    };
    std::vector<Slot> slots_;
    Id lastId_ = 0;
};

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class BannerPosition { Top, Bottom };
/// The banner sizes the SDK knows: full screen width, height chosen by the SDK.
enum class BannerSize { SmartBanner };

/// The reward that a rewarded video grants when it ran to its end.
struct Reward {
    std::string type;
    double amount = 0;
};

class AdsSdk;

/// What every ad has: its ad unit, its state and the events of its life.
class Ad : public std::enable_shared_from_this<Ad> {
  public:
    enum class State { Idle, Loading, Loaded, Showing, Destroyed };
    virtual ~Ad() = default;
    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    State state() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    /// The last request this ad was loaded with (what would have gone to the network).
    const AdRequest* lastRequest() const { return hasRequest_ ? &request_ : nullptr; }

    Signal<> onLoaded;
    Signal<const std::string&> onFailedToLoad;  ///< the SDK's message
    Signal<> onOpening;
    Signal<> onClosed;
    Signal<> onLeavingApplication;

  protected:
    Ad(AdsSdk* sdk, AdFormat f, std::string unit) : sdk_(sdk), format_(f), adUnitId_(std::move(unit)) {}
    void startLoad(const AdRequest& r);
    void startShow();
    friend class AdsSdk;
    AdsSdk* sdk_;
    AdFormat format_;
    std::string adUnitId_;
    State state_ = State::Idle;
    AdRequest request_;
    bool hasRequest_ = false;
    float loadLeft_ = 0;  ///< real seconds until the pending load ends
};

class BannerAd : public Ad {
  public:
    BannerAd(AdsSdk* sdk, std::string unit, BannerSize size, BannerPosition pos)
        : Ad(sdk, AdFormat::Banner, std::move(unit)), size_(size), position_(pos) {}
    /// Loads the banner; it shows as soon as it has loaded (unless hidden).
    void load(const AdRequest& r) { startLoad(r); }
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    /// Takes the banner off the screen for good.
    void destroy();
    BannerPosition position() const { return position_; }
    BannerSize size() const { return size_; }
    /// On screen now: loaded and not hidden.
    bool visible() const { return state_ == State::Loaded && !hidden_; }

  private:
    BannerSize size_;
    BannerPosition position_;
    bool hidden_ = false;
};

class InterstitialAd : public Ad {
  public:
    InterstitialAd(AdsSdk* sdk, std::string unit) : Ad(sdk, AdFormat::Interstitial, std::move(unit)) {}
    void load(const AdRequest& r) { startLoad(r); }
    /// Shows the loaded ad full screen; nothing happens when none is loaded.
    void show() { startShow(); }
    void destroy();
};

/// The one rewarded video of the app (AdsSdk::rewardedVideo()); it loads for an ad unit per call.
class RewardedVideoAd : public Ad {
  public:
    explicit RewardedVideoAd(AdsSdk* sdk) : Ad(sdk, AdFormat::RewardedVideo, {}) {}
    void load(const AdRequest& r, const std::string& adUnitId) {
        adUnitId_ = adUnitId;
        startLoad(r);
    }
    void show() { startShow(); }

    Signal<> onStarted;
    Signal<const Reward&> onRewarded;
};

/// How the simulation behaves and the account values of the build (assets/config/ads.yaml).
struct AdsSettings {
    float loadSeconds = 1.0f;  ///< real seconds from a load call to its outcome
    bool loadsFail = false;    ///< every load fails, as without a network
    std::string failMessage = "No fill";
    float interstitialCountdown = 3.0f;  ///< seconds before the close button of an interstitial
    float videoSeconds = 5.0f;           ///< length of the test video
    Reward reward{"coins", 1.0};
    /// The build is meant for children: requests are child-directed, no targeting data.
    bool childDirected = true;
    /// Account values by owner and key ("Brevan_MediationHandler" -> "app_id" -> ...).
    std::map<std::string, std::map<std::string, std::string>> accounts;

    /// A value of accounts, or "" when it is not configured.
    std::string account(const std::string& owner, const std::string& key) const;
    /// Reads the settings file; missing keys keep their defaults. A missing or malformed file
    /// logs why and gives the defaults (no account values: every load then fails).
    static AdsSettings load(const std::string& path);
};

class AdsSdk {
  public:
    AdsSdk();
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    void configure(AdsSettings s) { settings_ = std::move(s); }
    const AdsSettings& settings() const { return settings_; }

    /// Starts the SDK for an app; ads load without it too, as the SDK starts itself lazily.
    void initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, BannerSize size, BannerPosition pos);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
    RewardedVideoAd& rewardedVideo() { return *rewarded_; }

    /// Runs fn in the next ads stage on the frame thread. Safe from any thread.
    void post(std::function<void()> fn);

    /// The ads stage of a frame: advances loads and the shown ad by `realSeconds`, delivers the
    /// events, answers the test ad's close button and draws the ads over the game.
    void frame(float realSeconds);

    // Automation and tests.
    /// The next `count` loads of a format fail with `message` (whatever the settings say).
    void failNextLoads(AdFormat f, int count, const std::string& message);
    /// The full-screen ad on screen now, or null.
    Ad* shown() const { return shown_.get(); }
    /// Closes the shown ad as its close button does (a video closed early grants nothing).
    bool closeShown();
    /// Runs the shown ad to its end (a video grants its reward), then closes it.
    bool finishShown();
    /// The banner on screen now, or null.
    BannerAd* visibleBanner() const;

  private:
    friend class Ad;
    friend class BannerAd;
    friend class InterstitialAd;
    /// Queues an event of `ad`; it is dropped when the ad is destroyed before the ads stage.
    template <typename F>
    void queueEvent(Ad& ad, F&& raise) {
        post([w = ad.weak_from_this(), raise = std::forward<F>(raise)] {
            if (auto a = w.lock(); a && a->state() != Ad::State::Destroyed) raise(*a);
        });
    }
    void deliver();
    void endLoad(Ad& ad);
    void grantReward();
    void draw();
    void prune();

    AdsSettings settings_;
    bool initialized_ = false;
    std::string appId_;
    std::shared_ptr<RewardedVideoAd> rewarded_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::map<AdFormat, std::vector<std::string>> forcedFailures_;
    std::shared_ptr<Ad> shown_;
    float shownFor_ = 0;  ///< real seconds the shown ad has been on screen
    bool rewardGiven_ = false;
    std::vector<ScreenRect> shield_;  // the banner's area, reused every frame
    std::mutex queueLock_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine::ads
