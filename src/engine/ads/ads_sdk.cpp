/*
 * Simulates the life of ads with timers and a queue of events. Load and show calls only change an
 * ad's state and queue events; frame() then advances the timers, delivers the queue and draws the
 * result. The list of ads holds weak pointers, while shown_ owns the ad on screen, so it survives
 * the game dropping its handle. A full-screen ad needs shown_ to be free, which limits the screen
 * to one at a time. Only the queue is locked; the other state belongs to the frame thread.
 */
#include "engine/ads/ads_sdk.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/yaml/document.h"

namespace engine::ads {

// ---- settings ----------------------------------------------------------------------------------

std::string AdsSettings::account(const std::string& owner, const std::string& key) const {
    // Uses find at both levels because a lookup must not add entries, as operator[] would.
    auto o = accounts.find(owner);
    if (o == accounts.end()) return {};
    auto k = o->second.find(key);
    return k == o->second.end() ? std::string() : k->second;
}

AdsSettings AdsSettings::load(const std::string& path) {
    AdsSettings s;
    std::ifstream f(path);
    if (!f) {
        log::warn("ads: no settings at {}; ads will not load", path);
        return s;
    }
    std::stringstream text;
    text << f.rdbuf();
    try {
        const yaml::Document doc = yaml::parse(text.str(), path);
        const yaml::Node& root = doc.root();
        // Leaves `out` alone when the key is missing or does not convert, so the default already
        // stored there survives.
        auto number = [](const yaml::Node* n, float& out) {
            if (n)
                if (auto v = n->toFloat()) out = *v;
        };
        if (const yaml::Node* n = root.find("child_directed"))
            if (auto v = n->toBool()) s.childDirected = *v;
        if (const yaml::Node* sim = root.find("simulation")) {
            number(sim->find("load_seconds"), s.loadSeconds);
            number(sim->find("interstitial_countdown_seconds"), s.interstitialCountdown);
            number(sim->find("video_seconds"), s.videoSeconds);
            if (const yaml::Node* n = sim->find("loads_fail"))
                if (auto v = n->toBool()) s.loadsFail = *v;
            if (const yaml::Node* n = sim->find("fail_message")) s.failMessage = n->str();
            if (const yaml::Node* n = sim->find("reward_type")) s.reward.type = n->str();
            // Goes through a float because `number` writes one. Starting from the current amount
            // keeps the default of 1 when the key is missing.
            float amount = static_cast<float>(s.reward.amount);
            number(sim->find("reward_amount"), amount);
            s.reward.amount = amount;
        }
        if (const yaml::Node* acc = root.find("accounts"))
            for (const yaml::Entry& owner : acc->entries())
                for (const yaml::Entry& kv : owner.value.entries())
                    s.accounts[owner.key.str()][kv.key.str()] = kv.value.str();
    } catch (const yaml::ParseError& e) {
        log::warn("ads: {}; using the defaults, ads will not load", e.what());
        // A fresh object rather than s, so that nothing read before the error is kept.
        return AdsSettings{};
    }
    // A negative delay becomes 0, which ends a load in the next ads stage.
    s.loadSeconds = std::max(0.0f, s.loadSeconds);
    return s;
}

// ---- ads ---------------------------------------------------------------------------------------

void Ad::startLoad(const AdRequest& r) {
    // Ignored for an ad that is destroyed, on screen or left without its SDK. Any other state is
    // accepted: a second call while loading restarts the delay, and a loaded ad goes back to
    // Loading and cannot be shown until it finishes.
    if (state_ == State::Destroyed || state_ == State::Showing || !sdk_) return;
    request_ = r;
    hasRequest_ = true;
    state_ = State::Loading;
    loadLeft_ = sdk_->settings().loadSeconds;
}

void Ad::startShow() {
    if (!sdk_ || state_ != State::Loaded) {
        log::info("ads: show called on an ad that is not loaded; nothing shown");
        return;
    }
    if (sdk_->shown_) {
        log::info("ads: another ad is on screen; nothing shown");
        return;
    }
    state_ = State::Showing;
    // shared_from_this needs an ad owned by a shared_ptr, which is how the SDK makes them all.
    sdk_->shown_ = shared_from_this();
    // The clock and the reward flag belong to one showing; left over from the last ad, they would
    // open the close button early or withhold the reward.
    sdk_->shownFor_ = 0;
    sdk_->rewardGiven_ = false;
    // Queue order is delivery order, so onOpening arrives before a video's onStarted.
    sdk_->queueEvent(*this, [](Ad& a) { a.onOpening.emit(); });
    if (format_ == AdFormat::RewardedVideo)
        sdk_->queueEvent(*this, [](Ad& a) { static_cast<RewardedVideoAd&>(a).onStarted.emit(); });
}

void BannerAd::destroy() {
    // The state alone is enough: visibleBanner() skips the ad, queued events are dropped and the
    // next prune() forgets it.
    state_ = State::Destroyed;
}

void InterstitialAd::destroy() {
    // Frees the screen for another ad. No onClosed is queued, as events of a destroyed ad are
    // dropped anyway.
    if (sdk_ && sdk_->shown_.get() == this) sdk_->shown_.reset();
    state_ = State::Destroyed;
}

// ---- the SDK -----------------------------------------------------------------------------------

AdsSdk::AdsSdk() : rewarded_(std::make_shared<RewardedVideoAd>(this)) {
    // Listed with the others so that frame() advances its loads too; rewarded_ keeps it alive, so
    // prune() leaves it in place.
    ads_.push_back(rewarded_);
    Gui::setModal(false);  // no layer of an earlier engine owns the pointer
}

AdsSdk::~AdsSdk() {
    // The game's handles can outlive the SDK. With sdk_ null, their later load, show and destroy
    // calls no longer reach it.
    for (auto& w : ads_)
        if (auto a = w.lock()) a->sdk_ = nullptr;
}

void AdsSdk::initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
    log::info("ads: SDK started for app {}", appId.empty() ? "(none)" : appId);
}

