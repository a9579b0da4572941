#pragma once
// Arithmetic chosen by an operator value. IMathematical<T> is one value type; IMathematical<> is
// all four the framework offers (int, float, double, byte).
#include <cstdint>

#include "framework/common/operators.h"

namespace Zorvane::Common::Api {

template <typename T = void>
class IMathematical {
  public:
    virtual ~IMathematical() = default;
    virtual T Add(T value1, T value2) const = 0;
    virtual T Subtract(T value1, T value2) const = 0;
    virtual T Multiply(T value1, T value2) const = 0;
    virtual T Divide(T value1, T value2) const = 0;
    /// Subtract, Multiply and Divide by their values; Add and any other value add.
    virtual T Calculate(MathematicalOperator type, T value1, T value2) const = 0;
};

template <>
class IMathematical<void> : public IMathematical<int32_t>,
                            public IMathematical<float>,
                            public IMathematical<double>,
                            public IMathematical<uint8_t> {
  public:
#define MEADOW_MATH_USING(Op)         \
    using IMathematical<int32_t>::Op; \
    using IMathematical<float>::Op;   \
    using IMathematical<double>::Op;  \
    using IMathematical<uint8_t>::Op;
    MEADOW_MATH_USING(Add)
    MEADOW_MATH_USING(Subtract)
    MEADOW_MATH_USING(Multiply)
    MEADOW_MATH_USING(Divide)
    MEADOW_MATH_USING(Calculate)
#undef MEADOW_MATH_USING
};

}  // namespace Zorvane::Common::Api
