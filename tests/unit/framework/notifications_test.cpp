// Notifications: the handler's stored switch and forwarding, the builder, the first-run reminder,
// the settings panel's switch and the launch report to analytics.
#include <spdlog/spdlog.h>

#include "../engine/test_support.h"
#include "engine/store/progress_store.h"
#include "framework/common/kelbrix_game_manager.h"
#include "framework/notifications/notification_bridge_base.h"
#include "framework/notifications/notification_factories.h"
#include "framework/notifications/notification_handler.h"
#include "framework/notifications/null_notification_services.h"
#include "framework/register_framework.h"

using namespace Zorvane::Notifications::Api;

namespace {

// Runs the notification handler, builder, bridge and analytics reporter against two recording
// services, so a test can compare exact lists of calls. The recorders derive from the null
// services and override only what the tests compare; their events are inherited, and a test raises
// them by hand to play the part of a platform service. Handlers and bridges in a test share the
// engine's progress store, which is how a setting or a first-run flag carries over from one object
// to the next. Log checks first take the lines gathered so far, so only later ones are searched.
struct RecordingLocal : NullLocalNotificationService {
    std::vector<std::string> calls;
    LocalDateTime lastTime;
    void SetEnabledState(bool on) override { calls.push_back(on ? "local on" : "local off"); }
    // The interval is recorded as its integer value, so DAY appears as 3 in the expected strings
    // and the default reminder as 4.
    void ScheduleRepeatingNotification(const LocalDateTime& t, NotificationRepeatInterval i,
                                       const Notification& n) override {
        // The time is kept apart from the call text because it depends on the clock and can only
        // be compared with a tolerance.
        lastTime = t;
        calls.push_back("repeat " + std::to_string(int(i)) + " " + n.Title + "|" + n.Text);
    }
    // Leaves the time out of the record, so the expected list does not depend on the clock.
    void ScheduleNotification(const LocalDateTime&, const Notification& n) override {
        calls.push_back("once " + n.Title);
    }
    void PostLocalNotification(const Notification& n) override { calls.push_back("post " + n.Title); }
    void CancelNotification(const std::string& id) override { calls.push_back("cancel " + id); }
    void CancelAllNotifications() override { calls.push_back("cancel all"); }
};
struct RecordingRemote : NullRemoteNotificationService {
    std::vector<std::string> calls;
    void SetEnabledState(bool on) override { calls.push_back(on ? "remote on" : "remote off"); }
};

class NotificationsTest : public testing_support::EngineTest {
  protected:
    NotificationsTest() {
        Zorvane::registerFrameworkComponents();
        local = std::make_shared<RecordingLocal>();
        remote = std::make_shared<RecordingRemote>();
    }
    // The text is fixed to "x", which is why the expected lines end in "c|x" and "Hi x".
    Notification titled(const char* t) { return NotificationBuilder().SetTitle(t).SetText("x").Build(); }
    // Shared with the handlers, so the recorders outlive them and can still be examined after a
    // handler is gone.
    std::shared_ptr<RecordingLocal> local;
    std::shared_ptr<RecordingRemote> remote;
};

TEST_F(NotificationsTest, TheSwitchIsOnUntilSavedOffAndReachesBothServices) {
    {
        // Construction alone pushes the stored state to both services: "local on" is recorded
        // before the test calls SetEnabledState.
        NotificationHandler h(local, remote);
        EXPECT_TRUE(h.GetEnabledState());
        h.SetEnabledState(false);
        // The fallback of -1 would show a missing key, so 0 proves that the off state was written.
        EXPECT_EQ(e->store().getInt("Notification_Manager_Enabled", -1), 0);
        EXPECT_FALSE(h.GetEnabledState());
    }
    EXPECT_EQ(local->calls, (std::vector<std::string>{"local on", "local off"}));
    EXPECT_EQ(remote->calls, (std::vector<std::string>{"remote on", "remote off"}));
    // A new handler over the same store applies the saved setting.
    NotificationHandler again(local, remote);
    EXPECT_EQ(local->calls.back(), "local off");
    EXPECT_FALSE(again.GetEnabledState());
}

TEST_F(NotificationsTest, SchedulingGoesToTheLocalServiceAndServiceEventsAreLogged) {
    auto h = std::make_unique<NotificationHandler>(local, remote);
    h->SetEnabledState(false);  // switching off does not stop the handler from passing calls on
    // Drops the calls caused by construction and by the switch, leaving only the five forwarded
    // below.
    local->calls.clear();
    h->PostLocalNotification(titled("a"));
    h->ScheduleNotification(LocalDateTime::Now(), titled("b"));
    h->ScheduleRepeatingNotification(LocalDateTime::Now(), NotificationRepeatInterval::DAY, titled("c"));
    h->CancelNotification("7");
    h->CancelAllNotifications();
    EXPECT_EQ(local->calls,
              (std::vector<std::string>{"post a", "once b", "repeat 3 c|x", "cancel 7", "cancel all"}));

    // The result is thrown away on purpose: lines from construction and the calls above must not
    // take part in the search.
    engine::log::takeRecent();
    local->OnNotificationReceivedEvent().Raise(titled("Hi"));
    remote->OnFinishedRegister().Raise("tok", "none");
    const auto lines = engine::log::takeRecent();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnLocalNotificationReceivedEvent - Notification : Hi x"),
              lines.end());
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "OnRemoteFinishedRegister - devicetoken : tok || error : none"),
        lines.end());
    // The services live on through the fixture's pointers, so a subscription left behind could
    // call into a destroyed handler.
    h.reset();  // a released handler leaves the services' events
    EXPECT_FALSE(local->OnNotificationReceivedEvent().HasSubscribers());
    EXPECT_FALSE(remote->OnFinishedRegister().HasSubscribers());
}

