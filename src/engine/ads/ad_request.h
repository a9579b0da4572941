#pragma once
// What one ad request carries to the ad network. The simulated SDK keeps the last request of each
// ad so that tests can see what the game would have sent; nothing leaves the machine.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::ads {

enum class Gender { Unknown, Male, Female };

/// A calendar date (year, month 1..12, day 1..31).
struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
};

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    std::optional<Date> birthday;
    /// The child-directed treatment tag; absent when the app did not say.
    std::optional<bool> childDirected;
    std::vector<std::pair<std::string, std::string>> extras;

    /// True when the request carries nothing that targets or identifies a person or a device.
    bool carriesNoTargeting() const {
        return testDevices.empty() && keywords.empty() && gender == Gender::Unknown && !birthday &&
               extras.empty();
    }

    class Builder;
};

/// Builds a request step by step, as the game's ad handlers do.
class AdRequest::Builder {
  public:
    Builder& addTestDevice(std::string id) {
        r_.testDevices.push_back(std::move(id));
        return *this;
    }
    Builder& addKeyword(std::string word) {
        r_.keywords.push_back(std::move(word));
        return *this;
    }
    Builder& setGender(Gender g) {
        r_.gender = g;
        return *this;
    }
    Builder& setBirthday(Date d) {
        r_.birthday = d;
        return *this;
    }
    Builder& tagForChildDirectedTreatment(bool on) {
        r_.childDirected = on;
        return *this;
    }
    Builder& addExtra(std::string key, std::string value) {
        r_.extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AdRequest build() const { return r_; }

  private:
    AdRequest r_;
};

}  // namespace engine::ads