std::shared_ptr<BannerAd> AdsSdk::createBanner(const std::string& adUnitId, BannerSize size,
                                               BannerPosition pos) {
    // Clearing out dead entries at each creation keeps the list from growing as scenes make and
    // drop ads.
    prune();
    auto b = std::make_shared<BannerAd>(this, adUnitId, size, pos);
    ads_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> AdsSdk::createInterstitial(const std::string& adUnitId) {
    prune();
    auto i = std::make_shared<InterstitialAd>(this, adUnitId);
    ads_.push_back(i);
    return i;
}

void AdsSdk::prune() {
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) {
        auto a = w.lock();
        return !a || a->state_ == Ad::State::Destroyed;
    });
}

void AdsSdk::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueLock_);
    queue_.push_back(std::move(fn));
}

void AdsSdk::deliver() {
    // Events raised by a handler of this stage (a reload after a close) wait for their own stage.
    std::vector<std::function<void()>> now;
    {
        // The lock covers the swap only. A handler may call post(), which would deadlock if the
        // mutex were still held here.
        std::lock_guard<std::mutex> lock(queueLock_);
        now.swap(queue_);
    }
    for (auto& fn : now) fn();
}

// Messages are used in order, one for each load that ends, and a count of 0 or less adds none.
// endLoad takes an empty text for success, so `message` needs some text for the load to fail.
void AdsSdk::failNextLoads(AdFormat f, int count, const std::string& message) {
    for (int i = 0; i < count; ++i) forcedFailures_[f].push_back(message);
}

void AdsSdk::endLoad(Ad& ad) {
    std::string failure;
    auto& forced = forcedFailures_[ad.format_];
    // Forced failures come first, then a missing ad unit, then the loads_fail setting. After two
    // forced banner failures, the third banner load is judged by the other rules.
    if (!forced.empty()) {
        failure = forced.front();
        forced.erase(forced.begin());
    } else if (ad.adUnitId_.empty()) {
        failure = "Invalid ad unit id";
    } else if (settings_.loadsFail) {
        failure = settings_.failMessage;
    }
    if (failure.empty()) {
        // The state changes at once and the event follows in the same frame's deliver(), so a
        // banner can be drawn in the frame its load ends.
        ad.state_ = Ad::State::Loaded;
        queueEvent(ad, [](Ad& a) { a.onLoaded.emit(); });
    } else {
        ad.state_ = Ad::State::Idle;
        queueEvent(ad, [failure](Ad& a) { a.onFailedToLoad.emit(failure); });
    }
}