TEST_F(NotificationsTest, UserDataRefusesAKeyTwiceAndKeepsTheEarlierPairs) {
    NotificationBuilder b;
    b.AddUserData("scene", "Cow").AddUserData("day", "3");
    // The refusal leaves the builder usable: "scene" stays "Cow", the size stays 2 and Build()
    // still works.
    EXPECT_THROW(b.AddUserData("scene", "Market"), std::invalid_argument);
    Notification n = b.Build();
    ASSERT_TRUE(n.UserData);
    EXPECT_EQ(n.UserData->size(), 2u);
    EXPECT_EQ(n.UserData->at("scene"), "Cow");
    // With no pair added, UserData is unset rather than an empty map, so a reader must test it
    // before looking inside.
    EXPECT_FALSE(NotificationBuilder().Build().UserData);
}

TEST_F(NotificationsTest, TheFirstRunReminderIsScheduledThreeDaysAheadOnceAndNeverAgain) {
    NotificationHandler h(local, remote);
    h.SetEnabledState(false);  // scheduled even while switched off
    local->calls.clear();
    // Each pass acts as one launch, with a fresh bridge over the same store, so only the saved
    // flag can keep the second pass from scheduling.
    for (int run = 0; run < 2; ++run) {
        engine::Obj o = w().create("Bridge");
        auto* bridge = o->addComponent<NotificationBridgeBase>();
        // Must come before the frame below, because that frame is where the bridge schedules
        // through the handler.
        bridge->setHandler(&h);
        const std::time_t before = std::time(nullptr);
        e->runFrames(1);
        EXPECT_TRUE(o->keptAcrossLoads());
        // Only the first pass schedules; in the second, lastTime would still hold the old value
        // and prove nothing.
        if (run == 0) {
            const double ahead = std::difftime(local->lastTime.ToTime(), before);
            // Three days are 259200 seconds. The tolerance of 3700 is one hour of 3600 seconds
            // plus 100 seconds of slack.
            EXPECT_NEAR(ahead, 3 * 86400.0,
                        3700.0);  // three calendar days (an hour either way for clock changes)
        }
        w().destroy(o);
        e->runFrames(1);
    }
    // One entry after two passes: the second bridge found the flag and scheduled nothing.
    EXPECT_EQ(local->calls, (std::vector<std::string>{"repeat 4 Time to have some fun?|Play now!"}));
    EXPECT_EQ(e->store().getInt("FIRST_LAUNCHED_KEY"), 1);
}

