#pragma once
// Conditional steps in a builder chain: builder.When(cond, then, otherwise).
#include <functional>
#include <stdexcept>
#include <type_traits>

#include "framework/common/i_condition.h"

namespace Zorvane::Common::Extentions {

class BuilderExtentions {
  public:
    /// Calls then(builder) when the condition holds, else otherwise(builder) when it is set;
    /// returns the builder. `then` must be set when the condition holds.
    template <typename T>
    static T& When(T& builder, bool condition, const std::function<void(std::type_identity_t<T>&)>& then,
                   const std::function<void(std::type_identity_t<T>&)>& otherwise = {}) {
        if (condition) {
            if (!then) throw std::invalid_argument("then");
            then(builder);
        } else if (otherwise) {
            otherwise(builder);
        }
        return builder;
    }
    /// The same with a condition object, checked once.
    template <typename T>
    static T& When(T& builder, const Api::ICondition& condition,
                   const std::function<void(std::type_identity_t<T>&)>& then,
                   const std::function<void(std::type_identity_t<T>&)>& otherwise = {}) {
        return When(builder, condition.Check(), then, otherwise);
    }
};

}  // namespace Zorvane::Common::Extentions
