/*
 * Schedules one repeating reminder per installation, from a set-up read out of the scene data.
 * loadCustom fills RepeatableNotification, or copyCustom takes it from another component, and
 * start then runs Begin. Begin builds the notification, schedules it and records that in the
 * progress store, so later runs stop early.
 */
#include "framework/notifications/notification_bridge_base.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/store/progress_store.h"
#include "engine/yaml/document.h"
#include "framework/common/kelbrix_game_manager.h"

namespace Zorvane::Notifications::Api {

void NotificationBridgeBase::describe(engine::Describe<NotificationBridgeBase>&) {}

void NotificationBridgeBase::start() {
    Begin();
}

// Does nothing without a notification handler, and then leaves the stored flag unset, so a later
// run tries again.
void NotificationBridgeBase::Begin() {
    if (!_notificationHandler) _notificationHandler = KelbrixGameManager::NotificationHandler();
    if (!_notificationHandler) return;
    (void)_notificationHandler->GetEnabledState();
    engine::world().keepAcrossLoads(gameObject());
    if (engine::store().getInt(FirstLaunchedKey) != 0) return;
    // Passes a null pointer when no set-up exists, which CreateNotification answers with an empty
    // optional. Past the check below, RepeatableNotification is therefore known to hold a value.
    std::optional<Notification> n =
        CreateNotification(RepeatableNotification ? &*RepeatableNotification : nullptr);
    if (!n) {
        engine::log::warn("NotificationBridgeBase: no reminder is set up; nothing is scheduled");
        return;
    }
    const LocalDateTime reminder = LocalDateTime::Now().AddDays(3);
    _notificationHandler->ScheduleRepeatingNotification(reminder, RepeatableNotification->Interval, *n);
    // Written only after the scheduling call, so a run that found no set-up does not use up the
    // single chance.
    engine::store().setInt(FirstLaunchedKey, 1);
}

std::optional<Notification> NotificationBridgeBase::CreateNotification(const NotificationSetup* setup) {
    if (!setup || !_notificationHandler) return std::nullopt;
    return _notificationHandler->CreateNotification().SetTitle(setup->Title).SetText(setup->Text).Build();
}

namespace {
// Accepts a name or its number: both WEEK and 4 give index 4. The order of names must match the
// enum values, because the index is cast directly.
NotificationRepeatInterval readInterval(const engine::yaml::Node& v, engine::SceneLoadContext& ctx) {
    static const char* names[] = {"NONE", "MINUTE", "HOUR", "DAY", "WEEK", "MONTH", "YEAR"};
    const std::string s = ctx.readString(v);
    for (int i = 0; i < 7; ++i)
        if (s == names[i]) return static_cast<NotificationRepeatInterval>(i);
    const std::optional<int> i = v.toInt();
    // ctx.fail must not return here, as the value is dereferenced right after.
    if (!i || *i < 0 || *i > 6)
        ctx.fail(v, "Interval is NONE, MINUTE, HOUR, DAY, WEEK, MONTH or YEAR (0..6)");
    return static_cast<NotificationRepeatInterval>(*i);
}
}  // namespace

// Returns false for a key it does not handle, and true once the key is consumed, including an
// explicit null that removes the reminder.
bool NotificationBridgeBase::loadCustom(std::string_view key, const engine::yaml::Node& value,
                                        engine::SceneLoadContext& ctx) {
    if (key != "RepeatableNotification") return false;
    if (value.isNull()) {
        RepeatableNotification.reset();
        return true;
    }
    if (!value.isMap())
        ctx.fail(value, "RepeatableNotification is a map of Title, Text, AndroidTickerText and Interval");
    // Filled in a local first, so the member changes only after the entire map has been read. Keys
    // left out keep their defaults, such as a weekly interval.
    NotificationSetup setup;
    for (const engine::yaml::Entry& e : value.entries()) {
        const std::string k = ctx.readKey(e.key);
        if (k == "Title")
            setup.Title = ctx.readString(e.value);
        else if (k == "Text")
            setup.Text = ctx.readString(e.value);
        else if (k == "AndroidTickerText")
            setup.AndroidTickerText = ctx.readString(e.value);
        else if (k == "Interval")
            setup.Interval = readInterval(e.value, ctx);
        else
            ctx.fail(e.key, "unknown key '" + k + "' (Title, Text, AndroidTickerText, Interval)");
    }
    RepeatableNotification = setup;
    return true;
}

// Copies the optional itself, so an absent reminder stays absent. The cast requires from to be a
// NotificationBridgeBase.
void NotificationBridgeBase::copyCustom(const engine::Component& from, const engine::CloneMap&) {
    RepeatableNotification = static_cast<const NotificationBridgeBase&>(from).RepeatableNotification;
}

}  // namespace Zorvane::Notifications::Api