TEST_F(NotificationsTest, ASceneSetsUpTheReminderOrLeavesItOut) {
    ASSERT_TRUE(e->scenes().loadFromText(R"(
objects:
  - name: Daily
    components:
      - NotificationBridgeBase: { RepeatableNotification: { Title: Cows, Text: Hungry, Interval: DAY } }
  - name: None
    components:
      - NotificationBridgeBase: { RepeatableNotification: null }
)",
                                         "n.yaml", "N"))
        << e->scenes().lastError();
    auto* daily = w().findByPath("/Daily")->getComponent<NotificationBridgeBase>();
    ASSERT_TRUE(daily->RepeatableNotification);
    EXPECT_EQ(daily->RepeatableNotification->Interval, NotificationRepeatInterval::DAY);
    EXPECT_EQ(daily->RepeatableNotification->Title, "Cows");
    auto* none = w().findByPath("/None")->getComponent<NotificationBridgeBase>();
    // An explicit null in the scene switches the built-in reminder off, unlike leaving the field
    // out.
    EXPECT_FALSE(none->RepeatableNotification);
    NotificationHandler h(local, remote);
    none->setHandler(&h);
    // With no reminder set, creation reports failure even though a handler is present.
    EXPECT_FALSE(none->CreateNotification(nullptr));
    // An interval name outside the enum fails the whole load instead of falling back to a default.
    EXPECT_FALSE(
        e->scenes().loadFromText("objects:\n  - name: Bad\n    components:\n      - NotificationBridgeBase: "
                                 "{ RepeatableNotification: { Interval: SOMETIMES } }\n",
                                 "bad.yaml", "Bad"));
}

TEST_F(NotificationsTest, TheFactoriesGiveTheNullServicesAndALaunchIsReportedToAnalytics) {
    LocalNotificationFactory lf;
    RemoteNotificationFactory rf;
    // The cast succeeds only for the null service or a type derived from it, so a real service
    // would fail here.
    EXPECT_TRUE(dynamic_cast<NullLocalNotificationService*>(lf.GetService("default").get()));
    EXPECT_TRUE(dynamic_cast<NullRemoteNotificationService*>(rf.GetService("anything").get()));
    EXPECT_EQ(lf.GetNullIdentifier(), "nulllocalnotificationservice");
    EXPECT_EQ(rf.GetNullIdentifier(), "nullremotenotificationservice");

    ASSERT_TRUE(Zorvane::KelbrixGameManager::AnalyticsHandler());
    // The default logger is shared by the whole process, so its level is saved here and put back
    // once the lines are taken.
    const auto level = spdlog::default_logger()->level();
    spdlog::default_logger()->set_level(spdlog::level::debug);
    engine::log::takeRecent();
    ASSERT_TRUE(e->scenes().loadFromText(
        "objects:\n  - name: L\n    components: [NotificationToAnalytics: { _debug: true }]\n", "l.yaml",
        "L"));
    e->runFrames(1);
    w().sendMessage(w().find("L"), engine::Name("LaunchedWithRemote"));
    const auto lines = engine::log::takeRecent();
    spdlog::default_logger()->set_level(level);
    std::vector<std::string> events;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (const auto& l : lines)
        if (l.rfind("analytics: event", 0) == 0) events.push_back(l);
    EXPECT_EQ(events,
              (std::vector<std::string>{"analytics: event Launched With Notification / Local /  = 0",
                                        "analytics: event Launched With Notification / Remote /  = 0"}));
}

}  // namespace