void AdsSdk::grantReward() {
    // frame() calls this on every frame after the video's end; the flag keeps it to one reward per
    // showing.
    if (!shown_ || shown_->format_ != AdFormat::RewardedVideo || rewardGiven_) return;
    rewardGiven_ = true;
    queueEvent(*shown_,
               [r = settings_.reward](Ad& a) { static_cast<RewardedVideoAd&>(a).onRewarded.emit(r); });
}

bool AdsSdk::closeShown() {
    if (!shown_) return false;
    // The local handle keeps the ad alive through the lines below, since shown_ may have been its
    // last owner.
    std::shared_ptr<Ad> ad = std::move(shown_);
    shown_.reset();
    ad->state_ = Ad::State::Idle;  // a shown ad is used up; it has to load again
    queueEvent(*ad, [](Ad& a) { a.onClosed.emit(); });
    return true;
}

bool AdsSdk::finishShown() {
    if (!shown_) return false;
    shownFor_ =
        std::max(shownFor_, shown_->format_ == AdFormat::RewardedVideo ? settings_.videoSeconds
                                                                       : settings_.interstitialCountdown);
    // Must come before closeShown(), which empties shown_. It also puts onRewarded ahead of
    // onClosed in the queue.
    grantReward();
    return closeShown();
}

BannerAd* AdsSdk::visibleBanner() const {
    // The first visible banner in creation order wins, so further ones are not drawn. The returned
    // pointer does not own the ad.
    for (auto& w : ads_)
        if (auto a = w.lock())
            if (a->format_ == AdFormat::Banner && static_cast<BannerAd&>(*a).visible())
                return static_cast<BannerAd*>(a.get());
    return nullptr;
}

// ---- the ads stage ----------------------------------------------------------------------------

namespace {

// Rectangles measure y from the top. At 1920x1080 s is 1 and the corner button starts at x = 1920
// - 140 - 30 = 1750, y = 30.
struct Layout {
    float W, H, s;  // output size and pixels per reference pixel (1080 high)
    GuiRect full() const { return {0, 0, W, H}; }
    GuiRect corner() const {  // the countdown, then the close button: 140 reference pixels
        const float d = 140 * s;
        return {W - d - 30 * s, 30 * s, d, d};
    }
    GuiRect banner(BannerPosition p) const {
        const float h = std::round(H * 0.1f);
        return {0, p == BannerPosition::Top ? 0 : H - h, W, h};
    }
};

bool clickedIn(const GuiRect& r, float H) {
    for (const auto& c : Engine::current().input().guiClicks()) {
        // Clicks measure y from the bottom, so it is flipped: at a height of 720, 690 becomes 30.
        // Press and release must both lie inside, so dragging off the button cancels the click.
        const Vec2 d{c.down.x, H - c.down.y}, u{c.up.x, H - c.up.y};
        if (r.contains(d) && r.contains(u)) return true;
    }
    return false;
}

}  // namespace

void AdsSdk::frame(float realSeconds) {
    for (size_t i = 0; i < ads_.size(); ++i) {
        auto a = ads_[i].lock();
        if (!a || a->state_ != Ad::State::Loading) continue;
        a->loadLeft_ -= realSeconds;
        // endLoad only queues events, so no handler can create an ad and change ads_ during this
        // loop.
        if (a->loadLeft_ <= 0) endLoad(*a);
    }
    Engine& e = Engine::current();
    const float W = static_cast<float>(e.outputWidth()), H = static_cast<float>(e.outputHeight());
    const Layout L{W, H, H / 1080.0f};
    if (shown_) {
        shownFor_ += realSeconds;
        const bool video = shown_->format_ == AdFormat::RewardedVideo;
        // The reward is due when the video's time is up, before the player closes it.
        if (video && shownFor_ >= settings_.videoSeconds) grantReward();
        const float until = video ? settings_.videoSeconds : settings_.interstitialCountdown;
        // The close button, or the back key, once the countdown has run.
        if (shownFor_ >= until && (clickedIn(L.corner(), H) || e.input().backKeyDownUnshielded())) closeShown();
    }
    // Delivered before drawing, so an ad that a handler shows or hides is already right in this
    // frame's picture.
    deliver();
    draw();
}

