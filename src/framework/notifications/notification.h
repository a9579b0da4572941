#pragma once
// Notifications: what one says, the designer's set-up of a reminder, the repeat intervals, a
// builder, and local calendar date-times.
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Zorvane::Notifications::Api {

enum class NotificationRepeatInterval : int {
    NONE = 0,
    MINUTE = 1,
    HOUR = 2,
    DAY = 3,
    WEEK = 4,
    MONTH = 5,
    YEAR = 6
};

struct Notification {
    std::string Title;
    std::string Text;
    /// Absent until the first entry is added.
    std::unique_ptr<std::map<std::string, std::string>> UserData;
};

/// A designer-set reminder.
struct NotificationSetup {
    std::string Title;
    std::string Text;
    std::string AndroidTickerText;
    NotificationRepeatInterval Interval = NotificationRepeatInterval::WEEK;
};

/// A local calendar date-time (month 1..12, day 1..31, 24-hour clock).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static LocalDateTime Now();
    static LocalDateTime FromTime(std::time_t t);
    /// The same local clock time `days` calendar days later.
    LocalDateTime AddDays(int days) const;
    /// Seconds since the epoch of this local date-time.
    std::time_t ToTime() const;
    bool operator==(const LocalDateTime&) const = default;
};

/// Builds one notification; every setter returns the builder.
class NotificationBuilder {
  public:
    NotificationBuilder& SetTitle(std::string title);
    NotificationBuilder& SetText(std::string text);
    /// Adds a pair; a key already present is an error (std::invalid_argument), and the earlier
    /// pairs stay.
    NotificationBuilder& AddUserData(const std::string& key, std::string value);
    Notification Build();

  private:
    Notification _notification;
};

}  // namespace Zorvane::Notifications::Api
