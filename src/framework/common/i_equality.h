#pragma once
// Comparisons chosen by an operator value, over any ordered type: numbers, strings, classes with
// a CompareTo(const T&) member, and pointers to such classes (the first must not be null).
// The operations are generic, which C++ cannot make virtual: they are the contract's own, and
// every implementation shares them.
#include <compare>
#include <stdexcept>
#include <type_traits>

#include "framework/common/operators.h"

namespace Zorvane::Common::Api {

class IEquality {
  public:
    virtual ~IEquality() = default;

    template <typename T>
    bool Equal(const T& value1, const T& value2) const {
        return Compare(value1, value2) == 0;
    }
    template <typename T>
    bool NotEqual(const T& value1, const T& value2) const {
        return Compare(value1, value2) != 0;
    }
    template <typename T>
    bool GreaterThan(const T& value1, const T& value2) const {
        return Compare(value1, value2) > 0;
    }
    template <typename T>
    bool LessThan(const T& value1, const T& value2) const {
        return Compare(value1, value2) < 0;
    }
    template <typename T>
    bool GreaterThanOrEqual(const T& value1, const T& value2) const {
        return Compare(value1, value2) >= 0;
    }
    template <typename T>
    bool LessThanOrEqual(const T& value1, const T& value2) const {
        return Compare(value1, value2) <= 0;
    }

    /// NotEqual .. LessThanOrEqual by their values; Equal and any other value test equality.
    template <typename T>
    bool Check(EqualityOperator type, const T& value1, const T& value2) const {
        switch (type) {
            case EqualityOperator::NotEqual:
                return NotEqual(value1, value2);
            case EqualityOperator::GreaterThan:
                return GreaterThan(value1, value2);
            case EqualityOperator::LessThan:
                return LessThan(value1, value2);
            case EqualityOperator::GreaterThanOrEqual:
                return GreaterThanOrEqual(value1, value2);
            case EqualityOperator::LessThanOrEqual:
                return LessThanOrEqual(value1, value2);
            default:
                return Equal(value1, value2);
        }
    }

    /// value1 compared to value2: below, at or above 0.
    template <typename T>
    static int Compare(const T& value1, const T& value2) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value1) throw std::invalid_argument("value1");
            if (!value2) return 1;  // anything present is above nothing
            return Compare(*value1, *value2);
        } else if constexpr (requires { value1.CompareTo(value2); }) {
            const auto c = value1.CompareTo(value2);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        } else {
            return value1 < value2 ? -1 : (value2 < value1 ? 1 : 0);
        }
    }
};

}  // namespace Zorvane::Common::Api
