#pragma once
// Flag arithmetic and enumeration of the defined values of an enumeration. C++ cannot list an
// enumeration's values, so each enumeration used here lists them once, in declaration order:
//
//   template <> struct Zorvane::Common::Extentions::EnumValues<Pets> {
//       static constexpr std::array values{Pets::None, Pets::Cat, Pets::Dog};
//   };
//
// Flag operations work on the 32-bit int values. Values of an enumeration whose underlying type
// is not a 32-bit int do not convert: Has and Is answer false, Add and Remove raise an argument
// error with the conversion failure nested in it.
#include <array>
#include <chrono>
#include <exception>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/common/type_name.h"

namespace Zorvane::Common::Extentions {

template <typename E>
struct EnumValues;  // specialise with `static constexpr std::array values{...}`

class EnumExtentions {
  public:
    /// Number of defined values of E (the argument is not used).
    template <typename E>
    static int Count(E /*value*/) {
        return static_cast<int>(EnumValues<E>::values.size());
    }

    /// A uniformly drawn defined value of E.
    template <typename E>
    static E RandomEnumValue(E /*value*/) {
        std::mt19937 generator(
            static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        const auto& values = EnumValues<E>::values;
        return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(generator)];
    }

    /// Every defined value of E in declaration order (the list itself, nothing is copied; not a
    /// standard view, which clang 14 cannot compile with this standard library).
    template <typename E>
    static const auto& GetAllItems(E /*value*/) {
        return GetAllItems<E>();
    }
    template <typename E>
    static const auto& GetAllItems() {
        return EnumValues<E>::values;
    }

    /// The defined values all of whose bits are set in `value` (a defined 0 is always among them).
    /// A list, not a filtered view (see GetAllItems).
    template <typename E>
    static std::vector<E> GetAllSelectedItems(E value) {
        const int selected = asInt(value);
        std::vector<E> out;
        for (E item : EnumValues<E>::values)
            if ((asInt(item) & ~selected) == 0) out.push_back(item);
        return out;
    }

    /// True when every bit of `request` is set in `value`.
    template <typename E>
    static bool Contains(E value, E request) {
        return (asInt(value) & asInt(request)) == asInt(request);
    }

    /// True when (type AND value) equals value; false when either is not int-based.
    template <typename E, typename V>
    static bool Has(E type, V value) {
        if constexpr (!intBased<E>() || !intBased<V>())
            return false;
        else
            return (asInt(type) & asInt(value)) == asInt(value);
    }
    /// True when the int values are equal; false when either is not int-based.
    template <typename E, typename V>
    static bool Is(E type, V value) {
        if constexpr (!intBased<E>() || !intBased<V>())
            return false;
        else
            return asInt(type) == asInt(value);
    }

    /// type OR value.
    template <typename E, typename V>
    static E Add(E type, V value) {
        try {
            return static_cast<E>(convert(type) | convert(value));
        } catch (...) {
            std::throw_with_nested(std::invalid_argument("Could not append value from enumerated type '" +
                                                         Common::Api::SimpleName<E>() + "'."));
        }
    }
    /// type AND NOT value.
    template <typename E, typename V>
    static E Remove(E type, V value) {
        try {
            return static_cast<E>(convert(type) & ~convert(value));
        } catch (...) {
            std::throw_with_nested(std::invalid_argument("Could not remove value from enumerated type '" +
                                                         Common::Api::SimpleName<E>() + "'."));
        }
    }

  private:
    template <typename E>
    static constexpr bool intBased() {
        if constexpr (std::is_enum_v<E>)
            return std::is_same_v<std::underlying_type_t<E>, int>;
        else
            return false;
    }
    template <typename E>
    static int asInt(E v) {
        static_assert(intBased<E>(), "the flag operations take enumerations over a 32-bit int");
        return static_cast<int>(v);
    }
    template <typename E>
    static int convert(E v) {
        if constexpr (intBased<E>())
            return static_cast<int>(v);
        else
            throw std::bad_cast();
    }
};

}  // namespace Zorvane::Common::Extentions