void AdsSdk::draw() {
    Engine& e = Engine::current();
    const float W = static_cast<float>(e.outputWidth()), H = static_cast<float>(e.outputHeight());
    const Layout L{W, H, H / 1080.0f};
    shield_.clear();
    if (BannerAd* b = visibleBanner()) {
        const GuiRect r = L.banner(b->position());
        Gui::panel(r, {0.98f, 0.93f, 0.62f, 1});
        GuiStyle st;
        st.fontSize = std::floor(r.h * 0.45f);
        st.color = {0.35f, 0.25f, 0.1f, 1};
        Gui::label(r, "Test banner", st);
        // The shield measures y from the bottom: at a height of 720, a bottom banner with y 648
        // and height 72 gets 0, a top one 648.
        shield_.push_back({r.x, H - r.y - r.h, r.w, r.h});
    }
    const bool full = static_cast<bool>(shown_);
    // Set on every frame, ahead of the early return, so that closing the ad also gives input back
    // to the game.
    Gui::setModal(full);
    e.input().setShield(full, shield_);
    if (!full) return;

    const bool video = shown_->format_ == AdFormat::RewardedVideo;
    const float until = video ? settings_.videoSeconds : settings_.interstitialCountdown;
    Gui::panel(L.full(), {0.55f, 0.80f, 0.95f, 1});
    const GuiRect card{W * 0.5f - 560 * L.s, H * 0.5f - 300 * L.s, 1120 * L.s, 600 * L.s};
    Gui::panel(card, {1, 1, 1, 0.92f});
    GuiStyle title;
    title.fontSize = std::floor(110 * L.s);
    title.color = {0.12f, 0.3f, 0.55f, 1};
    Gui::label({card.x, card.y + 60 * L.s, card.w, 200 * L.s}, video ? "Test video" : "Test ad", title);
    GuiStyle note;
    note.fontSize = std::floor(44 * L.s);
    note.color = {0.3f, 0.4f, 0.5f, 1};
    const std::string line =
        !video              ? "An advertisement of the simulated SDK"
        : shownFor_ < until ? "The video plays..."
                            : fmt::format("Reward: {} {}", settings_.reward.amount, settings_.reward.type);
    Gui::label({card.x, card.y + 260 * L.s, card.w, 100 * L.s}, line, note);
    if (video) {
        // A video length of 0 counts as finished instead of dividing by zero; 2.5 of 5 seconds
        // fills half the bar.
        const float f = std::min(1.0f, until > 0 ? shownFor_ / until : 1.0f);
        const GuiRect bar{card.x + 100 * L.s, card.y + 400 * L.s, card.w - 200 * L.s, 60 * L.s};
        Gui::panel(bar, {0.85f, 0.88f, 0.9f, 1});
        Gui::panel({bar.x, bar.y, bar.w * f, bar.h}, {0.35f, 0.75f, 0.35f, 1});
    }
    const GuiRect corner = L.corner();
    GuiStyle cs;
    cs.fontSize = std::floor(80 * L.s);
    // The same limit that frame() tests, so the X appears only once a click on the corner can
    // close the ad.
    if (shownFor_ < until) {
        cs.background = {0.2f, 0.3f, 0.45f, 0.8f};
        Gui::panel(corner, cs.background);
        // Rounded up, so 2.1 seconds left reads 3 and the count does not show 0 while the button
        // is still locked.
        Gui::label(corner, std::to_string(static_cast<int>(std::ceil(until - shownFor_))), cs);
    } else {
        cs.background = {0.85f, 0.3f, 0.3f, 1};
        Gui::commands().push_back({corner, "X", cs, true});  // the layer's own button: modal or not
    }
}

}  // namespace engine::ads
