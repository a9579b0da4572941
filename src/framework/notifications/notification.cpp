/*
 * Converts between calendar fields and epoch seconds in the local time zone, and assembles
 * notifications step by step. Date arithmetic goes through ToTime and FromTime, so that the C
 * library normalises the fields.
 */
#include "framework/notifications/notification.h"

namespace Zorvane::Notifications::Api {

LocalDateTime LocalDateTime::FromTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and 1.
    // ToTime reverses both offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime LocalDateTime::Now() {
    return FromTime(std::time(nullptr));
}

std::time_t LocalDateTime::ToTime() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // whatever applies on that day
    return std::mktime(&tm);
}

// For 30 January plus 3 the day becomes 33, which comes back as 2 February.
LocalDateTime LocalDateTime::AddDays(int days) const {
    LocalDateTime later = *this;
    later.day += days;
    return FromTime(later.ToTime());  // mktime carries the days into months and years
}

NotificationBuilder& NotificationBuilder::SetTitle(std::string title) {
    _notification.Title = std::move(title);
    return *this;
}

NotificationBuilder& NotificationBuilder::SetText(std::string text) {
    _notification.Text = std::move(text);
    return *this;
}

// The map is created on first use. emplace leaves an existing entry unchanged, which is how a
// duplicate key is detected.
NotificationBuilder& NotificationBuilder::AddUserData(const std::string& key, std::string value) {
    if (!_notification.UserData)
        _notification.UserData = std::make_unique<std::map<std::string, std::string>>();
    if (!_notification.UserData->emplace(key, std::move(value)).second)
        throw std::invalid_argument("an entry with the key '" + key +
                                    "' is already in the notification's data");
    return *this;
}

// Moves the contents out, so a builder serves for one notification; its user data is gone
// afterwards.
Notification NotificationBuilder::Build() {
    return std::move(_notification);
}

}  // namespace Zorvane::Notifications::Api
